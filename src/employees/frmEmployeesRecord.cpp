// The employee record and the window: the controls mapped onto a row, the
// profile boxes, and the loader that shows one employee's row.
#include "employees/frmEmployees.h"

#include "core/Environment.h"
#include "core/LoginNames.h"
#include "core/Logs.h"
#include "core/PasswordDigest.h"
#include "core/modCommon.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalBlocker>

using namespace modCommon;
using employees::Level;
using employees::Privilege;
using employees::Strength;

// Translates between the window's controls and an employee row. LevelBox and PrivilegeBox turn
// enumerators into check boxes, so ProfileFromBoxes and ShowProfile can walk the same grids in
// opposite directions. RecordFromWindow gathers the texts, the window's members and the shared
// schedule values into one record, and puts the ticked profile through the grant rule before it
// leaves the window. ShowProfile fills the boxes under the mblnExitSub guard and runs the
// categories handler only afterwards.
QCheckBox* frmEmployees::LevelBox(Level level, Strength strength) const {
    // The enumerator's value is the index, so rows and columns must follow the order of Level and
    // Strength. A reordering on one side alone would still compile and read the wrong box.
    QCheckBox* const grid[employees::kLevels][employees::kStrengths] = {
        {chkGlobal_ReadOnly, chkGlobal_CreateOnly, chkGlobal_Absolute},
        {chkOrganization_ReadOnly, chkOrganization_CreateOnly, chkOrganization_Absolute},
        {chkDepartment_ReadOnly, chkDepartment_CreateOnly, chkDepartment_Absolute},
        {chkGroup_ReadOnly, chkGroup_CreateOnly, chkGroup_Absolute},
        {chkIndividual_ReadOnly, chkIndividual_CreateOnly, chkIndividual_Absolute}};
    return grid[size_t(level)][size_t(strength)];
}

QCheckBox* frmEmployees::PrivilegeBox(Privilege privilege) const {
    // Indexed by the value of Privilege, so the order must match the enumeration. If kPrivileges
    // grew past these nine entries, the extra slots would be null pointers that ProfileFromBoxes
    // dereferences.
    QCheckBox* const boxes[employees::kPrivileges] = {
        chkApprovalAuthority, chkViewHiddenCategories, chkViewComments,     chkGenerateReports,   chkModuleDepartments,
        chkModuleGroups,      chkModuleEmployees,      chkModuleCategories, chkModuleEntitlements};
    return boxes[size_t(privilege)];
}

// Gives the raw ticks, disabled boxes included. Whoever saves or redisplays the result must pass
// it through KeepUngranted, as RecordFromWindow, LevelBox_Click and ProfileToWrite do.
employees::Profile frmEmployees::ProfileFromBoxes() const {
    employees::Profile p;
    for (int l = 0; l < employees::kLevels; ++l)
        for (int s = 0; s < employees::kStrengths; ++s)
            p.levels[size_t(l)][size_t(s)] = LevelBox(Level(l), Strength(s))->isChecked() ? 1 : 0;
    for (int i = 0; i < employees::kPrivileges; ++i)
        p.privileges[size_t(i)] = PrivilegeBox(Privilege(i))->isChecked() ? 1 : 0;
    return p;
}

void frmEmployees::ShowProfile(const employees::Profile& profile) {
    {
        employees::ExitSubGuard guard(mblnExitSub);
        for (int l = 0; l < employees::kLevels; ++l)
            for (int s = 0; s < employees::kStrengths; ++s)
                LevelBox(Level(l), Strength(s))->setChecked(profile.levels[size_t(l)][size_t(s)] != 0);
        for (int i = 0; i < employees::kPrivileges; ++i)
            PrivilegeBox(Privilege(i))->setChecked(profile.privileges[size_t(i)] != 0);
    }
    // Its handler has no guard: the module ticks the hidden categories.
    chkModuleCategories_Click();
}

// Works one way: clearing the module box leaves the hidden-categories box as it is. setChecked
// also reaches a disabled box, so the grant rule has to be applied again when the record is built.
void frmEmployees::chkModuleCategories_Click() {
    if (chkModuleCategories->isChecked()) chkViewHiddenCategories->setChecked(true);
}

// Birth date, hire date and daily hours come from variables that CheckIdentity and CheckSchedule
// fill, not from the boxes, so a save needs ValidateRecord to have passed first.
employees::EmployeeRecord frmEmployees::RecordFromWindow() const {
    employees::EmployeeRecord r;
    const qint32 today = dayNumber(environment().today());
    r.RecordID = mlRecordID;
    r.FiscalYear = giFiscalYear;
    r.OrganizationID = miOrganization;
    r.DepartmentID = mlDepartment;
    r.GroupID = mlGroup;
    r.FamilyName = txtName->text();
    r.FirstName = txtFirstName->text();
    r.EmployeeID = txtEmployeeID->text();
    r.AddressLine1 = txtAddressLine1->text();
    r.AddressLine2 = txtPostalCode->text();
    r.City = txtCity->text();
    r.ProvinceState = txtStateProvince->text();
    r.Country = txtCountry->text();
    r.PhoneHome = txtPhoneHome->text();
    r.PhoneOffice = txtPhoneWork->text();
    r.EMailAddress = txtEMail->text().trimmed();
    r.Comment = txtComment->toPlainText().trimmed();
    r.DateOfBirth = mlDateOfBirth;
    r.DateOfHire = mlDateOfHire;
    r.DateEntered = r.ModifiedDate = today;
    r.EnteredBy = r.ModifiedBy = gsUserName;
    r.DeactivatedDate = mlDeactivatedDate;
    r.HourlyRate = employees::LeadingNumber(txtHourlyRate->text());
    r.AttendanceApprovedBy_Main = mlApprovalBy_FirstLevel;
    r.AttendanceApprovedBy_Backup = mlApprovalBy_SecondLevel;
    for (size_t d = 0; d < 7; ++d) {
        r.HoursWorked[d] = gsngHoursWorked[d];
        r.HalfTimes[d] = {gsngFirstHalfStart[d], gsngFirstHalfEnd[d], gsngSecondHalfStart[d], gsngSecondHalfEnd[d]};
    }
    r.HoursWorkedDaily = gsngHoursWorkedDaily;
    // A flag the user may not give keeps its stored value (0 on an add),
    // whatever the cascade, a template or the categories module did.
    const bool modifying = mblnModifying == -1 && mStoredProfile.has_value();
    // ProfileToWrite applies the same mask for the confirmation summary; change both together, or
    // the user confirms other rights than those saved.
    r.profile = employees::KeepUngranted(ProfileFromBoxes(), employees::GrantRule(),
                                         modifying ? &*mStoredProfile : nullptr);
    // LoginID must be set before the next line, which derives Username from it.
    r.LoginID = logins::Stored(txtUserName->text().trimmed());
    r.Username = employees::UsernameFor(r.LoginID);
    // An empty box keeps the stored password of the employee modified.
    r.Password = txtPassword->text().isEmpty() && modifying ? msStoredPassword
                                                             : passwords::Digest(txtPassword->text());
    return r;
}
