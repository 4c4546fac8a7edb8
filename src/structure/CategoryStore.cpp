/*
 * Adds, modifies and deactivates categories together with their department links and entitlement
 * rows, one transaction for each operation. A modification or deactivation starts from the
 * ShownCategory the window had loaded and gives ChangedMeanwhile when the stored row no longer
 * matches it. The year and the user's right are checked inside the transaction before anything is
 * written. Links are written before the last run of the availability rule, because that rule reads
 * them. Each commit carries a query that can tell afterwards whether the change reached the
 * database.
 */
#include "structure/CategoryStore.h"

#include "core/History.h"
#include "core/LostAnswer.h"
#include "core/modCommon.h"
#include "core/Rights.h"
#include "structure/UnitAccess.h"
#include "structure/WindowAccess.h"

#include <algorithm>
#include <map>

namespace categories {

namespace {

// For a varying entitlement the amount is 0 but hasEntitlement is true, so the rows can still be
// active.
EntitlementChange changeFor(qint32 categoryId, const CategoryInput& in, const Author& by) {
    EntitlementChange c;
    c.fiscalYear = by.fiscalYear;
    c.categoryId = categoryId;
    c.annualEntitlement = in.type == EntitlementType::Standard ? in.standardEntitlement : 0.0f;
    c.mayBeCarriedOver = in.carryOver;
    c.hasEntitlement = HasEntitlement(in.type);
    c.isPublic = in.isPublic == 1;
    c.user = by.user;
    c.today = by.today;
    return c;
}

float storedStandard(const CategoryInput& in) {
    return in.type == EntitlementType::Standard ? in.standardEntitlement : 0.0f;
}

// The condition that the row is still as the window showed it.
QString unchangedCondition() {
    // COALESCE turns Null into '' and 0, the values ReadCategory's text and integer conversions
    // give for a Null stamp; a plain comparison with Null would never match. Active = 1 makes a
    // category deactivated elsewhere count as changed.
    return QStringLiteral(" WHERE RecordID = ? AND Active = 1 AND COALESCE(ModifiedBy, '') = ? AND "
                          "COALESCE(ModifiedDate, 0) = ? AND CategoryEnglishName = ? AND CategoryFrenchName = ?");
}
QVariantList unchangedParams(const ShownCategory& shown) {
    // Same order as the five placeholders of unchangedCondition; the two have to be changed
    // together.
    return {shown.recordId, shown.modifiedBy, shown.modifiedDate, shown.englishName, shown.frenchName};
}

const QStringList& categoryColumns() {
    // The order matters: ReadCategory fills `row` in it and ShownCategory::value looks up a column
    // by its position here.
    static const QStringList columns =
        QStringLiteral("RecordID FiscalYear CategoryFrenchName CategoryEnglishName SystemName CanBeRemoved "
                       "ConstitutesAnAbsence StandardEntitlement CarryOverAtYearEnd TimeBankRelated Restricted "
                       "PreviousID CreatedBy CreatedDate ModifiedBy ModifiedDate RequiresMonitoring Active IsPublic "
                       "CategoryCode CategoryColorCode")
            .split(QLatin1Char(' '));
    return columns;
}

// How to read back a category after a commit whose answer was lost: its
// row holds `where` (its RecordID is never given again).
lostanswer::WasSaved categoryHolds(const QString& where, const QVariantList& values) {
    // The condition and values are captured by copy, because the check may run after the caller's
    // own lists have changed.
    return [where, values](dao::Database db) {
        return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Categories WHERE ") + where, values).toInt() > 0;
    };
}

std::vector<std::pair<qint32, QVariant>> ticksOf(dao::Database db, qint32 category,
                                                 const std::vector<qint32>& departments) {
    std::vector<std::pair<qint32, QVariant>> ticks;
    // Ticks keep the order of `departments`, which lets sameTicks compare them position by
    // position.
    for (qint32 department : departments)
        ticks.emplace_back(department, db.Scalar(QStringLiteral("SELECT IsUsed FROM CategoriesDepartments WHERE "
                                                                "CategoryID = ? AND DepartmentID = ?"),
                                                 {category, department}));
    return ticks;
}

// Null matches Null alone, so a Null that has become 0 counts as a change.
bool sameValue(const QVariant& a, const QVariant& b) { return a.isNull() == b.isNull() && (a.isNull() || a == b); }

bool sameTicks(const std::vector<std::pair<qint32, QVariant>>& a, const std::vector<std::pair<qint32, QVariant>>& b) {
    // The form with both end iterators returns false when the lengths differ and does not read
    // past the shorter list.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.first == y.first && sameValue(x.second, y.second); });
}

// Read inside the write: the row and the ticks still as the window showed
// them, every column compared (a second change by this user today leaves
// who and when as they were read).
bool stillAsShown(dao::Database db, const ShownCategory& shown) {
    // The narrow test comes first and saves the full reading when the stamp or a name already
    // differs. It also ensures there is a row, as ReadCategory raises an error without one.
    if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Categories") + unchangedCondition(), unchangedParams(shown))
            .toInt() == 0)
        return false;
    // A ShownCategory without the full row has nothing more to compare, so the condition above
    // decides alone.
    if (shown.row.empty()) return true;
    std::vector<qint32> departments;
    for (const auto& tick : shown.ticks) departments.push_back(tick.first);
    // Read again for the same departments in the same order, so that a difference in ticks means a
    // changed link and not another sequence.
    const ShownCategory now = ReadCategory(db, shown.recordId, departments);
    return std::equal(shown.row.begin(), shown.row.end(), now.row.begin(), now.row.end(), sameValue) &&
           sameTicks(shown.ticks, now.ticks);
}

} // namespace

