#pragma once
// The password change of the logged-in user.
#include "db/Dao.h"

#include <QString>

namespace passwords {

// Whether the typed current password matches the user's row.
// Throws DaoError when the row cannot be read.
bool CurrentPasswordMatches(dao::Database db, qint32 userId, const QString& typed);

// Stores the digest of the new password in the user's own row and nowhere
// else: a login name may belong to another person in another fiscal year,
// and the user's rows of other years keep their passwords. The typed
// current password is checked again, and the row written only while it
// holds the password checked: false, with nothing written, when it does
// not (changed at another workstation since). Throws DaoError (3021 when
// the row is gone); a commit whose answer was lost is read back and thrown
// as lostanswer::Settled.
bool StoreNewPassword(dao::Database db, qint32 userId, const QString& currentPassword, const QString& newPassword);

} // namespace passwords
