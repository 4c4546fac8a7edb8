// The report window's text export and mailing: both read the finished grid
// and give the window its buttons back on every way out.
#include "reports/frmReports.h"

#include "core/PrivateFiles.h"
#include "core/Environment.h"
#include "core/Logs.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "mail/Mail.h"
#include "mail/SmtpMailer.h"
#include "mail/SystemMailer.h"
#include "reports/ReportHtmlPage.h"
#include "reports/ReportMailing.h"
#include "reports/frmMail.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

using namespace modCommon;

namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// The folder the save dialog opens in: Reports in the program folder, made
// when missing, or the home folder when it cannot be entered.
QString ExportFolder() {
    const QString reports = QDir(programFolder()).filePath(QStringLiteral("Reports"));
    // Whether this worked is judged by the check below, which also covers a folder that was there
    // already.
    privatefiles::MakeFolder(reports);
    const QFileInfo info(reports);
    return info.isDir() && info.isExecutable() ? reports : QDir::homePath();
}

// The file name a report title gives: a separator cannot be part of a name.
QString TitleFileName(const QString& title) {
    // A title "Absences 2023/2024" is offered as "Absences 2023-2024.txt".
    return QString(title).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".txt");
}

} // namespace

// Both early returns, no file chosen and no replacement wanted, come before the buttons are
// disabled, so they have nothing to restore.
void frmReports::cmdExport_Click() {
    ui::FileDialogRequest request;
    request.save = true;
    request.confirmOverwrite = false;  // the window asks itself
    request.caption = Tr("Save in", "Sauvegarder dans:");
    // The request's folder carries the whole path, so the dialog opens with the title's file name
    // proposed.
    request.folder = QDir(ExportFolder()).filePath(TitleFileName(txtReportTitle->text()));
    request.filter = QStringLiteral("txt(*.txt)");
    const QString file = ui::prompter().fileDialog(request);
    if (file.isEmpty()) return;
    if (QFileInfo::exists(file)) {
        const bool english = gblnEnglish == -1;
        ShowMessage(Tr("WARNING:", "ATTENTION:"),
                    file + kCrLf2 + Tr("This file already exists!", "Ce fichier existe déjà!") + kCrLf2 +
                        Tr("Replace existing file?", "Souhaitez-vous le remplacer?"),
                    english ? 4 : 9, 2);
        // Only Yes goes on; any other result leaves the existing file as it is.
        if (giMessageResult != 6) return;
    }
    DisableButtons();
    QString error;
    {
        // The inner block ends the wait cursor before an error message can appear.
        WaitCursor wait;
        const reports::ReportHeadings headings = Headings();
        // Written as it is made: the copy of a large office's year is never
        // held whole in memory.
        if (QFileInfo::exists(file) && !QFile::remove(file))
            error = Tr("Path/File access error", "Erreur d'accès au chemin ou au fichier");
        else
            reports::saveReportText(file, grid_, headings, gblnEnglish == -1, environment().today(),
                                    [this](int section, int sections) { ShowProgress(section, sections); }, &error);
        txtProgress->setVisible(false);
    }
    RestoreButtons();
    if (!error.isEmpty()) reports::ShowUnableToProceed(QStringLiteral("75: ") + error);
}

// Writes the page for the section at mlEMailRow, so the caller sets that row and msEMailEmployee
// first. The folder is made with the first page and kept for the rest of the mailing.
void frmReports::WriteHTMLReport() {
    // The new name is worked out from the last one, which ResetVariables empties when the window
    // closes.
    gsReportFileName = reports::reportPageFileName(gsReportFileName);
    if (!mailingFolder_) mailingFolder_ = std::make_unique<reports::MailingFolder>(programFolder());
    // Under the page's own name: it is the attachment's.
    msHTMLFilePath = mailingFolder_->valid() ? mailingFolder_->filePath(gsReportFileName)
                                             : QDir(programFolder()).filePath(gsReportFileName);
    reports::ReportPageInputs in;
    in.fileName = gsReportFileName;
    in.subtitleLabel = lblReportSubtitle->text();
    in.subtitle = txtReportSubtitle->text();
    in.employee = msEMailEmployee;
    // Column 0 is a real column, so -1 stands for no comment column.
    in.commentColumn = mblnCommentColumn ? miCommentColumn : -1;
    const QByteArray page =
        reports::reportHtmlPage(grid_, mlEMailRow, in, gblnEnglish == -1, environment().today());
    // A page that cannot be written is found missing when it is attached.
    QFile::remove(msHTMLFilePath);
    reports::writeReportFile(msHTMLFilePath, page, nullptr);
}

