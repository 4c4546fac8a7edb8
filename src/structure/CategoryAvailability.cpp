/*
 * Answers which categories may be offered in a fiscal year. One query builder narrows the active
 * categories by scope, hidden flag and time-bank flag, and the public functions choose the scope
 * and arrange the rows for filters, pickers or the import wizard. IsAvailableNow repeats the
 * department-or-public condition for a single category, so a change to that rule has to be made in
 * both places. No results are kept between calls.
 */
#include "structure/CategoryAvailability.h"

#include "core/modCommon.h"
#include "ui/MessageBox.h"

namespace categories {

namespace {

// Year adds no condition beyond the year and the active flag.
enum class Scope { Department, Public, Year };

std::vector<AvailableCategory> readCategories(dao::Database db, const AvailabilityInput& in, Scope scope,
                                              bool withoutTimeBank) {
    // One of two fixed column names, so it can be joined into the SQL text; the values themselves
    // go in as parameters.
    const QString nameColumn =
        in.english ? QStringLiteral("c.CategoryEnglishName") : QStringLiteral("c.CategoryFrenchName");
    QString sql = QStringLiteral("SELECT c.RecordID, ") + nameColumn +
                  QStringLiteral(" AS ShownName, c.SystemName, c.Restricted, c.TimeBankRelated, c.CategoryCode, "
                                 "c.CategoryColorCode FROM Categories c "
                                 "WHERE c.FiscalYear = ? AND c.Active = 1");
    // Values must be added in the order of the question marks: for year 2024 and department 5, the
    // list is 2024, 5.
    QVariantList params{in.fiscalYear};
    if (scope == Scope::Department) {
        // EXISTS rather than a join, so a category with several matching links is still listed
        // once.
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM CategoriesDepartments l WHERE l.CategoryID = c.RecordID "
                              "AND l.DepartmentID = ? AND l.IsUsed = 1)");
        params << in.department;
    } else if (scope == Scope::Public) {
        sql += QStringLiteral(" AND c.IsPublic = 1");
    }
    if (!in.seesHidden) sql += QStringLiteral(" AND c.Restricted = 0");
    if (withoutTimeBank) sql += QStringLiteral(" AND c.TimeBankRelated = 0");
    // The id settles equal names, which keeps their order the same from one read to the next.
    sql += QStringLiteral(" ORDER BY ") + nameColumn + QStringLiteral(" COLLATE LOCALE, c.RecordID");

    std::vector<AvailableCategory> out;
    dao::Recordset rs = db.OpenRecordset(sql, params);
    for (; !rs.isEOF(); rs.MoveNext()) {
        AvailableCategory c;
        c.id = rs.Fields(QStringLiteral("RecordID")).toInt();
        c.name = rs.Fields(QStringLiteral("ShownName")).toString().trimmed();
        c.systemName = rs.Fields(QStringLiteral("SystemName")).toString();
        c.restricted = rs.Fields(QStringLiteral("Restricted")).toInt() != 0;
        c.timeBank = rs.Fields(QStringLiteral("TimeBankRelated")).toInt() != 0;
        c.code = rs.Fields(QStringLiteral("CategoryCode")).toString();
        c.colourCode = rs.Fields(QStringLiteral("CategoryColorCode")).Value();
        out.push_back(c);
    }
    rs.Close();
    return out;
}

Scope ruleScope(const AvailabilityInput& in) { return in.department != 0 ? Scope::Department : Scope::Public; }

} // namespace

AvailabilityInput CurrentAvailability() {
    using namespace modCommon;
    return {giFiscalYear, glDepartment, giAccessToRestrictedCategory == 1, gblnEnglish == -1};
}

std::vector<AvailableCategory> AvailableCategories(dao::Database db, const AvailabilityInput& in) {
    return readCategories(db, in, ruleScope(in), false);
}

// The order of the parameters is category, year, then department if there is one. An unknown,
// inactive or other year's category counts 0 and gives false.
bool IsAvailableNow(dao::Database db, qint16 fiscalYear, qint32 department, qint32 category) {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Categories c WHERE c.RecordID = ? AND c.FiscalYear = ? AND "
                                 "c.Active = 1 AND ");
    QVariantList params{category, fiscalYear};
    if (department != 0) {
        sql += QStringLiteral("EXISTS (SELECT 1 FROM CategoriesDepartments l WHERE l.CategoryID = c.RecordID AND "
                              "l.DepartmentID = ? AND l.IsUsed = 1)");
        params << department;
    } else {
        sql += QStringLiteral("c.IsPublic = 1");
    }
    return db.Scalar(sql, params).toInt() > 0;
}

QString AllCategoriesText() { return modCommon::Tr("(All categories)", "(Toutes les catégories)"); }

std::vector<AvailableCategory> CategoryFilterEntries(dao::Database db, const AvailabilityInput& in) {
    // Added before the read, so the list has this entry even when the rule offers nothing.
    std::vector<AvailableCategory> out{AvailableCategory{0, AllCategoriesText(), {}, false, false, {}, {}}};
    for (AvailableCategory& c : AvailableCategories(db, in)) out.push_back(std::move(c));
    return out;
}

std::vector<AvailableCategory> PickerCategories(dao::Database db, const AvailabilityInput& in, bool globalRead,
                                                bool organizationRead) {
    const Scope scope = globalRead ? Scope::Year : organizationRead ? Scope::Public : Scope::Department;
    // Unlike ruleScope, no department here does not fall back to the public categories: the list
    // is empty and no query runs.
    if (scope == Scope::Department && in.department == 0) return {};
    return readCategories(db, in, scope, true);
}

ImportCategories ImportWizardCategories(dao::Database db, const AvailabilityInput& in) {
    ImportCategories out;
    // Rows are appended as they come, so both lists keep the order by name.
    for (AvailableCategory& c : AvailableCategories(db, in)) (c.timeBank ? out.timeBank : out.listed).push_back(c);
    return out;
}

} // namespace categories
