#pragma once
// Employees.Password holds a salted Argon2id digest of the password in
// upper case (each accented letter one character), never the password
// itself.
#include <QString>

namespace passwords {

// The digest to store for a password as typed (it is upper-cased here).
QString Digest(const QString& typed);
// Whether a stored value is a digest (else it is an older text password).
bool IsDigest(const QString& stored);
// Whether a stored value is a digest of the program's own kind whose cost
// (memory, passes, lanes) is the program's own or lower: a digest from
// elsewhere carries its own cost, which a login would have to pay.
bool IsAffordableDigest(const QString& stored);
// Whether the typed password matches the stored value: a digest is checked
// as one; an older text value is compared with the typed text in upper case.
bool Matches(const QString& stored, const QString& typed);

} // namespace passwords
