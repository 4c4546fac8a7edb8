/*
 * Takes the export of one employee from the first question to the final notice.
 * ExportEmployeeCommand first settles pending files left in the folder last used, then has the
 * user select an employee, confirm and choose a file, and hands the collected values to
 * RunEmployeeExport. ShowResult turns the ExportRunResult that comes back into one message. The
 * Show functions build their text in English or French and pass it to ShowMessage, whose answer is
 * read from the global giMessageResult straight afterwards. Selection, timer flag, connection and
 * window callbacks all travel in ExportCommandLinks, so the order in which the command sets and
 * resets them matters.
 */
#include "employees/ExportCommand.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "employees/EmployeeExportRun.h"
#include "ui/DataWindow.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QDir>
#include <QFileInfo>

using namespace modCommon;

namespace employees {

namespace {

// Two line ends in a row, so that the parts of a message are set apart by one blank line. The
// lists in ShowSettledExports use a single line end between their entries instead.
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// The global flag counts as true at -1 alone: any other value, 1 included, gives the French texts.
// Long texts branch on this test while short ones go through Tr.
bool ExportEnglish() { return gblnEnglish == -1; }

// Asks for consent before a file is chosen, so a refusal ends the command with no control disabled
// and no export run started. The name is inserted in the middle of sentences, which is why each
// language has its own complete text and not a shared frame.
bool Confirmed(const QString& name) {
    const QString text =
        ExportEnglish()
            ? QStringLiteral("This feature of the system is to be used only in environments where each division has "
                             "its own database. If what you want to do is transfer an employee from one department to "
                             "another or from one group to another WITHIN YOUR OWN DIVISION, then you should use the "
                             "«TRANSFER» option in the «Update list of employees» program.") +
                  kCrLf2 + QStringLiteral("If you EXPORT ") + name +
                  QStringLiteral(" from your database, he/she will be deactivated and his/her employee information "
                                 "will be stored into a data file. That data file will then be used to IMPORT this "
                                 "employee into another database.") +
                  kCrLf2 + QStringLiteral("Do you really wish to export ") + name +
                  QStringLiteral(" to another database?")
            : QStringLiteral("Cette fonction du système ne doit être utilisée que dans les environnements où chaque "
                             "division a sa propre banque de données. Si vous souhaitez seulement transférer un(e) "
                             "employé(e) d'un département à un autre ou d'un groupe à un autre À L'INTÉRIEUR DE VOTRE "
                             "DIVISION, vous devriez alors utiliser l'option «TRANSFÉRER» à l'intérieur du «Programme "
                             "de mise à jour de la liste des employés».") +
                  kCrLf2 + QStringLiteral("Si vous EXPORTEZ ") + name +
                  QStringLiteral(" de votre banque de données, il/elle sera désactivé(e) et l'information qui le/la "
                                 "concerne sera inscrite dans un fichier. Ce fichier pourra ensuite être utilisé pour "
                                 "IMPORTER ") +
                  name + QStringLiteral(" dans une nouvelle banque de données.") + kCrLf2 +
                  QStringLiteral("Souhaitez-vous vraiment exporter ") + name +
                  QStringLiteral(" vers une autre banque de données?");
    // The flag is global and stays raised for this one message. It has to go back to 0 right after
    // the call, or later messages would be shown with it still set.
    gblnOutlineMessage = -1;
    ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"), text, ExportEnglish() ? 4 : 9, 2);
    gblnOutlineMessage = 0;
    // Result 7 is the one answer that stops the export here. The value is global and belongs to
    // the latest message, so nothing that shows another message may come between the call and this
    // test.
    return giMessageResult != 7;
}

// Returns the full path to write, or an empty string when no usable name came back. The caller
// treats both cases alike and ends the command without a message.
QString ChooseFile(const QString& name) {
    ui::FileDialogRequest request;
    request.save = true;
    // Leaving the dialog's own question on would ask the user twice about the same file, since
    // MayReplace asks after the name has been completed with its extension.
    request.confirmOverwrite = false;  // the command asks itself
    request.caption = Tr("Save in", "Sauvegarder dans:");
    // Despite its name, the field receives a complete path: the home directory plus a proposed
    // file name. For an employee shown as "Employee 12" that is "Employee 12.exp" in the home
    // directory.
    request.folder = QDir::home().filePath(name + QStringLiteral(".exp"));
    request.filter = QStringLiteral("exp(*.exp)");
    return AcceptedExportFile(ui::prompter().fileDialog(request));
}

// `replace` tells whether the user agreed to replace a file there.
bool MayReplace(const QString& file, bool& replace) {
    // Set before the question is put, so it is also true when the user then refuses. It has a
    // meaning for the caller only when the function returns true; there, false says that no file
    // existed at the time of this check.
    replace = QFileInfo::exists(file);
    if (!replace) return true;
    ShowMessage(Tr("WARNING:", "ATTENTION:"),
                file + kCrLf2 + Tr("This file already exists!", "Ce fichier existe déjà!") + kCrLf2 +
                    Tr("Replace existing file?", "Souhaitez-vous le remplacer?"),
                ExportEnglish() ? 4 : 9, 2);
    // Only result 6 lets the export go on over an existing file. Any other answer makes the
    // command return before the folder is remembered or the run begins.
    return giMessageResult == 6;
}

// For the plain Exported outcome. An export whose commit answer was lost but which proved to be
// saved is told by ShowAnswerLost, with the circumstances added.
void ShowSuccess(const QString& name, const QString& file) {
    const QString text =
        ExportEnglish()
            ? name + QStringLiteral(" has been deactivated in you database and his/her information has been saved in "
                                    "the following data file:") +
                  kCrLf2 + file + kCrLf2 + QStringLiteral("Make sure to transmit this data file to ") + name +
                  QStringLiteral("'s new employer as they will need it to IMPORT him/her in their own database.")
            : name + QStringLiteral(" a été désactivé(e) dans votre banque de données et l'information qui le/la "
                                    "concerne a été sauvegardée dans le fichier suivant:") +
                  kCrLf2 + file + kCrLf2 + QStringLiteral("Assurez-vous de transmettre ce fichier au nouvel employeur de ") +
                  name + QStringLiteral(" afin qu'il puisse IMPORTER cet(te) employé(e) dans sa propre banque de données.");
    ShowMessage(Tr("OPERATION SUCCESSFUL!", "OPÉRATION COMPLÉTÉE AVEC SUCCÈS!"), text, 0, 3);
}

// Tells of a FileFailed outcome, with the number and description the run reported. ShowRecordError
// does the same for RecordFailed, with a text that speaks of the record being modified.
void ShowUnableToProceed(long number, const QString& description) {
    ShowMessage(Tr("UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
                Tr("The following error has occurred:", "L'erreur suivante est survenue:") + kCrLf2 +
                    QString::number(number) + QStringLiteral(": ") + description,
                0, 2);
}

void ShowRecordError(long number, const QString& description) {
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                Tr("The following error has occurred as the selected record was being modified:",
                   "L'erreur suivante est survenue au moment où l'enregistrement sélectionné était modifié:") +
                    kCrLf2 + QString::number(number) + QStringLiteral(": ") + description + kCrLf2 +
                    Tr("Please try again and if the problem persists, contact your system administrator.",
                       "Veuillez essayer à nouveau et si le problème persiste, contactez votre administrateur du "
                       "système."),
                0, 0);
}

// Unlike the error notices above, this one has no error number: it points to the value to correct,
// so the user can find it, and states that the employee remains active.
void ShowValueRefused(const QString& name, const ExportRunResult& r) {
    // Builds the position of the refused value from the run's result. With table T, record 12 and
    // field F the English text reads "T, record 12, field F".
    const QString place = r.table + QStringLiteral(", ") + Tr("record ", "enregistrement ") +
                          QString::number(r.record) + QStringLiteral(", ") + Tr("field ", "champ ") + r.field;
    ShowMessage(Tr("UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
                Tr("The data of ", "Les données de ") + name +
                    Tr(" hold a value that the export file cannot carry (the sign «®», a line break or another "
                       "control character, or a character outside the file's character set):",
                       " contiennent une valeur que le fichier d'exportation ne peut transporter (le signe «®», un "
                       "saut de ligne ou un autre caractère de contrôle, ou un caractère hors du jeu de caractères "
                       "du fichier):") +
                    kCrLf2 + place + kCrLf2 +
                    Tr("Correct this value and export again. Nothing was written and the employee remains active.",
                       "Corrigez cette valeur et exportez à nouveau. Rien n'a été écrit et l'employé(e) demeure "
                       "actif(ve)."),
                0, 2);
}

// The employee is deactivated; his file kept its pending name.
void ShowNamingFailed(const QString& name, const QString& file, const ExportRunResult& r) {
    // Shows two paths that must not be confused: `file` is the name the user asked for, r.keptFile
    // is where the data really is now. Both are needed, because the user may have to rename the
    // one to the other by hand.
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                ExportEnglish()
                    ? name + QStringLiteral(" has been deactivated in your database, but the file that holds his/her "
                                            "information could not be given its name:") +
                          kCrLf2 + file + kCrLf2 + QString::number(r.number) + QStringLiteral(": ") + r.description +
                          kCrLf2 + QStringLiteral("The file is kept as:") + kCrLf2 + r.keptFile + kCrLf2 +
                          QStringLiteral("Give it the name above, or export to that name again: TALLYRA will then "
                                         "give it its name.")
                    : name + QStringLiteral(" a été désactivé(e) dans votre banque de données, mais le fichier qui "
                                            "contient l'information qui le/la concerne n'a pu recevoir son nom:") +
                          kCrLf2 + file + kCrLf2 + QString::number(r.number) + QStringLiteral(": ") + r.description +
                          kCrLf2 + QStringLiteral("Le fichier est conservé sous le nom:") + kCrLf2 + r.keptFile +
                          kCrLf2 +
                          QStringLiteral("Donnez-lui le nom ci-dessus, ou exportez à nouveau vers ce nom: TALLYRA "
                                         "lui donnera alors son nom."),
                0, 0);
}

// Gives the opening of all three lost-answer messages. For the two known outcomes it ends with a
// space, so the caller's sentence follows on the same line; for the unknown one it ends with a
// blank line after the error, so the caller starts a new paragraph.
QString LostAnswerLead(const ExportRunResult& r) {
    // Read back, what was found says it all: the lost answer's own words
    // (it may have been saved, look first) are told only while not known.
    if (r.outcome != ExportRunResult::Outcome::AnswerLostUnknown)
        return Tr("The connection to the database was lost as the export was being saved. ",
                  "La connexion à la banque de données a été perdue pendant l'enregistrement de l'exportation. ");
    return Tr("The connection to the database was lost as the export was being saved:",
              "La connexion à la banque de données a été perdue pendant l'enregistrement de l'exportation:") +
           kCrLf2 + QString::number(r.number) + QStringLiteral(": ") + r.description + kCrLf2;
}

// The commit's answer was lost; what the employee's row, read again, said.
void ShowAnswerLost(const QString& name, const QString& file, const ExportRunResult& r) {
    using Outcome = ExportRunResult::Outcome;
    // The three branches match the three AnswerLost outcomes that ShowResult sends here. The last
    // is a plain else, so a further outcome routed to this function would be told as unknown
    // unless it gets a branch of its own.
    if (r.outcome == Outcome::AnswerLostExported) {
        ShowMessage(Tr("OPERATION SUCCESSFUL!", "OPÉRATION COMPLÉTÉE AVEC SUCCÈS!"),
                    LostAnswerLead(r) +
                        (ExportEnglish()
                             ? QStringLiteral("Read again once connected anew, the database shows that the export "
                                              "was saved: ") +
                                   name +
                                   QStringLiteral(" has been deactivated and his/her information is in the following "
                                                  "data file:")
                             : QStringLiteral("Relue après une nouvelle connexion, la banque de données montre que "
                                              "l'exportation a été enregistrée: ") +
                                   name +
                                   QStringLiteral(" a été désactivé(e) et l'information qui le/la concerne se trouve "
                                                  "dans le fichier suivant:")) +
                        kCrLf2 + file,
                    0, 3);
    } else if (r.outcome == Outcome::AnswerLostUndone) {
        // The row still shows the employee as active, so the message names no file and asks for a
        // new export.
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    LostAnswerLead(r) +
                        (ExportEnglish()
                             ? QStringLiteral("Read again once connected anew, the database shows that the export "
                                              "was not saved: ") +
                                   name +
                                   QStringLiteral(" remains active and no export file was kept. Export him/her "
                                                  "again.")
                             : QStringLiteral("Relue après une nouvelle connexion, la banque de données montre que "
                                              "l'exportation n'a pas été enregistrée: ") +
                                   name +
                                   QStringLiteral(" demeure actif(ve) et aucun fichier d'exportation n'a été "
                                                  "conservé. Exportez-le/la à nouveau.")),
                    0, 0);
    } else {
        // Names r.keptFile and not `file`: as long as nobody knows whether the employee was
        // deactivated, the data stays under its pending name. SettleInterruptedExports gives the
        // next export the occasion to decide.
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    LostAnswerLead(r) +
                        (ExportEnglish()
                             ? QStringLiteral("The database cannot be read again to know whether ") + name +
                                   QStringLiteral(" was deactivated. His/her file is kept as:") + kCrLf2 + r.keptFile +
                                   kCrLf2 +
                                   QStringLiteral("The next export settles it: the file takes its name if the "
                                                  "employee was deactivated, and is removed otherwise.")
                             : QStringLiteral("La banque de données ne peut être relue pour savoir si ") + name +
                                   QStringLiteral(" a été désactivé(e). Son fichier est conservé sous le nom:") +
                                   kCrLf2 + r.keptFile + kCrLf2 +
                                   QStringLiteral("La prochaine exportation le réglera: le fichier recevra son nom si "
                                                  "l'employé(e) a été désactivé(e), et sera supprimé sinon.")),
                    0, 0);
    }
}

} // namespace

