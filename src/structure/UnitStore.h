#pragma once
// The organisation hierarchy as the unit windows read and write it, with no
// widget: lists, one unit's row, and every change as one transaction with
// the rows it carries along, its history copies and the stale mark of the
// year's employee list. Each write asks the unit access check again inside
// its transaction, so a right withdrawn or a year closed meanwhile stops it.
#include "db/Dao.h"
#include "structure/NameInUse.h"
#include "structure/UnitAccess.h"

#include <QString>
#include <QVariantMap>
#include <exception>
#include <vector>

namespace structure {

// One unit as a list shows it, with both names so that a duplicate test
// can compare each language with its own column.
struct UnitEntry {
    qint32 id = 0;
    QString englishName;  // trimmed
    QString frenchName;   // trimmed
    qint32 parentId = 0;  // department: its organisation; group: its department
    bool active = true;
    const QString& name(bool english) const { return english ? englishName : frenchName; }
};

// Who writes, in which year, on which day.
struct WriteContext {
    qint16 fiscalYear = 0;
    QString userName;
    qint32 today = 0;
    // The run-time values now (giFiscalYear, gsUserName, today's day number).
    static WriteContext current();
};

// The unit's columns as they were read when it was chosen. A change is
// written only while the row still holds them; otherwise it fails with
// 3197 (changed by another user), so no other workstation's work is lost.
using RowState = QVariantMap;
// A write whose commit's answer is lost reads its row back on a new session
// and throws lostanswer::Settled with what it found: added, rewritten or
// (de)activated as asked, or not.

enum class DepartmentList { UnderActiveOrganizations, Active };
enum class GroupList { UnderActiveDepartments, Active };

std::vector<UnitEntry> ListOrganizations(dao::Database db, qint16 year, bool english, bool activeOnly);
std::vector<UnitEntry> ListDepartments(dao::Database db, qint16 year, bool english, DepartmentList which);
std::vector<UnitEntry> ListGroups(dao::Database db, qint16 year, bool english, GroupList which);

// One unit's row, the named columns plus Active; 3021 when no row has the id.
RowState ReadUnit(dao::Database db, UnitKind kind, qint32 id);
// The columns a modification of the kind rewrites, with ModifiedBy,
// ModifiedDate and Active: what RowState holds.
QStringList WatchedColumns(UnitKind kind);

// The organisation's nine edited columns, in the order of the window's boxes.
struct OrganizationFields {
    QString frenchName, englishName, addressLine1, addressLine2, suite, city, state, country, zipCode;
    // Every value without its surrounding blanks.
    OrganizationFields trimmed() const;
};
OrganizationFields OrganizationFieldsOf(const RowState& row);

// `names`, when given, asks the names again inside the write's
// transaction (NameInUse: nothing written).
qint32 AddOrganization(dao::Database db, const OrganizationFields& fields, const WriteContext& ctx,
                       const NameCheck& names = {});
void ModifyOrganization(dao::Database db, qint32 id, const OrganizationFields& fields, const RowState& asRead,
                        const WriteContext& ctx, const NameCheck& names = {});

// A new department under an organisation, linked to every category of the
// year (IsUsed from the category's IsPublic).
qint32 AddDepartment(dao::Database db, qint32 organizationId, const QString& englishName, const QString& frenchName,
                     const WriteContext& ctx, const NameCheck& names = {});
// New names, and a move to another organisation that carries the
// department's groups and employees along.
void ModifyDepartment(dao::Database db, qint32 id, qint32 organizationId, const QString& englishName,
                      const QString& frenchName, const RowState& asRead, const WriteContext& ctx,
                      const NameCheck& names = {});

// A new group under a department, in that department's organisation.
qint32 AddGroup(dao::Database db, qint32 departmentId, const QString& englishName, const QString& frenchName,
                const WriteContext& ctx);
// New names, and a move under another department that carries every
// employee of the group to it and to its organisation.
void ModifyGroup(dao::Database db, qint32 id, qint32 departmentId, const QString& englishName,
                 const QString& frenchName, const RowState& asRead, const WriteContext& ctx);

// The unit's employees whose DeactivatedDate is 0.
qint32 CountActiveEmployees(dao::Database db, UnitKind kind, qint32 id);

// Sets the unit inactive with what lies below it (an organisation its
// departments and groups, a department its groups). Returns the count of
// active employees that refused it (nothing written), or 0 when done.
qint32 DeactivateUnit(dao::Database db, UnitKind kind, qint32 id, const WriteContext& ctx);

// Raised by a reactivation whose unit stands under a parent that is no
// longer active (deactivated at another workstation since the list was
// read): a department's organisation, a group's department or
// organisation. Nothing was written.
class ParentInactive : public std::exception {
public:
    explicit ParentInactive(QString text) : text_(std::move(text)) {}
    const QString& text() const { return text_; }
    const char* what() const noexcept override { return "parent inactive"; }

private:
    QString text_;
};

// Sets the unit active with what lies below it, and reactivates the
// employees below it, each after a history copy of his row; needs the
// employees module right as well, and its parents active as they stand
// now (ParentInactive otherwise).
void ReactivateUnit(dao::Database db, UnitKind kind, qint32 id, const WriteContext& ctx);

} // namespace structure
