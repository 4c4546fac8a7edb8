// Reads that another workstation or the network stops while a window opens
// through the main window's own wiring: each is told with the program's
// busy or unreachable wording, the window shows nothing in place of what it
// could not read (it is not shown, or stays on what it had), and once the
// database answers again the window reads it whole and its save keeps what
// the database holds. On the file a second workstation holds the file in an
// exclusive transaction past the busy timeout (an open file stays readable
// when its folder goes away); on the server, whose readers an exclusive
// hold lets through, the server is taken away.
#include "main/MainWindowFixture.h"

#include "attendance/ConsecutiveDays.h"
#include "core/EndProgram.h"
#include "startup/frmUpdateAdminInfo.h"
#include "structure/frmEntitlements.h"
#include "ui/FlexGrid.h"
#include "support/HeldBetweenReads.h"
#include "support/LostDatabase.h"
#include "ui/ErrorGuard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace modCommon;

namespace {

class FailedReadsTest : public MainWindowTest {
protected:
    void SetUp() override {
        LostDatabase::prepare(GetParam());
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        mainwin::resetHooks();
        savedTimeout_ = dao::DBEngine::busyTimeout();
        dao::DBEngine::setBusyTimeout(50);
        year = addYear("2026", 46022, 46386);
        onMain("INSERT INTO Identification (Company) VALUES ('Acme Ltd')");
        onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, OrganizationFrenchName, Active) "
               "VALUES (?, 'Head office', 'Siège', 1)",
               {year});
        onMain("INSERT INTO Attendance (EnteredBy) VALUES ('ADMIN')");
        QStringList every;
        for (const auto& r : Rights()) every << QLatin1String(r.column);
        admin = addEmployee(0, "ADMIN", every);
        onMain("UPDATE Employees SET EMailAddress = 'ada@acme.test' WHERE RecordID = ?", {admin});
        ann = addEmployee(year, "ANN");
        logIn(admin, "ADMIN");
        giFiscalYear = year;
        gsFiscalYear = "2026";
        glFiscalYearStartDate = 46022;
        glFiscalYearEndDate = 46386;
        gsAdministratorName = "Ada Admin";
        window().timAbsence_Timer();  // the first tick's steps done
        prompter.messages.clear();
    }
    void TearDown() override {
        answer();
        database_.reset();
        if (savedTimeout_) dao::DBEngine::setBusyTimeout(savedTimeout_);
        MainWindowTest::TearDown();
    }

    // The database stops answering: held on the file, gone on the server.
    void stop() {
        if (engine() == Engine::File) {
            holder_ = dao::DBEngine::CreateWorkspace();
            held_ = openMain(holder_);
            held_.BeginTrans(true);
        } else {
            database_ = std::make_unique<LostDatabase>(engine(), path("Data"));
            database_->goAway();
        }
    }
    void answer() {
        if (held_.isSet()) {
            held_.Rollback();
            holder_.Close();
            held_ = {};
        }
        if (database_) database_->comeBack();
        database_.reset();
    }

    // The program's own wording for what stop() does.
    bool toldAsStopped(const QStringList& told) const {
        const char* wording = engine() == Engine::File ? "The database is busy" : "cannot be reached";
        return !told.filter(QLatin1String(wording), Qt::CaseInsensitive).isEmpty();
    }
    void menu(const char* item) { window().menuItem(QLatin1String(item))->trigger(); }

    qint16 year = 0;
    qint32 admin = 0, ann = 0;

private:
    int savedTimeout_ = 0;
    dao::Workspace holder_;
    dao::Database held_;
    std::unique_ptr<LostDatabase> database_;
};

