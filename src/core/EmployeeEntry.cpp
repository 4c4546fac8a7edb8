/*
 * Converts an employee's name between list order and reading order.
 */
#include "core/EmployeeEntry.h"

namespace entrytext {

QString FamilyThenFirst(const QString& family, const QString& first) {
    return family.trimmed() + QStringLiteral(", ") + first.trimmed();
}

QString FirstThenFamily(const QString& entryText) {
    // Splits at the first separator: "Roy, Anne" has it at 3, giving "Anne Roy".
    const qsizetype comma = entryText.indexOf(QStringLiteral(", "));
    if (comma < 0) return entryText;
    return entryText.mid(comma + 2) + QLatin1Char(' ') + entryText.left(comma);
}

} // namespace entrytext
