/*
 * Moves the displayed fiscal year one step forward or back in two phases. ReadYearMove collects
 * everything from the database into a plan and changes no shared state, so a failed read leaves
 * the displayed year intact. CommitYears and CommitUserRow then copy the plan into the modCommon
 * globals without touching the database.
 */
#include "main/FiscalYearMove.h"

#include "core/LoginNames.h"
#include "core/modCommon.h"
#include "db/DaoError.h"

using namespace modCommon;

namespace mainwin {

namespace {

// The recordset must stand on a record and contain the five columns selected in ReadYearMove.
FiscalYearValues ReadYear(dao::Recordset& rs) {
    FiscalYearValues y;
    y.id = static_cast<qint16>(rs.Fields(QStringLiteral("RecordID")).Value().toInt());
    y.name = rs.Fields(QStringLiteral("FiscalYearName")).Value().toString();
    y.start = rs.Fields(QStringLiteral("CommencingDate")).Value().toInt();
    y.end = rs.Fields(QStringLiteral("EndingDate")).Value().toInt();
    y.closed = rs.Fields(QStringLiteral("ClosedDate")).Value().toInt();
    return y;
}

} // namespace

YearMovePlan ReadYearMove(dao::Database db, bool forward, qint16 targetId, const QString& userName,
                          qint32 userRecordId) {
    YearMovePlan plan;
    const QString columns = QStringLiteral("SELECT RecordID, FiscalYearName, CommencingDate, EndingDate, ClosedDate "
                                           "FROM FiscalYears WHERE ");
    dao::Recordset year = db.OpenRecordset(columns + QStringLiteral("RecordID = ?"), {targetId});
    // A missing target year is a failure, whereas a missing neighbour or user row just leaves its
    // part of the plan empty.
    if (year.isEOF()) throw dao::DaoError(3021, QStringLiteral("No current record."));
    plan.target = ReadYear(year);

    // Years adjoin only when the dates meet exactly. If the target ends on day 500, the next year
    // must commence on day 501; a gap of one day means no neighbour. Should two years match, the
    // lowest RecordID wins.
    dao::Recordset neighbour =
        forward ? db.OpenRecordset(columns + QStringLiteral("CommencingDate = ? ORDER BY RecordID"), {plan.target.end + 1})
                : db.OpenRecordset(columns + QStringLiteral("EndingDate = ? ORDER BY RecordID"), {plan.target.start - 1});
    if (!neighbour.isEOF()) {
        const FiscalYearValues n = ReadYear(neighbour);
        plan.neighbourId = n.id;
        plan.neighbourName = n.name;
    }

    // The person's own row, by the PreviousID link the year creation writes
    // between his rows: login names are unique only within a year, and a
    // name reused by a new hire must not make him this user.
    const QString link = forward ? QStringLiteral("PreviousID = ?")
                                 : QStringLiteral("RecordID = (SELECT PreviousID FROM Employees WHERE RecordID = ?)");
    // If the user's row is 40 with PreviousID 12, a move back looks for row 12, while a move
    // forward looks for a row whose PreviousID is 40.
    dao::Recordset row = db.OpenRecordset(
        QStringLiteral("SELECT * FROM Employees WHERE ") + link +
            QStringLiteral(" AND FiscalYear = ? AND DeactivatedDate = 0 ORDER BY RecordID"),
        {userRecordId, targetId});
    // The name is compared here, as the login compares it.
    while (!row.isEOF() && !logins::Same(row.Fields(QStringLiteral("LoginID")).toString(), userName)) row.MoveNext();
    // At the end of the records no row matched, and plan.user stays empty.
    if (!row.isEOF()) {
        UserYearRow u;
        auto value = [&](const char* column) { return row.Fields(QString::fromLatin1(column)).Value().toInt(); };
        u.recordId = value("RecordID");
        u.approver = value("AttendanceApprovedBy_Main");
        u.organization = static_cast<qint16>(value("OrganizationID"));
        u.department = value("DepartmentID");
        u.group = value("GroupID");
        // Rights are stored by position, and CommitUserRow writes them back by the same index. The
        // array has 25 places, so Rights() cannot grow without it.
        for (std::size_t i = 0; i < Rights().size(); ++i) u.rights[i] = static_cast<qint16>(value(Rights()[i].column));
        plan.user = u;
    }
    return plan;
}

// Also resets the selected employee and units to the user's own.
void CommitUserRow(const UserYearRow& row) {
    glUserID = glEmployee = row.recordId;
    glUserApprover = row.approver;
    giOrganization = giUserOrganization = row.organization;
    glDepartment = glUserDepartment = row.department;
    glGroup = glUserGroup = row.group;
    for (std::size_t i = 0; i < Rights().size(); ++i) *Rights()[i].value = row.rights[i];
}

// The neighbour must be set before giFiscalYear and gsFiscalYear are overwritten, because it takes
// their old values. Going forward from year 7 to 8 with neighbour 9 gives previous 7, displayed 8
// and next 9.
void CommitYears(const YearMovePlan& plan, bool forward) {
    if (forward) {
        giPreviousFiscalYear = giFiscalYear;
        gsPreviousFiscalYear = gsFiscalYear;
        giNextFiscalYear = plan.neighbourId;
        gsNextFiscalYear = plan.neighbourName;
    } else {
        giNextFiscalYear = giFiscalYear;
        gsNextFiscalYear = gsFiscalYear;
        giPreviousFiscalYear = plan.neighbourId;
        gsPreviousFiscalYear = plan.neighbourName;
    }
    giFiscalYear = plan.target.id;
    gsFiscalYear = plan.target.name;
    glFiscalYearStartDate = plan.target.start;
    glFiscalYearEndDate = plan.target.end;
    glFiscalYearClosedDate = plan.target.closed;
}

} // namespace mainwin
