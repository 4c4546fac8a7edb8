/*
 * Runs the dialog that applies a template employee's security profile, schedule or both to the
 * employees checked in a list. ShowBatchUpdatesWindow first asks whether the user may run it, then
 * Form_Load fills captions and lists. cmdProcess_Click gathers the choices into a request,
 * confirms, asks the run's questions and writes, and ShowRunOutcome turns the result into messages
 * and decides whether the window closes, stays or starts afresh. mlTemplateEmployee holds the
 * chosen template, 0 for none. A run whose answer was lost is kept in pending_ and is settled at
 * the next Process or at Close.
 */
#include "employees/frmBatchEmployeeUpdates.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "employees/ActiveApprovers.h"
#include "employees/BatchLists.h"
#include "employees/BatchTexts.h"
#include "employees/BatchViews.h"
#include "reports/frmSelectPeriod.h"
#include "ui/EmployeesListRefresh.h"
#include "ui/FormDesign.h"
#include "ui/InputsLock.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>

using namespace modCommon;

namespace {

const QColor kBatchDarkBlue = designColour(0x800000);

// The list lines carry the employee's id beside their text. A line without one would read as 0,
// the value mlTemplateEmployee uses for no choice.
qint64 batchLineId(const QListWidgetItem* item) { return item->data(Qt::UserRole).toLongLong(); }

void showBatchMessage(const batch::Message& m, int buttonSet, int picture) {
    ShowMessage(m.title, m.text, buttonSet, picture);
}

} // namespace

