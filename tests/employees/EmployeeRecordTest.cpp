// The employee record: a filled window mapped to a row and the row loaded
// back, the loader's conversions, its two refusals and its error path.
#include "EmployeeWindowFixture.h"

#include "core/PasswordDigest.h"
#include "employees/EmployeeRecord.h"
#include "support/TestCosts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace modCommon;
using employees::EmployeeRecord;
using employees::RecordWrite;

namespace {

class EmployeeRecordTest : public EmployeeWindowTest {
public:
    void SetUp() override {
        EmployeeWindowTest::SetUp();
        if (IsSkipped()) return;
        acme = organization("Acme");
        sales = department("Sales", acme);
    }
    qint64 insertRecord(const EmployeeRecord& r) {
        std::map<QString, QVariant> values;
        for (const auto& [column, value] : employees::ColumnValues(r, RecordWrite::Add)) values[column] = value;
        return insertRow(db, "Employees", values);
    }
    // A complete employee of the year, as the add would write him.
    EmployeeRecord someone(const QString& family, const QString& login) {
        EmployeeRecord r;
        r.FiscalYear = giFiscalYear;
        r.OrganizationID = qint16(acme);
        r.DepartmentID = qint32(sales);
        r.FamilyName = family;
        r.FirstName = "Ann";
        r.LoginID = login;
        r.Username = employees::UsernameFor(login);
        r.Password = FixtureDigest("pw");
        r.profile.at(employees::Level::Self, employees::Strength::Read) = 1;
        return r;
    }
    // The first Modify (Deactivate) click, the picker choosing `id`.
    void load(frmEmployees& w, qint64 id, bool deactivating = false) {
        employees::EmployeePicker() = [id](QWidget*) { return qint32(id); };
        (deactivating ? w.cmdDeactivate : w.cmdModify)->click();
        employees::EmployeePicker() = nullptr;
    }
    qint64 acme = 0, sales = 0;
};

TEST_P(EmployeeRecordTest, AFilledWindowMapsToARowThatLoadsBackUnchanged) {
    const qint64 boss = insertRecord(someone("Boss", "BOSS"));
    db.Execute("UPDATE Employees SET IsAuthorizedToApprove = 1 WHERE RecordID = ?", {boss});
    giIsAuthorizedToApprove = 1;  // so the administrator may give the authority
    frmEmployees w;
    ASSERT_TRUE(open(w));
    w.cmdAdd->click();
    w.txtName->setText("O`Hara");
    w.txtFirstName->setText("Jean-Pierre");
    w.txtEmployeeID->setText("E-17");
    w.txtAddressLine1->setText("1 Main Street");
    w.txtPostalCode->setText("H2X 1Y4");
    w.txtCity->setText("Montreal");
    w.txtStateProvince->setText("Quebec");
    w.txtCountry->setText("Canada");
    w.txtPhoneHome->setText("514-555-0100");
    w.txtPhoneWork->setText("514-555-0199");
    w.txtEMail->setText("  jp@example.com ");
    w.txtComment->setPlainText("Night shift\n");
    w.txtHourlyRate->setText("12.50");
    w.txtUserName->setText("jpohara-with-a-long-login");
    w.txtPassword->setText("secret");
    w.mlDateOfBirth = dayNumber(QDate(1968, 7, 4));
    w.mlApprovalBy_FirstLevel = qint32(boss);
    gsngFirstHalfStart[0] = employees::kMidnight;  // Sunday from midnight
    gsngFirstHalfEnd[0] = 4;
    gsngHoursWorked[0] = 4;
    gsngFirstHalfStart[1] = 8.5f;
    gsngFirstHalfEnd[1] = 12;
    gsngHoursWorked[1] = 7.5f;  // typed
    gsngHoursWorkedDaily = 0;
    w.chkApprovalAuthority->setChecked(true);
    w.chkGroup_CreateOnly->setChecked(true);
    w.chkModuleGroups->setChecked(true);

    const EmployeeRecord typed = w.RecordFromWindow();
    EXPECT_EQ(typed.LoginID, "JPOHARA-WITH-A-LONG-LOGIN");
    EXPECT_EQ(typed.Username, "JPOHARA-WITH-A-");
    EXPECT_EQ(typed.EMailAddress, "jp@example.com");
    EXPECT_EQ(typed.Comment, "Night shift");
    EXPECT_EQ(typed.DeactivatedBy, " ");
    EXPECT_EQ(typed.EnteredBy, "ADMIN");
    EXPECT_EQ(typed.DateEntered, dayNumber(QDate(2026, 12, 16)));
    EXPECT_TRUE(passwords::Matches(typed.Password, "SECRET"));
    EXPECT_FALSE(typed.Password.contains("SECRET"));
    const qint64 id = insertRecord(typed);

    w.cmdCancelOperation->click();
    load(w, id);
    ASSERT_TRUE(prompter.messages.empty()) << prompter.messages[0].text.toStdString();
    EXPECT_EQ(w.mlRecordID, id);
    EXPECT_EQ(w.txtName->text(), "O`Hara");
    EXPECT_EQ(w.txtHourlyRate->text(), "12.50");
    EXPECT_EQ(w.txtUserName->text(), "JPOHARA-WITH-A-LONG-LOGIN");
    EXPECT_EQ(w.txtPassword->text(), "");  // the digest is never shown
    EXPECT_EQ(w.cboBirthYear->currentText(), "1968");
    EXPECT_EQ(w.cboBirthMonth->currentText(), "7");
    EXPECT_EQ(w.cboBirthDay->currentText(), "4");
    EXPECT_EQ(w.cboFirstHalfStartTime[0]->currentText(), "00:00");
    EXPECT_EQ(gsngFirstHalfStart[0], employees::kMidnight);
    EXPECT_EQ(w.cboFirstHalfStartTime[1]->currentText(), "08:30");
    EXPECT_EQ(w.txtTotalHours[1]->text(), "7");
    EXPECT_EQ(w.txtTotalMinutes[1]->text(), "30");
    EXPECT_EQ(w.txtTotalHours[2]->text(), "");
    EXPECT_EQ(w.cboFirstHalfStartTime[2]->currentText(), "");
    EXPECT_EQ(w.cboApprovedBy_FirstLevel->currentText(), w.cboApprovedBy_FirstLevel->itemText(0));
    EXPECT_TRUE(w.cboApprovedBy_FirstLevel->currentText().contains("Boss, Ann"));
    EXPECT_EQ(w.lstDepartments->currentRow(), 0);

    // Saved again with the password box left empty: the same row.
    w.mlDateOfBirth = typed.DateOfBirth;
    const EmployeeRecord again = w.RecordFromWindow();
    EXPECT_EQ(employees::ColumnValues(again, RecordWrite::Modify), employees::ColumnValues(typed, RecordWrite::Modify));
}

TEST_P(EmployeeRecordTest, TheLoaderShowsStoredValuesAsTheWindowShowsThem) {
    const qint64 outsider = insertRecord(someone("Far", "FAR"));  // not an approver: no candidate
    EmployeeRecord r = someone("Doe", "DOE");
    r.HoursWorked[0] = 8;
    r.HalfTimes[6] = {13.25f, 17, 0, 0};
    r.AttendanceApprovedBy_Backup = qint32(outsider);
    r.AttendanceApprovedBy_Main = 99999;  // no such row: the id alone
    r.profile.at(employees::Privilege::AccessToCategoriesModule) = 1;
    r.profile.at(employees::Level::Self, employees::Strength::Read) = 0;
    const qint64 id = insertRecord(r);
    db.Execute("UPDATE Employees SET HourlyRate = 0, LoginID = '', Username = 'OLDNAME' WHERE RecordID = ?", {id});
    frmEmployees w;
    ASSERT_TRUE(open(w));
    load(w, id);
    ASSERT_TRUE(prompter.messages.empty()) << prompter.messages[0].text.toStdString();
    EXPECT_EQ(w.txtTotalHours[0]->text(), "8");
    EXPECT_EQ(w.txtTotalMinutes[0]->text(), "0");
    EXPECT_EQ(gsngHoursWorked[0], 8.0f);
    EXPECT_EQ(w.cboFirstHalfStartTime[6]->currentText(), "13:15");
    EXPECT_EQ(w.cboSecondHalfStartTime[6]->currentText(), "");
    EXPECT_EQ(w.txtHourlyRate->text(), "0.00");
    EXPECT_EQ(w.txtUserName->text(), "OLDNAME");
    EXPECT_EQ(w.cboApprovedBy_SecondLevel->currentText(), "Far, Ann");
    EXPECT_EQ(w.mlApprovalBy_SecondLevel, outsider);
    EXPECT_EQ(w.cboApprovedBy_FirstLevel->currentText(), "");
    EXPECT_EQ(w.mlApprovalBy_FirstLevel, 99999);
    EXPECT_TRUE(w.chkViewHiddenCategories->isChecked());  // the categories module ticks it
    EXPECT_FALSE(w.chkIndividual_ReadOnly->isChecked());
    EXPECT_EQ(w.mblnExitSub, 0);
}

TEST_P(EmployeeRecordTest, RefusalsAndFailuresLeaveTheWindowIdleAndWorking) {
    EmployeeRecord gone = someone("Gone", "GONE");
    gone.DeactivatedDate = dayNumber(QDate(2026, 3, 5));
    const qint64 deactivated = insertRecord(gone);
    db.Execute("UPDATE Employees SET DeactivatedBy = 'HRADMIN ' WHERE RecordID = ?", {deactivated});
    struct Case {
        const char* why;
        qint64 id;
        bool deactivating;
        bool english;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"deactivating an inactive one", deactivated, true, true, "UNABLE TO PROCEED:",
         "The selected employee record is already inactive!"},
        {"in French", deactivated, true, false, "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:",
         "L'employé(e) que vous venez de sélectionner est déjà inactif(ve)!"},
        {"modifying a deactivated one", deactivated, false, true, "OPERATION DENIED:",
         "Ann Gone was deactivated on Thu 05-Mar-2026 by HRADMIN! "},
        {"in French", deactivated, false, false, "OPÉRATION REFUSÉE:",
         "Ann Gone a été désactivé(e) le jeu. 05-mars-2026 par HRADMIN!"},
        {"a missing row", 424242, false, true, "AN ERROR HAS OCCURRED:", "3021: "},
        {"a missing row, in French", 424243, true, false, "UNE ERREUR EST SURVENUE:", "3021: "},
    };
    frmEmployees w;
    ASSERT_TRUE(open(w));
    int errorLines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        prompter.messages.clear();
        gblnEnglish = c.english ? -1 : 0;
        load(w, c.id, c.deactivating);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, c.title);
        EXPECT_TRUE(prompter.messages[0].text.contains(c.text)) << prompter.messages[0].text.toStdString();
        EXPECT_EQ(w.mlRecordID, 0);
        EXPECT_EQ(w.operation(), frmEmployees::Operation::Idle);
        EXPECT_EQ(w.txtFirstName->text(), "");
        EXPECT_EQ(w.mblnExitSub, 0);
        if (QString(c.text) == "3021: ") {
            const QStringList lines = errorLogLines();
            ASSERT_EQ(lines.size(), ++errorLines);
            EXPECT_TRUE(lines.last().contains("\tfrmEmployees\tLoadEmployeeRecord_")) << lines.last().toStdString();
        }
        // The handlers still work: an add begins.
        w.cmdAdd->click();
        EXPECT_EQ(w.operation(), frmEmployees::Operation::Adding);
        w.cmdCancelOperation->click();
    }
}

TALLYRA_ON_BOTH_ENGINES(EmployeeRecordTest);

} // namespace
