/*
 * Runs the employee window: opening it, filling its lists and combos, and copying its operation
 * state onto the controls. ShowEmployeesWindow drives the opening in a fixed order: Open checks
 * rights, Form_Load fills the combos, Form_Activate reads the unit lists, and only then is the
 * window shown modally. The inherited EmployeeWindowState holds the unit lists and the command
 * flags; handlers change that state first and then call ShowState, which pushes it to the widgets.
 * Database reads are bracketed by ConnectToDatabase and DisconnectFromDatabase, with read errors
 * caught in between so that the connection is still closed.
 */
#include "employees/frmEmployees.h"

#include "employees/frmTransferEmployees.h"

#include "core/Environment.h"
#include "core/Rights.h"
#include "core/modCommon.h"
#include "structure/WindowAccess.h"
#include "structure/frmLists.h"
#include "ui/EmployeesListRefresh.h"
#include "ui/ErrorGuard.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

using namespace modCommon;

namespace {

// Rows are added in the order of units.entries, so a row number is also an index into entries. The
// id travels with the row as user data. Signals are blocked so that clearing and filling do not
// look like a change of selection.
void fillList(QListWidget* list, const employees::UnitList& units) {
    const QSignalBlocker block(list);
    list->clear();
    for (const employees::ListEntry& e : units.entries) {
        auto* item = new QListWidgetItem(e.text, list);
        item->setData(Qt::UserRole, e.id);
    }
}

void showSelection(QListWidget* list, const employees::UnitList& units) {
    const QSignalBlocker block(list);
    list->clearSelection();
    // The old highlight is cleared first, so a selected index outside the list, such as -1, or 5
    // in a list of five rows, leaves no row highlighted.
    if (units.selected >= 0 && units.selected < list->count()) list->setCurrentRow(units.selected);
    list->setEnabled(units.enabled);
}

} // namespace

bool frmEmployees::Open() {
    return structure::AllowedOrRefused(rights::MayMaintain(rights::Module::Employees), "update the list of employees",
                                       "mettre à jour la liste des employé(e)s");
}

void frmEmployees::Form_Load() {
    // The main window's timer work stays suspended by its opener for the
    // whole display (the menu command and the first-use guidance).
    reach = employees::UserReach();
    LoadCaptions();
    txtFiscalYear->setText(gsFiscalYear);
    LoadComboBoxes();
}

bool frmEmployees::Form_Activate() {
    // loaded_ limits the reading to one attempt per window, even when that attempt leaves the
    // organization list empty.
    if (lstOrganizations->count() == 0 && !loaded_) {
        loaded_ = true;
        LoadRecords();
    }
    // LoadRecords reports a failed read or a missing unit through this flag, where -1 means true.
    // The window then closes itself, and false tells the opener not to show it.
    if (mblnUnloadForm == -1) {
        ResetVariables();
        cmdQuit_Click();
        return false;
    }
    QGuiApplication::restoreOverrideCursor();
    return true;
}

void frmEmployees::LoadComboBoxes() {
    employees::ExitSubGuard guard(mblnExitSub);
    QStringList times;
    // Five-minute steps from 00:00 to 23:55 give 288 entries. Minute 485, for example, is 485 / 60
    // = 8 and 485 % 60 = 5, padded to "08:05".
    for (int minutes = 0; minutes < 24 * 60; minutes += 5)
        times << QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    for (const Week* week : {&cboFirstHalfStartTime, &cboFirstHalfEndTime, &cboSecondHalfStartTime, &cboSecondHalfEndTime})
        for (QComboBox* c : *week) {
            c->clear();
            c->addItems(times);
            // Adding items to an empty combo selects the first one, so the index is put back to -1
            // to start with no time chosen.
            c->setCurrentIndex(-1);
        }
    // Fills a combo with both ends included, counting down when from is greater than to. The test
    // sits after the insertion, so equal ends still give one entry.
    auto numbers = [](QComboBox* c, int from, int to) {
        c->clear();
        const int step = from <= to ? 1 : -1;
        for (int n = from;; n += step) {
            c->addItem(QString::number(n));
            if (n == to) break;
        }
        c->setCurrentIndex(-1);
    };
    // Listed newest first: 1990 down to 1901 is 90 entries.
    numbers(cboBirthYear, 1990, 1901);
    numbers(cboHireYear, environment().now().date().year(), 1931);
    for (QComboBox* c : {cboBirthMonth, cboHireMonth}) numbers(c, 1, 12);
    // Days run to 31 whatever the month, so the combos themselves do not rule out a date such as
    // 31 February.
    for (QComboBox* c : {cboBirthDay, cboHireDay}) numbers(c, 1, 31);
}

