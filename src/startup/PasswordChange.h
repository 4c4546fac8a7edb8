#pragma once
// The password change of the logged-in user.
#include "db/Dao.h"

#include <QString>

namespace passwords {

// Whether the typed current password matches the user's row.
// Throws DaoError when the row cannot be read.
bool CurrentPasswordMatches(dao::Database db, qint32 userId, const QString& typed);

// Stores the digest of the new password. A user has one row per fiscal year
// under his login name, and every one of them takes the new password, so an
// old one keeps working in no year; the administrator's own row is changed
// alone. All or nothing; throws DaoError.
void StoreNewPassword(dao::Database db, qint32 userId, const QString& newPassword);

} // namespace passwords
