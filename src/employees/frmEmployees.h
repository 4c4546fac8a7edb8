#pragma once
// The employee register window: four tabs (general information, working
// schedule, security profile, accessible modules) over the command row.
// Its operation state lives in EmployeeWindowState; the window mirrors it
// onto the controls. It connects around each of its data steps.
#include "core/LostAnswer.h"
#include "employees/ApproverRules.h"
#include "employees/EmployeeModify.h"
#include "employees/EmployeeRecord.h"
#include "employees/EmployeeWindowState.h"
#include "employees/WorkScheduleEditor.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class frmEmployees : public QDialog, public DataWindow, public employees::EmployeeWindowState {
    Q_OBJECT
public:
    explicit frmEmployees(QWidget* parent = nullptr);

    using Week = std::array<QComboBox*, 7>;
    using WeekBoxes = std::array<QLineEdit*, 7>;

    QTabWidget* sstEmployees;
    QLabel* lblFiscalYear;
    QLineEdit* txtFiscalYear;
    QPushButton *cmdListRecords, *cmdAdd, *cmdTransfer, *cmdModify, *cmdDeactivate, *cmdQuit, *cmdCancelOperation;

    // General information
    QLabel *lblOrganizations, *lblDepartments, *lblGroups;
    QListWidget *lstOrganizations, *lstDepartments, *lstGroups;
    QLabel *lblName, *lblFirstName, *lblEmployeeID;
    QLineEdit *txtName, *txtFirstName, *txtEmployeeID;
    QLabel *lblDateOfBirth, *lblBirthYear, *lblBirthMonth, *lblBirthDay;
    QComboBox *cboBirthYear, *cboBirthMonth, *cboBirthDay;
    QLabel *lblDateOfHire, *lblYearOfHire, *lblMonthOfHire, *lblDayOfHire;
    QComboBox *cboHireYear, *cboHireMonth, *cboHireDay;
    QLabel *lblDeactivatedDate, *lblDeactivatedYear, *lblDeactivatedMonth, *lblDeactivatedDay;
    QComboBox *cboDeactivatedYear, *cboDeactivatedMonth, *cboDeactivatedDay;
    QLabel *lblAddress, *lblCity, *lblStateProvince, *lblCountry, *lblPostalCode, *lblPhoneHome, *lblPhoneWork,
        *lblEMail, *lblHourlyRate, *lblComment;
    QLineEdit *txtAddressLine1, *txtCity, *txtStateProvince, *txtCountry, *txtPostalCode, *txtPhoneHome,
        *txtPhoneWork, *txtEMail, *txtHourlyRate;
    QPlainTextEdit* txtComment;

    // Working schedule
    QLabel *lblInstructionsSchedule, *lblFirstHalf, *lblSecondHalf, *lblDailyTotals;
    std::array<QLabel*, 7> lblWeekday{};
    std::array<QLabel*, 14> lblStartTime{}, lblEndTime{};
    Week cboFirstHalfStartTime{}, cboFirstHalfEndTime{}, cboSecondHalfStartTime{}, cboSecondHalfEndTime{};
    WeekBoxes txtTotalHours{}, txtTotalMinutes{};
    std::array<QLabel*, 7> lblTimeSeparator{};
    QCheckBox* chkIrregularHours;

    // Security profile
    QLabel *lblInstructionsSecurity, *lblUserName, *lblPassword, *lblApprovedBy_FirstLevel,
        *lblApprovedBy_SecondLevel;
    QLineEdit *txtUserName, *txtPassword;
    QCheckBox* chkApprovalAuthority;
    QComboBox *cboApprovedBy_FirstLevel, *cboApprovedBy_SecondLevel;
    QPushButton *cmdGetApprover1FromList, *cmdGetApprover2FromList;
    QLabel *lblReadOnly, *lblCreateOnly, *lblCreateModify, *lblLevelGlobal, *lblLevelOrganization,
        *lblLevelDepartment, *lblLevelGroup, *lblLevelEmployee;
    QCheckBox *chkGlobal_ReadOnly, *chkGlobal_CreateOnly, *chkGlobal_Absolute;
    QCheckBox *chkOrganization_ReadOnly, *chkOrganization_CreateOnly, *chkOrganization_Absolute;
    QCheckBox *chkDepartment_ReadOnly, *chkDepartment_CreateOnly, *chkDepartment_Absolute;
    QCheckBox *chkGroup_ReadOnly, *chkGroup_CreateOnly, *chkGroup_Absolute;
    QCheckBox *chkIndividual_ReadOnly, *chkIndividual_CreateOnly, *chkIndividual_Absolute;
    QCheckBox *chkViewHiddenCategories, *chkViewComments, *chkGenerateReports;

    // Accessible modules
    QCheckBox *chkModuleDepartments, *chkModuleGroups, *chkModuleEmployees, *chkModuleCategories,
        *chkModuleEntitlements;
    QLabel *lblModuleDepartments, *lblModuleDepartments_Info, *lblModuleGroups, *lblModuleGroups_Info,
        *lblModuleEmployees, *lblModuleEmployees_Info, *lblModuleCategories, *lblModuleCategories_Info,
        *lblModuleEntitlements, *lblModuleEntitlements_Info;

    // A transfer moved the employee whom the main window's calendar shows.
    bool mblnReloadCalendar = false;

    // The window asks the rights function itself, whatever path opened it:
    // the employees module and an open year. False: refused, not shown.
    bool Open();
    void Form_Load();
    // Reads the unit lists once per opening; a refused year closes the
    // window with its working values cleared (false).
    bool Form_Activate();
    void LoadCaptions();
    void LoadComboBoxes();
    void LoadRecords();

    void cmdQuit_Click();
    void cmdTransfer_Click();
    void cmdListRecords_Click();
    void cmdAdd_Click();
    // The add's steps: the template offered at the first click (the
    // approver combos then show the copied approvers), the template's
    // settings put into the form, and the save of the second click.
    void OfferTemplate();
    void CopyTemplate(const employees::EmployeeRecord& templateRow);
    void SaveNewEmployee();
    // The reminder to add the employee `added` to the next year too.
    void ShowNextYearReminder(const employees::EmployeeRecord& added);
    void cmdModify_Click();
    void cmdDeactivate_Click();
    // The first Modify or Deactivate click: the employee chosen in the
    // picker and loaded; false when none was chosen or the load refused.
    bool ChooseAndLoadEmployee();
    // The second Modify click: the checks, the summary, the rate question,
    // then the save in one transaction; the window is idle again after a
    // save or a refusal, and still modifying after a failure.
    void SaveModification();
    void cmdCancelOperation_Click();
    // The deactivation of the employee loaded on the window: the rights
    // asked again, the confirmation, the reason, the writes; the window is
    // idle again on every way out.
    void DeactivateLoadedEmployee();
    bool MayDeactivateLoaded();
    void sstEmployees_Click(int tab);
    void lstOrganizations_Click(int row);
    void lstDepartments_Click(int row);
    void lstGroups_Click(int row);

    // The working-schedule tab: its editor, and the handlers that feed it.
    employees::WorkScheduleEditor schedule;
    QComboBox* TimeBox(int day, employees::HalfBox box) const;
    void cboTime_Click(int day, employees::HalfBox box);
    void cboTime_GotFocus(int day, employees::HalfBox box);
    void cboTime_LostFocus(int day, employees::HalfBox box);
    void txtTotal_Change(int day);
    void txtTotal_LostFocus(int day, bool hoursBox);
    void chkIrregularHours_Click();
    // Puts the editor's times and totals of a day onto its boxes.
    void ShowScheduleDay(int day);

    // The record: the window's values as the row to write (the grant rule
    // applied to the profile), and one employee's row shown in the window.
    employees::EmployeeRecord RecordFromWindow() const;
    void LoadEmployeeRecord();
    // The employee being modified, loaded again from the idle state.
    void ShowEmployeeAgain();
    // The units, day length, approvers and week of a row onto the window,
    // as the loader and the template copy put them (a copied daily total
    // also counts as typed); the units as the row holds them, 0 included.
    void ShowUnitsApproversAndWeek(const employees::EmployeeRecord& r, bool totalsTyped);
    // The loaded employee's stored password digest, kept beside the
    // password box, whose own text stays empty; and his stored profile.
    QString msStoredPassword;
    std::optional<employees::Profile> mStoredProfile;
    // His stored rate at full precision: written back when the rate box
    // still shows what the loader put there.
    double mStoredHourlyRate = 0;
    // His row as loaded, which the save compares with the row as stored.
    std::optional<employees::EmployeeRecord> mLoadedRecord;

    // An add or modification of the window: the record it writes, the
    // password as typed (the digest is salted anew at each save). What the
    // add's write returned rides along, outside the comparison.
    struct Save {
        bool adding = false;
        employees::EmployeeRecord record;
        QString typedPassword;
        qint32 newRecordId = 0;
        QStringList reminder;
        bool operator==(const Save& o) const {
            return adding == o.adding && record == o.record && typedPassword == o.typedPassword;
        }
    };
    Save SaveOfWindow(bool adding) const;
    // The save whose answer was lost and could not be read back, looked for
    // before the next save of the same entry writes anything.
    lostanswer::Pending<Save> mPending;
    // Before `save` writes: true when nothing may be written now (told
    // here, after `completed` ran with the kept save and the note when it
    // was found saved).
    bool SettleEarlierSave(const Save& save,
                           const std::function<void(const Save& kept, const QString& note)>& completed);
    // What follows an add the database holds (`note`: what reading back
    // found after a lost answer).
    void AfterAdd(const Save& added, const QString& note);
    void AfterModification(const QString& note);
    // Before the window lets the kept save go (cancelled, another employee
    // chosen): read back and done with; true when it was found saved (what
    // follows it ran, the window idle again).
    bool SettleKeptSave();

    QCheckBox* LevelBox(employees::Level level, employees::Strength strength) const;
    QCheckBox* PrivilegeBox(employees::Privilege privilege) const;
    employees::Profile ProfileFromBoxes() const;
    // Sets every profile box (no handler runs but the categories module's).
    void ShowProfile(const employees::Profile& profile);
    void chkModuleCategories_Click();

    // The rights and approvers editor.
    void ApplyGrantRule();
    void LevelBox_Click(employees::Level level, employees::Strength strength);
    QComboBox* ApproverBox(employees::ApproverLevel level) const;
    qint32& ApproverMember(employees::ApproverLevel level);
    void cboApprovedBy_Change(employees::ApproverLevel level);
    void cboApprovedBy_Click(employees::ApproverLevel level, int index);
    void cmdGetApproverFromList_Click(employees::ApproverLevel level);
    // A stale employee list rebuilt on the open connection, before a reader.
    void RefreshEmployeesListWithHourglass();

    // The checks before a save, in their order; mblnRecordValidated is -1
    // when every one passed. Then the summary: -1 again only on Yes.
    void ValidateRecord();
    void ApproveRecord();
    // The profile the save will write, for the summary: in a modification
    // the flags the user may not grant as the row holds them now.
    employees::Profile ProfileToWrite();

    // Brings a control forward for correction; kept for tests, since an
    // offscreen window has no focus to read back.
    void RequestFocus(QWidget* control);
    QWidget* mFocusRequest = nullptr;
    // Leaving a box: names capitalised; login, password and postal code in
    // upper case; the rate in two decimals.
    void LeaveBox(QLineEdit* box);

    // Every box of the three profile tabs and the schedule's irregular box.
    std::vector<QCheckBox*> ProfileCheckBoxes() const;
    // The fifteen text boxes (the comment included).
    std::vector<QWidget*> TextBoxes() const;
    // Puts the state onto the controls: enabled commands and inputs,
    // captions, unit list highlights, approver combos.
    void ShowState();

