// Another workstation holds the main database in an exclusive transaction
// (a year closing, an upgrade) past the busy timeout while this one works.
// The windows opened through the main window's own wiring say the database
// is busy and the program goes on; the tick's request steps pass over and
// try again at the next tick; once the hold ends the same action works.
#include "main/MainWindowFixture.h"

#include "attendance/frmApproval.h"
#include "reports/frmReports.h"
#include "schedules/frmSchedules.h"
#include "core/EndProgram.h"
#include "ui/ErrorGuard.h"
#include "ui/FlexGrid.h"

#include <QComboBox>
#include <QPushButton>
#include <functional>

using namespace modCommon;

namespace {

constexpr const char* kLockedBusy = "The database is busy";

class LockedDatabaseTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        mainwin::resetHooks();  // the program's own windows and tick steps
        // The engine's busy timeout, shortened so that each wait of the
        // program is cheap; the hold outlasts it all the same.
        savedTimeout_ = dao::DBEngine::busyTimeout();
        dao::DBEngine::setBusyTimeout(50);
        year = addYear("2026", 46022, 46386);
        giFiscalYear = year;
        gsFiscalYear = "2026";
        glFiscalYearStartDate = 46022;
        glFiscalYearEndDate = 46386;
        onMain("INSERT INTO Identification (Company) VALUES ('Acme')");
        // Nothing for the first-use guidance to say.
        onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, OrganizationFrenchName, Active) "
               "VALUES (?, 'Head office', 'Siège', 1)",
               {year});
        onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, DepartmentFrenchName, "
               "Active) VALUES (?, 1, 'Sales', 'Ventes', 1)",
               {year});
        onMain("INSERT INTO Attendance (EnteredBy) VALUES ('ADMIN')");
        sick = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName) "
                      "VALUES (?, 'Sick', 'Maladie')",
                      {year})
                   .toLongLong();
    }
    void TearDown() override {
        release();
        if (savedTimeout_) dao::DBEngine::setBusyTimeout(savedTimeout_);
        MainWindowTest::TearDown();
    }

    // The other workstation's exclusive transaction.
    void hold() {
        holder_ = dao::DBEngine::CreateWorkspace();
        held_ = openMain(holder_);
        held_.BeginTrans(true);
    }
    void release() {
        if (!held_.isSet()) return;
        held_.Rollback();
        holder_.Close();
        held_ = {};
    }

    qint64 request(qint32 requester, qint32 approver, int day, int status, int submitted) {
        return onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, Submitted, SubmittedBy, "
                      "SubmittedTo_First, RequestStatus, ApprovedBy, EnteredDate, DepartmentID) VALUES (?, ?, ?, ?, ?, "
                      "?, ?, ?, ?, 46090, 0)",
                      {year, requester, sick, day, submitted, requester, approver, status,
                       status == 2 ? "ADMIN" : ""})
            .toLongLong();
    }

    qint16 year = 0;
    qint64 sick = 0;

private:
    int savedTimeout_ = 0;
    dao::Workspace holder_;
    dao::Database held_;
};

