#pragma once
// How the pickers' lists show an employee: "Family, First".
#include <QString>

namespace entrytext {

// "Family, First" from the two names, each trimmed.
QString FamilyThenFirst(const QString& family, const QString& first);
// "Family, First" as "First Family"; any other text as it is.
QString FirstThenFamily(const QString& entryText);

} // namespace entrytext
