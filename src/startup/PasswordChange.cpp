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

void StoreNewPassword(dao::Database db, qint32 userId, const QString& newPassword) {
    const QString digest = Digest(newPassword);
    dao::Transaction transaction(db);
    // Read again: the row may have gone since the current password was checked.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT RecordID FROM Employees WHERE RecordID = ?"), {userId});
    rs.MoveFirst();
    rs.Close();
    db.Execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE RecordID = ?"), {digest, userId});
    // The digest is salted: found in the row, it is this change.
    lostanswer::Commit(transaction, db, [userId, digest](dao::Database session) {
        return session.Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE RecordID = ? AND Password = ?"),
                         {userId, digest})
                   .toInt() > 0;
    });
}

} // namespace passwords