// Each window through the main window's wiring: while the file is held it
// says the database is busy (on the server, whose readers an exclusive
// table lock lets through, it opens); the program goes on; once the hold
// ends the same item opens the window.
TEST_P(LockedDatabaseTest, WindowsOpenedWhileAnotherWorkstationHoldsTheDatabaseSayItIsBusy) {
    QStringList every;
    for (const auto& r : Rights()) every << QLatin1String(r.column);
    const qint32 admin = addEmployee(0, "ADMIN", every);
    const qint32 ann = addEmployee(year, "ANN");
    request(ann, admin, 46100, 0, 1);
    logIn(admin, "ADMIN");
    gsAdministratorName = "Ada Admin";
    frmMain& m = window();
    m.timAbsence_Timer();  // the calendar built, the first tick's steps done
    prompter.messages.clear();

    struct WindowCase {
        const char* name;
        std::function<void(frmMain&)> open;
        const char* form;
        // How the form runs once shown: a window that builds its content
        // then shows and tells there what it could not read.
        std::function<int(QDialog&)> shown;
    };
    const auto buildOnShow = [](QDialog& d) {
        if (d.objectName() == QLatin1String("frmReports")) static_cast<frmReports&>(d).Form_Activate();
        if (d.objectName() == QLatin1String("frmSchedules")) static_cast<frmSchedules&>(d).Form_Activate();
        return int(QDialog::Rejected);
    };
    const auto menu = [](const char* item) { return [item](frmMain& w) { w.menuItem(item)->trigger(); }; };
    const std::vector<WindowCase> cases{
        {"approval, by the approve tool", [](frmMain& w) { mainwin::hooks().approve(w); }, "frmApproval", {}},
        {"organisations", menu("mnuFileOrganizations"), "frmOrganizations", {}},
        {"employees", menu("mnuFileEmployees"), "frmEmployees", {}},
        {"categories", menu("mnuFileCategories"), "frmCategories", {}},
        {"change of password", menu("mnuSpecialChangePassword"), "frmChangePassword", {}},
        {"report", menu("mnuReportsYTD_Global"), "frmReports", buildOnShow},
        {"schedule", menu("mnuSchedule_Global"), "frmSchedules", buildOnShow},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t messages = prompter.messages.size();
        const size_t forms = prompter.modalForms.size();
        if (c.shown) prompter.answerModal(c.shown);
        hold();
        ASSERT_TRUE(asEvent([&] { c.open(m); })) << "the program ended";
        release();
        const QStringList told = messagesSince(messages);
        if (engine() == Engine::File) {
            if (!c.shown) {
                EXPECT_FALSE(formShownSince(forms, c.form)) << formsSince(forms).join(", ").toStdString();
            }
            ASSERT_FALSE(told.isEmpty()) << "nothing was said";
            EXPECT_TRUE(told.back().contains(kLockedBusy)) << told.join("\n").toStdString();
        } else {
            EXPECT_TRUE(formShownSince(forms, c.form) || told.filter(kLockedBusy).size() > 0)
                << told.join("\n").toStdString();
        }
        EXPECT_FALSE(m.mblnSuspendTimer);

        const size_t formsAfter = prompter.modalForms.size();
        const size_t messagesAfter = prompter.messages.size();
        if (c.shown) prompter.answerModal(c.shown);
        ASSERT_TRUE(asEvent([&] { c.open(m); }));
        EXPECT_TRUE(formShownSince(formsAfter, c.form))
            << formsSince(formsAfter).join(", ").toStdString() << "\n"
            << messagesSince(messagesAfter).join("\n").toStdString();
        EXPECT_EQ(messagesSince(messagesAfter).filter(kLockedBusy), QStringList());
    }
}

