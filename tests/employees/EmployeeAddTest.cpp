// Adding an employee on the window: the template offered and copied, the
// saved row with his entitlements and the reminders, the refusals at the
// save, and a failed save that leaves nothing behind.
#include "EmployeeYearFixture.h"

#include "core/PasswordDigest.h"
#include "employees/EmployeeAdd.h"
#include "employees/frmCloneEmployee.h"
#include "employees/frmEmployees.h"
#include "employees/ValidationTexts.h"
#include "startup/UserLogin.h"
#include "startup/frmLogin.h"
#include "support/CommitRelay.h"
#include "support/TestCosts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <utility>

using namespace modCommon;

namespace {

// Each window test follows the same path: log in, open the window, press cmdAdd once to start
// adding (which may offer the clone dialog), fill in the form, then press cmdAdd again to save.
// The scripted prompter answers the dialogs and collects the messages, and the checks read the
// outcome from both the window and the database. Session globals are shared with the window, so a
// test sets them before the step that should see them.
class EmployeeAddTest : public EmployeeYearFixture {
protected:
    void SetUp() override {
        EmployeeYearFixture::SetUp();
        // A skip raised in the base ends only the base's SetUp, so it has to be asked about here
        // before any row is written.
        if (IsSkipped()) return;
        boss = employee("Boss", "Ann", acme, sales, 0, {{"IsAuthorizedToApprove", 1}, {"EMailAddress", "ann@example.com"}});
        backup = employee("Backup", "Bob", acme, sales, 0, {{"IsAuthorizedToApprove", 1}, {"EMailAddress", "bob@example.com"}});
        // The two categories differ in their standard entitlement, and only the one at 0 brings up
        // the reminder to set the entitlement by hand. Both give a new employee of Sales a row,
        // hence the 2 expected in Entitlements.
        vacation = category("Vacation", 0);
        category("Sick leave", 37.5);
        // Cleared so that a 1 found later can only come from a save, and a 0 after a failed save
        // shows that the flag was rolled back with the rest.
        db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0");
        gsNextFiscalYear = "2027";
    }
    void TearDown() override {
        // The window goes first, while the session and the database of the base fixture are still
        // there. Left to the member's destructor, it would outlive the base's TearDown.
        w.reset();
        EmployeeYearFixture::TearDown();
    }
    // A tracked, active, public category linked to Sales.
    qint64 category(const QString& name, double standard) {
        const qint64 id = insertRow(
            db, "Categories",
            {{"FiscalYear", year}, {"CategoryEnglishName", name}, {"CategoryFrenchName", name}, {"SystemName", ""},
             {"CanBeRemoved", 1}, {"ConstitutesAnAbsence", 1}, {"StandardEntitlement", standard},
             {"CarryOverAtYearEnd", 0}, {"TimeBankRelated", 0}, {"Restricted", 0}, {"PreviousID", 0},
             {"CreatedBy", "ADMIN"}, {"CreatedDate", 1}, {"ModifiedBy", ""}, {"ModifiedDate", 0},
             {"RequiresMonitoring", 1}, {"Active", 1}, {"IsPublic", 1}});
        // This link ties the category to Sales. Removing it for Vacation is how the French test
        // gets rid of that reminder.
        insertRow(db, "CategoriesDepartments", {{"FiscalYear", year}, {"CategoryID", id}, {"DepartmentID", sales}, {"IsUsed", 1}});
        return id;
    }
    // The name and ID are set after logIn and before the row is stored. storeSessionUser is handed
    // only the database, so it has to find the session already complete.
    void asAdministrator() {
        logIn(0, 0, 0, "", "");
        gsUserName = "ADMIN";
        glUserID = 0;
        storeSessionUser(db);  // his own row, outside every year, as every write reads it again
    }
    // A template in Sales / North with a schedule, two approvers, a full
    // profile and identity data that are never copied.
    qint64 addTemplate() {
        // Monday's halves agree with its total: 8.0 to 12.0 is 4 hours and 13.0 to 16.5 is 3.5,
        // together 7.5. The identity fields are filled on purpose, so that an empty box after
        // cloning proves they were left out rather than blank to begin with.
        return employee("Plate", "Tem", acme, sales, north,
                        {{"HoursWorkedDaily", 7.5}, {"HoursWorkedMonday", 7.5}, {"MONDAY_FirstHalfStart", 8.0},
                         {"MONDAY_FirstHalfEnd", 12.0}, {"MONDAY_SecondHalfStart", 13.0}, {"MONDAY_SecondHalfEnd", 16.5},
                         {"AttendanceApprovedBy_Main", boss}, {"AttendanceApprovedBy_Backup", backup},
                         {"GlobalLevelRead", 1}, {"DepartmentLevelRead", 1}, {"DepartmentLevelCreate", 1},
                         {"GroupLevelRead", 1}, {"GroupLevelCreate", 1}, {"SelfLevelRead", 1},
                         {"IsAuthorizedToApprove", 1}, {"AccessToEmployeesModule", 1}, {"AccessToCategoriesModule", 1},
                         {"AccessToRestrictedCategory", 0}, {"EmployeeID", "E-7"}, {"AddressLine1", "1 Main St"},
                         {"City", "Hull"}, {"HourlyRate", 21.5}, {"LoginID", "TEMPLATE"}, {"DateOfBirth", 30000},
                         {"EMailAddress", "tem@example.com"}, {"Password", FixtureDigest("tpw")}});
    }
    void openWindow() {
        // When a window is already held, the new one is built before the old one is destroyed,
        // because the assignment comes after make_unique.
        w = std::make_unique<frmEmployees>();
        ASSERT_TRUE(w->Open());
        w->Form_Load();
        ASSERT_TRUE(w->Form_Activate());
    }
    // The clone dialog's answer: `choose` picks an entry (it may act
    // meanwhile), then the clone button; the dialog's result comes back.
    void answerClone(qint64 templateId, std::function<void()> meanwhile = {}) {
        // This only queues the answer, so it has to be called before the click that opens the
        // dialog. The lambda runs after this helper has returned, which is why it captures its
        // values by copy.
        prompter.answerModal([templateId, meanwhile](QDialog& d) {
            // The cast to a reference throws std::bad_cast if another dialog comes up, so an
            // answer cannot go unnoticed to the wrong form.
            auto& dialog = dynamic_cast<frmCloneEmployee&>(d);
            for (int i = 0; i < dialog.lstCloneEmployees->count(); ++i)
                if (dialog.lstCloneEmployees->item(i)->data(Qt::UserRole).toLongLong() == templateId)
                    dialog.lstCloneEmployees->setCurrentRow(i);
            if (meanwhile) meanwhile();
            dialog.cmdCloneEmployee->click();
            return dialog.result();
        });
    }
    // Gives the position of the entry whose stored record ID matches, or -1 if the list does not
    // hold it.
    static int row(QListWidget* list, qint64 id) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toLongLong() == id) return i;
        return -1;
    }
    // What the user types for a new employee (units and schedule aside).
    void typeIdentity(const QString& login) {
        w->txtName->setText("Doe");
        w->txtFirstName->setText("Jane");
        w->txtUserName->setText(login);
        w->txtPassword->setText("secret");
        w->txtEMail->setText("jane@example.com");
    }
    // Sales / North and Monday 08:00-12:00, chosen as the user would.
    void chooseUnitsAndMonday() {
        // A disabled list is left as the window preset it, which happens for a user bound to his
        // own units. Each row is looked up only when its turn comes, so the choice of organisation
        // and department can first fill the lists below them.
        if (w->lstOrganizations->isEnabled()) w->lstOrganizations_Click(row(w->lstOrganizations, acme));
        if (w->lstDepartments->isEnabled()) w->lstDepartments_Click(row(w->lstDepartments, sales));
        w->lstGroups_Click(row(w->lstGroups, north));
        // Index 1 is Monday. Setting the index from code does not emit activated, which Qt
        // reserves for the user's own choice, so the signal is sent by hand to make the window
        // take the time. The result is a day of 12 - 8 = 4 hours.
        for (auto [box, time] : {std::pair{w->cboFirstHalfStartTime[1], "08:00"}, {w->cboFirstHalfEndTime[1], "12:00"}}) {
            box->setCurrentIndex(box->findText(time));
            emit box->activated(box->currentIndex());
        }
    }
    // The login is stored in capitals, so callers pass it that way whatever was typed.
    int employeesWithLogin(const QString& login) {
        return value("SELECT COUNT(RecordID) FROM Employees WHERE LoginID = ?", {login}).toInt();
    }
    // A null result converts to 0, which is why callers assert that the ID is greater than 0
    // before using it.
    qint64 idOf(const QString& login) { return value("SELECT RecordID FROM Employees WHERE LoginID = ?", {login}).toLongLong(); }
    // Counts the whole table, not one employee's rows. It works as a check for "nothing written"
    // because no entitlements exist before the first add.
    int entitlementRows() { return value("SELECT COUNT(RecordID) FROM Entitlements").toInt(); }
    QStringList titles() const {
        QStringList t;
        for (const auto& m : prompter.messages) t << m.title;
        return t;
    }
    // The window is still adding if the button reads SAVE and Modify is disabled. The texts are
    // the English ones, so this check does not suit a test that runs in French.
    void expectStillAddingAsTyped() {
        EXPECT_EQ(w->cmdAdd->text(), "SAVE");
        EXPECT_FALSE(w->cmdModify->isEnabled());
        EXPECT_EQ(w->txtName->text(), "Doe");
        EXPECT_EQ(w->mlGroup, north);
    }

    std::unique_ptr<frmEmployees> w;
    qint64 boss = 0, backup = 0, vacation = 0;
};

