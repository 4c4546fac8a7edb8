/*
 * Prepares the main window for tests without its dialogs: the hooks through which it opens other
 * windows are replaced by functions that add a name to `ran`. A test adds a fiscal year and an
 * employee, logs that employee in, and then asks for the window, which is built on first use from
 * the user's globals. Its timers are stopped, so things happen when the test asks for them. The
 * list helpers at the end take a position noted before an action and return what was shown after
 * it.
 */
#include "main/MainWindowFixture.h"

#include "core/EndProgram.h"
#include "startup/UserLogin.h"
#include "ui/ErrorGuard.h"

#include <QTimer>

using namespace modCommon;

void MainWindowTest::SetUp() {
    MainDatabaseTest::SetUp();
    if (IsSkipped()) return;
    // Ending the program would end the whole test run; as an exception it can be expected by a
    // test or caught in asEvent.
    setEndProgramThrows(true);
    mainwin::resetHooks();
    mainwin::Hooks& h = mainwin::hooks();
    // Makes one recorder per name. The name is captured by value and points to a literal, so it
    // outlives the loop; `this` does not outlive the test, which is why TearDown resets the hooks.
    auto record = [this](const char* name) { return [this, name](frmMain&) { ran << QLatin1String(name); }; };
    for (auto [step, name] : std::initializer_list<std::pair<mainwin::Hooks::Step*, const char*>>{
             {&h.organizations, "organizations"}, {&h.departments, "departments"}, {&h.groups, "groups"},
             {&h.employees, "employees"}, {&h.categories, "categories"}, {&h.entitlements, "entitlements"},
             {&h.holidays, "holidays"}, {&h.fiscalYearWizard, "fiscalYearWizard"},
             {&h.renameFiscalYear, "renameFiscalYear"}, {&h.batchUpdates, "batchUpdates"},
             {&h.downloadRedemption, "downloadRedemption"}, {&h.upgradeMailerDLL, "upgradeMailerDLL"},
             {&h.specifyMailerComponent, "specifyMailerComponent"}, {&h.wereRequestsApproved, "wereRequestsApproved"},
             {&h.isFYClosingScheduled, "isFYClosingScheduled"}, {&h.approval, "approval"},
             {&h.webAccess, "webAccess"}, {&h.fluctuationReport, "fluctuationReport"},
             {&h.connectServer, "connectServer"}})
        *step = record(name);
    h.areThereRequestsToApprove = [this](frmMain&) { ran << "areThereRequestsToApprove"; };
    h.reports = [this](frmMain&, const mainwin::ReportPresets& p) { ran << "reports " + p.command; };
    h.schedules = [this](frmMain&, const mainwin::SchedulePresets& p) { ran << "schedules " + p.scope; };
    h.restart = [this] { ran << "restart"; };
    gblnEnglish = -1;
    giMailerSetupState = 666;
}

void MainWindowTest::TearDown() {
    // The window goes first, while the hooks and the database it may still use on closing are in
    // place.
    main_.reset();
    mainwin::resetHooks();
    MainDatabaseTest::TearDown();
}

qint16 MainWindowTest::addYear(const QString& name, int start, int end, int closed) {
    return static_cast<qint16>(
        onMain("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate, ClosedDate) VALUES (?, ?, ?, ?)",
               {name, start, end, closed})
            .toInt());
}

qint32 MainWindowTest::addEmployee(qint16 year, const QString& login, const QStringList& rights, int organization,
                                   int department, int group) {
    // The first name is made from the login: "JDOE" becomes "Jdoe".
    const qint32 id = onMain("INSERT INTO Employees (FiscalYear, LoginID, FirstName, FamilyName, OrganizationID, "
                             "DepartmentID, GroupID) VALUES (?, ?, ?, ?, ?, ?, ?)",
                             {year, login, login.left(1) + login.mid(1).toLower(), QStringLiteral("Tester"),
                              organization, department, group})
                          .toInt();
    // A column name cannot be bound as a parameter, so it is put into the statement as text; the
    // rights must be real column names of Employees.
    for (const QString& right : rights)
        onMain(QStringLiteral("UPDATE Employees SET %1 = 1 WHERE RecordID = ?").arg(right), {id});
    return id;
}

// Follows the program's own login: connect, load the user into the globals, stamp the login, and
// close, so that the window opens its own connection.
void MainWindowTest::logIn(qint32 recordId, const QString& login) {
    connectProgram();
    login::LoadUser(gdbDatabase, recordId, login);
    login::StampLoggedIn(gdbDatabase, recordId);
    gwsWorkspace.Close();
}

frmMain& MainWindowTest::window() {
    if (!main_) {
        main_ = std::make_unique<frmMain>();
        main_->msEmployee = gsUserFullName;
        main_->Load();
        // Load may have started both timers; a tick in the middle of a test would change the state
        // or the messages being checked.
        main_->timAbsence->stop();
        main_->timTimeOut->stop();
    }
    return *main_;
}

// Runs an action under the guard used for window events. False means the action ended the program;
// true means it returned or its error was dealt with by the guard.
bool MainWindowTest::asEvent(const std::function<void()>& action) {
    try {
        RunGuarded([&] {
            action();
            return true;
        });
    } catch (const ProgramEnded&) {
        return false;
    }
    return true;
}

// `from` is the number of messages before the action; if nothing was added the list is empty.
QStringList MainWindowTest::messagesSince(size_t from) const {
    QStringList texts;
    for (size_t i = from; i < prompter.messages.size(); ++i)
        texts << prompter.messages[i].title + QLatin1Char(' ') + prompter.messages[i].text;
    return texts;
}

QStringList MainWindowTest::formsSince(size_t from) const {
    QStringList forms;
    for (size_t i = from; i < prompter.modalForms.size(); ++i) forms << prompter.modalForms[i];
    return forms;
}

bool MainWindowTest::formShownSince(size_t from, const QString& form) const { return formsSince(from).contains(form); }
