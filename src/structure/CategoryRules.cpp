/*
 * Converts between the stored columns of a category and the values the window works with, without
 * touching the database.
 */
#include "structure/CategoryRules.h"

#include <cmath>

namespace categories {

EntitlementType ClassifyEntitlement(float standardEntitlement, int requiresMonitoring) {
    if (standardEntitlement > 0) return EntitlementType::Standard;
    // A negative amount is neither positive nor 0, so it ends up as None even with monitoring 1.
    if (requiresMonitoring == 1 && standardEntitlement == 0) return EntitlementType::Varies;
    return EntitlementType::None;
}

int RequiresMonitoringFor(EntitlementType type) { return type == EntitlementType::None ? 0 : 1; }

// White, 16777215, is stored as "65535", so it reads back as yellow.
QString StoredColourCode(quint32 colour) { return QString::number(colour == kWhite ? kYellow : colour); }

quint32 ColourFromCode(const QVariant& code, bool* ok) {
    bool parsed = false;
    const double value = code.isNull() ? 0.0 : code.toString().trimmed().toDouble(&parsed);
    // With `ok` given, a number outside 0 to 16777215 is refused like a text that does not parse,
    // and the function returns 0.
    if (ok) *ok = parsed && value >= 0 && value <= kWhite;
    return (ok && *ok) || (!ok && parsed) ? quint32(std::llround(value)) : 0;
}

bool IsSystemCategory(const QString& systemName) { return !systemName.trimmed().isEmpty(); }

} // namespace categories
