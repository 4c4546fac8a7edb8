// The batch updates window: its lists, the input errors and the
// confirmation, a run from the Proceed button and what the window shows
// after it, and the two views of the template.
#include "BatchFixture.h"

#include "employees/BatchLists.h"
#include "employees/BatchTexts.h"
#include "employees/BatchViews.h"
#include "employees/frmBatchEmployeeUpdates.h"
#include "support/CommitRelay.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>
#include <utility>

using namespace modCommon;

namespace {

// The texts of all lines in the order shown, so that one comparison covers both content and
// sorting.
QStringList batchLineTexts(const QListWidget* list) {
    QStringList t;
    for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
    return t;
}

// Adds four people to those of the batch fixture and drives the window without showing it. open()
// builds and loads it, chooseTemplate() and check() make the choices, and the tests then call the
// button handlers directly. Questions are answered from the prompter's queue, and the results are
// read from the database and the window.
class frmBatchEmployeeUpdatesTest : public BatchFixture {
protected:
    void SetUp() override {
        BatchFixture::SetUp();
        if (IsSkipped()) return;
        const qint64 longOrg = organization("Organisation of a long name");
        const qint64 longDept = department("Department of a long name", longOrg);
        zed = employee("Zed", "Zoe", acme, sales, north);
        ash = employee("Ash", "Ann", acme, payroll, clerks);
        templateId = employee("Template", "Tia", acme, sales, south);
        // Long names and no group, to show how the columns of the target list are cut and how an
        // empty one is filled.
        longName = employee("Featherstonehaugh-Smythe", "Maximilian", longOrg, longDept, 0);
        eclair = employee("Éclair", "Élise", acme, payroll, clerks);
        // Marks the stored employee list as out of date, so that the next opening has to rebuild
        // it with the people added here.
        db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
        pointProgramAtMain();
    }
    void open() {
        // A second call builds the new window before the old one is destroyed.
        w = std::make_unique<frmBatchEmployeeUpdates>();
        w->Form_Load();
    }
    // Gives -1 for an id that is not listed. check() and checked() use the line without testing
    // it, so they need an id that is in the target list.
    int rowOf(QListWidget* list, qint64 id) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toLongLong() == id) return i;
        return -1;
    }
    void chooseTemplate(qint64 id) { w->lstSourceEmployee->setCurrentRow(rowOf(w->lstSourceEmployee, id)); }
    // The window reacts to the change and may take the check away at once, as it does for the
    // current template.
    void check(qint64 id) { w->lstTargetEmployee->item(rowOf(w->lstTargetEmployee, id))->setCheckState(Qt::Checked); }
    bool checked(qint64 id) {
        return w->lstTargetEmployee->item(rowOf(w->lstTargetEmployee, id))->checkState() == Qt::Checked;
    }

    std::unique_ptr<frmBatchEmployeeUpdates> w;
    qint64 zed = 0, ash = 0, longName = 0, eclair = 0;
};

TEST_P(frmBatchEmployeeUpdatesTest, TheListsInBothLanguages) {
    // A column is 16 characters wide: at most 14 of the text, then blanks. "Sales" is followed by
    // 11 blanks, and the empty group adds 16 more.
    EXPECT_EQ(batch::TargetLineText("Organisation of a long name", "Sales", "", "Family", "First"),
              "Organisation o  Sales" + QString(11 + 16, ' ') + "Family, First");
    // The list shows the family name first, the messages the first name first.
    EXPECT_EQ(batch::TemplateNameOf("Featherstonehaugh-Smythe, Maximilian"), "Maximilian Featherstonehaugh-Smythe");
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "French");
        gblnEnglish = english ? -1 : 0;
        // Marked again in each language, since the stored list holds the organization's name,
        // which differs in French.
        db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
        open();
        EXPECT_FALSE(stale());  // rebuilt before it was read
        // Sorted by family name with É taken as an E, which puts Éclair before Featherstonehaugh.
        EXPECT_EQ(batchLineTexts(w->lstSourceEmployee),
                  (QStringList{"Ash, Ann", "Éclair, Élise", "Featherstonehaugh-Smythe, Maximilian", "Template, Tia",
                               "Zed, Zoe"}));
        const QString acmeName = english ? "Acme            " : "Acme (fr)       ";
        const QString longOrgName = "Organisation o  ";
        // The targets are sorted by organization, department and group before the name, so Zed of
        // North comes ahead of Template of South.
        const QStringList acmeLines = {acmeName + "Payroll         Clerks          Ash, Ann",
                                       acmeName + "Payroll         Clerks          Éclair, Élise",
                                       acmeName + "Sales           North           Zed, Zoe",
                                       acmeName + "Sales           South           Template, Tia"};
        // The name column is cut too: 25 characters remain and the first name is lost.
        const QString longLine = longOrgName + "Department of   " + QString(16, ' ') + "Featherstonehaugh-Smythe,";
        EXPECT_EQ(batchLineTexts(w->lstTargetEmployee), acmeLines + QStringList{longLine});
        // The columns are lined up with blanks, which works only in a font of fixed width.
        // QFontInfo tells about the font really in use, not the one asked for.
        EXPECT_TRUE(QFontInfo(w->lstTargetEmployee->font()).fixedPitch());
    }
}