// An earlier export to this name had lost its rename; it now has the
// name, or is left when a file holds the name. Nothing else done.
void ShowEarlierExport(const QString& name, const QString& file, const ExportRunResult& r) {
    // Two outcomes share this notice. `left` picks the wording in two places of each language:
    // where the earlier file now is, and what the user should do next.
    const bool left = r.outcome == ExportRunResult::Outcome::EarlierExportLeft;
    // Two employees can appear in this text. r.earlierEmployee is the one whose interrupted export
    // was found under the chosen file name; `name` is the one selected just now, who has not been
    // exported and must be exported again.
    const QString what =
        ExportEnglish()
            ? QStringLiteral("An earlier export of ") + r.earlierEmployee +
                  QStringLiteral(" to this file was interrupted after he/she had been deactivated. ") +
                  (left ? QStringLiteral("His/her file cannot take its name, which another file holds:") + kCrLf2 +
                              file + kCrLf2 +
                              QStringLiteral("TALLYRA does not replace that file: his/her file is left as:") +
                              kCrLf2 + r.keptFile
                        : QStringLiteral("His/her file now has its name:") + kCrLf2 + file) +
                  kCrLf2 + name +
                  (left ? QStringLiteral(" has not been exported. Move one of the files above to another folder "
                                         "(or give his/her file its name yourself once the other is no longer "
                                         "needed), then export ") +
                              name + QStringLiteral(" again, to another file.")
                        : QStringLiteral(" has not been exported. Export him/her again, to another file if the one "
                                         "above is still to be transmitted."))
            : QStringLiteral("Une exportation antérieure de ") + r.earlierEmployee +
                  QStringLiteral(" vers ce fichier a été interrompue après sa désactivation. ") +
                  (left ? QStringLiteral("Son fichier ne peut recevoir son nom, que porte un autre fichier:") +
                              kCrLf2 + file + kCrLf2 +
                              QStringLiteral("TALLYRA ne remplace pas ce fichier: son fichier est laissé sous le "
                                             "nom:") +
                              kCrLf2 + r.keptFile
                        : QStringLiteral("Son fichier porte maintenant son nom:") + kCrLf2 + file) +
                  kCrLf2 + name +
                  (left ? QStringLiteral(" n'a pas été exporté(e). Déplacez l'un des fichiers ci-dessus vers un "
                                         "autre dossier (ou donnez vous-même son nom à son fichier quand l'autre "
                                         "n'est plus nécessaire), puis exportez ") +
                              name + QStringLiteral(" à nouveau, vers un autre fichier.")
                        : QStringLiteral(" n'a pas été exporté(e). Exportez-le/la à nouveau, vers un autre fichier "
                                         "si celui ci-dessus doit encore être transmis."));
    ShowMessage(Tr("WARNING:", "ATTENTION:"), what, 0, 2);
}