TEST_P(EmployeeAddTest, TheSavedRowCarriesTheFormAndTheAddsDefaultsWithHisEntitlementsAndReminders) {
    asAdministrator();
    openWindow();
    // Taken before the add, as the counter is expected to be exactly one higher afterwards.
    const qint32 active = w->mlActiveEmployees;
    w->cmdAdd->click();
    EXPECT_EQ(prompter.modalForms, std::vector<QString>{"frmCloneEmployee"});  // declined: nothing copied
    chooseUnitsAndMonday();
    // Nineteen characters, chosen to be longer than the Username column keeps: LoginID holds all
    // of them in capitals, while Username stops after fifteen, at JANEDOEOFACCOUN.
    typeIdentity("janedoeofaccounting");
    w->txtHourlyRate->setText("18.25");
    prompter.messages.clear();
    w->cmdAdd->click();

    ASSERT_EQ(employeesWithLogin("JANEDOEOFACCOUNTING"), 1);
    const qint64 jane = idOf("JANEDOEOFACCOUNTING");
    // The expected row mixes what was typed with what the add fills in itself. The deactivation
    // texts become a single blank while ModifiedBy is empty, and Monday's 4.0 hours are worked out
    // from the two times chosen.
    const std::map<QString, QVariant> golden = {
        {"FiscalYear", year}, {"OrganizationID", acme}, {"DepartmentID", sales}, {"GroupID", north},
        {"FamilyName", "Doe"}, {"FirstName", "Jane"}, {"EMailAddress", "jane@example.com"},
        {"Username", "JANEDOEOFACCOUN"}, {"HourlyRate", 18.25}, {"PreviousID", 0}, {"DeactivatedDate", 0},
        {"DeactivatedBy", " "}, {"ReasonForDeactivation", " "}, {"DateEntered", today}, {"EnteredBy", "ADMIN"},
        {"ModifiedDate", 0}, {"ModifiedBy", ""}, {"EmployeeType", 0}, {"AccessToOrganizationsModule", 0},
        {"IsAllowedToCarryOverVacation", 0}, {"SelfLevelRead", 1}, {"GlobalLevelRead", 0},
        {"HoursWorkedMonday", 4.0}, {"MONDAY_FirstHalfStart", 8.0}, {"MONDAY_FirstHalfEnd", 12.0},
        {"HoursWorkedTuesday", 0.0}, {"AttendanceApprovedBy_Main", 0}};
    // Both sides are compared as text, so a column that one engine returns as an integer and the
    // other as a decimal still matches.
    for (const auto& [column, expected] : golden)
        EXPECT_EQ(value("SELECT " + column + " FROM Employees WHERE RecordID = ?", {jane}).toString(), expected.toString())
            << column.toStdString();
    const QString stored = value("SELECT Password FROM Employees WHERE RecordID = ?", {jane}).toString();
    // The column must hold a digest, not the word typed. The lookup that follows proves that this
    // digest belongs to "secret" and that the long login is found in small letters too.
    EXPECT_TRUE(passwords::IsDigest(stored));
    EXPECT_EQ(login::FindUser(db, "janedoeofaccounting", "secret", year), jane);

    // His entitlements, the stale list, the reminders after the write.
    EXPECT_EQ(value("SELECT COUNT(RecordID) FROM Entitlements WHERE EmployeeID = ?", {jane}).toInt(), 2);
    // Only the year of the add is marked for reloading. The next year keeps its 0 because nothing
    // was written there.
    EXPECT_EQ(value("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}).toInt(), 1);
    EXPECT_EQ(value("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {nextYear}).toInt(), 0);
    // Other boxes, such as the summary, come before these, so the messages are counted from the
    // end. The size is asserted first because stepping back three from the end of a shorter list
    // would be undefined.
    ASSERT_GE(prompter.messages.size(), 3u);
    const auto tail = prompter.messages.end() - 3;
    EXPECT_EQ(tail[0].title, "REMINDER:");
    EXPECT_TRUE(tail[0].text.endsWith(" - Vacation\n"));
    EXPECT_EQ(tail[1].title, "REMINDER:");
    EXPECT_EQ(tail[1].text, "TALLYRA automatically reproduces your list of employees from one fiscal year to the next "
                            "upon creation of a new fiscal year. The next fiscal year (2027) having already been "
                            "created, you will now be required to create Jane Doe in the new year yourself.");
    EXPECT_EQ(tail[2].title, "OPERATION COMPLETED:");
    EXPECT_EQ(tail[2].picture, 3);
    // The second reminder only asks the user to create her in the new year, and the add itself
    // writes no row there.
    EXPECT_EQ(value("SELECT COUNT(RecordID) FROM Employees WHERE FiscalYear = ? AND FamilyName = 'Doe'", {nextYear}).toInt(), 0);

    // Idle again, one more active employee.
    EXPECT_EQ(w->mlActiveEmployees, active + 1);
    EXPECT_EQ(w->cmdAdd->text(), "Add");
    EXPECT_TRUE(w->cmdModify->isEnabled());
    EXPECT_EQ(w->txtName->text(), "");
}

// The template holds the same rights in both passes, so any difference in the saved rows comes
// from what the user may grant. Rights outside his own are dropped without stopping the add.
TEST_P(EmployeeAddTest, ATemplateFillsUnitsApproversScheduleAndOnlyTheRightsTheUserMayGrant) {
    const qint64 tmpl = addTemplate();
    struct Case {
        const char* user;
        bool administrator;
        // Profile columns of the saved row.
        int globalRead, departmentCreate, approves, employeesModule, hiddenCategories;
    };
    // The department reader cannot pass on the template's global read or its employees module,
    // while the administrator can. Approval is 0 for both, since the session's own approval right
    // is taken away below. The hidden categories are 1 for the administrator although the template
    // has 0.
    const Case cases[] = {
        {"department reader", false, 0, 1, 0, 0, 0},
        {"administrator", true, 1, 1, 0, 1, 1},  // the categories module brings the hidden categories
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        if (c.administrator) asAdministrator();
        else logIn(acme, sales, 0, "Dg", "Dg");
        // Set after logIn, so that these values are the ones in force when the window opens.
        giDepartmentLevelCreate = giGroupLevelCreate = 1;
        giIsAuthorizedToApprove = 0;
        if (!c.administrator) storeSessionUser(db);  // the save reads his rights again
        openWindow();
        prompter.modalForms.clear();
        answerClone(tmpl);
        w->cmdAdd->click();
        EXPECT_TRUE(prompter.allAnswered());
        // While this flag is set the unit handlers do not react, so filling the form from the
        // template has to end with it back at 0.
        EXPECT_EQ(w->mblnExitSub, 0);
        EXPECT_EQ(w->mFocusRequest, w->txtName);

        // Location and approvers, the combos refilled for Sales / North.
        EXPECT_EQ(w->miOrganization, acme);
        EXPECT_EQ(w->mlDepartment, sales);
        EXPECT_EQ(w->mlGroup, north);
        EXPECT_EQ(w->lstGroups->currentItem()->data(Qt::UserRole).toLongLong(), north);
        EXPECT_EQ(w->cboApprovedBy_FirstLevel->currentData().toLongLong(), boss);
        EXPECT_EQ(w->cboApprovedBy_SecondLevel->currentData().toLongLong(), backup);
        // The schedule, its copied total kept as typed.
        EXPECT_EQ(gblnHoursTyped[1], -1);
        EXPECT_EQ(gblnHoursTyped[2], 0);
        EXPECT_FLOAT_EQ(gsngHoursWorkedDaily, 7.5f);
        // The total is split into whole hours and minutes: 7.5 becomes 7 and 30, just as the end
        // time 16.5 shows as 16:30.
        EXPECT_EQ(w->txtTotalHours[1]->text(), "7");
        EXPECT_EQ(w->txtTotalMinutes[1]->text(), "30");
        EXPECT_EQ(w->cboFirstHalfStartTime[1]->currentText(), "08:00");
        EXPECT_EQ(w->cboSecondHalfEndTime[1]->currentText(), "16:30");
        EXPECT_EQ(w->txtTotalHours[2]->text(), "");
        // Never the identity, the rate, the dates or the login.
        for (QLineEdit* box : {w->txtName, w->txtEmployeeID, w->txtAddressLine1, w->txtCity, w->txtHourlyRate,
                               w->txtUserName, w->txtPassword, w->txtEMail})
            EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
        EXPECT_EQ(w->cboBirthYear->currentText(), "");
        // The box already follows the user's rights when the form is filled, before any save:
        // ticked for the administrator, clear for the department reader.
        EXPECT_EQ(w->chkGlobal_ReadOnly->isChecked(), c.globalRead == 1);

        // A box the user may not grant, ticked anyway, stays out of the row.
        w->chkApprovalAuthority->setChecked(true);
        // Each pass needs its own login, CLONED and then CLONEA, because the first pass's employee
        // is still in the table during the second.
        typeIdentity(QString("CLONE") + (c.administrator ? "A" : "D"));
        w->cmdAdd->click();
        const qint64 added = idOf(QString("CLONE") + (c.administrator ? "A" : "D"));
        ASSERT_GT(added, 0);
        // Reading everything as a double lets one helper serve flags, record IDs and hours alike.
        // A null also reads as 0.
        auto column = [&](const char* name) {
            return value(QString("SELECT %1 FROM Employees WHERE RecordID = ?").arg(name), {added}).toDouble();
        };
        EXPECT_EQ(column("GlobalLevelRead"), c.globalRead);
        EXPECT_EQ(column("DepartmentLevelCreate"), c.departmentCreate);
        EXPECT_EQ(column("GroupLevelRead"), 1);
        EXPECT_EQ(column("IsAuthorizedToApprove"), c.approves);
        EXPECT_EQ(column("AccessToEmployeesModule"), c.employeesModule);
        EXPECT_EQ(column("AccessToRestrictedCategory"), c.hiddenCategories);
        EXPECT_EQ(column("AttendanceApprovedBy_Main"), boss);
        EXPECT_EQ(column("AttendanceApprovedBy_Backup"), backup);
        EXPECT_EQ(column("HoursWorkedMonday"), 7.5);
        EXPECT_EQ(column("MONDAY_SecondHalfEnd"), 16.5);
        EXPECT_EQ(column("HoursWorkedDaily"), 7.5);
        // The template has a rate of 21.5 and a birth date of 30000, so the zeros show that
        // neither reached the new row.
        EXPECT_EQ(column("HourlyRate"), 0);
        EXPECT_EQ(column("DateOfBirth"), 0);
        EXPECT_EQ(value("SELECT City FROM Employees WHERE RecordID = ?", {added}).toString().trimmed(), "");
    }
}

TEST_P(EmployeeAddTest, ATemplateDeletedMeanwhileIsReportedOnceAndTheWindowStillWorks) {
    asAdministrator();
    const qint64 tmpl = addTemplate();
    openWindow();
    int dialogResult = -1;
    prompter.answerModal([&](QDialog& d) {
        auto& dialog = dynamic_cast<frmCloneEmployee&>(d);
        dialog.lstCloneEmployees->setCurrentRow(row(dialog.lstCloneEmployees, tmpl));
        // The row goes after it was picked and before the button is pressed, so the dialog still
        // holds an ID that the database no longer has.
        db.Execute("DELETE FROM Employees WHERE RecordID = ?", {tmpl});
        dialog.cmdCloneEmployee->click();
        dialogResult = dialog.result();
        return dialogResult;
    });
    w->cmdAdd->click();
    EXPECT_EQ(dialogResult, QDialog::Accepted);  // closed all the same
    // One box and one log line: the failure must not be reported by the dialog and again by the
    // window that opened it.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages[0].text.startsWith(
        "The following error has occurred as the selected record was being retrieved:\r\n\r\n3021: "))
        << prompter.messages[0].text.toStdString();
    const QStringList log = errorLogLines();
    ASSERT_EQ(log.size(), 1);
    // The logged procedure name depends on the engine the test runs on, while the form name is the
    // same for both.
    const QString procedure = engine() == Engine::Server ? "LoadEmployeeRecord_SQL" : "LoadEmployeeRecord_ACCESS";
    EXPECT_TRUE(log[0].contains("\tfrmCloneEmployee\t" + procedure + "\t")) << log[0].toStdString();

    // Nothing copied; the unit handlers react again.
    EXPECT_EQ(w->mblnExitSub, 0);
    // With no template read, no unit was preset, yet the window has gone on to adding a blank
    // employee.
    EXPECT_EQ(w->mlGroup, 0);
    EXPECT_EQ(w->cmdAdd->text(), "SAVE");
    // A click on the department alone is enough to set the organisation as well and to offer Ann
    // Boss as approver, which shows that the handlers are not left blocked by the failed copy.
    w->lstDepartments_Click(row(w->lstDepartments, sales));
    EXPECT_EQ(w->mlDepartment, sales);
    EXPECT_EQ(w->miOrganization, acme);
    EXPECT_GE(w->cboApprovedBy_FirstLevel->findData(boss), 0);
}

TEST_P(EmployeeAddTest, TheTemplateIsOfferedOnlyWhileTheYearHasAnActiveEmployee) {
    logIn(acme, sales, 0, "D", "D");
    for (const bool anyActive : {false, true}) {
        SCOPED_TRACE(anyActive ? "active employees" : "none active");
        // Updates every employee of the year, the approvers included. That is why Ann Boss is
        // missing from the combo in the first pass and back in the second.
        db.Execute("UPDATE Employees SET DeactivatedDate = ? WHERE FiscalYear = ?", {anyActive ? 0 : today, year});
        openWindow();
        prompter.modalForms.clear();
        w->cmdAdd->click();
        EXPECT_EQ(prompter.modalForms.size(), anyActive ? 1u : 0u);
        // The name box asks for the focus only when the dialog was shown. Without active employees
        // the dialog is passed over and no request is made.
        EXPECT_EQ(w->mFocusRequest, anyActive ? static_cast<QWidget*>(w->txtName) : nullptr);
        EXPECT_EQ(w->cmdAdd->text(), "SAVE");
        // Declined, with his own units preset: the approvers of Sales are
        // offered, none chosen.
        EXPECT_EQ(w->cboApprovedBy_FirstLevel->findData(boss) >= 0, anyActive);
        EXPECT_EQ(w->cboApprovedBy_FirstLevel->currentIndex(), -1);
    }
}

TEST_P(EmployeeAddTest, InFrenchWithoutANextYearOnlyTheSuccessFollowsTheWrite) {
    asAdministrator();
    // Each of the two reminders has its own cause, and both are removed here: the known next year
    // by these two globals, the category with a standard of 0 by the delete below.
    giNextFiscalYear = 0;
    gsNextFiscalYear.clear();
    gblnEnglish = 0;
    db.Execute("DELETE FROM CategoriesDepartments WHERE CategoryID = ?", {vacation});  // no varying category
    openWindow();
    w->cmdAdd->click();
    chooseUnitsAndMonday();
    typeIdentity("JDOE");
    prompter.messages.clear();
    w->cmdAdd->click();
    ASSERT_EQ(employeesWithLogin("JDOE"), 1);
    ASSERT_FALSE(prompter.messages.empty());
    // The summary and other boxes may still appear, so the check is that no title is a reminder
    // and that the success comes last.
    EXPECT_FALSE(titles().contains("RAPPEL:"));
    EXPECT_EQ(prompter.messages.back().title, QString::fromUtf8("OPÉRATION COMPLÉTÉE:"));
    EXPECT_EQ(prompter.messages.back().text, QString::fromUtf8("Le nouvel employé a été ajouté dans votre banque de données."));
}

// Two workstations: the next year was created at the other one after this
// run read its years. The add still reminds the user to add her there.
TEST_P(EmployeeAddTest, ANextYearCreatedElsewhereSinceTheLoginIsInTheReminder) {
    asAdministrator();
    // The current year ends on 31 December 2026 and the next one begins on the following day. The
    // globals say there is no next year while the table holds one, so only a fresh read at the
    // save can find it.
    glFiscalYearEndDate = dayNumber(QDate(2026, 12, 31));
    giNextFiscalYear = 0;  // as this run read the years
    gsNextFiscalYear.clear();
    onMain("UPDATE FiscalYears SET CommencingDate = ?, EndingDate = ? WHERE RecordID = ?",
           {dayNumber(QDate(2027, 1, 1)), dayNumber(QDate(2027, 12, 31)), nextYear});
    openWindow();
    w->cmdAdd->click();
    chooseUnitsAndMonday();
    typeIdentity("JDOE");
    prompter.messages.clear();
    w->cmdAdd->click();
    ASSERT_EQ(employeesWithLogin("JDOE"), 1);
    ASSERT_GE(prompter.messages.size(), 2u);
    // The last message is the success, so the reminder is the one before it.
    const auto& reminder = prompter.messages[prompter.messages.size() - 2];
    EXPECT_EQ(reminder.title, "REMINDER:");
    EXPECT_TRUE(reminder.text.contains("The next fiscal year (2027) having already been created")) << reminder.text.toStdString();
    EXPECT_TRUE(reminder.text.contains("Jane Doe in the new year yourself."));
    // The save also brings the session's own idea of the next year up to date, not just the text
    // of the message.
    EXPECT_EQ(giNextFiscalYear, nextYear) << "the next year's button follows";
}

// Two workstations: the template's backup approver leaves at the other
// one before the save. The save names him (here in French) and writes
// nothing; the box is emptied, and the next save adds her once.
TEST_P(EmployeeAddTest, AnApproverDeactivatedElsewhereBeforeTheSaveIsRefusedByName) {
    const qint64 tmpl = addTemplate();
    asAdministrator();
    gblnEnglish = 0;
    openWindow();
    answerClone(tmpl);
    w->cmdAdd->click();
    typeIdentity("JDOE");
    // Bob has already been copied from the template into the window at this point, so the form
    // holds an approver who was active when chosen and no longer is at the save.
    db.Execute("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = 'ELSEWHERE' WHERE RecordID = ?", {today, backup});
    prompter.messages.clear();
    w->cmdAdd->click();
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, QString::fromUtf8("OPÉRATION REFUSÉE:"));
    EXPECT_TRUE(prompter.messages.back().text.startsWith(QString::fromUtf8("Bob Backup n'est plus un(e) employé(e) actif")))
        << prompter.messages.back().text.toStdString();
    EXPECT_EQ(employeesWithLogin("JDOE"), 0);
    EXPECT_EQ(entitlementRows(), 0);
    EXPECT_EQ(w->cmdAdd->text(), "Sauvegarder");  // still adding
    // Only the second approver is cleared and given the focus. Everything else stays, so the same
    // button can be pressed again without retyping.
    EXPECT_EQ(w->mlApprovalBy_SecondLevel, 0);
    EXPECT_EQ(w->mFocusRequest, w->cboApprovedBy_SecondLevel);

    w->cmdAdd->click();
    ASSERT_EQ(employeesWithLogin("JDOE"), 1);
    // The first approver survives the refusal, while the emptied second one is stored as 0.
    EXPECT_EQ(value("SELECT AttendanceApprovedBy_Main FROM Employees WHERE LoginID = 'JDOE'").toLongLong(), boss);
    EXPECT_EQ(value("SELECT AttendanceApprovedBy_Backup FROM Employees WHERE LoginID = 'JDOE'").toLongLong(), 0);
}

// Two workstations: the other one adds a Jane Doe to Sales while the
// summary of this one's Jane Doe is read. The save asks the same-names
// question again under the writers' lock, before anything is written: No
// keeps the form and writes nothing, Yes adds her once beside the other.
TEST_P(EmployeeAddTest, ANamesakeAddedElsewhereAfterTheChecksIsAskedAboutAtTheSave) {
    // Stands in for the fixture's prompter so that the test can act at the moment a box is shown
    // and choose the answer to one particular question. All other boxes go to the base class.
    class NamesakeAtSummary : public ui::ScriptedPrompter {
    public:
        std::function<void()> beforeFirstBox;
        QString namesakeText;
        int namesakeAnswer = 1;
        ui::MessageBoxAnswer messageBox(const ui::MessageBoxRequest& request) override {
            // The exchange empties the function before calling it, so the other workstation's
            // insert happens once, at the first box, and not again at the later ones.
            if (beforeFirstBox) std::exchange(beforeFirstBox, {})();
            if (request.text == namesakeText) {
                // The base class is bypassed for this question, so the request is recorded here.
                // Otherwise the count of questions asked below would be 0.
                messages.push_back(request);
                return {namesakeAnswer, {}, false};
            }
            return ScriptedPrompter::messageBox(request);
        }
    };
    struct Case {
        const char* name;
        int answer;  // at the save's same-names question
        int janes;   // Jane Does of Sales afterwards
    };
    // Answer 2 is No and leaves the other workstation's Jane alone, 1 in all. Answer 1 is Yes and
    // puts a second one beside her.
    for (const Case& c : {Case{"No", 2, 1}, Case{"Yes", 1, 2}}) {
        SCOPED_TRACE(c.name);
        // A Jane Doe left from the first pass would raise the question in the checks before the
        // summary, and it would no longer be the save that asks.
        db.Execute("DELETE FROM Employees WHERE FamilyName = 'Doe'");
        asAdministrator();
        openWindow();
        w->cmdAdd->click();
        chooseUnitsAndMonday();
        typeIdentity("JDOE");
        NamesakeAtSummary acting;
        acting.namesakeText = employees::texts::SameNames("Jane", "Doe");
        acting.namesakeAnswer = c.answer;
        acting.beforeFirstBox = [this] {
            // Her login differs from JDOE, so the save has only the names to ask about and no
            // login to refuse.
            employee("Doe", "Jane", acme, sales, 0, {{"LoginID", "JANE.D"}});
        };
        ui::setPrompter(&acting);
        w->cmdAdd->click();
        // The acting prompter is local to this pass, so the fixture's own has to be back before it
        // is destroyed.
        ui::setPrompter(&prompter);
        int asked = 0;
        for (const auto& m : acting.messages) asked += m.text == acting.namesakeText ? 1 : 0;
        // The question appears once: the checks before the summary find no namesake, so it is the
        // one asked at the save.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(value("SELECT COUNT(RecordID) FROM Employees WHERE FamilyName = 'Doe' AND FirstName = 'Jane' "
                        "AND DepartmentID = ?",
                        {sales})
                      .toInt(),
                  c.janes);
        if (c.answer == 2) {
            EXPECT_EQ(employeesWithLogin("JDOE"), 0);
            EXPECT_EQ(entitlementRows(), 0);
            expectStillAddingAsTyped();
            EXPECT_EQ(w->mFocusRequest, w->txtName);
        } else {
            EXPECT_EQ(employeesWithLogin("JDOE"), 1);
            EXPECT_EQ(acting.messages.back().title, "OPERATION COMPLETED:");
        }
        // Closed here so that the next pass deletes the rows and logs in without a window still
        // open in the middle of an add.
        w.reset();
    }
}

