/*
 * Works out the entitlement rows that the wizard's grid shows and the numbers and text of its
 * summary. LoadWorkRows runs the statement of WorkRowsStatement, drops what the exclusions rule
 * out and sorts the rest in memory by collation ranks. SplitHours and RecalculateEntitlement
 * convert between decimal hours and hours with minutes by filling modCommon's global variables and
 * calling ConvertTime, so their calls must not overlap. ReadYearCounts supplies the found figures
 * that SummaryText sets beside the expected ones of the creation order.
 */
#include "fiscal/WizardEntitlements.h"

#include "core/NumberText.h"
#include "core/TimeConversion.h"
#include "core/modCommon.h"
#include "fiscal/CollationRanks.h"

#include <QCollator>
#include <QHash>
#include <array>
#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace fiscal {

namespace {

bool entitlementsEnglish() { return modCommon::gblnEnglish == -1; }

// Makes the test done on each row a hash lookup instead of a walk through the list. Duplicate ids
// collapse, and an empty list gives a set that excludes nothing.
std::unordered_set<qint32> setOf(const std::vector<qint32>& ids) { return {ids.begin(), ids.end()}; }

} // namespace

// Looks at the employee and category lists alone. An entitlement whose employee is deactivated, or
// is left out merely through a unit, is still counted here though LoadWorkRows skips it, so this
// count can be higher than the number of rows loaded.
qint64 CountEntitlementsToProcess(dao::Database db, qint16 year, const Exclusions& excluded) {
    const auto employees = setOf(excluded.mlExcludedEmployees), categories = setOf(excluded.mlExcludedCategories);
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT EmployeeID, CategoryID FROM Entitlements WHERE FiscalYear = ? ORDER BY RecordID"), {year});
    qint64 count = 0;
    for (; !rs.isEOF(); rs.MoveNext())
        if (!employees.count(rs.Fields(QStringLiteral("EmployeeID")).toInt()) &&
            !categories.count(rs.Fields(QStringLiteral("CategoryID")).toInt()))
            ++count;
    return count;
}

// The language suffix replaces %1 in all three places, giving for example CategoryEnglishName. The
// left joins keep an employee who has no matching department or organization, while the inner
// joins drop an entitlement without its employee or category. The year is matched on the
// employee's record.
QString WorkRowsStatement() {
    const QString language = entitlementsEnglish() ? QStringLiteral("EnglishName") : QStringLiteral("FrenchName");
    return QStringLiteral("SELECT n.RecordID AS EntitlementID, n.AnnualEntitlement, n.MayBeCarriedOver, n.Active, "
                          "n.CategoryID, e.RecordID AS EmployeeID, e.FamilyName, e.FirstName, e.OrganizationID, "
                          "e.DepartmentID, e.GroupID, c.Category%1 AS CategoryName, d.Department%1 AS DepartmentName, "
                          "o.Organization%1 AS OrganizationName FROM Entitlements n "
                          "INNER JOIN Employees e ON e.RecordID = n.EmployeeID "
                          "INNER JOIN Categories c ON c.RecordID = n.CategoryID "
                          "LEFT JOIN Departments d ON d.RecordID = e.DepartmentID "
                          "LEFT JOIN Organizations o ON o.RecordID = e.OrganizationID "
                          "WHERE e.FiscalYear = ? AND e.DeactivatedDate = 0")
        .arg(language);
}