// Builds one message from the lists in `settled`, adding a section for each list that has entries.
// An empty list leaves no heading behind. SettleInterruptedExports calls it only when there is
// something to report.
void ShowSettledExports(const SettledExports& settled) {
    // The opening sentence and the title at the end both depend on settled(), so the two must keep
    // using the same test; otherwise a title announcing settled exports could stand over a text
    // that says files were merely found.
    QString text = settled.settled()
                       ? Tr("Earlier exports from this database had been interrupted. They are now settled.",
                            "Des exportations antérieures de cette banque de données avaient été interrompues. "
                            "Elles sont maintenant réglées.")
                       : Tr("Files of interrupted exports were found in the folder last used.",
                            "Des fichiers d'exportations interrompues se trouvent dans le dernier dossier utilisé.");
    if (!settled.finished.empty()) {
        text += kCrLf2 + Tr("Finished (the employee had been deactivated; the file now has its name):",
                            "Terminées (l'employé(e) avait été désactivé(e); le fichier porte maintenant son nom):");
        // Each entry pairs the finished file with the employee's name, shown as the path followed
        // by the name in brackets. Paths are converted to the separators of the platform for
        // display only.
        for (const auto& [file, name] : settled.finished)
            text += QStringLiteral("\r\n") + QDir::toNativeSeparators(file) + QStringLiteral(" (") + name +
                    QLatin1Char(')');
    }
    if (!settled.removed.isEmpty()) {
        text += kCrLf2 + Tr("Removed (the employee had not been deactivated; the unfinished file was deleted):",
                            "Supprimées (l'employé(e) n'avait pas été désactivé(e); le fichier inachevé a été "
                            "supprimé):");
        for (const QString& file : settled.removed) text += QStringLiteral("\r\n") + QDir::toNativeSeparators(file);
    }
    if (!settled.blocked.empty()) {
        text += kCrLf2 + Tr("Left as they are (the employee had been deactivated, but another file holds the name, "
                            "which TALLYRA does not replace):",
                            "Laissés tels quels (l'employé(e) avait été désactivé(e), mais un autre fichier porte le "
                            "nom, que TALLYRA ne remplace pas):");
        // The pending file is shown with its full path but the target as a bare file name, for
        // example "C:\Out\a.exp.pending-12 → a.exp", since the right-hand side is what the user
        // has to type when renaming.
        for (const auto& [pending, target] : settled.blocked)
            text += QStringLiteral("\r\n") + QDir::toNativeSeparators(pending) + QStringLiteral(" → ") +
                    QFileInfo(target).fileName();
        text += kCrLf2 + Tr("Give each its name yourself once the file that holds it has been moved elsewhere.",
                            "Donnez vous-même son nom à chacun une fois déplacé ailleurs le fichier qui le porte.");
    }
    if (!settled.unnamed.empty()) {
        text += kCrLf2 + Tr("Left as they are (the employee had been deactivated, but the file could not be given "
                            "its name):",
                            "Laissés tels quels (l'employé(e) avait été désactivé(e), mais le fichier n'a pu "
                            "recevoir son nom):");
        // Here no other file is said to be in the way, so each entry also carries the reason the
        // renaming failed. That is what sets this section apart from the blocked files above.
        for (const UnnamedExport& u : settled.unnamed)
            text += QStringLiteral("\r\n") + QDir::toNativeSeparators(u.pending) + QStringLiteral(" → ") +
                    QFileInfo(u.target).fileName() + QStringLiteral(" (") + u.why + QLatin1Char(')');
        text += kCrLf2 + Tr("Give each its name yourself once the error is mended.",
                            "Donnez vous-même son nom à chacun une fois l'erreur corrigée.");
    }
    if (!settled.undetermined.isEmpty()) {
        text += kCrLf2 + Tr("Left as they are (written by an earlier version of TALLYRA, these files do not tell "
                            "which database they come from):",
                            "Laissés tels quels (écrits par une version antérieure de TALLYRA, ces fichiers "
                            "n'indiquent pas de quelle banque de données ils proviennent):");
        for (const QString& file : settled.undetermined)
            text += QStringLiteral("\r\n") + QDir::toNativeSeparators(file);
        // For these files the decision is left to the user, who needs both halves of the advice:
        // renaming suits an employee deactivated by the export, deletion suits the other case. The
        // quoted ".pending-" must stay the same as the marker in the file pattern used by
        // SettleInterruptedExports.
        text += kCrLf2 + Tr("The number that ends each name is the employee's record number in the database that "
                            "exported him/her. If that database shows him/her deactivated by the export, remove "
                            "\".pending-\" and all that follows it from the name; otherwise delete the file.",
                            "Le nombre à la fin de chaque nom est le numéro d'enregistrement de l'employé(e) dans "
                            "la banque de données qui l'a exporté(e). Si cette banque de données le/la montre "
                            "désactivé(e) par l'exportation, retirez du nom «.pending-» et tout ce qui le suit; "
                            "sinon, supprimez le fichier.");
    }
    ShowMessage(settled.settled() ? Tr("EXPORTS SETTLED:", "EXPORTATIONS RÉGLÉES:") : Tr("WARNING:", "ATTENTION:"),
                text, 0, 2);
}

