/*
 * Adapts the general window for units that belong to a parent to groups, whose parent is a
 * department. The base class holds the controls and the current choice; the overrides here give it
 * the lists to show, the wording, the check of what was entered and the calls that write. The
 * department chosen is state shared with the base, reached here through references such as
 * miDepartmentID and msDepartment, so a change on either side is seen by both. Reads use the
 * displayed fiscal year, and texts are picked in the user's language when they are asked for.
 */
#include "structure/frmGroups.h"

#include "core/modCommon.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace modCommon;
using namespace structure;

// lstDepartments is a second name for the list the base constructor has already made, not another
// widget; the base is built first, so the pointer is ready to copy.
frmGroups::frmGroups(QWidget* parent)
    : ChildUnitWindow(UnitKind::Group, "frmGroups", "lstDepartments", parent), lstDepartments(parentList_) {}

void frmGroups::LoadCaptions() {
    setWindowTitle(Tr("Groups", "Groupes"));
    lblOrganization->setText(Tr("List of departments under which groups may be defined ",
                                "Liste des départements sous lesquels les groupes sont répertoriés "));
    // The name in the other language is the one marked optional: the French name in the English
    // window, the English name in the French one.
    lblEnglishName->setText(Tr("Group's English name", "Nom anglais du groupe (facultatif)"));
    lblFrenchName->setText(Tr("Group's French name (optional)", "Nom français du groupe"));
    LoadButtonCaptions("Select the group to be modified / deactivated in this list",
                       "Sélectionnez le groupe à être modifié / désactivé dans ce menu déroulant");
    lstDepartments->setToolTip(Tr("Select the department under which a group belongs from this list",
                                  "Sélectionnez le département sous lequel le groupe est répertorié à l'intérieur de "
                                  "cette liste"));
}

// Inactive departments are left out, so a group cannot be added or moved under one.
std::vector<UnitEntry> frmGroups::readParents(dao::Database db) {
    return ListDepartments(db, giFiscalYear, english(), DepartmentList::Active);
}

// Even the wider list keeps to active departments, in step with readParents; a group listed here
// therefore has a parent that can be selected.
std::vector<UnitEntry> frmGroups::readUnits(dao::Database db, bool activeOnly) {
    return ListGroups(db, giFiscalYear, english(), activeOnly ? GroupList::Active : GroupList::UnderActiveDepartments);
}

// Both sentences end in a blank because the fiscal year and an exclamation mark are joined on; a
// translation must keep the year last.
QString frmGroups::noParentText() const {
    return Tr("Before you can update your list of groups you must first set up at least one department in fiscal "
              "year ",
              "Avant de pouvoir mettre à jour votre liste de groupes vous devez d'abord créer au moins un département "
              "dans l'année fiscale ") +
           gsFiscalYear + QStringLiteral("!");
}

// The column is looked up by its text at run time, so a misspelt name would still compile and
// yield no department.
qint32 frmGroups::parentOf(const RowState& row) const { return row.value(QStringLiteral("DepartmentID")).toInt(); }

// Passes the names as they stand in the boxes, untrimmed, together with the department currently
// chosen in the base.
Validation frmGroups::check() const {
    return ValidateGroup(txtEnglishName->text(), txtFrenchName->text(), miDepartmentID);
}

// The parameters come as English then French in both languages, but the French text lists the
// French name first. Both are plain strings, so a swap would compile and go unnoticed until read.
// The tabs line the values up in the message.
QString frmGroups::addConfirmation(const QString& en, const QString& fr) const {
    return english() ? QStringLiteral("Add the following group to your database?") + kBreak + kBreak +
                           QStringLiteral("Department:") + kTab + kTab + msDepartment + kBreak +
                           QStringLiteral("Group English name: ") + kTab + en + kBreak +
                           QStringLiteral("Group French name:  ") + kTab + fr
                     : QStringLiteral("Souhaitez-vous ajouter le groupe suivante dans votre  banque de données?") +
                           kBreak + kBreak + QStringLiteral("Département:") + kTab + kTab + msDepartment + kBreak +
                           QStringLiteral("Nom français du groupe: ") + kTab + fr + kBreak +
                           QStringLiteral("Nom anglais du groupe:  ") + kTab + en;
}

