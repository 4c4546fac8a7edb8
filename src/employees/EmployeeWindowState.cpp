/*
 * Holds the employee window's state: which operation runs, which commands and lists are enabled,
 * and which units are chosen. The Begin methods open an operation, the EmployeeLoaded methods
 * enable its final command once a row is there, and CancelOperation returns to the idle state.
 * Unit clicks keep the three lists and their id members in step, clearing what lies below the
 * chosen unit and filling in what lies above. Flags follow the convention -1 for true and 0 for
 * false, and mblnExitSub at -1 makes the click handlers return at once.
 */
#include "employees/EmployeeWindowState.h"

#include <utility>

#include "core/modCommon.h"
#include "ui/MessageBox.h"

using namespace modCommon;

namespace employees {

// Moves the highlight without running a click handler, so the members below the unit are not
// cleared. An unknown id leaves the previous highlight and returns false.
bool UnitList::highlight(qint64 id) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id != id) continue;
        selected = int(i);
        return true;
    }
    return false;
}

// Adding has no flag of its own: it is recognised by Add being available while Modify is not. The
// two flags are tested first because EmployeeLoadedForModify turns Modify back on during a
// modification.
EmployeeWindowState::Operation EmployeeWindowState::operation() const {
    if (mblnModifying == -1) return Operation::Modifying;
    if (mblnDeactivating == -1) return Operation::Deactivating;
    if (commands.add && !commands.modify) return Operation::Adding;
    return Operation::Idle;
}

QString EmployeeWindowState::addCaption() const {
    return operation() == Operation::Adding ? Tr("SAVE", "Sauvegarder") : Tr("Add", "Ajouter");
}

// After BeginModify the button still reads "Modify"; it becomes "UPDATE" when
// EmployeeLoadedForModify turns the command on.
QString EmployeeWindowState::modifyCaption() const {
    return operation() == Operation::Modifying && commands.modify ? Tr("UPDATE", "Enregistrer")
                                                                  : Tr("Modify", "Modifier");
}

// Clears the members of the current employee and the confirmations given for him. The lists, the
// reach and the active count stay, so the own units must be put back afterwards with
// restoreOwnUnits.
void EmployeeWindowState::ResetVariables() {
    mblnRecordValidated = 0;
    mblnExitSub = 0;
    mblnUnloadForm = 0;
    mlDepartment = 0;
    mlGroup = 0;
    miOrganization = 0;
    mlDeactivatedDate = 0;
    mlDateOfBirth = 0;
    mlDateOfHire = 0;
    mlRecordID = 0;
    mlApprovalBy_FirstLevel = 0;
    mlApprovalBy_SecondLevel = 0;
    mblnNoDepartmentAccepted = 0;
    mblnNoEMailAccepted = 0;
    mblnScheduleMismatchAccepted = 0;
    mblnNoApproverAccepted = 0;
    mblnScheduleEdited = 0;
    gsngHoursWorkedDaily = 0;
    mblnModifying = 0;
    mblnDeactivating = 0;
    mlNewRecordID = 0;
    msngHourlyRate = 0;
    for (size_t day = 0; day < 7; ++day) {
        gsngFirstHalfEnd[day] = 0;
        gsngFirstHalfStart[day] = 0;
        gsngSecondHalfEnd[day] = 0;
        gsngSecondHalfStart[day] = 0;
        gsngHoursWorked[day] = 0;
        gblnHoursTyped[day] = 0;
    }
}

void EmployeeWindowState::CancelOperation() {
    // Comes first because it zeroes the unit members that the later steps fill in again.
    ResetVariables();
    approverCandidates.clear();
    inputsEnabled = false;
    rightsEnabled = false;
    commands = Commands{};
    {
        ExitSubGuard guard(mblnExitSub);
        // A list of several entries loses its highlight unless it is the
        // user's own unit.
        if (reach.organization == 0 && organizations.entries.size() > 1) organizations.selected = -1;
        if (reach.department == 0 && departments.entries.size() > 1) departments.selected = -1;
        if (reach.group == 0 && groups.entries.size() > 1) groups.selected = -1;
    }
    // A highlighted single entry gets its member back, as at the opening.
    selectSingleEntries();
    // Must follow the clicks, since choosing an organisation sets the department and group to 0.
    restoreOwnUnits();
    organizations.enabled = departments.enabled = groups.enabled = false;
}

