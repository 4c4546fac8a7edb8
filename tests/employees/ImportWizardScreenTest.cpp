// The import wizard on real screens of 1366 x 768 and 1920 x 1080: opened
// from the main window's Special menu as the start-up leaves the program,
// its fullest page (the review of the employee) lies on the screen whole.
#include "ExportFixture.h"

#include "employees/frmEmployeeImportWizard.h"
#include "main/MainWindowHooks.h"
#include "main/frmMain.h"
#include "support/ChildRole.h"
#include "support/WorkstationOnScreen.h"
#include "support/XvfbScreen.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>

using namespace modCommon;

namespace {

// The administrator's workstation on the X screen, then the Special menu's
// import with a file chosen: what he sees of the review page.
int importWizardOnScreen() {
    ui::ScriptedPrompter prompter;
    // Installed before the main window loads, so that messages of the start-up also go to the
    // script and not to a dialog nobody would close.
    ui::setPrompter(&prompter);
    frmMain* main = LoadMainWindowOnScreen(QStringLiteral("ADMIN"), 46023, 46387);
    // The return value becomes the status the parent test checks: 2 no main window, 5 the wizard
    // never opened, 6 it never appeared on the screen, 0 all was printed.
    if (!main) return 2;
    main->timAbsence->stop();
    main->timTimeOut->stop();
    int status = 5;
    // The parent puts the path of the export into this variable, since the two processes share no
    // memory.
    prompter.answerFile(ScreenVariable("TALLYRA_SCREEN_FILE"));
    prompter.answerModal([&status](QDialog& d) {
        auto& w = dynamic_cast<frmEmployeeImportWizard&>(d);
        // Moves to the review page before the window is shown, so that what is measured is the
        // fullest page.
        w.cmdNext->click();
        w.show();
        // Positions mean little until the window system has really shown the window. The short
        // wait after it lets pending layout and paint events run.
        if (!QTest::qWaitForWindowExposed(&w)) {
            status = 6;
            return int(QDialog::Rejected);
        }
        QTest::qWait(200);
        const QRect screen = w.screen()->availableGeometry();
        std::printf("page %d\n", w.pages->currentIndex() + 1);
        // The frame counts too: a title bar pushed off the screen is a failure even when the
        // contents fit.
        std::printf("on the screen %s\n", screen.contains(w.frameGeometry()) ? "yes" : "no");
        // The casts give the list one element type, without which the loop could not deduce it.
        for (QWidget* control : {static_cast<QWidget*>(w.lblStep2_Details), static_cast<QWidget*>(w.txtEMail),
                                 static_cast<QWidget*>(w.lblSecondHalf_End[6]), static_cast<QWidget*>(w.lblDailyTotal[6]),
                                 static_cast<QWidget*>(w.cmdPrevious),
                                 static_cast<QWidget*>(w.cmdNext), static_cast<QWidget*>(w.cmdCancel)})
            std::printf("%s\n", qPrintable(SightOf(w, control)));
        status = 0;
        return int(QDialog::Rejected);
    });
    // Returns after the wizard has closed, so the status is final by the next line.
    main->menuItem("mnuSpecialImportEmployee")->trigger();
    // The window is closed while the prompter is still installed, in case closing asks something.
    CloseWorkstationOnScreen(main);
    ui::setPrompter(nullptr);
    return status;
}
// Set while the program starts, before any test runs, so that a child process finds the role by
// this name. The same name is passed to runAsChild below.
const bool importScreenRole = registerChildRole("import-wizard-on-screen", importWizardOnScreen);

class ImportWizardScreenTest : public ExportFixture {};

TEST_P(ImportWizardScreenTest, TheReviewPageLiesOnTheScreenWhole) {
    ASSERT_TRUE(importScreenRole);
    const QString file = path("out/helene.exp");
    ASSERT_EQ(run(helene, file).outcome, employees::ExportRunResult::Outcome::Exported);
    // The export is on disk by now, and the test lets go of its own workspace before the child
    // process opens the database.
    ws.Close();
    for (const QSize size : kTriedScreenSizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        // Each size gets its own X server and, below, its own child process, since a Qt program is
        // tied to the display it starts on.
        XvfbScreen screen(size);
        TALLYRA_REQUIRE_SCREEN(screen);
        QProcessEnvironment env = WorkstationEnvironment(screen, dir.path(), serverDatabase(), year, admin);
        env.insert(QStringLiteral("TALLYRA_SCREEN_FILE"), file);
        const ChildResult seen = runAsChild("import-wizard-on-screen", env);
        ASSERT_EQ(seen.status, 0) << seen.output.toStdString();
        // The whole output is compared in order, so a missing control, one out of sight or an
        // unexpected extra line all fail. "page 2" is the index 1 of the review page plus one.
        EXPECT_EQ(seen.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  (QStringList{"page 2", "on the screen yes", "lblStep2_Details seen", "txtEMail seen",
                               "lblSecondHalf_End_6 seen", "lblDailyTotal_6 seen", "cmdPrevious seen", "cmdNext seen", "cmdCancel seen"}));
    }
}

TALLYRA_ON_BOTH_ENGINES(ImportWizardScreenTest);

} // namespace