// Places the controls and connects their signals. Apart from the step numbers it sets no wording
// and reads no employees: Form_Load has to run before the window is shown.
frmBatchEmployeeUpdates::frmBatchEmployeeUpdates(QWidget* parent)
    : QDialog(parent), DataWindow(QStringLiteral("frmBatchEmployeeUpdates")) {
    setObjectName(QStringLiteral("frmBatchEmployeeUpdates"));
    // Naming only the title bar here leaves out the system menu and the close button, which fits
    // reject() doing nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(9435, 6300));

    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 60, 60, 9315, 900);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    Shape1 = placedControl<QFrame>(this, "Shape1", 60, 1020, 9315, 4740);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    setForeColour(Shape1, kBatchDarkBlue);

    auto step = [this](const char* name, const char* number, int top) {
        auto* l = placedControl<QLabel>(this, name, 120, top, 300, 360);
        l->setText(QLatin1String(number));
        setDesignFont(l, 12, true, true, QStringLiteral("Comic Sans MS"));
        return l;
    };
    lblStep1 = step("lblStep1", "1", 1050);
    lblStep2 = step("lblStep2", "2", 2550);
    lblStep3 = step("lblStep3", "3", 4605);
    lblStep1_Text = placedControl<QLabel>(this, "lblStep1_Text", 480, 1110, 8835, 255);
    lblStep2_Text = placedControl<QLabel>(this, "lblStep2_Text", 480, 2610, 8835, 255);
    lblStep3_Text = placedControl<QLabel>(this, "lblStep3_Text", 480, 4665, 8835, 255);

    lstSourceEmployee = placedControl<QListWidget>(this, "lstSourceEmployee", 480, 1395, 3600, 1125);
    lstSourceEmployee->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdShowProfile = placedControl<QPushButton>(this, "cmdShowProfile", 4200, 1395, 5115, 450);
    cmdShowSchedule = placedControl<QPushButton>(this, "cmdShowSchedule", 4200, 1935, 5115, 450);

    lstTargetEmployee = placedControl<QListWidget>(this, "lstTargetEmployee", 120, 2895, 9195, 1680);
    lstTargetEmployee->setSelectionMode(QAbstractItemView::SingleSelection);
    for (QListWidget* list : {lstSourceEmployee, lstTargetEmployee}) {
        setDesignFont(list, 9.75, false, false, QStringLiteral("Courier New"));
        // The style hint and fixed pitch make Qt choose another fixed-width font where Courier New
        // is not installed.
        QFont f = list->font();
        f.setStyleHint(QFont::Monospace);
        f.setFixedPitch(true);
        list->setFont(f);
    }
    // Occupies exactly the rectangle of lstTargetEmployee, so showing it covers the target list.
    // It starts hidden and is handed to RefreshEmployeesList in LoadListBoxes.
    txtProgress = placedControl<QPlainTextEdit>(this, "txtProgress", 120, 2895, 9195, 1680);
    txtProgress->setReadOnly(true);
    setDesignFont(txtProgress, 13.5, false, false, QStringLiteral("MS Sans Serif"));
    setBackColour(txtProgress, kBatchDarkBlue);
    setForeColour(txtProgress, Qt::white);
    txtProgress->hide();

    chkUpdateSecurityProfile = placedControl<QCheckBox>(this, "chkUpdateSecurityProfile", 480, 4965, 8835, 345);
    chkUpdateSchedule = placedControl<QCheckBox>(this, "chkUpdateSchedule", 480, 5355, 8835, 345);
    cmdProcess = placedControl<QPushButton>(this, "cmdProcess", 2520, 5850, 2895, 375);
    cmdClose = placedControl<QPushButton>(this, "cmdClose", 5535, 5850, 1380, 375);

    for (QWidget* w : std::initializer_list<QWidget*>{lblInstructions, lblStep1, lblStep2, lblStep3, lblStep1_Text,
                                                       lblStep2_Text, lblStep3_Text, chkUpdateSecurityProfile,
                                                       chkUpdateSchedule})
        setForeColour(w, kBatchDarkBlue);
    // Both views need a template, so their buttons stay off until lstSourceEmployee_Click has
    // stored one.
    cmdShowProfile->setEnabled(false);
    cmdShowSchedule->setEnabled(false);

    // The template is chosen by a click or by a key that moves the
    // selection; the current row alone moves when the list gets the focus.
    connect(lstSourceEmployee, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = lstSourceEmployee->selectedItems();
        if (!chosen.isEmpty()) return lstSourceEmployee_Click(lstSourceEmployee->row(chosen.first()));
        // A click beside the lines takes no choice back: the template stays selected.
        for (int i = 0; i < lstSourceEmployee->count() && mlTemplateEmployee != 0; ++i)
            if (batchLineId(lstSourceEmployee->item(i)) == mlTemplateEmployee) {
                // Without the blocker, selecting the row again would send itemSelectionChanged and
                // enter this handler a second time.
                const QSignalBlocker quiet(lstSourceEmployee);
                lstSourceEmployee->setCurrentRow(i);
                break;
            }
    });
    // itemChanged reports the ticking of a line, by mouse or by key, but also other changes to an
    // item. LoadListBoxes therefore blocks the signal while it fills the list.
    connect(lstTargetEmployee, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { lstTargetEmployee_Click(lstTargetEmployee->row(item)); });
    connect(cmdShowProfile, &QPushButton::clicked, this, &frmBatchEmployeeUpdates::cmdShowProfile_Click);
    connect(cmdShowSchedule, &QPushButton::clicked, this, &frmBatchEmployeeUpdates::cmdShowSchedule_Click);
    connect(cmdProcess, &QPushButton::clicked, this, &frmBatchEmployeeUpdates::cmdProcess_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmBatchEmployeeUpdates::cmdClose_Click);
}

void frmBatchEmployeeUpdates::Form_Load() {
    LoadCaptions();
    LoadListBoxes();
}

void frmBatchEmployeeUpdates::LoadCaptions() {
    using namespace batch;
    setWindowTitle(WindowCaption());
    lblInstructions->setText(InstructionsText());
    lblStep1_Text->setText(Step1Text());
    lblStep2_Text->setText(Step2Text());
    lblStep3_Text->setText(Step3Text());
    chkUpdateSecurityProfile->setText(ProfileBoxText());
    chkUpdateSchedule->setText(ScheduleBoxText());
    cmdShowProfile->setText(ShowProfileText());
    cmdShowSchedule->setText(ShowScheduleText());
    cmdProcess->setText(ProcessText());
    cmdClose->setText(CloseText());
}

