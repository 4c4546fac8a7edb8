/*
 * Builds the list lines from which the recipients of a targeted e-mail are picked, and takes the
 * address back out of such a line. Employee rows and address-book rows are both read into
 * NamedAddress, sorted in memory by SortedLines and written by RecipientLine, so RecipientAddress
 * can cut either kind at the same separator. Reading and storing are independent of each other,
 * and only the storing needs a transaction.
 */
#include "mail/TargetedRecipients.h"

#include "core/LostAnswer.h"

#include <algorithm>
#include <vector>

namespace mail {

namespace {

// Sorted here, without regard to case, so that both engines give the same
// order whatever their collation.
struct NamedAddress {
    // Every row of one list needs the same number of keys: the comparison counts through one row's
    // keys and indexes the other's by the same position.
    QStringList keys;  // the name parts in sort order
    QString name, address;
};

QStringList SortedLines(std::vector<NamedAddress> rows) {
    const auto before = [](const NamedAddress& a, const NamedAddress& b) {
        for (qsizetype i = 0; i < a.keys.size(); ++i) {
            // Each key is compared without case first and exactly second, before the next key
            // counts. "Roy" and "roy" tie at first, then "Roy" goes ahead, so "Roy, Zoe" stands
            // before "roy, Adam".
            if (const int c = a.keys[i].compare(b.keys[i], Qt::CaseInsensitive); c != 0) return c < 0;
            if (const int c = a.keys[i].compare(b.keys[i]); c != 0) return c < 0;
        }
        return false;
    };
    std::stable_sort(rows.begin(), rows.end(), before);
    QStringList lines;
    for (const NamedAddress& r : rows) lines << RecipientLine(r.name, r.address);
    return lines;
}

} // namespace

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
    // Only one level filters: with group 12 and department 5 both set, the department is ignored.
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
    std::vector<NamedAddress> rows;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT EMail, FamilyName, FirstName, EmplID FROM Employees_List WHERE %1 AND EMail IS NOT NULL "
                       "AND EMail <> '' ORDER BY EmplID")
            .arg(filter),
        {value});
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QString family = rs.Fields(QStringLiteral("FamilyName")).toString();
        const QString first = rs.Fields(QStringLiteral("FirstName")).toString();
        rows.push_back({{family, first}, family + QStringLiteral(", ") + first,
                        rs.Fields(QStringLiteral("EMail")).toString()});
    }
    return SortedLines(std::move(rows));
}

QStringList AddressBookLines(dao::Database db, qint32 owner) {
    std::vector<NamedAddress> rows;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Name, EMailAddress FROM AddressBook WHERE EmployeeID = ? ORDER BY Name, EMailAddress"),
        {owner});
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QString name = rs.Fields(QStringLiteral("Name")).toString();
        const QString address = rs.Fields(QStringLiteral("EMailAddress")).toString();
        rows.push_back({{name, address}, name, address});
    }
    return SortedLines(std::move(rows));
}

void StoreInAddressBook(dao::Database db, qint32 owner, const QStringList& names, const QStringList& addresses) {
    dao::Transaction transaction(db);
    // The first empty address ends the loop, so the unfilled tail of a longer list adds nothing. A
    // missing name is stored as an empty one.
    for (qsizetype i = 0; i < addresses.size() && !addresses[i].isEmpty(); ++i)
        db.Execute(QStringLiteral("INSERT INTO AddressBook (EmployeeID, Name, EMailAddress) VALUES (?, ?, ?)"),
                   {owner, names.value(i), addresses[i]});
    // A lost answer is read back by this commit's own mark: the same
    // entries may stand in the book from an earlier send.
    lostanswer::Commit(transaction, db, {});
}

} // namespace mail