protected:
    bool ReadDepartmentOrganization(qint32 department, qint16& organization) override;
    bool ReadGroupUnits(qint32 group, qint16& organization, qint32& department) override;
    void LoadApprovedBy() override;
    // Whether the last LoadApprovedBy read the candidates (told otherwise).
    bool approversRead_ = false;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGeneralTab(QWidget* tab);
    void BuildScheduleTab(QWidget* tab);
    void BuildSecurityTab(QWidget* tab);
    void BuildModulesTab(QWidget* tab);
    void ConnectHandlers();
    void ConnectScheduleHandlers();
    void ConnectInputRules();
    void ConnectRightsHandlers();
    void ClearInputs();
    // Every input and member as the idle state has them, the operation ended.
    void ReturnToIdle();
    void ShowReadError(const dao::DaoError& error);
    void ShowLoadedRecord(const employees::EmployeeRecord& r);
    void ShowLoadedApprovers(QString& sql);
    void LoadFailed(const dao::DaoError& error, const QString& sql);
    // "... was deactivated on ... by ...!" for the employee on the window.
    void ShowDeactivatedRefusal(qint32 deactivatedDate, const QString& deactivatedBy);
    // Tells why the modification was refused; false when it was not.
    bool ReportModifyRefusal(const employees::ModifyResult& result);
    void ModifyFailed(const dao::DaoError& error, const QString& statement);
    void Refuse(const QString& text, QWidget* focus, int tab = -1);
    bool Ask(const QString& title, const QString& text, int picture, QWidget* focusOnNo);
    void RefuseOnError(const dao::DaoError& error, QWidget* focus);
    bool CheckIdentity();
    bool CheckSchedule();
    bool CheckTypedTotals();
    bool CheckLogin();
    bool CheckNamesAndUnit();
    // The same-names question (tab 0, the family name on No).
    bool AskAboutSameNames();
    // The check the last validation passed without asking, for the save to
    // ask again under the writers' lock; none once the question was asked.
    std::optional<employees::NamesQuery> mUnaskedNames;
    bool CheckContactAndApprovers();
    void RefuseApproverChoice(employees::ApproverLevel level, const employees::ApproverRefusal& refusal);
    bool loaded_ = false;
};

namespace employees {
// The employee picker of a modification or deactivation (the main
// window's selector in its employee-to-edit mode): the chosen RecordID,
// 0 when closed without a choice.
std::function<qint32(QWidget* parent)>& EmployeePicker();

// Opens the window modally when it agrees to open (the main window's menu
// and first-use guidance); the caller suspends its timer work around it.
// `reloadCalendar` is set when a transfer moved the employee whom the
// main window's calendar shows.
int ShowEmployeesWindow(QWidget* parent, bool* reloadCalendar = nullptr);
} // namespace employees