std::vector<GridRow> LoadWorkRows(dao::Database db, qint16 year, const Exclusions& excluded) {
    const auto organizations = setOf(excluded.mlExcludedOrganizations),
               departments = setOf(excluded.mlExcludedDepartments), groups = setOf(excluded.mlExcludedGroups),
               employees = setOf(excluded.mlExcludedEmployees), categories = setOf(excluded.mlExcludedCategories);
    // Read as the rows come, each field found once. An employee's names and
    // unit, and a category's name, are the same on each of their rows: they
    // are read and trimmed at their first row only.
    dao::Recordset rs = db.OpenRecordset(WorkRowsStatement(), {year}, dao::dbOpenForwardOnly);
    // The fields are looked up before the loop and then read again after each MoveNext, when they
    // give the values of the current row. All reading through them ends before rs.Close().
    const auto field = [&rs](const char* name) { return rs.Fields(QLatin1String(name)); };
    const dao::Field entitlementId = field("EntitlementID"), employeeId = field("EmployeeID"),
                     categoryId = field("CategoryID"), organizationId = field("OrganizationID"),
                     departmentId = field("DepartmentID"), groupId = field("GroupID"),
                     familyName = field("FamilyName"), firstName = field("FirstName"),
                     departmentName = field("DepartmentName"), organizationName = field("OrganizationName"),
                     categoryName = field("CategoryName"), annual = field("AnnualEntitlement"),
                     carryOver = field("MayBeCarriedOver"), active = field("Active");
    // An excluded employee keeps a slot too, with empty names, so that later rows of the same
    // employee are recognised and skipped without reading the unit again.
    struct Person {
        bool excluded = false;
        QString deptOrg, name;
    };
    std::vector<Person> people;
    std::vector<QString> categoryNames;
    // Map a record id to its position in people or categoryNames. Positions stay valid when those
    // vectors grow; pointers into them would not.
    std::unordered_map<qint32, quint32> personAt, categoryAt;
    struct Read {
        quint32 person, category;
        qint32 id;
        EntitlementWorkRow work;
    };
    // Kept in small blocks: the sort keys and the result are the only large
    // blocks a reading takes.
    std::deque<Read> read;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const qint32 employee = employeeId.toInt(), category = categoryId.toInt();
        // The size before the push is the position the new entry will take: the third distinct
        // employee gets 2. For an employee already seen the map is left unchanged and p gives the
        // earlier position.
        auto [p, newPerson] = personAt.try_emplace(employee, quint32(people.size()));
        if (newPerson) {
            const qint32 department = departmentId.toInt();
            Person person;
            // One match in any of the four lists is enough, so leaving out an organization also
            // leaves out its employees.
            person.excluded = organizations.count(organizationId.toInt()) || departments.count(department) ||
                              groups.count(groupId.toInt()) || employees.count(employee);
            // Department 0 means that the employee belongs directly to the organization, whose
            // name is then shown.
            person.deptOrg = (department != 0 ? departmentName : organizationName).toString().trimmed();
            person.name = (familyName.toString() + QStringLiteral(", ") + firstName.toString()).trimmed();
            people.push_back(std::move(person));
        }
        // Tested before the category is registered, so a category that occurs on excluded rows
        // alone takes no part in the ranking.
        if (people[p->second].excluded || categories.count(category)) continue;
        auto [c, newCategory] = categoryAt.try_emplace(category, quint32(categoryNames.size()));
        if (newCategory) categoryNames.push_back(categoryName.toString().trimmed());
        EntitlementWorkRow work;
        work.employeeId = employee;
        work.categoryId = category;
        work.entitlement = float(annual.toDouble());
        work.carryOver = qint16(carryOver.toInt());
        work.active = qint16(active.toInt());
        read.push_back({p->second, c->second, entitlementId.toInt(), work});
    }
    rs.Close();
    // Sort keys are made once per distinct name: units and categories
    // repeat on many rows.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QHash<QString, int> rank;
    {
        QStringList names;
        const auto add = [&](const QString& name) {
            // The 0 stored here just marks the name as seen; the true rank replaces it once all
            // names are gathered.
            if (!rank.contains(name)) {
                rank.insert(name, 0);
                names << name;
            }
        };
        // Excluded people have no names filled in and would add an empty entry to the ranking.
        for (const Person& p : people)
            if (!p.excluded) {
                add(p.deptOrg);
                add(p.name);
            }
        for (const QString& c : categoryNames) add(c);
        // Names that collate alike share their rank, so the rows keep the
        // order of their entitlements.
        const std::vector<int> ranks = CollationRanks(collator, names);
        // The ranks come back in the order of names, so position i belongs to names[i].
        for (int i = 0; i < names.size(); ++i) rank[names[i]] = ranks[size_t(i)];
    }
    // Excluded people keep the pair 0, 0, which no row refers to, as their rows were never kept.
    std::vector<std::array<int, 2>> personKeys(people.size());
    for (size_t i = 0; i < people.size(); ++i)
        if (!people[i].excluded) personKeys[i] = {rank.value(people[i].deptOrg), rank.value(people[i].name)};
    std::vector<int> categoryKeys(categoryNames.size());
    for (size_t i = 0; i < categoryNames.size(); ++i) categoryKeys[i] = rank.value(categoryNames[i]);
    // The statement gives its rows in no set order: rows alike keep the
    // order of their entitlements.
    struct Key {
        // Ranks of unit, employee and category, then the entitlement's id. Arrays compare from the
        // left, so {2, 5, 1, 17} comes before {2, 5, 1, 40}, and the id decides only when the
        // three ranks are equal.
        std::array<int, 4> names;
        quint32 row;
    };
    std::vector<Key> keys;
    keys.reserve(read.size());
    // The size of keys before the push equals the position of r in read, which leads back to the
    // row after sorting.
    for (const Read& r : read)
        keys.push_back({{personKeys[r.person][0], personKeys[r.person][1], categoryKeys[r.category], r.id},
                        quint32(keys.size())});
    // std::sort does not preserve the order of equal elements; the id in the key settles ties
    // instead. Small keys are moved here rather than rows with their strings.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.names < b.names; });
    std::vector<GridRow> rows;
    rows.reserve(read.size());
    for (const Key& k : keys) {
        const Read& r = read[k.row];
        rows.push_back({people[r.person].deptOrg, people[r.person].name, categoryNames[r.category], r.work});
    }
    return rows;
}

