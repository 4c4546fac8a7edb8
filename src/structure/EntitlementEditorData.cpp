/*
 * Lists the employees a user may edit, reads one employee's entitlement rows and saves the changed
 * ones under optimistic locking. Each row is read together with a StoredState, which comes back as
 * RowToSave::loaded and becomes part of the WHERE clause of both the history copy and the update.
 * A row changed in between therefore matches nothing, and the whole save is given up. The user,
 * rights, language and displayed year come from the modCommon globals, while the save takes its
 * year, author and date as parameters.
 */
#include "structure/EntitlementEditorData.h"

#include "core/LostAnswer.h"
#include "core/Rights.h"
#include "core/RightsNow.h"
#include "core/modCommon.h"
#include "structure/EntitlementHistory.h"
#include "structure/UnitAccess.h"
#include "structure/WindowAccess.h"

namespace entitlements {

// Cuts the location to 20 characters and pads it to 20, so the separator stands at the same
// position in every entry. "Sales" is followed by 15 blanks before " / ", and an empty location
// gives 20 blanks.
QString EmployeeEntryText(const QString& location, bool withLocation, const QString& family, const QString& first) {
    const QString name = family.trimmed() + QStringLiteral(", ") + first.trimmed();
    if (!withLocation) return name;
    return location.left(20).trimmed().leftJustified(20, QLatin1Char(' ')) + QStringLiteral(" / ") + name;
}

// The query brings every active employee of the year; the rights are then tested row by row in
// code, as they depend on organisation, department, group and employee together.
std::vector<EmployeeEntry> EditableEmployees(dao::Database db) {
    using namespace modCommon;
    const QString lang = gblnEnglish == -1 ? QStringLiteral("English") : QStringLiteral("French");
    // Doubles as the switch: left empty, the entries show no location and are sorted by name
    // alone.
    QString location;
    if (rights::IsAdministrator() || giGlobalLevelModify == 1)
        location = QStringLiteral("o.Organization") + lang + QStringLiteral("Name");
    else if (giOrganizationLevelModify == 1 && giUserOrganization != 0)
        location = QStringLiteral("d.Department") + lang + QStringLiteral("Name");
    const bool withLocation = !location.isEmpty();
    // The LEFT JOINs keep employees who have no organisation or department. The column names
    // spliced in are built from constants above; the year is bound as a parameter.
    const QString sql =
        QStringLiteral("SELECT e.RecordID, e.OrganizationID, e.DepartmentID, e.GroupID, e.FamilyName, e.FirstName, ") +
        (withLocation ? location : QStringLiteral("''")) +
        QStringLiteral(" AS Location FROM Employees e LEFT JOIN Organizations o ON o.RecordID = e.OrganizationID "
                       "LEFT JOIN Departments d ON d.RecordID = e.DepartmentID "
                       "WHERE e.FiscalYear = ? AND e.DeactivatedDate = 0 ORDER BY ") +
        // An employee without a place sorts first on both engines.
        (withLocation ? QStringLiteral("COALESCE(") + location + QStringLiteral(", ''), ") : QString()) +
        QStringLiteral("e.FamilyName, e.FirstName, e.RecordID");

    std::vector<EmployeeEntry> out;
    dao::Recordset rs = db.OpenRecordset(sql, {giFiscalYear});
    for (; !rs.isEOF(); rs.MoveNext()) {
        const rights::Target target{qint16(rs.Fields(QStringLiteral("OrganizationID")).toInt()),
                                    rs.Fields(QStringLiteral("DepartmentID")).toInt(),
                                    rs.Fields(QStringLiteral("GroupID")).toInt(),
                                    rs.Fields(QStringLiteral("RecordID")).toInt()};
        // Himself only with the right to modify his own record.
        if (target.employee == glUserID && giSelfLevelModify != 1) continue;
        if (!rights::IsAdministrator() && !rights::May(rights::Operation::Modify, target)) continue;
        out.push_back({target.employee, EmployeeEntryText(rs.Fields(QStringLiteral("Location")).toString(),
                                                          withLocation,
                                                          rs.Fields(QStringLiteral("FamilyName")).toString(),
                                                          rs.Fields(QStringLiteral("FirstName")).toString())});
    }
    rs.Close();
    return out;
}

std::vector<EntitlementRow> EmployeeEntitlements(dao::Database db, qint32 employeeId, qint16 fiscalYear,
                                                 bool seesHidden, bool english) {
    // The same column is shown and sorted by, so the order follows the language; RecordID settles
    // equal names.
    const QString name = english ? QStringLiteral("c.CategoryEnglishName") : QStringLiteral("c.CategoryFrenchName");
    QString sql = QStringLiteral("SELECT e.RecordID, e.CarriedOver, e.AnnualEntitlement, e.MayBeCarriedOver, "
                                 "e.ModifiedBy, e.ModifiedDate, ") +
                  name +
                  QStringLiteral(" AS ShownName FROM Entitlements e INNER JOIN Categories c ON c.RecordID = "
                                 "e.CategoryID WHERE e.EmployeeID = ? AND e.FiscalYear = ? AND e.Active = 1");
    // Hidden categories are left out by the query itself, so a caller without the right never
    // receives their rows.
    if (!seesHidden) sql += QStringLiteral(" AND c.Restricted = 0");
    sql += QStringLiteral(" ORDER BY ") + name + QStringLiteral(", e.RecordID");
    std::vector<EntitlementRow> out;
    dao::Recordset rs = db.OpenRecordset(sql, {employeeId, fiscalYear});
    for (; !rs.isEOF(); rs.MoveNext()) {
        // Keeps the amounts as the doubles the database gave, beside the float copies for editing;
        // the save compares against these and not against the rounded copies.
        const StoredState stored{rs.Fields(QStringLiteral("CarriedOver")).toDouble(),
                                 rs.Fields(QStringLiteral("AnnualEntitlement")).toDouble(),
                                 rs.Fields(QStringLiteral("MayBeCarriedOver")).toInt(),
                                 rs.Fields(QStringLiteral("ModifiedBy")).toString(),
                                 rs.Fields(QStringLiteral("ModifiedDate")).toInt()};
        out.push_back({rs.Fields(QStringLiteral("RecordID")).toInt(),
                       rs.Fields(QStringLiteral("ShownName")).toString().trimmed(), float(stored.carriedOver),
                       float(stored.annual), stored.mayBeCarriedOver, stored});
    }
    rs.Close();
    return out;
}

namespace {

// The row still as it was read. Amounts are compared within a fraction of
// a second: the engines may give back a stored single with a few more
// digits than were read, and any real change is at least a minute.
const QString kAsRead = QStringLiteral(
    " AND Active = 1 AND ABS(CarriedOver - ?) < 0.0001 AND ABS(AnnualEntitlement - ?) < 0.0001 "
    "AND MayBeCarriedOver = ? AND ModifiedBy = ? AND ModifiedDate = ?");

// The order must match the five marks of kAsRead. The amounts are decimal hours: the tolerance of
// 0.0001 is 0.36 second, while one minute is about 0.0167.
QVariantList asReadParams(const StoredState& s) {
    return {s.carriedOver, s.annual, s.mayBeCarriedOver, s.modifiedBy, s.modifiedDate};
}

// Whether one of `rows` is of a hidden category.
bool anyHidden(dao::Database db, const std::vector<RowToSave>& rows) {
    // Stops at the first hidden row. An id that no longer exists counts 0 and is not taken for
    // hidden.
    for (const RowToSave& row : rows)
        if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Entitlements e INNER JOIN Categories c ON c.RecordID = "
                                     "e.CategoryID WHERE e.RecordID = ? AND c.Restricted <> 0"),
                      {row.recordId})
                .toInt() > 0)
            return true;
    return false;
}

