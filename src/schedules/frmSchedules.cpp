/*
 * Builds a schedule into a grid inside a modal dialog, then lets the user print it or close the
 * window. ShowSchedulesWindow fills in the preset unit, loads the captions and the database
 * connection, and shows the dialog; the first show event then queues Form_Activate, which runs the
 * builder over the shared grid, flags and steps. While the builder works, its progress texts come
 * back through ShowProgress, which also runs pending events. The enabled state of the buttons
 * therefore guards against closing the window in the middle of a build or a print. A build that
 * doesn't complete resets the state and unloads the window.
 */
#include "schedules/frmSchedules.h"

#include "core/modCommon.h"
#include "schedules/ScheduleGrid.h"
#include "schedules/SchedulePrinting.h"
#include "ui/Captions.h"
#include "ui/CompactFlexGrid.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"
#include "ui/PrintSurface.h"
#include "ui/TitleArea.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace modCommon;

frmSchedules::frmSchedules(QWidget* parent)
    : QDialog(parent), DataWindow(QStringLiteral("frmSchedules")),
      caller_(pickers::callers().schedules, this, this) {
    setObjectName(QStringLiteral("frmSchedules"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(9480, 6375));
    setWindowTitle(QStringLiteral(" "));
    Shape1 = OutlineShape(this, "Shape1", 60, 30, 9345, 1125);
    Shape2 = OutlineShape(this, "Shape2", 60, 1200, 9345, 4725);
    lblScheduleTitle = TitleHeading(this, "lblScheduleTitle", 60);
    lblScheduleScope = TitleHeading(this, "lblScheduleScope", 390);
    lblScheduleSubtitle = TitleHeading(this, "lblScheduleSubtitle", 720);
    txtScheduleTitle = placedControl<QLineEdit>(this, "txtScheduleTitle", 2850, 60, 6435, 315);
    txtScheduleScope = placedControl<QLineEdit>(this, "txtScheduleScope", 2850, 390, 6435, 315);
    txtScheduleSubtitle = placedControl<QLineEdit>(this, "txtScheduleSubtitle", 2850, 720, 6435, 315);
    // Long category lists show from their start.
    for (QLineEdit* box : {txtScheduleTitle, txtScheduleScope, txtScheduleSubtitle}) box->setCursorPosition(0);
    flxSchedule = new ui::CompactFlexGrid(this, 1, 16);
    flxSchedule->setObjectName(QStringLiteral("flxSchedule"));
    flxSchedule->setGeometry(twipsRect(120, 1260, 9225, 4605));
    schedules::PrepareScheduleGrid(*flxSchedule);
    // A day heading wider than its column shows on two lines of the doubled row.
    flxSchedule->view()->setWordWrap(true);
    flxSchedule->view()->setTextElideMode(Qt::ElideNone);
    txtProgress = ProgressNotice(this, 330, 2550);
    cmdPrint = placedControl<QPushButton>(this, "cmdPrint", 780, 6000, 1755, 345);
    cmdSaveAsHTML = placedControl<QPushButton>(this, "cmdSaveAsHTML", 2790, 6000, 3975, 345);
    cmdQuit = placedControl<QPushButton>(this, "cmdQuit", 7020, 6000, 1755, 345);
    cmdSaveAsHTML->setEnabled(false);
    connect(cmdPrint, &QPushButton::clicked, this, &frmSchedules::cmdPrint_Click);
    connect(cmdSaveAsHTML, &QPushButton::clicked, this, &frmSchedules::cmdSaveAsHTML_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmSchedules::cmdQuit_Click);
    steps_ = schedules::ProgramSteps(this);
    // The builder reports through this callback, so the window can repaint during a build that
    // otherwise holds the event loop.
    steps_.progress = [this](const QString& text) { ShowProgress(text); };
    steps_.rebuildNotice = txtProgress;
    steps_.charWidthTwips = schedules::CharWidthTwips(font());
}

frmSchedules::~frmSchedules() = default;

void frmSchedules::Form_Load() {
    SetCaptions(this, {
                          {"", "Schedules", "Horaires"},
                          {"cmdPrint", "Print schedule", "Imprimer horaire"},
                          {"cmdSaveAsHTML", "Save schedule as a Web page", "Sauvegarder horaire en page Web"},
                          {"cmdQuit", "Close", "Fermer"},
                      });
    ConnectToDatabase();
}

void frmSchedules::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Built once the window shows, so its progress can be seen.
    if (activationQueued_) return;
    // A window can get more than one show event; the flag is set before queuing so that only the
    // first one starts a build.
    activationQueued_ = true;
    QTimer::singleShot(0, this, &frmSchedules::Form_Activate);
}

void frmSchedules::Form_Activate() {
    // Escape or Close can come between the show event and this queued call; the window is then
    // already unloaded and must not start a build.
    if (unloaded_) return;
    if (mblnCancelled) {
        ResetVariables();
        Unload();
        return;
    }
    if (mblnCompiling || mblnCompiled) return;
    // ShowProgress runs pending events during the build, so a click could arrive while the builder
    // is still using the grid. Disabling cmdQuit blocks Escape too, because reject() checks it.
    cmdPrint->setEnabled(false);
    cmdQuit->setEnabled(false);
    const schedules::ScopeDefinition* scope = schedules::ScopeByWord(gsScheduleType);
    if (scope) {
        schedules::ScheduleBuilder builder(*scope, *this, *this, *this, *flxSchedule, steps_);
        builder.Run();
        ShowTitles(builder.titles());
        mblnHiddenCategory = builder.titles().hiddenCategory;
    }
    // An unknown scope word, a cancelled build and one that stopped halfway all end here, so a
    // partly filled grid isn't left on show.
    if (!scope || mblnCompiling || mblnCancelled || !mblnCompiled) {
        ResetVariables();
        Unload();
        return;
    }
    FindLastOrganizationRow();
    // Must follow FindLastOrganizationRow, whose result keeps the numbering from before this
    // removal: a last heading found at row 12 stands at row 11 afterwards, while
    // mlLastOrganizationRow still says 12.
    if (flxSchedule->rows() > 2) flxSchedule->removeItem(1);
    cmdQuit->setEnabled(true);
}