// Proceed is pressed with one more step done each time, and each press must name the first step
// still missing. Once all are done, a No to the confirmation must leave the window and the data as
// they were.
TEST_P(frmBatchEmployeeUpdatesTest, TheInputErrorsAndTheConfirmationKeepEveryChoice) {
    open();
    w->cmdProcess_Click();
    chooseTemplate(templateId);
    w->cmdProcess_Click();
    check(ash);
    w->cmdProcess_Click();
    ASSERT_EQ(prompter.messages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(prompter.messages[size_t(i)].title, "ERROR!");
        // The first press lacks a template, the second a target and the third something to copy,
        // hence steps 1 to 3.
        EXPECT_NE(prompter.messages[size_t(i)].text.indexOf(QStringLiteral("(Step %1)").arg(i + 1)), -1);
    }
    struct Case {
        bool profile, schedule;
        const char* text;
    };
    // The confirmation names just what was ticked; all three ways of ticking at least one box are
    // tried.
    for (const Case& c : {Case{true, true, "Apply the security profile and the work schedule of Tia Template to the "
                                           "selected employees?"},
                          Case{false, true, "Apply the work schedule of Tia Template to the selected employees?"},
                          Case{true, false, "Apply the security profile of Tia Template to the selected employees?"}}) {
        prompter.messages.clear();
        w->chkUpdateSecurityProfile->setChecked(c.profile);
        w->chkUpdateSchedule->setChecked(c.schedule);
        prompter.answerButton(2);  // No
        w->cmdProcess_Click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "CONFIRM:");
        EXPECT_EQ(prompter.messages[0].text, c.text);
        EXPECT_EQ(prompter.messages[0].buttonSet, 4);
        EXPECT_EQ(w->mlTemplateEmployee, templateId);
        EXPECT_TRUE(checked(ash));
        EXPECT_EQ(w->chkUpdateSecurityProfile->isChecked(), c.profile);
        // A run leaves one snapshot for each target it changes, so 0 shows that nothing was run.
        EXPECT_EQ(snapshotsOf(ash), 0);
    }
}

// Being the template bars a line from being checked from then on, but does not uncheck it. Zed can
// therefore be both template and target, and the run has to treat him as a target like the others.
TEST_P(frmBatchEmployeeUpdatesTest, TheTemplateCannotBeCheckedButALineCheckedBeforeIsATarget) {
    open();
    check(zed);
    chooseTemplate(zed);
    EXPECT_TRUE(checked(zed));  // checked before he became the template
    chooseTemplate(templateId);
    check(templateId);
    EXPECT_FALSE(checked(templateId));
    // Zed becomes the template again while checked: processed as a target.
    chooseTemplate(zed);
    w->chkUpdateSecurityProfile->setChecked(true);
    // Changes his right behind the window's back, so that the stored list still holds the old
    // value until it is rebuilt.
    db.Execute("UPDATE Employees SET CanViewComments = 1 WHERE RecordID = ?", {zed});
    // The mark is taken off so that the rebuild seen at the end must come from the run itself and
    // not from an earlier mark.
    db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0 WHERE RecordID = ?", {year});
    prompter.answerButton(1);
    w->cmdProcess_Click();
    EXPECT_EQ(snapshotsOf(zed), 1);
    EXPECT_EQ(column("Employees", "ModifiedBy", zed).toString(), "BATCH-UPDATES");
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "UPDATES SUCCESSFUL!");
    // The lists come back with nothing chosen, the cache rebuilt with the new right.
    EXPECT_EQ(w->mlTemplateEmployee, 0);
    // -1 is no current line. Without a template there is no profile to show, so that button is
    // disabled, while Proceed stays enabled and would answer with the step 1 error.
    EXPECT_EQ(w->lstSourceEmployee->currentRow(), -1);
    EXPECT_FALSE(checked(zed));
    EXPECT_FALSE(w->chkUpdateSecurityProfile->isChecked());
    EXPECT_FALSE(w->cmdShowProfile->isEnabled());
    EXPECT_TRUE(w->cmdProcess->isEnabled());
    EXPECT_FALSE(stale());
    EXPECT_EQ(value("SELECT CanViewComments FROM Employees_List WHERE EmplID = ?", {zed}).toInt(), 1);
}

