#include "startup/PasswordChange.h"

#include "core/LostAnswer.h"
#include "core/PasswordDigest.h"
#include "core/RightsNow.h"
#include "db/DaoError.h"
#include "startup/UserLogin.h"

namespace passwords {

bool CurrentPasswordMatches(dao::Database db, qint32 userId, const QString& typed) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Password FROM Employees WHERE RecordID = ?"), {userId});
    rs.MoveFirst();
    return Matches(rs.Fields(QStringLiteral("Password")).toString(), typed);
}

bool StoreNewPassword(dao::Database db, qint32 userId, const QString& currentPassword, const QString& newPassword) {
    // The slow digests are made before the writers' lock is taken.
    const QString digest = Digest(newPassword);
    QString stored;
    {
        dao::Recordset rs =
            db.OpenRecordset(QStringLiteral("SELECT Password FROM Employees WHERE RecordID = ?"), {userId});
        rs.MoveFirst();
        stored = rs.Fields(QStringLiteral("Password")).toString();
    }
    if (!Matches(stored, currentPassword)) return false;
    dao::Transaction transaction(db);
    // The row must still be this session's: deactivated, removed or given
    // another login name at another workstation, it keeps its password.
    rights::RequireNow(db, {});
    // Over the password that was checked only: the same login at another
    // workstation may have changed it since.
    db.Execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE RecordID = ? AND Password = ?"),
               {digest, userId, stored});
    if (db.RecordsAffected() == 0) {
        // Gone since the check, or changed.
        if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE RecordID = ?"), {userId}).toInt() == 0)
            dao::raise(dao::errNoCurrentRecord);
        return false;
    }
    // The digest is salted: found in the row, it is this change.
    lostanswer::Commit(transaction, db, [userId, digest](dao::Database session) {
        return session.Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE RecordID = ? AND Password = ?"),
                         {userId, digest})
                   .toInt() > 0;
    });
    return true;
}

} // namespace passwords