namespace {

// The pending files interrupted exports of this database left in the
// folder last used: settled before anything else, so that none outlives
// the next export. Another database's files, and those a running export
// holds, are left alone.
void SettleInterruptedExports(const ExportCommandLinks& links) {
    // This is the folder ExportEmployeeCommand stored through RememberExportFolder. Pending files
    // in any other folder are not looked for here.
    const QString folder = LastExportFolder();
    // Looks at the disk first, so that an export with nothing to settle does not connect to the
    // database here. Hidden and system files are included, or a pending file with such an
    // attribute would be passed over. A folder that no longer exists gives an empty list and ends
    // here as well.
    if (folder.isEmpty() ||
        QDir(folder).entryList({QStringLiteral("*.exp.pending-*")}, QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        return;
    // Declared outside the try block so that it survives it. When connecting or settling throws a
    // DaoError it stays empty, no notice appears, and the export goes on to the selection.
    SettledExports settled;
    links.suspendTimer = true;
    try {
        // Lives as long as the try block, so the wait cursor's scope has ended before
        // ShowSettledExports opens its message.
        WaitCursor wait;
        links.main.ConnectToDatabase();
        settled = SettlePendingExports(links.main.datAbsence.database(), folder);
    } catch (const dao::DaoError&) {
        // Left as they are, for the next export to settle.
    }
    // Placed after the catch so that a database error, too, leaves the timer running again. The
    // connection is dropped before the notice, and the command later connects anew for the run
    // itself.
    links.suspendTimer = false;
    DisconnectPassingOver(links.main);
    if (!settled.empty()) ShowSettledExports(settled);
}

// Turns each outcome of the run into its one notice. The switch has no default, which lets a
// compiler warn when a new outcome is added without a case here.
void ShowResult(const ExportCommandLinks& links, const QString& file, const ExportRunResult& r) {
    using Outcome = ExportRunResult::Outcome;
    switch (r.outcome) {
    case Outcome::Exported: ShowSuccess(links.employeeName, file); break;
    case Outcome::Denied:
        // A denied export has no message of its own in this function: the callback is told whether
        // the user was not an administrator. When no callback is set, nothing is shown.
        if (links.refused) links.refused(r.notAdministrator);
        break;
    case Outcome::ValueRefused: ShowValueRefused(links.employeeName, r); break;
    case Outcome::FileFailed: ShowUnableToProceed(r.number, r.description); break;
    case Outcome::RecordFailed: ShowRecordError(r.number, r.description); break;
    case Outcome::NamingFailed: ShowNamingFailed(links.employeeName, file, r); break;
    case Outcome::EarlierExportNamed:
    case Outcome::EarlierExportLeft: ShowEarlierExport(links.employeeName, file, r); break;
    case Outcome::AnswerLostExported:
    case Outcome::AnswerLostUndone:
    case Outcome::AnswerLostUnknown: ShowAnswerLost(links.employeeName, file, r); break;
    }
}

} // namespace

// Completes and checks the chosen name, returning an empty string for one that cannot be used.
// "report" becomes "report.exp" and "report.exp" stays as it is, but "report.one" already has a
// dot, gets no extension and is refused.
QString AcceptedExportFile(const QString& chosen) {
    if (chosen.isEmpty()) return {};
    QString file = chosen;
    // Looks at the file name alone, so a dot in a folder name does not prevent the extension from
    // being added.
    if (!QFileInfo(file).fileName().contains(QLatin1Char('.'))) file += QStringLiteral(".exp");
    const QString title = QFileInfo(file).fileName();
    // A title of four characters that ends in ".exp" has nothing before the extension. This also
    // catches a path ending in a separator, whose empty file name has just become ".exp". The
    // comparison is case-sensitive, so "report.EXP" is refused.
    if (title.size() == 4 || !title.endsWith(QLatin1String(".exp"))) return {};
    return file;
}

// Runs the steps in a fixed order: settle, select, confirm, choose, run, report, restore. Up to
// the choice of the file every refusal simply returns; once the controls are disabled there is no
// early return, so that they are enabled again at the end.
void ExportEmployeeCommand(const ExportCommandLinks& links) {
    // Clears the choice of an earlier export. Without this, closing the selection without choosing
    // would leave the former employee's number in place and the test for 0 below would let the
    // export go on with it.
    links.employeeToExport = 0;
    links.employeeName.clear();
    SettleInterruptedExports(links);

    // Raised for as long as the selection callback runs. It is reset together with the timer flag
    // before the test for 0, so that giving up the selection leaves neither of them set.
    gblnSelectEmployeeToExport = -1;
    links.suspendTimer = true;
    if (links.selectEmployee) links.selectEmployee();
    gblnSelectEmployeeToExport = 0;
    links.suspendTimer = false;
    if (links.employeeToExport == 0) return;

    if (!Confirmed(links.employeeName)) return;
    const QString file = ChooseFile(links.employeeName);
    bool replace = false;
    // The order of the two tests matters: an empty name ends the command before MayReplace could
    // ask about it.
    if (file.isEmpty() || !MayReplace(file, replace)) return;
    // Remembered before anything is written there: an export killed from
    // here on leaves its pending file where the next one looks.
    RememberExportFolder(QFileInfo(file).absolutePath());

    // The timer is held from here until the result has been shown, and the controls are disabled
    // for the same stretch, so both cover the run and its message.
    links.suspendTimer = true;
    if (links.deactivateAllControls) links.deactivateAllControls();
    ExportRunResult result;
    {
        // The inner block ends the wait cursor's scope before ShowResult opens a message. For that
        // reason `result` is declared outside it.
        WaitCursor wait;
        links.main.ConnectToDatabase();
        ExportRunRequest request;
        request.employee = links.employeeToExport;
        request.fiscalYear = giFiscalYear;
        request.file = file;
        // Passes on the user's consent from MayReplace. It is false when no file existed at that
        // check, so a file that appears in the meantime has not been agreed to.
        request.replaceExisting = replace;
        request.userId = glUserID;
        request.user = gsUserName;
        // Date and locale are taken from environment() and handed over with the request, together
        // with the globals for fiscal year and user, so the run receives them as values fixed at
        // this moment.
        request.today = environment().today();
        request.regional = environment().systemLocale();
        request.english = ExportEnglish();
        result = RunEmployeeExport(links.main.datAbsence.database(), request);
    }
    // The message comes while the timer is still held and the controls are disabled. They come
    // back only after it, and the connection is dropped last, whatever the outcome was.
    ShowResult(links, file, result);
    links.suspendTimer = false;
    if (links.activateAllowedControls) links.activateAllowedControls();
    DisconnectPassingOver(links.main);
}

} // namespace employees