// True means the mailing may go on, not that the message went out: the caller must also look at
// mblnRetrySection.
bool frmReports::SendSection() {
    mail::Message message{msEMailAddress, gsReportFileName, msMessage, msHTMLFilePath};
    ResumeNext step;
    if (gblnUseMailComponent == 0) {
        // The address already chosen as usable, with the type the system mailer path gives it.
        message.recipient = QStringLiteral("SMTP:") + mail::PlainAddress(msEMailAddress);
        if (step.PassOver([&] { mail::SendThroughSystemMailer(glMAPISession, message, false); })) return true;
        // Logged, then the same section goes again through the relay.
        ResumeNext().PassOver([&] { LogEMailError(windowName(), 0, step.Text()); });
        // The switch outlasts this section, so the repeat and the sections after it go through the
        // relay without trying the system mailer again.
        gblnUseMailComponent = -1;
        mblnRetrySection = true;
        return true;
    }
    if (step.PassOver([&] {
            // Opened here as well, because a mailing that began with the system mailer may reach
            // the relay only now.
            OpenMailer();
            mail::SmtpMailItem& item = mail::MailObjectOf<mail::SmtpMailItem>(gvMailItem);
            item.message = message;
            item.Send();
        }))
        return true;
    mail::TellRelayFailure(windowName(), step.Number(), step.Text(), msEMailAddress);
    return false;
}

// Walks the grid once and sends each section with a usable address, one page at a time. A failure
// ends the walk, but cleanup, buttons and the closing summary still follow.
void frmReports::cmdEMail_Click() {
    const qint32 withAddress = reports::MailableSections(grid_);
    // With 20 employees in the report and 17 mailable sections, the warning speaks of 3.
    if (mlEmployeesInReport > withAddress) {
        const bool english = gblnEnglish == -1;
        ShowMessage(Tr("WARNING:", "ATTENTION:"),
                    QString::number(mlEmployeesInReport - withAddress) +
                        Tr(" of the employees included in this grid do not have an e-mail address! If you proceed "
                           "with this operation, those employees will not receive their report by e-mail.",
                           " des employés apparaissant dans cette grille n'ont pas de courriel! Si vous allez de "
                           "l'avant avec cette opération, ces employés ne recevront pas leur rapport.") +
                        kCrLf2 +
                        Tr("Proceed anyway?", "Souhaitez-vous malgré tout procéder à l'envoi des rapports par "
                                              "courrier électronique?") +
                        kCrLf2 +
                        Tr("NOTE: If you decide to proceed with the sending of the reports by e-mail, a list of the "
                           "employees who do not have an e-mail address will be displayed to you at the end of the "
                           "process.",
                           "N.B.: Si vous décidez d'aller de l'avant avec l'envoi du rapport par courrier "
                           "électronique, une liste des employés à qui le rapport n'aurait pas été envoyé vous sera "
                           "affichée à la fin du processus."),
                    english ? 4 : 9, 2);
        if (giMessageResult == 7) return;
    }
    // The dialog writes into this member only on OK, so emptying it first lets an empty text below
    // mean that the user cancelled.
    msMessage.clear();
    {
        frmMail dialog(msMessage, this);
        dialog.Form_Load();
        ui::prompter().showModal(dialog);
    }
    if (msMessage.isEmpty()) return;
    if ((gblnUseMailComponent == 0 && glMAPISession == 0) || gblnUseMailComponent == -1) OpenMailer();

    DisableButtons();
    QString missing;
    bool failed = false;
    int sent = 0;
    mblnRetrySection = false;
    // Emptied so that the cleanup at the end removes only a page this mailing has named.
    msHTMLFilePath.clear();
    {
        WaitCursor wait;
        const int sections = reports::SectionCount(grid_);
        int section = 0;
        // An e-mail row follows its section's heading, from which the name is read at i - 1.
        for (int i = 2; i < grid_.rowCount(); ++i) {
            msEMailAddress.clear();
            if (grid_.kind(i) != reports::RowKind::EMail) continue;
            const QString name = reports::headingName(grid_.text(i - 1, 0));
            // A section without a usable address is still counted in the progress, and its name is
            // kept for the closing summary.
            if (!reports::UsableAddress(grid_.text(i, 0))) {
                missing += name + QStringLiteral("\r\n");
                ShowProgress(++section, sections);
                continue;
            }
            // A repeated section has been counted already, so the progress stays where it was.
            if (!mblnRetrySection) ShowProgress(++section, sections);
            // Cleared before the send, so that afterwards the flag speaks of this attempt alone.
            mblnRetrySection = false;
            msEMailAddress = grid_.text(i, 0);
            msEMailEmployee = name;
            mlEMailRow = i;
            WriteHTMLReport();
            if (!SendSection()) {
                failed = true;
                break;
            }
            // A section waiting for its repeat is not counted as sent; it counts when the relay
            // has taken it.
            if (!mblnRetrySection) ++sent;
            reports::PauseBetweenMessages();
            // Cancels the loop's own step, so the same row comes round again: at row 8, i drops to
            // 7 and returns to 8.
            if (mblnRetrySection) --i;
        }
        // The page goes on every way out, a failure included, with its folder.
        if (!msHTMLFilePath.isEmpty()) QFile::remove(msHTMLFilePath);
        mailingFolder_.reset();
        txtProgress->setVisible(false);
    }
    RestoreButtons();
    // After a failure the list of missing addresses covers only the sections reached before it.
    reports::ShowMailingEnded(sent, failed, missing, gblnEnglish == -1);
}
