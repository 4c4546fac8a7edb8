// The polling tick, the idle tick and the activity that restarts the idle
// count; the pointer handlers that close the window's overlays.
#include "main/frmMain.h"

#include "attendance/CalendarTools.h"

#include "core/EndProgram.h"
#include "core/RightsNow.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "main/MainCalendar.h"
#include "main/MainWindowHooks.h"
#include "main/MenuCommands.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

using namespace modCommon;

namespace {

// Sets a flag for the lifetime of the guard.
struct Raised {
    bool& flag;
    explicit Raised(bool& f) : flag(f) { flag = true; }
    // Lowers the flag to false rather than to its earlier value, so two nested guards on one flag
    // would lower it too soon.
    ~Raised() { flag = false; }
};

// A step that is not wired is empty and is passed over.
void runStep(const mainwin::Hooks::Step& step, frmMain& main) {
    if (step) step(main);
}

// The user's row as it stands now: a user deactivated or removed meanwhile,
// or whose row now carries another login name, is told, and his session
// ends as the idle end does.
// A read that fails (a lost connection) ends nothing.
void EndSessionIfWithdrawn(frmMain& main) {
    bool withdrawn = false;
    ResumeNext err;
    err.PassOver([&] {
        main.ConnectToDatabase();
        // The flag is assigned only once ReadNow has returned, so an error on the way leaves it
        // false and the session goes on.
        withdrawn = !rights::ReadNow(gdbDatabase);
    });
    if (!withdrawn) return;
    ShowMessage(Tr("ACCESS WITHDRAWN:", "ACCÈS RETIRÉ:"),
                Tr("Your access to TALLYRA was withdrawn: your account was deactivated or removed, or its "
                   "username was changed.\r\n\r\nTALLYRA will now be shut down.",
                   "Votre accès à TALLYRA a été retiré: votre compte a été désactivé ou supprimé, ou son nom "
                   "d'usager a été changé.\r\n\r\nTALLYRA va maintenant être interrompu."),
                0, 0);
    EndProgram();
}

} // namespace

// The flag goes up before the drawing starts, so a nested call returns at once. From then on
// resizeEvent also lays out the screen.
void frmMain::DrawCalendarOnce() {
    if (mblnCalendarLoaded) return;
    mblnCalendarLoaded = true;
    // Lives until the method returns and so spans all three calls below; calendar must exist
    // before the first tick.
    const MainCalendar::OneNotice once(*calendar);
    RecalculateTimeBank();
    LoadDates();
    ResizeScreen();
}

// Runs one poll. It returns at once while the timer is suspended or another tick is still running,
// since a message box or dialog opened by a step lets timer events through. The suspension flag is
// read again before most steps because an earlier one may have let it change.
void frmMain::timAbsence_Timer() {
    if (mblnSuspendTimer || mblnTickRunning) return;
    if (!mblnFirstTickDone) {
        Raised running(mblnTickRunning);
        mblnFirstTickDone = true;
        DrawCalendarOnce();
        // The first tick comes at whatever interval was set before; later ones come once a minute
        // (60000 ms).
        timAbsence->setInterval(60000);
    }
    if (!mblnSuspendTimer) {
        Raised running(mblnTickRunning);
        EndSessionIfWithdrawn(*this);
    }
    const mainwin::Hooks& h = mainwin::hooks();
    if (giMailerSetupState == 0 && !mblnSuspendTimer) {
        Raised running(mblnTickRunning);
        runStep(h.downloadRedemption, *this);
    }
    if (!mblnGuidanceRun) {
        // Marked before the steps run, so the guidance is not started a second time in this run,
        // even if a step fails.
        mblnGuidanceRun = true;
        Raised running(mblnTickRunning);
        DoesUserNeedTraining();
        runStep(h.upgradeMailerDLL, *this);
    }
    // Both transports are built in, so a state never settled (0) asks which
    // one to use as a reported install (333) does.
    if ((giMailerSetupState == 0 || giMailerSetupState == 333) && !mblnSuspendTimer) {
        Raised running(mblnTickRunning);
        runStep(h.specifyMailerComponent, *this);
    }

    DeactivateAllControls();
    // While this is set, eventFilter ignores mouse releases on the tools, so no tool starts in the
    // middle of a poll.
    mblnExitSub = true;
    mblnTickRunning = true;
    struct EndOfTick {
        frmMain& m;
        bool& running;
        // Runs however the tick ends, by exception too; otherwise a flag left up would block later
        // ticks and tool clicks.
        ~EndOfTick() {
            m.mblnExitSub = false;
            running = false;
        }
    } endOfTick{*this, mblnTickRunning};

    // Done once per run, unless the step marks itself pending again.
    if (giSelfLevelCreate == 0 && !mblnStatusReported && !mblnSuspendTimer) {
        // Must be set before the step: the step can mark itself pending again, and setting it
        // afterwards would wipe that out.
        mblnStatusReported = true;
        runStep(h.wereRequestsApproved, *this);
    }
    if (!mblnClosingReminderDone && (giGroupLevelCreate == 1 || giSelfLevelCreate == 1) && !mblnSuspendTimer) {
        // Set ahead of the step for the same reason as the status report above.
        mblnClosingReminderDone = true;
        runStep(h.isFYClosingScheduled, *this);
    }
    if (giIsAuthorizedToApprove == 1 && !mblnSuspendTimer) runStep(h.areThereRequestsToApprove, *this);
    if (!msRequestsToApprove.isEmpty()) {
        // Copied and cleared before the question is shown, so the same list is not asked about
        // again on the next tick unless the step fills it anew.
        const QString list = msRequestsToApprove;
        msRequestsToApprove.clear();
        const int answer = ShowMessage(
            Tr("REQUEST(S) FOR LEAVE RECEIVED:", "DEMANDE(S) DE CONGÉ REÇUE(S):"),
            Tr("The following requests for leave have been submitted for your approval. Do you want to process those "
               "requests now?",
               "Les demandes de congé suivantes ont été soumises pour votre approbation. Souhaitez-vous traiter ces "
               "demandes maintenant?") +
                QStringLiteral("\r\n\r\n") + list,
            gblnEnglish == -1 ? 4 : 9, 1);
        if (answer == 6) {
            mainwin::Suspension suspended(*this);
            runStep(h.approval, *this);
        }
    }
    // Puts back what DeactivateAllControls took away, by the rights as they stand after the steps.
    ActivateAllowedControls();
}