QVariant ShownCategory::value(const QString& column) const {
    const qsizetype at = categoryColumns().indexOf(column);
    // An unknown column gives index -1, and an unfilled row is too short; both return a null
    // QVariant instead of reading out of range.
    return at >= 0 && size_t(at) < row.size() ? row[size_t(at)] : QVariant();
}

ShownCategory ReadCategory(dao::Database db, qint32 recordId, const std::vector<qint32>& departments) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Categories WHERE RecordID = ?"), {recordId});
    if (rs.isEOF()) dao::raise(dao::errNoCurrentRecord);
    ShownCategory s;
    s.recordId = rs.Fields(QStringLiteral("RecordID")).toInt();
    s.systemName = rs.Fields(QStringLiteral("SystemName")).toString();
    s.timeBankRelated = rs.Fields(QStringLiteral("TimeBankRelated")).toInt();
    s.standardEntitlement = float(rs.Fields(QStringLiteral("StandardEntitlement")).toDouble());
    s.carryOver = rs.Fields(QStringLiteral("CarryOverAtYearEnd")).toInt();
    // Derived from the stored columns, so EffectsOfModification can later tell whether the
    // entitlement appears or disappears.
    s.hadEntitlement = HasEntitlement(
        ClassifyEntitlement(s.standardEntitlement, rs.Fields(QStringLiteral("RequiresMonitoring")).toInt()));
    s.modifiedBy = rs.Fields(QStringLiteral("ModifiedBy")).toString();
    s.modifiedDate = rs.Fields(QStringLiteral("ModifiedDate")).toInt();
    s.englishName = rs.Fields(QStringLiteral("CategoryEnglishName")).toString();
    s.frenchName = rs.Fields(QStringLiteral("CategoryFrenchName")).toString();
    // Raw values are kept beside the converted fields, since the conversions above would make Null
    // and 0 look alike to stillAsShown.
    for (const QString& column : categoryColumns()) s.row.push_back(rs.Fields(column).Value());
    rs.Close();
    s.ticks = ticksOf(db, recordId, departments);
    return s;
}

