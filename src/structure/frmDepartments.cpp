/*
 * Supplies what is particular to departments in a window whose general behaviour comes from
 * ChildUnitWindow: the two lists, the texts, the validation and the two database writes. The
 * chosen organisation and its text live in fields of the base class, which this class reads under
 * its own names, so both sides see one state. Names pass through check before a write makes sense,
 * and the confirmation texts show the same names and organisation. Lists and writes work on the
 * database handle they are given and keep no connection of their own.
 */
#include "structure/frmDepartments.h"

#include "core/modCommon.h"
#include "structure/UnitValidation.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace modCommon;
using namespace structure;

// The base is constructed first, so parentList_ can be copied here. lstOrganizations is a second
// pointer to the same list, not a reference: pointing parentList_ at another widget later would
// leave this one behind.
frmDepartments::frmDepartments(QWidget* parent)
    : ChildUnitWindow(UnitKind::Department, "frmDepartments", "lstOrganizations", parent),
      lstOrganizations(parentList_) {}

void frmDepartments::LoadCaptions() {
    setWindowTitle(Tr("Departments", "Départements"));
    lblOrganization->setText(Tr("List of organizations under which departments are grouped ",
                                "Liste des organisations sous lesquelles les départements sont répertoriés "));
    // The word "optional" goes with the name in the other language: an English user sees it on the
    // French name, a French user on the English name. Both labels therefore change together.
    lblEnglishName->setText(Tr("Department's English name", "Nom anglais du département (facultatif)"));
    lblFrenchName->setText(Tr("Department's French name (optional)", "Nom français du département"));
    // Both languages are handed over here, without Tr, so the choice between them is made inside
    // LoadButtonCaptions.
    LoadButtonCaptions("Select the department to be modified / deactivated in this list",
                       "Sélectionnez le département à être modifié / désactivé dans ce menu déroulant");
    lstOrganizations->setToolTip(Tr("Select the organization under which a department belongs from this list",
                                    "Sélectionnez l'organisation sous laquelle le département est répertorié à "
                                    "l'intérieur de cette liste"));
}

std::vector<UnitEntry> frmDepartments::readParents(dao::Database db) {
    return ListOrganizations(db, giFiscalYear, english(), true);
}

// Passing false does not ask for an unfiltered list: it selects UnderActiveOrganizations in place
// of Active. The year and language are read from the globals at each call, so a list already
// filled does not follow a later change of either.
std::vector<UnitEntry> frmDepartments::readUnits(dao::Database db, bool activeOnly) {
    return ListDepartments(db, giFiscalYear, english(),
                           activeOnly ? DepartmentList::Active : DepartmentList::UnderActiveOrganizations);
}

// The year and the exclamation mark are joined on after Tr has chosen the language, so each text
// must end in a space. With a year of "2024" the English message ends in "fiscal year 2024!".
QString frmDepartments::noParentText() const {
    return Tr("Before you can update your list of departments you must first set up at least one organization in "
              "fiscal year ",
              "Avant de pouvoir mettre à jour votre liste de départements vous devez d'abord créer au moins une "
              "organisation dans l'année fiscale ") +
           gsFiscalYear + QStringLiteral("!");
}

qint32 frmDepartments::parentOf(const RowState& row) const {
    return row.value(QStringLiteral("OrganizationID")).toInt();
}

// Takes the names straight from the text boxes, whereas addUnit and modifyUnit get them as
// arguments. The identifier and the records go along so the names can be judged against the rows
// already read.
Validation frmDepartments::check() const {
    return ValidateDepartment(txtEnglishName->text(), txtFrenchName->text(), miOrganizationID, records(), miRecordID);
}

// The user's own language comes first in the list of names, so the order of en and fr differs
// between the branches. A line added to one branch must be added to the other by hand.
QString frmDepartments::addConfirmation(const QString& en, const QString& fr) const {
    return english() ? QStringLiteral("Add the following department to your database?") + kBreak + kBreak +
                           QStringLiteral("Organization:") + kTab + kTab + msOrganization + kBreak +
                           QStringLiteral("Department English name: ") + kTab + en + kBreak +
                           QStringLiteral("Department French name:  ") + kTab + fr
                     : QStringLiteral("Souhaitez-vous ajouter le département suivant dans votre  banque de données?") +
                           kBreak + kBreak + QStringLiteral("Organisation:") + kTab.repeated(3) + msOrganization +
                           kBreak + QStringLiteral("Nom français du département: ") + kTab + fr + kBreak +
                           QStringLiteral("Nom anglais du département:  ") + kTab + en;
}

