// Saving a modification on the window: the history copy of the row before,
// the columns it rewrites and those it keeps, the password box, the new
// rate carried into the attendance records, a failure that leaves every row
// as it was, and the refusals asked again at the save.
#include "EmployeeYearFixture.h"

#include "core/History.h"
#include "core/PasswordDigest.h"
#include "employees/EmployeeModify.h"
#include "employees/frmEmployees.h"
#include "reports/frmSelectPeriod.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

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
                        {"LoginID", "ADOE"}, {"Password", passwords::Digest("PW")}, {"City", "Quebec"},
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

TALLYRA_ON_BOTH_ENGINES(frmEmployeesModifyTest);

} // namespace
