/*
 * Leads the user through four steps to close a fiscal year and hands the chosen balances to
 * FiscalYearClosing. ShowCloseFiscalYear sets the year, Form_Load clears the window and connects,
 * and cmdNext_Click then moves miStep on, loads each balance list on the way and starts the
 * closing from step 4. The vectors entitlements_ and timeBanks_ run parallel to the list widgets
 * by index, while the current ticks live in the widgets. Progress texts let the event loop run in
 * the middle of the work, so busy_ and the disabled buttons keep a second action from starting. A
 * closing whose answer was lost waits in pending_ and is settled before another FINISH or Cancel
 * goes on.
 */
#include "fiscal/frmCloseFiscalYear.h"

#include "fiscal/ClosingTexts.h"
#include "fiscal/ClosingWizardTexts.h"
#include "fiscal/FiscalYearClosing.h"
#include "fiscal/WizardFrames.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <memory>
#include <utility>

using namespace modCommon;

namespace {

const QColor kDarkBlue = designColour(0x800000);
const QString kCourier = QStringLiteral("Courier New");

void tell(const fiscal::CreationMessage& m, int picture) { ShowMessage(m.title, m.text, 0, picture); }

// Item i of the list shows lines[i]; the tick is the item's own.
template <class Line>
void fillList(QListWidget* list, const std::vector<Line>& lines) {
    // Keeps the list's own signals from going out while it is half filled.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const Line& line : lines) {
        // Giving the list as parent appends the item and makes the list its owner, so clear()
        // deletes it later.
        auto* item = new QListWidgetItem(line.text(), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(line.ticked ? Qt::Checked : Qt::Unchecked);
    }
}

// Returns copies of the lines with the ticks now on screen. Unticked lines are kept: three lines
// with the second unticked still give three, the second with ticked false. The double bound stops
// at the shorter side should list and vector differ in length.
template <class Line>
std::vector<Line> linesOf(const QListWidget* list, const std::vector<Line>& lines) {
    std::vector<Line> out;
    for (int i = 0; i < list->count() && std::size_t(i) < lines.size(); ++i) {
        Line line = lines[std::size_t(i)];
        line.ticked = list->item(i)->checkState() == Qt::Checked;
        out.push_back(std::move(line));
    }
    return out;
}

// Changes the widgets alone; the stored lines keep the ticks they were loaded with until linesOf
// copies them out.
void tickAll(QListWidget* list, bool ticked) {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// Builds the controls but reads nothing and sets no captions; Form_Load must run before the window
// is shown.
frmCloseFiscalYear::frmCloseFiscalYear(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      DataWindow(QStringLiteral("frmCloseFiscalYear")) {
    setObjectName(QStringLiteral("frmCloseFiscalYear"));
    BuildWindow();
}

void frmCloseFiscalYear::BuildWindow() {
    fiscal::ShapeWizardWindow(this, 8100);
    for (int s = 0; s < 4; ++s) {
        // Steps count from 1 in miStep and in the control names, but from 0 in the arrays:
        // fraStep[0] is step 1. The last step takes mood 0, the others mood 2.
        const fiscal::WizardStep step = fiscal::PlaceWizardStep(this, s + 1, s == 3 ? 0 : 2);
        fraStep[size_t(s)] = step.frame;
        imgStep[size_t(s)] = step.picture;
        imgStep[size_t(s)]->setObjectName(QStringLiteral("imgStep%1").arg(s + 1));
        lblTitle[size_t(s)] = step.title;
    }
    auto details = [](QFrame* f, const char* name, int top, int height) {
        QLabel* l = placedControl<QLabel>(f, name, 2085, top, 5985, height);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setDesignFont(l, 8.25);
        return l;
    };
    auto description = [](QFrame* f, const char* name) {
        QLabel* l = placedControl<QLabel>(f, name, 2085, 510, 5985, 375);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setWordWrap(true);
        setForeColour(l, kDarkBlue);
        setDesignFont(l, 9.75, true);
        return l;
    };
    // Steps 1 and 4 have no list, so their text may run down to 5850 twips. In steps 2 and 3 it
    // ends at 900 + 2940 = 3840, just above the list's box at 3870.
    lblStep1_Details = details(fraStep[0], "lblStep1_Details", 600, 5250);
    lblStep2_Description = description(fraStep[1], "lblStep2_Description");
    lblStep2_Details = details(fraStep[1], "lblStep2_Details", 900, 2940);
    lblStep3_Description = description(fraStep[2], "lblStep3_Description");
    lblStep3_Details = details(fraStep[2], "lblStep3_Details", 900, 2940);
    lblStep4_Details = details(fraStep[3], "lblStep4_Details", 600, 5250);
    BuildListStep(2, lblEntitlements, lstEntitlements, optSelectAllEntitl, optDeselectAllEntitl);
    BuildListStep(3, lblTimeBanks, lstTimeBanks, optSelectAllTimeBanks, optDeselectAllTimeBanks);

    txtProgress = fiscal::PlaceProgressBox(this, 600, 2400, 6900, 1215, kDarkBlue);
    txtProgress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    progressFlush_.setSingleShot(true);
    // Restarting the clock here makes the 40 ms of ShowProgress count from this text too.
    connect(&progressFlush_, &QTimer::timeout, this, [this] {
        txtProgress->setPlainText(pendingProgress_);
        progressShown_.start();
    });

    // Passing this with its own type selects the template overload, which also connects the four
    // buttons; through a QWidget pointer they would be placed but not wired.
    const fiscal::WizardButtons buttons = fiscal::PlaceWizardButtons(this);
    cmdPrintReport = buttons.printReport;
    cmdPrevious = buttons.previous;
    cmdNext = buttons.next;
    cmdCancel = buttons.cancel;
    // Buttons in a QDialog are auto-default, so without this Enter could set off the report when
    // the button has the focus.
    cmdPrintReport->setAutoDefault(false);
}

// The heading and the list in their dark blue box, and the two options of
// one group under them.
void frmCloseFiscalYear::BuildListStep(int step, QLabel*& heading, QListWidget*& list, QRadioButton*& selectAll,
                                       QRadioButton*& deselectAll) {
    // Serves steps 2 and 3 only: a step other than 2 gets the time-bank names. The controls made
    // here are handed back through the reference parameters.
    QFrame* f = fraStep[size_t(step - 1)];
    const bool entitlements = step == 2;
    // Created before the heading and the list so that it lies beneath them. The heading ends at
    // 3900 + 255 = 4155, where the list begins, and the list ends at 5415, inside the box's lower
    // edge at 5445.
    QFrame* box = placedControl<QFrame>(f, entitlements ? "shpEntitlements" : "shpTimeBanks", 60, 3870, 8025, 1575);
    setBackColour(box, kDarkBlue);
    heading = placedControl<QLabel>(f, entitlements ? "lblEntitlements" : "lblTimeBanks", 90, 3900, 7965, 255);
    setBackColour(heading, kDarkBlue);
    setForeColour(heading, Qt::white);
    setDesignFont(heading, 9.75, false, false, kCourier);
    list = placedControl<QListWidget>(f, entitlements ? "lstEntitlements" : "lstTimeBanks", 90, 4155, 7965, 1260);
    setDesignFont(list, 9.75, false, false, kCourier);
    // Radio buttons with the same parent exclude each other, so the two options form a group by
    // sharing the step's frame, apart from those of the other step.
    selectAll = placedControl<QRadioButton>(f, entitlements ? "optSelectAllEntitl" : "optSelectAllTimeBanks", 120,
                                            5490, 3900, 300);
    deselectAll = placedControl<QRadioButton>(f, entitlements ? "optDeselectAllEntitl" : "optDeselectAllTimeBanks",
                                              4110, 5490, 3900, 300);
    // The lambdas keep the pointer's value, as the reference parameter is gone when they run. They
    // listen to clicked and not toggled, so ClearWindow can reset the options without changing
    // ticks, and a second click on a chosen option ticks or unticks the whole list again.
    QListWidget* target = list;
    connect(selectAll, &QRadioButton::clicked, this, [target] { tickAll(target, true); });
    connect(deselectAll, &QRadioButton::clicked, this, [target] { tickAll(target, false); });
}

void frmCloseFiscalYear::LoadCaptions() {
    const fiscal::ClosingWizardCaptions c = fiscal::ClosingWizardCaptionTexts();
    setWindowTitle(c.window);
    cmdCancel->setText(c.cancel);
    // Depends on miStep, which must therefore be set before the captions are loaded.
    cmdNext->setText(miStep >= 4 ? c.finish : c.next);
    cmdPrevious->setText(c.previous);
    cmdPrintReport->setText(c.printReport);
    for (QRadioButton* o : {optSelectAllEntitl, optSelectAllTimeBanks}) o->setText(c.selectAll);
    for (QRadioButton* o : {optDeselectAllEntitl, optDeselectAllTimeBanks}) o->setText(c.deselectAll);
    lblEntitlements->setText(c.listHeading);
    lblTimeBanks->setText(c.listHeading);
}

// Whatever an earlier opening left: step, flags, lists and their options.
void frmCloseFiscalYear::ClearWindow() {
    // Leaves the year's name, number and end date alone, since Form_Load calls this after the
    // opener has written them; ResetVariables is what clears those.
    miStep = 0;
    mblnAbortWizard = 0;
    mlTimeAccumulatedCategory = mlTimeBorrowedCategory = 0;
    entitlements_.clear();
    timeBanks_.clear();
    entitlementsUnread_ = timeBanksUnread_ = false;
    // An empty list is also what makes cmdNext_Click load the balances again, so an earlier year's
    // lines cannot carry over into a new opening.
    lstEntitlements->clear();
    lstTimeBanks->clear();
    for (QRadioButton* o : {optSelectAllEntitl, optDeselectAllEntitl, optSelectAllTimeBanks, optDeselectAllTimeBanks}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so the exclusion
        // is lifted for the moment of the reset.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    cmdPrintReport->hide();
    txtProgress->hide();
    busy_ = false;
}

bool frmCloseFiscalYear::Form_Load() {
    ClearWindow();
    // The window asks itself who may close a year, whoever opened it.
    if (gsUserName != QLatin1String("ADMIN")) {
        // The refusal comes before ConnectToDatabase, so this path leaves no connection of its own
        // to close.
        tell(fiscal::AdministratorOnlyMessage(gsAdministratorName), 0);
        ResetVariables();
        QDialog::reject();
        return false;
    }
    ConnectToDatabase();
    miStep = 1;
    LoadCaptions();
    ShowStep(1);
    cmdNext->setEnabled(true);
    cmdCancel->setEnabled(true);
    cmdPrevious->setEnabled(false);
    return true;
}

// The step must be 1 to 4, as it indexes the arrays without a check.
void frmCloseFiscalYear::ShowStep(int step) {
    const fiscal::StepTexts t = fiscal::ClosingStepTexts(step, msFiscalYear);
    lblTitle[size_t(step - 1)]->setText(t.title);
    QLabel* const details[] = {lblStep1_Details, lblStep2_Details, lblStep3_Details, lblStep4_Details};
    details[step - 1]->setText(t.details);
    if (step == 2) lblStep2_Description->setText(t.description);
    if (step == 3) lblStep3_Description->setText(t.description);
    // A step out of view is hidden, so it takes neither focus nor input.
    for (int s = 0; s < 4; ++s) fraStep[size_t(s)]->setVisible(s == step - 1);
}

// miStep is raised first, so each case names the step being entered. A press on step 4 gives 5,
// which lands in the default branch and means FINISH. The test for less than 1 ignores presses on
// a window already reset.
void frmCloseFiscalYear::cmdNext_Click() {
    if (busy_ || miStep < 1) return;
    cmdPrevious->setEnabled(true);
    miStep = qint16(miStep + 1);
    switch (miStep) {
    case 2:
        // Loads only into an empty list, so going back and forth keeps the ticks. A year without
        // balances, or a failed read, is read again at each arrival.
        if (lstEntitlements->count() == 0) LoadEntitlements();
        ShowStep(2);
        break;
    case 3:
        if (lstTimeBanks->count() == 0) LoadTimeBanks();
        // LoadTimeBanks has already told the user why; the wizard closes instead of showing step
        // 3.
        if (mblnAbortWizard == -1) {
            cmdCancel_Click();
            return;
        }
        ShowStep(3);
        break;
    case 4:
        cmdPrintReport->show();
        cmdNext->setText(fiscal::ClosingWizardCaptionTexts().finish);
        ShowStep(4);
        break;
    default:
        // Put back before the closing starts, so that a closing declined or failed leaves the
        // wizard on step 4 and FINISH can be pressed again.
        miStep = 4;
        CloseFiscalYear();
        break;
    }
}

// The lists are not touched on the way back, so their ticks remain.
void frmCloseFiscalYear::cmdPrevious_Click() {
    if (busy_ || miStep <= 1) return;
    miStep = qint16(miStep - 1);
    cmdNext->setEnabled(true);
    cmdPrevious->setEnabled(miStep > 1);
    // Coming back from step 4 undoes what entering it changed: the report button and the FINISH
    // caption.
    if (miStep == 3) {
        cmdPrintReport->hide();
        cmdNext->setText(fiscal::ClosingWizardCaptionTexts().next);
    }
    ShowStep(miStep);
}

void frmCloseFiscalYear::cmdCancel_Click() {
    // The abort of the time-bank loader comes here with the buttons off.
    if (busy_) return;
    // A closing kept after a lost answer ends as a closing does before the
    // wizard lets it go.
    if (ui::SettleBeforeForgetting<fiscal::ClosingOrder>(
            pending_, [] { return gdbDatabase; }, gblnEnglish == -1,
            [this](const fiscal::ClosingOrder& done, const QString& note) { ClosingCompleted(done, note); }))
        return;
    // Reached only when no earlier closing holds the wizard back. The year is forgotten here, so
    // the opener must write it again before another Form_Load.
    DisconnectPassingOver(*this);
    ResetVariables();
    ClearWindow();
    // Called by its full name because the reject() of this class leads back to cmdCancel_Click.
    QDialog::reject();
}

// Escape goes where Cancel goes; the window has no close button.
void frmCloseFiscalYear::reject() {
    // Cancel is off while lists load or the closing runs, so Escape does nothing then, even though
    // the progress box lets key presses through.
    if (cmdCancel->isEnabled()) cmdCancel_Click();
}

void frmCloseFiscalYear::ResetVariables() {
    miStep = 0;
    msFiscalYear.clear();
    miFiscalYear = 0;
    mlFiscalYearEndDate = 0;
    mblnAbortWizard = 0;
    mlTimeAccumulatedCategory = mlTimeBorrowedCategory = 0;
}

// Told after every line read or written, a hundred thousand times at
// 8,000 employees, where a text shown with its events costs about a quarter
// of a millisecond: the box takes a new one at most every 40 ms, and the
// one told last when the event loop next turns (a message box's at the
// latest), so that it never stays behind.
void frmCloseFiscalYear::ShowProgress(const QString& text) {
    pendingProgress_ = text;
    // With a text shown at 0 ms, one told at 10 ms is only stored and the timer started, and one
    // told at 45 ms is shown at once. The first text ever, or one told while the box is hidden,
    // does not wait either.
    if (progressShown_.isValid() && !progressShown_.hasExpired(40) && txtProgress->isVisible()) {
        if (!progressFlush_.isActive()) progressFlush_.start(0);
        return;
    }
    // The text shown now is newer than the one the timer was to deliver.
    progressFlush_.stop();
    txtProgress->setPlainText(text);
    txtProgress->show();
    txtProgress->raise();
    progressShown_.start();
    // Lets the box paint, but delivers waiting clicks and keys as well. Callers must therefore set
    // busy_ and disable the buttons before they report progress.
    QCoreApplication::processEvents();
}

// Turning loading off enables Previous too, which is right for steps 2 and 3, the steps that load;
// on step 1 it must stay off.
void frmCloseFiscalYear::SetLoading(bool loading) {
    busy_ = loading;
    for (QPushButton* b : {cmdPrevious, cmdNext, cmdCancel}) b->setEnabled(!loading);
    if (!loading) txtProgress->hide();
}

// Also covers the report button and the frame of step 4, which are in view while the closing runs.
void frmCloseFiscalYear::SetClosing(bool closing) {
    busy_ = closing;
    for (QWidget* w : {static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdNext),
                       static_cast<QWidget*>(cmdPrevious), static_cast<QWidget*>(cmdPrintReport),
                       static_cast<QWidget*>(fraStep[3])})
        w->setEnabled(!closing);
    if (!closing) txtProgress->hide();
}

void frmCloseFiscalYear::LoadEntitlements() {
    WaitCursor wait;
    SetLoading(true);
    ShowProgress(fiscal::LoadingEntitlementsText());
    entitlementsUnread_ = false;
    try {
        // Taken before the read: a write that lands while the balances load leaves the mark older
        // than the database, so it cannot vouch for a change the list may have missed.
        entitlementsShownAt_ = gdbDatabase.CurrentChangeMark();
        entitlements_ = fiscal::LoadEntitlementBalances(
            gdbDatabase, miFiscalYear, mlFiscalYearEndDate,
            [this](int handled, int total) { ShowProgress(fiscal::RecordsProcessedText(handled, total)); });
    } catch (const dao::DaoError& e) {
        // The list stays empty, so it is read again when step 2 comes back.
        entitlements_.clear();
        entitlementsUnread_ = true;
        txtProgress->hide();
        tell(fiscal::BalancesReadFailedMessage(e.number(), e.description()), 0);
    }
    // Runs after a failure as well, so that list and vector are empty together.
    fillList(lstEntitlements, entitlements_);
    SetLoading(false);
}

void frmCloseFiscalYear::LoadTimeBanks() {
    WaitCursor wait;
    SetLoading(true);
    ShowProgress(fiscal::LoadingTimeBanksText());
    // Filled apart from the members, which are touched only once it is known that the categories
    // exist.
    fiscal::TimeBankBalances banks;
    timeBanksUnread_ = false;
    try {
        timeBanksShownAt_ = gdbDatabase.CurrentChangeMark();
        banks = fiscal::LoadTimeBankBalances(
            gdbDatabase, miFiscalYear, mlFiscalYearEndDate,
            [this](int handled, int total) { ShowProgress(fiscal::RecordsProcessedText(handled, total)); });
    } catch (const dao::DaoError& e) {
        banks = {};
        timeBanksUnread_ = true;  // the list stays empty and is read again at step 3
        txtProgress->hide();
        tell(fiscal::BalancesReadFailedMessage(e.number(), e.description()), 0);
    }
    // Returns without SetLoading(false), so the buttons stay off. busy_ has to be cleared by hand,
    // because cmdCancel_Click, which cmdNext_Click calls next, does nothing while it is set.
    if (banks.categoriesMissing) {
        txtProgress->hide();
        tell(fiscal::TimeBankCategoriesMissingMessage(), 0);
        mblnAbortWizard = -1;
        busy_ = false;  // the buttons stay off: Next closes the window
        return;
    }
    mlTimeAccumulatedCategory = banks.accumulatedCategory;
    mlTimeBorrowedCategory = banks.borrowedCategory;
    timeBanks_ = std::move(banks.lines);
    fillList(lstTimeBanks, timeBanks_);
    SetLoading(false);
}

// Ticks are read from the widget at each call; those inside entitlements_ are the ones the lines
// were loaded with.
std::vector<fiscal::EntitlementBalanceLine> frmCloseFiscalYear::EntitlementLines() const {
    return linesOf(lstEntitlements, entitlements_);
}

std::vector<fiscal::TimeBankBalanceLine> frmCloseFiscalYear::TimeBankLines() const {
    return linesOf(lstTimeBanks, timeBanks_);
}

// Copies everything by value, so later changes in the window do not reach an order already taken.
// When the marks differ, something was written between the two loads, and shownAt keeps its
// default.
fiscal::ClosingOrder frmCloseFiscalYear::OrderOfWindow() const {
    fiscal::ClosingOrder order;
    order.yearName = msFiscalYear;
    order.fiscalYear = miFiscalYear;
    order.yearEnd = mlFiscalYearEndDate;
    order.entitlements = EntitlementLines();
    order.timeBanks = TimeBankLines();
    // Nothing written between the two lists' loads: the earlier mark holds for both.
    if (entitlementsShownAt_ == timeBanksShownAt_) order.shownAt = entitlementsShownAt_;
    return order;
}

// Takes the name from done and not from the window, since the closing reported may be an earlier
// one found again after a lost answer.
void frmCloseFiscalYear::ClosingCompleted(const fiscal::ClosingOrder& done, const QString& note) {
    fiscal::CreationMessage message = fiscal::ClosingCompletedMessage(done.yearName);
    ShowMessage(message.title, ui::WithNote(message.text, note), 0, 3);
    // The connection stays open for the windows that share it.
    ResetVariables();
    ClearWindow();
    QDialog::accept();
}

// Settles an earlier closing first, then refuses unread lists, and only then writes. The window
// closes on a completed closing; the other outcomes leave it on step 4.
void frmCloseFiscalYear::CloseFiscalYear() {
    const fiscal::ClosingOrder order = OrderOfWindow();
    const bool english = gblnEnglish == -1;
    const auto completed = [this](const fiscal::ClosingOrder& done, const QString& note) {
        ClosingCompleted(done, note);
    };
    // The last closing's answer was lost: it is read back first, so nothing
    // is carried twice.
    if (ui::SettleEarlierSave<fiscal::ClosingOrder>(pending_, [] { return gdbDatabase; }, order, english, completed))
        return;
    // An empty list that failed to load is not a year without balances.
    if (!ListsReadWhole()) {
        tell(fiscal::BalancesUnreadMessage(), 0);
        return;
    }
    fiscal::FiscalYearClosing closing(gdbDatabase);
    closing.onProgress = [this](const QString& text) { ShowProgress(text); };
    fiscal::ClosingOutcome outcome = fiscal::ClosingOutcome::Failed;
    {
        // Empty until the closing reports its start, so neither the wait cursor nor the disabled
        // buttons appear before then. onStarted refers to this variable, so the closing must not
        // call it once this block has ended.
        std::unique_ptr<WaitCursor> wait;
        closing.onStarted = [this, &wait] {
            wait = std::make_unique<WaitCursor>();
            SetClosing(true);
        };
        try {
            outcome = closing.CloseFiscalYear(order);
        } catch (const lostanswer::Settled& lost) {
            // Cursor and buttons are restored first, because what follows may show a message or
            // close the window. SavedDespite gets both endings, completion and failure, and
            // pending_ for an answer still unknown.
            wait.reset();
            SetClosing(false);
            ui::SavedDespite<fiscal::ClosingOrder>(
                lost, pending_, order, english, [&](const QString& note) { ClosingCompleted(order, note); },
                [&] { tell(fiscal::ClosingFailedMessage(lost.number(), lost.description()), 0); });
            return;
        }
        SetClosing(false);
    }
    if (outcome == fiscal::ClosingOutcome::BalancesMoved) {
        // The lists show the balances as they stand now, for another FINISH.
        entitlements_ = std::move(closing.entitlementsNow);
        timeBanks_ = std::move(closing.timeBanksNow);
        // Read inside the closing's undone transaction: the next FINISH reads them again.
        entitlementsShownAt_ = timeBanksShownAt_ = {};
        fillList(lstEntitlements, entitlements_);
        fillList(lstTimeBanks, timeBanks_);
        return;
    }
    // Declined, refused or failed: step 4 as the administrator left it.
    if (outcome != fiscal::ClosingOutcome::Completed) return;
    // The connection stays open for the windows that share it.
    ResetVariables();
    ClearWindow();
    // Sets the result to Accepted, by which the opener learns that the year is closed. Unlike
    // ClosingCompleted, this path shows no message of its own.
    QDialog::accept();
}

// The year is written before Form_Load, which leaves these fields as they are unless it refuses
// the user. After a refusal the dialog is not run at all. The wizard lives on the stack, so its
// controls and lists go when this returns.
int fiscal::ShowCloseFiscalYear(QWidget* parent, const QString& yearName, qint16 year, qint32 yearEnd) {
    frmCloseFiscalYear wizard(parent);
    wizard.msFiscalYear = yearName;
    wizard.miFiscalYear = year;
    wizard.mlFiscalYearEndDate = yearEnd;
    if (!wizard.Form_Load()) return QDialog::Rejected;
    return ui::prompter().showModal(wizard);
}