void frmEmployees::LoadRecords() {
    ConnectToDatabase();
    employees::UnitLists lists;
    // Separates a failed read from a successful one that returned empty lists: the first has
    // already shown its error, the second gets the message about missing units below.
    bool read = false;
    try {
        lists = employees::ReadUnitLists(datAbsence.database(), giFiscalYear, reach, gblnEnglish == -1);
        read = true;
    } catch (const dao::DaoError& e) {
        ShowReadError(e);
    }
    DisconnectFromDatabase();
    if (!read) {
        mblnUnloadForm = -1;
        return;
    }
    {
        employees::ExitSubGuard guard(mblnExitSub);
        // Entries and list rows are replaced together, which keeps row numbers valid as indexes
        // into the entries.
        organizations.entries = lists.organizations;
        departments.entries = lists.departments;
        groups.entries = lists.groups;
        fillList(lstOrganizations, organizations);
        fillList(lstDepartments, departments);
        fillList(lstGroups, groups);
    }
    // Organizations are tested first, so when both lists are empty only the organization is asked
    // for. An empty group list is accepted.
    const QString missing = lists.organizations.empty()  ? Tr("set up at least one organization in fiscal year ",
                                                              "devez d'abord créer au moins une organisation dans l'année fiscale ")
                            : lists.departments.empty() ? Tr("set up at least one department in fiscal year ",
                                                             "devez d'abord créer au moins un département dans l'année fiscale ")
                                                        : QString();
    if (!missing.isEmpty()) {
        // Drops an override cursor, if one is set, so that the message does not appear under an
        // hourglass.
        QGuiApplication::restoreOverrideCursor();
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                    Tr("Before you can update your list of employees you must first ",
                       "Avant de pouvoir mettre à jour votre liste d'employé(e)s vous ") +
                        missing + gsFiscalYear + QStringLiteral("!"),
                    0, 0);
        mblnUnloadForm = -1;
        return;
    }
    // Reached only with at least one organization and one department. The state takes the lists
    // before ShowState reads it to set highlights and enabled commands.
    TakeUnitLists(lists);
    ShowState();
}

void frmEmployees::ShowReadError(const dao::DaoError& error) { ShowRecoverableError(error); }

// False means either that no parent was found or that the read failed; unitReadFailed is set only
// in the second case, so a caller can tell them apart. This function does not reset that flag.
bool frmEmployees::ReadDepartmentOrganization(qint32 department, qint16& organization) {
    ConnectToDatabase();
    bool found = false;
    try {
        found = employees::ReadDepartmentParent(datAbsence.database(), department, organization);
    } catch (const dao::DaoError& e) {
        unitReadFailed = true;
        ShowReadError(e);
    }
    DisconnectFromDatabase();
    return found;
}

// Works as ReadDepartmentOrganization does, but yields both parents of a group, with the same
// meaning for false and unitReadFailed.
bool frmEmployees::ReadGroupUnits(qint32 group, qint16& organization, qint32& department) {
    ConnectToDatabase();
    bool found = false;
    try {
        found = employees::ReadGroupParents(datAbsence.database(), group, organization, department);
    } catch (const dao::DaoError& e) {
        unitReadFailed = true;
        ShowReadError(e);
    }
    DisconnectFromDatabase();
    return found;
}

void frmEmployees::LoadApprovedBy() {
    // Emptied before the read, so a failure leaves no candidates of an earlier unit or employee,
    // and approversRead_ stays false to distinguish that from a genuinely empty result.
    approverCandidates.clear();
    approversRead_ = false;
    ConnectToDatabase();
    try {
        approverCandidates =
            employees::ReadApproverCandidates(datAbsence.database(), giFiscalYear,
                                              {miOrganization, mlDepartment, mlGroup, mlRecordID}, gblnEnglish == -1);
        approversRead_ = true;
    } catch (const dao::DaoError& e) {
        ShowReadError(e);
    }
    DisconnectFromDatabase();
    for (QComboBox* c : {cboApprovedBy_FirstLevel, cboApprovedBy_SecondLevel}) {
        // Keeps the refill from running the combos' own handlers. Both combos get the candidates
        // in the same order, so a combo index is also an index into approverCandidates.
        const QSignalBlocker block(c);
        c->clear();
        for (const employees::ListEntry& e : approverCandidates) c->addItem(e.text, e.id);
        c->setCurrentIndex(-1);
    }
}

