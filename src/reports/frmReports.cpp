/*
 * Builds one report in a modal window, shows it in a grid and prints it. ShowReportsWindow sets
 * the scope members, loads the window and shows it; the first show queues Form_Activate, which
 * looks up the method for gsReportCommand and hands it the window itself. That method calls back
 * for preparation, the reach check, headings, rows and progress, and tells its end through
 * mblnBuildingReport, mblnReportCancelled and mblnReportCompleted. A completed report gets its
 * buttons by rule; any other ending resets the state and unloads the window. Long steps let events
 * through to paint progress, so the buttons are disabled around them.
 */
#include "reports/frmReports.h"
#include "ui/ErrorGuard.h"

#include "core/Rights.h"
#include "reports/AbsenteeismReports.h"
#include "core/modCommon.h"
#include "reports/CriteriaLists.h"
#include "reports/ReportGridView.h"
#include "reports/ReportPrinting.h"
#include "reports/frmSelectPeriod.h"
#include "reports/frmSelectReportCriteria.h"
#include "ui/Captions.h"
#include "ui/EmployeesListRefresh.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"
#include "ui/PrintSurface.h"
#include "ui/TitleArea.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <QFrame>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace modCommon;
using reports::RowKind;
using reports::ShowUnableToProceed;

namespace {

// Compared as a prefix, so a command counts as by date whatever scope word follows it.
const QString kAbsenteeismByDateCommand = QStringLiteral("ABSENTEEISM REPORT");

enum class Scope { Global, Organization, Department, Group, Employee, Unknown };

// Reads the scope from the end of the command. The space that opens each suffix asks for a whole
// word: "X GROUP" gives Group, "XGROUP" gives Unknown. A command without a scope word also gives
// Unknown, which ScopeInReach refuses.
Scope ScopeOf(const QString& command) {
    if (command.endsWith(QLatin1String(" GLOBAL"))) return Scope::Global;
    if (command.endsWith(QLatin1String(" ORGANIZATION"))) return Scope::Organization;
    if (command.endsWith(QLatin1String(" DEPARTMENT"))) return Scope::Department;
    if (command.endsWith(QLatin1String(" GROUP"))) return Scope::Group;
    if (command.endsWith(QLatin1String(" EMPLOYEE")) || command.endsWith(QLatin1String(" INDIVIDUAL")))
        return Scope::Employee;
    return Scope::Unknown;
}

} // namespace

// Only lays out the controls and wires the buttons. Captions and the database connection wait for
// Form_Load, and the report itself for the first show.
frmReports::frmReports(QWidget* parent)
    : QDialog(parent), DataWindow(QStringLiteral("frmReports")),
      caller_(pickers::callers().reports, this, this) {
    setObjectName(QStringLiteral("frmReports"));
    // CustomizeWindowHint drops the default title bar buttons and leaves the bare title, so the
    // user leaves through Close or Escape, both of which can be held back while work runs.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(9465, 6390));
    setWindowTitle(QStringLiteral(" "));
    Shape1 = OutlineShape(this, "Shape1", 60, 30, 9345, 1125);
    Shape2 = OutlineShape(this, "Shape2", 60, 1200, 9345, 4725);
    lblReportTitle = TitleHeading(this, "lblReportTitle", 90);
    txtReportTitle = placedControl<QLineEdit>(this, "txtReportTitle", 2850, 90, 6435, 315);
    lblReportScope = TitleHeading(this, "lblReportScope", 420);
    txtReportScope = placedControl<QLineEdit>(this, "txtReportScope", 2850, 420, 6435, 315);
    lblReportSubtitle = TitleHeading(this, "lblReportSubtitle", 750);
    txtReportSubtitle = placedControl<QLineEdit>(this, "txtReportSubtitle", 2850, 750, 6435, 315);
    // The report methods write these lines; printing and the files read them back.
    for (QLineEdit* box : {txtReportTitle, txtReportScope, txtReportSubtitle}) box->setReadOnly(true);
    // The view is handed grid_ itself. Report methods fill the grid behind it, and Form_Activate
    // calls refresh once the rows are complete.
    flxReports = new reports::ReportGridView(grid_, this);
    flxReports->setObjectName(QStringLiteral("flxReports"));
    flxReports->setGeometry(twipsRect(120, 1260, 9225, 4605));
    txtProgress = ProgressNotice(this, 300, 2190);
    cmdPrint = placedControl<QPushButton>(this, "cmdPrint", 90, 6000, 1755, 345);
    cmdExport = placedControl<QPushButton>(this, "cmdExport", 1980, 6000, 1755, 345);
    cmdEMail = placedControl<QPushButton>(this, "cmdEMail", 3870, 6000, 3645, 345);
    cmdQuit = placedControl<QPushButton>(this, "cmdQuit", 7650, 6000, 1755, 345);
    connect(cmdPrint, &QPushButton::clicked, this, &frmReports::cmdPrint_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmReports::cmdExport_Click);
    connect(cmdEMail, &QPushButton::clicked, this, &frmReports::cmdEMail_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmReports::cmdQuit_Click);
}

