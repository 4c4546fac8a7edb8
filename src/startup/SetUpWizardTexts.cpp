/*
 * Supplies the wizard's wording in English and French: captions, step texts, and title-and-text
 * pairs for its message boxes. Where the language matters it comes in as a flag, and the step 1
 * texts, shown before one is chosen, carry both languages. Fixed wording goes through Pick,
 * wording with run-time parts is joined under a test of the flag, and both rely on u to decode the
 * literals. Building a Message shows nothing: ShowWizardMessage puts it on the screen, with the
 * buttons and picture its caller names.
 */
#include "startup/SetUpWizardTexts.h"

#include "db/ErrorKinds.h"

#include "core/NumberText.h"
#include "ui/LoginCharacters.h"
#include "ui/MessageBox.h"
#include "ui/NumberLimit.h"

namespace wizardtexts {

namespace {
// Built when the program starts, like blankLine below. A static initialiser in another source file
// must not call the functions that use them, since the order of initialisation between source
// files is not fixed.
const QString crlf = QStringLiteral("\r\n");
// The first pair ends the current line and the second makes the empty one, so this goes between
// two paragraphs without a further crlf.
const QString blankLine = QStringLiteral("\r\n\r\n");

// The accented literals are decoded as UTF-8, in which é takes two bytes. The source and the
// compiler's execution character set must both stay UTF-8, or the French texts come out garbled.
QString u(const char* text) { return QString::fromUtf8(text); }
} // namespace

// Takes plain literals, and only the chosen one is decoded: Pick(false, "Next", "Suivant") gives
// Suivant. Text that has to be joined from several parts, or that holds a path or an error, does
// not fit these parameters, which is why such functions test `english` themselves.
QString Pick(bool english, const char* englishText, const char* frenchText) {
    return u(english ? englishText : frenchText);
}

QString PreviousCaption(bool english) { return Pick(english, "Previous", "Précédent"); }
QString NextCaption(bool english) { return Pick(english, "Next", "Suivant"); }
QString CancelCaption(bool english) { return Pick(english, "Cancel", "Annuler"); }
// IsFinishCaption compares against these two words, so a change here must be made there as well.
QString FinishCaption(bool english) { return Pick(english, "FINISH", "TERMINER"); }
// For a caption needed while no language is settled: "Next" and "Suivant" give "Next / Suivant".
// Both texts are decoded, and the order is English first.
QString BothLanguages(const char* englishText, const char* frenchText) {
    return u(englishText) + QStringLiteral(" / ") + u(frenchText);
}
// Recognises the caption in either language, so the caller need not know which one the button was
// given. The comparison is exact in case and blanks: "Finish" is not taken. Latin-1 literals are
// enough here because both words are plain ASCII.
bool IsFinishCaption(const QString& caption) {
    return caption == QLatin1String("FINISH") || caption == QLatin1String("TERMINER");
}

// One title of two lines, English above French, as step 1 is where the language is asked for.
QString Step1Title() { return u("WELCOME TO TALLYRA") + crlf + u("BIENVENUE À TALLYRA"); }
QString Step1Description() { return u("Initial configuration  -  Configuration initiale"); }
QString Step1Details() {
    // The whole English half comes first, then a rule, then the French half. The rule is a line of
    // its own made of 10 blanks and 46 underscores. Its length is counted in characters, so how
    // wide it looks depends on the font of the control that shows it.
    return u("You have started TALLYRA for the first time. Please specify the language you would like to use "
             "for the configuration of TALLYRA.") +
           blankLine +
           u("NOTE: The language you specify here will be strictly for your own use and can be changed after "
             "configuration of TALLYRA.") +
           crlf + QString(10, QLatin1Char(' ')) + QString(46, QLatin1Char('_')) + blankLine +
           u("Vous avez démarré TALLYRA pour la première fois. Veuillez spécifier la langue dans laquelle vous "
             "souhaitez utiliser le logiciel.") +
           blankLine +
           u("N.B.: La langue d'utilisation que vous spécifiez ici peut être changée à tout moment, même après "
             "que le logiciel aura été implanté. De plus, les autres utilisateurs du logiciel pourront choisir "
             "d'utiliser TALLYRA en anglais s'ils le désirent.");
}
// Neither option takes a language flag: each is written in the language it offers, so that its
// reader understands it before any choice is made.
QString EnglishOption() { return u("I wish to use TALLYRA in English"); }
QString FrenchOption() { return u("Je compte utiliser TALLYRA en français"); }

QString StepTitle(bool english) { return Pick(english, "INITIAL CONFIGURATION", "CONFIGURATION INITIALE"); }

// The heading of the step that asks for the kind of database and whether it is new. StepTitle
// above takes nothing but the language, so it cannot tell one step from another; this line does.
QString Step2Description(bool english) {
    return Pick(english, "CONFIGURING THE DATABASE", "CONFIGURATION DE LA Banque de données");
}
// `supportAddress` is put in as received, so an empty one leaves the sentence without its ending.
// The address is a parameter so that this wording holds no contact details of its own.
QString Step2Details(bool english, const QString& supportAddress) {
    // The English sentence goes on after the address with a full stop, so it cannot be a single
    // literal handed to Pick.
    if (english)
        return u("TALLYRA supports two types of databases: a database file, which is the default and ships with "
                 "TALLYRA, and a PostgreSQL database server for larger organizations.") +
               blankLine +
               u("If you intend to use TALLYRA with a PostgreSQL database server, you must first make sure a "
                 "database has been created for you on a dedicated server.") +
               u(" If you do not have access to a PostgreSQL database server, please contact the software "
                 "distributor at ") +
               supportAddress + u(".");
    // The French text ends with the address itself. It follows the English in its paragraphs, but
    // not word for word, so an edit to one has to be carried to the other by hand.
    return u("TALLYRA supporte deux types de banque de données: un fichier de banque de données, qui est le "
             "standard et est livré avec TALLYRA, et un serveur de banque de données PostgreSQL pour les plus "
             "vastes organisations.") +
           blankLine +
           u("Si vous avez l'intention d'utiliser TALLYRA avec un serveur de banque de données PostgreSQL, vous "
             "devez d'abord vous assurer qu'une banque de données a été créée pour vous sur un serveur dédié.") +
           u(" Si vous n'avez pas accès à un tel serveur, des arrangements peuvent être pris avec le distributeur "
             "du logiciel, que vous pouvez joindre au courriel suivant: ") +
           supportAddress;
}
// First of four option captions: new or existing, each with a file or with a server. The four Info
// functions below explain the same four cases, so a change to what an option covers concerns its
// Info text too.
QString NewAccessOption(bool english) {
    return Pick(english, "This is a new implementation of TALLYRA  -  with a database file.",
                "Nous implantons TALLYRA pour la première fois dans notre entreprise et nous souhaitons exploiter "
                "un fichier de banque de données.");
}
QString NewSqlOption(bool english) {
    return Pick(english, "This is a new implementation of TALLYRA  -  with a PostgreSQL database server.",
                "Nous implantons TALLYRA pour la première fois dans notre entreprise et nous souhaitons exploiter "
                "un serveur de banque de données PostgreSQL.");
}
// DatabaseHoldsData quotes part of this caption, in both languages, to send the user back to this
// option. When the wording changes here, the quotation there must follow, or the user looks for an
// option that is not on the screen.
QString ExistingAccessOption(bool english) {
    return Pick(english,
                "A database file has already been set up for our organization. I just want to connect "
                "to this existing database and start using TALLYRA.",
                "Un fichier de banque de données a déjà été configuré pour notre entreprise. Je souhaite "
                "seulement exploiter cette banque de données afin de commencer à utiliser TALLYRA.");
}
// Shares its closing words with the file option above and differs in its opening, which names the
// server. Both halves matter to a user choosing between the two.
QString ExistingSqlOption(bool english) {
    return Pick(english,
                "A database on a PostgreSQL database server has already been set up for our organization. I just "
                "want to connect to this existing database and start using TALLYRA.",
                "Une banque de données sur un serveur PostgreSQL a déjà été configurée pour notre entreprise. Je "
                "souhaite seulement exploiter cette banque de données afin de commencer à utiliser TALLYRA.");
}
QString InfoButton(bool english) { return Pick(english, "Tell me more!", "Plus d'info..."); }
// Carries no hint of the option being explained, so one title can serve the four Info texts.
QString InfoTitle(bool english) {
    return Pick(english, "TALLYRA  -  Initial configuration", "TALLYRA  -  Configuration initiale");
}
// Two fixed paragraphs with nothing to insert, so Pick is enough; the two Info texts for existing
// databases join a note after a blank line and branch instead.
QString InfoNewAccess(bool english) {
    return Pick(english,
                "Select this option if you are installing TALLYRA for the first time or if you want to implement "
                "a separate version of the software.",
                "Sélectionnez cette option si vous installez TALLYRA pour la première fois ou si vous souhaitez "
                "implanter une nouvelle version parallèlement à une version existante.");
}
// The details listed in brackets are what the user should have at hand before going on. They
// repeat, in another order, those asked for in InfoExistingSql, so the two lists are to be kept
// alike.
QString InfoNewSql(bool english) {
    return Pick(english,
                "Select this option if you are installing TALLYRA for the first time and a database has been "
                "created for you on a PostgreSQL database server. Make sure you have all the required information (database "
                "name, IP address, username and password).",
                "Sélectionnez cette option si vous installez TALLYRA pour la première fois et une banque de "
                "données a été créée pour vous sur un serveur de banque de données PostgreSQL.Assurez-vous d'avoir toute l'information "
                "nécessaire (nom de la banque de données, adresse IP, nom d'utilisateur et mot-clé).");
}
// Warns beforehand that the location of the shared database will be asked for. That is the
// question step 3 puts when its `existing` flag is true.
QString InfoExistingAccess(bool english) {
    if (english)
        return u("Select this option if someone else in your organization has already implemented TALLYRA and "
                 "configured its database.") +
               blankLine +
               u("NOTE: If you choose this option you will be required to specify the location of the central "
                 "database in you local network. Make sure you have this information before proceeding with the "
                 "initial configuration.");
    return u("Sélectionnez cette option si quelqu'un d'autre dans votre entreprise s'est déjà chargé d'implanter "
             "et de configurer TALLYRA.") +
           blankLine +
           u("N.B.: Si vous choisissez cette option, vous allez devoir spécifier l'endroit où réside votre banque "
             "de données à l'intérieur de votre réseau interne. Assurez-vous d'avoir cette information avant de "
             "poursuivre la configuration initiale.");
}
// Built like InfoExistingAccess, but the note asks for connection details instead of a folder.
QString InfoExistingSql(bool english) {
    if (english)
        return u("Select this option if a database has already been set up for you on a dedicated PostgreSQL "
                 "database server.") +
               blankLine +
               u("NOTE: If you choose this option you will be required to provide specific information about the "
                 "database (IP address, username, password and database name). Make sure you have this "
                 "information before proceeding with the initial configuration.");
    return u("Sélectionnez cette option si une banque de données a déjà été configurée pour votre entreprise sur "
             "un serveur de banque de données PostgreSQL dédié à cet effet.") +
           blankLine +
           u("N.B.: Si vous choisissez cette option, vous allez devoir fournir des détails très spécifiques "
             "(adresse IP de la base de données, nom d'usager, mot-clé et nom de la banque de données). "
             "Assurez-vous d'avoir cette information avant de poursuivre la configuration initiale.");
}

// `existing` means that the user is connecting to a database already in use. The step 3 functions
// and RelocateDialogTitle take the same flag and must be given the same value, or the step would
// speak of finding a database on one line and of moving one on the next.
QString Step3Description(bool english, bool existing) {
    if (existing)
        return Pick(english, "SPECIFYING WHERE THE DATABASE RESIDES", "SPÉCIFIER OÙ LA Banque de données RÉSIDE");
    return Pick(english, "SPECIFYING WHERE THE DATABASE WILL RESIDE", "SPÉCIFIER OÙ LA Banque de données RÉSIDERA");
}
// The file name stands in these texts as plain words. The code takes it from
// setupdb::kMainFileName, so a change of that constant does not reach the sentences here, nor
// those in NameChangeRefused and InvalidName.
QString Step3Details(bool english, bool existing) {
    if (existing)
        return Pick(english,
                    "The option you selected suggests there is already a database for TALLYRA (Tallyra.mdb) in use "
                    "in your organization. Please make sure the folder name specified below corresponds to the "
                    "location of your central database.",
                    "L'option que vous avez sélectionnée suggère qu'il y a déjà une banque de données pour TALLYRA "
                    "(Tallyra.mdb) utilisée dans. votre entreprise. Assurez-vous que le répertoire affiché "
                    "ci-dessous correspond bien à l'endroit où se trouve votre banque de données.");
    // The case of a new database: the texts explain that it starts out beside the program and why
    // moving it may be wanted. Staying there is presented as the default, so this step can be
    // passed without a move.
    return Pick(english,
                "By default, when you install TALLYRA, its database (Tallyra.mdb) ends up in the same location as "
                "the program itself. If you intend to grant other users access to the software, you may want to "
                "relocate the database to a central location (your office server for example).",
                "Par défaut, lorsque vous installez TALLYRA, sa base de données (Tallyra.mdb) se retrouve dans le "
                "même répertoire que le logiciel. Si vous avez l'intention de donner accès à TALLYRA à d'autres "
                "utilisateurs, il faudrait alors que vous relocalisiez la base de données dans un répertoire "
                "accessible à tous.");
}
// The same button has two jobs. With `existing` it leads to picking a file that is already there,
// without it to choosing where the new file should go; RelocateDialogTitle words the dialog to
// match.
QString RelocateButton(bool english, bool existing) {
    if (existing) return Pick(english, "Specify path to existing database", "Trouver la banque de données existante");
    return Pick(english, "Relocate database", "Relocaliser la banque de données");
}
// Needs no `existing` flag, because "current location" is true of a database just found and of one
// about to be moved.
QString LocationCaption(bool english) {
    return Pick(english, "TALLYRA database current location", "Localisation actuelle de la banque de données de TALLYRA");
}

QString LicenseTitle(bool english) {
    return Pick(english, "AGREEMENT FOR THE USE OF TALLYRA", "ENTENTE POUR L'UTILISATION DE TALLYRA");
}
// The text is wrapped by hand, at fewer than 50 characters a line, and the continued lines of a
// list item are set in by two blanks. A control narrower than the longest line would wrap it a
// second time and break up the list.
QString Disclaimer(bool english) {
    // The compiler joins neighbouring literals with nothing in between. Each line therefore has to
    // bring its own \r\n; one left out would run two lines together.
    const char* en =
        "      ***  PLEASE READ CAREFULLY  ***\r\n"
        "\r\n"
        "To the fullest extent permitted by the\r\n"
        "applicable laws, the maker of this software\r\n"
        "shall in no case be held responsible for the\r\n"
        "following occurrences, among others:\r\n"
        "\r\n"
        "- Loss or corruption of data, within the\r\n"
        "  software or within other applications on a\r\n"
        "  computer, server or network where it has\r\n"
        "  been installed;\r\n"
        "- Partial or complete failures of the\r\n"
        "  operating system, while the software or any\r\n"
        "  other application on such a computer, server\r\n"
        "  or network is in use;\r\n"
        "- Problems arising, directly or indirectly,\r\n"
        "  from inaccurate or erroneous data or from\r\n"
        "  the use of such data.\r\n"
        "\r\n"
        "This software is delivered as is, without any\r\n"
        "explicit or implied guarantee of performance.\r\n"
        "\r\n"
        "Whoever accepts this agreement is bound by its\r\n"
        "limitations.";
    // The French agreement has the same sections in the same order as the English one, but breaks
    // its lines where its own words require it. The two are separate texts: a change of terms has
    // to be written into both.
    const char* fr =
        "      ***  VEUILLEZ LIRE ATTENTIVEMENT  ***\r\n"
        "\r\n"
        "Dans toute la mesure permise par les lois\r\n"
        "applicables, le concepteur de ce logiciel ne\r\n"
        "pourra en aucun cas être tenu responsable des\r\n"
        "situations suivantes, entre autres:\r\n"
        "\r\n"
        "- Perte ou corruption de données, dans le\r\n"
        "  logiciel ou dans d'autres applications d'un\r\n"
        "  ordinateur, d'un serveur ou d'un réseau où il\r\n"
        "  a été installé;\r\n"
        "- Défaillances partielles ou complètes du\r\n"
        "  système d'exploitation, pendant l'utilisation\r\n"
        "  du logiciel ou de toute autre application sur\r\n"
        "  un tel ordinateur, serveur ou réseau;\r\n"
        "- Problèmes découlant, directement ou\r\n"
        "  indirectement, de données inexactes ou\r\n"
        "  erronées ou de l'utilisation de telles données.\r\n"
        "\r\n"
        "Ce logiciel est livré tel quel, sans aucune\r\n"
        "garantie de performance explicite ou implicite.\r\n"
        "\r\n"
        "Quiconque accepte cette entente reconnaît en\r\n"
        "comprendre les implications et consent à en\r\n"
        "respecter les limites.";
    // Both pointers lead to literals that live as long as the program, so picking one copies
    // nothing, and u decodes just that one.
    return u(english ? en : fr);
}
// Answers the agreement together with RefuseOption. Both are worded as full statements in the
// first person, so each can be read without the other.
QString AcceptOption(bool english) {
    return Pick(english, "I accept the terms and conditions", "J'accepte les termes et conditions");
}
QString RefuseOption(bool english) {
    return Pick(english, "I refuse the terms and conditions", "Je refuse les termes et conditions");
}

// The texts fill the result by position: heading, explanation, the labels for name, start and end,
// then day, month and year. Neighbouring entries are all strings, so two that were swapped would
// still compile and merely appear beside the wrong box.
FiscalYearCaptions FiscalYearStep(bool english) {
    if (english)
        return {u("SETTING UP YOUR FISCAL YEAR"),
                u("Before you can start using TALLYRA, the very first thing you need to do is create a fiscal year; "
                  "the period of time during the course of which you record and monitor your employees' "
                  "attendance.") +
                    blankLine + u("Please specify a name for your fiscal year and its commencing date."),
                u("Fiscal year name:"), u("Start date:"), u("End date:"), u("DAY"), u("MONTH"), u("YEAR")};
    // Keeps the order of the English list exactly. JOUR, MOIS and ANNÉE must stay in the places of
    // DAY, MONTH and YEAR.
    return {u("CRÉATION DE L'ANNÉE FISCALE"),
            u("Vous ne pourrez commencer à utiliser TALLYRA que lorsque vous aurez créé votre année fiscale. "
              "L'année fiscale est la période de temps au cours de laquelle vous tenez un registre et comptabilisez "
              "les absences de vos employé(e)s.") +
                blankLine + u("Veuillez spécifier le nom et la date à laquelle débute votre année fiscale."),
            u("Nom de l'année fiscale:"), u("Date de début:"), u("Date de fin:"), u("JOUR"), u("MOIS"), u("ANNÉE")};
}

// The four names form a list of their own inside the result, in a fixed order: vacation, sick,
// personal time, doctor appointments. Both languages keep it, so a given index means the same
// category whichever language is shown.
CategoryCaptions CategoriesStep(bool english) {
    // The three captions after the name prompt match the three ways in which CategoryInput::ready
    // is satisfied: a time that is the same for all, an entitlement that varies, or none. The last
    // one, on carrying a balance over, is a separate choice that does not make a category ready.
    if (english)
        return {u("CONFIGURING BASIC CATEGORIES OF ATTENDANCE"),
                u("TALLYRA supports four basic categories of attendance, which are used by most businesses and "
                  "institutions. They are the following: Vacation, Sick, Personal time and Doctor appointments. "
                  "Though TALLYRA lets you create as many categories as you want, you are required to specify how "
                  "these four basic categories will be managed in your own environment."),
                {u("Vacation"), u("Sick"), u("Personal time"), u("Doctor appointments")},
                u("Name that I wish to assign to the category "),
                u("All employees are entitled to the same amount of time "),
                u("Annual entitlement may vary between employees "),
                u("No annual entitlement for this category "),
                u("Balance of entitlements may be carried over at the end of the year ")};
    // The names are only in another language, not in another order: "Maladie" is second because
    // "Sick" is. Sorting this list by itself would attach the French names to the wrong
    // categories.
    return {u("CONFIGURATION DES 4 CATÉGORIES DE BASE"),
            u("TALLYRA gère quatre catégories d'absentéisme qui se retrouvent pour ainsi dire dans tous les milieux "
              "de travail. Ces catégories sont les suivantes: Vacances, maladie, temps personnel et rendez-vous "
              "médical. Bien que TALLYRA vous permette de créer autant de catégories que vous le désirez, vous êtes "
              "tenu(e) de spécifier comment ces quatres catégories de base seront gérées dans votre "
              "environnement."),
            {u("Vacances"), u("Maladie"), u("Temps personnel"), u("Rendez-vous médical")},
            u("Nom que je souhaite assigner à cette catégorie "),
            u("Tous les employés ont droit au même temps alloué annuellement "),
            u("Le temps alloué annuellement aux employés peut varier "),
            u("Aucun temps n'est alloué annuellement "),
            u("Le solde du temps alloué est transférable à la fin de l'année ")};
}

// Labels and remarks alternate here, so position matters most in this list. The remark that a
// value is optional comes right after the phone label, and the remark that it cannot be changed
// right after the username label; the password label closes the list.
AdministratorCaptions AdministratorStep(bool english) {
    // The phone number is the entry called optional, and AdministratorReady does not ask for it
    // either: it tests the family name, the first name and the password.
    if (english)
        return {u("SYSTEM ADMINISTRATOR IDENTIFICATION"),
                u("The final step of the initial configuration consists of identifying the System Administrator: "
                  "the person responsible for some very specific tasks such as creating new fiscal years and "
                  "closing fiscal years.") +
                    blankLine +
                    u("System Administrator information can be updated at any point in time. If you don't know who "
                      "your System Administrator will be, just specify your own name for the time being."),
                u("Administrator's last name:"), u("Administrator's first name:"), u("Administrator's phone number:"),
                u("optional!"), u("Administrator's username:"), u("Cannot be changed!"), u("Administrator's password:")};
    // Nine entries as in the English list, with "Facultatif!" and "Ne peut être changé!" in sixth
    // and eighth place. The explanation is one entry, although it is joined from two paragraphs.
    return {u("IDENTIFICATION DE L'ADMINISTRATEUR DU SYSTÈME"),
            u("La dernière étape de la configuration initiale consiste à identifier la personne qui, au sein de "
              "votre entreprise, assumera le rôle d'administrateur du système. L'administrateur du système est la "
              "personne qui assume des responsabilités bien précises telles que le création et la fermeture "
              "d'années fiscales.") +
                blankLine +
                u("TALLYRA vous permet en tout temps de changer le nom de votre administrateur du système. Donc, si "
                  "vous n'êtes pas certain(e) de l'identité de la personne qui assumera le rôle d'administrateur, il "
                  "vous suffit, pour le moment, de spécifier votre propre nom."),
            u("Nom de famille de l'administrateur:"), u("Prénom de l'administrateur:"),
            u("No. de téléphone de l'administrateur:"), u("Facultatif!"), u("Nom d'usager de l'administrateur:"),
            u("Ne peut être changé!"), u("Mot-clé de l'administrateur:")};
}

// Closes with a question, so it has to be shown with a set of buttons that can answer it. The
// Message itself holds no buttons; they are the caller's to pass to ShowWizardMessage.
Message CancelQuestion(bool english) {
    if (english)
        return {u("WARNING:"),
                u("If you close the program now without having completed the initial configuration you will be "
                  "required to start over again from the beginning the next time you start TALLYRA.") +
                    blankLine + u("Do you really want to interrupt the initial configuration of TALLYRA?")};
    return {u("ATTENTION:"),
            u("Si vous fermez ce programme sans avoir préalablement terminé la configuration initiale, vous allez "
              "devoir recommencer la configuration à partir du début la prochaine fois que vous activerez "
              "TALLYRA.") +
                blankLine + u("Voulez-vous vraiment interrompre la configuration initiale?")};
}

// Sums up the entries for a last look before the set-up is carried out. The dates arrive as
// finished text, so their form is the caller's choice; FormatDate in wizardinputs yields one that
// suits.
Message ConfirmQuestion(bool english, const QString& fiscalYearName, const QString& startDate,
                        const QString& endDate, const QString& firstName, const QString& familyName,
                        const QString& password) {
    // Shortened for this box alone, to keep the dates on the same line: "Fiscal year 2024-2025
    // North" appears as "Fiscal year 2024-202". A name of 20 characters or fewer is shown whole,
    // and the caller's string is not altered.
    const QString name20 = fiscalYearName.left(20);
    // Separates label and value. In a proportional font blanks alone would not bring the values to
    // a common column.
    const QString tab = QStringLiteral("\t");
    QStringList lines;
    if (english) {
        // The lines are gathered in a list and joined at the end; an empty QString in it becomes
        // an empty line. The database type is fixed wording, so this summary suits a database file
        // and not a server.
        lines << u("Is the configuration of your database completed?") << QString()
              << u("Database type:") + tab + u("Database file")
              << u("Fiscal year:  ") + tab + name20 + u("  Start: ") + startDate + u("  End: ") + endDate
              << u("Administrator:") + tab + firstName + u(" ") + familyName;
    } else {
        // "Année fiscale:" is short beside the other French labels and takes two tabs where they
        // take one. A reworded label may need another number of tabs.
        lines << u("La configuration de votre banque de données est-elle complétée?") << QString()
              << u("Type de banque de données:") + tab + u("Fichier de banque de données")
              << u("Année fiscale:") + tab + tab + name20 + u("  Début: ") + startDate + u("  Fin: ") + endDate
              << u("Nom de l'administrateur:") + tab + firstName + u(" ") + familyName;
    }
    // The password's length is all that is shown of it: five characters appear as *****. The
    // username is the fixed word ADMIN, in line with the remark in AdministratorStep that it
    // cannot be changed. The line is added for both languages and is in English in both.
    lines << u("Username:     ") + tab + u("ADMIN    Password:") + tab + QString(password.size(), QLatin1Char('*'));
    return {Pick(english, "CONFIRM:", "VEUILLEZ CONFIRMER:"), lines.join(crlf)};
}

// The location is joined in with + and not filled into a numbered placeholder, so a folder whose
// name holds %1 comes out as it is. The same goes for the other messages here that quote a path or
// an error.
Message EmptyDatabaseAtFinish(bool english, const QString& location) {
    if (english)
        return {u("ERROR:"), u("The database you specified (") + location +
                                 u(") is currently empty! If you are not certain where your actual database resides, "
                                   "please ask your network administrator.")};
    return {u("ERREUR:"), u("La banque de données que vous comptez utiliser (") + location +
                              u(") est présentement vide. Si vous n'êtes pas certain(e) de l'endroit où se trouve la "
                                "banque de données de votre entreprise, veuillez obtenir cette information auprès de "
                                "votre administrateur de réseau.")};
}

// The title is the same word in both languages, so only the text goes through Pick.
Message InvalidStart(bool english) {
    return {u("ERROR!"), Pick(english, "The date you just specified for the beginning of the fiscal year is invalid!",
                              "La date que vous avez spécifiée pour le début de l'année fiscale est invalide!")};
}

// The limit is handed over as a value, so the figure in the message follows kMostHours and is not
// written out here.
Message HoursTooLarge(bool english) { return {u("ERROR!"), ui::NumberTooLargeText(numbertext::kMostHours, english)}; }

// The wording comes from the ui function, so a change made there reaches this box too. What is
// added here is the title, which makes it a Message like the others.
Message PasswordNotTypeable(bool english) { return {u("ERROR!"), ui::NotTypeableAtLoginText(english, true)}; }

// Lists the work that remains after the set-up. It speaks of success, so it belongs after the
// configuration has been stored and not before.
Message CompletionMessage(bool english) {
    // A list item too long for one line is split by hand into two entries, the second set in by
    // four blanks: "or institution" belongs to the item above it. The parts must stay next to each
    // other, since the join below puts a line break between any two entries.
    QStringList lines;
    if (english)
        lines << u("You have successfully completed the initial configuration of TALLYRA. Before you can start "
                   "using the software to record absences, you will be required to: ")
              << QString() << u(" - Identify the various organizations (divisions) within your business ")
              << u("    or institution") << u(" - Subdivide your organizations or divisions into departments")
              << u(" - Subdivide your departments into functional groups (optional)") << u(" - Identify your employees")
              << u(" - Create your own categories of attendance (optional)");
    else
        lines << u("Vous avez complété la configuration initiale de TALLYRA avec succès. Avant que vous ne "
                   "puissiez commencer à enregistrer des absences, vous serez d'abord tenu(e) de: ")
              << QString() << u(" - Identifier les différentes organisations (divisions) à l'intérieur de votre ")
              << u("    entreprise ou institution") << u(" - Sous-diviser vos organisations ou divisions en départements")
              << u(" - Sous-diviser vos départements en groupes fonctionnels (facultatif)")
              << u(" - Identifier vos employé(e)s") << u(" - Créer vos propres catégories d'absentéisme (facultatif)");
    // The list is joined with breaks between its entries and none after the last, so the text does
    // not end in an empty line.
    return {Pick(english, "CONFIGURATION COMPLETED SUCCESSFULLY:", "CONFIGURATION INITIALE COMPLÉTÉE:"),
            lines.join(crlf)};
}

// For an error met while the configuration is carried out. The number and description are shown as
// received, so the user can pass them on to the address at the end.
Message SetUpFailed(bool english, long number, const QString& description, const QString& supportAddress) {
    QStringList lines;
    // Five texts with an empty entry between each two, which the join turns into blank lines. An
    // empty description leaves just the number and its colon, as in "3021: ".
    lines << Pick(english, "The following error has occurred as the database configuration was being processed:",
                  "L'erreur suivante est survenue au moment où la configuration de votre banque de données était "
                  "sauvegardée:")
          << QString() << QString::number(number) + u(": ") + description << QString()
          << Pick(english,
                  "Please try again and if the problem persists, contact the software distributor at the following "
                  "e-mail address:",
                  "Veuillez essayer à nouveau et si le problème persiste, contactez le distributeur du logiciel au "
                  "courriel suivant: ")
          << QString() << supportAddress;
    // The title is written out because errorTitle is declared further down and cannot be used
    // here. Its words are the same, so the two should be changed together.
    return {Pick(english, "AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), lines.join(crlf)};
}

namespace {
// Joins a finished text to the title for a refused operation. The text is taken by value and moved
// on, so a caller that has just composed it pays for no further copy. `english` picks the title
// only: the text must already be in that language.
Message denied(bool english, QString text) {
    return {Pick(english, "OPERATION DENIED:", "OPÉRATION REFUSÉE:"), std::move(text)};
}
// Shared by the four error messages below that tell of a move, an opening, a reading or a saving
// that did not succeed.
QString errorTitle(bool english) { return Pick(english, "AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"); }
} // namespace

// Answers a target whose file name is not the main database's. It tells the user to change the
// folder and keep the name, which is the rule setupdb::IsMainFileName tests, though that test
// ignores case.
Message NameChangeRefused(bool english) {
    if (english)
        return denied(true, u("If you change the name of your database from «Tallyra.mdb» to anything else, the "
                              "system will no longer work!") +
                                blankLine +
                                u("Please specify the new directory where you want the database to be relocated but "
                                  "do not change the name of the database itself."));
    return denied(false, u("Si vous changez le nom de votre banque de données de «Tallyra.mdb» à quoique ce soit "
                           "d'autre, le système cessera de foncionner!") +
                             blankLine +
                             u("S'il-vous-plaît, veuillez spécifier le répertoire où la base de donnée doit être "
                               "relocalisée sans en changer le nom."));
}

// The counterpart of NameChangeRefused for a file that is being picked and not moved: here the
// name is simply not the expected one, so no advice on folders is given.
Message InvalidName(bool english) {
    if (english)
        return denied(true, u("Invalid database name!") + blankLine +
                                u("The database used by TALLYRA is called «Tallyra.mdb»."));
    return denied(false, u("Nom de banque de données invalide!") + blankLine +
                             u("La banque de données exploitée par TALLYRA porte le nom «Tallyra.mdb»."));
}

// Has a title of its own and not that of `denied`, so it is put together directly. It asks for
// another folder, since a move into the present one would find the file already there.
Message SameFolder(bool english) {
    return {Pick(english, "UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
            Pick(english, "You must specify a different directory in order to complete this operation!",
                 "Vous devez spécifier un répertoire différent afin de compléter cette opération!")};
}

// The chosen file is named twice, once as the obstacle and once in the advice, and both come from
// the one argument. The refusal agrees with the copy in setupdb, which creates its target as a new
// file and fails when one exists: the user has to rename or erase the old file first.
Message FileExists(bool english, const QString& chosenFile) {
    if (english)
        return denied(true, u("«") + chosenFile + u("» already exists!") + blankLine +
                                u("Because of the risk that this other database could be in use by another "
                                  "implementation of TALLYRA, it cannot be overwritten. If you are absolutely certain "
                                  "that «") +
                                chosenFile + u("» IS NOT an active database, you should erase it or rename it first."));
    // The French text has three paragraphs where the English has two, as the advice stands on its
    // own. The number of blank lines therefore differs between the languages.
    return denied(false, u("«") + chosenFile + u("» existe déjà!") + blankLine +
                             u("En raison du fait qu'il se pourrait que cette autre banque de données soit utilisée "
                               "par une autre implantation de TALLYRA, elle ne peut être effacée.") +
                             blankLine + u("Si vous êtes absolument certain(e) que «") + chosenFile +
                             u("» n'est pas une banque de données active, vous devriez alors vous charger de la "
                               "renommer ou de la supprimer."));
}

// Names neither the old nor the new folder, so it needs nothing but the language. It is true once
// RelocateDatabase has returned with `reached` set; `created` alone means just that a file was
// made.
Message RelocationSuccessful(bool english) {
    return {Pick(english, "OPERATION SUCCESSFUL:", "OPÉRATION COMPLÉTÉE AVEC SUCCÈS:"),
            Pick(english, "Your database was moved to the specified directory.",
                 "Votre banque de données a été relocalisée dans le répertoire spécifié!")};
}

Message RelocationFailed(bool english, long number, const QString& description) {
    // Number and description form one paragraph: 3021 with "No current record." gives "3021: No
    // current record.". It is made before the branch because it does not depend on the language;
    // the description stays in whatever language it arrived in.
    const QString error = QString::number(number) + u(": ") + description;
    if (english)
        return {errorTitle(true),
                u("The following error has occurred as your database was being moved to its new location:") +
                    blankLine + error + blankLine +
                    u("Please try again and if the problem persists, contact your network administrator.")};
    return {errorTitle(false),
            u("L'erreur suivante est survenue au moment où votre banque de données était copiée dans le répertoire "
              "spécifié:") +
                blankLine + error + blankLine +
                u("Veuillez essayer à nouveau et si le problème persiste, contactez votre administrateur de réseau.")};
}

// Takes the description without a number, unlike RelocationFailed. The description stands directly
// under the sentence about the failed connection, parted from it by crlf and not by a blank line,
// so the two read as one paragraph.
Message OpenFailed(bool english, const QString& description, const QString& supportAddress) {
    if (english)
        return {errorTitle(true),
                u("The following error has occurred as TALLYRA tried to open the specified database:") + blankLine +
                    u("Unable to connect to the selected database!") + crlf + description + blankLine +
                    u("Please try again and if the problem persists, contact the software distributor at the "
                      "following e-mail address:") +
                    u(" ") + supportAddress};
    // Has the same sequence as the English: what was tried, the failed connection with its
    // description, then where to turn. The address is the last thing in the text, after a blank.
    return {errorTitle(false),
            u("L'erreur suivante est survenue au moment où TALLYRA tentait d'accéder à la banque de données "
              "spécifiée:") +
                blankLine + u("La connexion à la banque de données spécifiée a échoué!") + crlf + description +
                blankLine +
                u("Veuillez essayer à nouveau et si le problème persiste, contactez alors le distributeur du "
                  "logiciel au courriel suivant:") +
                u(" ") + supportAddress};
}

// For a database that opened but holds no fiscal year, the outcome that CheckExistingDatabase
// calls Empty. EmptyDatabaseAtFinish reports the same state but names the location; this one
// speaks of the file just selected and leads back to the menu.
Message DatabaseEmpty(bool english) {
    if (english)
        return {u("DATABASE EMPTY:"),
                u("The database you are trying to use is empty! If you want to use an empty database then you have "
                  "to select the «...I want to configure and use a database file...» option from the "
                  "previous menu. Otherwise, you should ask your network administrator for the current location of "
                  "your live database.")};
    // Quotes the opening words of the French NewAccessOption. If that caption is reworded, this
    // quotation has to be brought into line.
    return {u("BANQUE DE DONNÉES VIDE:"),
            u("La banque de données que vous venez de sélectionner est vide! Si vous souhaitez exploiter une banque "
              "de données vide, vous devez alors sélectionner l'option «Nous implantons TALLYRA pour la première "
              "fois..» dans le menu précédent. Sinon, informez-vous auprès de votre administrateur de réseau de "
              "l'endroit exact où se trouve votre banque de données partagée.")};
}

// Goes with the outcome Unread of CheckExistingDatabase, whose number and description it can take
// directly. It must not be confused with DatabaseEmpty: here nothing is known about the fiscal
// years, and trying again may succeed.
Message FiscalYearsUnread(bool english, long number, const QString& description) {
    // Two reasons are told apart by the number: a database that cannot be reached, and one held by
    // another workstation. Any number that isUnreachable does not accept is described as busy, so
    // the caller should bring only errors for which a later attempt makes sense.
    const QString what = dao::isUnreachable(number)
        ? Pick(english, "The database cannot be reached; please try again once it can.",
               "La banque de données ne peut être jointe; veuillez essayer à nouveau lorsqu'elle pourra l'être.")
        : Pick(english,
               "The database is busy: another workstation is updating it (an upgrade, for instance). Please try "
               "again in a moment.",
               "La banque de données est occupée: un autre poste de travail la met à jour (une mise à niveau, par "
               "exemple). Veuillez essayer à nouveau dans un moment.");
    // Four paragraphs: the sentence on the fiscal years, the number with its description, and the
    // advice chosen above, under the common error title. Pick gives the first part already
    // decoded, so the rest can be joined to it.
    return {errorTitle(english),
            Pick(english, "The fiscal years of the selected database could not be read because of the following error:",
                 "Les années fiscales de la banque de données spécifiée n'ont pu être lues en raison de l'erreur "
                 "suivante:") +
                blankLine + QString::number(number) + u(": ") + description + blankLine + what};
}

// Refuses to set up a new database where a fiscal year, an employee or a category is found. The
// text promises that nothing was changed, so it may be shown only while that is still so: before
// the first write, or after the writes were rolled back.
Message DatabaseHoldsData(bool english, const QString& location) {
    if (english)
        return {u("DATABASE NOT EMPTY:"),
                u("The database «") + location +
                    u("» already holds data (a fiscal year, an employee or a category), so a new database cannot be "
                      "configured in it. Nothing was changed.") +
                    blankLine +
                    u("If this is your organization's database, go back to the first steps and select the «...I just "
                      "want to connect to this existing database...» option. Otherwise, choose another location for "
                      "the new database.")};
    // Quotes the words of the French ExistingAccessOption, as the English branch does with the
    // English ones, so each language points to a caption the user can actually see.
    return {u("BANQUE DE DONNÉES NON VIDE:"),
            u("La banque de données «") + location +
                u("» contient déjà des données (une année fiscale, un employé ou une catégorie); une nouvelle banque "
                  "de données ne peut donc y être configurée. Rien n'a été modifié.") +
                blankLine +
                u("S'il s'agit de la banque de données de votre entreprise, revenez aux premières étapes et "
                  "sélectionnez l'option «...Je souhaite seulement exploiter cette banque de données...». Sinon, "
                  "choisissez un autre emplacement pour la nouvelle banque de données.")};
}

// Opens with the same sentence as SetUpFailed and carries the same details, but is joined with +
// and not from a list. An edit to the wording of one should be considered for the other.
Message ConfigurationNotSaved(bool english, long number, const QString& description, const QString& supportAddress) {
    const QString error = QString::number(number) + u(": ") + description;
    if (english)
        return {errorTitle(true),
                u("The following error has occurred as the database configuration was being processed:") +
                    blankLine + error + blankLine +
                    u("Please try again and if the problem persists, contact the software distributor at the "
                      "following e-mail address:") +
                    blankLine + supportAddress};
    return {errorTitle(false),
            u("L'erreur suivante est survenue au moment où la configuration de votre banque de données était "
              "sauvegardée:") +
                blankLine + error + blankLine +
                u("Veuillez essayer à nouveau et si le problème persiste, contactez le distributeur du logiciel au "
                  "courriel suivant:") +
                blankLine + supportAddress};
}

// The one function here that shows something. Buttons and picture are passed on unchanged, and the
// value returned is ShowMessage's own, so after a question the caller must compare it with the
// answers of the button set it asked for.
int ShowWizardMessage(const Message& message, int buttonSet, int picture) {
    return modCommon::ShowMessage(message.title, message.text, buttonSet, picture);
}

// The title of the dialog that RelocateButton leads to, under the same two cases: finding a
// database that exists, or naming the place for one about to be moved. Given a different flag from
// the button's, it would announce the opposite task.
QString RelocateDialogTitle(bool english, bool existing) {
    if (existing) return Pick(english, "Locate database:", "Localisation de la banque de données:");
    return Pick(english, "Move database to:", "Relocaliser la banque de données dans:");
}

} // namespace wizardtexts
