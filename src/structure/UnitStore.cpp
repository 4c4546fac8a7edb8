/*
 * Lists, reads and writes the organizations, departments and groups of a fiscal year, with one
 * KindInfo per kind giving the names the shared SQL is built from. A modification brings the
 * RowState that ReadUnit gave earlier, and goes through only while the row still holds it. Adds,
 * modifications and reactivations run inside unitWrite, which checks rights and names, writes,
 * marks the employees list and commits; DeactivateUnit keeps the same order itself, since it may
 * stop with a count of employees. A rule that fails throws before the commit, so nothing is kept.
 */
#include "structure/UnitStore.h"

#include "core/EmployeesListCache.h"
#include "core/Environment.h"
#include "core/LostAnswer.h"
#include "core/modCommon.h"
#include "structure/UnitHistory.h"
#include "ui/MessageBox.h"

#include <QStringList>
#include <functional>
#include <type_traits>

namespace structure {

namespace {

// What tells the three kinds apart.
struct KindInfo {
    QString table;
    QString englishColumn;
    QString frenchColumn;
    QString employeeColumn;  // the employees' column that points at the unit
    // The order counts: organizations are matched with their values by position, and
    // WatchedColumns starts with this list.
    QStringList editedColumns;
};

const KindInfo& info(UnitKind kind) {
    // editedColumns must stay in step with organizationValues and OrganizationFieldsOf: position 0
    // is the French name, 1 the English one, 5 the city, 8 the zip code.
    static const KindInfo organization{
        QStringLiteral("Organizations"), QStringLiteral("OrganizationEnglishName"),
        QStringLiteral("OrganizationFrenchName"), QStringLiteral("OrganizationID"),
        {QStringLiteral("OrganizationFrenchName"), QStringLiteral("OrganizationEnglishName"),
         QStringLiteral("AddressLine1"), QStringLiteral("AddressLine2"), QStringLiteral("Suite"),
         QStringLiteral("City"), QStringLiteral("StateProvince"), QStringLiteral("Country"),
         QStringLiteral("ZipCode")}};
    // The parent column counts as edited, here and for groups, so a unit moved elsewhere in the
    // meantime is seen as changed.
    static const KindInfo department{
        QStringLiteral("Departments"), QStringLiteral("DepartmentEnglishName"),
        QStringLiteral("DepartmentFrenchName"), QStringLiteral("DepartmentID"),
        {QStringLiteral("OrganizationID"), QStringLiteral("DepartmentFrenchName"),
         QStringLiteral("DepartmentEnglishName")}};
    static const KindInfo group{
        QStringLiteral("Groups"), QStringLiteral("GroupEnglishName"), QStringLiteral("GroupFrenchName"),
        QStringLiteral("GroupID"),
        {QStringLiteral("OrganizationID"), QStringLiteral("DepartmentID"), QStringLiteral("GroupFrenchName"),
         QStringLiteral("GroupEnglishName")}};
    switch (kind) {
    case UnitKind::Organization: return organization;
    case UnitKind::Department: return department;
    case UnitKind::Group: return group;
    }
    return group;
}

// The tables below a unit that its deactivation and reactivation carry,
// with the column that points at the unit.
std::vector<std::pair<QString, QString>> unitsBelow(UnitKind kind) {
    // Groups carry their organization's number as well as their department's, so an organization
    // reaches them directly, without going through its departments.
    switch (kind) {
    case UnitKind::Organization:
        return {{QStringLiteral("Departments"), QStringLiteral("OrganizationID")},
                {QStringLiteral("Groups"), QStringLiteral("OrganizationID")}};
    case UnitKind::Department: return {{QStringLiteral("Groups"), QStringLiteral("DepartmentID")}};
    case UnitKind::Group: return {};
    }
    return {};
}

constexpr long kChangedMeanwhile = 3197;

// Common exit for a row or a parent that is no longer as the user saw it. The exception leaves the
// transaction uncommitted, and the number 3197 lets a caller tell this case from other database
// errors.
[[noreturn]] void changedMeanwhile() {
    throw dao::DaoError(kChangedMeanwhile,
                        modCommon::Tr("The record was changed at another workstation since you chose it; "
                                      "choose it again to see its present state.",
                                      "L'enregistrement a été modifié à un autre poste depuis que vous l'avez "
                                      "choisi; choisissez-le de nouveau pour voir son état actuel."));
}

QString trimmedText(const dao::Field& field) { return field.toString().trimmed(); }

// `sql` must select RecordID, both name columns of `k`, Active and, when it is given,
// `parentColumn`. An empty `parentColumn` leaves parentId at its default.
std::vector<UnitEntry> readEntries(dao::Database db, const QString& sql, const QVariantList& params,
                                   const KindInfo& k, const QString& parentColumn) {
    std::vector<UnitEntry> entries;
    dao::Recordset rs = db.OpenRecordset(sql, params);
    while (!rs.isEOF()) {
        UnitEntry e;
        e.id = rs.Fields(QStringLiteral("RecordID")).toInt();
        e.englishName = trimmedText(rs.Fields(k.englishColumn));
        e.frenchName = trimmedText(rs.Fields(k.frenchColumn));
        if (!parentColumn.isEmpty()) e.parentId = rs.Fields(parentColumn).toInt();
        e.active = rs.Fields(QStringLiteral("Active")).toInt() != 0;
        entries.push_back(e);
        rs.MoveNext();
    }
    rs.Close();
    return entries;
}

// RecordID settles ties, so units of the same name keep a fixed order. With the prefix "Groups."
// and English, the text is " ORDER BY Groups.GroupEnglishName COLLATE LOCALE, Groups.RecordID".
QString orderBy(const QString& prefix, const KindInfo& k, bool english) {
    return QStringLiteral(" ORDER BY %1%2 COLLATE LOCALE, %1RecordID")
        .arg(prefix, english ? k.englishColumn : k.frenchColumn);
}

// "col1 = ?, col2 = ?" and its values, for a SET or (joined by AND) a WHERE.
struct Assignments {
    // Both lists grow together in add(), so the nth question mark always belongs to the nth value.
    QStringList parts;
    QVariantList values;
    void add(const QString& column, const QVariant& value) {
        parts << column + QStringLiteral(" = ?");
        values << value;
    }
};

// How to read back a unit's row after a commit whose answer was lost: the
// row `id` is there and holds `holds` (its own RecordID: never given again).
lostanswer::WasSaved readBackRow(UnitKind kind, qint32 id, const Assignments& holds = {}) {
    // Everything is captured by value because the function outlives the write that made it and is
    // handed the database to ask. For group 12 with activeIs(1) it counts the rows of Groups where
    // Active = 1 and RecordID = 12.
    return [kind, id, holds](dao::Database db) {
        Assignments where = holds;
        where.add(QStringLiteral("RecordID"), id);
        return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                             .arg(info(kind).table, where.parts.join(QStringLiteral(" AND "))),
                         where.values)
                   .toInt() > 0;
    };
}

// The state a deactivation (0) or a reactivation (1) leaves in the unit's row, for readBackRow to
// look for.
Assignments activeIs(int active) {
    Assignments a;
    a.add(QStringLiteral("Active"), active);
    return a;
}

// Rewrites the unit's row with `set`, only while it still holds `asRead`; the
// read-back of what it wrote.
lostanswer::WasSaved updateUnchangedRow(dao::Database db, UnitKind kind, qint32 id, const Assignments& set,
                                        const RowState& asRead) {
    // Compared here as well: both engines compare texts without case, so
    // a name changed only in case elsewhere would pass the WHERE below.
    if (ReadUnit(db, kind, id) != asRead) changedMeanwhile();
    // The watched columns are repeated in the WHERE, so the update itself finds no row if one of
    // them changed after the comparison above.
    Assignments where;
    where.add(QStringLiteral("RecordID"), id);
    for (const QString& column : WatchedColumns(kind)) where.add(column, asRead.value(column));
    // The values follow the order of the question marks in the text: those of SET first, then
    // those of WHERE.
    db.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                   .arg(info(kind).table, set.parts.join(QStringLiteral(", ")),
                        where.parts.join(QStringLiteral(" AND "))),
               set.values + where.values);
    // Has to follow the UPDATE directly, since another statement would replace the count. No row
    // touched means that the unit is gone or differs from `asRead`.
    if (db.RecordsAffected() == 0) changedMeanwhile();
    // `set` also holds ModifiedDate and ModifiedBy when the caller added them, so the read-back
    // looks for this user's save and not only for the same names.
    return readBackRow(kind, id, set);
}