// Rebuilds the category's links from scratch: one row for each department of the year, inactive
// ones included. The old links are read before the delete because some of their values are carried
// over.
void UpdateCategoriesDepartments(dao::Database db, qint32 categoryId, const CategoryInput& in, qint16 fiscalYear,
                                 const std::vector<qint32>& listed) {
    // A department added at another workstation since the window listed
    // them was never offered to the user: its link is not his to reset.
    std::map<qint32, int> stored;
    dao::Recordset links = db.OpenRecordset(
        QStringLiteral("SELECT DepartmentID, IsUsed FROM CategoriesDepartments WHERE CategoryID = ? "
                       "ORDER BY DepartmentID, IsUsed"),
        {categoryId});
    // emplace keeps the first row met for a department. With the sort on IsUsed, a department
    // holding both a 0 and a 1 is remembered as 0. Other non-zero values are reduced to 1.
    for (; !links.isEOF(); links.MoveNext())
        stored.emplace(links.Fields(QStringLiteral("DepartmentID")).toInt(),
                       links.Fields(QStringLiteral("IsUsed")).toInt() == 0 ? 0 : 1);
    links.Close();
    db.Execute(QStringLiteral("DELETE FROM CategoriesDepartments WHERE CategoryID = ?"), {categoryId});
    // The departments are collected and the recordset closed before the inserts begin.
    std::vector<std::pair<qint32, bool>> departments;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT RecordID, Active FROM Departments WHERE FiscalYear = ? ORDER BY RecordID"), {fiscalYear});
    for (; !rs.isEOF(); rs.MoveNext())
        departments.emplace_back(rs.Fields(QStringLiteral("RecordID")).toInt(),
                                 rs.Fields(QStringLiteral("Active")).toInt() != 0);
    rs.Close();
    const auto contains = [](const std::vector<qint32>& list, qint32 department) {
        return std::find(list.begin(), list.end(), department) != list.end();
    };
    for (const auto& [department, active] : departments) {
        const bool unticked = contains(in.untickedDepartments, department);
        // A public category is used by every department, whatever was unticked. Otherwise an
        // unticked department gets 0 and the rest start at 1.
        int used = in.isPublic == 1 || !unticked ? 1 : 0;
        // For an active department that has a stored link but was not in `listed`, the stored
        // value wins. If its link was 0, it stays 0 instead of becoming 1. A department with no
        // stored link keeps the value worked out above.
        if (const auto link = stored.find(department);
            in.isPublic != 1 && !unticked && active && link != stored.end() && !contains(listed, department))
            used = link->second;
        db.Execute(QStringLiteral("INSERT INTO CategoriesDepartments (FiscalYear, CategoryID, DepartmentID, IsUsed) "
                                  "VALUES (?, ?, ?, ?)"),
                   {fiscalYear, categoryId, department, used});
    }
}

namespace {
// Read inside the write: the year may have been closed, or the user's right
// withdrawn, at another workstation.
void requireCategoriesYearOpen(dao::Database db) {
    structure::RequireYearOpenAtWrite(db, modCommon::gblnEnglish == -1 ? QStringLiteral("categories")
                                                                         : QStringLiteral("catégories"));
    // The right is passed as a function, not as a result obtained earlier, so it can be evaluated
    // within this call.
    structure::RequireAllowedNow(
        db, [] { return rights::MayMaintain(rights::Module::Categories); },
        structure::RefusalText("update the list of categories", "mettre à jour la liste des catégories"));
}
} // namespace