// Counts its own ticks as seconds, so the timer has to fire once a second for the countdown to be
// true. With giTimeOutSeconds at 600, the warning appears at count 600 with 60 left, and the
// program ends at 660.
void frmMain::timTimeOut_Timer() {
    if (mblnSuspendTimer) {
        // Suspension holds the count at zero, so the full idle period starts over once it is
        // lifted.
        miIdleSeconds = 0;
        return;
    }
    ++miIdleSeconds;
    if (miIdleSeconds < giTimeOutSeconds) {
        txtTimeOut->hide();
        return;
    }
    const int left = giTimeOutSeconds + 60 - miIdleSeconds;
    txtTimeOut->setText(Tr("TALLYRA will be shut down in ", "TALLYRA sera interrompu dans ") + QString::number(left) +
                        Tr(" seconds...", " secondes..."));
    txtTimeOut->show();
    // Lets the label paint, and also delivers waiting input, which may reset miIdleSeconds; the
    // test below therefore reads the member again instead of using left.
    QCoreApplication::processEvents();
    // The idle end stops the program where it stands: no sign-off, no
    // clearing of LoggedIn.
    if (miIdleSeconds >= giTimeOutSeconds + 60) EndProgram();
}

namespace {
void closeZoom(frmMain& m) {
    // An empty name means no tool is enlarged, so there is nothing to hide.
    if (m.msHoveredTool.isEmpty()) return;
    m.msHoveredTool.clear();
    m.imgZoom->hide();
}
} // namespace

void frmMain::Form_MouseMove() {
    miIdleSeconds = 0;
    // fraShowRecords is hidden here only if a tool was enlarged, whereas the footer handler hides
    // it each time.
    if (!msHoveredTool.isEmpty()) {
        msHoveredTool.clear();
        imgZoom->hide();
        fraShowRecords->hide();
    }
    txtSelect->hide();
    unsetCursor();
}

void frmMain::fraFooter_MouseMove() {
    fraShowRecords->hide();
    closeZoom(*this);
    txtSelect->hide();
    unsetCursor();
}

void frmMain::fraToolBox_MouseMove() { fraFooter_MouseMove(); }

// Leaves txtSelect and the cursor alone, unlike the footer handler.
void frmMain::fraSelection_MouseMove() {
    fraShowRecords->hide();
    closeZoom(*this);
}

// Gives null for anything that is not enlarged. imgUpdateSelection is left out, so it takes clicks
// but gets no zoom.
QLabel* frmMain::HoverableTool(QObject* watched) const {
    for (QLabel* tool : {imgCreateSingle, imgCreateMultiple, imgCreateConsecutive, imgModify, imgRemove, imgSubmit,
                         imgApprove})
        if (watched == tool) return tool;
    return nullptr;
}

