#include "startup/PasswordChange.h"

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
    dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT LoginID, FiscalYear FROM Employees WHERE RecordID = ?"), {userId});
    rs.MoveFirst();
    const QString loginId = rs.Fields(QStringLiteral("LoginID")).toString();
    const bool administrator = loginId.compare(QLatin1String(login::kAdministrator), Qt::CaseInsensitive) == 0 &&
                               rs.Fields(QStringLiteral("FiscalYear")).toInt() == 0;
    rs.Close();
    if (administrator || loginId.isEmpty())
        db.Execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE RecordID = ?"), {digest, userId});
    else
        db.Execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE LoginID = ? AND FiscalYear <> 0"),
                   {digest, loginId});
    transaction.Commit();
}

} // namespace passwords