TEST_P(EmployeeAddTest, AFailedEntitlementInsertLeavesNothingAndTheNextSaveAddsHimOnce) {
    asAdministrator();
    openWindow();
    const qint32 active = w->mlActiveEmployees;
    w->cmdAdd->click();
    chooseUnitsAndMonday();
    typeIdentity("JDOE");
    // With the table renamed, the insert of the entitlements fails inside the save, and what was
    // written for the employee before it has to be undone with it.
    structureOnMain("ALTER TABLE Entitlements RENAME TO EntitlementsAway");
    prompter.messages.clear();
    w->cmdAdd->click();
    // Put back before the checks, because they count the rows of Entitlements and the second save
    // needs the table.
    structureOnMain("ALTER TABLE EntitlementsAway RENAME TO Entitlements");

    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages.back().text.startsWith(
        "The following error has occurred as the new record was being added to your database:\r\n\r\n"));
    const QStringList log = errorLogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("\tfrmEmployees\tcmdAdd_Click\t")) << log[0].toStdString();
    EXPECT_EQ(employeesWithLogin("JDOE"), 0);
    EXPECT_EQ(entitlementRows(), 0);
    // The reload flag belongs to the same unit of work as the rows: still 0, so other windows are
    // not told to reload for an employee who does not exist.
    EXPECT_EQ(value("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}).toInt(), 0);
    EXPECT_FALSE(titles().contains("OPERATION COMPLETED:"));
    EXPECT_EQ(w->mlActiveEmployees, active);
    expectStillAddingAsTyped();

    // Nothing is retyped. One employee with two entitlements, and two rows in the whole table,
    // show that the failed attempt left none behind.
    w->cmdAdd->click();
    EXPECT_EQ(employeesWithLogin("JDOE"), 1);
    EXPECT_EQ(value("SELECT COUNT(RecordID) FROM Entitlements WHERE EmployeeID = ?", {idOf("JDOE")}).toInt(), 2);
    EXPECT_EQ(entitlementRows(), 2);
    EXPECT_EQ(w->mlActiveEmployees, active + 1);
    EXPECT_EQ(w->cmdAdd->text(), "Add");
}

TEST_P(EmployeeAddTest, ANoToTheSummaryWritesNothingAndKeepsTheFormForTheNextSave) {
    asAdministrator();
    openWindow();
    w->cmdAdd->click();
    chooseUnitsAndMonday();
    typeIdentity("JDOE");
    const int bossEntry = w->cboApprovedBy_FirstLevel->findData(boss);
    w->cboApprovedBy_FirstLevel->setCurrentIndex(bossEntry);
    // Choosing an entry from code does not emit activated, so it is sent here. The check on
    // mlApprovalBy_FirstLevel after the refusal shows that the window took the choice and kept it.
    emit w->cboApprovedBy_FirstLevel->activated(bossEntry);
    prompter.messages.clear();
    // Queued before the click, and it answers the first box that comes up. The one message
    // expected below confirms that this was the summary and that nothing followed the No.
    prompter.answerButton(2);  // No
    w->cmdAdd->click();
    ASSERT_EQ(prompter.messages.size(), 1u);  // the summary alone
    EXPECT_EQ(prompter.messages[0].title, "CONFIRM:");
    EXPECT_EQ(employeesWithLogin("JDOE"), 0);
    EXPECT_EQ(entitlementRows(), 0);
    expectStillAddingAsTyped();
    EXPECT_EQ(w->mlApprovalBy_FirstLevel, boss);

    w->cmdAdd->click();
    EXPECT_EQ(employeesWithLogin("JDOE"), 1);
    EXPECT_EQ(value("SELECT AttendanceApprovedBy_Main FROM Employees WHERE LoginID = 'JDOE'").toLongLong(), boss);
}

// Each case starts from a form that could be saved and changes one thing between the typing and
// the save. The window's earlier approval must not count: the refusal has to come from asking
// again.
TEST_P(EmployeeAddTest, TheSaveAsksTheRightsAndTheUnitsAgain) {
    struct Case {
        const char* name;
        std::function<void(frmEmployees&)> meanwhile;
        const char* text;
    };
    const Case cases[] = {
        {"employees module taken away", [](frmEmployees&) { giAccessToEmployeesModule = 0; },
         "You are not authorized to add an employee in fiscal year 2026, or that fiscal year is closed!"},
        {"year closed", [this](frmEmployees&) { glFiscalYearClosedDate = today; },
         "You are not authorized to add an employee in fiscal year 2026, or that fiscal year is closed!"},
        {"department outside his own",
         [this](frmEmployees& window) {
             // Written straight into the window's members, because the lists of a user bound to
             // Sales are not the way to reach Payroll. The save has to check the units it holds,
             // not rely on how they got there.
             window.mlDepartment = qint32(payroll);
             window.mlGroup = qint32(clerks);
         },
         "You may not add an employee to the selected organization, department or group. Please choose them from "
         "the lists."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Logging in again and clearing the closing date undo what the previous case changed, so
        // each refusal has a single cause.
        logIn(acme, sales, 0, "D", "D");
        glFiscalYearClosedDate = 0;
        openWindow();
        w->cmdAdd->click();
        chooseUnitsAndMonday();
        typeIdentity("JDOE");
        c.meanwhile(*w);
        prompter.messages.clear();
        w->cmdAdd->click();
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.back().title, "OPERATION DENIED:");
        EXPECT_EQ(prompter.messages.back().text, c.text);
        EXPECT_EQ(employeesWithLogin("JDOE"), 0);
        EXPECT_EQ(entitlementRows(), 0);
        EXPECT_EQ(w->cmdAdd->text(), "SAVE");
        EXPECT_EQ(w->txtName->text(), "Doe");
    }
    // The closing date is a global that outlives this test, so the value set by the second case is
    // cleared.
    glFiscalYearClosedDate = 0;
}

TEST_P(EmployeeAddTest, ALoginNameGivenElsewhereSinceTheChecksWritesNothing) {
    asAdministrator();
    // The record goes straight to AddEmployee, without the window and its checks. That is the
    // state of a save whose checks passed just before another workstation took the login.
    employees::EmployeeRecord r;
    r.FiscalYear = year;
    r.OrganizationID = qint16(acme);
    r.DepartmentID = qint32(sales);
    r.FamilyName = "Doe";
    r.FirstName = "Jane";
    r.LoginID = "BOSS";  // Ann Boss's, written by another workstation
    r.EnteredBy = "ADMIN";
    db.Execute("UPDATE Employees SET LoginID = 'BOSS' WHERE RecordID = ?", {boss});
    const employees::AddResult result = employees::AddEmployee(db, r, {});
    // A taken login is reported as an outcome of its own, and neither the employee nor any
    // entitlement is left in the tables.
    EXPECT_EQ(result.outcome, employees::AddResult::Outcome::LoginTaken);
    EXPECT_EQ(value("SELECT COUNT(RecordID) FROM Employees WHERE FamilyName = 'Doe'").toInt(), 0);
    EXPECT_EQ(entitlementRows(), 0);
    r.LoginID = "JDOE";
    // The same record with a free login is accepted, which shows that the login was the only
    // obstacle. The two entitlements come from the categories linked to Sales.
    EXPECT_EQ(employees::AddEmployee(db, r, {}).outcome, employees::AddResult::Outcome::Added);
    EXPECT_EQ(entitlementRows(), 2);
}

// Two conditions have to hold together. The units must form a chain, active and each inside the
// one above, and they must match every level the user is bound to. A bound level left at 0 is
// refused too: someone bound to Sales may not add to Acme alone.
TEST_P(EmployeeAddTest, TheUnitMustBeOneTheListsOfferTheUser) {
    const qint64 closedDown = value("SELECT RecordID FROM Organizations WHERE Active = 0").toLongLong();
    struct Case {
        const char* name;
        employees::Reach reach;
        qint64 organization, department, group;
        bool allowed;
    };
    // In a reach, 0 leaves that level open, so the default value admits any unit that the first
    // condition lets through.
    const employees::Reach everyone{}, acmeOnly{qint16(acme), 0, 0};
    const employees::Reach salesOnly{qint16(acme), qint32(sales), 0}, northOnly{qint16(acme), qint32(sales), qint32(north)};
    const Case cases[] = {
        {"any active unit for the administrator", everyone, acme, sales, north, true},
        {"organisation alone", everyone, other, 0, 0, true},
        {"department of another organisation", everyone, acme, field, 0, false},
        {"group of another department", everyone, acme, sales, clerks, false},
        {"group without its department", everyone, acme, 0, north, false},
        {"inactive organisation", everyone, closedDown, 0, 0, false},
        {"no organisation", everyone, 0, 0, 0, false},
        {"inside his organisation", acmeOnly, acme, payroll, clerks, true},
        {"another organisation", acmeOnly, other, field, 0, false},
        {"inside his department", salesOnly, acme, sales, south, true},
        {"another department", salesOnly, acme, payroll, 0, false},
        {"without his department", salesOnly, acme, 0, 0, false},
        {"his group", northOnly, acme, sales, north, true},
        {"another group of his department", northOnly, acme, sales, south, false},
        {"without his group", northOnly, acme, sales, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(employees::UnitWithinReach(db, year, c.reach, qint16(c.organization), qint32(c.department),
                                             qint32(c.group)),
                  c.allowed)
            << c.name;
}

// A login name or password pasted whole into the window is saved only when
// the login can take it typed: each character the login's boxes refuse or
// change as they are typed is refused at the save, with the window's
// message; what is saved opens the login by typing.
TEST_P(EmployeeAddTest, APastedLoginOrPasswordIsSavedOnlyWhenItCanBeTypedAtTheLogin) {
    asAdministrator();
    openWindow();
    w->cmdAdd->click();
    chooseUnitsAndMonday();
    typeIdentity("jane");
    // The text goes through the clipboard and Ctrl+V, so the box treats it as a user's paste and
    // not as a value set from code. Selecting everything first makes it replace the old content,
    // and the assertion makes sure the box did not cut or change it.
    const auto paste = [this](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(box->text(), text) << "pasted whole";
    };
    // The login codes (every ASCII sign the login refuses, the apostrophe
    // it turns into a back-quote) and a tab.
    const QString refused = QStringLiteral(" !\"#$%&'()*+/:;<=>?@[\\]^_{|}~\t");
    for (const QChar c : refused) {
        // Only one box holds the sign at a time, the other a plain value, so the message must name
        // the right one. For the apostrophe the pairs are "ja'ne" with "pss1", then "jane" with
        // "p'ss1".
        for (QLineEdit* box : {w->txtUserName, w->txtPassword}) {
            const bool password = box == w->txtPassword;
            SCOPED_TRACE(QStringLiteral("%1 in the %2").arg(c, password ? "password" : "login name").toStdString());
            paste(w->txtUserName, password ? QStringLiteral("jane") : QStringLiteral("ja") + c + QStringLiteral("ne"));
            paste(w->txtPassword, password ? QStringLiteral("p") + c + QStringLiteral("ss1") : QStringLiteral("pss1"));
            prompter.messages.clear();
            w->cmdAdd->click();
            // A single message means the refusal comes before the summary, so the user is not
            // asked to confirm something that cannot be saved.
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].title, "ERROR:");
            EXPECT_EQ(prompter.messages[0].text, password ? "This password cannot be typed at the login: it may hold "
                                                            "letters, digits, the comma, the full stop, the hyphen "
                                                            "and the back-quote (`) only."
                                                          : "This username cannot be typed at the login: it may hold "
                                                            "letters, digits, the comma, the full stop, the hyphen "
                                                            "and the back-quote (`) only.");
            EXPECT_EQ(w->cmdAdd->text(), "SAVE") << "the form stays as pasted";
            EXPECT_EQ(value("SELECT COUNT(RecordID) FROM Employees WHERE FamilyName = 'Doe'").toInt(), 0);
        }
    }
    gblnEnglish = 0;
    prompter.messages.clear();
    paste(w->txtPassword, "p@ss1");
    w->cmdAdd->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "ERREUR:");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("Ce mot-clé ne peut pas être tapé à l'ouverture de session"));
    // English is restored before the save that should succeed, in the same window that has been
    // adding all along.
    gblnEnglish = -1;

    // What the login takes typed is saved, signs, a back-quote and an
    // accented letter included.
    paste(w->txtUserName, "Jane.Doe-1");
    // The two values hold all four signs the message allows, namely comma, full stop, hyphen and
    // back-quote, together with a digit and an accented letter.
    paste(w->txtPassword, QString::fromUtf8("p,a.s-s`é1"));
    w->cmdAdd->click();
    const qint64 jane = idOf("JANE.DOE-1");
    ASSERT_GT(jane, 0);
    w.reset();
    // At the login, typed: the apostrophe arrives as the stored back-quote.
    for (const char* typed : {"p,a.s-s`é1", "p,a.s-s'é1"}) {
        SCOPED_TRACE(typed);
        // Cleared so that the ID found after the login can only have been set by it.
        glUserID = 0;
        frmLogin login;
        login.miFiscalYear = year;
        login.Load();
        QTest::keyClicks(login.txtUserName, "jane.doe-1");
        // Key by key, an accented letter included.
        for (const QChar c : QString::fromUtf8(typed))
            QTest::sendKeyEvent(QTest::Click, login.txtPassword, Qt::Key_unknown, QString(c), Qt::NoModifier);
        EXPECT_EQ(login.txtPassword->text(), QString::fromUtf8("p,a.s-s`é1"));
        login.cmdOK_Click();
        EXPECT_EQ(login.result(), QDialog::Accepted);
        EXPECT_EQ(glUserID, jane);
    }
}