// Opened while the database does not answer, each window is told and not
// shown, and nothing says "none" of what was not read; once it answers the
// same item opens the window.
TEST_P(FailedReadsTest, AWindowWhoseReadFailsIsToldAndNotShown) {
    struct WindowCase {
        const char* item;
        const char* form;
    };
    for (const WindowCase& c : {WindowCase{"mnuSpecialUpdateAdminInfo", "frmUpdateAdminInfo"},
                                WindowCase{"mnuFileEntitlements", "frmEntitlements"},
                                WindowCase{"mnuFileCategories", "frmCategories"},
                                WindowCase{"mnuFileHolidays", "frmHolidays"}}) {
        SCOPED_TRACE(c.item);
        size_t messages = prompter.messages.size();
        size_t forms = prompter.modalForms.size();
        stop();
        ASSERT_TRUE(asEvent([&] { menu(c.item); })) << "the program ended";
        answer();
        const QStringList told = messagesSince(messages);
        EXPECT_FALSE(formShownSince(forms, c.form));
        EXPECT_TRUE(toldAsStopped(told)) << told.join("\n").toStdString();
        EXPECT_EQ(told.filter("There are no").size(), 0) << told.join("\n").toStdString();
        EXPECT_FALSE(window().mblnSuspendTimer);

        messages = prompter.messages.size();
        forms = prompter.modalForms.size();
        ASSERT_TRUE(asEvent([&] { menu(c.item); }));
        EXPECT_TRUE(formShownSince(forms, c.form)) << messagesSince(messages).join("\n").toStdString();
    }
}