// Copies state to controls and never the other way, so it can be repeated after any change. The
// deactivation date combos are not among the inputs enabled here.
void frmEmployees::ShowState() {
    cmdAdd->setEnabled(commands.add);
    cmdModify->setEnabled(commands.modify);
    cmdDeactivate->setEnabled(commands.deactivate);
    cmdTransfer->setEnabled(commands.transfer);
    cmdListRecords->setEnabled(commands.listRecords);
    cmdQuit->setEnabled(commands.quit);
    cmdCancelOperation->setEnabled(commands.cancel);
    cmdGetApprover1FromList->setEnabled(commands.approverPickers);
    cmdGetApprover2FromList->setEnabled(commands.approverPickers);
    cmdAdd->setText(addCaption());
    cmdModify->setText(modifyCaption());
    for (QWidget* w : TextBoxes()) w->setEnabled(inputsEnabled);
    for (QComboBox* c : {cboBirthYear, cboBirthMonth, cboBirthDay, cboHireYear, cboHireMonth, cboHireDay,
                         cboApprovedBy_FirstLevel, cboApprovedBy_SecondLevel})
        c->setEnabled(inputsEnabled);
    for (const Week* week : {&cboFirstHalfStartTime, &cboFirstHalfEndTime, &cboSecondHalfStartTime, &cboSecondHalfEndTime})
        for (QComboBox* c : *week) c->setEnabled(inputsEnabled);
    for (size_t day = 0; day < 7; ++day) {
        txtTotalHours[day]->setEnabled(inputsEnabled);
        txtTotalMinutes[day]->setEnabled(inputsEnabled);
    }
    chkIrregularHours->setEnabled(inputsEnabled);
    // Highlights are redrawn from the state each time, so what the user clicked stays highlighted
    // only if the state holds that row as selected.
    showSelection(lstOrganizations, organizations);
    showSelection(lstDepartments, departments);
    showSelection(lstGroups, groups);
}

// Empties the controls only; the members behind them are reset by ReturnToIdle. The unit lists and
// the fiscal year are left as they are.
void frmEmployees::ClearInputs() {
    employees::ExitSubGuard guard(mblnExitSub);
    for (QComboBox* c : {cboApprovedBy_FirstLevel, cboApprovedBy_SecondLevel}) {
        c->clear();
        c->clearEditText();
    }
    for (QComboBox* c : {cboBirthYear, cboBirthMonth, cboBirthDay, cboHireYear, cboHireMonth, cboHireDay,
                         cboDeactivatedYear, cboDeactivatedMonth, cboDeactivatedDay}) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(QString());
    }
    for (const Week* week : {&cboFirstHalfStartTime, &cboFirstHalfEndTime, &cboSecondHalfStartTime, &cboSecondHalfEndTime})
        for (QComboBox* c : *week) c->setCurrentIndex(-1);
    for (size_t day = 0; day < 7; ++day) {
        txtTotalHours[day]->clear();
        txtTotalMinutes[day]->clear();
    }
    for (QCheckBox* c : ProfileCheckBoxes()) {
        c->setEnabled(false);
        // The individual read-only box is disabled like the others but keeps its check mark.
        if (c != chkIndividual_ReadOnly) c->setChecked(false);
    }
    for (QLineEdit* b : {txtName, txtFirstName, txtEmployeeID, txtAddressLine1, txtPostalCode, txtCity,
                         txtStateProvince, txtCountry, txtPhoneHome, txtPhoneWork, txtEMail, txtHourlyRate,
                         txtUserName, txtPassword})
        b->clear();
    txtComment->clear();
}

// Does not refresh the commands or highlights, so a caller has to follow it with ShowState, as
// cmdCancelOperation_Click does.
void frmEmployees::ReturnToIdle() {
    ClearInputs();
    schedule = employees::WorkScheduleEditor{};
    msStoredPassword.clear();
    mStoredProfile.reset();
    CancelOperation();
}

void frmEmployees::cmdCancelOperation_Click() {
    // Comes first because a save whose answer was lost must be settled before the entry it belongs
    // to is wiped from the window.
    SettleKeptSave();
    ReturnToIdle();
    sstEmployees->setCurrentIndex(0);
    ShowState();
}

void frmEmployees::cmdQuit_Click() {
    ResetVariables();
    mlActiveEmployees = 0;
    done(QDialog::Accepted);
}