// A schedule run from the window: Escape in the period picker is Cancel,
// «A» re-times from the year's first day; a second batch in the same
// opening changes only the targets checked for it.
TEST_P(frmBatchEmployeeUpdatesTest, AScheduleRunAsksItsQuestionsAndASecondRunTakesOnlyItsTargets) {
    // The template works 4 + 3 = 7 hours a day and the two targets 4 + 4 = 8, so what is rescaled
    // shrinks to 7/8.
    setWeek(templateId, 7.5f, 11.5f, 12.5f, 15.5f, 7, 7);
    setWeek(ash, 8, 12, 13, 17, 8, 8);
    setWeek(zed, 8, 12, 13, 17, 8, 8);
    // An attendance record already there is what makes the run ask from which date the new
    // schedule applies.
    const qint64 rec = record(ash, kMonday, 1, 8, 8, 17);
    open();
    chooseTemplate(templateId);
    check(ash);
    w->chkUpdateSchedule->setChecked(true);
    prompter.answerButton(1);  // Yes
    // Stands in for showing the period picker: the key goes straight to the dialog, and its result
    // is handed back as if the user had closed it.
    prompter.answerModal([](QDialog& picker) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&picker, &escape);
        return picker.result();
    });
    // The queue follows the order of the questions: confirmation, effective date, rescale. An
    // answer left out would shift those after it to the wrong question.
    prompter.answerButton(1).answerButton(1);  // «A», then Yes to the rescale
    // Added after the window was opened, and still found by the run. 160 hours at 7/8 become 140.
    const qint64 vacation = entitlement(ash, category("Vacation", "Vacances"), 160);
    w->cmdProcess_Click();
    EXPECT_EQ(prompter.modalForms, std::vector<QString>{"frmSelectPeriod"});
    QStringList titles;
    for (const auto& m : prompter.messages) titles << m.title;
    // The entitlements title comes twice, first on the question whether to rescale and then on the
    // summary of what was rescaled, which follows the success message.
    EXPECT_EQ(titles, (QStringList{"CONFIRM:", "ATTENTION!", "UPDATING ANNUAL ENTITLEMENTS:", "UPDATES SUCCESSFUL!",
                                   "UPDATING ANNUAL ENTITLEMENTS:"}));
    EXPECT_FLOAT_EQ(column("Attendance", "Duration", rec).toFloat(), 7);
    EXPECT_FLOAT_EQ(column("Entitlements", "AnnualEntitlement", vacation).toFloat(), 140);
    // The summary after the run, in the long-message form.
    EXPECT_TRUE(prompter.messages.back().outline);
    EXPECT_EQ(prompter.messages.back().text, "Previous Entitl.\tRevised Entitl.\tCategory\r\n160:00\t140:00\tVacation\r\n");
    // The long form is switched on by a global flag, which has to be back at 0 or it would carry
    // over to later messages.
    EXPECT_EQ(gblnOutlineMessage, 0);

    // The second batch: Zed alone.
    chooseTemplate(templateId);
    check(zed);
    w->chkUpdateSecurityProfile->setChecked(true);
    prompter.answerButton(1);
    w->cmdProcess_Click();
    // Still 1: the check of the first batch is gone, so Ash is not run a second time.
    EXPECT_EQ(snapshotsOf(ash), 1);
    EXPECT_EQ(snapshotsOf(zed), 1);
}