void EmployeeWindowState::TakeUnitLists(const UnitLists& lists) {
    {
        ExitSubGuard guard(mblnExitSub);
        organizations.entries = lists.organizations;
        departments.entries = lists.departments;
        groups.entries = lists.groups;
        organizations.selected = departments.selected = groups.selected = -1;
        // A lone organisation is taken at once, so its id is set even when the return below skips
        // the clicks.
        miOrganization = organizations.entries.size() == 1 ? qint16(organizations.entries.front().id) : 0;
        mlActiveEmployees = lists.activeEmployees;
    }
    // Without organisations or departments no entry is selected and the own units are not
    // restored.
    if (organizations.entries.empty() || departments.entries.empty()) return;
    selectSingleEntries();
    restoreOwnUnits();
}

// Runs from the top down because an organisation click clears the department and group, and a
// department click clears the group. In the reverse order the lower choices would be lost.
void EmployeeWindowState::selectSingleEntries() {
    if (organizations.entries.size() == 1) lstOrganizations_Click(0);
    if (departments.entries.size() == 1) lstDepartments_Click(0);
    if (groups.entries.size() == 1) lstGroups_Click(0);
}

// Also covers a failed unit read during the clicks, which leaves the department or group at 0. A
// reach of 0 means no limit and changes nothing.
void EmployeeWindowState::restoreOwnUnits() {
    if (reach.department != 0) mlDepartment = reach.department;
    if (reach.group != 0) mlGroup = reach.group;
    if (reach.organization != 0) miOrganization = reach.organization;
}

// Leaves commands.add as it is; turning Modify off is what makes operation() report Adding,
// provided Add was available.
void EmployeeWindowState::BeginAdd() {
    commands.modify = commands.transfer = commands.deactivate = commands.listRecords = commands.quit = false;
    commands.cancel = commands.approverPickers = true;
    inputsEnabled = rightsEnabled = true;
    // The user's reach decides which lists place the new employee.
    organizations.enabled = reach.organization == 0;
    // An own group also fixes the department, so either limit locks this list. A reach of
    // organisation 3 alone locks the organisations and leaves departments and groups open.
    departments.enabled = reach.department == 0 && reach.group == 0;
    groups.enabled = reach.group == 0;
}

// The inputs are not enabled yet: that waits for EmployeeLoadedForModify, so nothing can be saved
// before a row is loaded.
void EmployeeWindowState::BeginModify() {
    mblnModifying = -1;
    commands.add = commands.modify = commands.deactivate = commands.transfer = commands.listRecords =
        commands.quit = false;
    commands.cancel = commands.approverPickers = true;
}

void EmployeeWindowState::EmployeeLoadedForModify() {
    commands.modify = true;
    inputsEnabled = rightsEnabled = true;
}

// Unlike a modification, this closes the approver pickers, and loading the employee enables the
// command but not the inputs.
void EmployeeWindowState::BeginDeactivate() {
    mblnDeactivating = -1;
    commands.add = commands.modify = commands.deactivate = commands.transfer = commands.listRecords =
        commands.quit = false;
    commands.cancel = true;
    commands.approverPickers = false;
}

void EmployeeWindowState::EmployeeLoadedForDeactivate() { commands.deactivate = true; }