// Inserts the category, then its links, then its entitlement rows, and returns the new RecordID. A
// failure throws before Commit is reached.
qint32 AddCategory(dao::Database db, const CategoryInput& in, const Author& by, const ProgressNotice& notice,
                   const structure::NameCheck& names) {
    dao::Transaction tx(db);
    requireCategoriesYearOpen(db);
    // An empty check is skipped. When given, it runs on this transaction's connection before the
    // insert, so the new row cannot clash with itself.
    if (names) names(db);
    db.Execute(QStringLiteral("INSERT INTO Categories (FiscalYear, CategoryFrenchName, CategoryEnglishName, "
                              "CategoryCode, SystemName, CanBeRemoved, ConstitutesAnAbsence, StandardEntitlement, "
                              "CarryOverAtYearEnd, TimeBankRelated, Restricted, PreviousID, CreatedBy, CreatedDate, "
                              "ModifiedBy, ModifiedDate, RequiresMonitoring, Active, IsPublic, CategoryColorCode) "
                              "VALUES (?, ?, ?, ?, '', 1, ?, ?, ?, 0, ?, 0, ?, ?, '', 0, ?, 1, ?, ?)"),
               {by.fiscalYear, in.frenchName.trimmed(), in.englishName.trimmed(), in.code, in.constitutesAnAbsence,
                storedStandard(in), in.carryOver, in.restricted, by.user, by.today, RequiresMonitoringFor(in.type),
                in.isPublic, StoredColourCode(in.colour)});
    // Must be read before the next insert, as the links and entitlements add rows of their own.
    const qint32 id = qint32(db.LastInsertId());
    // Links come before CreateEntitlements, whose closing rule looks for them; in the other order,
    // employees with a department would be left inactive.
    UpdateCategoriesDepartments(db, id, in, by.fiscalYear);
    CreateEntitlements(db, changeFor(id, in, by), notice);
    // The new RecordID is proof enough: the row can exist only if this transaction was committed.
    lostanswer::Commit(tx, db, categoryHolds(QStringLiteral("RecordID = ?"), {id}));
    return id;
}

// Decides from the old and new state which entitlement writes are needed. From 40 to 35 hours
// gives update; from 40 hours to varying also gives update, as the amount becomes 0; from varying
// to none gives deactivate; from none to 40 hours gives update and createWhenNone.
EntitlementEffects EffectsOfModification(const ShownCategory& shown, const CategoryInput& in) {
    EntitlementEffects e;
    const bool now = HasEntitlement(in.type);
    const bool amountChanged = storedStandard(in) != shown.standardEntitlement;
    const bool carryChanged = in.carryOver != shown.carryOver;
    e.update = (now && amountChanged) || (now && !shown.hadEntitlement);
    // UpdateEntitlements writes the carry-over flag as well, so the separate update is needed only
    // when the full one is not made. It also applies to a category without an entitlement.
    e.updateCarryOver = carryChanged && !e.update;
    e.deactivate = !now && shown.hadEntitlement;
    e.createWhenNone = now && !shown.hadEntitlement;
    return e;
}

