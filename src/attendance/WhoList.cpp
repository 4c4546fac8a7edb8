/*
 * Decides for which employees the user may write attendance records, once as a sorted list to
 * choose from and once as a yes or no for a single employee. WhoListFor turns the user's create
 * level into one SQL query, passes the rows through the rights check and sorts what remains by the
 * rules of the language. MayWriteFor reads the employee's row again and applies the same level and
 * rights, so a change since the list was built is noticed. Both rest on the global user, unit and
 * level values of modCommon.
 */
#include "attendance/WhoList.h"

#include "core/Rights.h"
#include "core/modCommon.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

using namespace modCommon;

namespace attendance {

namespace {

enum class Level { Global, Organization, Department, Group, Self, None };

// The widest level wins, as the tests run from global down to self. A department or group level
// counts when the user really has a department or group; with id 0 the search goes on, so a user
// with the department level, no department and the self level ends at Self. Submit mode is
// answered before the flags are looked at.
Level CreateLevel(DialogMode mode) {
    if (mode == DialogMode::Submit) return Level::Self;
    if (giGlobalLevelCreate == 1) return Level::Global;
    if (giOrganizationLevelCreate == 1) return Level::Organization;
    if (giDepartmentLevelCreate == 1 && glUserDepartment != 0) return Level::Department;
    if (giGroupLevelCreate == 1 && glUserGroup != 0) return Level::Group;
    if (giSelfLevelCreate == 1) return Level::Self;
    return Level::None;
}

// Below the global level the user also writes for the employees whose
// main or backup approver he is.
const QString kOrApprovedByUser = QStringLiteral(
    " OR Employees.AttendanceApprovedBy_Main = ? OR Employees.AttendanceApprovedBy_Backup = ?)");

// An id of 0 would match each employee whose approver field is 0, so the user must be positive
// first.
bool ApprovedBy(const dao::Recordset& rs, qint32 user) {
    return user > 0 && (rs.Fields(QStringLiteral("AttendanceApprovedBy_Main")).toInt() == user ||
                        rs.Fields(QStringLiteral("AttendanceApprovedBy_Backup")).toInt() == user);
}

rights::Operation OperationOf(DialogMode mode) {
    return mode == DialogMode::Modify ? rights::Operation::Modify : rights::Operation::Create;
}

} // namespace

std::vector<WhoEntry> WhoListFor(dao::Database db, DialogMode mode, bool english) {
    const Level level = CreateLevel(mode);
    if (level == Level::None) return {};
    QString sql = QStringLiteral(
        "SELECT Employees.RecordID, Employees.FamilyName, Employees.FirstName, Employees.OrganizationID, "
        "Employees.DepartmentID, Employees.GroupID, Employees.AttendanceApprovedBy_Main, "
        "Employees.AttendanceApprovedBy_Backup, %1 AS UnitName FROM Employees %2 WHERE Employees.FiscalYear = ? "
        "AND Employees.DeactivatedDate = 0");
    // The values must stand in the order of the question marks: the fiscal year, then those of the
    // level, then the user's id if he is left out.
    QVariantList params{giFiscalYear};
    const QString lang = english ? QStringLiteral("English") : QStringLiteral("French");
    switch (level) {
    case Level::Global:
        sql = sql.arg(QStringLiteral("Organizations.Organization%1Name").arg(lang),
                      QStringLiteral("INNER JOIN Organizations ON Employees.OrganizationID = Organizations.RecordID"));
        break;
    case Level::Organization:
        // An employee without a department has no unit name here.
        sql = sql.arg(QStringLiteral("Departments.Department%1Name").arg(lang),
                      QStringLiteral("INNER JOIN Departments ON Employees.DepartmentID = Departments.RecordID"));
        // The bracket opened here is closed by kOrApprovedByUser. Without the pair, the OR would
        // let in employees of other years and deactivated ones. The fragment holds two question
        // marks, hence glUserID twice.
        sql += QStringLiteral(" AND (Employees.OrganizationID = ?") + kOrApprovedByUser;
        params << giUserOrganization << glUserID << glUserID;
        break;
    case Level::Department:
        sql = sql.arg(QStringLiteral("''"), QString()) + QStringLiteral(" AND (Employees.DepartmentID = ?") + kOrApprovedByUser;
        params << glUserDepartment << glUserID << glUserID;
        break;
    case Level::Group:
        sql = sql.arg(QStringLiteral("''"), QString()) + QStringLiteral(" AND (Employees.GroupID = ?") + kOrApprovedByUser;
        params << glUserGroup << glUserID << glUserID;
        break;
    default:
        sql = sql.arg(QStringLiteral("''"), QString()) + QStringLiteral(" AND Employees.RecordID = ?");
        params << glUserID;
        break;
    }
    // A user who writes for others but lacks the self level is taken out of his own list, even
    // where his unit or his approver fields would bring him in.
    const bool leaveOutSelf = level != Level::Self && giSelfLevelCreate != 1;
    if (leaveOutSelf) {
        sql += QStringLiteral(" AND Employees.RecordID <> ?");
        params << glUserID;
    }
    sql += QStringLiteral(" ORDER BY Employees.FamilyName, Employees.FirstName, Employees.RecordID");

    struct Row {
        WhoEntry entry;
        QString unit, family, first;
    };
    std::vector<Row> rows;
    const bool withUnit = level == Level::Global || level == Level::Organization;
    for (dao::Recordset rs = db.OpenRecordset(sql, params); !rs.isEOF(); rs.MoveNext()) {
        const qint32 id = rs.Fields(QStringLiteral("RecordID")).toInt();
        const rights::Target target{qint16(rs.Fields(QStringLiteral("OrganizationID")).toInt()),
                                    rs.Fields(QStringLiteral("DepartmentID")).toInt(),
                                    rs.Fields(QStringLiteral("GroupID")).toInt(), id};
        // The query narrows by create level, while this asks for the right of the mode itself, so
        // in modify mode a row can still fall out. An employee the user approves stays without
        // that right.
        if (mode != DialogMode::Submit && !rights::May(OperationOf(mode), target) && !ApprovedBy(rs, glUserID)) continue;
        Row r;
        r.family = rs.Fields(QStringLiteral("FamilyName")).toString().trimmed();
        r.first = rs.Fields(QStringLiteral("FirstName")).toString().trimmed();
        r.unit = rs.Fields(QStringLiteral("UnitName")).toString().left(20).trimmed();
        r.entry.id = id;
        // Cut to 20 characters and padded back to 20, the unit names put the slash in the same
        // column of a fixed-pitch list.
        r.entry.text = (withUnit ? r.unit.leftJustified(20, QLatin1Char(' ')) + QStringLiteral(" / ") : QString()) +
                       r.family + QStringLiteral(", ") + r.first;
        r.entry.displayName = r.first + QLatin1Char(' ') + r.family;
        rows.push_back(std::move(r));
    }
    QCollator collator(QLocale(english ? QLocale::English : QLocale::French, QLocale::Canada));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator orders accented letters by language and ignores case, which the database order
    // need not do. Names it finds equal keep the order of the query, down to RecordID, because the
    // sort is stable.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        if (const int c = collator.compare(a.unit, b.unit)) return c < 0;
        if (const int c = collator.compare(a.family, b.family)) return c < 0;
        return collator.compare(a.first, b.first) < 0;
    });
    std::vector<WhoEntry> entries;
    for (Row& r : rows) entries.push_back(std::move(r.entry));
    return entries;
}

bool MayWriteFor(dao::Database db, qint32 employee, DialogMode mode) {
    if (mode == DialogMode::Submit) return employee == glUserID && glUserID > 0;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT OrganizationID, DepartmentID, GroupID, AttendanceApprovedBy_Main, "
                       "AttendanceApprovedBy_Backup FROM Employees WHERE RecordID = ? AND FiscalYear = ? AND "
                       "DeactivatedDate = 0"),
        {employee, giFiscalYear});
    // Nobody may write for an employee who is deactivated or belongs to another fiscal year.
    if (rs.isEOF()) return false;
    // Being the approver is enough from the group level up, as in the list, where the queries for
    // Self and None never look for approved employees.
    if (CreateLevel(mode) != Level::Self && CreateLevel(mode) != Level::None && ApprovedBy(rs, glUserID)) return true;
    return rights::May(OperationOf(mode), {qint16(rs.Fields(QStringLiteral("OrganizationID")).toInt()),
                                           rs.Fields(QStringLiteral("DepartmentID")).toInt(),
                                           rs.Fields(QStringLiteral("GroupID")).toInt(), employee});
}

} // namespace attendance
