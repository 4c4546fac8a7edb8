// Saving a modification on the window: the history copy of the row before,
// the columns it rewrites and those it keeps, the password box, the new
// rate carried into the attendance records, a failure that leaves every row
// as it was, and the refusals asked again at the save.
#include "EmployeeYearFixture.h"

#include "core/History.h"
#include "core/PasswordDigest.h"
#include "employees/EmployeeModify.h"
#include "employees/frmEmployees.h"
#include "employees/ValidationTexts.h"
#include "reports/frmSelectPeriod.h"
#include "support/CommitRelay.h"
#include "support/TestCosts.h"
#include "support/LostDatabase.h"
#include "ui/ErrorGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <utility>

using namespace modCommon;

namespace {

class frmEmployeesModifyTest : public EmployeeYearFixture {
protected:
    void SetUp() override {
        EmployeeYearFixture::SetUp();
        if (IsSkipped()) return;
        glFiscalYearStartDate = today - 100;
        glFiscalYearEndDate = today + 264;
        const qint64 lastYear = insertRow(db, "FiscalYears", {{"FiscalYearName", "2025"}});
        previous = employee("Doe", "Ann", acme, sales, north, {{"FiscalYear", lastYear}});
        ann = employee("Doe", "Ann", acme, sales, north,
                       {{"PreviousID", previous}, {"DateEntered", today - 50}, {"EnteredBy", "CREATOR"},
                        {"LoginID", "ADOE"}, {"Password", FixtureDigest("PW")}, {"City", "Quebec"},
                        {"HourlyRate", 12.3456}, {"HoursWorkedMonday", 4}, {"MONDAY_FirstHalfStart", 8},
                        {"MONDAY_FirstHalfEnd", 12}, {"HoursWorkedDaily", 4}, {"SelfLevelRead", 1}});
        copy = employee("Doe", "Ann", acme, sales, north, {{"FiscalYear", nextYear}, {"PreviousID", ann}});
        earlier = attendance(today - 10, 2.5);
        later = attendance(today + 10, -2);
        db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0");
        logIn(acme, sales, north, "GODg", "G");
        ASSERT_TRUE(w.Open());
        w.Form_Load();
        ASSERT_TRUE(w.Form_Activate());
    }
    void TearDown() override {
        employees::setModifyStepHook({});
        EmployeeYearFixture::TearDown();
    }
    qint64 attendance(qint32 day, double total) {
        return insertRow(db, "Attendance", {{"FiscalYear", year}, {"EmployeeID", ann}, {"CategoryID", 1},
                                            {"RecordDate", day}, {"TotalDuration", total}, {"HourlyRate", "12.35"},
                                            {"UnitCost", 1235}, {"ExtendedCost", qint32(total * 1235)}});
    }
    // The first Modify click, the picker choosing Ann.
    void loadAnn() {
        employees::EmployeePicker() = [this](QWidget*) { return qint32(ann); };
        w.cmdModify->click();
        employees::EmployeePicker() = nullptr;
        ASSERT_EQ(w.mlRecordID, ann);
    }
    // The second click, Yes to the summary.
    void save() {
        prompter.answerButton(1);
        w.cmdModify->click();
    }
    // The picker chooses the day `offset` days into the year.
    void answerPicker(int offset) {
        prompter.answerModal([offset](QDialog& d) {
            auto& picker = static_cast<frmSelectPeriod&>(d);
            picker.cboFrom->setCurrentIndex(offset);
            picker.cboFrom_Click();
            picker.cmdOK_Click();
            return 1;
        });
    }
    QVariant column(qint64 row, const QString& name) {
        return value("SELECT " + name + " FROM Employees WHERE RecordID = ?", {row});
    }
    // Every column the history keeps, as the row holds it now.
    std::map<QString, QVariant> kept(const QString& table, const QString& key, qint64 row) {
        std::map<QString, QVariant> values;
        for (const QString& c : history::EmployeeSnapshotColumns(history::EmployeeSnapshot::EmployeeWindow))
            if (c != "RecordID") values[c] = value("SELECT " + c + " FROM " + table + " WHERE " + key + " = ?", {row});
        return values;
    }
    int snapshots() { return value("SELECT COUNT(*) FROM Employees_Modifications").toInt(); }
    // HourlyRate|UnitCost|ExtendedCost of an attendance row.
    QString costs(qint64 id) {
        QStringList parts;
        for (const char* c : {"HourlyRate", "UnitCost", "ExtendedCost"})
            parts << value(QString("SELECT %1 FROM Attendance WHERE RecordID = ?").arg(c), {id}).toString();
        return parts.join('|');
    }
    QStringList titles() const {
        QStringList t;
        for (const auto& m : prompter.messages) t << m.title;
        return t;
    }
    void expectIdle() {
        EXPECT_EQ(w.mlRecordID, 0);
        EXPECT_EQ(w.mblnModifying, 0);
        EXPECT_TRUE(w.cmdAdd->isEnabled());
        EXPECT_EQ(w.cmdModify->text(), "Modify");
        EXPECT_EQ(w.txtName->text(), "");
    }