// The whole batch stands or falls together: an error on Zed must leave Ash unchanged too.
TEST_P(frmBatchEmployeeUpdatesTest, AFailedRunNamesTheTargetAndShowsNoSuccess) {
    open();
    chooseTemplate(templateId);
    check(ash);
    check(zed);
    w->chkUpdateSecurityProfile->setChecked(true);
    // Called by the run at its steps with the current target, which lets the test make it fail at
    // one chosen person.
    batch::setRunStepHook([&](const QString&, qint64 target) {
        if (target == zed) throw dao::DaoError(3260, "Record is locked");
    });
    prompter.answerButton(1);
    w->cmdProcess_Click();
    // The confirmation and the error, with no success message after them.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "AN ERROR HAS OCCURRED!");
    EXPECT_NE(prompter.messages[1].text.indexOf("Zoe Zed"), -1);
    EXPECT_NE(prompter.messages[1].text.indexOf("3260: Record is locked"), -1);
    EXPECT_EQ(snapshotsOf(ash), 0);
    EXPECT_EQ(w->mlTemplateEmployee, templateId);  // the choices stay
    EXPECT_TRUE(checked(ash));
}

// On the server, the run's commit answer lost and not read back: Process
// pressed again, or Close, finds the run written and tells it as done, never
// running it twice nor still calling it one that may have been saved.
TEST_P(frmBatchEmployeeUpdatesTest, ARunPressedAgainAfterALostAnswerIsNotRunTwice) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    // The program now reaches the server through the relay, which can let a commit through and
    // drop the answer on its way back.
    pointProgramAtServer(relay.app(serverDatabase()));
    const struct {
        const char* road;
        bool close;
        qint64 target;
    } roads[] = {{"Process again", false, ash}, {"Close", true, zed}};
    // Each road opens its own window and takes another target, so that the snapshots of one cannot
    // hide a double run in the other.
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        open();
        chooseTemplate(templateId);
        check(r.target);
        w->chkUpdateSecurityProfile->setChecked(true);
        relay.loseNextCommitAnswer(true);
        w->cmdProcess_Click();  // Yes to the confirmation
        // Connections are let through again only now. The first press could not look up what
        // became of the commit; the second step must be able to.
        relay.refuseNewConnections(false);
        EXPECT_TRUE(prompter.messages.back().text.contains("may have been saved"))
            << prompter.messages.back().text.toStdString();
        EXPECT_EQ(w->mlTemplateEmployee, templateId);  // the choices stay
        // Counted so that exactly one more message can be required: the news that the run is
        // saved, without a confirmation before it.
        const size_t asked = prompter.messages.size();
        if (r.close) w->cmdClose_Click();
        else w->cmdProcess_Click();
        ASSERT_EQ(prompter.messages.size(), asked + 1) << "no confirmation: nothing is run again";
        const QString told = prompter.messages.back().text;
        EXPECT_EQ(prompter.messages.back().title, batch::SuccessMessage().title);
        EXPECT_TRUE(told.contains("the database shows that the change was saved")) << told.toStdString();
        EXPECT_FALSE(told.contains("may have been saved")) << told.toStdString();
        EXPECT_FALSE(told.contains("Look at the data")) << told.toStdString();
        // A second run would have left two snapshots.
        EXPECT_EQ(snapshotsOf(r.target), 1);
        EXPECT_EQ(w->mlTemplateEmployee, 0);
    }
    // One cut per road, which proves that both answers were really lost and that the test did not
    // pass on an undisturbed run.
    EXPECT_EQ(relay.cuts(), 2);
}

// Runs `meanwhile` (the other workstation) as the rescale question is asked.
class RecordAddedPrompter : public ui::ScriptedPrompter {
public:
    std::function<void()> meanwhile;
    ui::MessageBoxAnswer messageBox(const ui::MessageBoxRequest& request) override {
        // The function is emptied before it is called, so it runs at the first rescale question
        // only. It runs before the answer is given, when the program has already decided that no
        // date is needed.
        if (meanwhile && request.title == batch::RescaleQuestion().title) std::exchange(meanwhile, {})();
        return ScriptedPrompter::messageBox(request);
    }
};

