#include "startup/LoginNameRepair.h"

#include "core/LoginNames.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace {

struct EmployeeNames {
    qint64 id = 0;
    qint64 previousId = 0;
    QString loginId;
    QString username;
    // The login name, else the Username: what a related row passes on.
    QString name() const { return loginId.isEmpty() ? username : loginId; }
};

std::vector<EmployeeNames> readNames(dao::Database db) {
    std::vector<EmployeeNames> rows;
    auto rs = db.OpenRecordset(QStringLiteral(
        "SELECT \"RecordID\", \"PreviousID\", \"LoginID\", \"Username\" FROM \"Employees\" ORDER BY \"RecordID\""));
    for (; !rs.isEOF(); rs.MoveNext())
        rows.push_back({rs.Fields(QStringLiteral("RecordID")).toLongLong(),
                        rs.Fields(QStringLiteral("PreviousID")).toLongLong(),
                        rs.Fields(QStringLiteral("LoginID")).toString(),
                        rs.Fields(QStringLiteral("Username")).toString()});
    return rows;
}

// Temporary names go up by 13 from 100, each one unused by any row.
class TemporaryNames {
public:
    explicit TemporaryNames(const std::vector<EmployeeNames>& rows) {
        for (const EmployeeNames& r : rows) used_.insert(r.loginId.toUpper());
    }
    QString next() {
        QString name;
        do {
            name = QStringLiteral("TEMP_") + QString::number(counter_);
            counter_ += 13;
        } while (used_.contains(name.toUpper()));
        used_.insert(name.toUpper());
        return name;
    }

private:
    qint64 counter_ = 100;
    QSet<QString> used_;
};

} // namespace

int RepairLoginNames(dao::Database db) {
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
    TemporaryNames temporary(rows);
    int mended = 0;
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
        if (candidate.isEmpty()) candidate = temporary.next();
        // Stored as the login window receives what is typed; a name an
        // earlier version stored in lower case is written again too.
        candidate = logins::Stored(candidate);
        if (candidate == row.loginId) continue;
        const bool inTransaction = db.InTransaction();
        try {
            db.Execute(QStringLiteral("UPDATE \"Employees\" SET \"LoginID\" = ? WHERE \"RecordID\" = ?"),
                       {candidate, row.id});
            row.loginId = candidate;
            ++mended;
        } catch (const dao::DaoError&) {
            // The row stays without a name; the others are still mended. An
            // error that ended the transaction must not let the rest be
            // written outside it.
            if (inTransaction && !db.InTransaction()) throw;
        }
    }
    return mended;
}