void addModifiedBy(Assignments& set, const WriteContext& ctx) {
    set.add(QStringLiteral("ModifiedDate"), ctx.today);
    set.add(QStringLiteral("ModifiedBy"), ctx.userName);
}

// One write of a unit in one transaction: the rights asked again first,
// then the names, under the writers' lock (`names` may be empty), the
// employees list marked for reloading, then the commit. The write
// returns how to read back what it wrote, should the commit's answer be
// lost (thrown as lostanswer::Settled).
template <typename Write>
void unitWrite(dao::Database db, UnitKind kind, const WriteContext& ctx, Write write, const NameCheck& names = {}) {
    // `write` runs after both checks and before the commit. Whatever it throws leaves through here
    // with the transaction uncommitted.
    dao::Transaction t(db);
    RequireUnitAccess(db, kind);
    if (names) names(db);
    const lostanswer::WasSaved wasSaved = write();
    // Marked in the same transaction, so the list is to be reloaded exactly when the change is
    // kept.
    employeeslist::EmployeesListToBeReloaded(db, ctx.fiscalYear);
    lostanswer::Commit(t, db, wasSaved);
}

// A department's or group's rewrite: its history first, then its parent
// columns in `set`, its trimmed names and who modified it, while the row
// still holds what was read.
lostanswer::WasSaved rewriteNamedUnit(dao::Database db, UnitKind kind, qint32 id, Assignments set,
                                      const QString& englishName, const QString& frenchName, const RowState& asRead,
                                      const WriteContext& ctx) {
    // The snapshot comes before the update, so the history receives the old values. If
    // updateUnchangedRow then refuses, the exception undoes the copy too. `set` is a copy, and the
    // caller's own stays as it was.
    SnapshotUnit(db, kind, id);
    set.add(info(kind).frenchColumn, frenchName.trimmed());
    set.add(info(kind).englishColumn, englishName.trimmed());
    addModifiedBy(set, ctx);
    return updateUnchangedRow(db, kind, id, set, asRead);
}

