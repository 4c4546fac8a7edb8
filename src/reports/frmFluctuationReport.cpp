/*
 * Runs a modal window that takes a starting week and a choice of categories, computes variance
 * rows for them and shows these in a summary grid and a details grid, ready to print or export.
 * Form_Load connects, showEvent queues Form_Activate, and that asks the questions and hands over
 * to RunReport, which lays out the grids and then fills them. The answers travel in the window's
 * members and in a few globals, so each step depends on the ones before it. A database error while
 * the report is built closes the window after a message; a failed export leaves it open.
 */
#include "reports/frmFluctuationReport.h"

#include "core/Environment.h"
#include "core/InstallationSettings.h"
#include "core/modCommon.h"
#include "reports/FluctuationExport.h"
#include "reports/FluctuationGrids.h"
#include "reports/FluctuationPrinting.h"
#include "reports/CategoryChoice.h"
#include "reports/frmSelectPeriod.h"
#include "reports/frmSelectReportCriteria.h"
#include "core/PrivateFiles.h"
#include "core/ProgramFolder.h"
#include "ui/Captions.h"
#include "ui/EmployeesListRefresh.h"
#include "ui/CompactFlexGrid.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"
#include "ui/PrintSurface.h"
#include "ui/Prompter.h"
#include "ui/TitleArea.h"
#include "ui/WaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace modCommon;

namespace {

const QColor kVarianceNavy = designColour(0x800000);

// The preparation stopped after a message of its own (the list rebuild's).
struct VarianceStopped {};

QLabel* VarianceCaption(QWidget* parent, const char* name, int top) {
    auto* label = placedControl<QLabel>(parent, name, 150, top, 11445, 255);
    setForeColour(label, kVarianceNavy);
    setDesignFont(label, 8.25, true);
    return label;
}

ui::CompactFlexGrid* VarianceGrid(QWidget* parent, const char* name, int top, int height) {
    auto* grid = new ui::CompactFlexGrid(parent, 1, 11);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setGeometry(twipsRect(150, top, 11445, height));
    fluctuation::PrepareGrid(*grid);
    return grid;
}

// Runs a read; after 3420 or 91 the window connects again and reads once more.
template <class Read>
auto VarianceReadWithReconnect(DataWindow& window, Read read) {
    // A failure of the reconnect or of the second read leaves the handler and reaches the caller,
    // so there is one retry at most. The read can run twice, so it should only build and return
    // its result. database() is asked for again because the window has just reconnected.
    try {
        return read(window.datAbsence.database());
    } catch (const dao::DaoError& e) {
        if (!IsReconnectError(e.number())) throw;
        window.ConnectToDatabase();
        return read(window.datAbsence.database());
    }
}

// The folder the save dialog opens in: Reports in the program folder, made
// when missing, or the home folder when it cannot be entered.
QString VarianceExportFolder() {
    const QString reports = QDir(programFolder()).filePath(QStringLiteral("Reports"));
    // The outcome is not looked at here: the test on the folder below decides which path is
    // returned.
    privatefiles::MakeFolder(reports);
    const QFileInfo info(reports);
    return info.isDir() && info.isExecutable() ? reports : QDir::homePath();
}

}  // namespace

frmFluctuationReport::frmFluctuationReport(QWidget* parent)
    : QDialog(parent), DataWindow(QStringLiteral("frmFluctuationReport")),
      caller_(pickers::callers().variance, this, this) {
    setObjectName(QStringLiteral("frmFluctuationReport"));
    // No control box: the window closes through Close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(11745, 7470));
    lblSummary = VarianceCaption(this, "lblSummary", 240);
    // Each outline stands 30 twips outside its grid on every side: the frame runs from 120 to
    // 11625 across and 480 to 2535 down, the grid from 150 to 11595 and 510 to 2505. Moving or
    // resizing one means changing the other.
    shpSummary = OutlineShape(this, "shpSummary", 120, 480, 11505, 2055);
    flxSummary = VarianceGrid(this, "flxSummary", 510, 1995);
    lblDetails = VarianceCaption(this, "lblDetails", 2805);
    shpDetails = OutlineShape(this, "shpDetails", 120, 3060, 11505, 3765);
    flxDetails = VarianceGrid(this, "flxDetails", 3090, 3705);
    txtProgress = ProgressNotice(this, 1455, 2550);
    cmdPrint = placedControl<QPushButton>(this, "cmdPrint", 2070, 6960, 2400, 375);
    cmdSave = placedControl<QPushButton>(this, "cmdSave", 4680, 6960, 2400, 375);
    cmdClose = placedControl<QPushButton>(this, "cmdClose", 7290, 6960, 2400, 375);
    connect(cmdPrint, &QPushButton::clicked, this, &frmFluctuationReport::cmdPrint_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmFluctuationReport::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmFluctuationReport::cmdClose_Click);
    // Nothing to print or save before the grids are complete.
    cmdPrint->setEnabled(false);
    // cmdClose stays enabled, so Escape still works until RunReport disables the buttons.
    cmdSave->setEnabled(false);
}