// A name or password pasted with its accents apart (a letter, then the
// accent that follows it) is the one a keyboard types whole: the name of
// Josée Roy pasted so is hers and refused, and René's pasted name and
// password let him in typed key by key.
TEST_P(EmployeeAddTest, ANameOrPasswordPastedWithItsAccentsApartIsTheOneTypedAtTheLogin) {
    // Stored with the single character é, the form a keyboard gives.
    employee("Roy", "Josée", acme, sales, 0, {{"LoginID", QString::fromUtf8("JOSÉE")}});
    asAdministrator();
    openWindow();
    w->cmdAdd->click();
    chooseUnitsAndMonday();
    typeIdentity("jane");
    const QString apart = QString::fromUtf8("jose\u0301e");
    // Guards the test's own premise: the first text has six characters, the e and its accent
    // counting separately, and the second five. If they were equal, the refusal below would prove
    // nothing about joining them.
    ASSERT_NE(apart, QString::fromUtf8("josée"));
    w->txtUserName->setText(apart);
    prompter.messages.clear();
    w->cmdAdd->click();
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "ERROR:");
    EXPECT_EQ(prompter.messages.back().text, employees::texts::UsernameTaken());
    EXPECT_EQ(value("SELECT COUNT(RecordID) FROM Employees WHERE FamilyName = 'Doe'").toInt(), 0);

    // Another name that nobody has yet, again with the accents apart, so this save goes through
    // from the same form.
    w->txtUserName->setText(QString::fromUtf8("rene\u0301"));
    w->txtPassword->setText(QString::fromUtf8("cafe\u0301"));
    w->cmdAdd->click();
    // Looked up by family name, so the test does not depend on how the login's accent is stored
    // before the login itself proves it.
    const qint64 rene = value("SELECT RecordID FROM Employees WHERE FamilyName = 'Doe'").toLongLong();
    ASSERT_GT(rene, 0);
    w.reset();
    glUserID = 0;
    frmLogin login;
    login.miFiscalYear = year;
    login.Load();
    for (auto [box, typed] : {std::pair{login.txtUserName, "rené"}, {login.txtPassword, "café"}})
        for (const QChar c : QString::fromUtf8(typed))
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    login.cmdOK_Click();
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(glUserID, rene);
}