// The amount goes into ConvertTime as text in gsTimeText, with the other globals at zero, and
// comes back in gsngHours and gsngMinutes.
HoursMinutes SplitHours(double decimalHours) {
    using namespace modCommon;
    // A grid repeats a few amounts over many rows: each amount is converted
    // once, and the shared state is left as its conversion leaves it.
    struct Converted {
        float hours, minutes;
        QString text;
    };
    // Lives as long as the program and has no lock, like the globals beside it, so calls have to
    // come from one thread.
    static QHash<double, Converted> converted;
    gsngDecimalHours = 0;
    gblnShowDays = 0;
    if (const auto it = converted.constFind(decimalHours); it != converted.constEnd()) {
        gsngHours = it->hours;
        gsngMinutes = it->minutes;
        gsTimeText = it->text;
    } else {
        gsngHours = 0;
        gsngMinutes = 0;
        gsTimeText = DecimalText(decimalHours);
        ConvertTime();
        // Bounds the memory: at 1024 amounts the cache starts afresh, and a dropped amount is
        // simply converted again.
        if (converted.size() >= 1024) converted.clear();
        converted.insert(decimalHours, {gsngHours, gsngMinutes, gsTimeText});
    }
    // A figure stored before the windows bounded it may hold more hours
    // than a whole number can.
    constexpr float kWholeLimit = 9.2e18f;
    // Converting a float beyond the range of qint64 is undefined. The limit of 9.2e18 lies just
    // under the largest qint64, about 9.223e18. The conversion drops any fraction.
    return {qint64(std::clamp(gsngHours, -kWholeLimit, kWholeLimit)), qint64(gsngMinutes)};
}

// Nine significant digits are enough to bring back any single precision value, which is how the
// work rows hold entitlements. 7.5 gives "7.5"; from 1e9 on the text has an exponent.
QString DecimalText(double hours) { return QString::number(hours, 'g', 9); }

qint64 EditorNumber(const QString& text) {
    // Past the largest entitlement the number stops growing: no count of
    // digits overflows it.
    constexpr qint64 kBeyond = qint64(numbertext::kMostHours) * 10;
    qint64 n = 0;
    // Everything but ASCII digits is skipped, so "1a2" reads 12 and "1.5" reads 15. The cap
    // applies after each digit, which keeps the next multiplication by ten small.
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128) n = std::min(n * 10 + c.digitValue(), kBeyond);
    return n;
}

// "75" becomes "0", while "59" comes back as typed, including any character that EditorNumber
// ignores.
QString MinutesEditorText(const QString& text) { return EditorNumber(text) > 59 ? QStringLiteral("0") : text; }