frmFluctuationReport::~frmFluctuationReport() = default;

// Gathers the dates held in separate members into the form the fluctuation functions take. The
// order of previousEnds must match the one Form_Activate unpacks; after cmdClose_Click every date
// here is 0.
fluctuation::Weeks frmFluctuationReport::weeks() const {
    fluctuation::Weeks w;
    w.mlStartDate = mlStartDate;
    w.mlEndDate = mlEndDate;
    w.previousEnds = {mlPreviousWeek1End, mlPreviousWeek2End, mlPreviousWeek3End};
    return w;
}

// Must run before the window is shown, because Form_Activate reads through the connection opened
// here. The flag gblnEnglish holds -1 for English, hence the comparison.
void frmFluctuationReport::Form_Load() {
    const bool english = gblnEnglish == -1;
    setWindowTitle(fluctuation::WindowCaption(english));
    lblSummary->setText(fluctuation::SummaryCaption(english));
    SetCaptions(this, {
                          {"cmdClose", "Close", "Fermer"},
                          {"cmdPrint", "Print report", "Imprimer rapport"},
                          {"cmdSave", "Save report", "Sauvegarder rapport"},
                      });
    ConnectToDatabase();
}

void frmFluctuationReport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Run once the window shows, so the pickers open over it.
    if (activationQueued_) return;
    // Never reset, so a window that is hidden and shown again does not queue a second activation.
    activationQueued_ = true;
    QTimer::singleShot(0, this, &frmFluctuationReport::Form_Activate);
}

void frmFluctuationReport::Form_Activate() {
    // Both flags are needed: cmdClose_Click sets mblnReportStarted back to false, and from then on
    // only unloaded_ keeps a late call from starting the report again.
    if (mblnReportStarted || unloaded_) return;
    mblnReportStarted = true;
    const bool english = gblnEnglish == -1;
    // The administrator by identity: his own row, as the login found it.
    bool administrator = false;
    try {
        administrator = VarianceReadWithReconnect(*this, [](dao::Database db) {
            return fluctuation::IsAdministratorRow(db, glUserID);
        });
    } catch (const dao::DaoError& e) {
        const auto m = fluctuation::UnableToProceed(e.number(), e.description(), settings().supportAddress, english);
        ShowMessage(m.title, m.text, 0, 0);
        cmdClose_Click();
        return;
    }
    // A read that fails has already returned above, so this branch means that the query ran and
    // the user's row did not qualify.
    if (!administrator) {
        const auto m = fluctuation::AdministratorOnly(gsAdministratorName, english);
        ShowMessage(m.title, m.text, 0, 0);
        cmdClose_Click();
        return;
    }

    // Zero is the sign that no week was chosen, so the dates are cleared before asking; a start
    // date left over would pass for an answer.
    mlStartDate = mlEndDate = 0;
    frmSelectPeriod::Ask(this);
    if (mlStartDate == 0) {
        cmdClose_Click();
        return;
    }
    // Only the start date comes from the picker. The end of the week and the ends of the three
    // previous weeks are derived from it and from the start of the fiscal year.
    const fluctuation::Weeks w = fluctuation::WeeksFrom(mlStartDate, glFiscalYearStartDate);
    mlEndDate = w.mlEndDate;
    mlPreviousWeek1End = w.previousEnds[0];
    mlPreviousWeek2End = w.previousEnds[1];
    mlPreviousWeek3End = w.previousEnds[2];
    setWindowTitle(fluctuation::WindowCaption(english));
    lblDetails->setText(fluctuation::DetailsCaption(w, english));
    lblSummary->setText(fluctuation::SummaryCaption(english));

    // These globals outlive the window, so an earlier choice is wiped first; otherwise cancelling
    // the picker could look like choosing the same categories again.
    gsSelectedCategories.clear();
    gsSelectedCategoryNames.clear();
    // Raised only while the criteria picker is open, and lowered before its answer is examined, so
    // that no early return leaves it set.
    gblnSelectCategories = -1;
    frmSelectReportCriteria::Ask(this);
    gblnSelectCategories = 0;
    // Text that yields no category id counts as no choice too, and the report does not start.
    if (gsSelectedCategories.isEmpty() || pickers::SelectedCategoryIds().empty()) {
        cmdClose_Click();
        return;
    }
    RunReport();
}

