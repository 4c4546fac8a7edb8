#include "startup/LoginNameRepair.h"

#include "core/LoginNames.h"
#include "startup/KeptLoginNameChanges.h"
#include "ui/MessageBox.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <optional>
#include <vector>

using modCommon::Tr;

namespace {

struct EmployeeNames {
    qint64 id = 0;
    qint64 previousId = 0;
    qint64 year = 0;
    bool active = true;
    QString loginId;
    QString username;
    QString fullName;
    // The login name, else the Username: what a related row passes on.
    QString name() const { return loginId.isEmpty() ? username : loginId; }
};

// Who keeps a name that several employees of a year would hold: an active
// employee before a deactivated one (who can no longer log in), then the
// one whose name is already as the login receives it, then the older row.
bool keepsBefore(const EmployeeNames& a, const EmployeeNames& b) {
    if (a.active != b.active) return a.active;
    const bool aStored = a.name() == logins::Stored(a.name());
    const bool bStored = b.name() == logins::Stored(b.name());
    if (aStored != bStored) return aStored;
    return a.id < b.id;
}

std::vector<EmployeeNames> readNames(dao::Database db) {
    std::vector<EmployeeNames> rows;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT \"RecordID\", \"PreviousID\", \"FiscalYear\", "
                                              "\"DeactivatedDate\", \"LoginID\", \"Username\", \"FirstName\", "
                                              "\"FamilyName\" FROM \"Employees\" ORDER BY \"RecordID\""));
    for (; !rs.isEOF(); rs.MoveNext())
        rows.push_back({rs.Fields(QStringLiteral("RecordID")).toLongLong(),
                        rs.Fields(QStringLiteral("PreviousID")).toLongLong(),
                        rs.Fields(QStringLiteral("FiscalYear")).toLongLong(),
                        rs.Fields(QStringLiteral("DeactivatedDate")).toLongLong() == 0,
                        rs.Fields(QStringLiteral("LoginID")).toString(),
                        rs.Fields(QStringLiteral("Username")).toString(),
                        rs.Fields(QStringLiteral("FirstName")).toString().trimmed() + QLatin1Char(' ') +
                            rs.Fields(QStringLiteral("FamilyName")).toString().trimmed()});
    return rows;
}

QHash<qint64, QString> readYearNames(dao::Database db) {
    QHash<qint64, QString> names;
    for (auto rs = db.OpenRecordset(QStringLiteral("SELECT \"RecordID\", \"FiscalYearName\" FROM \"FiscalYears\"")); !rs.isEOF();
         rs.MoveNext())
        names.insert(rs.Fields(QStringLiteral("RecordID")).toLongLong(),
                     rs.Fields(QStringLiteral("FiscalYearName")).toString());
    return names;
}

// New names, each unused by any row: temporary ones go up by 13 from 100;
// a name of one's own is a taken name, cut to fit its column, with the
// lowest number from 2 that makes it free.
class NewNames {
public:
    explicit NewNames(const std::vector<EmployeeNames>& rows) {
        for (const EmployeeNames& r : rows) used_.insert(logins::Stored(r.loginId));
    }
    QString temporary() {
        QString name;
        do {
            name = QStringLiteral("TEMP_") + QString::number(counter_);
            counter_ += 13;
        } while (used_.contains(name));
        used_.insert(name);
        return name;
    }
    QString ownFor(const QString& taken) {
        QString name;
        for (int n = 2; name.isEmpty() || used_.contains(name); ++n) {
            const QString number = QString::number(n);
            name = taken.left(logins::kColumnSize - number.size()) + number;
        }
        used_.insert(name);
        return name;
    }

private:
    qint64 counter_ = 100;
    QSet<QString> used_;
};

using YearName = QPair<qint64, QString>;

} // namespace