// The organisation of an active department of the year; 3197 when it is no
// longer one.
qint32 organizationOfActiveDepartment(dao::Database db, qint32 departmentId, qint16 year) {
    // The year and Active are part of the search, so an inactive department, or one of another
    // year, gives null just as a missing one does.
    const QVariant org = db.Scalar(
        QStringLiteral("SELECT OrganizationID FROM Departments WHERE RecordID = ? AND FiscalYear = ? AND Active = 1"),
        {departmentId, year});
    if (org.isNull()) changedMeanwhile();
    return org.toInt();
}

// A department or group comes back only under active parents of its year:
// under an inactive one it would be offered by no list, and its employees
// would stand in a unit no one can choose.
void requireActiveParents(dao::Database db, UnitKind kind, qint32 id) {
    // An organization has no parent and returns before any query. The other two kinds count the
    // unit joined to its parents: 1 when every condition holds, otherwise 0.
    QString sql;
    switch (kind) {
    case UnitKind::Organization: return;
    case UnitKind::Department:
        sql = QStringLiteral("SELECT COUNT(*) FROM Departments d INNER JOIN Organizations o ON o.RecordID = "
                             "d.OrganizationID WHERE d.RecordID = ? AND o.FiscalYear = d.FiscalYear AND o.Active = 1");
        break;
    case UnitKind::Group:
        // Both parents must be active and of the group's year, and the department must still
        // belong to the organization that the group's row names.
        sql = QStringLiteral("SELECT COUNT(*) FROM Groups g INNER JOIN Departments d ON d.RecordID = g.DepartmentID "
                             "INNER JOIN Organizations o ON o.RecordID = g.OrganizationID WHERE g.RecordID = ? AND "
                             "d.FiscalYear = g.FiscalYear AND d.OrganizationID = g.OrganizationID AND d.Active = 1 "
                             "AND o.FiscalYear = g.FiscalYear AND o.Active = 1");
        break;
    }
    if (db.Scalar(sql, {id}).toInt() > 0) return;
    using modCommon::Tr;
    // A type of its own, apart from the 3197 error, because here the unit itself may be unchanged
    // and only its parent stands in the way.
    throw ParentInactive(
        kind == UnitKind::Department
            ? Tr("The organization of this department was deactivated at another workstation since the list was "
                 "shown: the department cannot be reactivated while its organization is inactive. Nothing has been "
                 "reactivated; the list shows the departments as they are now.",
                 "L'organisation de ce département a été désactivée à un autre poste depuis l'affichage de la liste : "
                 "le département ne peut pas être réactivé tant que son organisation est inactive. Rien n'a été "
                 "réactivé; la liste montre les départements tels qu'ils sont maintenant.")
            : Tr("The department of this group was deactivated at another workstation since the list was shown: the "
                 "group cannot be reactivated while its department is inactive. Nothing has been reactivated; the "
                 "list shows the groups as they are now.",
                 "Le département de ce groupe a été désactivé à un autre poste depuis l'affichage de la liste : le "
                 "groupe ne peut pas être réactivé tant que son département est inactif. Rien n'a été réactivé; la "
                 "liste montre les groupes tels qu'ils sont maintenant."));
}

