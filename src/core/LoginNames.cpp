#include "core/LoginNames.h"

namespace logins {

QString Stored(const QString& name) { return name.toUpper(); }

bool Same(const QString& a, const QString& b) { return Stored(a) == Stored(b); }

bool Fits(const QString& name) { return Stored(name).size() <= kColumnSize; }

} // namespace logins
