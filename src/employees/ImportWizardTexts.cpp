/*
 * Builds the wording of an employee import wizard in English or French, chosen by a flag: page
 * texts, captions, questions and error messages, and the display form of dates, rates and hours.
 * Each result depends only on the arguments, so the caller must make sure that what a message says
 * is true when it is shown. Short texts go through ImportTextPick; longer ones are joined from
 * pieces with kImportLineBreak between them. ClockText and HoursText share one hours-and-minutes
 * format and differ in how they treat zero and negative values.
 */
#include "employees/ImportWizardTexts.h"

#include "core/Environment.h"

#include <QHash>
#include <cmath>

namespace importwizard {

namespace {

// Both literals are decoded as UTF-8, so this source must stay in that encoding or the accented
// letters break. The language is picked on each call, so a caller that changes it has to ask for
// its texts again.
QString ImportTextPick(bool english, const char* en, const char* fr) {
    return QString::fromUtf8(english ? en : fr);
}

// Constructed at program start like other namespace-scope objects, so the functions that use it
// must not be called from the static initialisers of another source file, which may run earlier.
const QString kImportLineBreak = QStringLiteral("\r\n");

} // namespace

QString WindowCaption(bool e) {
    return ImportTextPick(e, "EMPLOYEE RECORD IMPORT WIZARD", "ASSISTANT À L'IMPORTATION D'UN(E) EMPLOYÉ(E)");
}
QString PageTitle(bool e) {
    return ImportTextPick(e, "IMPORTING AN EMPLOYEE RECORD FROM ANOTHER DATABASE",
                "IMPORTER UN(E) EMPLOYÉ(E) D'UNE AUTRE BANQUE DE DONNÉES");
}
QString NextCaption(bool e) { return ImportTextPick(e, "Next", "Suivant"); }
// Step5Details quotes this caption in both languages, «IMPORT» and «IMPORTER», so a change here
// must be made there too.
QString ImportCaption(bool e) { return ImportTextPick(e, "IMPORT", "IMPORTER"); }
QString PreviousCaption(bool e) { return ImportTextPick(e, "Previous", "Précédent"); }
QString CancelCaption(bool e) { return ImportTextPick(e, "Cancel", "Annuler"); }

// The two bulleted items are broken by hand and their continuation lines indented with spaces to
// sit under the text. The paragraphs around them hold no breaks and rely on the control to wrap
// them.
QString Step1Details(bool e) {
    const QString& n = kImportLineBreak;
    if (e)
        return QStringLiteral("There are two ways that TALLYRA can be implemented in an organization:") + n + n +
               QStringLiteral("  » Centralized implementation:   One database is used to store ") + n +
               QStringLiteral("      all the data for the entire organization") + n +
               QStringLiteral("  » Decentralized implementation: Each department or division ") + n +
               QStringLiteral("      has its own separate database.") + n + n +
               QStringLiteral("If your organization uses separate databases for each of its divisions or "
                              "departments, then there will come a time when you will need to transfer "
                              "employee records from one of those databases to another.") +
               n + n +
               QStringLiteral("This wizard is designed to assist you through the process of importing, in "
                              "your database, an employee record which was exported from another database.");
    return QStringLiteral("TALLYRA peut être implanté de deux façons différentes dans toute organisation:") + n + n +
           QStringLiteral("  » Implantation centralisée:   Une banque de données centrale") + n +
           QStringLiteral("     emmagasine l'information de l'organisation toute entière.") + n +
           QStringLiteral("  » Implantation décentralisée: Chaque département ou division") + n +
           QStringLiteral("     a sa propre banque de données.") + n + n +
           QStringLiteral("Si votre organisation a opté pour une implantation décentralisée et que "
                          "chaque division ou département a sa propre banque de données, il arrivera "
                          "inévitablement que vous deviez transférer un(e) employé(e) d'une division à "
                          "une autre donc, d'une banque de données à une autre.") +
           n + n +
           QStringLiteral("Cet assistant vous guide à travers les étapes de l'importation, dans votre "
                          "banque de données, d'un(e) employé(e) qui aurait été préalablement exporté(e) "
                          "d'une autre banque de données.");
}

QString Step2Description(bool e) {
    return ImportTextPick(e, "REVIEWING EMPLOYEE INFORMATION", "RÉVISION DE L'INFORMATION CONCERNANT L'EMPLOYÉ(E)");
}
QString Step2Details(bool e) {
    return ImportTextPick(e,
                "The following information was retrieved from the specified data file. Please review it and "
                "perform any corrections you may deem appropriate.",
                "L'information suivante a été extraite du fichier spécifié. Veuillez réviser cette information et "
                "effectuer les corrections qui pourraient s'avérer nécessaires.");
}
QString Step3Description(bool e) {
    return ImportTextPick(e, "SPECIFYING WHERE THE EMPLOYEE WORKS", "SPÉCIFIER LE LIEU DE TRAVAIL DE L'EMPLOYÉ(E)");
}
// The names are joined in rather than put through arg(), so a name that happens to contain "%1" is
// shown as it stands.
QString Step3Details(const QString& names, bool e) {
    return e ? QStringLiteral("You must now specify where ") + names + QStringLiteral(" works...")
             : QStringLiteral("Vous devez maintenant spécifier où ") + names + QStringLiteral(" travaille...");
}
QString Step4Description(bool e) {
    return ImportTextPick(e, "MATCHING CATEGORIES OF ATTENDANCE",
                "RELIER LES CATÉGORIES DE LA BANQUE DE DONNÉES SOURCE À VOS PROPRES CATÉGORIES");
}
// Two paragraphs parted by a blank line. The second tells the user that categories were already
// matched by name, so the matching must have run before this page is shown.
QString Step4Details(const QString& names, bool e) {
    const QString n2 = kImportLineBreak + kImportLineBreak;
    if (e)
        return QStringLiteral("The grid below contains the categories of attendance that were in use where ") +
               names +
               QStringLiteral(" used to work as well as his/her entitlement for each of those category.") + n2 +
               QStringLiteral("To the extent possible, TALLYRA has matched for you the names of the categories "
                              "from the SOURCE database with the corresponding names in your own database. If "
                              "you wish to specify your own match for any of the categories listed in the grid, "
                              "just click on the corresponding row.");
    return QStringLiteral("La grille ci-dessous contient les catégories d'absentéisme en vigueur là où ") + names +
           QStringLiteral(" travaillait ainsi que le temps qui lui était alloué annuellement pour chacune de ces "
                          "catégories.") +
           n2 +
           QStringLiteral("Dans la mesure du possible, TALLYRA a effectué le rapprochement entre le nom des "
                          "catégories de la banque de données source et le nom de vos propres catégories. Pour "
                          "effectuer vos propres rapprochements, il vous suffit de cliquer sur les catégories "
                          "concernées");
}
// The button named in the text must carry the wording of ImportCaption for the same language.
QString Step5Details(const QString& names, bool e) {
    return e ? QStringLiteral("You are now ready to import ") + names +
                   QStringLiteral(" into your own database. Click «IMPORT» to complete this operation.")
             : QStringLiteral("Vous êtes maintenant prêt(e) à importer ") + names +
                   QStringLiteral(" dans votre propre banque de données. Cliquez sur «IMPORTER» afin de compléter "
                                  "cette information.");
}
// Heading and explanation form one string of two lines, so both fit in a single label.
QString WorkScheduleHeading(bool e) {
    return e ? QStringLiteral("***  WORK SCHEDULE  ***") + kImportLineBreak +
                   QStringLiteral("This information can only be updated after you have imported the employee record")
             : QStringLiteral("***  HORAIRE DE TRAVAIL  ***") + kImportLineBreak +
                   QStringLiteral("Cette information ne pourra être mise à jour qu'après que vous ayiez importé "
                                  "l'employé(e)");
}

// Looks a caption up by the name of its control. The comparison is exact, including case, so
// renaming a control means changing its key here; an unknown name gets the text of a
// default-constructed Bilingual and raises no error.
QString ReviewCaption(const char* control, bool e) {
    // Built on the first call and kept for later ones. Each entry holds both languages, so a
    // change of language does not need a new table.
    static const QHash<QString, Bilingual> captions = {
        {"lblFamilyName", {"Last name", "Nom de famille"}},
        {"lblFirstName", {"First name", "Prénom"}},
        {"lblID", {"ID", "ID"}},
        {"lblAddress", {"Address", "Adresse"}},
        {"lblCity", {"City", "Ville"}},
        {"lblStateProvince", {"State / Province", "Province / État"}},
        {"lblCountry", {"Country", "Pays"}},
        {"lblPostalCode", {"Postal code / Zip", "Code postal / Zip"}},
        {"lblHourlyRate", {"Hourly rate", "Taux horaire"}},
        {"lblPhoneHome", {"Phone (home)", "Tél. (résidence)"}},
        {"lblPhoneWork", {"Phone (work)", "Tél. (bureau)"}},
        {"lblDateOfBirth", {"Date of birth", "Date de naissance"}},
        {"lblDateOfHire", {"Date of hire", "Date d'embauche"}},
        {"lblEMail", {"E-mail", "E-mail"}},
        {"lblStartTime_FirstHalf", {"Start time  -  First half", "Heure de début  -  Première moitiée"}},
        {"lblEndTime_FirstHalf", {"End time  -  First half", "Heure de fin  -  Première moitiée"}},
        {"lblStartTime_SecondHalf", {"Start time  -  Second half", "Heure de début  -  Seconde moitiée"}},
        {"lblEndTime_SecondHalf", {"End time  -  Second half", "Heure de fin  -  Seconde moitiée"}},
        // The employee window's caption for the same hours.
        {"lblDailyTotals", {"Total hours worked daily", "Total des heures travaillées quotidiennement"}},
    };
    return captions.value(QLatin1String(control)).text(e);
}

// Sunday comes first, the same order as the hoursWorked and schedule arrays of the export, so one
// day index serves for both: 2 is "TUE" or "MAR".
QStringList DayCaptions(bool e) {
    return e ? QStringList{"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}
             : QStringList{"DIM", "LUN", "MAR", "MER", "JEU", "VEN", "SAM"};
}

// The captions are in column order, and both languages must keep the same five positions.
QStringList GridCaptions(bool e) {
    if (e)
        return {"Name of the category in the SOURCE database", "Employee annual entitlement", "Carried over",
                "Total entitlement", "Name of the category in this database"};
    return {QStringLiteral("Nom de la catégorie dans la banque de données SOURCE"),
            QStringLiteral("Temps alloué annuellement"), QStringLiteral("Solde reporté"),
            QStringLiteral("Total du temps alloué"), QStringLiteral("Nom de la catégorie dans cette banque de données")};
}

QString FileDialogTitle(bool e) {
    return ImportTextPick(e, "Please specify the location of the file to be imported:",
                "Veuillez spécifier où se trouve le fichier à être importé:");
}

// Lists the unmatched categories one to a line, in the order given. An empty list would still
// produce the warning, only without names, so the caller should ask only when something is
// unmatched.
Message UnmatchedWarning(const QString& first, const QString& family, const QStringList& names, bool e) {
    QString list;
    // Each name brings its own line break, so the single break added after the list is enough to
    // leave a blank line before the question.
    for (const QString& name : names) list += QStringLiteral(" - ") + name + kImportLineBreak;
    const QString n2 = kImportLineBreak + kImportLineBreak;
    if (e)
        return {QStringLiteral("WARNING!"),
                QStringLiteral("The following categories of attendance which were in use where ") + first + " " +
                    family + QStringLiteral(" used to work have not been matched with your own categories of attendance:") +
                    n2 + list + kImportLineBreak + QStringLiteral("Proceed anyway?")};
    return {QStringLiteral("WARNING!"),
            QStringLiteral("Les catégories d'absentéisme suivantes qui étaient en vigueur là où ") + first + " " +
                family + QStringLiteral(" travaillait n'ont été associées à aucune de vos catégories:") + n2 + list +
                kImportLineBreak + QStringLiteral("Souhaitez-vous tout-de-même continuer?")};
}

// The text reports a match on the first and family name only, and leaves the decision to the user,
// as two people may share a name.
Message DuplicateQuestion(const QString& first, const QString& family, bool e) {
    if (e)
        return {QStringLiteral("CONFIRM:"), QStringLiteral("You already have a ") + first + " " + family +
                                                QStringLiteral(" in your database! Proceed anyway?")};
    return {QStringLiteral("VEUILLEZ CONFIRMER:"),
            QStringLiteral("Vous avez déjà un(e) ") + first + " " + family +
                QStringLiteral(" dans votre banque de données! Souhaitez-vous continuer?")};
}

// The question stands alone when nothing is left out; otherwise a second paragraph gives the
// number of attendance records that will be skipped and the two possible reasons. The count covers
// both reasons together, so it must be computed after the categories are matched.
Message Confirmation(const QString& first, const QString& family, int linesLeftOut, bool e) {
    Message m;
    if (e) {
        m = {QStringLiteral("CONFIRM:"), QStringLiteral("Import ") + first + " " + family +
                                             QStringLiteral(" in your own database?")};
        // arg() is applied to the added sentence alone, before it is appended, so a "%1" inside
        // the employee's name cannot take the place of the count. With 3 the paragraph starts "3
        // attendance record(s)".
        if (linesLeftOut > 0)
            m.text += kImportLineBreak + kImportLineBreak +
                      QStringLiteral("%1 attendance record(s) of the file will not be imported: they lie outside the "
                                     "displayed fiscal year or their category is not matched.")
                          .arg(linesLeftOut);
    } else {
        m = {QStringLiteral("VEUILLEZ CONFIRMER:"), QStringLiteral("Souhaitez-vous procéder à l'importation de ") +
                                                        first + " " + family +
                                                        QStringLiteral(" dans votre banque de données?")};
        if (linesLeftOut > 0)
            m.text += kImportLineBreak + kImportLineBreak +
                      QStringLiteral("%1 enregistrement(s) d'absentéisme du fichier ne seront pas importés: ils sont "
                                     "hors de l'année financière affichée ou leur catégorie n'est pas reliée.")
                          .arg(linesLeftOut);
    }
    return m;
}

// The import is reported as done in either case; `loginDropped` only adds a paragraph saying that
// the employee came in without his login name and needs a new one.
Message Completed(bool loginDropped, bool e) {
    Message m{ImportTextPick(e, "OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
              ImportTextPick(e, "The new employee has been imported in your database.",
                   "Le nouvel employé a été importé dans votre banque de données.")};
    if (loginDropped)
        m.text += kImportLineBreak + kImportLineBreak +
                  ImportTextPick(e,
                       "His login name from the file is already in use, reserved or cannot be typed at the login: "
                       "he was imported without a login name. Give him one in the employee window.",
                       "Son nom d'usager du fichier est déjà utilisé, réservé ou ne peut pas être tapé à l'ouverture "
                       "de session: il a été importé sans nom d'usager. Attribuez-lui-en un dans la fenêtre des "
                       "employés.");
    return m;
}

// Takes the error's number and description as they are; the description is not translated here, so
// the caller passes it in the language wanted.
Message ImportError(long number, const QString& description, bool e) {
    const QString n2 = kImportLineBreak + kImportLineBreak;
    // The error stands as a paragraph of its own: number 3021 gives a blank line, "3021: " with
    // the description, and another blank line.
    const QString middle = n2 + QString::number(number) + QStringLiteral(": ") + description + n2;
    if (e)
        return {QStringLiteral("AN ERROR HAS OCCURRED:"),
                QStringLiteral("The following error has occurred as the employee record was being imported in your "
                               "database:") +
                    middle +
                    QStringLiteral("Please try again and if the problem persists, contact your system administrator.")};
    return {QStringLiteral("UNE ERREUR EST SURVENUE:"),
            QStringLiteral("L'erreur suivante est survenue au moment où le nouvel employé était importé dans votre "
                           "banque de données:") +
                middle +
                QStringLiteral("Veuillez essayer à nouveau et si le problème persiste, contactez votre "
                               "administrateur du système.")};
}

// For the one case where the outcome is unknown: the connection failed during the save and the
// database could not be read again. It must not be used when the import is known to have failed,
// which is what ImportError is for. The advice to import again rests on the wizard looking for the
// employee before it writes him, so that search must be kept.
Message LostAnswerUnknown(long number, const QString& description, bool e) {
    const QString n2 = kImportLineBreak + kImportLineBreak;
    return {ImportTextPick(e, "AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
            ImportTextPick(e, "The connection to the database was lost as the import was being saved:",
                           "La connexion à la banque de données a été perdue pendant l'enregistrement de "
                           "l'importation:") +
                n2 + QString::number(number) + QStringLiteral(": ") + description + n2 +
                ImportTextPick(e, "The database cannot be read again to know whether the new employee has arrived. "
                                  "Import him again from this window once the database can be reached: it looks "
                                  "for him first and never writes him twice.",
                               "La banque de données ne peut être relue pour savoir si le nouvel employé est "
                               "arrivé. Importez-le à nouveau à partir de cette fenêtre lorsque la banque de "
                               "données pourra être jointe: elle le cherche d'abord et ne l'inscrit jamais deux "
                               "fois.")};
}

Message NoPlace(bool e) {
    return {ImportTextPick(e, "ERROR!", "ERREUR!"),
            ImportTextPick(e, "Please specify, on the work location page, the organization where the employee will work.",
                 "Veuillez spécifier, à la page du lieu de travail, l'organisation où l'employé(e) travaillera.")};
}

// The text says that nothing was imported and that the page now shows the current locations. The
// caller therefore has to have written nothing, or undone it, and to reload the list of locations.
Message PlaceChanged(bool e) {
    return {ImportTextPick(e, "OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
            ImportTextPick(e,
                           "The work location you chose was changed or deactivated at another workstation since it "
                           "was shown. Nothing has been imported: the work location page shows the locations as they "
                           "are now; please choose the employee's work location again.",
                           "Le lieu de travail que vous avez choisi a été modifié ou désactivé à un autre poste depuis "
                           "son affichage. Rien n'a été importé : la page du lieu de travail montre les lieux tels "
                           "qu'ils sont maintenant; veuillez choisir de nouveau le lieu de travail de l'employé(e).")};
}

// One text covers two causes, a category deactivated and one no longer used by the department. As
// with PlaceChanged, nothing may have been written when it is shown.
Message MatchedCategoryGone(const QString& category, bool e) {
    return {ImportTextPick(e, "OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
            (e ? QStringLiteral("The category «%1» was deactivated, or is no longer used by the chosen department, at "
                                "another workstation since this wizard listed it. Nothing has been imported: please "
                                "match its lines with another category.")
               : QStringLiteral("La catégorie «%1» a été désactivée, ou n'est plus utilisée par le département "
                                "choisi, à un autre poste depuis que cet assistant l'a affichée. Rien n'a été "
                                "importé : veuillez associer ses lignes à une autre catégorie."))
                .arg(category)};
}

// The limits are written out in both texts, so a change to the range of rates accepted has to be
// repeated here.
Message RateOutOfRange(bool e) {
    return {ImportTextPick(e, "ERROR!", "ERREUR!"),
            ImportTextPick(e, "Please correct the hourly rate: it must be a number from 0.00 to 99999.99.",
                           "Veuillez corriger le taux horaire: il doit être un nombre de 0.00 à 99999.99.")};
}

// Gives the same year-month-day form in both languages, which is why it takes no language flag.
QString DateText(qint32 day) {
    // 0 stands for "no date" and must be caught first, since as a day number it would otherwise be
    // turned into a real date. Negative numbers are earlier dates and go on to the conversion.
    if (day == 0) return QString();
    return dateFromDayNumber(day).toString(QStringLiteral("yyyy-MM-dd"));
}

// For display only: it rounds to two decimals, so 12.3456 becomes "12.35" and the text cannot give
// the stored rate back. The function of the same name in exportfile keeps up to 15 digits instead.
QString RateText(double rate) {
    // Zero is set apart because the padded format below would show it as "00.00".
    if (rate == 0) return QStringLiteral("0.00");
    // The width of 5 counts the point and the decimals, so at least two digits precede the point:
    // 7.5 gives "07.50", and 1234.5 simply takes more room as "1234.50".
    return QString::asprintf("%05.2f", rate);
}

namespace {

// Whole hours and minutes of a finite value of 0 or more, the hours in as
// many digits as the value takes: no stored value overflows them.
QString HoursAndMinutes(double value) {
    double whole = std::floor(value);
    // Rounding, not cutting, makes up for values that were stored in single precision: 7.1 hours
    // is held as slightly less, its minutes come to about 5.99999, and rounding still gives 07:06.
    double minutes = std::round((value - whole) * 60.0);
    // Rounding can reach a full hour: 7.999 leaves 59.94 minutes, which round to 60, so the hour
    // is raised and the result is 08:00 rather than 07:60.
    if (minutes >= 60) {
        whole += 1;
        minutes = 0;
    }
    // Both parts are printed as doubles without decimals, padded to two digits: 7.5 gives "07:30"
    // and 100.25 gives "100:15".
    return QString::asprintf("%02.0f:%02.0f", whole, minutes);
}

} // namespace

// A time of day, blank when it is zero or less, so midnight held as 0 also shows as blank. Hours
// past 24 are not wrapped: an end at 1:30 on the next day, held as 25.5, shows as "25:30".
QString ClockText(float hours) {
    // Written as a negated comparison so that a NaN, for which every comparison is false, is also
    // caught here; the second test is left to catch an infinity.
    if (!(hours > 0) || !std::isfinite(hours)) return QString();
    return HoursAndMinutes(double(hours));
}

// An amount of hours, for which zero and negative values have a meaning: 0 shows as "00:00", and
// only an infinity or a NaN gives an empty text.
QString HoursText(double hours) {
    if (!std::isfinite(hours)) return QString();
    // The absolute value is passed because floor() goes downward: -1.5 would otherwise split into
    // -2 hours and 30 minutes.
    const QString text = HoursAndMinutes(std::fabs(hours));
    // The sign is decided after rounding: -1.5 gives "-(01:30)", while -0.005, a third of a
    // minute, rounds to "00:00" and is shown without a sign.
    return hours < 0 && text != QLatin1String("00:00") ? QStringLiteral("-(") + text + QStringLiteral(")") : text;
}

} // namespace importwizard
