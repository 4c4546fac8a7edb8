/*
 * Decides whether the logged-in user may change the units of the displayed year and words the
 * refusal. UnitAccessRefusal returns the reason as text, while the Require functions throw it as
 * AccessDenied so that a write stops inside its transaction. The writes read the user's rights
 * afresh before judging them.
 */
#include "structure/UnitAccess.h"

#include "core/Rights.h"
#include "core/RightsNow.h"
#include "core/modCommon.h"
#include "ui/MessageBox.h"

using namespace modCommon;

namespace structure {

namespace {

QString unitsName(UnitKind kind) {
    switch (kind) {
    case UnitKind::Organization: return Tr("organizations", "organisations");
    case UnitKind::Department: return Tr("departments", "départements");
    case UnitKind::Group: return Tr("groups", "groupes");
    }
    return {};
}

rights::Module moduleOf(UnitKind kind) {
    switch (kind) {
    case UnitKind::Organization: return rights::Module::Organizations;
    case UnitKind::Department: return rights::Module::Departments;
    case UnitKind::Group: return rights::Module::Groups;
    }
    return rights::Module::Organizations;
}

QString closedYear(const QString& listName) {
    return Tr("Fiscal year ", "L'année fiscale ") + gsFiscalYear + Tr(" is closed: its list of ", " est fermée: sa liste des ") +
           listName + Tr(" can no longer be updated!", " ne peut plus être mise à jour!");
}

QString closedYear(UnitKind kind) { return closedYear(unitsName(kind)); }

QString refusedModule(UnitKind kind) {
    return Tr("You are not authorized to update the list of ", "Vous n'êtes pas autorisé à mettre à jour la liste des ") +
           unitsName(kind) + QStringLiteral("!");
}

} // namespace

// The session's own year and rights are tested first, and the database is read only when both
// agree.
std::optional<QString> UnitAccessRefusal(dao::Database db, UnitKind kind) {
    if (!rights::YearOpen()) return closedYear(kind);
    if (!rights::MayMaintain(moduleOf(kind))) return refusedModule(kind);
    if (YearClosedInDatabase(db)) return closedYear(kind);
    return std::nullopt;
}

bool YearClosedInDatabase(dao::Database db) {
    // A ClosedDate of 0 means open; any other number means closed, and so does null, so a year
    // whose row is not found takes no changes.
    const QVariant closed =
        db.Scalar(QStringLiteral("SELECT ClosedDate FROM FiscalYears WHERE RecordID = ?"), {giFiscalYear});
    // Read afresh: the year may have been closed at another workstation.
    return closed.isNull() || closed.toInt() != 0;
}

void RequireYearOpenAtWrite(dao::Database db, const QString& listName) {
    // Either source is enough to refuse: the year as this session holds it, or as the database
    // does.
    if (!rights::YearOpen() || YearClosedInDatabase(db)) throw AccessDenied(closedYear(listName));
}

std::optional<QString> EmployeeReactivationRefusal() {
    // The refusal speaks only of the employees; the caller asks it when the reactivation would
    // change some.
    if (rights::MayMaintain(rights::Module::Employees)) return std::nullopt;
    return Tr("Reactivating this record would reactivate its employees as well, and you are not authorized to "
              "update employees!",
              "Réactiver cet enregistrement réactiverait aussi ses employés, et vous n'êtes pas autorisé à mettre "
              "à jour les employés!");
}

void RequireAllowedNow(dao::Database db, const std::function<bool()>& allowed, const QString& refusal) {
    // ReadNow must run before `allowed`, which judges the rights just read; when it fails,
    // `allowed` is not asked.
    if (!rights::ReadNow(db) || !allowed()) throw AccessDenied(refusal);
}

void RequireUnitAccess(dao::Database db, UnitKind kind) {
    // At a write, the rights of now: a user deactivated or stripped of the
    // module meanwhile is refused as one who never held it.
    if (!rights::ReadNow(db)) throw AccessDenied(refusedModule(kind));
    if (auto refusal = UnitAccessRefusal(db, kind)) throw AccessDenied(*refusal);
}

} // namespace structure
