#include "mail/TargetedRecipients.h"

namespace mail {

QString RecipientLine(const QString& name, const QString& address) { return name + kRecipientSeparator + address; }

QString RecipientAddress(const QString& line) {
    const qsizetype at = line.indexOf(kRecipientSeparator);
    return at < 0 ? QString() : line.mid(at + kRecipientSeparator.size());
}

bool LooksLikeEMailAddress(const QString& text) {
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return text.contains(QLatin1Char('@')) && dot >= 0 && dot != text.size() - 1;
}

QStringList ScopeRecipientLines(dao::Database db, const RecipientScope& scope) {
    QString filter;
    QVariant value;
    if (scope.group > 0) {
        filter = QStringLiteral("GroupID = ?");
        value = scope.group;
    } else if (scope.department > 0) {
        filter = QStringLiteral("DeptID = ?");
        value = scope.department;
    } else if (scope.organization > 0) {
        filter = QStringLiteral("OrgID = ?");
        value = scope.organization;
    } else {
        filter = QStringLiteral("FiscalYear = ?");
        value = scope.fiscalYear;
    }
    QStringList lines;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT EMail, FamilyName, FirstName, EmplID FROM Employees_List WHERE %1 AND EMail IS NOT NULL "
                       "AND EMail <> '' ORDER BY FamilyName, FirstName, EmplID")
            .arg(filter),
        {value});
    for (; !rs.isEOF(); rs.MoveNext())
        lines << RecipientLine(rs.Fields(QStringLiteral("FamilyName")).toString() + QStringLiteral(", ") +
                                   rs.Fields(QStringLiteral("FirstName")).toString(),
                               rs.Fields(QStringLiteral("EMail")).toString());
    return lines;
}

QStringList AddressBookLines(dao::Database db, qint32 owner) {
    QStringList lines;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Name, EMailAddress FROM AddressBook WHERE EmployeeID = ? ORDER BY Name, EMailAddress"),
        {owner});
    for (; !rs.isEOF(); rs.MoveNext())
        lines << RecipientLine(rs.Fields(QStringLiteral("Name")).toString(),
                               rs.Fields(QStringLiteral("EMailAddress")).toString());
    return lines;
}

void StoreInAddressBook(dao::Database db, qint32 owner, const QStringList& names, const QStringList& addresses) {
    dao::Transaction transaction(db);
    for (qsizetype i = 0; i < addresses.size() && !addresses[i].isEmpty(); ++i)
        db.Execute(QStringLiteral("INSERT INTO AddressBook (EmployeeID, Name, EMailAddress) VALUES (?, ?, ?)"),
                   {owner, names.value(i), addresses[i]});
    transaction.Commit();
}

} // namespace mail