// The tool under the pointer, enlarged over the tool box; a click on the
// enlarged picture is the tool's click.
void frmMain::ToolImage_MouseMove(QLabel* tool) {
    if (mblnSingleDateMode || mblnMultipleDatesMode) return;
    imgZoom->setPixmap(tool->pixmap());
    const int left = twipsToPixels(10);
    const int side = fraToolBox->width() - twipsToPixels(20);
    // A square as wide as the tool box less a margin of 10 twips on each side; only its top
    // follows the tool.
    imgZoom->setGeometry(left, tool->y(), side, side);
    imgZoom->setToolTip(tool->toolTip());
    // eventFilter uses this name to find the tool again among the children of fraToolBox, so the
    // tools need distinct object names.
    msHoveredTool = tool->objectName();
    imgZoom->show();
    imgZoom->raise();
}

void frmMain::flxCalendar_MouseMove(int x, int y) {
    closeZoom(*this);
    if (!mblnInstructionsActive) return;
    // Grid coordinates are turned into those of the central widget, in which txtSelect is placed.
    const QPoint at = flxCalendar->mapTo(centralWidget(), QPoint(x, y));
    // Keeps the text clear of the pointer: at (100, 50) with a height of 20 it goes to (113, 73).
    txtSelect->move(at.x() + 13, at.y() + txtSelect->height() + 3);
    setCursor(Qt::WhatsThisCursor);
    if (gblnShowInstructions == -1) {
        txtSelect->show();
        txtSelect->raise();
    }
}

void frmMain::changeEvent(QEvent* event) {
    // Only gaining activation restarts the count; losing it does not.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) miIdleSeconds = 0;
    QMainWindow::changeEvent(event);
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    miIdleSeconds = 0;
    if (event->key() == Qt::Key_Escape && tools) tools->Escape();
    QMainWindow::keyPressEvent(event);
}

void frmMain::mouseMoveEvent(QMouseEvent* event) {
    Form_MouseMove();
    QMainWindow::mouseMoveEvent(event);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Sizes arriving before the first drawing are ignored, as DrawCalendarOnce lays out the screen
    // itself.
    if (mblnCalendarLoaded) ResizeScreen();
}

// Sends pointer moves to the handler of the control concerned and releases to the step of the
// clicked tool. Releases, and moves over the central widget, still go on to the base class; other
// watched moves stop here.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (watched == centralWidget()) {
            Form_MouseMove();
            break;
        }
        if (watched == fraFooter) fraFooter_MouseMove();
        else if (watched == fraToolBox) fraToolBox_MouseMove();
        else if (watched == fraSelection) fraSelection_MouseMove();
        else if (watched == flxCalendar) flxCalendar_MouseMove(at.x(), at.y());
        else if (QLabel* tool = HoverableTool(watched)) ToolImage_MouseMove(tool);
        // A move over a control is that control's own: it never reaches the
        // window's background.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (mblnExitSub) break;
        const mainwin::Hooks& h = mainwin::hooks();
        const std::pair<QObject*, const mainwin::Hooks::Step*> tools[] = {
            {imgCreateSingle, &h.createSingle}, {imgCreateMultiple, &h.createMultiple},
            {imgCreateConsecutive, &h.createConsecutive}, {imgModify, &h.modify}, {imgRemove, &h.remove},
            {imgSubmit, &h.submit}, {imgApprove, &h.approve}, {imgUpdateSelection, &h.updateSelection}};
        QObject* clicked = watched;
        if (watched == imgZoom) {
            // The name has to be looked up before closeZoom clears it. If no child carries it,
            // clicked is null and no tool matches.
            clicked = fraToolBox->findChild<QLabel*>(msHoveredTool);
            closeZoom(*this);
        }
        for (const auto& [tool, step] : tools)
            if (clicked == tool && *step) (*step)(*this);
        if (watched == lblTotalForTheYear) lblTotalForTheYear_Click();
        break;
    }
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

namespace {
// The window previews the keyboard: a key in any of its controls counts as
// activity, wherever the focus is parked.
class KeyPreview : public QObject {
public:
    // Parented to the window, which deletes it along with its other children.
    explicit KeyPreview(frmMain* main) : QObject(main), main_(main) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Keys typed in dialogs do not count, because a dialog is its own window and window()
        // differs from main_.
        if (event->type() == QEvent::KeyPress)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == main_) main_->ResetIdleCount();
        return false;
    }

private:
    frmMain* main_;
};
} // namespace

void frmMain::InstallKeyPreview() {
    // Installed on the application to see keys sent to any widget. Call this once, since each call
    // adds another filter.
    qApp->installEventFilter(new KeyPreview(this));
    centralWidget()->installEventFilter(this);
}