// Two workstations: the target had no record when the questions were
// asked, so no effective date was; the other one gives him a record before
// the write. The run writes nothing, and the next one asks for the date.
TEST_P(frmBatchEmployeeUpdatesTest, ARecordAddedElsewhereAfterTheQuestionsIsAskedAboutBeforeTheRun) {
    setWeek(templateId, 7.5f, 11.5f, 12.5f, 15.5f, 7, 7);
    setWeek(ash, 8, 12, 13, 17, 8, 8);
    RecordAddedPrompter asking;
    qint64 rec = 0;
    asking.meanwhile = [&] { rec = record(ash, kMonday, 1, 8, 8, 17); };
    ui::setPrompter(&asking);
    // The deleter runs even though the pointer is null, and also when an ASSERT leaves the test
    // early. Declared after `asking`, it puts the usual prompter back before that one is
    // destroyed.
    const std::shared_ptr<void> restore(nullptr, [this](void*) { ui::setPrompter(&prompter); });
    open();
    chooseTemplate(templateId);
    check(ash);
    w->chkUpdateSchedule->setChecked(true);
    asking.answerButton(1).answerButton(1);  // Yes, then Yes to the rescale
    w->cmdProcess_Click();
    // The id is set by the other workstation's step, so 0 would mean that the question was not
    // reached and the checks below would prove nothing.
    ASSERT_NE(rec, 0);
    EXPECT_TRUE(asking.modalForms.empty()) << "no record yet: no date asked";
    // The confirmation, the rescale question and the refusal.
    ASSERT_EQ(asking.messages.size(), 3u);
    EXPECT_EQ(asking.messages[2].title, "OPERATION DENIED:");
    EXPECT_TRUE(asking.messages[2].text.contains("added for the selected employees at another workstation"))
        << asking.messages[2].text.toStdString();
    EXPECT_EQ(snapshotsOf(ash), 0);
    // Had the run gone on, the record would be at 7 hours without anyone having chosen a date.
    EXPECT_FLOAT_EQ(column("Attendance", "Duration", rec).toFloat(), 8);
    EXPECT_EQ(w->mlTemplateEmployee, templateId);  // the choices stay
    EXPECT_TRUE(checked(ash));

    // Again: the date is asked, and the record follows the new schedule.
    asking.answerButton(1);
    asking.answerModal([](QDialog& picker) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&picker, &escape);
        return picker.result();
    });
    asking.answerButton(1).answerButton(1);  // «A», then Yes to the rescale
    w->cmdProcess_Click();
    EXPECT_EQ(asking.modalForms, std::vector<QString>{"frmSelectPeriod"});
    EXPECT_EQ(snapshotsOf(ash), 1);
    EXPECT_FLOAT_EQ(column("Attendance", "Duration", rec).toFloat(), 7);
}

// Two workstations: the template's main approver leaves at the other one
// while the batch is prepared here. The run names him and copies nothing.
TEST_P(frmBatchEmployeeUpdatesTest, ATemplateApproverDeactivatedElsewhereStopsTheProfileCopy) {
    // Set before the window is opened, so that the approver is still active when the template is
    // chosen.
    db.Execute("UPDATE Employees SET AttendanceApprovedBy_Main = ? WHERE RecordID = ?", {eclair, templateId});
    open();
    chooseTemplate(templateId);
    check(ash);
    w->chkUpdateSecurityProfile->setChecked(true);
    // Written through the test's own connection, as the other workstation would do it, after all
    // choices have been made here.
    db.Execute("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = 'ELSEWHERE' WHERE RecordID = ?",
               {today, eclair});
    prompter.answerButton(1);
    w->cmdProcess_Click();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "OPERATION DENIED:");
    EXPECT_TRUE(prompter.messages[1].text.startsWith(QString::fromUtf8("Élise Éclair is no longer an active employee")))
        << prompter.messages[1].text.toStdString();
    EXPECT_TRUE(prompter.messages[1].text.endsWith("or choose another template."));
    // The profile copy includes the approvers. Without the refusal, Ash would now send his
    // requests to someone who has left.
    EXPECT_EQ(column("Employees", "AttendanceApprovedBy_Main", ash).toLongLong(), 0);
    EXPECT_EQ(snapshotsOf(ash), 0);
    EXPECT_EQ(w->mlTemplateEmployee, templateId);  // the choices stay
    EXPECT_TRUE(checked(ash));
}