    frmEmployees w;
    qint64 previous = 0, ann = 0, copy = 0, earlier = 0, later = 0;
};

TEST_P(frmEmployeesModifyTest, TheSaveKeepsTheRowBeforeRewritesTheEditedColumnsAndKeepsTheRest) {
    const auto before = kept("Employees", "RecordID", ann);
    const auto copyBefore = kept("Employees", "RecordID", copy);
    const QString digest = column(ann, "Password").toString();
    loadAnn();
    EXPECT_EQ(w.txtHourlyRate->text(), "12.35");
    w.txtCity->setText("Laval");
    save();

    EXPECT_EQ(titles(), QStringList({"CONFIRM:", "OPERATION COMPLETED:"}));  // no rate question
    EXPECT_EQ(prompter.messages.back().text, "All modifications have been recorded.");
    EXPECT_EQ(prompter.messages.back().picture, 3);
    ASSERT_EQ(snapshots(), 1);
    const qint64 snapshot = value("SELECT ID FROM Employees_Modifications WHERE RecordID = ?", {ann}).toLongLong();
    EXPECT_EQ(kept("Employees_Modifications", "ID", snapshot), before);

    EXPECT_EQ(column(ann, "City").toString(), "Laval");
    EXPECT_EQ(column(ann, "ModifiedBy").toString(), "LOGGED");
    EXPECT_EQ(column(ann, "ModifiedDate").toInt(), today);
    const char* unchanged[] = {"DateEntered", "EnteredBy", "PreviousID", "FiscalYear", "OrganizationID",
                               "DepartmentID", "GroupID", "DeactivatedDate", "DeactivatedBy", "ReasonForDeactivation",
                               "HourlyRate", "LoginID"};
    for (const char* c : unchanged) EXPECT_EQ(column(ann, c), before.at(c)) << c;
    EXPECT_EQ(column(ann, "HourlyRate").toDouble(), 12.3456);  // never rounded to what the box shows
    EXPECT_EQ(column(ann, "Password").toString(), digest);     // the empty box kept it
    EXPECT_EQ(kept("Employees", "RecordID", copy), copyBefore);
    EXPECT_EQ(costs(earlier), "12.35|1235|3087");
    EXPECT_NE(value("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}).toInt(), 0);
    expectIdle();
}

// The employee's read fails while no error line can be written (the log on
// a full device; on the server no right to add to its error table as
// well): the read's message is shown and the window goes on.
TEST_P(frmEmployeesModifyTest, AFailedReadWhoseLogCannotBeWrittenIsShownAndTheWindowGoesOn) {
    makeErrorLogFail();
    prompter.messages.clear();
    // Another workstation removes the chosen row before it is read.
    employees::EmployeePicker() = [this](QWidget*) {
        onMain("DELETE FROM Employees WHERE RecordID = ?", {ann});
        return qint32(ann);
    };
    EXPECT_NO_THROW(w.cmdModify->click());
    employees::EmployeePicker() = nullptr;
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages.back().text.contains("was being retrieved"))
        << prompter.messages.back().text.toStdString();
    EXPECT_FALSE(prompter.messages.back().text.contains("shut down"));
}

TEST_P(frmEmployeesModifyTest, ATypedPasswordIsStoredAsItsDigest) {
    loadAnn();
    w.txtPassword->setText("NEWPW");
    save();
    ASSERT_EQ(titles().last(), "OPERATION COMPLETED:");
    const QString stored = column(ann, "Password").toString();
    EXPECT_TRUE(passwords::Matches(stored, "NEWPW"));
    EXPECT_FALSE(passwords::Matches(stored, "PW"));
    EXPECT_FALSE(stored.contains("NEWPW"));
}

TEST_P(frmEmployeesModifyTest, ANewRateIsCarriedIntoTheRecordsFromTheChosenDay) {
    loadAnn();
    w.txtHourlyRate->setText("4.50");
    prompter.answerButton(1).answerButton(1);  // the summary, then the rate question
    answerPicker(100);                         // today
    w.cmdModify->click();

    EXPECT_EQ(titles(), QStringList({"CONFIRM:", "New hourly rate specified:", "OPERATION COMPLETED:"}));
    EXPECT_TRUE(prompter.messages[1].text.contains(" » Previous rate:\t12.35\r\n » New rate:\t\t4.50\r\n"));
    EXPECT_EQ(column(ann, "HourlyRate").toDouble(), 4.5);
    EXPECT_EQ(costs(earlier), "12.35|1235|3087");
    EXPECT_EQ(costs(later), "4.5|450|-900");
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_P(frmEmployeesModifyTest, ARefusedCheckOrANoToTheSummaryWritesNothingAndKeepsTheWindowModifying) {
    loadAnn();
    w.txtCity->setText("Laval");
    w.txtName->clear();
    w.cmdModify->click();  // refused by the checks
    w.txtName->setText("Doe");
    prompter.answerButton(2);
    w.cmdModify->click();  // No to the summary
    ASSERT_EQ(titles(), QStringList({"ERROR:", "CONFIRM:"}));
    EXPECT_EQ(prompter.messages[0].text, "You must specify the employee's family name!");
    EXPECT_EQ(column(ann, "City").toString(), "Quebec");
    EXPECT_EQ(snapshots(), 0);
    EXPECT_EQ(w.mblnModifying, -1);
    EXPECT_EQ(w.txtCity->text(), "Laval");

    save();
    EXPECT_EQ(titles().last(), "OPERATION COMPLETED:");
    EXPECT_EQ(column(ann, "City").toString(), "Laval");
}

TEST_P(frmEmployeesModifyTest, AFailureAtTheRateUpdateLeavesEveryRowAsItWasAndTheWindowModifying) {
    const auto before = kept("Employees", "RecordID", ann);
    employees::setModifyStepHook([](const QString& step) {
        if (step == "Attendance") throw dao::DaoError(3260, "Couldn't update; currently locked.");
    });
    loadAnn();
    w.txtCity->setText("Laval");
    w.txtHourlyRate->setText("4.50");
    prompter.answerButton(1).answerButton(1);
    answerPicker(0);
    w.cmdModify->click();

    ASSERT_EQ(titles(), QStringList({"CONFIRM:", "New hourly rate specified:", "AN ERROR HAS OCCURRED:"}));
    EXPECT_TRUE(prompter.messages.back().text.startsWith(
        "The following error has occurred as the selected record was being modified:\r\n\r\n3260: Couldn't update"));
    const QStringList log = errorLogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("\tfrmEmployees\tcmdModify_Click\t")) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains("\tUPDATE Employees SET FamilyName = ?, ")) << log[0].toStdString();
    EXPECT_EQ(kept("Employees", "RecordID", ann), before);
    EXPECT_EQ(snapshots(), 0);
    EXPECT_EQ(costs(earlier), "12.35|1235|3087");
    EXPECT_EQ(costs(later), "12.35|1235|-2470");
    EXPECT_EQ(value("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}).toInt(), 0);
    EXPECT_EQ(w.mblnModifying, -1);
    EXPECT_EQ(w.cmdModify->text(), "UPDATE");
    EXPECT_EQ(w.txtCity->text(), "Laval");

    // Saved again once the fault is gone: one copy of the row, one change.
    employees::setModifyStepHook({});
    prompter.messages.clear();
    prompter.answerButton(1).answerButton(1);
    answerPicker(0);
    w.cmdModify->click();
    EXPECT_EQ(titles().last(), "OPERATION COMPLETED:");
    EXPECT_EQ(snapshots(), 1);
    EXPECT_EQ(column(ann, "City").toString(), "Laval");
    EXPECT_EQ(costs(earlier), "4.5|450|1125");
}

TEST_P(frmEmployeesModifyTest, ADeactivationFromAnotherWorkstationMeanwhileIsKeptAndReported) {
    loadAnn();
    db.Execute("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = 'ELSEWHERE', ReasonForDeactivation = 'Left' "
               "WHERE RecordID = ?",
               {today, ann});
    w.txtCity->setText("Laval");
    w.cmdModify->click();

    ASSERT_EQ(titles(), QStringList({"OPERATION DENIED:"}));
    EXPECT_TRUE(prompter.messages[0].text.startsWith("Ann Doe was deactivated on ")) << prompter.messages[0].text.toStdString();
    EXPECT_TRUE(prompter.messages[0].text.contains(" by ELSEWHERE!"));
    EXPECT_EQ(column(ann, "DeactivatedDate").toInt(), today);
    EXPECT_EQ(column(ann, "ReasonForDeactivation").toString(), "Left");
    EXPECT_EQ(column(ann, "City").toString(), "Quebec");
    EXPECT_EQ(snapshots(), 0);
    expectIdle();

    // The same refusal inside the save itself, whatever the window asked
    // before: nothing written.
    employees::Modification m;
    m.record.RecordID = qint32(ann);
    m.record.FamilyName = "Changed";
    m.fiscalYear = year;
    const employees::ModifyResult result = employees::ModifyEmployee(db, m);
    EXPECT_EQ(result.outcome, employees::ModifyOutcome::DeactivatedMeanwhile);
    EXPECT_EQ(result.deactivatedBy, "ELSEWHERE");
    EXPECT_EQ(column(ann, "FamilyName").toString(), "Doe");
    EXPECT_EQ(snapshots(), 0);
}

// Two workstations: the approver chosen on this one for Ann leaves at the
// other one before the save. The save names him and writes nothing; the box
// is emptied for another choice, which is then saved.
TEST_P(frmEmployeesModifyTest, AnApproverDeactivatedElsewhereBeforeTheSaveIsRefusedByName) {
    const qint64 bob = employee("Stone", "Bob", acme, sales, north, {{"IsAuthorizedToApprove", 1}});
    const qint64 eve = employee("Lake", "Eve", acme, sales, north, {{"IsAuthorizedToApprove", 1}});
    loadAnn();
    auto chooseMain = [this](qint64 id) {
        const int entry = w.cboApprovedBy_FirstLevel->findData(id);
        ASSERT_GE(entry, 0);
        w.cboApprovedBy_FirstLevel->setCurrentIndex(entry);
        emit w.cboApprovedBy_FirstLevel->activated(entry);
    };
    chooseMain(bob);
    db.Execute("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = 'ELSEWHERE' WHERE RecordID = ?", {today, bob});
    prompter.messages.clear();
    save();
    ASSERT_EQ(titles().last(), "OPERATION DENIED:");
    EXPECT_TRUE(prompter.messages.back().text.startsWith("Bob Stone is no longer an active employee of this fiscal year"))
        << prompter.messages.back().text.toStdString();
    EXPECT_EQ(column(ann, "AttendanceApprovedBy_Main").toInt(), 0);
    EXPECT_EQ(snapshots(), 0);
    EXPECT_EQ(w.mblnModifying, -1);
    EXPECT_EQ(w.mlApprovalBy_FirstLevel, 0);
    EXPECT_EQ(w.mFocusRequest, w.cboApprovedBy_FirstLevel);

    chooseMain(eve);
    save();
    EXPECT_EQ(titles().last(), "OPERATION COMPLETED:");
    EXPECT_EQ(column(ann, "AttendanceApprovedBy_Main").toLongLong(), eve);
}

// Two workstations modify the same employee: one saves the work phone, the
// other then saves the country from the row it loaded before. The second
// save writes nothing and shows the row as it is now, and saving again
// from there keeps both changes. His own new password meanwhile (the box
// left empty here) is no conflict.
TEST_P(frmEmployeesModifyTest, ASaveFromAnotherWorkstationMeanwhileIsNeverOverwritten) {
    loadAnn();
    db.Execute("UPDATE Employees SET PhoneOffice = '555-0101', ModifiedBy = 'ELSEWHERE' WHERE RecordID = ?", {ann});
    w.txtCountry->setText("France");
    save();

    ASSERT_EQ(titles().last(), "OPERATION DENIED:");
    EXPECT_TRUE(prompter.messages.back().text.startsWith("Another workstation has changed this employee's record"));
    EXPECT_EQ(column(ann, "PhoneOffice").toString(), "555-0101");
    EXPECT_NE(column(ann, "Country").toString(), "France");
    EXPECT_EQ(snapshots(), 0);
    EXPECT_EQ(w.txtPhoneWork->text(), "555-0101") << "the row is shown again as it is now";

    prompter.messages.clear();
    w.txtCountry->setText("France");
    save();
    EXPECT_EQ(titles().last(), "OPERATION COMPLETED:");
    EXPECT_EQ(column(ann, "PhoneOffice").toString(), "555-0101");
    EXPECT_EQ(column(ann, "Country").toString(), "France");

    loadAnn();
    const QString newDigest = FixtureDigest("NEW");
    db.Execute("UPDATE Employees SET Password = ? WHERE RecordID = ?", {newDigest, ann});
    w.txtCity->setText("Laval");
    save();
    EXPECT_EQ(titles().last(), "OPERATION COMPLETED:");
    EXPECT_EQ(column(ann, "City").toString(), "Laval");
    EXPECT_EQ(column(ann, "Password").toString(), newDigest);
}

// Another workstation empties what this one showed (his approver, his
// dates, his Monday, now worked on Tuesday): the save is refused and the row shown again as it
// is now, and the next save keeps it empty rather than writing back what
// the first showing held.
TEST_P(frmEmployeesModifyTest, ValuesEmptiedElsewhereStayEmptyAfterTheRowIsShownAgain) {
    const qint64 bob = employee("Stone", "Bob", acme, sales, north, {{"IsAuthorizedToApprove", 1}});
    db.Execute("UPDATE Employees SET AttendanceApprovedBy_Main = ?, DateOfBirth = ?, DateOfHire = ? WHERE RecordID = ?",
               {bob, today - 9000, today - 900, ann});
    loadAnn();
    ASSERT_EQ(w.mlApprovalBy_FirstLevel, bob);
    db.Execute("UPDATE Employees SET AttendanceApprovedBy_Main = 0, DateOfBirth = 0, DateOfHire = 0, "
               "HoursWorkedMonday = 0, MONDAY_FirstHalfStart = 0, MONDAY_FirstHalfEnd = 0, HoursWorkedTuesday = 4, "
               "TUESDAY_FirstHalfStart = 8, TUESDAY_FirstHalfEnd = 12, ModifiedBy = 'ELSEWHERE' WHERE RecordID = ?",
               {ann});
    w.txtCountry->setText("France");
    w.cmdModify->click();  // every question answered with its first button
    ASSERT_EQ(titles().last(), "OPERATION DENIED:");
    EXPECT_TRUE(prompter.messages.back().text.startsWith("Another workstation has changed this employee's record"));

    prompter.messages.clear();
    w.txtCountry->setText("France");
    w.cmdModify->click();
    ASSERT_EQ(titles().last(), "OPERATION COMPLETED:") << prompter.messages.back().text.toStdString();
    EXPECT_EQ(column(ann, "Country").toString(), "France");
    for (const char* c : {"AttendanceApprovedBy_Main", "DateOfBirth", "DateOfHire", "HoursWorkedMonday",
                          "MONDAY_FirstHalfStart", "MONDAY_FirstHalfEnd"})
        EXPECT_EQ(column(ann, c).toDouble(), 0.0) << c;
    EXPECT_EQ(column(ann, "HoursWorkedTuesday").toDouble(), 4.0);
}

// A prompter that makes another workstation act when the next question is
// asked, then answers as scripted.
class ActingPrompter : public ui::ScriptedPrompter {
public:
    std::function<void()> beforeNextQuestion;
    ui::MessageBoxAnswer messageBox(const ui::MessageBoxRequest& request) override {
        if (beforeNextQuestion) std::exchange(beforeNextQuestion, {})();
        return ScriptedPrompter::messageBox(request);
    }
};

// The login name typed here is given to another employee at another
// workstation after the window checked it, while the summary is read: the
// save checks it again under the writers' lock, writes nothing and says the
// name is taken, so two employees of a year never share one login (in
// either case), and another name then saves.
TEST_P(frmEmployeesModifyTest, ALoginNameGivenElsewhereAfterTheCheckIsRefusedAtTheSave) {
    const qint64 bob = employee("Stone", "Bob", acme, sales, north, {{"LoginID", "BSTONE"}});
    loadAnn();
    w.txtUserName->setText(QString::fromUtf8("josée"));
    ActingPrompter acting;
    acting.beforeNextQuestion = [&] {
        db.Execute("UPDATE Employees SET LoginID = ? WHERE RecordID = ?", {QString::fromUtf8("JOSÉE"), bob});
    };
    acting.answerButton(1);  // Yes to the summary
    ui::setPrompter(&acting);
    w.cmdModify->click();
    ASSERT_FALSE(acting.messages.empty());
    EXPECT_EQ(acting.messages.back().title, "ERROR:");
    EXPECT_EQ(acting.messages.back().text, employees::texts::UsernameTaken());
    EXPECT_EQ(column(ann, "LoginID").toString(), "ADOE");
    EXPECT_EQ(snapshots(), 0);
    EXPECT_EQ(w.mblnModifying, -1) << "still modifying: another name may be typed";

    w.txtUserName->setText("ANNDOE");
    acting.answerButton(1);
    w.cmdModify->click();
    ui::setPrompter(&prompter);
    EXPECT_EQ(acting.messages.back().title, "OPERATION COMPLETED:");
    EXPECT_EQ(column(ann, "LoginID").toString(), "ANNDOE");
}

// Ann becomes Jane Doe here while another workstation renames Bob of Sales
// to Jane Doe: the save asks the same-names question again under the
// writers' lock, before anything is written. No keeps the entry as typed
// and writes nothing; the next save asks at the checks, and Yes saves.
TEST_P(frmEmployeesModifyTest, ANamesakeMadeElsewhereAfterTheChecksIsAskedAboutAtTheSave) {
    const qint64 bob = employee("Stone", "Bob", acme, sales, north, {{"LoginID", "BSTONE"}});
    loadAnn();
    w.txtFirstName->setText("Jane");
    const QString namesake = employees::texts::SameNames("Jane", "Doe");
    ActingPrompter acting;
    acting.beforeNextQuestion = [&] {
        db.Execute("UPDATE Employees SET FamilyName = 'Doe', FirstName = 'Jane' WHERE RecordID = ?", {bob});
    };
    acting.answerButton(1);  // Yes to the summary
    acting.answerButton(2);  // No to the namesake
    ui::setPrompter(&acting);
    w.cmdModify->click();
    ASSERT_FALSE(acting.messages.empty());
    EXPECT_EQ(acting.messages.back().title, "CONFIRM:");
    EXPECT_EQ(acting.messages.back().text, namesake);
    EXPECT_EQ(column(ann, "FirstName").toString(), "Ann");
    EXPECT_EQ(snapshots(), 0);
    EXPECT_EQ(w.mblnModifying, -1) << "still modifying, as typed";
    EXPECT_EQ(w.txtFirstName->text(), "Jane");
    EXPECT_EQ(w.mFocusRequest, w.txtName);

    acting.messages.clear();
    w.cmdModify->click();  // Yes to the namesake at the checks, Yes to the summary
    ui::setPrompter(&prompter);
    ASSERT_FALSE(acting.messages.empty());
    EXPECT_EQ(acting.messages.front().text, namesake);
    EXPECT_EQ(acting.messages.back().title, "OPERATION COMPLETED:");
    EXPECT_EQ(column(ann, "FirstName").toString(), "Jane");
}

// On the server, the commit's answer lost: the modification reads back its
// history copy. Pressed again after an answer that could not be read back,
// the save finds this workstation's own change (never "another
// workstation"); a change typed since is not written over it.
TEST_P(frmEmployeesModifyTest, AModificationPressedAgainAfterALostAnswerFindsItsOwnChange) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    struct Case {
        const char* name;
        bool away;
        const char* typed;      // City at the first save
        const char* typedNext;  // City at the second save; nullptr: no second save
        const char* told;
        bool idle;  // back to idle after the last save
    };
    const Case cases[] = {
        {"answer lost", false, "Laval", nullptr, "the database shows that the change was saved", true},
        {"server away, the same save again", true, "Gatineau", "Gatineau",
         "the database shows that the change was saved", true},
        {"server away, a change typed since", true, "Hull", "Montreal",
         "What was changed in the window since was not written", false},
    };
    int copies = snapshots();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadAnn();
        w.txtCity->setText(c.typed);
        relay.loseNextCommitAnswer(c.away);
        save();
        relay.refuseNewConnections(false);
        if (c.typedNext) {
            EXPECT_EQ(titles().last(), "AN ERROR HAS OCCURRED:");
            EXPECT_TRUE(prompter.messages.back().text.contains("may have been saved"));
            EXPECT_EQ(w.mlRecordID, ann) << "still modifying";
            w.txtCity->setText(c.typedNext);
            w.cmdModify->click();
        }
        EXPECT_EQ(titles().last(), "OPERATION COMPLETED:");
        EXPECT_TRUE(prompter.messages.back().text.contains(c.told)) << prompter.messages.back().text.toStdString();
        for (const auto& m : prompter.messages) EXPECT_FALSE(m.text.contains("Another workstation"));
        EXPECT_EQ(column(ann, "City").toString(), c.typed);
        EXPECT_EQ(snapshots(), ++copies);
        if (c.idle) expectIdle();
        else EXPECT_EQ(w.txtCity->text(), c.typed) << "shown again as stored";
        if (!c.idle) w.cmdCancelOperation_Click();
        prompter.messages.clear();
    }
}

// The database goes away between loading and saving: the save says it
// cannot be reached and where, the program goes on with the window still
// modifying what was typed, and once the database is back the same save
// goes through.
class frmEmployeesLostConnectionTest : public frmEmployeesModifyTest {
protected:
    void SetUp() override {
        LostDatabase::prepare(GetParam());
        frmEmployeesModifyTest::SetUp();
    }
};

TEST_P(frmEmployeesLostConnectionTest, ASaveWhileTheDatabaseIsGoneKeepsWhatWasTyped) {
    loadAnn();
    LostDatabase database(engine(), path("Data"));
    database.goAway();
    w.txtCountry->setText("France");
    EXPECT_NO_THROW(RunGuarded([&] {
        save();
        return true;
    }));
    database.comeBack();
    ASSERT_FALSE(prompter.messages.empty());
    const QString shown = prompter.messages.back().text;
    EXPECT_TRUE(shown.contains("the database cannot be reached") && shown.contains(database.address()))
        << shown.toStdString();
    EXPECT_EQ(w.txtCountry->text(), "France");
    EXPECT_EQ(w.mlRecordID, ann);

    save();
    EXPECT_EQ(titles().last(), "OPERATION COMPLETED:");
    EXPECT_EQ(column(ann, "Country").toString(), "France");
}

// Opened from the menu while the database is away: the window says the
// database cannot be reached and where, stays shut, and the program goes
// on; once the database is back the same command opens it with its lists.
TEST_P(frmEmployeesLostConnectionTest, OpeningWhileTheDatabaseIsGoneSaysSoAndOpensOnceItIsBack) {
    LostDatabase database(engine(), path("Data"));
    database.goAway();
    prompter.messages.clear();
    prompter.modalForms.clear();
    // The window's own read or the event guard tells it, as the engine fails.
    EXPECT_NO_THROW(RunGuarded([&] {
        employees::ShowEmployeesWindow(nullptr);
        return true;
    }));
    database.comeBack();
    EXPECT_TRUE(prompter.modalForms.empty());
    ASSERT_FALSE(prompter.messages.empty());
    const QString said = prompter.messages.back().text;
    EXPECT_TRUE(said.contains("the database cannot be reached") && said.contains(database.address()))
        << said.toStdString();

    prompter.messages.clear();
    prompter.answerModal([](QDialog& dialog) {
        auto& opened = static_cast<frmEmployees&>(dialog);
        EXPECT_GT(opened.lstOrganizations->count(), 0);
        return 0;
    });
    employees::ShowEmployeesWindow(nullptr);
    EXPECT_EQ(prompter.modalForms.size(), 1u);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.back().text.toStdString();
}

TALLYRA_ON_BOTH_ENGINES(frmEmployeesLostConnectionTest);

TEST_P(frmEmployeesModifyTest, AUserWhoOnlyViewsOrApprovesHimIsRefusedAtTheSave) {
    for (const bool approves : {false, true}) {
        SCOPED_TRACE(approves ? "approves him" : "views him");
        loadAnn();
        giGlobalLevelModify = 0;
        giIsAuthorizedToApprove = approves ? 1 : 0;
        db.Execute("UPDATE Employees SET AttendanceApprovedBy_Main = ? WHERE RecordID = ?", {approves ? glUserID : 0, ann});
        prompter.messages.clear();
        w.txtCity->setText("Laval");
        w.cmdModify->click();
        ASSERT_EQ(titles(), QStringList({"OPERATION DENIED:"}));
        EXPECT_EQ(prompter.messages[0].text, "You are not authorized to modify Ann Doe!");
        EXPECT_EQ(column(ann, "City").toString(), "Quebec");
        EXPECT_EQ(snapshots(), 0);
        expectIdle();
        giGlobalLevelModify = 1;
    }
}

// A user below the global level clears the group view of an employee who
// holds the global view: the cascade leaves the boxes he may not change,
// and the summary shows the very profile the row then holds.
TEST_P(frmEmployeesModifyTest, TheSummaryShowsTheProfileThatIsWritten) {
    db.Execute("UPDATE Employees SET GlobalLevelRead = 1, OrganizationLevelRead = 1, DepartmentLevelRead = 1, "
               "GroupLevelRead = 1 WHERE RecordID = ?",
               {ann});
    logIn(acme, sales, north, "Dg", "Dg");
    loadAnn();
    ASSERT_TRUE(w.chkGroup_ReadOnly->isEnabled());
    ASSERT_FALSE(w.chkGlobal_ReadOnly->isEnabled());
    w.chkGroup_ReadOnly->click();
    EXPECT_TRUE(w.chkGlobal_ReadOnly->isChecked());
    EXPECT_TRUE(w.chkOrganization_ReadOnly->isChecked());
    EXPECT_FALSE(w.chkDepartment_ReadOnly->isChecked());
    save();

    ASSERT_EQ(titles(), QStringList({"CONFIRM:", "OPERATION COMPLETED:"}));
    const QString written = QString("Global = %1\tOrganization = %2\tDepartment = %3\tGroup = %4\t")
                                .arg(column(ann, "GlobalLevelRead").toInt())
                                .arg(column(ann, "OrganizationLevelRead").toInt())
                                .arg(column(ann, "DepartmentLevelRead").toInt())
                                .arg(column(ann, "GroupLevelRead").toInt());
    EXPECT_EQ(written, "Global = 1\tOrganization = 1\tDepartment = 0\tGroup = 0\t");
    EXPECT_TRUE(prompter.messages[0].text.contains(written)) << prompter.messages[0].text.toStdString();
}

// Two workstations: the window loaded Ann, then the administrator took her
// global view away and gave her the reports elsewhere. A department-level
// save of her city writes neither right back, and its summary says so.
TEST_P(frmEmployeesModifyTest, RightsTheUserMayNotGrantKeepTheValueStoredAtTheSave) {
    db.Execute("UPDATE Employees SET GlobalLevelRead = 1, OrganizationLevelRead = 1 WHERE RecordID = ?", {ann});
    logIn(acme, sales, north, "Dg", "Dg");
    loadAnn();
    ASSERT_TRUE(w.chkGlobal_ReadOnly->isChecked());
    db.Execute("UPDATE Employees SET GlobalLevelRead = 0, CanGenerateReports = 1 WHERE RecordID = ?", {ann});
    w.txtCity->setText("Laval");
    save();

    ASSERT_EQ(titles(), QStringList({"CONFIRM:", "OPERATION COMPLETED:"}));
    EXPECT_EQ(column(ann, "City").toString(), "Laval");
    EXPECT_EQ(column(ann, "GlobalLevelRead").toInt(), 0);
    EXPECT_EQ(column(ann, "OrganizationLevelRead").toInt(), 1);
    EXPECT_EQ(column(ann, "CanGenerateReports").toInt(), 1);
    EXPECT_TRUE(prompter.messages[0].text.contains("Global = 0\tOrganization = 1\t"));

    // The save itself reads them, whatever profile it is handed.
    employees::Modification m;
    m.record = employees::RecordFromRow(db.OpenRecordset("SELECT * FROM Employees WHERE RecordID = ?", {ann}));
    m.record.profile.at(employees::Level::Global, employees::Strength::Read) = 1;
    m.record.profile.at(employees::Privilege::CanGenerateReports) = 0;
    m.record.profile.at(employees::Level::Group, employees::Strength::Read) = 1;
    m.fiscalYear = year;
    ASSERT_EQ(employees::ModifyEmployee(db, m).outcome, employees::ModifyOutcome::Modified);
    EXPECT_EQ(column(ann, "GlobalLevelRead").toInt(), 0);
    EXPECT_EQ(column(ann, "CanGenerateReports").toInt(), 1);
    EXPECT_EQ(column(ann, "GroupLevelRead").toInt(), 1);  // his to grant
}

// Loaded as a template or for a modification, an employee without a group
// does not take the single group the idle window had highlighted.
TEST_P(frmEmployeesModifyTest, AnEmployeeWithoutAGroupKeepsNoneOnTheWindow) {
    const qint64 bob = employee("Roe", "Bob", acme, payroll, 0,
                                {{"LoginID", "BROE"}, {"Password", FixtureDigest("PW")}, {"HoursWorkedMonday", 4},
                                 {"MONDAY_FirstHalfStart", 8}, {"MONDAY_FirstHalfEnd", 12}, {"HoursWorkedDaily", 4}});
    logIn(acme, payroll, 0, "D", "D");
    frmEmployees v;
    ASSERT_TRUE(v.Open());
    v.Form_Load();
    ASSERT_TRUE(v.Form_Activate());
    ASSERT_EQ(v.mlGroup, clerks);  // the single group of his reach

    employees::EmployeePicker() = [bob](QWidget*) { return qint32(bob); };
    v.cmdModify->click();
    employees::EmployeePicker() = nullptr;
    EXPECT_EQ(v.mlDepartment, payroll);
    EXPECT_EQ(v.mlGroup, 0);
    prompter.answerButton(1);
    v.cmdModify->click();
    ASSERT_EQ(titles(), QStringList({"CONFIRM:", "OPERATION COMPLETED:"}));
    EXPECT_FALSE(prompter.messages[0].text.contains("Group:")) << prompter.messages[0].text.toStdString();

    v.cmdAdd->click();
    v.CopyTemplate(employees::RecordFromRow(db.OpenRecordset("SELECT * FROM Employees WHERE RecordID = ?", {bob})));
    EXPECT_EQ(v.mlDepartment, payroll);
    EXPECT_EQ(v.mlGroup, 0);
    v.cmdCancelOperation->click();
}

// A schedule given as daily totals alone is saved as loaded, in both
// languages: the totals stand, after the warning that they differ from
// the (empty) times.
TEST_P(frmEmployeesModifyTest, AScheduleOfDailyTotalsIsSavedAsLoaded) {
    std::map<QString, QVariant> week{{"HoursWorkedDaily", 7.5}, {"LoginID", "CDAY"}, {"Password", FixtureDigest("PW")}};
    for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"})
        week[QString("HoursWorked") + day] = 7.5;
    const qint64 carl = employee("Day", "Carl", acme, sales, north, week);
    for (int english : {-1, 0}) {
        SCOPED_TRACE(english ? "English" : "French");
        gblnEnglish = english;
        prompter.messages.clear();
        employees::EmployeePicker() = [carl](QWidget*) { return qint32(carl); };
        w.cmdModify->click();
        employees::EmployeePicker() = nullptr;
        EXPECT_EQ(w.txtTotalHours[1]->text(), "7");
        EXPECT_EQ(w.txtTotalMinutes[1]->text(), "30");
        w.txtCity->setText(english ? "Laval" : "Lévis");
        prompter.answerButton(1).answerButton(1);  // the totals warning, the summary
        w.cmdModify->click();
        ASSERT_EQ(prompter.messages.size(), 3u);
        EXPECT_EQ(prompter.messages[0].title, english ? "WARNING:" : "MISE EN GARDE:");
        EXPECT_EQ(prompter.messages[2].title, english ? "OPERATION COMPLETED:" : "OPÉRATION COMPLÉTÉE:");
        EXPECT_EQ(column(carl, "City").toString(), english ? "Laval" : "Lévis");
        for (const char* c : {"HoursWorkedMonday", "HoursWorkedFriday", "HoursWorkedDaily"})
            EXPECT_EQ(column(carl, c).toFloat(), 7.5f) << c;
        EXPECT_EQ(column(carl, "HoursWorkedSunday").toFloat(), 0.0f);
    }
}

// The comment box stops at its column's size, typed or pasted; the save
// then writes it whole.
TEST_P(frmEmployeesModifyTest, TheCommentStopsAtItsColumnsSize) {
    loadAnn();
    w.txtComment->setFocus();
    w.txtComment->insertPlainText(QString(300, 'c'));
    EXPECT_EQ(w.txtComment->toPlainText(), QString(255, 'c'));
    QTest::keyClicks(w.txtComment, "xyz");
    EXPECT_EQ(w.txtComment->toPlainText(), QString(255, 'c'));
    w.txtComment->clear();
    QTest::keyClicks(w.txtComment, "Short");
    w.txtComment->moveCursor(QTextCursor::Start);
    w.txtComment->insertPlainText(QString(260, 'p'));  // pasted before it: the paste is cut, the text kept
    EXPECT_EQ(w.txtComment->toPlainText(), QString(250, 'p') + "Short");
    w.txtComment->setPlainText(QString(300, 's'));
    EXPECT_EQ(w.txtComment->toPlainText().size(), 255);
    save();
    ASSERT_EQ(titles(), QStringList({"CONFIRM:", "OPERATION COMPLETED:"}));
    EXPECT_EQ(column(ann, "Comment").toString(), QString(255, 's'));
}

TALLYRA_ON_BOTH_ENGINES(frmEmployeesModifyTest);

} // namespace
