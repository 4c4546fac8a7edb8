/*
 * Gives the creation wizard its data: whether a new fiscal year is admitted, whether a name is
 * free, and the lists of units, employees and categories. The loaders pick the name column of the
 * current language, turn rows into a TickList and finish with SortByText, so the order shown comes
 * from the collator and not from the database. Ticks lead from one list to the next: ticked
 * organizations give the departments, ticked departments give the groups, and employees are
 * filtered by the ids excluded at the three levels. Nothing is kept between calls, so a list must
 * be loaded again after the ticks it depends on have changed.
 */
#include "fiscal/WizardLists.h"

#include "core/modCommon.h"
#include "db/BoundList.h"
#include "fiscal/CollationRanks.h"
#include "fiscal/FiscalYearSuccession.h"

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace fiscal {

namespace {

// The flag holds -1 for true, so a plain test against 1 would fail; a value other than -1 gives
// the French columns.
bool listsEnglish() { return modCommon::gblnEnglish == -1; }

// The name column of the current language.
QString nameColumn(const char* stem) {
    // "Group" becomes GroupEnglishName or GroupFrenchName. The result is put into the SQL text
    // itself, where a name cannot be bound, so the stem must stay a literal from the code.
    return QLatin1String(stem) + (listsEnglish() ? QStringLiteral("EnglishName") : QStringLiteral("FrenchName"));
}

// The query must select RecordID and textColumn, as both are looked up by name. Only id and text
// are given, so each item starts ticked by the default of ListItem.
TickList itemsOf(dao::Recordset rs, const QString& textColumn, bool trimmed) {
    TickList items;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QString text = rs.Fields(textColumn).toString();
        items.push_back({rs.Fields(QStringLiteral("RecordID")).toInt(), trimmed ? text.trimmed() : text});
    }
    return items;
}

// The children of every ticked parent, in the parents' order, then sorted.
// They are read for many parents at once; each parent's children keep
// their order.
TickList childrenOf(dao::Database db, const TickList& parents, const char* table, const char* parentColumn,
                    const char* stem) {
    const QString column = nameColumn(stem);
    const std::vector<qint32> ticked = TickedIds(parents);
    std::unordered_map<qint32, TickList> byParent;
    constexpr size_t kParentsPerRead = 500;  // well within the file engine's parameters
    // With 1,200 ticked parents the reads take 500, 500 and 200 ids. With none ticked no query
    // runs and the list comes back empty.
    for (size_t from = 0; from < ticked.size(); from += kParentsPerRead) {
        const std::vector<qint32> some(ticked.begin() + qsizetype(from),
                                       ticked.begin() + qsizetype(std::min(ticked.size(), from + kParentsPerRead)));
        QVariantList params;
        const QString marks = dao::BindList(some, params);
        // The four-argument arg() fills every marker in one pass, so the repeated %1 and %3 get
        // the same column each time. The ids themselves travel as parameters.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, %1, %3 AS ParentID FROM %2 WHERE %3 IN (%4) "
                                                  "ORDER BY %1, RecordID")
                                       .arg(column, QLatin1String(table), QLatin1String(parentColumn), marks),
                                   params, dao::dbOpenForwardOnly);
        // The fields are looked up once per read and then used on every row, which spares a search
        // by name for each child.
        const dao::Field id = rs.Fields(QStringLiteral("RecordID")), text = rs.Fields(column),
                         parent = rs.Fields(QStringLiteral("ParentID"));
        for (; !rs.isEOF(); rs.MoveNext()) byParent[parent.toInt()].push_back({id.toInt(), text.toString().trimmed()});
    }
    TickList items;
    // Walks the ticked ids because an unordered_map has no order of its own; a parent without
    // children has no entry and is skipped.
    for (const qint32 p : ticked) {
        const auto it = byParent.find(p);
        if (it != byParent.end()) items.insert(items.end(), it->second.begin(), it->second.end());
    }
    SortByText(items);
    return items;
}

} // namespace

// Works on figures already read, without a query of its own. One open year still admits a second;
// with two, the refusal names the oldest.
std::optional<CreationMessage> IsNewFiscalYearAllowed(const NextYear& next) {
    if (next.openYears >= 2) return TooManyOpenYearsMessage(next.oldestOpenYear);
    return std::nullopt;
}

std::optional<CreationMessage> IsThereAtLeastOneEmployee(dao::Database db, qint16 displayedYear) {
    if (CountActiveEmployees(db, displayedYear) == 0) return NoEmployeeMessage();
    return std::nullopt;
}

// The dates are filled in even when the year is refused. Employees are counted only after the
// open-year check has passed, so one refusal at most is returned.
Admission AdmitNewFiscalYear(dao::Database db, qint16 displayedYear) {
    Admission admission;
    const NextYear next = NextYearAfter(ReadFiscalYears(db));
    admission.startDate = next.startDate;
    admission.endDate = next.endDate;
    admission.refusal = IsNewFiscalYearAllowed(next);
    if (!admission.refusal) admission.refusal = IsThereAtLeastOneEmployee(db, displayedYear);
    return admission;
}

// Reads the years afresh at each call; which names count as equal is decided by FindYearNamed.
bool IsFiscalYearNameUnique(dao::Database db, const QString& typedName) {
    return FindYearNamed(ReadFiscalYears(db), typedName) == nullptr;
}

// A DeactivatedDate of 0 marks an active employee. EmployeeListStatement uses the same condition,
// and the two must change together, or the admission would count people the list does not show.
qint64 CountActiveEmployees(dao::Database db, qint16 year) {
    return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE FiscalYear = ? AND DeactivatedDate = 0"),
                     {year})
        .toLongLong();
}