// Called before a department is put under an organization, for a new department and for a move. An
// organization of another year is refused like an inactive one.
void requireActiveOrganization(dao::Database db, qint32 organizationId, qint16 year) {
    const QVariant found = db.Scalar(
        QStringLiteral("SELECT RecordID FROM Organizations WHERE RecordID = ? AND FiscalYear = ? AND Active = 1"),
        {organizationId, year});
    if (found.isNull()) changedMeanwhile();
}

} // namespace

// Year, user and date are taken together once, so all the rows of one write carry the same stamp
// even if midnight passes meanwhile.
WriteContext WriteContext::current() {
    return {modCommon::giFiscalYear, modCommon::gsUserName, dayNumber(environment().today())};
}

std::vector<UnitEntry> ListOrganizations(dao::Database db, qint16 year, bool english, bool activeOnly) {
    // Only one table is read, so the columns need no prefix, and the empty parent column says that
    // an organization has no parent.
    const KindInfo& k = info(UnitKind::Organization);
    return readEntries(db,
                       QStringLiteral("SELECT RecordID, OrganizationEnglishName, OrganizationFrenchName, Active "
                                      "FROM Organizations WHERE FiscalYear = ?") +
                           (activeOnly ? QStringLiteral(" AND Active = 1") : QString()) + orderBy({}, k, english),
                       {year}, k, {});
}

namespace {

// The units of a kind below a parent table: every one of the year whose
// parent is active, or the active ones whatever their parent.
std::vector<UnitEntry> listChildren(dao::Database db, UnitKind kind, const QString& parentTable,
                                    const QString& parentColumn, qint16 year, bool english, bool activeOnly) {
    const KindInfo& k = info(kind);
    // The names are qualified because the joined parent table has its own RecordID, FiscalYear and
    // Active, which would be ambiguous bare.
    const QString t = k.table + QLatin1Char('.');
    const QString columns = QStringList{t + QStringLiteral("RecordID"), t + k.englishColumn, t + k.frenchColumn,
                                        t + parentColumn, t + QStringLiteral("Active")}
                                .join(QStringLiteral(", "));
    // Without `activeOnly` the join leaves out units under an inactive parent but keeps inactive
    // units under an active one, which are those that can be reactivated. For a group only the
    // department is looked at, not the organization.
    const QString from =
        activeOnly ? QStringLiteral(" FROM %1 WHERE %1.FiscalYear = ? AND %1.Active = 1").arg(k.table)
                   : QStringLiteral(" FROM %1 INNER JOIN %2 ON %1.%3 = %2.RecordID WHERE %1.FiscalYear = ? AND "
                                    "%2.Active = 1")
                         .arg(k.table, parentTable, parentColumn);
    return readEntries(db, QStringLiteral("SELECT ") + columns + from + orderBy(t, k, english), {year}, k,
                       parentColumn);
}

} // namespace

