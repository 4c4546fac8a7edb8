#include "startup/PasswordChange.h"

#include "core/LostAnswer.h"
#include "core/PasswordDigest.h"
#include "startup/UserLogin.h"

namespace passwords {

bool CurrentPasswordMatches(dao::Database db, qint32 userId, const QString& typed) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Password FROM Employees WHERE RecordID = ?"), {userId});
    rs.MoveFirst();
    return Matches(rs.Fields(QStringLiteral("Password")).toString(), typed);
}

bool StoreNewPassword(dao::Database db, qint32 userId, const QString& currentPassword, const QString& newPassword) {
    const QString digest = Digest(newPassword);
    dao::Transaction transaction(db);
    // Read again under the writers' lock: the row may have gone, or the same
    // login at another workstation changed the password, since the check.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Password FROM Employees WHERE RecordID = ?"), {userId});
    rs.MoveFirst();
    const QString stored = rs.Fields(QStringLiteral("Password")).toString();
    rs.Close();
    if (!Matches(stored, currentPassword)) return false;
    db.Execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE RecordID = ? AND Password = ?"),
               {digest, userId, stored});
    if (db.RecordsAffected() == 0) return false;
    // The digest is salted: found in the row, it is this change.
    lostanswer::Commit(transaction, db, [userId, digest](dao::Database session) {
        return session.Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE RecordID = ? AND Password = ?"),
                         {userId, digest})
                   .toInt() > 0;
    });
    return true;
}

} // namespace passwords
