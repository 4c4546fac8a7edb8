#include "structure/UnitAccess.h"

#include "core/modCommon.h"
#include "ui/MessageBox.h"

using namespace modCommon;

namespace structure {

namespace {

bool hasModuleRight(UnitKind kind) {
    switch (kind) {
    case UnitKind::Organization: return giAccessToOrganizationsModule == 1;
    case UnitKind::Department: return giAccessToDepartmentsModule == 1;
    case UnitKind::Group: return giAccessToGroupsModule == 1;
    }
    return false;
}

QString unitsName(UnitKind kind) {
    switch (kind) {
    case UnitKind::Organization: return Tr("organizations", "organisations");
    case UnitKind::Department: return Tr("departments", "départements");
    case UnitKind::Group: return Tr("groups", "groupes");
    }
    return {};
}

} // namespace

std::optional<QString> UnitAccessRefusal(dao::Database db, UnitKind kind) {
    if (!hasModuleRight(kind))
        return Tr("You are not authorized to update the list of ", "Vous n'êtes pas autorisé à mettre à jour la liste des ") +
               unitsName(kind) + QStringLiteral("!");
    const QVariant closed =
        db.Scalar(QStringLiteral("SELECT ClosedDate FROM FiscalYears WHERE RecordID = ?"), {giFiscalYear});
    if (closed.isNull() || closed.toInt() != 0)
        return Tr("Fiscal year ", "L'année fiscale ") + gsFiscalYear +
               Tr(" is closed: its list of ", " est fermée: sa liste des ") + unitsName(kind) +
               Tr(" can no longer be updated!", " ne peut plus être mise à jour!");
    return std::nullopt;
}

std::optional<QString> EmployeeReactivationRefusal() {
    if (giAccessToEmployeesModule == 1) return std::nullopt;
    return Tr("Reactivating this record would reactivate its employees as well, and you are not authorized to "
              "update employees!",
              "Réactiver cet enregistrement réactiverait aussi ses employés, et vous n'êtes pas autorisé à mettre "
              "à jour les employés!");
}

void RequireUnitAccess(dao::Database db, UnitKind kind) {
    if (auto refusal = UnitAccessRefusal(db, kind)) throw AccessDenied(*refusal);
}

} // namespace structure