void frmSchedules::FindLastOrganizationRow() {
    mlLastOrganizationRow = schedules::LastOrganizationRow(*flxSchedule);
    printable_ = mlLastOrganizationRow > 0;
    cmdPrint->setEnabled(printable_);
    cmdSaveAsHTML->setEnabled(printable_);
}

void frmSchedules::ShowTitles(const schedules::ScheduleTitles& t) {
    lblScheduleTitle->setText(t.titleLabel);
    txtScheduleTitle->setText(t.title);
    lblScheduleScope->setText(t.scopeLabel);
    txtScheduleScope->setText(t.scope);
    lblScheduleSubtitle->setText(t.subtitleLabel);
    txtScheduleSubtitle->setText(t.subtitle);
    // setText leaves the cursor at the end of the text, so the boxes have to be put back to their
    // start after each fill.
    for (QLineEdit* box : {txtScheduleTitle, txtScheduleScope, txtScheduleSubtitle}) box->setCursorPosition(0);
}

void frmSchedules::ShowProgress(const QString& text) {
    txtProgress->setText(text);
    txtProgress->setVisible(!text.isEmpty());
    // Pending events run a few times a second, not for every one of
    // thousands of employees: each run lays the grid's merged headings out
    // anew. The first text and the end of the notice always show at once.
    constexpr qint64 kProgressMs = 40;
    // The label already has the new text here; only the repaint is put off. With texts at 0, 25
    // and 45 ms, events run for the first and the third, and the second is replaced before it is
    // drawn unless something else runs events.
    if (!text.isEmpty() && progressShown_.isValid() && progressShown_.elapsed() < kProgressMs) return;
    progressShown_.start();
    QCoreApplication::processEvents();
    // An invalid timer lets the first text of the next notice through without waiting.
    if (text.isEmpty()) progressShown_.invalidate();
}

void frmSchedules::AddMergedRow(const QString& heading, int heightTwips) {
    if (mblnCompiled) return;
    schedules::AddMergedRow(*flxSchedule, heading, heightTwips);
}

void frmSchedules::ResetVariables() {
    // Assigning a fresh object through the base reference resets only that inherited part and
    // leaves the widgets and the window's own members alone.
    static_cast<schedules::ScheduleFlags&>(*this) = schedules::ScheduleFlags{};
    static_cast<pickers::ScheduleMembers&>(*this) = pickers::ScheduleMembers{};
    mlLastOrganizationRow = 0;
    mblnFileWasUploaded = false;
    mblnHiddenCategory = false;
    msHTMLFileName.clear();
    msHTMLFilePath.clear();
}

void frmSchedules::SetButtons(bool enabled) {
    flxSchedule->setEnabled(enabled);
    // Enabling the buttons again must not offer printing for a schedule without employees, so
    // printable_ still decides.
    cmdPrint->setEnabled(enabled && printable_);
    cmdQuit->setEnabled(enabled);
    cmdSaveAsHTML->setEnabled(enabled && printable_);
}

void frmSchedules::cmdPrint_Click() {
    SetButtons(false);
    // When no print surface is obtained the block is skipped, yet the buttons are still restored
    // below.
    if (std::unique_ptr<ui::PrintSurface> page = ui::PrintSurface::Start()) {
        WaitCursor wait;
        schedules::SchedulePrintInputs in;
        in.titleLabel = lblScheduleTitle->text();
        in.scopeLabel = lblScheduleScope->text();
        in.scope = txtScheduleScope->text();
        in.startDate = mlStartDate;
        in.endDate = mlEndDate;
        in.lastOrganizationRow = mlLastOrganizationRow;
        // Only -1 counts as English; another nonzero value would print as not English.
        in.english = gblnEnglish == -1;
        in.windowFont = font();
        schedules::PrintSchedule(*flxSchedule, in, *page);
        page->Finish();
    }
    SetButtons(true);
}

void frmSchedules::cmdQuit_Click() {
    ResetVariables();
    DisconnectPassingOver(*this);
    Unload();
}

void frmSchedules::reject() {
    // No close box: Escape closes the window only when Close could.
    if (cmdQuit->isEnabled()) cmdQuit_Click();
}

// Calls done() directly because reject() is overridden to go through cmdQuit_Click, which calls
// Unload again and would recurse without end.
void frmSchedules::Unload() {
    unloaded_ = true;
    done(QDialog::Rejected);
}

namespace schedules {

void ShowSchedulesWindow(QWidget* parent, qint16 organization, qint32 department, qint32 group) {
    // The window lives on the stack for the length of the modal run. The unit must be set before
    // showModal, since the build starts from the show event.
    frmSchedules window(parent);
    window.miOrganization = organization;
    window.mlDepartment = department;
    window.mlGroup = group;
    window.Form_Load();
    ui::prompter().showModal(window);
}

} // namespace schedules