frmReports::~frmReports() = default;

// Has to run before the window is shown, because the build queued by the first show reads the
// database. The selected categories are global, so they are emptied here; otherwise a choice made
// for an earlier report would still stand.
void frmReports::Form_Load() {
    gsSelectedCategories.clear();
    SetCaptions(this, {
                          {"", "Reports", "Rapports"},
                          {"cmdPrint", "Print report", "Imprimer rapport"},
                          {"cmdExport", "Save report", "Sauvegarder"},
                          {"cmdEMail", "E-mail report to employees", "Envoyer rapport par courriel"},
                          {"cmdQuit", "Close", "Fermer"},
                      });
    ConnectToDatabase();
}

void frmReports::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The report is built once the window shows, so its progress can be seen.
    if (activationQueued_) return;
    // Set before the timer is queued and not cleared afterwards, so a window that is hidden and
    // shown again does not queue a second build.
    activationQueued_ = true;
    QTimer::singleShot(0, this, &frmReports::Form_Activate);
}

// Runs the report method and settles the window's fate. The unloaded_ test comes first because
// this call arrives from a timer and may find the window already closed.
void frmReports::Form_Activate() {
    if (unloaded_) return;
    if (mblnReportCancelled) {
        ResetVariables();
        Unload();
        return;
    }
    // A build in progress or already finished must not be started again over the same grid.
    if (mblnBuildingReport || mblnReportCompleted) return;
    // The method lets events through while it reports progress. With Close disabled as well,
    // neither a click nor Escape can end the window under a running build.
    DisableButtons();
    const bool ran = reports::reportMethods().run(gsReportCommand, *this);
    // The report stands only if a method ran, cleared its building flag, was not cancelled and
    // marked itself completed. A method that simply returns early therefore closes the window
    // instead of leaving half a grid on show.
    if (!ran || mblnBuildingReport || mblnReportCancelled || !mblnReportCompleted) {
        ResetVariables();
        Unload();
        return;
    }
    flxReports->refresh();
    SetButtonsAfterReport();
}

// Works out the buttons once and keeps them in buttons_, from which RestoreButtons brings them
// back after each output.
void frmReports::SetButtonsAfterReport() {
    const bool byDate = gsReportCommand.startsWith(kAbsenteeismByDateCommand);
    // A by-date report keeps the mlLastSectionRow it already has; for the others the row is found
    // in the finished grid. It must be set before reportButtons is asked, and printing uses it
    // later.
    if (!byDate) mlLastSectionRow = reports::lastSectionRow(grid_);
    buttons_ = reports::reportButtons(gsReportCommand, grid_, mlEmployeesInReport, mblnHiddenCatgFound,
                                      byDate && mlLastSectionRow > 0);
    // Shown while the buttons are still disabled, so the user has answered the warning before any
    // output can be started.
    if (mblnHiddenCatgFound) ShowHiddenCategoryWarning();
    RestoreButtons();
}

void frmReports::ShowHiddenCategoryWarning() {
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    ShowMessage(Tr("WARNING!", "ATTENTION!"),
                Tr("The report you just generated contains «hidden» categories of attendance which some of your "
                   "employees are not authorized to see!",
                   "Le rapport que vous venez de générer contient des catégories d'absentéisme «dissimulées» que "
                   "certains de vos employés ne sont pas autorisés à voir!") +
                    crlf2 +
                    Tr("In order to prevent the risk that confidential information be seen by unauthorized users, "
                       "TALLYRA will prevent you from e-mailing this reports.",
                       "Afin d'éviter que toute information confidentielle soit transmise aux mauvaises personnes, "
                       "TALLYRA n'autorise pas la distribution de ce rapport par courrier électronique."),
                0, 2);
}