std::vector<UnitEntry> ListDepartments(dao::Database db, qint16 year, bool english, DepartmentList which) {
    return listChildren(db, UnitKind::Department, QStringLiteral("Organizations"), QStringLiteral("OrganizationID"),
                        year, english, which == DepartmentList::Active);
}

// A group's parentId is its department here; its organization is not among the columns read.
std::vector<UnitEntry> ListGroups(dao::Database db, qint16 year, bool english, GroupList which) {
    return listChildren(db, UnitKind::Group, QStringLiteral("Departments"), QStringLiteral("DepartmentID"), year,
                        english, which == GroupList::Active);
}

// ModifiedBy, ModifiedDate and Active are added to the edited columns so that a save or a
// deactivation elsewhere is noticed even when the names stay the same. A department is thus
// watched on six columns: its organization, its two names and these three.
QStringList WatchedColumns(UnitKind kind) {
    return info(kind).editedColumns +
           QStringList{QStringLiteral("ModifiedBy"), QStringLiteral("ModifiedDate"), QStringLiteral("Active")};
}

// Gives the values as stored, untrimmed, because the result is compared with a later read and also
// used as the WHERE values of the update. A row that is gone raises an error instead of giving an
// empty state.
RowState ReadUnit(dao::Database db, UnitKind kind, qint32 id) {
    const QStringList columns = WatchedColumns(kind);
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT %1 FROM %2 WHERE RecordID = ?").arg(columns.join(QStringLiteral(", ")), info(kind).table),
        {id});
    if (rs.isEOF()) dao::raise(dao::errNoCurrentRecord);
    RowState row;
    for (const QString& column : columns) row.insert(column, rs.Fields(column).Value());
    rs.Close();
    return row;
}

OrganizationFields OrganizationFields::trimmed() const {
    return {frenchName.trimmed(), englishName.trimmed(), addressLine1.trimmed(), addressLine2.trimmed(),
            suite.trimmed(),      city.trimmed(),        state.trimmed(),        country.trimmed(),
            zipCode.trimmed()};
}

namespace {
// The order must be that of the organization's editedColumns. Since all nine are texts, two
// swapped entries would be saved in the wrong columns without an error.
QVariantList organizationValues(const OrganizationFields& f) {
    return {f.frenchName, f.englishName, f.addressLine1, f.addressLine2, f.suite,
            f.city,       f.state,       f.country,      f.zipCode};
}
} // namespace

// The reverse of organizationValues: the values are collected in the order of editedColumns and
// handed over by position, so that list must keep its nine entries. A column missing from `row`
// gives an empty text.
OrganizationFields OrganizationFieldsOf(const RowState& row) {
    QStringList v;
    for (const QString& column : info(UnitKind::Organization).editedColumns)
        v << row.value(column).toString().trimmed();
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
}

