#include "startup/KeptLoginNameChanges.h"

#include "core/LoginNames.h"
#include "db/ErrorKinds.h"
#include "db/ResumeNext.h"
#include "db/DatabaseSchema.h"

#include <QSet>

namespace keptnames {

namespace {

// Every kept change, oldest first; none where the table is missing (a
// database brought to 1.20 before the changes were kept).
dao::Recordset allKept(dao::Database db, const QString& columns, const QString& where = {}) {
    return db.OpenRecordset(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM LoginNameChanges ") + where +
                            QStringLiteral(" ORDER BY RecordID"));
}

template <class F>
void unlessMissing(F&& read) {
    try {
        read();
    } catch (const dao::DaoError& e) {
        if (e.number() != dao::errTableNotFound) throw;
    }
}

} // namespace

void Keep(dao::Database db, qint64 employeeId, const LoginNameChange& change) {
    auto text = [](const QString& value) { return value.left(schema::kTextSize); };
    db.Execute(QStringLiteral("INSERT INTO LoginNameChanges (EmployeeID, EmployeeName, FiscalYearName, WasName, "
                              "NowName, HeldBy, ShownDate) VALUES (?, ?, ?, ?, ?, ?, 0)"),
               {employeeId, text(change.employee), text(change.year), text(change.was), text(change.now),
                text(change.holder)});
}

std::vector<EarlierName> RenamedFrom(dao::Database db, const QString& typedName) {
    std::vector<EarlierName> found;
    unlessMissing([&] {
        // Compared here, as the login compares names: the engines fold
        // case differently.
        for (auto rs = allKept(db, QStringLiteral("EmployeeID, WasName, NowName")); !rs.isEOF(); rs.MoveNext())
            if (logins::Same(rs.Fields(QStringLiteral("WasName")).toString(), typedName))
                found.push_back({rs.Fields(QStringLiteral("EmployeeID")).toLongLong(),
                                 rs.Fields(QStringLiteral("NowName")).toString()});
    });
    return found;
}

bool IsRenamedRow(dao::Database db, const std::vector<EarlierName>& earlier, qint64 recordId, qint64 previousId,
                  const QString& loginId) {
    QSet<qint64> renamed;
    for (const EarlierName& e : earlier)
        if (logins::Same(e.now, loginId)) renamed.insert(e.employeeId);
    if (renamed.isEmpty()) return false;
    // A copy into a later year has a higher RecordID than its source, so
    // the walk back through the years ends.
    for (qint64 at = recordId, previous = previousId;;) {
        if (renamed.contains(at)) return true;
        if (previous <= 0 || previous >= at) return false;
        // No row (a source deleted since) gives 0.
        const qint64 before =
            db.Scalar(QStringLiteral("SELECT PreviousID FROM Employees WHERE RecordID = ?"), {previous}).toLongLong();
        at = previous;
        previous = before;
    }
}

std::vector<KeptChange> NotYetShown(dao::Database db) {
    std::vector<KeptChange> kept;
    ResumeNext err;
    err.PassOver([&] {
        unlessMissing([&] {
            auto rs = allKept(db, QStringLiteral("RecordID, EmployeeName, FiscalYearName, WasName, NowName, HeldBy"),
                              QStringLiteral("WHERE ShownDate = 0"));
            for (; !rs.isEOF(); rs.MoveNext())
                kept.push_back({rs.Fields(QStringLiteral("RecordID")).toLongLong(),
                                {rs.Fields(QStringLiteral("EmployeeName")).toString(),
                                 rs.Fields(QStringLiteral("FiscalYearName")).toString(),
                                 rs.Fields(QStringLiteral("WasName")).toString(),
                                 rs.Fields(QStringLiteral("NowName")).toString(),
                                 rs.Fields(QStringLiteral("HeldBy")).toString()}});
        });
    });
    // A list read in part is none: all of it is shown next time.
    if (err.Number() != 0) kept.clear();
    return kept;
}

void MarkShown(dao::Database db, const std::vector<KeptChange>& shown, double moment) {
    ResumeNext err;
    for (const KeptChange& c : shown)
        err.PassOver([&] {
            db.Execute(QStringLiteral("UPDATE LoginNameChanges SET ShownDate = ? WHERE RecordID = ?"), {moment, c.id});
        });
}

} // namespace keptnames
