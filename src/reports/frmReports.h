#pragma once
// The report window: runs the one report command the main window chose,
// holds the whole report in its grid, and prints it, saves it as text or
// mails every employee his own section. The report methods of the families
// register by command text (reportMethods) and work on the window's public
// members and working values.
#include "reports/PickerCallers.h"
#include "reports/ReportCommands.h"
#include "reports/ListReport.h"
#include "reports/MailingFolder.h"
#include "reports/ReportGrid.h"
#include "reports/ReportRun.h"
#include "reports/ReportTextExport.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace reports {
class ReportGridView;
}

class frmReports : public QDialog,
                   public DataWindow,
                   public pickers::ReportMembers,
                   public reports::ReportRun,
                   public reports::ListReportHost {
    Q_OBJECT
public:
    explicit frmReports(QWidget* parent = nullptr);
    ~frmReports() override;

    QLabel* lblReportTitle;
    QLineEdit* txtReportTitle;
    QLabel* lblReportScope;
    QLineEdit* txtReportScope;
    QLabel* lblReportSubtitle;
    QLineEdit* txtReportSubtitle;
    QFrame* Shape1;
    QFrame* Shape2;
    reports::ReportGridView* flxReports;
    QLabel* txtProgress;
    QPushButton* cmdPrint;
    QPushButton* cmdExport;
    QPushButton* cmdEMail;
    QPushButton* cmdQuit;

    // Public members beside the pickers' answers (ReportMembers).
    qint32 mlCategory = 0;
    QString msMessage;

    // The comment choice of the last print (the walk keeps its own state).
    bool mblnPrintComments = true;

    // State of one mailing.
    QString msHTMLFilePath;
    qint32 mlEMailRow = 0;
    QString msEMailAddress;
    QString msEMailEmployee;

    // The report as its methods build it and the outputs read it.
    reports::ReportGrid& grid() { return grid_; }
    const reports::ReportGrid& grid() const { return grid_; }

    void Form_Load();
    void Form_Activate();
    void ResetVariables();
    // The first step of every report method: the year's employee list
    // brought up to date and the work lists sized. False (and the report
    // cancelled) when a read failed; the error has been shown.
    bool ReportPreparation() override;
    void AddMergedRow(reports::RowKind kind = reports::RowKind::Heading) override;
    // Run by each report method once its scope is known: the scope member
    // must lie in the user's read reach, or the report is refused and
    // cancelled. False when refused.
    bool ScopeInReach() override;
    void cmdPrint_Click();
    void cmdExport_Click();
    void cmdEMail_Click();
    // The page of the section whose e-mail row is mlEMailRow, at msHTMLFilePath.
    void WriteHTMLReport();
    void cmdQuit_Click();

    // The window was unloaded (a cancelled report, or Close).
    bool unloaded() const { return unloaded_; }
    // The buttons a built report offers; printing, saving and mailing give
    // them back when they end.
    void RestoreButtons();
    void DisableButtons();
    // The buttons by the rules, once the report method has returned.
    void SetButtonsAfterReport();

    // What a list report is handed (ListReportHost).
    DataWindow& Data() override { return *this; }
    reports::ReportGrid& Grid() override { return grid_; }
    reports::ReportRun& Run() override { return *this; }
    pickers::ReportMembers& Members() override { return *this; }
    void AskCriteria() override;
    void AskPeriod() override;
    void WriteHeadings(const reports::ReportHeadings& headings) override;
    void Progress(const QString& text) override;
    int XWidth() override;
    void ShowFailure(const QString& errorText) override;

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void Unload();
    void ShowHiddenCategoryWarning();
    void ShowProgress(int section, int sections);
    // Sends the section being mailed; false when the mailing must end (the
    // failure has been shown). A system mailer failure asks for the section
    // again through the relay (mblnRetrySection).
    bool SendSection();
    // The three heading lines as the report method wrote them.
    reports::ReportHeadings Headings() const;

    reports::ReportGrid grid_;
    reports::ReportButtons buttons_;
    bool unloaded_ = false;
    bool activationQueued_ = false;
    bool mblnRetrySection = false;
    // The folder of this mailing's pages: another run of the program in
    // the same program folder mails pages of the same name.
    std::unique_ptr<reports::MailingFolder> mailingFolder_;
    pickers::OpenCaller<pickers::ReportMembers> caller_;
};

namespace reports {

// The report methods of the families built so far, by exact command text.
ReportRegistry& reportMethods();

// Opens the report window for the command in gsReportCommand with the
// menu's presets, as the main window's report items do.
void ShowReportsWindow(QWidget* parent, qint16 organization, qint32 department, qint32 group, qint32 employee);

// The refusal the report menus give when the user's rights do not allow a report.
struct RefusalText {
    QString title;
    QString text;
};
RefusalText ReportDenied();

// "UNABLE TO PROCEED:" with the error's number and description.
void ShowUnableToProceed(const QString& errorText);

}  // namespace reports