// Two workstations: the creator's right to give the department's modify
// level is withdrawn at the other one after he ticked it for the new
// employee. The add gives only what he may grant at the save, and says so.
TEST_P(EmployeeAddTest, ARightWithdrawnElsewhereBeforeTheSaveIsNotGiven) {
    for (const bool withdrawn : {false, true}) {
        SCOPED_TRACE(withdrawn ? "withdrawn" : "still held");
        logIn(acme, sales, 0, "Dg", "Dg");
        giDepartmentLevelCreate = giGroupLevelCreate = 1;
        // The save reads the user's rights from his row, so the rights raised in the session have
        // to be written there too.
        storeSessionUser(db);
        openWindow();
        w->cmdAdd->click();
        chooseUnitsAndMonday();
        const QString login = withdrawn ? "JDOEW" : "JDOEH";
        typeIdentity(login);
        w->LevelBox(employees::Level::Department, employees::Strength::Modify)->click();
        // Only the row changes and the session still believes in the right, as it would when
        // another workstation makes the change. The box therefore stays ticked in the window.
        if (withdrawn) db.Execute("UPDATE Employees SET DepartmentLevelModify = 0 WHERE RecordID = ?", {user});
        prompter.messages.clear();
        w->cmdAdd->click();
        ASSERT_EQ(employeesWithLogin(login), 1);
        auto column = [&](const char* name) {
            return value(QString("SELECT %1 FROM Employees WHERE LoginID = ?").arg(name), {login}).toInt();
        };
        EXPECT_EQ(column("DepartmentLevelModify"), withdrawn ? 0 : 1);
        // The loss is limited to the right withdrawn. The department's create level and the
        // group's modify level, which came with the tick, are given in both passes.
        EXPECT_EQ(column("DepartmentLevelCreate"), 1);
        EXPECT_EQ(column("GroupLevelModify"), 1);
        EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
        // The success message is expected in both passes, but the sentence about rights not given
        // only when one was in fact held back.
        EXPECT_EQ(prompter.messages.back().text.contains("Some of the rights shown were not given"), withdrawn)
            << prompter.messages.back().text.toStdString();
    }
}

