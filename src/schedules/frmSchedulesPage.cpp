// The schedule window's web page: saved where the user chooses, then
// published: uploaded in the connection dialog, looked at in the page
// viewer and its address mailed to the schedule's unit.
#include "schedules/frmSchedules.h"

#include "core/Environment.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "mail/frmTargettedEMail.h"
#include "schedules/SchedulePage.h"
#include "schedules/frmConnect.h"
#include "ui/CompactFlexGrid.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"
#include "ui/frmWebAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>

using namespace modCommon;

namespace {

QString Crlf2() { return QStringLiteral("\r\n\r\n"); }

// The save dialog's folder: the program folder's "Schedule", created when
// missing, else the user's home folder.
QString ScheduleFolder() {
    // mkpath also succeeds when the folder is already there, so the home folder is used only when
    // "Schedule" can be neither found nor created.
    const QString folder = QDir(programFolder()).filePath(QStringLiteral("Schedule"));
    if (QDir().mkpath(folder)) return folder;
    return QDir::homePath();
}

void ShowSaveFailure(const QString& error) {
    ShowMessage(Tr("UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
                Tr("The following error has occurred:", "L'erreur suivante est survenue:") + Crlf2() + error, 0, 2);
}

} // namespace

// Returns true only once the page is committed to disk, and then leaves the buttons disabled: the
// caller must enable them again. On a false result they are not left disabled by this method. Both
// members are emptied first and filled as soon as a usable name is known, so after a refused
// overwrite or a failed write they still hold a path. The result, not the members, tells whether a
// page was saved.
bool frmSchedules::SaveSchedulePage() {
    msHTMLFileName.clear();
    msHTMLFilePath.clear();
    ui::FileDialogRequest request;
    request.save = true;
    request.confirmOverwrite = false;  // the question below is about the cleaned name
    request.caption = Tr("Save in", "Sauvegarder dans:");
    request.folder = QDir(ScheduleFolder())
                         .filePath(schedules::ProposedPageName(txtScheduleTitle->text(), txtScheduleScope->text(),
                                                               mlStartDate, mlEndDate));
    request.filter = QStringLiteral("html(*.html)");
    const QString chosen = ui::prompter().fileDialog(request);
    // An empty answer means no file was chosen. Both members are already empty, so nothing of an
    // earlier save remains in them.
    if (chosen.isEmpty()) return false;
    const QString name = schedules::CleanPageName(chosen);
    // A choice that is nothing but ".html" cleans to an empty name. Without this test, filePath
    // below would yield the folder itself as the file to write.
    if (name.isEmpty()) {
        ShowMessage(Tr("ERROR:", "ERREUR:"),
                    Tr("The Web page needs a name: \"", "La page Web doit porter un nom: \"") +
                        QFileInfo(chosen).fileName() +
                        Tr("\" leaves none once \".html\" is taken off. Please save the schedule again under a name.",
                           "\" n'en laisse aucun une fois \".html\" retiré. Veuillez sauvegarder l'horaire à nouveau "
                           "sous un nom."),
                    0, 0);
        return false;
    }
    // The folder comes from the path as chosen, the file name from the cleaned one. Despite its
    // name, msHTMLFileName holds the full path: for a folder "C:/Plans" and a cleaned name
    // "May.html" it becomes "C:/Plans/May.html".
    msHTMLFilePath = QFileInfo(chosen).absolutePath();
    msHTMLFileName = QDir(msHTMLFilePath).filePath(name);
    const bool english = gblnEnglish == -1;
    // The existence test uses the cleaned path, the one really written. An answer of 7 gives up
    // here, before the buttons are disabled and before the old page is touched.
    if (QFileInfo::exists(msHTMLFileName) &&
        ShowMessage(Tr("WARNING:", "ATTENTION:"),
                    msHTMLFileName + Crlf2() + Tr("This file already exists!", "Ce fichier existe déjà!") + Crlf2() +
                        Tr("Replace existing file?", "Souhaitez-vous le remplacer?"),
                    english ? 4 : 9, 2) == 7)
        return false;
    // Disabled only after the last question, so the early returns above have nothing to restore.
    SetButtons(false);
    QString error;
    {
        // The inner block ends before any failure is reported, so the wait cursor's object is gone
        // when the message box opens.
        WaitCursor wait;
        const schedules::SchedulePageTexts texts{lblScheduleTitle->text(),    txtScheduleTitle->text(),
                                                 lblScheduleScope->text(),    txtScheduleScope->text(),
                                                 lblScheduleSubtitle->text(), txtScheduleSubtitle->text()};
        // Written beside the old page and renamed over it: a failed write
        // leaves the old page whole.
        QSaveFile file(msHTMLFileName);
        // The tests stop at the first failure: after a failed open nothing is written, and after a
        // failed write commit is not called, so the temporary file is discarded when QSaveFile is
        // destroyed. The error text must be taken inside this block, while the file object still
        // exists.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(schedules::SchedulePage(*flxSchedule, texts, english, environment().today())) < 0 ||
            !file.commit())
            error = file.errorString();
    }
    if (error.isEmpty()) return true;
    ShowSaveFailure(error);
    SetButtons(true);
    return false;
}