// Every failure on this path ends in cmdClose_Click, so a half-built report is never left open for
// printing or saving.
void frmFluctuationReport::RunReport() {
    const bool english = gblnEnglish == -1;
    try {
        const fluctuation::Categories categories = VarianceReadWithReconnect(*this, [&](dao::Database db) {
            return fluctuation::ReadCategories(db, pickers::SelectedCategoryIds(), english);
        });
        // Kept in members because SetGrids and GenerateReport each rebuild their Categories from
        // them; the withoutCode list is needed only for the notice below.
        miCategoryIDs = categories.miCategoryIDs;
        msCategoryLabels = categories.msCategoryLabels;
        if (!categories.withoutCode.isEmpty()) {
            gblnOutlineMessage = -1;
            ShowMessage(QStringLiteral("TALLYRA"), fluctuation::CodeNotice(categories.withoutCode, english), 0, 2);
            gblnOutlineMessage = 0;
        }
        SetGrids();
        WaitCursor wait;
        // Disabling Close also blocks Escape, through reject(), so the user cannot unload the
        // window while its grids are being filled. On an exception the buttons stay disabled,
        // which does no harm because the handlers call cmdClose_Click directly.
        SetButtons(false);
        GenerateReport();
        SetButtons(true);
    } catch (const VarianceStopped&) {
        cmdClose_Click();
    } catch (const dao::DaoError& e) {
        const auto m = fluctuation::UnableToProceed(e.number(), e.description(), settings().supportAddress, english);
        ShowMessage(m.title, m.text, 0, 0);
        cmdClose_Click();
    }
}

void frmFluctuationReport::SetGrids() {
    const bool english = gblnEnglish == -1;
    fluctuation::Categories categories;
    categories.miCategoryIDs = miCategoryIDs;
    categories.msCategoryLabels = msCategoryLabels;
    // Column widths are worked out from a character width measured in the window's own font, so
    // they follow a change of font.
    const double x = fluctuation::XWidthTwips(font());
    fluctuation::SetSummaryGrid(*flxSummary, fluctuation::SummaryHeadings(categories, weeks(), english),
                                fluctuation::SummaryWidths(x));
    fluctuation::SetDetailsGrid(*flxDetails, fluctuation::DetailHeadings(mlStartDate, english),
                                fluctuation::DetailWidths(x));
}

void frmFluctuationReport::ReportPreparation() {
    EmployeesListHost host{*this, txtProgress, false, true};
    // The exception skips the rest of GenerateReport and lets RunReport close the window without a
    // second message. The list is rebuilt before its size is read, so the count belongs to the new
    // list.
    if (!RefreshEmployeesList(host, giFiscalYear)) throw VarianceStopped{};
    mlListSize = VarianceReadWithReconnect(*this, [](dao::Database db) { return fluctuation::ListSize(db, giFiscalYear); });
}

void frmFluctuationReport::GenerateReport() {
    // Has to come first: the rows are computed only after the employees list has been refreshed.
    ReportPreparation();
    fluctuation::Categories categories;
    categories.miCategoryIDs = miCategoryIDs;
    categories.msCategoryLabels = msCategoryLabels;
    const fluctuation::Weeks w = weeks();
    const fluctuation::Rows rows = VarianceReadWithReconnect(*this, [&](dao::Database db) {
        return fluctuation::ComputeRows(db, giFiscalYear, w, categories, gblnEnglish == -1);
    });
    // Both grids are filled from one finished result, so a read that fails leaves them with no
    // rows from this run.
    fluctuation::FillGrid(*flxSummary, rows.summary);
    fluctuation::FillGrid(*flxDetails, rows.details);
}