// Shared by the list reading and the run for errors thrown as DaoError. The error number goes
// along with the text so that WithReadBusyNotice can judge which notice applies.
void frmBatchEmployeeUpdates::ReadError(const dao::DaoError& error) {
    showBatchMessage(batch::ReadFailed(WithReadBusyNotice(error.text(), error.number())), 0, 0);
}

void frmBatchEmployeeUpdates::LoadListBoxes() {
    // Clearing and filling would otherwise reach the click handlers: a cleared selection through
    // itemSelectionChanged, and each new check state through itemChanged.
    const QSignalBlocker blockSource(lstSourceEmployee);
    const QSignalBlocker blockTarget(lstTargetEmployee);
    lstSourceEmployee->clear();
    lstTargetEmployee->clear();
    // Both reads go into vectors first, and the widgets are filled only afterwards. An error
    // between the two reads can then still discard the first result.
    std::vector<batch::ListLine> sources, targets;
    try {
        ConnectedScope c(*this);
        // A stale list is rebuilt first; a failed rebuild was shown and
        // the old list is read.
        RefreshEmployeesList({*this, txtProgress, true, true}, giFiscalYear);
        sources = batch::SourceLines(c.db(), giFiscalYear);
        if (!sources.empty()) targets = batch::TargetLines(c.db(), giFiscalYear, gblnEnglish == -1);
    } catch (const dao::DaoError& e) {
        // Both lists or neither: a target list not read is not one without
        // employees.
        ReadError(e);
        sources.clear();
        targets.clear();
    }
    for (const batch::ListLine& line : sources) {
        auto* item = new QListWidgetItem(line.text, lstSourceEmployee);
        item->setData(Qt::UserRole, line.id);
    }
    if (sources.empty()) {
        showBatchMessage(batch::NoEmployeesMessage(), 0, 0);
        // ShowBatchUpdatesWindow looks at this mark after Form_Load and returns without showing
        // the window.
        mblnCloseAtOnce = true;
        return;
    }
    for (const batch::ListLine& line : targets) {
        auto* item = new QListWidgetItem(line.text, lstTargetEmployee);
        item->setData(Qt::UserRole, line.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws the check box only for an item that has a check state, so Unchecked has to be
        // set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
}

// Stores the id and not the row, because the id stays valid for the views and the request whatever
// the list's order. The row is checked because row() gives -1 for an item that is not in the list.
void frmBatchEmployeeUpdates::lstSourceEmployee_Click(int row) {
    if (row < 0 || row >= lstSourceEmployee->count()) return;
    mlTemplateEmployee = batchLineId(lstSourceEmployee->item(row));
    cmdShowProfile->setEnabled(true);
    cmdShowSchedule->setEnabled(true);
}

// Taking the tick back changes the item and so calls this handler again. The second call finds the
// line Unchecked and stops, which is why the state is part of the condition.
void frmBatchEmployeeUpdates::lstTargetEmployee_Click(int row) {
    if (row < 0 || row >= lstTargetEmployee->count()) return;
    QListWidgetItem* item = lstTargetEmployee->item(row);
    // The template cannot be checked as a target once chosen.
    if (mlTemplateEmployee != 0 && batchLineId(item) == mlTemplateEmployee && item->checkState() != Qt::Unchecked)
        item->setCheckState(Qt::Unchecked);
}

void frmBatchEmployeeUpdates::cmdShowProfile_Click() {
    if (mlTemplateEmployee == 0) return;
    ConnectedScope c(*this);
    batch::ShowProfileView(c.db(), mlTemplateEmployee);
}

void frmBatchEmployeeUpdates::cmdShowSchedule_Click() {
    if (mlTemplateEmployee == 0) return;
    ConnectedScope c(*this);
    batch::ShowScheduleView(c.db(), mlTemplateEmployee);
}

// Checks the input in the order of the steps on screen: template, targets, then what to update,
// each with its own message number. The request is complete before a kept run is settled, because
// that step receives it. Confirmation, questions and writing follow, and a return before the write
// leaves the window's choices as they are unless settling a kept run has reset them.
void frmBatchEmployeeUpdates::cmdProcess_Click() {
    if (mlTemplateEmployee == 0) return showBatchMessage(batch::InputError(1), 0, 0);
    // Rebuilt from the ticks at each click, so targets from an earlier attempt that was refused or
    // declined do not carry over.
    mlTargetEmployees.clear();
    for (int i = 0; i < lstTargetEmployee->count(); ++i)
        if (lstTargetEmployee->item(i)->checkState() == Qt::Checked)
            mlTargetEmployees.push_back(batchLineId(lstTargetEmployee->item(i)));
    if (mlTargetEmployees.empty()) return showBatchMessage(batch::InputError(2), 0, 0);
    const bool profile = chkUpdateSecurityProfile->isChecked();
    const bool schedule = chkUpdateSchedule->isChecked();
    if (!profile && !schedule) return showBatchMessage(batch::InputError(3), 0, 0);

    // The name is needed only for the confirmation and comes from the list line, so no database
    // read takes place for it.
    QString templateName;
    for (int i = 0; i < lstSourceEmployee->count(); ++i)
        if (batchLineId(lstSourceEmployee->item(i)) == mlTemplateEmployee) {
            templateName = batch::TemplateNameOf(lstSourceEmployee->item(i)->text());
            break;
        }
    // Takes a copy of the choices and of the global year, date and user values at this moment. The
    // write and a later look-up of a kept run both work from this copy and not from the widgets.
    batch::RunRequest request;
    request.templateId = mlTemplateEmployee;
    request.targets = mlTargetEmployees;
    request.profile = profile;
    request.schedule = schedule;
    request.fiscalYear = giFiscalYear;
    request.fiscalYearStart = glFiscalYearStartDate;
    request.today = dayNumber(environment().today());
    request.userId = glUserID;
    // The last run's answer was lost and could not be read back: it is
    // looked for before anything is asked or written again.
    if (pending_.IsKept()) {
        // The connection opens only when the database is asked for and closes in the last
        // callback. The optional stands outside the callbacks because the database handed out has
        // to outlive the one that opened it.
        std::optional<ConnectedScope> connected;
        // A true result means this click is dealt with. Otherwise the new run goes on to its
        // confirmation as usual.
        if (ui::SettleEarlierSave<Run>(
                pending_,
                [&] {
                    connected.emplace(*this);
                    return connected->db();
                },
                Run{request, {}}, gblnEnglish == -1,
                [this](const Run& earlier, const QString& note) { ShowKeptRunDone(earlier, note); },
                [&] { connected.reset(); }))
            return;
    }
    const batch::Message confirm = batch::Confirmation(profile, schedule, templateName);
    // An answer of 7 leaves before the run has asked its questions or written anything; template,
    // ticks and boxes stay for another try.
    if (ShowMessage(confirm.title, confirm.text, gblnEnglish == -1 ? 4 : 9, 1) == 7) return;

    batch::RunResult result;
    {
        // The lock covers the questions and the write. It ends with this block, so the outcome
        // messages and the closing of the window come after its release.
        ui::InputsLock locked(this);
        try {
            ConnectedScope c(*this);
            // The callback supplies the effective date when the run needs one. The picker's date
            // is read from glEffectiveDate after it closes, and 0 stands for Cancel. An empty
            // optional as the answer means that the whole run is given up.
            const std::optional<batch::RunAnswers> answers = batch::AskRunQuestions(c.db(), request, [this] {
                // Anything but OK is Cancel.
                frmSelectPeriod picker(this);
                picker.Form_Load();
                return ui::prompter().showModal(picker) == QDialog::Accepted ? qint32(glEffectiveDate) : 0;
            });
            if (!answers) {
                // Only noted here; the window closes further down, after the connection and the
                // input lock have ended.
                mblnAbortUpdates = true;
            } else {
                // Created after the questions, so the wait cursor is not there while the user
                // still has to answer, only during the write.
                WaitCursor hourglass;
                result = batch::WriteRun(c.db(), request, *answers);
            }
        } catch (const dao::DaoError& e) {
            // An error thrown by the questions or by the write ends here: it is shown, and the
            // window stays open with its choices. A failure that WriteRun reports in its result
            // goes to ShowRunOutcome instead.
            ReadError(e);
            return;
        }
    }
    if (mblnAbortUpdates) {
        mblnAbortUpdates = false;
        return cmdClose_Click();
    }
    // Has to come before ShowRunOutcome. A run that turns out to be done ends in Reset, which
    // clears pending_; keeping it afterwards would leave a settled run waiting to be looked for
    // again.
    if (result.lostAnswer) pending_.Keep(*result.lostAnswer, Run{request, result});
    ShowRunOutcome(result);
}

// The outcome decides what happens to the window. Refused and TemplateMissing close it; an
// inactive approver, changed targets, added records and a failure leave it open with the choices
// intact; Done shows the success and resets it for the next run.
void frmBatchEmployeeUpdates::ShowRunOutcome(const batch::RunResult& result, const QString& note) {
    using Outcome = batch::RunResult::Outcome;
    switch (result.outcome) {
    case Outcome::Refused:
        // The callback may be unset, and calling an empty std::function throws.
        if (refused) refused(result.refusal);
        return cmdClose_Click();
    case Outcome::TemplateMissing:
        // With both boxes ticked the message speaks of the profile; the schedule wording appears
        // only when the profile box is off.
        showBatchMessage(chkUpdateSecurityProfile->isChecked() ? batch::ProfileTemplateMissing()
                                                                : batch::ScheduleTemplateMissing(),
                         0, 0);
        return cmdClose_Click();
    case Outcome::ApproverInactive: {
        const employees::ApproverRefusal refusal = employees::InactiveApproverRefusal(result.inactiveApprover, employees::ApproverSource::BatchTemplate);
        ShowMessage(refusal.title, refusal.text, 0, 0);
        return;
    }
    case Outcome::TargetsChanged:
        showBatchMessage(batch::TargetsChangedMessage(result.changedTargets), 0, 0);
        return;
    case Outcome::RecordsAdded:
        showBatchMessage(batch::RecordsAddedMessage(), 0, 0);
        return;
    case Outcome::Failed: {
        // The failure is told in order of certainty: first a lost answer that was looked up and
        // found not saved, then an outcome that stays unknown, and last a plain failure with its
        // error text and, where known, the employee.
        if (const auto& lost = result.lostAnswer) {
            // The request is the one the result came from: kept when not known.
            if (lost->found() == lostanswer::Found::NotSaved) return ui::TellNotSaved(*lost, gblnEnglish == -1);
        }
        if (result.outcomeUnknown) {
            showBatchMessage(batch::RunOutcomeUnknown(result.errorText), 0, 0);
            return;
        }
        QString name;
        try {
            // The run's own connection has ended by now, so the name needs a new one. That can
            // fail for the same reason as the run; the message then goes out with an empty name.
            ConnectedScope c(*this);
            if (result.failedTarget != 0) name = batch::EmployeeName(c.db(), result.failedTarget);
        } catch (const dao::DaoError&) {
            // The error itself is what matters; the name is a help.
        }
        showBatchMessage(batch::RunFailed(result.errorText, name), 0, 0);
        return;
    }
    case Outcome::Done: break;
    }
    // The success text grows in a fixed order: the approver that was kept, then what the look-up
    // of a lost answer found, then the caller's note.
    batch::Message success = batch::SuccessMessage();
    if (!result.keptApprover.isEmpty())
        success.text += QStringLiteral("\r\n\r\n") + batch::KeptApproverText(result.keptApprover);
    const QString found = result.lostAnswer ? lostanswer::FoundText(*result.lostAnswer, result.lostAnswer->found(),
                                                                    gblnEnglish == -1)
                                            : QString();
    success.text = ui::WithNote(ui::WithNote(success.text, found), note);
    showBatchMessage(success, 0, 3);
    QStringList summaries;
    // Either summary may be empty; only those with text are joined, and with none the second
    // message is left out.
    for (const QString& s : {result.revisedSummary, result.unrevisedSummary})
        if (!s.isEmpty()) summaries << s;
    if (!summaries.isEmpty()) {
        // Set only around this one message and put back to 0 at once, so that later messages are
        // not affected.
        gblnOutlineMessage = -1;
        ShowMessage(batch::RescaleQuestion().title, summaries.join(QStringLiteral("\r\n")), 0, 2);
        gblnOutlineMessage = 0;
    }
    Reset();
}

// A kept run's result still carries the outcome from when its answer was lost. Since it has now
// been found saved, a copy is marked Done and goes the way of a normal success, including its
// summaries and the Reset.
void frmBatchEmployeeUpdates::ShowKeptRunDone(const Run& kept, const QString& note) {
    batch::RunResult done = kept.result;
    done.outcome = batch::RunResult::Outcome::Done;
    // With the lost answer still in place, ShowRunOutcome would add its own sentence on what was
    // found, beside the note passed in.
    done.lostAnswer.reset();
    ShowRunOutcome(done, note);
}

// Used after a finished run. Reloading the lists also removes all ticks and the selection, and as
// their signals are blocked meanwhile, the template and its two view buttons have to be reset by
// hand.
void frmBatchEmployeeUpdates::Reset() {
    pending_.Clear();
    LoadListBoxes();
    mlTemplateEmployee = 0;
    mlTargetEmployees.clear();
    chkUpdateSecurityProfile->setChecked(false);
    chkUpdateSchedule->setChecked(false);
    cmdShowProfile->setEnabled(false);
    cmdShowSchedule->setEnabled(false);
}

// Does nothing unless a run is kept. As in cmdProcess_Click, the connection is opened on request
// and held outside the callbacks until the last one drops it.
void frmBatchEmployeeUpdates::SettleKeptRun() {
    if (!pending_.IsKept()) return;
    std::optional<ConnectedScope> connected;
    ui::SettleBeforeForgetting<Run>(
        pending_,
        [&] {
            connected.emplace(*this);
            return connected->db();
        },
        gblnEnglish == -1, [this](const Run& kept, const QString& note) { ShowKeptRunDone(kept, note); },
        [&] { connected.reset(); });
}

// The way out for the button, an abandoned run and the outcomes that close the window. Settling a
// kept run cannot lead back here: one found done goes through ShowKeptRunDone to Reset, which does
// not close.
void frmBatchEmployeeUpdates::cmdClose_Click() {
    // A run kept after a lost answer ends as a run does before the window goes.
    SettleKeptRun();
    mlTemplateEmployee = 0;
    mlTargetEmployees.clear();
    mlCurrentEmployee = 0;
    mblnAbortUpdates = false;
    // Calls done() directly, since reject() is overridden to do nothing.
    done(QDialog::Accepted);
}

// QDialog sends the Escape key and a close request here. With an empty body neither ends the
// window, so a kept run cannot be left behind without cmdClose_Click settling it.
void frmBatchEmployeeUpdates::reject() {
    // No control box: Close is the only way out.
}

namespace employees {

// The window object is created first because the connection is opened through it, but it stays
// invisible until the check has passed. The callback is also stored in the window, so a refusal
// that comes up only during the run reaches the same receiver.
void ShowBatchUpdatesWindow(QWidget* parent, const std::function<void(batch::Refusal)>& refused) {
    frmBatchEmployeeUpdates window(parent);
    window.refused = refused;
    batch::Refusal refusal = batch::Refusal::None;
    try {
        ConnectedScope c(window);
        refusal = batch::BatchRefusal(c.db(), glUserID, giFiscalYear);
    } catch (const dao::DaoError& e) {
        showBatchMessage(batch::ReadFailed(WithReadBusyNotice(e.text(), e.number())), 0, 0);
        return;
    }
    if (refusal != batch::Refusal::None) {
        if (refused) refused(refusal);
        return;
    }
    window.Form_Load();
    // A year without employees: the message was shown, the window closes
    // at its first activation.
    if (window.mblnCloseAtOnce) return;
    // Returns only after the window has closed, which lets the window live on the stack.
    ui::prompter().showModal(window);
}

} // namespace employees
