/*
 * Reads the units and approvers offered when an employee is placed. ReadUnitLists turns the user's
 * reach into three lists by way of unitList, which picks between the user's own unit and the
 * active units under a parent. ReadApproverCandidates runs one query per level of the employee's
 * units and appends the results in that order. SQL text is assembled from fixed table and column
 * names, while ids and years are bound as parameters. Nothing is kept between calls, and a change
 * of language needs a new read because it changes the name columns.
 */
#include "employees/EmployeeUnits.h"

#include "core/modCommon.h"

namespace employees {
namespace {

// The rows of a unit query as list entries, names trimmed.
std::vector<ListEntry> entries(dao::Database db, const QString& sql, const QVariantList& params,
                               const QString& nameColumn) {
    std::vector<ListEntry> list;
    dao::Recordset r = db.OpenRecordset(sql, params);
    for (; !r.isEOF(); r.MoveNext())
        list.push_back({r.Fields(QStringLiteral("RecordID")).toLongLong(), r.Fields(nameColumn).toString().trimmed()});
    r.Close();
    return list;
}

// `nameColumn` depends on the language and is used for selecting, sorting and reading back, so the
// three agree.
struct UnitQuery {
    QString table;
    QString nameColumn;
};

// One list: the own unit by id, else the active units under `parentColumn`
// = `parent` (when given), sorted by name.
std::vector<ListEntry> unitList(dao::Database db, qint16 year, const UnitQuery& q, qint64 own,
                                const QString& parentColumn, qint64 parent) {
    const QString select = QStringLiteral("SELECT RecordID, %1 FROM %2 WHERE FiscalYear = ?").arg(q.nameColumn, q.table);
    // The own unit is fetched without the Active test, so a user whose unit was deactivated still
    // gets it. The parent is ignored here because the id already settles the row.
    if (own != 0) return entries(db, select + QStringLiteral(" AND RecordID = ?"), {year, own}, q.nameColumn);
    QString sql = select + QStringLiteral(" AND Active = 1");
    QVariantList params{year};
    if (!parentColumn.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(parentColumn);
        params << parent;
    }
    // RecordID breaks ties, which keeps units of the same name in a stable order.
    sql += QStringLiteral(" ORDER BY %1 COLLATE LOCALE, RecordID").arg(q.nameColumn);
    return entries(db, sql, params, q.nameColumn);
}

QString language(bool english) { return english ? QStringLiteral("English") : QStringLiteral("French"); }

} // namespace

Reach UserReach() {
    return {modCommon::giUserOrganization, modCommon::glUserDepartment, modCommon::glUserGroup};
}

// A reach of organisation 3 alone gives that organisation, its active departments and its active
// groups. With department 14 as well, the departments shrink to 14 and the groups to those under
// it.
UnitLists ReadUnitLists(dao::Database db, qint16 fiscalYear, const Reach& reach, bool english) {
    const QString lang = language(english);
    const UnitQuery organizations{QStringLiteral("Organizations"), QStringLiteral("Organization%1Name").arg(lang)};
    const UnitQuery departments{QStringLiteral("Departments"), QStringLiteral("Department%1Name").arg(lang)};
    const UnitQuery groups{QStringLiteral("\"Groups\""), QStringLiteral("Group%1Name").arg(lang)};
    UnitLists lists;
    lists.organizations = unitList(db, fiscalYear, organizations, reach.organization, {}, 0);
    // Without an own organisation there is no parent to filter by, so the list is the own
    // department, if set, or the active departments of the year.
    lists.departments = reach.organization != 0
                            ? unitList(db, fiscalYear, departments, reach.department, QStringLiteral("OrganizationID"),
                                       reach.organization)
                            : unitList(db, fiscalYear, departments, reach.department, {}, 0);
    // The nearest limit wins: own group, then own department, then own organisation. When an own
    // group is set, unitList ignores the department passed with it, so that may be 0.
    if (reach.group != 0 || reach.department != 0)
        lists.groups = unitList(db, fiscalYear, groups, reach.group, QStringLiteral("DepartmentID"), reach.department);
    else if (reach.organization != 0)
        lists.groups = unitList(db, fiscalYear, groups, 0, QStringLiteral("OrganizationID"), reach.organization);
    else
        lists.groups = unitList(db, fiscalYear, groups, 0, {}, 0);
    // This count covers the whole year and is not narrowed by the user's reach.
    lists.activeEmployees =
        db.Scalar(QStringLiteral("SELECT COUNT(RecordID) FROM Employees WHERE FiscalYear = ? AND DeactivatedDate = 0"),
                  {fiscalYear})
            .toInt();
    return lists;
}

// The id alone identifies the row, so no year is needed. On false the output keeps the value the
// caller gave it.
bool ReadDepartmentParent(dao::Database db, qint32 department, qint16& organization) {
    dao::Recordset r =
        db.OpenRecordset(QStringLiteral("SELECT OrganizationID FROM Departments WHERE RecordID = ?"), {department});
    if (r.isEOF()) return false;
    organization = qint16(r.Fields(QStringLiteral("OrganizationID")).toInt());
    return true;
}

// Both outputs stay untouched on false, as in ReadDepartmentParent.
bool ReadGroupParents(dao::Database db, qint32 group, qint16& organization, qint32& department) {
    dao::Recordset r = db.OpenRecordset(
        QStringLiteral("SELECT OrganizationID, DepartmentID FROM \"Groups\" WHERE RecordID = ?"), {group});
    if (r.isEOF()) return false;
    organization = qint16(r.Fields(QStringLiteral("OrganizationID")).toInt());
    department = r.Fields(QStringLiteral("DepartmentID")).toInt();
    return true;
}

QString ApproverLine(const QString& location, const QString& familyName, const QString& firstName,
                     bool withLocation) {
    const QString name = familyName.trimmed() + QStringLiteral(", ") + firstName.trimmed();
    if (!withLocation) return name;
    // Padding comes last because cutting and trimming can both shorten the text: "Finance" gets 13
    // spaces and a 30-character name is cut to 20, so the slashes line up in a fixed-width font.
    return location.left(20).trimmed().leftJustified(20, QLatin1Char(' ')) + QStringLiteral(" / ") + name;
}

std::vector<ListEntry> ReadApproverCandidates(dao::Database db, qint16 fiscalYear, const ApproverQuery& query,
                                              bool english) {
    const QString lang = language(english);
    // The first two placeholders are the year and the employee to leave out, and a level's own
    // parameter follows; params below must keep that order.
    const QString base =
        QStringLiteral("SELECT e.RecordID, e.FamilyName, e.FirstName, %1 AS Location FROM Employees e %2"
                       " WHERE e.FiscalYear = ? AND e.IsAuthorizedToApprove = 1 AND e.DeactivatedDate = 0"
                       " AND e.RecordID <> ? AND %3 ORDER BY e.FamilyName COLLATE LOCALE, e.FirstName COLLATE LOCALE, e.RecordID");
    // A left join keeps an approver whose unit row is not found; his location then comes out
    // blank.
    const QString byDepartment = QStringLiteral("LEFT JOIN Departments u ON e.DepartmentID = u.RecordID");
    const QString byOrganization = QStringLiteral("LEFT JOIN Organizations u ON e.OrganizationID = u.RecordID");
    struct Level {
        bool runs;
        QString location, join, condition;
        QVariantList params;
        bool withLocation;
    };
    // For group 7 in department 4 of organisation 2, the queries ask for GroupID 7, then
    // department 4 with no group, then organisation 2 with no department, then the global
    // creators. A level whose unit is 0 is skipped, since 0 means "none" and would match unrelated
    // rows. The group level shows the department's name as its location.
    const std::vector<Level> levels = {
        {query.group != 0, QStringLiteral("u.Department%1Name").arg(lang), byDepartment, QStringLiteral("e.GroupID = ?"),
         {query.group}, true},
        {query.department != 0, QStringLiteral("u.Department%1Name").arg(lang), byDepartment,
         QStringLiteral("e.DepartmentID = ? AND e.GroupID = 0"), {query.department}, true},
        {query.organization != 0, QStringLiteral("u.Organization%1Name").arg(lang), byOrganization,
         QStringLiteral("e.OrganizationID = ? AND e.DepartmentID = 0"), {query.organization}, true},
        {true, QStringLiteral("''"), QString(), QStringLiteral("e.GlobalLevelCreate = 1"), {}, false},
    };
    std::vector<ListEntry> candidates;
    // Levels are appended without merging: an approver of the group who also has the global create
    // right is listed twice, first with his location and later without.
    for (const Level& level : levels) {
        if (!level.runs) continue;
        QVariantList params{fiscalYear, query.employee};
        params << level.params;
        dao::Recordset r = db.OpenRecordset(base.arg(level.location, level.join, level.condition), params);
        for (; !r.isEOF(); r.MoveNext())
            candidates.push_back({r.Fields(QStringLiteral("RecordID")).toLongLong(),
                                  ApproverLine(r.Fields(QStringLiteral("Location")).toString(),
                                               r.Fields(QStringLiteral("FamilyName")).toString(),
                                               r.Fields(QStringLiteral("FirstName")).toString(), level.withLocation)});
        r.Close();
    }
    return candidates;
}

} // namespace employees