qint32 AddOrganization(dao::Database db, const OrganizationFields& fields, const WriteContext& ctx,
                       const NameCheck& names) {
    qint32 id = 0;
    unitWrite(db, UnitKind::Organization, ctx, [&] {
        const QStringList columns = info(UnitKind::Organization).editedColumns;
        // The nine edited columns make twelve values: the year, nine texts, the date and the user.
        // repeated() writes nine "?, " between the first question mark and the last two.
        db.Execute(
            QStringLiteral("INSERT INTO Organizations (FiscalYear, %1, EnteredDate, EnteredBy, Active, PreviousID) "
                           "VALUES (?, %2?, ?, 1, 0)")
                .arg(columns.join(QStringLiteral(", ")), QStringLiteral("?, ").repeated(columns.size())),
            QVariantList{ctx.fiscalYear} + organizationValues(fields.trimmed()) +
                QVariantList{ctx.today, ctx.userName});
        // Read straight after the INSERT, before any other statement can change the last number
        // given.
        id = qint32(db.LastInsertId());
        return readBackRow(UnitKind::Organization, id);
    }, names);
    // Reached only when unitWrite has committed; a refusal or a lost answer leaves as an
    // exception, and no number is returned.
    return id;
}

void ModifyOrganization(dao::Database db, qint32 id, const OrganizationFields& fields, const RowState& asRead,
                        const WriteContext& ctx, const NameCheck& names) {
    unitWrite(db, UnitKind::Organization, ctx, [&] {
        SnapshotUnit(db, UnitKind::Organization, id);
        Assignments set;
        const QVariantList values = organizationValues(fields.trimmed());
        const QStringList columns = info(UnitKind::Organization).editedColumns;
        // Column and value are paired by index, which relies on both lists having the same order.
        for (int i = 0; i < columns.size(); ++i) set.add(columns[i], values[i]);
        addModifiedBy(set, ctx);
        return updateUnchangedRow(db, UnitKind::Organization, id, set, asRead);
    }, names);
}

qint32 AddDepartment(dao::Database db, qint32 organizationId, const QString& englishName, const QString& frenchName,
                     const WriteContext& ctx, const NameCheck& names) {
    qint32 id = 0;
    unitWrite(db, UnitKind::Department, ctx, [&] {
        // Asked inside the transaction, because the organization may have been deactivated since
        // the window listed it.
        requireActiveOrganization(db, organizationId, ctx.fiscalYear);
        db.Execute(
            QStringLiteral("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentFrenchName, "
                           "DepartmentEnglishName, EnteredDate, EnteredBy, Active, PreviousID, DepartmentHead) "
                           "VALUES (?, ?, ?, ?, ?, ?, 1, 0, 0)"),
            {ctx.fiscalYear, organizationId, frenchName.trimmed(), englishName.trimmed(), ctx.today, ctx.userName});
        // Must be taken before the category rows are inserted below, which would replace the last
        // number given.
        id = qint32(db.LastInsertId());
        // Every category of the year, inactive and system ones included: the
        // new department uses exactly the public ones.
        std::vector<std::pair<qint32, int>> categories;
        // The list is read to its end and closed before the inserts start, so no open recordset
        // stands between the writes.
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT RecordID, IsPublic FROM Categories WHERE FiscalYear = ? ORDER BY RecordID"),
            {ctx.fiscalYear});
        while (!rs.isEOF()) {
            categories.emplace_back(rs.Fields(QStringLiteral("RecordID")).toInt(),
                                    rs.Fields(QStringLiteral("IsPublic")).toInt());
            rs.MoveNext();
        }
        rs.Close();
        // IsPublic is copied into IsUsed. A public category gives a row with 1 and any other a row
        // with 0, so the department has a row for each category and not only for those it uses.
        for (const auto& [category, isPublic] : categories)
            db.Execute(
                QStringLiteral("INSERT INTO CategoriesDepartments (FiscalYear, CategoryID, DepartmentID, IsUsed) "
                               "VALUES (?, ?, ?, ?)"),
                {ctx.fiscalYear, category, id, isPublic});
        // The department's row alone is looked for: the category rows belong to the same
        // transaction and are there if it is.
        return readBackRow(UnitKind::Department, id);
    }, names);
    return id;
}