void EmployeeWindowState::lstOrganizations_Click(int index) {
    if (mblnExitSub == -1 || organizations.entries.empty() || index < 0) return;
    organizations.selected = index;
    ExitSubGuard guard(mblnExitSub);
    miOrganization = qint16(organizations.selectedId());
    // The lower units and both approvers belonged to the former organisation, so they are dropped
    // before the candidates are loaded for the new one.
    mlDepartment = mlGroup = mlApprovalBy_FirstLevel = mlApprovalBy_SecondLevel = 0;
    departments.selected = groups.selected = -1;
    LoadApprovedBy();
}

// Sets the department, then looks up its organisation, so a user may start from the department
// without choosing an organisation first.
void EmployeeWindowState::lstDepartments_Click(int index) {
    if (mblnExitSub == -1 || departments.entries.empty() || index < 0) return;
    departments.selected = index;
    ExitSubGuard guard(mblnExitSub);
    mlDepartment = qint32(departments.selectedId());
    mlGroup = mlApprovalBy_FirstLevel = mlApprovalBy_SecondLevel = 0;
    groups.selected = -1;
    unitReadFailed = false;
    ReadDepartmentOrganization(mlDepartment, miOrganization);
    // exchange reads the failure flag and clears it in one step, so a later click does not see it.
    // On failure the choice is undone and the approvers are not reloaded.
    if (std::exchange(unitReadFailed, false)) {
        mlDepartment = 0;
        departments.selected = -1;
        return;
    }
    LoadApprovedBy();
    if (organizations.entries.size() > 1) organizations.highlight(miOrganization);
}

// Works upwards from the group: both parents are read into the members first, then the lists are
// highlighted to match, and the approvers are loaded last, when all three units are known.
void EmployeeWindowState::lstGroups_Click(int index) {
    if (mblnExitSub == -1 || groups.entries.empty() || index < 0) return;
    groups.selected = index;
    ExitSubGuard guard(mblnExitSub);
    mlGroup = qint32(groups.selectedId());
    mlApprovalBy_FirstLevel = mlApprovalBy_SecondLevel = 0;
    if (departments.entries.size() == 1) departments.selected = 0;
    unitReadFailed = false;
    ReadGroupUnits(mlGroup, miOrganization, mlDepartment);
    if (std::exchange(unitReadFailed, false)) {
        mlGroup = 0;
        groups.selected = -1;
        return;
    }
    // highlight is used instead of the click handler, which would clear the group just chosen.
    if (departments.entries.size() > 1) departments.highlight(mlDepartment);
    if (organizations.entries.size() == 1)
        organizations.selected = 0;
    else if (organizations.entries.size() > 1)
        organizations.highlight(miOrganization);
    LoadApprovedBy();
}

bool EmployeeWindowState::ShowsModulesNotice(int tab) const {
    // The name is compared in upper case, so "admin" and "Admin" count as the administrator and
    // get no notice.
    return tab == 3 && gsUserName.toUpper() != QLatin1String("ADMIN");
}

// These bodies leave their outputs unchanged. The click handlers ignore the returned value and
// look at unitReadFailed, so with these bodies the choice stands and the parent units keep their
// values.
bool EmployeeWindowState::ReadDepartmentOrganization(qint32, qint16&) { return false; }
bool EmployeeWindowState::ReadGroupUnits(qint32, qint16&, qint32&) { return false; }
void EmployeeWindowState::LoadApprovedBy() {}

// Reads the language and the administrator's name at each call, so a change to either shows the
// next time the notice is built.
NoticeTexts ModulesNotice() {
    const bool english = gblnEnglish == -1;
    return {english ? QStringLiteral("FOR YOUR INFORMATION:") : QStringLiteral("POUR VOTRE INFORMATION:"),
            english ? QStringLiteral("The system administrator (") + gsAdministratorName +
                          QStringLiteral(") is the only user authorized to grant these privileges.")
                    : QStringLiteral("L'administrateur du système (") + gsAdministratorName +
                          QStringLiteral(") est le seul usager ayant le pouvoir d'accorder ces privilèges.")};
}

} // namespace employees
