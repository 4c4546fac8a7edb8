#pragma once
// How a category's entitlement type and colour are kept in its row.
#include <QString>
#include <QVariant>

namespace categories {

// The three option buttons of the category window.
enum class EntitlementType { Standard, Varies, None };

// The type of a stored category: a positive StandardEntitlement is
// standard, RequiresMonitoring 1 with 0 hours varies, anything else none.
EntitlementType ClassifyEntitlement(float standardEntitlement, int requiresMonitoring);
// RequiresMonitoring for a type: 1 for standard and varying, else 0.
int RequiresMonitoringFor(EntitlementType type);
inline bool HasEntitlement(EntitlementType type) { return type != EntitlementType::None; }

// Windows colour numbers: red in the low byte.
constexpr quint32 kWhite = 16777215;
constexpr quint32 kYellow = 65535;
// The text stored in CategoryColorCode for the colour box: white means no
// colour chosen and is stored as yellow.
QString StoredColourCode(quint32 colour);
// The colour box for a stored code; nullopt-like: `ok` false when the code
// is Null or not a number, leaving the box as it was.
quint32 ColourFromCode(const QVariant& code, bool* ok);

// The eight categories every year has; only their system name tells them.
bool IsSystemCategory(const QString& systemName);

} // namespace categories
