// The File menu's two printed documents on the live main window: printed,
// cancelled or failing, the window comes back as it was.
#include "main/MainWindowFixture.h"

#include "main/MainCalendar.h"
#include "reports/frmSelectReportCriteria.h"
#include "support/HeldBetweenReads.h"
#include "support/PdfWords.h"
#include "ui/FlexGrid.h"
#include "ui/PrintSurface.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <memory>

using namespace modCommon;

namespace {

class PrintMenusTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        clock.moment = QDateTime(QDate(2026, 7, 2), QTime(10, 0));
        const qint16 year = addYear("2026", 46023, 46387);
        onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, Active, IsPublic) "
               "VALUES (?, 'Vacation', 'Vacances', 1, 1)",
               {year});
        const qint32 admin = addEmployee(year, "ADMIN", {"GlobalLevelRead"}, 1, 0, 0);
        logIn(admin, "ADMIN");
        glEmployee = admin;
        giFiscalYear = year;
        connectProgram();
        window().show();
        window().timAbsence_Timer();  // the first tick draws the calendar
        ASSERT_TRUE(window().calendarLoaded());
    }
    QString pdf() const { return path(QStringLiteral("menu.pdf")); }
    void run(const char* item) { window().menuItem(QLatin1String(item))->trigger(); }
    // The picker of the request form ticks its first category and closes.
    void answerFirstCategory() {
        prompter.answerModal([](QDialog& d) {
            auto& picker = static_cast<frmSelectReportCriteria&>(d);
            if (picker.lstMultipleSelection->count() == 0) {
                ADD_FAILURE() << "no category offered";
                return 0;
            }
            picker.lstMultipleSelection->item(0)->setCheckState(Qt::Checked);
            picker.cmdOK_Click();
            return 1;
        });
    }
    // The window as the user can see and use it.
    QStringList state() {
        frmMain& m = window();
        QStringList s;
        s << (m.calendar->flxCalendar->isHidden() ? "calendar hidden" : "calendar shown")
          << (m.calendar->fraHideCalendar->isHidden() ? "" : "frame shown")
          << (m.mblnSuspendTimer ? "suspended" : "");
        for (const char* item : {"mnuFilePrintCalendar", "mnuFilePrintRequest", "mnuFileEmployees"})
            if (m.menuItem(QLatin1String(item))->isEnabled()) s << item;
        return s;
    }
};

TEST_P(PrintMenusTest, EachDocumentPrintsOrCancelsAndGivesTheWindowBack) {
    const QStringList before = state();
    ASSERT_TRUE(before.contains("calendar shown"));
    struct Case {
        const char* item;
        bool print;       // the print dialog printed (else cancelled)
        int failAt;       // a printer step that fails (0: none)
        QString firstWord;  // the document's own word; empty: no file
    } cases[] = {
        {"mnuFilePrintCalendar", true, 0, "calendar"},
        {"mnuFilePrintCalendar", false, 0, ""},
        {"mnuFilePrintCalendar", true, 40, ""},
        {"mnuFilePrintRequest", true, 0, "REQUEST"},
        {"mnuFilePrintRequest", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " print " << c.print << " fail " << c.failAt);
        QFile::remove(pdf());
        prompter.messages.clear();
        if (QLatin1String(c.item) == QLatin1String("mnuFilePrintRequest")) answerFirstCategory();
        // The program's own print dialog, its PDF printer chosen, or Cancel.
        if (c.print) prompter.answerPrintDialogWithPdf(pdf());
        else prompter.answerPrintToPdf(QString());
        ui::PrintSurface::FailAtOperation(c.failAt);
        run(c.item);
        ui::PrintSurface::FailAtOperation(0);
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_EQ(QFile::exists(pdf()), !c.firstWord.isEmpty());
        if (!c.firstWord.isEmpty()) {
            const auto pages = PdfWords(pdf());
            ASSERT_FALSE(pages.empty());
            EXPECT_TRUE(Find(pages[0], c.firstWord));
            EXPECT_TRUE(Find(pages[0], "TALLYRA"));
            if (QLatin1String(c.item) == QLatin1String("mnuFilePrintRequest")) {
                EXPECT_TRUE(Find(pages[0], "Vacation"));
            }
        }
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(prompter.allAnswered());
    }
}

// A calendar that cannot be drawn on the page (a grid without its shape)
// cancels the document: no file, no message, the window given back, and the
// program goes on.
TEST_P(PrintMenusTest, ACalendarThatCannotBeDrawnCancelsTheDocument) {
    const QStringList before = state();
    ui::FlexGrid& grid = *window().calendar->flxCalendar;
    grid.setRows(2);
    grid.setCols(2);
    for (const char* item : {"mnuFilePrintCalendar", "mnuFilePrintRequest"}) {
        SCOPED_TRACE(item);
        QFile::remove(pdf());
        prompter.messages.clear();
        if (QLatin1String(item) == QLatin1String("mnuFilePrintRequest")) answerFirstCategory();
        prompter.answerPrintToPdf(pdf());
        EXPECT_NO_THROW(run(item));
        EXPECT_FALSE(QFile::exists(pdf()));
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(prompter.allAnswered());
    }
}

// The calendar turned to another employee while another workstation held
// the database shows her days alone, with no total: printed, the calendar
// is read again first. Still held, nothing is printed and the busy
// database is told; once it answers, the page shows her year as read.
TEST_P(PrintMenusTest, ACalendarNotReadWholeIsReadAgainBeforeItIsPrinted) {
    const qint32 ann = addEmployee(giFiscalYear, "ANN", {}, 1, 0, 0);
    onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, Duration, TotalDuration, "
           "TimeMultiplicator, EnteredBy) VALUES (?, ?, 1, 46100, 7.5, 7.5, 1, 'ADMIN')",
           {giFiscalYear, ann});
    MainCalendar& calendar = *window().calendar;
    dao::Workspace other = dao::DBEngine::CreateWorkspace();
    auto hold = std::make_unique<HeldBetweenReads>(openMain(other), engine() == Engine::Server);
    glEmployee = ann;
    hold->now(QStringLiteral("Attendance"));
    window().LoadDates();
    ASSERT_TRUE(calendar.lblTotalForTheYear_DISPLAY->text().isEmpty());
    for (const char* item : {"mnuFilePrintCalendar", "mnuFilePrintRequest"}) {
        SCOPED_TRACE(item);
        const int dialogs = prompter.printDialogsShown;
        const size_t forms = prompter.modalForms.size();
        prompter.messages.clear();
        run(item);
        EXPECT_EQ(prompter.printDialogsShown, dialogs);
        EXPECT_EQ(prompter.modalForms.size(), forms);  // no category asked for a form that cannot print
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_TRUE(prompter.messages.back().text.contains("busy", Qt::CaseInsensitive))
            << prompter.messages.back().text.toStdString();
        EXPECT_TRUE(prompter.allAnswered());
    }
    hold.reset();
    other.Close();

    QFile::remove(pdf());
    prompter.messages.clear();
    prompter.answerPrintToPdf(pdf());
    run("mnuFilePrintCalendar");
    const QString total = calendar.lblTotalForTheYear_DISPLAY->text();
    EXPECT_FALSE(total.isEmpty());
    ASSERT_TRUE(QFile::exists(pdf()));
    const auto pages = PdfWords(pdf());
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(Find(pages[0], total.section(QLatin1Char(' '), 0, 0))) << total.toStdString();
    EXPECT_TRUE(prompter.allAnswered());
}

TALLYRA_ON_BOTH_ENGINES(PrintMenusTest);

} // namespace