// Has the same layout as addConfirmation, including the reversed order of names in French; a
// change to one usually belongs in the other.
QString frmGroups::renameConfirmation(const QString& en, const QString& fr) const {
    return english() ? QStringLiteral("Record the following modifications?") + kBreak + kBreak +
                           QStringLiteral("Department:") + kTab + kTab + msDepartment + kBreak +
                           QStringLiteral("Group English name:") + kTab + en + kBreak +
                           QStringLiteral("Group French name:  ") + kTab + fr
                     : QStringLiteral("Souhaitez-vous sauvegarder les modifications suivantes:") + kBreak + kBreak +
                           QStringLiteral("Département:") + kTab + kTab + msDepartment + kBreak +
                           QStringLiteral("Nom français du groupe:") + kTab + fr + kBreak +
                           QStringLiteral("Nom anglais du groupe:  ") + kTab + en;
}

// Names the group first and the department it is going to second. The employees move along with
// the group, which is why this is asked separately from the renaming.
QString frmGroups::moveWarning() const {
    return english()
               ? QStringLiteral("You are moving «") + chosenUnitName() +
                     QStringLiteral("» under a new department! If you proceed with this modification, all the "
                                    "employees currently associated to this group will be assigned to «") +
                     selectedParentName() + QStringLiteral("» as well.") + kBreak + kBreak +
                     QStringLiteral("Do you wish to proceed with this modification?")
               : QStringLiteral("Vous êtes sur le point d'assigner «") + chosenUnitName() +
                     QStringLiteral("» à un nouveau département! Si vous effectuez cette modification tous les "
                                    "employés présentement liés à ce groupe seront également regroupés sous «") +
                     selectedParentName() + QStringLiteral("».") + kBreak + kBreak +
                     QStringLiteral("Souhaitez-vous effectuer cette modification?");
}

QString frmGroups::addedText() const {
    return Tr("The new group has been added to your database.",
              "Le nouveau groupe a été ajouté dans votre banque de données.");
}

// Uses the parent handed in rather than miDepartmentID, and takes the write context at the moment
// of writing.
void frmGroups::addUnit(dao::Database db, qint32 parentId, const QString& en, const QString& fr) {
    AddGroup(db, parentId, en, fr, WriteContext::current());
}

// Renaming and moving are one call: a parentId other than the present department moves the group.
// Besides the new values it needs miRecordID, which says which group is meant, and asRead_, the
// state the window holds from reading it.
void frmGroups::modifyUnit(dao::Database db, qint32 parentId, const QString& en, const QString& fr) {
    ModifyGroup(db, miRecordID, parentId, en, fr, asRead_, WriteContext::current());
}

// The texts are told apart by position alone, so their order must stay as composeTexts expects.
// The fifth opens with a comma because it continues a sentence begun elsewhere.
UnitWindow::Texts frmGroups::kindTexts() const {
    return composeTexts(
        Tr("GROUP INACTIVE:", "GROUPE INACTIF:"),
        Tr("The selected group is currently inactive. In order to modify it, you must first re-activate it.",
           "Le groupe sélectionné est inactif. Avant de pouvoir le modifier vous devrez d'abord le réactiver."),
        Tr("NOTE: Reactivating a group will cause all employees within it to be reactivated as well!",
           "N.B.: En réactivant un groupe vous réactivez en même temps tous les employés à l'intérieur de ce "
           "groupe."),
        Tr("A group cannot be deactivated as long as there are employees associated to it!",
           "Vous ne pouvez désactiver un groupe s'il contient des employés actifs!"),
        Tr(", you must first deactivate or transfer all its employees to another group.",
           ", vous devrez d'abord désactiver ou transférer tous les employés contenus dans ce groupe."),
        Tr("The selected group and all associated employee records have been deactivated.",
           "Le groupe sélectionné et tous les employés qui en font partie ont été désactivés."));
}