LoginNameRepairResult RepairLoginNames(dao::Database db) {
    std::vector<EmployeeNames> rows = readNames(db);
    QHash<qint64, size_t> byId;
    QHash<qint64, size_t> firstCopyOf;  // the lowest row copied from a row
    for (size_t i = 0; i < rows.size(); ++i) {
        byId.insert(rows[i].id, i);
        if (rows[i].previousId > 0 && !firstCopyOf.contains(rows[i].previousId)) firstCopyOf.insert(rows[i].previousId, i);
    }
    auto nameOfCopy = [&](const EmployeeNames& row) {
        const auto it = firstCopyOf.constFind(row.id);
        return it == firstCopyOf.constEnd() ? QString() : rows[*it].name();
    };
    // The employee a row belongs to: the oldest row its PreviousID links
    // lead to (a lower RecordID each time, so the walk ends).
    auto employeeOf = [&](const EmployeeNames& row) {
        qint64 at = row.id, previous = row.previousId;
        while (previous > 0 && previous < at) {
            const auto source = byId.constFind(previous);
            if (source == byId.constEnd()) break;
            at = previous;
            previous = rows[*source].previousId;
        }
        return at;
    };
    // Who holds each name in each year, among the rows that have a name of
    // their own (keepsBefore); a row that takes its name from another row
    // of its employee gets it when it is free.
    QHash<YearName, size_t> keeper;
    QHash<qint64, QString> fullNameOf;
    for (size_t i = 0; i < rows.size(); ++i) {
        const EmployeeNames& row = rows[i];
        fullNameOf.insert(employeeOf(row), row.fullName);
        const QString name = logins::Stored(row.name());
        if (name.isEmpty() || !logins::Fits(name)) continue;
        const auto held = keeper.constFind({row.year, name});
        if (held == keeper.constEnd() || keepsBefore(row, rows[*held])) keeper.insert({row.year, name}, i);
    }
    QHash<YearName, qint64> holder;
    for (auto it = keeper.constBegin(); it != keeper.constEnd(); ++it) holder.insert(it.key(), employeeOf(rows[*it]));
    const QHash<qint64, QString> years = readYearNames(db);
    NewNames newNames(rows);
    // The name an employee got in place of one of his own.
    QHash<QPair<qint64, QString>, QPair<QString, QString>> givenInstead;  // the name, whose it was
    LoginNameRepairResult result;
    // Rows are mended from the lowest RecordID on, so a copy into a later
    // year sees the name that its source has just received.
    for (EmployeeNames& row : rows) {
        QString candidate = row.loginId;
        if (candidate.isEmpty()) candidate = row.username;
        if (candidate.isEmpty() && row.previousId > 0) {
            const auto source = byId.constFind(row.previousId);
            if (source != byId.constEnd()) candidate = rows[*source].name();
        }
        if (candidate.isEmpty()) candidate = nameOfCopy(row);
        if (candidate.isEmpty()) candidate = newNames.temporary();
        // Stored as the login window receives what is typed; a name an
        // earlier version stored in lower case is written again too.
        candidate = logins::Stored(candidate);

        const qint64 employee = employeeOf(row);
        bool taken = true;
        QString heldBy;  // empty: too long
        if (!logins::Fits(candidate)) {
            // Too long in upper case: never stored so.
        } else if (row.year != 0 && candidate == QLatin1String("ADMIN")) {
            heldBy = candidate;
        } else if (const auto held = holder.constFind({row.year, candidate}); held == holder.constEnd()) {
            holder.insert({row.year, candidate}, employee);
            taken = false;
        } else {
            taken = *held != employee;
            heldBy = fullNameOf.value(*held);
        }
        std::optional<LoginNameChange> change;
        if (taken) {
            // His row of an earlier year may have got a name of his own
            // for it already: the same one serves here.
            auto given = givenInstead.constFind({employee, candidate});
            if (given == givenInstead.constEnd())
                given = givenInstead.insert({employee, candidate}, {newNames.ownFor(candidate), heldBy});
            change = LoginNameChange{row.fullName, years.value(row.year), candidate, given->first, heldBy};
            holder.insert({row.year, given->first}, employee);
            candidate = given->first;
        }

        if (candidate == row.loginId) continue;
        const bool inTransaction = db.InTransaction();
        try {
            db.Execute(QStringLiteral("UPDATE \"Employees\" SET \"LoginID\" = ? WHERE \"RecordID\" = ?"),
                       {candidate, row.id});
        } catch (const dao::DaoError&) {
            // The row stays without a name; the others are still mended. An
            // error that ended the transaction must not let the rest be
            // written outside it.
            if (inTransaction && !db.InTransaction()) throw;
            continue;
        }
        row.loginId = candidate;
        ++result.written;
        if (!change) continue;
        // Kept with the rename, or the login could no longer tell whose
        // earlier name is typed: a failure fails the whole repair.
        keptnames::Keep(db, row.id, *change);
        result.changes.push_back(*change);
    }
    return result;
}

QString LoginNameChangeLine(const LoginNameChange& c) {
    const QString why = c.holder.isEmpty() ? Tr("too long", "trop long") : Tr("the name of ", "le nom de ") + c.holder;
    return c.employee + QStringLiteral(" (") + c.year + QStringLiteral("): ") + c.was + QStringLiteral(" → ") + c.now +
           QStringLiteral(" (") + why + QLatin1Char(')');
}

QString LoginNameChangesText(const std::vector<LoginNameChange>& changes) {
    if (changes.empty()) return {};
    QString text = Tr("Login names are now kept in capital letters, as the login window receives them. These "
                      "employees had login names that would then be another's of the same fiscal year, or too long, "
                      "and were given login names of their own, which the administrator can change in the employee "
                      "window:",
                      "Les noms d'usager sont maintenant conservés en majuscules, tels que la fenêtre d'accès les "
                      "reçoit. Ces employé(e)s avaient des noms d'usager qui seraient alors ceux d'un(e) autre de "
                      "la même année fiscale, ou trop longs, et ont reçu des noms d'usager qui leur sont propres, "
                      "que l'administrateur peut changer dans la fenêtre des employés:");
    text += QStringLiteral("\r\n");
    for (const LoginNameChange& c : changes) text += QStringLiteral("\r\n") + LoginNameChangeLine(c);
    return text;
}

QString LoginNameChangesTitle() { return Tr("LOGIN NAMES CHANGED:", "NOMS D'USAGER CHANGÉS:"); }
