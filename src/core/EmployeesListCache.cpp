#include "core/EmployeesListCache.h"

#include "core/LostAnswer.h"
#include "db/BatchInsert.h"

#include <vector>

namespace employeeslist {
namespace {

StepHook& stepHook() {
    static StepHook hook;
    return hook;
}

void step(const char* name) {
    if (stepHook()) stepHook()(QString::fromLatin1(name));
}

// Per employee, the eighteen columns in the table's order.
using ListedEmployee = QVariantList;

const char* const kListInsertHead =
    "INSERT INTO Employees_List (FiscalYear, OrgID, DeptID, GroupID, EmplID, OrgEnglishName, OrgFrenchName,"
    " DeptEnglishName, DeptFrenchName, GroupEnglishName, GroupFrenchName, FamilyName, FirstName, DailyHours,"
    " EMail, CanViewComments, CanViewHidden, HourlyRate)";

// Departments and groups are joined only for ids above 0; an id that names
// no row keeps its value with empty names.
const char* const kListedEmployees =
    "SELECT e.RecordID, e.OrganizationID, e.DepartmentID, e.GroupID, e.FamilyName, e.FirstName,"
    " e.EMailAddress, e.CanViewComments, e.AccessToRestrictedCategory, e.HourlyRate, e.HoursWorkedDaily,"
    " o.OrganizationEnglishName, o.OrganizationFrenchName, d.DepartmentEnglishName, d.DepartmentFrenchName,"
    " g.GroupEnglishName, g.GroupFrenchName"
    " FROM Employees e INNER JOIN Organizations o ON e.OrganizationID = o.RecordID"
    " LEFT JOIN Departments d ON e.DepartmentID = d.RecordID AND e.DepartmentID > 0"
    " LEFT JOIN \"Groups\" g ON e.GroupID = g.RecordID AND e.GroupID > 0"
    " WHERE e.FiscalYear = ? AND e.DeactivatedDate = 0 ORDER BY e.RecordID";

QVariant text(const dao::Recordset& r, const char* column) { return r.Fields(QLatin1String(column)).toString(); }
QVariant number(const dao::Recordset& r, const char* column) {
    return r.Fields(QLatin1String(column)).toLongLong();
}
QVariant single(const dao::Recordset& r, const char* column) {
    return double(float(r.Fields(QLatin1String(column)).toDouble()));
}

std::vector<ListedEmployee> readListed(dao::Database db, qint16 year) {
    std::vector<ListedEmployee> listed;
    dao::Recordset r = db.OpenRecordset(QLatin1String(kListedEmployees), {year});
    for (; !r.isEOF(); r.MoveNext()) {
        listed.push_back({QVariant(year), number(r, "OrganizationID"), number(r, "DepartmentID"),
                           number(r, "GroupID"), number(r, "RecordID"), text(r, "OrganizationEnglishName"),
                           text(r, "OrganizationFrenchName"), text(r, "DepartmentEnglishName"),
                           text(r, "DepartmentFrenchName"), text(r, "GroupEnglishName"), text(r, "GroupFrenchName"),
                           text(r, "FamilyName"), text(r, "FirstName"), single(r, "HoursWorkedDaily"),
                           text(r, "EMailAddress"), number(r, "CanViewComments"),
                           number(r, "AccessToRestrictedCategory"), single(r, "HourlyRate")});
    }
    r.Close();
    return listed;
}

// `again`: built once more after a lost answer; a second one is told.
RebuildResult rebuildOnce(dao::Database db, qint16 year, const RebuildOptions& options, bool again = false) {
    RebuildResult result;
    dao::Transaction t(db);
    // Taking the flag first holds every marking and every other rebuild of
    // the year until this one commits.
    db.Execute(QStringLiteral("UPDATE FiscalYears SET ReloadEmployeesList = 0 WHERE RecordID = ? AND "
                              "ReloadEmployeesList = 1"),
               {year});
    if (db.RecordsAffected() == 0) return result;

    step("Count");
    result.count = db.Scalar(options.countActiveOnly
                                 ? QStringLiteral("SELECT COUNT(RecordID) FROM Employees WHERE FiscalYear = ? AND "
                                                  "DeactivatedDate = 0")
                                 : QStringLiteral("SELECT COUNT(RecordID) FROM Employees WHERE FiscalYear = ?"),
                             {year})
                       .toInt();
    step("Employees");
    const std::vector<ListedEmployee> listed = readListed(db, year);

    db.Execute(QStringLiteral("DELETE FROM Employees_List WHERE FiscalYear = ?"), {year});
    dao::InsertRows(db, QLatin1String(kListInsertHead), listed);
    step("Commit");
    result.rebuilt = true;
    result.listed = int(listed.size());
    try {
        // No read of its own: the server's mark tells, and the file's COMMIT always answers.
        lostanswer::Commit(t, db, {});
    } catch (const lostanswer::Settled& lost) {
        if (lost.found() == lostanswer::Found::Saved) return result;
        if (again) throw;
        // Not saved, or not known: the list is only a copy of the employees,
        // so it is built again on the new session. Under the writers' lock
        // the flag tells whether the lost commit landed (0: nothing to do).
        return rebuildOnce(db, year, options, true);
    }
    return result;
}

} // namespace

void setStepHook(StepHook hook) { stepHook() = std::move(hook); }

void EmployeesListToBeReloaded(dao::Database db, qint16 fiscalYear) {
    db.Execute(QStringLiteral("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?"), {fiscalYear});
}

void EmployeesListsOfCopiesToBeReloaded(dao::Database db, qint16 fiscalYear, qint32 employee) {
    db.Execute(QStringLiteral("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ? OR RecordID IN "
                              "(SELECT FiscalYear FROM Employees WHERE PreviousID = ?)"),
               {fiscalYear, employee});
}

bool IsStale(dao::Database db, qint16 fiscalYear) {
    const QVariant flag =
        db.Scalar(QStringLiteral("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?"), {fiscalYear});
    return !flag.isNull() && flag.toLongLong() == 1;
}

RebuildResult ReloadEmployeesList(dao::Database db, qint16 fiscalYear, const RebuildOptions& options) {
    try {
        return rebuildOnce(db, fiscalYear, options);
    } catch (const dao::DaoError& e) {
        const bool reconnectError = e.number() == dao::errObjectInvalid || e.number() == dao::errObjectNotSet;
        if (!options.reconnect || !reconnectError) throw;
    }
    return rebuildOnce(options.reconnect(), fiscalYear, options);
}

QString RebuildNoticeText(bool english) {
    const QString crlf = QStringLiteral("\r\n");
    return english ? QStringLiteral("***  WAIT!  ***") + crlf + crlf + QStringLiteral("Building database for the report...")
                   : QStringLiteral("***  VEUILLEZ PATIENTER!  ***") + crlf + crlf +
                         QStringLiteral("Assemblage des données requises pour le rapport en cours...");
}

} // namespace employeeslist