// Runs the whole chain of save, upload, viewing and mailing. Each stage returns early when its
// condition fails, and the saved page stays on disk whichever stage ends the chain.
void frmSchedules::cmdSaveAsHTML_Click() {
    if (!SaveSchedulePage()) return;
    // Undoes the disabling left by a successful SaveSchedulePage. As a destructor it covers each
    // return below; it is declared after the save because a failed one needs no restoring.
    struct Restore {
        frmSchedules* w;
        ~Restore() { w->SetButtons(true); }
    } restore{this};
    const bool english = gblnEnglish == -1;
    // The yes/no questions below pass 4 in English and 9 in French. Their answers are compared
    // with 6 to go ahead and with 7 to decline.
    const int yesNo = english ? 4 : 9;
    // Whoever has the link reads a published page: a hidden category stays off it.
    if (mblnHiddenCategory) {
        ShowMessage(Tr("WARNING!", "ATTENTION!"),
                    Tr("The schedule you just saved contains «hidden» categories of attendance which some of your "
                       "employees are not authorized to see!",
                       "L'horaire que vous venez de sauvegarder contient des catégories d'absentéisme «dissimulées» "
                       "que certains de vos employés ne sont pas autorisés à voir!") +
                        Crlf2() +
                        Tr("In order to prevent the risk that confidential information be seen by unauthorized users, "
                           "TALLYRA will prevent you from uploading this schedule to a Web site and from e-mailing its "
                           "hyperlink.",
                           "Afin d'éviter que toute information confidentielle soit transmise aux mauvaises personnes, "
                           "TALLYRA n'autorise pas le téléchargement de cet horaire vers un site Web ni la "
                           "distribution de son hyperlien par courrier électronique."),
                    0, 2);
        // Only publishing is withheld: the page just written is kept in the chosen folder.
        return;
    }
    if (ShowMessage(Tr("PUBLISHING YOUR SCHEDULE ON THE INTERNET", "AFFICHER VOTRE HORAIRE SUR INTERNET"),
                    Tr("You have successfully saved your schedule as a Web page!",
                       "La sauvegarde de votre horaire en page Web a été effectuée!") +
                        Crlf2() +
                        Tr("TALLYRA is designed to assist you with the uploading of your schedules to any Web site. By "
                           "putting your schedules on the Internet you can make this information accessible to anyone, "
                           "anywhere at any time.",
                           "TALLYRA vous permet de télécharger vos horaires sur le site Web de votre choix. En "
                           "téléchargeant vos horaires sur un site Web, il vous est possible de donner accès à cette "
                           "information aux personnes concernées en tout temps et à partir de n'importe où.") +
                        Crlf2() +
                        Tr("Do you wish to upload the schedule you just generated to a Web site?",
                           "Souhaitez-vous télécharger l'horaire que vous venez de créer sur un site Web?"),
                    yesNo, 2) == 7)
        return;
    // These are globals that outlive this call. An address or URL left from an earlier upload
    // would pass the isEmpty tests below and let the chain go on without a new one.
    for (QString* s : {&gsUploadAddress, &gsUploadUsername, &gsUploadPassword, &gsUploadFolder, &gsUploadURL}) s->clear();
    mblnFileWasUploaded = false;
    {
        // The dialog gets the page's full path, its folder and a pointer to this window's flag.
        // The outcome therefore remains readable after the dialog is destroyed at the end of the
        // block.
        frmConnect upload(this);
        upload.msFileName = msHTMLFileName;
        upload.msFilePath = msHTMLFilePath;
        upload.mblnFileWasUploaded = &mblnFileWasUploaded;
        ui::prompter().showModal(upload);
    }
    // Cleared as soon as the dialog has closed and before the first return after it, so the
    // password does not linger in the global on any path. The other upload values are kept for the
    // steps below.
    gsUploadPassword.clear();
    if (gsUploadAddress.isEmpty()) return;
    // The flag is tested first, so the question appears only after a completed upload. Without
    // one, control falls through to the test on gsUploadURL, which returns.
    if (mblnFileWasUploaded &&
        ShowMessage(Tr("UPLOAD COMPLETED!", "TÉLÉCHARGEMENT COMPLÉTÉ!"),
                    Tr("Your schedule has been uploaded to the designated Web site. Do you wish to see it?",
                       "Votre horaire a été téléchargé vers le site Web spécifié. Aimeriez-vous voir cette page Web?"),
                    yesNo, 2) == 6) {
        {
            // The modal viewer is closed and destroyed before the next question, which asks the
            // user what was seen in it.
            frmWebAccess viewer(this);
            ui::prompter().showModal(viewer);
        }
        // A completed upload proves only that the file reached the server, not that the web
        // address leads to it, so the user is asked to confirm. gsWebAddress is not set in this
        // method; it is read here after the viewer has closed.
        if (ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
                        Tr("The fact that your schedule was successfully uploaded to a Web server is no garantee that "
                           "you were just able to see it. You may have inadvertently specified the wrong Web address "
                           "(URL) to the location of your schedule.",
                           "Le fait que vous votre horaire ait été téléchargé avec succès sur le serveur de votre choix "
                           "ne veut pas nécessairement dire que vous venez de voir la page Web correspondante. Il se "
                           "peut que l'adresse Internet (URL) que vous avez spécifiée contienne des erreurs.") +
                            Crlf2() +
                            Tr("Were you able to see your schedule at the following address?",
                               "Vous a-t-il été possible de voir l'horaire que vous avez téléchargé à l'adresse "
                               "suivante?") +
                            QStringLiteral("\r\n") + gsWebAddress,
                        yesNo, 2) == 7) {
            ShowMessage(Tr("WARNING:", "ATTENTION:"),
                        Tr("Because the hyperlink you specified did not open your schedule on the Internet, that "
                           "hyperlink will not automatically be e-mailed to your employees!",
                           "En raison du fait que l'hyperlien que vous avez spécifié ne vous a pas conduit à votre "
                           "horaire sur Internet, cet hyperlien ne sera pas transmis à vos employés par courrier "
                           "électronique!") +
                            Crlf2() +
                            Tr("Please try saving your schedule again and, when prompted to upload it to the server of "
                               "your choice, make sure to specify the proper Web address.",
                               "Veuillez re-sauvegarder votre horaire et, lorsque l'on vous demandera de le "
                               "télécharger sur le serveur de votre choix, assurez-vous de spécifier la bonne adresse "
                               "Internet (URL)."),
                        0, 0);
            // Emptying the URL is what stops the mailing: the test just below returns on it, and
            // no separate flag is needed.
            gsUploadURL.clear();
        }
    }
    // Declining to view the page also leads here. The address is then unconfirmed, but the link is
    // still offered for mailing if the URL is not empty.
    if (gsUploadURL.isEmpty() || !mblnFileWasUploaded) return;
    // The flag is used up before the mail question, so it no longer reports this upload once the
    // method ends, whatever the answer.
    mblnFileWasUploaded = false;
    // Mailing starts only on an answer of 6. The call passes the schedule's organization,
    // department and group; the link itself is not among its arguments.
    if (ShowMessage(Tr("E-MAIL SCHEDULE HYPERLINK:", "TRANSMISSION DE L'HYPERLIEN DE VOTRE HORAIRE:"),
                    Tr("Do you wish to e-mail the hyperlink to your schedule to the people of your choice?",
                       "Souhaitez-vous envoyer l'hyperlien conduisant à l'horaire que vous venez de créer à vos "
                       "employés?"),
                    yesNo, 2) == 6)
        frmTargettedEMail::SendScheduleLink(miOrganization, mlDepartment, mlGroup, this);
}
