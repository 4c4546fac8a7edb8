#pragma once
// Login names as the login window receives them: the typed text in upper
// case, accents included, each accented letter one character. The database file folds ASCII letters only and
// the server every letter, so names are compared here, never by the
// engine's "=": the same two names match on both, and a name stored in
// lower or mixed case by an older version still logs in.
#include <QString>

namespace logins {

// The form in which every road stores a login name.
QString Stored(const QString& name);

// Whether two login names are one, whatever the case of either.
bool Same(const QString& a, const QString& b);

// The size of the column that keeps a login name.
inline constexpr int kColumnSize = 50;
// Whether a name's stored form fits the column: upper case may lengthen
// a name ("ß" becomes "SS").
bool Fits(const QString& name);

} // namespace logins