// The approval window's day read meets the hold while the window is open:
// the failure is told, the list stays enabled, and choosing the entry again
// once the hold ends shows its days. (On the server the read goes through.)
TEST_P(LockedDatabaseTest, TheApprovalWindowTellsADayReadThatFailed) {
    const qint32 approver = addEmployee(year, "JDOE", {"IsAuthorizedToApprove"});
    const qint32 ann = addEmployee(year, "ANN");
    request(ann, approver, 46100, 0, 1);
    request(ann, approver, 46101, 0, 1);
    logIn(approver, "JDOE");
    frmMain& m = window();
    QStringList whileHeld;
    int daysWhileHeld = -1;
    int daysAfter = -1;
    bool listEnabled = false;
    bool closeEnabled = false;
    prompter.answerModal([&](QDialog& dialog) {
        auto& w = static_cast<frmApproval&>(dialog);
        const size_t messages = prompter.messages.size();
        w.cboRecords->setCurrentIndex(0);
        hold();
        asEvent([&] { w.cboRecords_Click(); });
        release();
        whileHeld = messagesSince(messages);
        daysWhileHeld = w.flxRecordsToApprove->rows() - 2;
        listEnabled = w.cboRecords->isEnabled();
        closeEnabled = w.cmdQuit->isEnabled();
        if (listEnabled) {
            w.cboRecords->setCurrentIndex(0);
            w.cboRecords_Click();
        }
        daysAfter = w.flxRecordsToApprove->rows() - 1;
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(asEvent([&] { mainwin::hooks().approve(m); }));
    ASSERT_FALSE(prompter.modalForms.empty());
    if (engine() == Engine::File) {
        ASSERT_EQ(whileHeld.size(), 1) << whileHeld.join("\n").toStdString();
        EXPECT_TRUE(whileHeld[0].contains(kLockedBusy)) << whileHeld[0].toStdString();
        EXPECT_EQ(daysWhileHeld, 0);
        EXPECT_TRUE(listEnabled);
        EXPECT_TRUE(closeEnabled);
    } else {
        EXPECT_EQ(whileHeld, QStringList());
    }
    EXPECT_EQ(daysAfter, 2);
}

// The tick's once-per-run and per-minute steps while the database is held:
// a requester's status report, an approver's poll for new requests and a
// record creator's reminder of an announced closing, at the first tick and
// a later one. Nothing ends, the steps say nothing on the file (where the
// calendar's reads of the first tick say the database is busy), and what
// was waiting is shown by the first tick after the hold at the latest. On
// the server the reads go through the hold and only the marking waits, and
// with it the announcement of new requests.
TEST_P(LockedDatabaseTest, TheTicksRequestStepsPassOverAHoldAndTryAgainAtTheNextTick) {
    struct TickCase {
        const char* name;
        const char* login;
        QStringList rights;
        int status;  // of the request: approved for the report, waiting for the poll; -1 none
        const char* waiting;
    };
    for (const TickCase& c :
         {TickCase{"requester's status report", "ANN", {}, 2, "REQUEST(S) FOR LEAVE STATUS REPORT:"},
          TickCase{"approver's poll", "JDOE", {"IsAuthorizedToApprove"}, 0, "REQUEST(S) FOR LEAVE RECEIVED:"},
          TickCase{"closing reminder", "GSMITH", {"GroupLevelCreate"}, -1, "REMINDER:"}}) {
        SCOPED_TRACE(c.name);
        main_.reset();
        const qint32 user = addEmployee(year, c.login, c.rights);
        const qint32 other = addEmployee(year, QStringLiteral("OTHER%1").arg(c.status));
        if (c.status == 2) request(user, other, 46100, 2, 0);
        if (c.status == 0) request(other, user, 46100, 0, 1);
        if (c.status < 0) onMain("UPDATE FiscalYears SET ScheduledClosingDate = 46380 WHERE RecordID = ?", {year});
        logIn(user, c.login);
        prompter.messages.clear();
        frmMain& m = window();
        const auto waitingShown = [&](size_t from) {
            return messagesSince(from).filter(QLatin1String(c.waiting)).size();
        };
        hold();
        // The first tick also builds the calendar.
        if (c.status == 0) prompter.answerButton(2);  // not now, to an announcement
        ASSERT_TRUE(asEvent([&] { m.timAbsence_Timer(); })) << "the program ended";
        const size_t afterFirst = prompter.messages.size();
        if (c.status == 0) prompter.answerButton(2);
        ASSERT_TRUE(asEvent([&] { m.timAbsence_Timer(); }));
        release();
        EXPECT_FALSE(m.mblnExitSub);
        if (engine() == Engine::File) {
            for (const QString& told : messagesSince(0))
                EXPECT_TRUE(told.contains(kLockedBusy)) << told.toStdString();
            EXPECT_EQ(messagesSince(afterFirst), QStringList()) << "a later tick passes over in silence";
        } else if (c.status == 0) {
            // A request is told only once marked, and the mark waits for the hold.
            EXPECT_EQ(waitingShown(0), 0);
        } else {
            EXPECT_GE(waitingShown(0), 1);
        }

        const size_t afterHold = prompter.messages.size();
        if (c.status == 0) prompter.answerButton(2);
        ASSERT_TRUE(asEvent([&] { m.timAbsence_Timer(); }));
        if (engine() == Engine::File || c.status == 0) {
            EXPECT_EQ(waitingShown(afterHold), 1);
        }
        EXPECT_FALSE(m.mblnExitSub);
    }
}

TALLYRA_ON_BOTH_ENGINES(LockedDatabaseTest);

} // namespace
