/*
 * Builds the lists a picker can offer, narrowing unit rows twice: in SQL by the user's own unit,
 * then row by row through rights::May. Definition supplies the table and column names, ReadBound
 * picks the limiting column and unit, and ReadUnitList joins them into one query on the caller's
 * control. Both list readers finish in SortedByName, so the final order does not rest on the
 * database engine. The fiscal year, read levels and user units come from shared globals, which
 * must be set for the logged-in user before a call.
 */
#include "reports/CriteriaLists.h"

#include "core/Rights.h"
#include "core/modCommon.h"
#include "structure/CategoryAvailability.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

using namespace modCommon;

namespace pickers {

namespace {

// The table, column and condition texts are pasted into the SQL, not bound as parameters, so they
// must stay fixed identifiers.
struct ListDefinition {
    QString table;
    QString englishName;
    QString frenchName;
    QString liveCondition;
    // The columns that place a row in the hierarchy, as rights::Target has
    // them ("" where the table has none).
    QString organization, department, group;
};

// A unit table stands for its own level with its RecordID: a department row is placed by
// OrganizationID and RecordID, and has no group column.
ListDefinition Definition(UnitList list) {
    switch (list) {
    case UnitList::Organizations:
        return {"Organizations", "OrganizationEnglishName", "OrganizationFrenchName", "Active = 1", "RecordID", "", ""};
    case UnitList::Departments:
        return {"Departments", "DepartmentEnglishName", "DepartmentFrenchName", "Active = 1", "OrganizationID",
                "RecordID", ""};
    case UnitList::Groups:
        return {"Groups", "GroupEnglishName", "GroupFrenchName", "Active = 1", "OrganizationID", "DepartmentID",
                "RecordID"};
    case UnitList::Employees:
        return {"Employees", "FamilyName", "FirstName", "DeactivatedDate = 0", "OrganizationID", "DepartmentID",
                "GroupID"};
    }
    return {};
}

// The rung of the read ladder that bounds a list: the user's highest read
// level, but no lower than the list's own last rung. The unit is the user's
// own; a rung whose unit he lacks bounds the list to nothing.
struct Bound {
    QString column;  // "" = no bound
    qint32 unit = 0;
};

Bound ReadBound(UnitList list, const ListDefinition& d) {
    if (giGlobalLevelRead == 1) return {};
    // The test for the list itself matters as much as the level: Organizations has no department
    // or group column, and falling through would return an empty column, which means no bound at
    // all.
    if (giOrganizationLevelRead == 1 || list == UnitList::Organizations) return {d.organization, giUserOrganization};
    if (giDepartmentLevelRead == 1 || list == UnitList::Departments) return {d.department, glUserDepartment};
    return {d.group, glUserGroup};
}

// An absent column yields a null value, whose toInt() is 0, so the target carries 0 at that level.
QVariant Column(dao::Recordset& rs, const QString& name) { return name.isEmpty() ? QVariant() : rs.Fields(name).Value(); }

// Items with their sort keys: the name, or an employee's family and first
// names.
struct Keyed {
    ListItem item;
    QString first, second;
};

std::vector<ListItem> SortedByName(std::vector<Keyed> rows, bool english) {
    QCollator collator(QLocale(english ? QLocale::English : QLocale::French, QLocale::Canada));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(), [&](const Keyed& a, const Keyed& b) {
        if (const int c = collator.compare(a.first, b.first)) return c < 0;
        if (const int c = collator.compare(a.second, b.second)) return c < 0;
        // Names that differ in case alone compare equal; the id then settles their order, so it is
        // the same on each read.
        return a.item.id < b.item.id;
    });
    std::vector<ListItem> items;
    items.reserve(rows.size());
    for (Keyed& row : rows) items.push_back(std::move(row.item));
    return items;
}

void Open(dao::DataControl& control, const QString& sql, const QVariantList& params) {
    control.setRecordSource(sql, params);
    control.Refresh();
}

} // namespace

std::vector<ListItem> ReadUnitList(dao::DataControl& control, UnitList list, bool english) {
    const ListDefinition d = Definition(list);
    const Bound bound = ReadBound(list, d);
    std::vector<Keyed> rows;
    // A bounded list for a user without that unit ends here, before the control is touched; its
    // earlier record source stays in place.
    if (!bound.column.isEmpty() && bound.unit == 0) return {};

    QStringList columns{QStringLiteral("RecordID"), d.englishName, d.frenchName};
    // A unit table names RecordID as one of its level columns, and it already heads the list; the
    // contains() test keeps it from being selected twice.
    for (const QString& c : {d.organization, d.department, d.group})
        if (!c.isEmpty() && !columns.contains(c)) columns << c;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE FiscalYear = ? AND %3")
                      .arg(columns.join(QStringLiteral(", ")), d.table, d.liveCondition);
    QVariantList params{giFiscalYear};
    if (!bound.column.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(bound.column);
        params << bound.unit;
    }
    const bool employees = list == UnitList::Employees;
    sql += employees ? QStringLiteral(" ORDER BY FamilyName, FirstName, RecordID")
                     : QStringLiteral(" ORDER BY %1, RecordID").arg(english ? d.englishName : d.frenchName);
    Open(control, sql, params);

    dao::Recordset& rs = control.recordset();
    for (; !rs.isEOF(); rs.MoveNext()) {
        const qint32 id = rs.Fields(QStringLiteral("RecordID")).toInt();
        rights::Target target{qint16(Column(rs, d.organization).toInt()), Column(rs, d.department).toInt(),
                              Column(rs, d.group).toInt(), employees ? id : 0};
        // The SQL bound follows one read level only, so the right to each row is still decided
        // here, from its full place in the hierarchy.
        if (!rights::May(rights::Operation::Read, target)) continue;
        if (employees) {
            const QString family = rs.Fields(QStringLiteral("FamilyName")).toString().trimmed();
            const QString first = rs.Fields(QStringLiteral("FirstName")).toString().trimmed();
            rows.push_back({{family + QStringLiteral(", ") + first, id, false}, family, first});
        } else {
            const QString text = rs.Fields(english ? d.englishName : d.frenchName).toString().trimmed();
            rows.push_back({{text, id, false}, text, {}});
        }
    }
    // The engines fold case in ASCII only: the language's own order is kept
    // here, on both.
    return SortedByName(std::move(rows), english);
}

// Runs the whole list read again, so the answer cannot differ from what the picker shows. The
// control's record source is replaced on the way; the language affects only texts and order, not
// the ids compared.
bool ListOffers(dao::DataControl& control, UnitList list, qint32 id) {
    const std::vector<ListItem> items = ReadUnitList(control, list, true);
    return std::any_of(items.begin(), items.end(), [id](const ListItem& i) { return i.id == id; });
}

// Takes only the database from the control and runs no query through its record source. The
// restricted flag travels on as ListItem::hidden.
std::vector<ListItem> ReadCategoryList(dao::DataControl& control, bool english) {
    categories::AvailabilityInput in = categories::CurrentAvailability();
    in.english = english;
    std::vector<Keyed> rows;
    for (const categories::AvailableCategory& c : categories::PickerCategories(
             control.database(), in, giGlobalLevelRead == 1, giOrganizationLevelRead == 1))
        rows.push_back({{c.name, c.id, c.restricted}, c.name, {}});
    return SortedByName(std::move(rows), english);
}

} // namespace pickers