// On the server, the commit's answer lost: the add reads back whether he
// was written, and SAVE pressed again never writes him twice.
TEST_P(EmployeeAddTest, AnAddPressedAgainAfterALostAnswerAddsHimOnce) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    // From here on the program reaches the server through the relay, which can cut a connection
    // just before or just after a commit.
    pointProgramAtServer(relay.app(serverDatabase()));
    asAdministrator();
    struct Case {
        const char* name;
        CommitRelay::Cut cut;
        bool away;
        const char* firstTitle;
        const char* firstText;
        const char* againText;  // nullptr: done at the first SAVE
    };
    // What the user is told depends on what can be read back. If the row is found, the add is
    // complete at the first SAVE. If it is found missing, the message says that nothing was
    // written. If the server cannot be reached, the result stays open, and the second SAVE finds
    // out: it either finds the row or adds it.
    const Case cases[] = {
        {"answer lost", CommitRelay::Cut::AfterCommit, false, "OPERATION COMPLETED:", "the change was saved", nullptr},
        {"commit lost", CommitRelay::Cut::BeforeCommit, false, "AN ERROR HAS OCCURRED:",
         "the change was not saved: nothing of it was written. What you typed is kept.",
         "The new employee has been added to your database."},
        {"answer lost, server away", CommitRelay::Cut::AfterCommit, true, "AN ERROR HAS OCCURRED:",
         "the change may have been saved. Look at the data before making the change again.",
         "the database shows that the change was saved"},
        {"commit lost, server away", CommitRelay::Cut::BeforeCommit, true, "AN ERROR HAS OCCURRED:",
         "the change may have been saved", "The new employee has been added to your database."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWindow();
        const qint32 active = w->mlActiveEmployees;
        w->cmdAdd->click();
        chooseUnitsAndMonday();
        typeIdentity("JDOE");
        // Armed after the window is open and filled, so the cut falls on the commit of the save.
        if (c.cut == CommitRelay::Cut::AfterCommit) relay.loseNextCommitAnswer(c.away);
        else relay.dropNextCommit(c.away);
        w->cmdAdd->click();
        // New connections are allowed again before the second SAVE, which needs one to look for
        // the row.
        relay.refuseNewConnections(false);
        EXPECT_EQ(prompter.messages.back().title, c.firstTitle);
        EXPECT_TRUE(prompter.messages.back().text.contains(c.firstText)) << prompter.messages.back().text.toStdString();
        if (c.againText) {
            expectStillAddingAsTyped();
            w->cmdAdd->click();
            EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
            EXPECT_TRUE(prompter.messages.back().text.contains(c.againText))
                << prompter.messages.back().text.toStdString();
        }
        // Never a retry, nor the refusal of his own login as taken.
        for (const auto& m : prompter.messages)
            EXPECT_FALSE(m.text.contains("try again") || m.text.contains("has already been used")) << m.text.toStdString();
        // The same end is expected in all four cases: one employee, his two entitlements, the
        // counter up by one and the button back to Add.
        EXPECT_EQ(employeesWithLogin("JDOE"), 1);
        EXPECT_EQ(entitlementRows(), 2);
        EXPECT_EQ(w->mlActiveEmployees, active + 1);
        EXPECT_EQ(w->cmdAdd->text(), "Add");
        // Each case starts again without JDOE and without entitlements, since the counts above
        // cover the whole table.
        db.Execute("DELETE FROM Entitlements");
        db.Execute("DELETE FROM Employees WHERE LoginID = 'JDOE'");
        prompter.messages.clear();
    }
    // One cut for each case. A lower number would mean that a save went through untouched and its
    // case tested nothing.
    EXPECT_EQ(relay.cuts(), 4);
}