void ModifyDepartment(dao::Database db, qint32 id, qint32 organizationId, const QString& englishName,
                      const QString& frenchName, const RowState& asRead, const WriteContext& ctx,
                      const NameCheck& names) {
    unitWrite(db, UnitKind::Department, ctx, [&] {
        // Compared with what was read, not with the present row; that is enough because the
        // rewrite below throws if the two differ.
        const bool moves = organizationId != asRead.value(QStringLiteral("OrganizationID")).toInt();
        // Asked for a move only, so a department whose organization is inactive can still be
        // renamed.
        if (moves) requireActiveOrganization(db, organizationId, ctx.fiscalYear);
        Assignments set;
        set.add(QStringLiteral("OrganizationID"), organizationId);
        // Comes before the groups and employees are moved, so a department changed elsewhere is
        // refused before they are touched.
        auto wasSaved = rewriteNamedUnit(db, UnitKind::Department, id, set, englishName, frenchName, asRead, ctx);
        // Groups and employees store the organization's number themselves; left alone, they would
        // still point at the old one.
        if (moves) {
            // Inactive groups and deactivated employees move as well.
            for (const char* table : {"Groups", "Employees"})
                db.Execute(
                    QStringLiteral("UPDATE %1 SET OrganizationID = ? WHERE DepartmentID = ?").arg(QLatin1String(table)),
                    {organizationId, id});
        }
        return wasSaved;
    }, names);
}

qint32 AddGroup(dao::Database db, qint32 departmentId, const QString& englishName, const QString& frenchName,
                const WriteContext& ctx) {
    qint32 id = 0;
    unitWrite(db, UnitKind::Group, ctx, [&] {
        // The caller gives only the department, and the organization is looked up from it, so the
        // two numbers in the new row agree.
        const qint32 organizationId = organizationOfActiveDepartment(db, departmentId, ctx.fiscalYear);
        db.Execute(QStringLiteral("INSERT INTO Groups (FiscalYear, OrganizationID, DepartmentID, GroupFrenchName, "
                                  "GroupEnglishName, EnteredDate, EnteredBy, Active, PreviousID) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, 1, 0)"),
                   {ctx.fiscalYear, organizationId, departmentId, frenchName.trimmed(), englishName.trimmed(),
                    ctx.today, ctx.userName});
        id = qint32(db.LastInsertId());
        return readBackRow(UnitKind::Group, id);
    });
    return id;
}

void ModifyGroup(dao::Database db, qint32 id, qint32 departmentId, const QString& englishName,
                 const QString& frenchName, const RowState& asRead, const WriteContext& ctx) {
    unitWrite(db, UnitKind::Group, ctx, [&] {
        const bool moves = departmentId != asRead.value(QStringLiteral("DepartmentID")).toInt();
        // A rename keeps the group under its department whatever that
        // department's state; a move needs an active department of the year.
        const qint32 organizationId = moves ? organizationOfActiveDepartment(db, departmentId, ctx.fiscalYear)
                                            : asRead.value(QStringLiteral("OrganizationID")).toInt();
        // Both parent columns are written even for a rename, which puts back the values that were
        // read.
        Assignments set;
        set.add(QStringLiteral("OrganizationID"), organizationId);
        set.add(QStringLiteral("DepartmentID"), departmentId);
        // As for a department, the group's own row is checked and rewritten first, and the
        // employees follow only if that went through.
        auto wasSaved = rewriteNamedUnit(db, UnitKind::Group, id, set, englishName, frenchName, asRead, ctx);
        if (moves)  // every employee of the group, deactivated ones included
            db.Execute(QStringLiteral("UPDATE Employees SET OrganizationID = ?, DepartmentID = ? WHERE GroupID = ?"),
                       {organizationId, departmentId, id});
        return wasSaved;
    });
}

// A DeactivatedDate of 0 marks an active employee. The kind's own column is used, so for an
// organization the employees of all its departments and groups are counted.
qint32 CountActiveEmployees(dao::Database db, UnitKind kind, qint32 id) {
    return db.Scalar(QStringLiteral("SELECT COUNT(RecordID) FROM Employees WHERE %1 = ? AND DeactivatedDate = 0")
                         .arg(info(kind).employeeColumn),
                     {id})
        .toInt();
}