// Keeps the order of the list, which childrenOf relies on when it joins the children parent by
// parent.
std::vector<qint32> TickedIds(const TickList& list) {
    std::vector<qint32> ids;
    for (const ListItem& i : list)
        if (i.ticked) ids.push_back(i.id);
    return ids;
}

std::vector<qint32> UntickedIds(const TickList& list) {
    std::vector<qint32> ids;
    for (const ListItem& i : list)
        if (!i.ticked) ids.push_back(i.id);
    return ids;
}

// Sorts positions by rank instead of comparing texts in the sort. With ranks 2, 0, 1 the order
// becomes 1, 2, 0, so the second item comes first and the first one last.
void SortByText(TickList& list) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList texts;
    texts.reserve(qsizetype(list.size()));
    for (const ListItem& i : list) texts << i.text;
    const std::vector<int> ranks = CollationRanks(collator, texts);
    // Items alike keep their order.
    std::vector<size_t> order(list.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&ranks](size_t a, size_t b) { return ranks[a] < ranks[b]; });
    TickList sorted;
    sorted.reserve(list.size());
    // Each position occurs once in order, so no item is moved from twice.
    for (const size_t i : order) sorted.push_back(std::move(list[i]));
    list = std::move(sorted);
}

// The ORDER BY still matters although SortByText follows: the sort is stable, so texts the
// collator holds equal stay in the order of the query.
TickList LoadOrganizations(dao::Database db, qint16 year) {
    const QString column = nameColumn("Organization");
    TickList items = itemsOf(
        db.OpenRecordset(QStringLiteral("SELECT RecordID, %1 FROM Organizations WHERE FiscalYear = ? ORDER BY %1, RecordID")
                             .arg(column),
                         {year}),
        column, false);
    SortByText(items);
    return items;
}

TickList LoadDepartments(dao::Database db, const TickList& organizations) {
    return childrenOf(db, organizations, "Departments", "OrganizationID", "Department");
}

// Groups of an unticked department are not listed and so cannot appear among the unticked groups;
// LoadEmployees drops their members through the excluded department.
TickList LoadGroups(dao::Database db, const TickList& departments) {
    return childrenOf(db, departments, "Groups", "DepartmentID", "Group");
}

// The LEFT JOINs keep employees whose department or organization has no row; an inner join would
// drop them from the list. The language is read at each call, so the text must not be cached
// across a change of language.
QString EmployeeListStatement() {
    return QStringLiteral("SELECT e.RecordID, e.FamilyName, e.FirstName, e.OrganizationID, e.DepartmentID, e.GroupID, "
                          "d.%1 AS DepartmentName, o.%2 AS OrganizationName FROM Employees e "
                          "LEFT JOIN Departments d ON d.RecordID = e.DepartmentID "
                          "LEFT JOIN Organizations o ON o.RecordID = e.OrganizationID "
                          "WHERE e.FiscalYear = ? AND e.DeactivatedDate = 0 ORDER BY e.RecordID")
        .arg(nameColumn("Department"), nameColumn("Organization"));
}

TickList LoadEmployees(dao::Database db, qint16 year, const std::vector<qint32>& excludedOrganizations,
                       const std::vector<qint32>& excludedDepartments, const std::vector<qint32>& excludedGroups) {
    // The unit names are read with the employees, not one query per row;
    // the exclusions are applied here, however many they are.
    auto rs = db.OpenRecordset(EmployeeListStatement(), {year}, dao::dbOpenForwardOnly);
    const std::unordered_set<qint32> organizations(excludedOrganizations.begin(), excludedOrganizations.end());
    const std::unordered_set<qint32> departments(excludedDepartments.begin(), excludedDepartments.end());
    const std::unordered_set<qint32> groups(excludedGroups.begin(), excludedGroups.end());
    const auto field = [&rs](const char* name) { return rs.Fields(QLatin1String(name)); };
    const dao::Field recordId = field("RecordID"), organizationId = field("OrganizationID"),
                     departmentId = field("DepartmentID"), groupId = field("GroupID"), familyName = field("FamilyName"),
                     firstName = field("FirstName"), departmentName = field("DepartmentName"),
                     organizationName = field("OrganizationName");
    TickList items;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const qint32 department = departmentId.toInt();
        const qint32 group = groupId.toInt();
        if (organizations.count(organizationId.toInt())) continue;
        // 0 stands for no department, and likewise for no group below, so such an employee is
        // judged by the remaining levels alone.
        if (department != 0 && departments.count(department)) continue;
        if (group != 0 && groups.count(group)) continue;
        QString text = familyName.toString() + QStringLiteral(", ") + firstName.toString();
        // Gives "Family, First  /  Sales" for a department called Sales. The choice goes by the id
        // and not by the name: a department id without a matching row gives null, and the text
        // then ends after the first name with no fallback to the organization.
        const QVariant unit = (department != 0 ? departmentName : organizationName).Value();
        if (!unit.isNull()) text += QStringLiteral("  /  ") + unit.toString();
        items.push_back({recordId.toInt(), text});
    }
    SortByText(items);
    return items;
}

// Only rows with CanBeRemoved = 1 are offered, so a category without that mark cannot turn up
// among the unticked ids.
TickList LoadCategories(dao::Database db, qint16 year) {
    const QString column = nameColumn("Category");
    TickList items = itemsOf(db.OpenRecordset(QStringLiteral("SELECT RecordID, %1 FROM Categories WHERE FiscalYear = ? AND "
                                                             "CanBeRemoved = 1 ORDER BY %1, RecordID")
                                                  .arg(column),
                                              {year}),
                             column, false);
    SortByText(items);
    return items;
}

} // namespace fiscal