// The three buttons change together, and the state of cmdClose also decides whether reject() may
// close the window.
void frmFluctuationReport::SetButtons(bool enabled) {
    cmdClose->setEnabled(enabled);
    cmdPrint->setEnabled(enabled);
    cmdSave->setEnabled(enabled);
}

void frmFluctuationReport::cmdPrint_Click() {
    SetButtons(false);
    // Start can give no surface; nothing is printed then, and the buttons simply come back.
    if (std::unique_ptr<ui::PrintSurface> page = ui::PrintSurface::Start()) {
        WaitCursor wait;
        fluctuation::PrintInputs in;
        // The page is made from the captions and grids on display, with no new database read, so
        // it matches what the user sees.
        in.caption = windowTitle();
        in.summaryCaption = lblSummary->text();
        in.detailsCaption = lblDetails->text();
        in.mlEndDate = mlEndDate;
        in.previousEnds = {mlPreviousWeek1End, mlPreviousWeek2End, mlPreviousWeek3End};
        in.today = dayNumber(environment().today());
        in.english = gblnEnglish == -1;
        fluctuation::PrintReport(*flxSummary, *flxDetails, in, *page);
        page->Finish();
    }
    SetButtons(true);
}

void frmFluctuationReport::cmdSave_Click() {
    const bool english = gblnEnglish == -1;
    // Every option is set at each use: nothing comes from an earlier dialog.
    ui::FileDialogRequest request;
    request.save = true;
    request.confirmOverwrite = false;  // the window asks itself
    request.caption = Tr("Save in", "Sauvegarder dans:");
    // The folder carries the proposed file name as well, so the dialog opens with both filled in.
    request.folder = QDir(VarianceExportFolder()).filePath(fluctuation::DefaultFileName(weeks(), english));
    request.filter = QStringLiteral("txt(*.txt)");
    const QString path = ui::prompter().fileDialog(request);
    if (path.isEmpty()) return;
    if (QFileInfo::exists(path)) {
        const auto question = fluctuation::ReplaceQuestion(path, english);
        // Only the answer 6 goes on to overwrite; any other leaves the existing file alone, and
        // the buttons have not been disabled yet at this point.
        if (ShowMessage(question.title, question.text, english ? 4 : 9, 2) != 6) return;
    }
    SetButtons(false);
    try {
        WaitCursor wait;
        fluctuation::ExportTexts texts;
        texts.caption = windowTitle();
        texts.periodLine = fluctuation::PeriodLine(weeks(), english);
        texts.summaryCaption = lblSummary->text();
        texts.detailsCaption = lblDetails->text();
        fluctuation::WriteExportFile(path, fluctuation::ExportBytes(texts, *flxSummary, *flxDetails));
    } catch (const dao::DaoError& e) {
        // A failed export keeps the window and its grids, so the user can try again with another
        // file.
        const auto m = fluctuation::ExportFailure(e.number(), e.description(), english);
        ShowMessage(m.title, m.text, 0, 0);
    }
    SetButtons(true);
}

// Common exit for the button, Escape, a cancelled picker and a failed report. It clears the
// report's state and disconnects before Unload ends the dialog.
void frmFluctuationReport::cmdClose_Click() {
    miCategoryIDs.fill(0);
    for (QString& label : msCategoryLabels) label.clear();
    mlStartDate = mlEndDate = 0;
    mlPreviousWeek1End = mlPreviousWeek2End = mlPreviousWeek3End = 0;
    mblnReportStarted = false;
    DisconnectPassingOver(*this);
    Unload();
}

void frmFluctuationReport::reject() {
    // No close box: Escape closes the window only when Close could.
    if (cmdClose->isEnabled()) cmdClose_Click();
}

// Calls done() rather than reject(), because the override of reject() calls cmdClose_Click and
// would lead back here. The flag is set first so that an activation still queued finds it.
void frmFluctuationReport::Unload() {
    unloaded_ = true;
    done(QDialog::Rejected);
}

namespace reports {

// Form_Load comes before showModal so that captions and connection are ready when the first show
// event queues the report.
void ShowFluctuationReport(QWidget* parent) {
    frmFluctuationReport window(parent);
    window.Form_Load();
    ui::prompter().showModal(window);
}

}  // namespace reports