// Returns 0 once the unit is deactivated, or the number of active employees that prevents it, in
// which case nothing is written: with 3 still active, the result is 3 and the unit stays as it
// was.
qint32 DeactivateUnit(dao::Database db, UnitKind kind, qint32 id, const WriteContext& ctx) {
    dao::Transaction t(db);
    RequireUnitAccess(db, kind);
    // Counted inside the transaction: no employee can be reactivated into
    // the unit between the count and the writes.
    if (const qint32 active = CountActiveEmployees(db, kind, id); active > 0) return active;
    // Active = 1 in the WHERE makes a unit already deactivated elsewhere match no row, which the
    // next line reports as a change.
    db.Execute(QStringLiteral("UPDATE %1 SET Active = 0 WHERE RecordID = ? AND Active = 1").arg(info(kind).table), {id});
    if (db.RecordsAffected() == 0) changedMeanwhile();
    // The units below are set without a test of their state, since it is normal for some to be
    // inactive already or for there to be none.
    for (const auto& [table, column] : unitsBelow(kind))
        db.Execute(QStringLiteral("UPDATE %1 SET Active = 0 WHERE %2 = ?").arg(table, column), {id});
    employeeslist::EmployeesListToBeReloaded(db, ctx.fiscalYear);
    lostanswer::Commit(t, db, readBackRow(kind, id, activeIs(0)));
    return 0;
}

void ReactivateUnit(dao::Database db, UnitKind kind, qint32 id, const WriteContext& ctx) {
    unitWrite(db, kind, ctx, [&] {
        // Comes first, so a unit whose parent is inactive is refused before any employee is looked
        // at.
        requireActiveParents(db, kind, id);
        // Only employees that carry a deactivation change; each keeps who
        // deactivated him and why in his history before it is cleared.
        std::vector<qint32> employees;
        // One trace of a deactivation is enough: a date, a name or a reason. Employees with none
        // of the three are left out and get neither a history copy nor a new modification stamp.
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral(
                "SELECT RecordID FROM Employees WHERE %1 = ? AND (DeactivatedDate <> 0 OR DeactivatedBy <> '' "
                "OR ReasonForDeactivation <> '') ORDER BY RecordID")
                .arg(info(kind).employeeColumn),
            {id});
        // The numbers are gathered first because the updates below clear the very columns this
        // query selects on.
        while (!rs.isEOF()) {
            employees.push_back(rs.Fields(QStringLiteral("RecordID")).toInt());
            rs.MoveNext();
        }
        rs.Close();
        // Without the employees right, only a unit whose employees stay as
        // they are may come back.
        if (!employees.empty())
            if (auto refusal = EmployeeReactivationRefusal()) throw AccessDenied(*refusal);
        // There is no test on Active here, unlike in DeactivateUnit: a unit already brought back
        // elsewhere is simply set again. No row touched means that the unit no longer exists.
        db.Execute(QStringLiteral("UPDATE %1 SET Active = 1 WHERE RecordID = ?").arg(info(kind).table), {id});
        if (db.RecordsAffected() == 0) dao::raise(dao::errNoCurrentRecord);
        // All the units below come back, whatever their state was before; for an organization that
        // means its departments and its groups.
        for (const auto& [table, column] : unitsBelow(kind))
            db.Execute(QStringLiteral("UPDATE %1 SET Active = 1 WHERE %2 = ?").arg(table, column), {id});
        for (qint32 employee : employees) {
            // Has to precede the update, which wipes the three deactivation columns. A failed copy
            // throws and undoes the whole reactivation.
            SnapshotEmployee(db, employee);
            db.Execute(
                QStringLiteral("UPDATE Employees SET DeactivatedDate = 0, DeactivatedBy = '', "
                               "ReasonForDeactivation = '', ModifiedBy = ?, ModifiedDate = ? WHERE RecordID = ?"),
                {ctx.userName, ctx.today, employee});
        }
        // Looks for the unit with Active at 1; its employees were written in the same transaction
        // and need no question of their own.
        return readBackRow(kind, id, activeIs(1));
    });
}

} // namespace structure