// QDialog also routes a close request from the title bar through reject(), so with this empty body
// that leaves the window open too.
void frmEmployees::reject() {
    // Escape never closes the window: Close does, when it is enabled.
}

void frmEmployees::cmdTransfer_Click() {
    const employees::TransferResult moved = employees::ShowTransferWindow(this);
    // Both flags are only raised here, so a later transfer that moved nobody does not cancel the
    // effect of an earlier one. mblnReloadCalendar is read by ShowEmployeesWindow after the window
    // closes.
    if (moved.employeesMoved) mblnReloadEmployees = -1;
    if (moved.reloadCalendar) mblnReloadCalendar = true;
    // After a move, the operation in progress is dropped and the window goes back to idle on its
    // first tab.
    if (mblnReloadEmployees == -1) cmdCancelOperation_Click();
}

// The hourglass stands for the notice here; a failure is shown and the
// reader goes on with the cache as it stands.
void frmEmployees::RefreshEmployeesListWithHourglass() {
    EmployeesListHost host{*this};
    host.hourglass = true;
    RefreshEmployeesList(host, giFiscalYear);
}

void frmEmployees::cmdListRecords_Click() {
    // The refresh works on a connection that is already open, so it is opened around the call and
    // closed again before the list is displayed.
    ConnectToDatabase();
    RefreshEmployeesListWithHourglass();
    DisconnectFromDatabase();
    ShowList(this, QStringLiteral("Employees"));
}

// Runs on every tab change, including the return to tab 0 made by code; tabs without a notice
// leave at once.
void frmEmployees::sstEmployees_Click(int tab) {
    if (!ShowsModulesNotice(tab)) return;
    const employees::NoticeTexts notice = employees::ModulesNotice();
    ShowMessage(notice.title, notice.text, 0, 1);
}

// The inherited handler of the same name updates the state; this one adds the redraw. The
// department and group handlers below follow the same pattern.
void frmEmployees::lstOrganizations_Click(int row) {
    EmployeeWindowState::lstOrganizations_Click(row);
    ShowState();
}

void frmEmployees::lstDepartments_Click(int row) {
    EmployeeWindowState::lstDepartments_Click(row);
    ShowState();
}

void frmEmployees::lstGroups_Click(int row) {
    EmployeeWindowState::lstGroups_Click(row);
    ShowState();
}

void frmEmployees::ConnectHandlers() {
    connect(cmdQuit, &QPushButton::clicked, this, &frmEmployees::cmdQuit_Click);
    connect(cmdTransfer, &QPushButton::clicked, this, &frmEmployees::cmdTransfer_Click);
    connect(cmdListRecords, &QPushButton::clicked, this, &frmEmployees::cmdListRecords_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmEmployees::cmdAdd_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmEmployees::cmdModify_Click);
    connect(cmdDeactivate, &QPushButton::clicked, this, &frmEmployees::cmdDeactivate_Click);
    connect(cmdCancelOperation, &QPushButton::clicked, this, &frmEmployees::cmdCancelOperation_Click);
    // However the tab is reached: a click, Ctrl+Tab, a mnemonic.
    connect(sstEmployees, &QTabWidget::currentChanged, this, &frmEmployees::sstEmployees_Click);
    // itemClicked comes from the mouse and not from setCurrentRow, so redrawing the highlights
    // cannot start these handlers again. The item is turned into its row number, which the state
    // uses as an index.
    connect(lstOrganizations, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstOrganizations_Click(lstOrganizations->row(item)); });
    connect(lstDepartments, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstDepartments_Click(lstDepartments->row(item)); });
    connect(lstGroups, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstGroups_Click(lstGroups->row(item)); });
    ConnectScheduleHandlers();
    ConnectInputRules();
    ConnectRightsHandlers();
}

namespace employees {

// Returns 0 when the window was refused or closed before being shown, otherwise the result of the
// modal display. reloadCalendar may be null; it is set to true when needed but never to false, so
// the caller must initialise it.
int ShowEmployeesWindow(QWidget* parent, bool* reloadCalendar) {
    frmEmployees window(parent);
    {
        // While the lists load; never over the window itself.
        const WaitCursor loading;
        if (!window.Open()) return 0;
        window.Form_Load();
    }
    if (!window.Form_Activate()) return 0;  // a refused year closes it at once
    const int result = ui::prompter().showModal(window);
    if (reloadCalendar && window.mblnReloadCalendar) *reloadCalendar = true;
    return result;
}

} // namespace employees