// Two workstations: a checked target is deactivated at the other one after
// the list was shown here. The run names him and writes nothing to anyone.
TEST_P(frmBatchEmployeeUpdatesTest, ATargetDeactivatedElsewhereStopsTheRun) {
    open();
    chooseTemplate(templateId);
    check(ash);
    check(zed);
    w->chkUpdateSecurityProfile->setChecked(true);
    // Zed stays checked in the list shown here, so the run itself has to look at the table again.
    db.Execute("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = 'ELSEWHERE' WHERE RecordID = ?", {today, zed});
    prompter.answerButton(1);
    w->cmdProcess_Click();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "OPERATION DENIED:");
    EXPECT_TRUE(prompter.messages[1].text.contains("deactivated at another workstation"));
    // The refusal ends with the person concerned. Ash is still active and must not be listed, and
    // he is not processed either.
    EXPECT_TRUE(prompter.messages[1].text.endsWith(" » Zoe Zed")) << prompter.messages[1].text.toStdString();
    EXPECT_EQ(snapshotsOf(ash) + snapshotsOf(zed), 0);
    // The mark of a batch must be missing as well, not just the snapshot.
    EXPECT_NE(column("Employees", "ModifiedBy", zed).toString(), "BATCH-UPDATES");
    EXPECT_EQ(w->mlTemplateEmployee, templateId);  // the choices stay
    EXPECT_TRUE(checked(ash));
}

TEST_P(frmBatchEmployeeUpdatesTest, AYearWithoutEmployeesClosesTheWindowAtOnce) {
    // Deactivates everybody in the year; any date other than 0 does it.
    db.Execute("UPDATE Employees SET DeactivatedDate = 46100 WHERE FiscalYear = ?", {year});
    employees::ShowBatchUpdatesWindow(nullptr, {});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "UNABLE TO PROCEED!");
    // The refusal comes without the window ever being shown.
    EXPECT_TRUE(prompter.modalForms.empty());
    // Employees added later: the window opens.
    db.Execute("UPDATE Employees SET DeactivatedDate = 0 WHERE RecordID = ?", {ash});
    // The first attempt has already rebuilt the list without anyone in it, so it must be marked
    // again before Ash can appear.
    db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
    employees::ShowBatchUpdatesWindow(nullptr, {});
    EXPECT_EQ(prompter.modalForms, std::vector<QString>{"frmBatchEmployeeUpdates"});
}

// For each level the text tells the strongest right held, and a level counts only if it may be
// read. An employee's own level goes by the right to create, and one with nothing to tell gets the
// sentence on the minimum profile.
TEST_P(frmBatchEmployeeUpdatesTest, TheProfileViewFollowsTheLadders) {
    // Sets all rights to 0, then those given, and returns the text of the view. The approvers are
    // left out of the reset because they hold ids, not rights; the loop below clears them.
    auto text = [&](const std::map<QString, int>& rights) {
        QStringList sets;
        for (const QString& c : batch::ProfileColumns())
            if (!c.startsWith("AttendanceApproved")) sets << c + " = 0";
        db.Execute("UPDATE Employees SET " + sets.join(", ") + " WHERE RecordID = ?", {templateId});
        for (const auto& [c, v] : rights)
            db.Execute(QStringLiteral("UPDATE Employees SET %1 = ? WHERE RecordID = ?").arg(c), {v, templateId});
        return batch::ProfileViewText(db, templateId);
    };
    const QString heading = "The selected employee has the following security profile:\r\n\r\n";
    const QString minimum = "This employee has the minimum security profile (read only access to his/her own "
                            "attendance, can generate his/her own reports)";
    struct Case {
        const char* what;
        std::map<QString, int> rights;
        QString want;
    };
    // A right counts only when its value is exactly 1, so -1 and 2 are as good as nothing. An
    // approver id without an employee behind it gives no line.
    const std::vector<Case> cases = {
        {"nothing", {}, minimum},
        {"self read alone", {{"SelfLevelRead", 1}}, minimum},
        {"global without read", {{"GlobalLevelCreate", 1}, {"GlobalLevelModify", 1}}, minimum},
        {"modify wins over create", {{"OrganizationLevelRead", 1}, {"OrganizationLevelModify", 1}},
         heading + " » Read/create/modify access at the organization level\r\n"},
        {"create", {{"DepartmentLevelRead", 1}, {"DepartmentLevelCreate", 1}},
         heading + " » Read/create access at the department level\r\n"},
        {"read only", {{"GroupLevelRead", 1}}, heading + " » Read only access at the group level\r\n"},
        {"self needs create", {{"SelfLevelModify", 1}}, minimum},
        {"self create and modify", {{"SelfLevelCreate", 1}, {"SelfLevelModify", 1}},
         heading + " » Can record and modify his/her own attendance\r\n"},
        {"-1 and 2 are not held", {{"CanViewComments", -1}, {"CanGenerateReports", 2}}, minimum},
        {"a main approver alone", {{"AttendanceApprovedBy_Main", int(zed)}, {"AttendanceApprovedBy_Backup", 0}},
         heading + " » Submits his/her requests for leave to Zoe Zed\r\n"},
        {"an approver who is nobody", {{"AttendanceApprovedBy_Main", 999999}}, minimum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed in each turn, or the approver of one case would still be there in the next.
        db.Execute("UPDATE Employees SET AttendanceApprovedBy_Main = 0, AttendanceApprovedBy_Backup = 0 WHERE "
                   "RecordID = ?",
                   {templateId});
        EXPECT_EQ(text(c.rights), c.want);
    }
    // Every right and both approvers: the heading and 17 lines.
    std::map<QString, int> all;
    for (const QString& c : batch::ProfileColumns()) all[c] = 1;
    // The loop above put 1 in the approver columns too, so they get the id of a real employee.
    all["AttendanceApprovedBy_Main"] = int(zed);
    all["AttendanceApprovedBy_Backup"] = int(zed);
    const QString every = text(all);
    EXPECT_TRUE(every.startsWith(heading));
    // Each line ends with CR LF, so counting these counts the lines below the heading.
    EXPECT_EQ(every.mid(heading.size()).count("\r\n"), 17);
    EXPECT_TRUE(every.endsWith(" » Requests for leave are copied to Zoe Zed\r\n"));
    // Shown in the long-message form.
    batch::ShowProfileView(db, templateId);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].outline);
    EXPECT_EQ(prompter.messages[0].title, "SECURITY PROFILE:");
    EXPECT_EQ(gblnOutlineMessage, 0);
}