WriteResult ModifyCategory(dao::Database db, const ShownCategory& shown, const CategoryInput& in, const Author& by,
                           const ProgressNotice& notice, const structure::NameCheck& names) {
    dao::Transaction tx(db);
    requireCategoriesYearOpen(db);
    // Tested before the snapshot and the update; afterwards the row would carry the new values and
    // the comparison would fail.
    if (!stillAsShown(db, shown)) return WriteResult::ChangedMeanwhile;
    if (names) names(db);
    // Taken before the UPDATE so that the history keeps the row as it was.
    history::AppendSnapshot(db, QStringLiteral("Categories"), shown.recordId, categoryColumns());
    // The order serves twice: it matches the SET list, and the first ten values are reused for the
    // check at commit. A value added among them shifts both statements.
    QVariantList params{in.frenchName.trimmed(),
                        in.englishName.trimmed(),
                        in.constitutesAnAbsence,
                        storedStandard(in),
                        in.carryOver,
                        in.restricted,
                        by.user,
                        by.today,
                        RequiresMonitoringFor(in.type),
                        in.isPublic,
                        in.code,
                        StoredColourCode(in.colour)};
    // The condition's values go last, because its WHERE clause follows the SET list.
    params << unchangedParams(shown);
    db.Execute(QStringLiteral("UPDATE Categories SET CategoryFrenchName = ?, CategoryEnglishName = ?, "
                              "ConstitutesAnAbsence = ?, StandardEntitlement = ?, CarryOverAtYearEnd = ?, "
                              "Restricted = ?, ModifiedBy = ?, ModifiedDate = ?, RequiresMonitoring = ?, "
                              "IsPublic = ?, CategoryCode = ?, CategoryColorCode = ?") +
                   unchangedCondition(),
               params);
    // The UPDATE repeats the condition, so a row that no longer meets it is not overwritten.
    // Nothing has been committed at this point.
    if (db.RecordsAffected() == 0) return WriteResult::ChangedMeanwhile;

    const EntitlementChange change = changeFor(shown.recordId, in, by);
    const EntitlementEffects effects = EffectsOfModification(shown, in);
    // These steps run before the links are rewritten, so the Active values they set are
    // provisional.
    if (effects.update) UpdateEntitlements(db, change);
    if (effects.updateCarryOver) UpdateCarryOver(db, change);
    if (effects.deactivate) DeactivateEntitlements(db, shown.recordId, by.user, by.today);
    // A category that had an entitlement in the past may still hold its switched-off rows. The
    // update above has then refreshed them, and creating more would give employees a second row.
    // With no rows the update changed nothing and the insert is needed.
    if (effects.createWhenNone && !HasEntitlementRows(db, shown.recordId)) CreateEntitlements(db, change, notice);
    // The ticks name the departments the window offered, which is how a department added since
    // then is recognised.
    std::vector<qint32> listed;
    for (const auto& [department, used] : shown.ticks) listed.push_back(department);
    UpdateCategoriesDepartments(db, shown.recordId, in, by.fiscalYear, listed);
    // Needed even when no effect applied: turning a category public or unticking a department
    // changes who is covered without changing amount or carry-over. Run after the links, it
    // replaces the provisional Active values.
    DeactivateEntitlements_2(db, change);
    // Many values are compared because the row existed before, so its RecordID alone would prove
    // nothing. The amount is matched within 0.0001, as it is a floating-point number. The RecordID
    // plus ten values fill the eleven placeholders; code and colour stay outside.
    lostanswer::Commit(
        tx, db,
        categoryHolds(QStringLiteral("RecordID = ? AND CategoryFrenchName = ? AND CategoryEnglishName = ? AND "
                                     "ConstitutesAnAbsence = ? AND ABS(StandardEntitlement - ?) < 0.0001 AND "
                                     "CarryOverAtYearEnd = ? AND Restricted = ? AND ModifiedBy = ? AND "
                                     "ModifiedDate = ? AND RequiresMonitoring = ? AND IsPublic = ?"),
                      QVariantList{shown.recordId} + params.mid(0, 10)));
    return WriteResult::Written;
}

// Keeps the row but marks it inactive and replaces both names with kDeactivatedName. The
// department links are left as they are. Only the fields in unchangedCondition are compared here,
// not the full row and ticks.
WriteResult DeactivateCategory(dao::Database db, const ShownCategory& shown, const Author& by) {
    dao::Transaction tx(db);
    requireCategoriesYearOpen(db);
    QVariantList params{kDeactivatedName, kDeactivatedName, by.user, by.today};
    params << unchangedParams(shown);
    db.Execute(QStringLiteral("UPDATE Categories SET CategoryEnglishName = ?, CategoryFrenchName = ?, Active = 0, "
                              "ModifiedBy = ?, ModifiedDate = ?") +
                   unchangedCondition(),
               params);
    // Leaves before the entitlement rows are touched when the category was changed or deactivated
    // elsewhere.
    if (db.RecordsAffected() == 0) return WriteResult::ChangedMeanwhile;
    DeactivateEntitlements(db, shown.recordId, by.user, by.today);
    // Active = 0 is enough to recognise the change, because the UPDATE required Active = 1
    // beforehand.
    lostanswer::Commit(tx, db, categoryHolds(QStringLiteral("RecordID = ? AND Active = 0"), {shown.recordId}));
    return WriteResult::Written;
}

} // namespace categories