// The next year made, an add whose answer was lost and not read back ends
// as an add does however the window lets it go: the first name edited and
// SAVE pressed (the edit not written), or the operation cancelled. The
// reminders name the employee written.
TEST_P(EmployeeAddTest, AnAddFoundSavedLaterRunsEveryStepThatFollowsAnAdd) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    asAdministrator();
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "edited and saved");
        openWindow();
        const qint32 active = w->mlActiveEmployees;
        w->cmdAdd->click();
        chooseUnitsAndMonday();
        typeIdentity("JDOE");
        // The commit goes through but its answer is lost, and the server then stays away, so the
        // row exists while the window cannot know it.
        relay.loseNextCommitAnswer(true);
        w->cmdAdd->click();
        relay.refuseNewConnections(false);
        ASSERT_TRUE(prompter.messages.back().text.contains("may have been saved"))
            << prompter.messages.back().text.toStdString();
        prompter.messages.clear();
        // Changed after the row was written as Jane. It gives the test a way to tell the row's
        // name from the one now in the box.
        w->txtFirstName->setText("Janet");
        if (cancelled) w->cmdCancelOperation_Click();
        else w->cmdAdd->click();
        const QStringList shown = titles();
        // At least three titles are needed before the last three can be taken and the iterator
        // stepped back from the end.
        ASSERT_GE(shown.size(), 3) << shown.join(" | ").toStdString();
        EXPECT_EQ(shown.mid(shown.size() - 3), QStringList({"REMINDER:", "REMINDER:", "OPERATION COMPLETED:"}));
        const auto tail = prompter.messages.end() - 3;
        EXPECT_TRUE(tail[0].text.endsWith(" - Vacation\n")) << tail[0].text.toStdString();
        // The reminder says Jane although the box says Janet, so the name comes from the employee
        // written and not from the form.
        EXPECT_TRUE(tail[1].text.contains("create Jane Doe in the new year")) << tail[1].text.toStdString();
        EXPECT_TRUE(tail[2].text.contains("the database shows that the change was saved")) << tail[2].text.toStdString();
        // Only the pass that pressed SAVE is told that its later edit was not written. After a
        // cancel there is no edit the user asked to keep.
        EXPECT_EQ(tail[2].text.contains("What was changed in the window since was not written"), !cancelled);
        EXPECT_EQ(employeesWithLogin("JDOE"), 1);
        // Pressing SAVE must neither add Janet as a second employee nor change the first name of
        // the row found.
        EXPECT_EQ(value("SELECT COUNT(RecordID) FROM Employees WHERE FirstName = 'Janet'").toInt(), 0);
        EXPECT_EQ(w->mlActiveEmployees, active + 1);
        EXPECT_EQ(w->cmdAdd->text(), "Add");
        db.Execute("DELETE FROM Entitlements");
        db.Execute("DELETE FROM Employees WHERE LoginID = 'JDOE'");
        prompter.messages.clear();
    }
    // One lost answer for each pass, which confirms that both really went through the uncertain
    // state.
    EXPECT_EQ(relay.cuts(), 2);
}

TALLYRA_ON_BOTH_ENGINES(EmployeeAddTest);

} // namespace