void frmReports::DisableButtons() {
    for (QPushButton* button : {cmdEMail, cmdExport, cmdPrint, cmdQuit}) button->setEnabled(false);
}

// Close comes back unconditionally, whatever outputs the report offers, since Escape also depends
// on it.
void frmReports::RestoreButtons() {
    cmdPrint->setEnabled(buttons_.print);
    cmdExport->setEnabled(buttons_.exportFile);
    cmdEMail->setEnabled(buttons_.eMail);
    cmdQuit->setEnabled(true);
}

// Refreshes the employee list first, because the employee count that follows is read from
// Employees_List. The slots start at zero and are filled only when both counts succeeded, so a
// failed preparation leaves no stale sizes behind.
bool frmReports::ReportPreparation() {
    mlEmployeeSlots = 0;
    mlCategorySlots = 0;
    if (!RefreshEmployeesList({*this, txtProgress, false, true}, giFiscalYear)) {
        mblnReportCancelled = true;
        return false;
    }
    // Reads one number for the fiscal year through the window's shared recordset, so each count is
    // taken before the next query opens. An error in opening skips the read, and either error ends
    // in the same single message.
    auto count = [this](const QString& sql, const QString& field, qint64& result) {
        ResumeNext err;
        OpenQueryWithRetry(*this, err, sql, {giFiscalYear});
        if (err.Number() == 0) err.PassOver([&] { result = datAbsence.recordset().Fields(field).toLongLong(); });
        if (err.Number() == 0) return true;
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), FailedReadText(err), 0, 0);
        return false;
    };
    qint64 employees = 0, categories = 0;
    // The second count is not tried when the first fails, so the user sees one error and not two.
    if (!count(QStringLiteral("SELECT COUNT(FiscalYear) AS Empl FROM Employees_List WHERE FiscalYear = ?"),
               QStringLiteral("Empl"), employees) ||
        !count(QStringLiteral("SELECT COUNT(RecordID) AS Catg FROM Categories WHERE FiscalYear = ?"),
               QStringLiteral("Catg"), categories)) {
        mblnReportCancelled = true;
        return false;
    }
    mlEmployeeSlots = reports::reportSlots(employees);
    mlCategorySlots = reports::reportSlots(categories);
    return true;
}

// Takes its text, column count and height from the working members, which the caller sets
// beforehand. E-mail rows get height 0: they carry the address the mailing looks up, not a line to
// be read. Once the report is completed, further rows are ignored.
void frmReports::AddMergedRow(RowKind kind) {
    if (mblnReportCompleted) return;
    grid_.addMergedRow(msMergedRowText, miMergedColumns, kind == RowKind::EMail ? 0 : miMergedRowHeight, kind);
}

// Decides from the scope word which member is checked and against which list. A refusal and a
// failed read both cancel the report, but with different messages, so a database error is not
// mistaken for missing rights.
bool frmReports::ScopeInReach() {
    using pickers::UnitList;
    bool allowed = false;
    // "May report": the report right, and a read reach that offers the scope.
    const bool reportRight = giCanGenerateReports == 1;
    ResumeNext err;
    const bool read = err.PassOver([&] {
        switch (ScopeOf(gsReportCommand)) {
        // The global scope has no unit to look up, so the general rights check with an empty
        // target answers alone.
        case Scope::Global: allowed = rights::May(rights::Operation::Report, rights::Target{}); break;
        case Scope::Organization:
            // The right is tested before the list, so a user without it costs no query.
            allowed = reportRight && pickers::ListOffers(datAbsence, UnitList::Organizations, miOrganization);
            break;
        case Scope::Department:
            allowed = reportRight && pickers::ListOffers(datAbsence, UnitList::Departments, mlDepartment);
            break;
        case Scope::Group: allowed = reportRight && pickers::ListOffers(datAbsence, UnitList::Groups, mlGroup); break;
        case Scope::Employee:
            // Every user may report on himself.
            allowed = mlEmployee == glUserID ||
                      (reportRight && pickers::ListOffers(datAbsence, UnitList::Employees, mlEmployee));
            break;
        // Leaves allowed false, so a command whose scope cannot be told is refused.
        case Scope::Unknown: break;
        }
    });
    if (!read) {
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), FailedReadText(err), 0, 0);
    } else if (!allowed) {
        const reports::RefusalText refusal = reports::ReportDenied();
        ShowMessage(refusal.title, refusal.text, 0, 2);
    }
    if (read && allowed) return true;
    mblnReportCancelled = true;
    return false;
}