// How to read back the save after a lost answer: every row written holds
// what was written, by this user today.
lostanswer::WasSaved rowsHold(std::vector<RowToSave> written, const QString& user, qint32 today) {
    // The function keeps its own copies of the rows, user and date, so it does not depend on the
    // caller's variables when it runs. One row that does not match is enough for false; an empty
    // list gives true.
    return [written = std::move(written), user, today](dao::Database db) {
        for (const RowToSave& row : written)
            if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Entitlements WHERE RecordID = ? AND "
                                         "ABS(CarriedOver - ?) < 0.0001 AND ABS(AnnualEntitlement - ?) < 0.0001 "
                                         "AND MayBeCarriedOver = ? AND ModifiedBy = ? AND ModifiedDate = ?"),
                          {row.recordId, row.carriedOver, row.annual, row.mayBeCarriedOver, user, today})
                    .toInt() == 0)
                return false;
        return true;
    };
}

} // namespace

// Checks the year and the rights, then copies and updates row by row, and commits at the end. Each
// early return leaves before the commit, so rows already updated in this call are undone with it.
SaveResult SaveEntitlements(dao::Database db, qint32 employeeId, qint16 fiscalYear, const std::vector<RowToSave>& rows,
                            const QString& user, qint32 today) {
    // Ties the record id to the employee and year, so an id belonging to someone else matches
    // nothing and is passed over.
    const QString mine = QStringLiteral("RecordID = ? AND EmployeeID = ? AND FiscalYear = ?");
    dao::Transaction tx(db);
    // Read inside the write: the year may have been closed, or the user's
    // rights withdrawn, at another workstation.
    structure::RequireYearOpenAtWrite(db, modCommon::gblnEnglish == -1 ? QStringLiteral("entitlements")
                                                                       : QStringLiteral("temps alloués"));
    structure::RequireAllowedNow(
        db,
        [&] {
            if (!rights::MayMaintain(rights::Module::Entitlements)) return false;
            // Asked before the administrator test, as in EditableEmployees: without the right to
            // his own record, even an administrator is refused here.
            if (employeeId == modCommon::glUserID && modCommon::giSelfLevelModify != 1) return false;
            return rights::IsAdministrator() ||
                   rights::May(rights::Operation::Modify, rights::EmployeeTarget(db, employeeId));
        },
        structure::RefusalText("update employee annual entitlements", "mettre à jour le temps alloué annuellement"));
    SaveResult result;
    // The right to hidden categories as it stands now.
    if (modCommon::giAccessToRestrictedCategory != 1 && anyHidden(db, rows)) {
        // Nothing has been updated at this point; one hidden row refuses the entire save, not just
        // itself.
        result.hiddenWithdrawn = true;
        return result;
    }
    std::vector<RowToSave> written;
    for (const RowToSave& row : rows) {
        const QVariantList key{row.recordId, employeeId, fiscalYear};
        // Eight values in the order of the marks in mine followed by kAsRead: three for the key,
        // five for the state read.
        const QVariantList unchanged = key + asReadParams(row.loaded);
        // The copy must come before the update, or the history would hold the new values. A count
        // of 0 has two possible causes, which the query by key alone tells apart. If 35 was read
        // and the row now holds 40, ABS(40 - 35) is over the tolerance, but the key still finds
        // the row: it was changed meanwhile.
        if (SnapshotEntitlementRows(db, mine + kAsRead, unchanged) == 0) {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT RecordID FROM Entitlements WHERE ") + mine, key);
            if (rs.isEOF()) continue;  // not this employee's row of the year
            return {0, true};          // the transaction rolls back
        }
        // The state read is tested again, so a change landing between the copy and this statement
        // affects 0 rows instead of being overwritten. The five new values precede the eight of
        // the condition, as their marks do.
        db.Execute(QStringLiteral("UPDATE Entitlements SET CarriedOver = ?, AnnualEntitlement = ?, "
                                  "MayBeCarriedOver = ?, ModifiedBy = ?, ModifiedDate = ? WHERE ") +
                       mine + kAsRead,
                   QVariantList{row.carriedOver, row.annual, row.mayBeCarriedOver, user, today} + unchanged);
        if (db.RecordsAffected() == 0) return {0, true};
        result.written += db.RecordsAffected();
        // Only rows really updated are kept for the read-back; a skipped row would not hold the
        // new values and would make a successful save look lost.
        written.push_back(row);
    }
    lostanswer::Commit(tx, db, rowsHold(std::move(written), user, today));
    return result;
}

} // namespace entitlements
