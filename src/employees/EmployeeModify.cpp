#include "employees/EmployeeModify.h"

#include "core/EmployeesListCache.h"
#include "core/History.h"
#include "db/DaoError.h"
#include "employees/RetroactiveRate.h"
#include "employees/TransferLists.h"
#include "employees/WriteSteps.h"

#include <QStringList>

namespace employees {

namespace {

WriteSteps step;

std::vector<std::pair<QString, QVariant>> writtenColumns(const Modification& m) {
    auto columns = ColumnValues(m.record, RecordWrite::Modify);
    if (!m.passwordTyped)
        std::erase_if(columns, [](const auto& c) { return c.first == QLatin1String("Password"); });
    return columns;
}

// The row's update; it holds only while he is still active, as loaded.
QString rowStatement(const std::vector<std::pair<QString, QVariant>>& columns, const QString& key) {
    QStringList sets;
    for (const auto& c : columns) sets << c.first + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE Employees SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE RecordID = ") +
           key + QStringLiteral(" AND DeactivatedDate = 0");
}

} // namespace

void setModifyStepHook(std::function<void(const QString& step)> h) { step.setHook(std::move(h)); }

QString ModifyRowStatement(const Modification& m) {
    return rowStatement(writtenColumns(m), QString::number(m.record.RecordID));
}

ModifyResult CheckModifiable(dao::Database db, qint32 employee) {
    ModifyResult result;
    dao::Recordset r = db.OpenRecordset(QStringLiteral("SELECT OrganizationID, DepartmentID, GroupID, DeactivatedDate, "
                                                       "DeactivatedBy FROM Employees WHERE RecordID = ?"),
                                        {employee});
    if (r.isEOF()) throw dao::DaoError(3021, QStringLiteral("No current record."));
    transfer::EmployeeRow row;
    row.found = true;
    row.organization = qint16(r.Fields(QStringLiteral("OrganizationID")).toInt());
    row.department = r.Fields(QStringLiteral("DepartmentID")).toInt();
    row.group = r.Fields(QStringLiteral("GroupID")).toInt();
    row.deactivatedDate = r.Fields(QStringLiteral("DeactivatedDate")).toInt();
    const QString deactivatedBy = r.Fields(QStringLiteral("DeactivatedBy")).toString().trimmed();
    r.Close();
    if (!transfer::MayModifyEmployee(employee, row)) {
        result.outcome = ModifyOutcome::NotAuthorized;
    } else if (row.deactivatedDate > 0) {
        result.outcome = ModifyOutcome::DeactivatedMeanwhile;
        result.deactivatedDate = row.deactivatedDate;
        result.deactivatedBy = deactivatedBy;
    }
    return result;
}

ModifyResult ModifyEmployee(dao::Database db, const Modification& m) {
    const qint32 employee = m.record.RecordID;
    dao::Transaction t(db);
    ModifyResult result = CheckModifiable(db, employee);
    if (result.outcome != ModifyOutcome::Modified) return result;

    step("Snapshot");
    const history::SnapshotOutcome snapshot =
        history::LogEmployeeModification(db, employee, history::EmployeeSnapshot::EmployeeWindow);
    if (!snapshot.ok()) throw dao::DaoError(snapshot.errorNumber, snapshot.errorDescription);

    step("Employee");
    const auto columns = writtenColumns(m);
    QVariantList values;
    for (const auto& c : columns) values << c.second;
    values << employee;
    db.Execute(rowStatement(columns, QStringLiteral("?")), values);
    if (db.RecordsAffected() != 1) {
        // Another workstation deactivated him between the check and here.
        result = CheckModifiable(db, employee);
        if (result.outcome == ModifyOutcome::Modified) result.outcome = ModifyOutcome::DeactivatedMeanwhile;
        return result;
    }

    if (m.rateFromDay > 0) {
        step("Attendance");
        ApplyRetroactiveRate(db, employee, m.rateFromDay, m.record.HourlyRate);
    }

    step("Stale");
    employeeslist::EmployeesListToBeReloaded(db, m.fiscalYear);
    t.Commit();
    return result;
}

} // namespace employees