void frmReports::AskCriteria() { frmSelectReportCriteria::Ask(this); }

void frmReports::AskPeriod() { frmSelectPeriod::Ask(this); }

void frmReports::WriteHeadings(const reports::ReportHeadings& h) {
    lblReportTitle->setText(h.titleLabel);
    txtReportTitle->setText(h.title);
    lblReportScope->setText(h.scopeLabel);
    txtReportScope->setText(h.scope);
    lblReportSubtitle->setText(h.subtitleLabel);
    txtReportSubtitle->setText(h.subtitle);
    // setText leaves the cursor at the end, which would scroll a long heading out of sight at its
    // start.
    for (QLineEdit* box : {txtReportTitle, txtReportScope, txtReportSubtitle}) box->setCursorPosition(0);
}

// An empty text hides the notice. Otherwise events are processed at once, since the report method
// holds the thread and the label would not be painted until it returned.
void frmReports::Progress(const QString& text) {
    txtProgress->setText(text);
    txtProgress->setVisible(!text.isEmpty());
    if (!text.isEmpty()) QCoreApplication::processEvents();
}

int frmReports::XWidth() {
    // Twips at the design's 96 dots per inch.
    return reports::ReportGrid::roundHalfEven(QFontMetricsF(font()).horizontalAdvance(QLatin1Char('X')) * 15.0);
}

void frmReports::ShowFailure(const QString& errorText) { ShowUnableToProceed(errorText); }

// Returns the working values to their starting state before the window goes. The grid and
// gsReportCommand are left alone.
void frmReports::ResetVariables() {
    mlEmployeeSlots = mlCategorySlots = 0;
    miMergedColumns = miMergedRowHeight = 0;
    msMergedRowText.clear();
    // The cast limits the assignment to the ReportMembers base, which takes its default values in
    // one step, while the rest of the window is untouched.
    static_cast<pickers::ReportMembers&>(*this) = pickers::ReportMembers{};
    mlCategory = 0;
    mblnBuildingReport = mblnReportCancelled = mblnReportCompleted = false;
    mlEmployeesInReport = mlEmployeesWithEMail = 0;
    mblnCommentColumn = mblnSomeCannotViewHidden = mblnSomeCannotViewComments = false;
    miCommentColumn = 0;
    mlRatedEmployees = 0;
    mlLastSectionRow = 0;
    mblnPrintComments = true;
    msEMailEmployee.clear();
    msMessage.clear();
    gsReportFileName.clear();
}

reports::ReportHeadings frmReports::Headings() const {
    return {lblReportTitle->text(),    txtReportTitle->text(),    lblReportScope->text(),
            txtReportScope->text(),    lblReportSubtitle->text(), txtReportSubtitle->text()};
}

void frmReports::ShowProgress(int section, int sections) {
    txtProgress->setText(Tr("Section ", "Section ") + QString::number(section) + Tr(" of ", " sur ") +
                         QString::number(sections));
    txtProgress->setVisible(true);
    QCoreApplication::processEvents();
}