// Runs the opposite way to SplitHours: hours and minutes are filled in, the text is cleared, and
// ConvertTime leaves its result in gsngDecimalHours. When both editors read 0 the conversion is
// skipped and the result is 0.
double RecalculateEntitlement(const QString& hoursText, const QString& minutesText) {
    using namespace modCommon;
    gsngDecimalHours = 0;
    gsTimeText.clear();
    gblnShowDays = 0;
    gsngHours = float(EditorNumber(hoursText));
    gsngMinutes = float(EditorNumber(minutesText));
    double hours = 0;
    if (gsngHours != 0 || gsngMinutes != 0) {
        ConvertTime();
        // Rounding removes the tail left by single precision: 7.3333335 becomes 733333.35, then
        // 733333, then 7.33333.
        hours = std::round(double(gsngDecimalHours) * 100000.0) / 100000.0;
    }
    // The result is already in hours, so the shared variables can be cleared for the next user.
    // gsngHours and gsngMinutes keep the values entered.
    gsngDecimalHours = 0;
    gsTimeText.clear();
    gblnShowDays = 0;
    return hours;
}

YearCounts ReadYearCounts(dao::Database db, qint16 year) {
    // Table and filter are literals from the list below and go into the statement's text; the year
    // is passed as a parameter.
    const auto count = [&db, year](const char* table, const char* filter) {
        return db.Scalar(QStringLiteral("SELECT COUNT(RecordID) AS InDB FROM %1 WHERE FiscalYear = ? AND %2")
                             .arg(QLatin1String(table), QLatin1String(filter)),
                         {year})
            .toLongLong();
    };
    // The values fill YearCounts by position, so their order must be that of its fields. Employees
    // are active when they have no deactivation date, and categories that cannot be removed are
    // not counted.
    return {count("Organizations", "Active = 1"), count("Departments", "Active = 1"), count("Groups", "Active = 1"),
            count("Employees", "DeactivatedDate = 0"), count("Categories", "Active = 1 AND CanBeRemoved = 1")};
}

QString SummaryText(const YearCounts& found, const CreationOrder& expected, qint64 modified,
                    const QString& displayedYear, const QString& typedName) {
    struct Kind {
        qint64 found, kept;
        const char *enFound, *enKept, *frFound, *frKept;
    };
    const Kind kinds[] = {
        {found.organizations, expected.expectedOrganizations, " organization(s) found in fiscal year ",
         " organization(s) reproduced ", " organisations présentes dans l'année fiscale ",
         " organisations seront reproduites "},
        {found.departments, expected.expectedDepartments, " department(s) found in fiscal year ",
         " department(s) reproduced ", " départements présents dans l'année fiscale ", " départements seront reproduits "},
        {found.groups, expected.expectedGroups, " group(s) found in fiscal year ", " group(s) will be reproduced ",
         " groupes présents dans l'année fiscale ", " groupes seront reproduits "},
        {found.employees, expected.expectedEmployees, " employee(s) found in fiscal year ",
         " employee(s) will be reproduced ", " employés présents dans l'année fiscale ", " employés seront reproduits "},
        {found.categories, expected.expectedCategories, " categories found in fiscal year ",
         " categories will be reproduced ", " catégories présentes dans l'année fiscale ",
         " catégories seront reproduites "},
    };
    const bool en = entitlementsEnglish();
    const QString inYear = en ? QStringLiteral("in fiscal year ") : QString::fromUtf8("dans l'année fiscale ");
    QString text;
    // With 12 groups found and 10 kept, years "2023" and "2024", the English lines read " - 12
    // group(s) found in fiscal year 2023" and " - 10 group(s) will be reproduced in fiscal year
    // 2024". The blanks at the ends of the pieces separate the words.
    for (const Kind& k : kinds)
        text += QStringLiteral(" - ") + QString::number(k.found) + QString::fromUtf8(en ? k.enFound : k.frFound) +
                displayedYear + QStringLiteral("\r\n - ") + QString::number(k.kept) +
                QString::fromUtf8(en ? k.enKept : k.frKept) + inYear + typedName + QStringLiteral("\r\n\r\n");
    return text + QStringLiteral(" - ") + QString::number(modified) +
           (en ? QStringLiteral(" annual entitlements were modified")
               : QString::fromUtf8(" temps alloués annuellement ont été modifiés"));
}

} // namespace fiscal
