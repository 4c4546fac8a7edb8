#include "employees/LoginRows.h"

#include "core/LoginNames.h"

namespace employees {

namespace {

// Whether every character is a printable ASCII one.
bool PrintableAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

} // namespace

LoginRowsQuery LoginRowsThatMayHold(dao::Database db, const QString& rows, const QVariantList& params,
                                    const QString& name) {
    // A name of printable ASCII in upper case is held only by a name the
    // engine finds equal (both fold ASCII letters) or by one with some
    // other character (a long s, a dotless i, a ligature upper-case into
    // ASCII). Each set is read by an index of its own: the last condition
    // is the one of the index of such names, word for word.
    const QString stored = logins::Stored(name);
    if (!PrintableAscii(stored)) return {rows, params};
    const QString unusual = db.IsServer()
                                ? QStringLiteral(" AND (\"LoginID\" ~ '[^ -~]' OR \"Username\" ~ '[^ -~]')")
                                : QStringLiteral(" AND (\"LoginID\" GLOB '*[^ -~]*' OR \"Username\" GLOB '*[^ -~]*')");
    const QString union_ = QStringLiteral(" UNION ALL ");
    return {rows + QStringLiteral(" AND LoginID = ?") + union_ + rows + QStringLiteral(" AND Username = ?") + union_ +
                rows + unusual,
            params + QVariantList{stored} + params + QVariantList{stored} + params};
}

} // namespace employees
