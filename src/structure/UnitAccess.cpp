#include "structure/UnitAccess.h"

#include "core/Rights.h"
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

QString closedYear(UnitKind kind) {
    return Tr("Fiscal year ", "L'année fiscale ") + gsFiscalYear + Tr(" is closed: its list of ", " est fermée: sa liste des ") +
           unitsName(kind) + Tr(" can no longer be updated!", " ne peut plus être mise à jour!");
}

} // namespace

std::optional<QString> UnitAccessRefusal(dao::Database db, UnitKind kind) {
    if (!rights::YearOpen()) return closedYear(kind);
    if (!rights::MayMaintain(moduleOf(kind)))
        return Tr("You are not authorized to update the list of ", "Vous n'êtes pas autorisé à mettre à jour la liste des ") +
               unitsName(kind) + QStringLiteral("!");
    const QVariant closed =
        db.Scalar(QStringLiteral("SELECT ClosedDate FROM FiscalYears WHERE RecordID = ?"), {giFiscalYear});
    // Read afresh: the year may have been closed at another workstation.
    if (closed.isNull() || closed.toInt() != 0) return closedYear(kind);
    return std::nullopt;
}

std::optional<QString> EmployeeReactivationRefusal() {
    if (rights::MayMaintain(rights::Module::Employees)) return std::nullopt;
    return Tr("Reactivating this record would reactivate its employees as well, and you are not authorized to "
              "update employees!",
              "Réactiver cet enregistrement réactiverait aussi ses employés, et vous n'êtes pas autorisé à mettre "
              "à jour les employés!");
}

void RequireUnitAccess(dao::Database db, UnitKind kind) {
    if (auto refusal = UnitAccessRefusal(db, kind)) throw AccessDenied(*refusal);
}

} // namespace structure
