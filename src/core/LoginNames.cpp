#include "core/LoginNames.h"

namespace logins {

// Each accented letter one character: a name pasted with its accents apart
// is the one a keyboard types, and no second name that looks the same.
QString Stored(const QString& name) { return name.toUpper().normalized(QString::NormalizationForm_C); }

bool Same(const QString& a, const QString& b) { return Stored(a) == Stored(b); }

bool Fits(const QString& name) { return Stored(name).size() <= kColumnSize; }

} // namespace logins