TEST_P(frmBatchEmployeeUpdatesTest, TheScheduleViewIsATableOfTenLines) {
    setWeek(templateId, 8, 12, 13, 17, 8, 8, {"MONDAY"});
    // Tuesday starts at midnight, held as a tiny number since 0 is an empty time, and ends past
    // midnight: 25.5 is shown as 25:30. Its halves make 4 + 3.5 = 7.5 hours. Wednesday has an end
    // without a start.
    db.Execute("UPDATE Employees SET TUESDAY_FirstHalfStart = 0.0000001, TUESDAY_FirstHalfEnd = 4, "
               "TUESDAY_SecondHalfStart = 22, TUESDAY_SecondHalfEnd = 25.5, HoursWorkedTuesday = 7.5, "
               "WEDNESDAY_FirstHalfStart = 0, WEDNESDAY_FirstHalfEnd = 9, HoursWorkedWednesday = 10 "
               "WHERE RecordID = ?",
               {templateId});
    const QStringList lines = batch::ScheduleViewText(db, templateId).split("\r\n");
    // The CR LF of the last line leaves an empty eleventh part after the split.
    ASSERT_EQ(lines.size(), 11);  // ten lines, each ended by CR LF
    EXPECT_EQ(lines[0], "The selected employee works according to the following schedule:");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "DAY\tFIRST HALF\tSECOND HALF\tTOTAL");
    EXPECT_EQ(lines[3], "SUN\t\t\t\t\t00:00");
    EXPECT_EQ(lines[4], "MON\t08:00\t12:00\t13:00\t17:00\t08:00");
    EXPECT_EQ(lines[5], "TUE\t00:00\t04:00\t22:00\t25:30\t07:30");
    // A half with one end missing is not shown at all, but the stored total is.
    EXPECT_EQ(lines[6], "WED\t\t\t\t\t10:00");
    EXPECT_EQ(lines[10], "");
    for (int i = 3; i < 10; ++i) EXPECT_EQ(lines[i].count('\t'), 5);
    gblnEnglish = 0;
    const QStringList french = batch::ScheduleViewText(db, templateId).split("\r\n");
    EXPECT_EQ(french[2], "JOUR\t1ère MOITIÉE\t2ième MOITIÉE\tTOTAL");
    EXPECT_EQ(french[3].left(4), "DIM\t");
    batch::ShowScheduleView(db, templateId);
    ASSERT_EQ(prompter.messages.size(), 1u);
    // Unlike the profile, the schedule is shown as an ordinary message.
    EXPECT_FALSE(prompter.messages[0].outline);
    EXPECT_EQ(prompter.messages[0].title, "HORAIRE DE TRAVAIL:");
}

TALLYRA_ON_BOTH_ENGINES(frmBatchEmployeeUpdatesTest);

} // namespace