// Shows the values about to be written, not the old ones. The organisation line uses
// msOrganization, so after another organisation is chosen it names the new one.
QString frmDepartments::renameConfirmation(const QString& en, const QString& fr) const {
    return english() ? QStringLiteral("Record the following modifications?") + kBreak + kBreak +
                           QStringLiteral("Organization (Division): ") + kTab + msOrganization + kBreak +
                           QStringLiteral("Department English name: ") + kTab + en + kBreak +
                           QStringLiteral("Department French name:  ") + kTab + fr
                     : QStringLiteral("Souhaitez-vous sauvegarder les modifications suivantes:") + kBreak + kBreak +
                           QStringLiteral("Organisation (division):") + kTab + kTab + msOrganization + kBreak +
                           QStringLiteral("Nom français du département: ") + kTab + fr + kBreak +
                           QStringLiteral("Nom anglais du département:  ") + kTab + en;
}

// The first name is the department being moved and the second its destination. Moving «Payroll» to
// «Finance» says that the groups and employees of «Payroll» will be assigned to «Finance».
QString frmDepartments::moveWarning() const {
    return english()
               ? QStringLiteral("You are moving «") + chosenUnitName() +
                     QStringLiteral("» under a new organization! If you proceed with this modification, all the "
                                    "groups and employees currently associated to this department will be assigned "
                                    "to «") +
                     selectedParentName() + QStringLiteral("» as well.") + kBreak + kBreak +
                     QStringLiteral("Do you wish to proceed with this modification?")
               : QStringLiteral("Vous êtes sur le point d'assigner «") + chosenUnitName() +
                     QStringLiteral("» à une nouvelle organisation! Si vous effectuez cette modification tous les "
                                    "groupes et employé(e)s présentement liés à ce département seront également "
                                    "regroupés sous «") +
                     selectedParentName() + QStringLiteral("».") + kBreak + kBreak +
                     QStringLiteral("Souhaitez-vous effectuer cette modification?");
}

QString frmDepartments::addedText() const {
    return Tr("The new department has been added to your database.",
              "Le nouveau département a été ajouté dans votre banque de données.");
}

// The final 0 stands where modifyUnit passes miRecordID, because a new department has no
// identifier yet.
void frmDepartments::addUnit(dao::Database db, qint32 parentId, const QString& en, const QString& fr) {
    AddDepartment(db, parentId, en, fr, WriteContext::current(), UnitNamesCheck(UnitKind::Department, en, fr, 0));
}

// A rename and a move go through this one call, the latter being a different parentId. asRead_
// carries the row as it was read, so it must still belong to the department in miRecordID.
void frmDepartments::modifyUnit(dao::Database db, qint32 parentId, const QString& en, const QString& fr) {
    ModifyDepartment(db, miRecordID, parentId, en, fr, asRead_, WriteContext::current(),
                     UnitNamesCheck(UnitKind::Department, en, fr, miRecordID));
}

// The texts are matched by position and share one type, so swapping two would still compile. The
// fifth begins with a comma because it continues a sentence and cannot stand alone.
UnitWindow::Texts frmDepartments::kindTexts() const {
    return composeTexts(
        Tr("DEPARTMENT INACTIVE:", "DÉPARTEMENT INACTIF:"),
        Tr("The selected department is currently inactive. In order to modify it, you must first re-activate it.",
           "Le département sélectionné est inactif. Avant de pouvoir le modifier vous devrez d'abord le "
           "réactiver."),
        Tr("NOTE: Reactivating a department will cause all the groups and employees within it to be "
           "reactivated as well!",
           "N.B.: En réactivant un département vous réactivez en même temps tous les groupes et les employés "
           "à l'intérieur de ce département."),
        Tr("A department cannot be deactivated as long as there are employees associated to it!",
           "Vous ne pouvez désactiver un département s'il contient des employés actifs!"),
        Tr(", you must first deactivate or transfer all its employees to another department.",
           ", vous devrez d'abord désactiver ou transférer tous les employés contenus dans ce département."),
        Tr("The selected department and all associated records have been deactivated.",
           "Le département sélectionné et tous les enregistrements qui en découlent ont été désactivés."));
}