// Asks about comments, opens the printer, prints, gives the buttons back and only then tells the
// outcome. The comment choice starts at true each time, so an answer given for an earlier print
// does not carry over.
void frmReports::cmdPrint_Click() {
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    mblnPrintComments = true;
    // Asked only when the report has a comment column, some employees may not see comments and
    // this user may.
    if (mblnCommentColumn && mblnSomeCannotViewComments && giCanViewComments == 1) {
        const bool english = gblnEnglish == -1;
        ShowMessage(Tr("WARNING:", "MISE EN GARDE:"),
                    Tr("This report may include comments which some of your employees are not allowed to see.",
                       "Ce rapport peut contenir des commentaires que certains de vos employés ne sont pas autorisés "
                       "à voir.") +
                        crlf2 +
                        Tr("When printing the report do you wish to LEAVE OUT the contents of the «Comment» column?",
                           "Au moment de l'impression des rapports, souhaitez-vous EXCLURE le contenu de la colonne "
                           "«Commentaire»?"),
                    english ? 4 : 9, english ? 0 : 2);
        // Only No prints them: a box closed without an answer keeps them out.
        mblnPrintComments = giMessageResult == 7;
    }
    DisableButtons();
    // Progress during printing processes events, so the grid is closed to the user as well as the
    // buttons.
    flxReports->setEnabled(false);
    std::unique_ptr<ui::PrintSurface> printer;
    ResumeNext dialog;
    reports::PrintOutcome outcome;
    // A first job that cannot start is said, as a later one is.
    if (!dialog.PassOver([&] { printer = ui::PrintSurface::Open(); })) outcome = {false, dialog.Text(), 0, 0, {}};
    // Without a printer the job is skipped, but the steps below still run and give the window
    // back.
    if (printer) {
        WaitCursor wait;
        reports::ReportPrintInputs in{gsReportCommand,   Headings(), mlLastSectionRow, mblnCommentColumn,
                                      mblnPrintComments, gblnEnglish == -1, {}};
        in.progress = [this](int section, int sections) { ShowProgress(section, sections); };
        outcome = reports::PrintReport(grid_, in, std::move(printer));
        txtProgress->setVisible(false);
    }
    flxReports->setEnabled(true);
    RestoreButtons();
    if (!outcome.ok) {
        ShowUnableToProceed(outcome.error);
        reports::ShowPrintStopped(outcome.files, gblnEnglish == -1);
    } else {
        reports::ShowPrintedFiles(outcome.files, gblnEnglish == -1);
    }
    // Tied to the number of jobs and not to success, so it also follows a print that stopped after
    // some output. A report on a single employee, with mlEmployee set, does not raise it.
    if (outcome.jobs > 0 && mblnHiddenCatgFound && mblnSomeCannotViewHidden && mlEmployee == 0)
        ShowMessage(Tr("WARNING:", "ATTENTION:"),
                    Tr("The reports you just printed include categories of attendance which some of your employees "
                       "are not allowed to see. Please make sure you don't hand out copies of these reports to the "
                       "wrong people.",
                       "Ce rapport contient des catégories d'absentéisme que certains de vos employés ne sont pas "
                       "autorisés à voir. Nous vous incitons donc à la prudence si vous comptez distribuer des copies "
                       "de ce rapport"),
                    0, 2);
}

void frmReports::cmdQuit_Click() {
    ResetVariables();
    DisconnectPassingOver(*this);
    Unload();
}

// Qt sends Escape here. Passing through cmdQuit_Click gives it the same reset and disconnect as
// the button, and nothing happens while a build, print, export or mailing has Close disabled.
void frmReports::reject() {
    // No close box: Escape closes the window only when Close could.
    if (cmdQuit->isEnabled()) cmdQuit_Click();
}

// Calls done directly and not reject, which would do nothing while Close is disabled, as it is
// when a build is cancelled. The flag is set first so that a late Form_Activate finds it.
void frmReports::Unload() {
    unloaded_ = true;
    done(QDialog::Rejected);
}

namespace reports {

void ShowUnableToProceed(const QString& errorText) {
    ShowMessage(Tr("UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
                Tr("The following error has occurred:", "L'erreur suivante est survenue:") +
                    QStringLiteral("\r\n\r\n") + errorText,
                0, 0);
}

// Built on the first call and shared from then on. The families are registered by explicit calls,
// so the registry does not depend on the order in which static objects are initialised.
ReportRegistry& reportMethods() {
    static ReportRegistry registry = [] {
        ReportRegistry built;
        RegisterListReports(built);
        RegisterAbsenteeismReports(built);
        return built;
    }();
    return registry;
}

// gsReportCommand must be set before the call. The scope members are filled before the window is
// shown, because the report is built from them soon after; the window lives on the stack until the
// modal loop ends.
void ShowReportsWindow(QWidget* parent, qint16 organization, qint32 department, qint32 group, qint32 employee) {
    frmReports window(parent);
    window.miOrganization = organization;
    window.mlDepartment = department;
    window.mlGroup = group;
    window.mlEmployee = employee;
    window.Form_Load();
    ui::prompter().showModal(window);
}

// The texts are made at each call, so they follow the current language and administrator name.
RefusalText ReportDenied() {
    return {Tr("OPERATION DENIED!", "OPÉRATION REFUSÉE!"),
            Tr("Your security profile does not allow you to generate this report! If you wish to have your security "
               "profile modified, please see your system administrator (",
               "Votre profil de sécurité ne vous autorise pas à générer ce rapport! Si vous souhaitez apporter des "
               "modifications à votre profil de sécurité, veuillez vous adresser à votre administrateur du système (") +
                gsAdministratorName + Tr(") about it.", ") à ce sujet.")};
}

}  // namespace reports
