// Printing on a workstation without a print queue, on a real X screen: the
// File menu's two documents go through the program's own print dialog,
// whose PDF printer writes a file that reads back; a file already there is
// replaced only after the dialog's question is answered Yes.
#include "main/MainWindowFixture.h"
#include "support/WorkstationOnScreen.h"

#include "reports/frmSelectReportCriteria.h"
#include "support/ChildRole.h"
#include "support/PdfWords.h"
#include "support/XvfbScreen.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QtTest/QTest>
#include <cstdio>

using namespace modCommon;

namespace {

// The workstation on the X screen prints each document as its user would;
// says what became of each file.
int printingOnScreen() {
    ui::ScriptedPrompter prompter;
    ui::setPrompter(&prompter);
    frmMain* main = LoadMainWindowOnScreen(QStringLiteral("ADMIN"), 46023, 46387);
    if (!main) return 2;
    if (!QTest::qWaitFor([main] { return main->calendarLoaded(); }, 20000)) return 4;
    const QString folder = ScreenVariable("TALLYRA_SCREEN_PDF");
    struct Step {
        const char* item;
        const char* file;
        bool replace;
    };
    const Step steps[] = {
        {"mnuFilePrintCalendar", "calendar.pdf", true},
        {"mnuFilePrintRequest", "request.pdf", true},
        {"mnuFilePrintCalendar", "request.pdf", false},  // No: the request stays
        {"mnuFilePrintCalendar", "replaced.pdf", true},
    };
    for (const Step& step : steps) {
        const QString pdf = folder + QLatin1Char('/') + QLatin1String(step.file);
        const QDateTime before = QFileInfo(pdf).lastModified();
        if (qstrcmp(step.item, "mnuFilePrintRequest") == 0)
            prompter.answerModal([](QDialog& d) {
                auto& picker = static_cast<frmSelectReportCriteria&>(d);
                if (picker.lstMultipleSelection->count() == 0) return 0;
                picker.lstMultipleSelection->item(0)->setCheckState(Qt::Checked);
                picker.cmdOK_Click();
                return 1;
            });
        prompter.answerPrintDialogWithPdf(pdf, step.replace);
        main->menuItem(QLatin1String(step.item))->trigger();
        const QFileInfo after(pdf);
        std::printf("%s %s\n", step.file,
                    !after.exists() ? "missing" : after.lastModified() == before ? "kept" : "written");
    }
    std::printf("offered %s\n", qPrintable(prompter.printersOffered.join(QLatin1Char('|'))));
    CloseWorkstationOnScreen(main);
    ui::setPrompter(nullptr);
    return 0;
}
const bool printingRole = registerChildRole("printing-on-screen", printingOnScreen);

class PrintDialogScreenTest : public MainWindowTest {};

TEST_P(PrintDialogScreenTest, TheFileMenusDocumentsPrintToPdfWithoutAPrintQueue) {
    ASSERT_TRUE(printingRole);
    const qint16 year = addYear("2026", 46023, 46387);
    onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, Active, IsPublic) "
           "VALUES (?, 'Vacation', 'Vacances', 1, 1)",
           {year});
    const qint32 admin = addEmployee(year, "ADMIN", {"GlobalLevelRead"}, 1, 0, 0);
    dao::DBEngine::Workspaces(0).Close();
    // The file already there is touched in the past, so a rewrite shows.
    QFile old(path("replaced.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    old.close();
    XvfbScreen screen(QSize(1366, 768));
    TALLYRA_REQUIRE_SCREEN(screen);
    QProcessEnvironment env = WorkstationEnvironment(screen, dir.path(), serverDatabase(), year, admin);
    env.insert(QStringLiteral("TALLYRA_SCREEN_PDF"), dir.path());
    // No print queue: the child asks no print server for one.
    env.insert(QStringLiteral("CUPS_SERVER"), dir.path() + QStringLiteral("/no-print-server"));
    const ChildResult seen = runAsChild("printing-on-screen", env);
    ASSERT_EQ(seen.status, 0) << seen.output.toStdString();
    EXPECT_EQ(seen.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"calendar.pdf written", "request.pdf written", "request.pdf kept", "replaced.pdf written",
                           "offered Print to File (PDF)"}));
    const std::pair<const char*, const char*> documents[] = {
        {"calendar.pdf", "calendar"}, {"request.pdf", "REQUEST"}, {"replaced.pdf", "calendar"}};
    for (const auto& [file, word] : documents) {
        SCOPED_TRACE(file);
        const auto pages = PdfWords(path(QLatin1String(file)));
        ASSERT_FALSE(pages.empty());
        EXPECT_TRUE(Find(pages[0], QLatin1String(word)));
        EXPECT_TRUE(Find(pages[0], QStringLiteral("TALLYRA")));
    }
}

TALLYRA_ON_BOTH_ENGINES(PrintDialogScreenTest);

}  // namespace