// The administrator's profile opened during the failure and again after
// it: the recorded organisation stays recorded, read-only, and the save
// changes his own row and leaves the name as it was.
TEST_P(FailedReadsTest, TheProfileOpenedAfterAFailedReadKeepsTheRecordedOrganisation) {
    const size_t forms = prompter.modalForms.size();
    stop();
    ASSERT_TRUE(asEvent([&] { menu("mnuSpecialUpdateAdminInfo"); }));
    answer();
    ASSERT_EQ(prompter.modalForms.size(), forms);

    QString company;
    bool companyReadOnly = false;
    prompter.answerModal([&](QDialog& d) {
        auto& w = static_cast<frmUpdateAdminInfo&>(d);
        company = w.txtCompany->text();
        companyReadOnly = w.txtCompany->isReadOnly();
        w.txtLastName->setText("Lovelace");
        prompter.answerButton(1);  // Yes, record
        w.cmdUpdate_Click();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(asEvent([&] { menu("mnuSpecialUpdateAdminInfo"); }));
    EXPECT_EQ(company, "Acme Ltd");
    EXPECT_TRUE(companyReadOnly);
    EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
    EXPECT_EQ(onMain("SELECT Company FROM Identification").toString(), "Acme Ltd");
    EXPECT_EQ(onMain("SELECT FamilyName FROM Employees WHERE RecordID = ?", {admin}).toString(), "Lovelace");
}

// An employee's entitlements read while the window is open: told, never
// "There are no annual entitlements … for this employee!", and the window
// is back at the choice of an employee, which then shows them.
TEST_P(FailedReadsTest, TheEntitlementsOfAnEmployeeNotReadAreToldAndTheChoiceStays) {
    const QVariant vacation = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName) "
                                     "VALUES (?, 'Vacation', 'Vacances')",
                                     {year});
    onMain("INSERT INTO Entitlements (FiscalYear, EmployeeID, CategoryID, AnnualEntitlement, Active) "
           "VALUES (?, ?, ?, 10, 1)",
           {year, ann, vacation});
    QStringList told;
    int rowsWhileStopped = -1, rowsAfter = -1;
    bool choiceOpen = false;
    prompter.answerModal([&](QDialog& d) {
        auto& w = static_cast<frmEntitlements&>(d);
        const size_t messages = prompter.messages.size();
        const int index = w.cboRecords->findData(ann);
        EXPECT_GE(index, 0) << w.cboRecords->count();
        const auto choose = [&] {
            const QSignalBlocker quiet(w.cboRecords);
            w.cboRecords->setCurrentIndex(index);
        };
        choose();
        stop();
        asEvent([&] { w.cboRecords_Click(index); });
        answer();
        told = messagesSince(messages);
        rowsWhileStopped = w.flxEntitlements->rows();
        choiceOpen = w.cboRecords->isEnabled();
        choose();
        w.cboRecords_Click(index);
        rowsAfter = w.flxEntitlements->rows();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(asEvent([&] { menu("mnuFileEntitlements"); }));
    ASSERT_FALSE(prompter.modalForms.empty());
    EXPECT_TRUE(toldAsStopped(told)) << told.join("\n").toStdString();
    EXPECT_EQ(told.filter("There are no").size(), 0) << told.join("\n").toStdString();
    EXPECT_EQ(rowsWhileStopped, 3);  // the headings and the empty line
    EXPECT_TRUE(choiceOpen);
    EXPECT_EQ(rowsAfter, 4);
}

// The move to the next fiscal year reads the year during the failure: it
// is told with the program's wording and the window stays on its year.
TEST_P(FailedReadsTest, AYearMoveThatCannotReadTheYearSaysWhyAndStays) {
    const qint16 next = addYear("2027", 46387, 46751);
    giNextFiscalYear = next;
    frmMain& m = window();
    const size_t messages = prompter.messages.size();
    stop();
    ASSERT_TRUE(asEvent([&] { m.cmdNextYear_Click(); }));
    answer();
    const QStringList told = messagesSince(messages);
    EXPECT_EQ(giFiscalYear, year);
    const char* wording = engine() == Engine::File ? "The database is busy" : "once the database can be reached";
    EXPECT_EQ(told.filter(QLatin1String(wording)).size(), 1) << told.join("\n").toStdString();
}

// The holidays window opened while the database does not answer, or held
// as it reads the holidays, leaves the holidays the calendar read as they
// were: the calendar's look of the day and the days a run of records
// skips as holidays still know it.
TEST_P(FailedReadsTest, AHolidaysWindowThatCouldNotReadLeavesTheCalendarsHolidays) {
    const qint32 holiday = glFiscalYearStartDate + 10;
    onMain("INSERT INTO Holidays (HolidayDate, HolidayName, EnteredBy, EnteredDate, CancelledBy, CancelledDate) "
           "VALUES (?, 'Founders Day', 'ADMIN', 46000, '', 0)",
           {holiday});
    window().LoadDates();
    ASSERT_EQ(glHolidayDates[10], holiday);

    for (const bool atItsRead : {false, true}) {
        SCOPED_TRACE(atItsRead ? "held at the window's read" : "stopped");
        const size_t messages = prompter.messages.size();
        if (atItsRead) {
            dao::Workspace other = dao::DBEngine::CreateWorkspace();
            HeldBetweenReads hold(openMain(other), engine() == Engine::Server);
            hold.at(QStringLiteral("Holidays"));
            ASSERT_TRUE(asEvent([&] { menu("mnuFileHolidays"); })) << "the program ended";
            EXPECT_TRUE(hold.holding());
            hold.release();
            other.Close();
        } else {
            stop();
            ASSERT_TRUE(asEvent([&] { menu("mnuFileHolidays"); })) << "the program ended";
            answer();
        }
        EXPECT_FALSE(messagesSince(messages).isEmpty());
        EXPECT_EQ(glHolidayDates[10], holiday);
        EXPECT_EQ(gsHolidayNames[10], "Founders Day");
    }
    attendance::ConsecutiveRun run;
    run.from = holiday - 2;
    run.to = holiday + 2;
    run.weekdays.fill(true);
    run.ignoreDaysOff = false;
    const std::vector<qint32> days =
        attendance::ConsecutiveDates(run, glFiscalYearStartDate, glHolidayDates, gsngShownHoursWorked, false);
    EXPECT_EQ(std::count(days.begin(), days.end(), holiday), 0);
    EXPECT_EQ(days.size(), 4u);
}

TALLYRA_ON_BOTH_ENGINES(FailedReadsTest);

} // namespace
