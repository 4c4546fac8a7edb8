/*
 * Builds the main window's menu as one flat, ordered list, where depth alone expresses nesting,
 * and answers which items start disabled or hidden. The Reports menu is generated from a table of
 * report families joined by position to a table of captions, while the other menus are written out
 * item by item. Both lists are built on first use and then shared by reference for the rest of the
 * run. Item names tie it together: the disabled and hidden lookups match the same strings that the
 * entries carry, so a renamed item has to change in each place that spells it.
 */
#include "main/MainMenuTable.h"

#include <QSet>

namespace mainwin {

namespace {

// The wording of one family in both languages. The plain captions label the submenu itself, while
// the Base captions start the caption of each scope item, because the two can differ in number:
// "Absenteeism reports" opens onto "Absenteeism report  -  Global". French also needs its own
// words for global and individual, which agree with the noun before them.
struct FamilyCaptions {
    const char* english;
    const char* englishBase;
    const char* french;
    const char* frenchBase;
    const char* frenchGlobal;
    const char* frenchIndividual;
};

// Row i belongs to entry i of ReportFamilies(); nothing but the order links them. Reordering one
// table alone puts captions on the wrong reports, and a family added there without a row here
// makes addReports() read past the end of this array.
const FamilyCaptions kFamilyCaptions[] = {
    {"Year-to-date statistics", "Year-to-date statistics", "Statistiques annuelles", "Statistiques annuelles",
     "Globales", "Individuelle"},
    {"Time bank cummulative reports", "Time bank cummulative reports", "Rapports cumulatifs des banques de temps",
     "Rapport cumulatif des banques de temps", "Global", "Individuel"},
    {"Attendance records by categories", "Attendance records by categories",
     "Liste des enregistrements par catégories", "Liste des enregistrements par catégories", "Globale",
     "Individuelle"},
    {"List of records / Time bank categories", "List of records / Time bank categories",
     "Liste des enregistrements / «Banques de temps»", "Liste des enregistrements / «Banques de temps»", "Globale",
     "Individuelle"},
    {"Absenteeism cost reports", "Absenteeism cost report", "Rapport des coûts de l'absentéisme",
     "Rapport des coûts de l'absentéisme", "Global", "Individuel"},
    {"Cancelled records list", "Cancelled records list", "Liste des enregistrements supprimés",
     "Liste des enregistrements supprimés", "Globale", "Individuelle"},
    {"Requests for leave status report", "Requests for leave status report",
     "Rapport du statu des demandes de congé", "Rapport du statu des demandes de congé", "Global", "Individuel"},
    {"Absenteeism reports", "Absenteeism report", "Rapports d'absentéisme", "Rapport d'absentéisme", "Global",
     "Individuel"},
};

// Decodes as UTF-8 because the French captions hold accented letters, which take two bytes each; a
// Latin-1 conversion would turn "é" into two characters.
QString u(const char* text) { return QString::fromUtf8(text); }

// Leaves the separator flag at its default of false, so what is added here is an ordinary item
// even when other items are nested under it.
void add(std::vector<MenuEntry>& out, int depth, const char* name, const char* english, const char* french) {
    out.push_back({depth, u(name), u(english), u(french)});
}

// Appends a dividing line with empty captions. A line that other code must find needs an explicit
// name, since a generated one depends on how many unnamed lines were added before it.
void separator(std::vector<MenuEntry>& out, int depth, const char* name = nullptr) {
    // Counts over the whole run, not per menu, and named separators do not use up a number: the
    // three in the File menu become "-1" to "-3", and the first in the Special menu "-4". Since
    // build() runs once, the names stay unique and stable; a second run would carry on from "-11".
    static int count = 0;
    out.push_back({depth, name ? u(name) : QStringLiteral("-%1").arg(++count), {}, {}, true});
}

// Writes each family as a depth 1 item followed at once by its five depth 2 scopes, the order that
// keeps them under the right parent.
void addReports(std::vector<MenuEntry>& out) {
    add(out, 0, "mnuReports", "&Reports", "&Rapports");
    const char* englishScopes[] = {"Global", "Organization", "Department", "Group", "Individual"};
    for (std::size_t f = 0; f < ReportFamilies().size(); ++f) {
        const ReportFamily& family = ReportFamilies()[f];
        const FamilyCaptions& c = kFamilyCaptions[f];
        add(out, 1, family.item, c.english, c.french);
        // Rebuilt for each family because the first and last words vary with the French noun:
        // "Globales" after "Statistiques annuelles", "Globale" after "Liste", "Global" after
        // "Rapport". The middle three are the same for every family.
        const char* frenchScopes[] = {c.frenchGlobal, "Organisation", "Département", "Groupe", c.frenchIndividual};
        // The index s picks the item name and both scope words, so scopeItems, englishScopes and
        // frenchScopes must keep one order, from global at 0 to individual at 4.
        for (int s = 0; s < 5; ++s)
            out.push_back({2, u(family.scopeItems[s]), u(c.englishBase) + QStringLiteral("  -  ") + u(englishScopes[s]),
                           u(c.frenchBase) + QStringLiteral("  -  ") + u(frenchScopes[s])});
    }
    separator(out, 1, "mnuReportsDash1");
    add(out, 1, "mnuReportsFluctuation", "Weekly variance report by category", "Rapport comparatif hebdomadaire");
}

// The order of the calls is the menu order. An entry belongs to the closest earlier one of smaller
// depth, so moving a parent without the deeper items that follow it hands them to another parent.
std::vector<MenuEntry> build() {
    std::vector<MenuEntry> m;
    add(m, 0, "mnuFile", "&File", "&Fichier");
    add(m, 1, "mnuFileOrganizations", "Update list of organizations (divisions)",
        "Mise à jour de la liste des organisations (divisions)");
    add(m, 1, "mnuFileDepartments", "Update list of departments", "Mise à jour de la liste des départements");
    add(m, 1, "mnuFileGroups", "Update list of groups", "Mise à jour de la liste des groupes");
    add(m, 1, "mnuFileEmployees", "Update list of employees", "Mise à jour de la liste des employés");
    add(m, 1, "mnuFileCategories", "Update list of categories", "Mise à jour de la liste des catégories");
    add(m, 1, "mnuFileEntitlements", "Update employee annual entitlements", "Mise à jour du temps alloué annuellement");
    add(m, 1, "mnuFileHolidays", "Update list of statutory holidays", "Mise à jour de la liste des congés fériés");
    separator(m, 1);
    add(m, 1, "mnuFileNewDatabase", "Use another database", "Exploiter une autre base de données");
    add(m, 1, "mnuFileDatabaseLocation", "Current database location", "Localisation de la banque de données");
    separator(m, 1);
    add(m, 1, "mnuFilePrintCalendar", "Print calendar", "Imprimer calendrier");
    add(m, 1, "mnuFilePrintRequest", "Print a request for leave", "Imprimer demande de congé");
    separator(m, 1);
    add(m, 1, "mnuFileExit", "Quit", "Quitter");
    addReports(m);
    // The mnemonic is on the "c" because "S" is taken by "&Special"; within each language the five
    // top-level menus use different letters.
    add(m, 0, "mnuSchedule", "S&chedule", "&Horaires");
    add(m, 1, "mnuSchedule_Global", "Global schedule", "Horaire global");
    add(m, 1, "mnuSchedule_Org", "Organizational schedule", "Horaire par organisation");
    add(m, 1, "mnuSchedule_Dept", "Departmental schedule", "Horaire par département");
    add(m, 1, "mnuSchedule_Group", "Group schedule", "Horaire par groupe");
    add(m, 0, "mnuSpecial", "&Special", "&Spécial");
    add(m, 1, "mnuSpecialUpdateAdminInfo", "Update administrator information",
        "Mise à jour du profil de l'administrateur");
    separator(m, 1);
    add(m, 1, "mnuSpecialFiscalYearCreate", "Create new fiscal year", "Création d'une année fiscale");
    add(m, 1, "mnuSpecialFiscalYearClose", "Close fiscal year", "Fermeture d'une année fiscale");
    add(m, 1, "mnuSpecialFiscalYearArchive", "Archive records from past fiscal year", "Archivage d'une année fiscale");
    add(m, 1, "mnuSpecialFiscalYearRename", "Rename fiscal year", "Renommer une année fiscale");
    // Named so that HiddenAtDesign() can hide it along with the three items below it; left
    // visible, it would sit directly against the next separator.
    separator(m, 1, "mnuSpecialDash2");
    add(m, 1, "mnuSpecialImportEmployee", "Import an employee from another database",
        "Importer un employé d'une autre banque de données");
    add(m, 1, "mnuSpecialExportEmployee", "Export an employee to another database",
        "Exporter un employé vers une autre banque de données");
    add(m, 1, "mnuSpecialBatchUpdates", "Batch updates  -  Employee profiles",
        "Mises à jour multiples de profils d'employés");
    separator(m, 1);
    // The two captions are deliberately not translations of each other: each offers, in the
    // language being shown, a switch to the other one.
    add(m, 1, "mnuSpecialSwitchLanguage", "Switch to French", "Utiliser le système en anglais");
    add(m, 1, "mnuSpecialChangePassword", "Change password", "Changement de mot-clé");
    add(m, 1, "mnuSpecialSpecifyMailerProgram", "Specify mailer program used",
        "Spécifier programme de courrier électronique utilisé");
    separator(m, 1);
    add(m, 1, "mnuSpecialDisplayApproved", "Display APPROVED attendance records", "Afficher absences APPROUVÉES");
    add(m, 1, "mnuSpecialDisplayPending", "Display PENDING REQUESTS", "Afficher absences EN ATTENTE D'APPROBATION");
    add(m, 0, "mnuHelp", "&Help", "&Aide");
    add(m, 1, "mnuHelpTutorial", "Tutorial", "Visite guidée");
    separator(m, 1);
    // Opens a submenu: the depth 2 items below belong to it until the next depth 1 entry, here a
    // separator.
    add(m, 1, "mnuHelpBasic", "Getting started", "Pour bien implanter TALLYRA");
    add(m, 2, "mnuHelpBasic_Hierarchy", "Understanding the four-level hierarchy supported by TALLYRA",
        "Comprendre la hiérarchie à quatre niveaux de TALLYRA");
    add(m, 2, "mnuHelpBasic_Organizations", "Setting up your organizations (divisions)",
        "Identifier ses organisations (divisions)");
    add(m, 2, "mnuHelpBasic_Departments", "Setting up your departments", "Identifier ses départements");
    add(m, 2, "mnuHelpBasic_Groups", "Setting up your groups", "Identifier ses groupes");
    add(m, 2, "mnuHelpBasic_Employees", "Managing your employees and their security profile",
        "Gérer ses employés et leur profil de sécurité");
    add(m, 2, "mnuHelpBasic_Categories", "Setting up your categories of attendance",
        "Définir ses catégories d'absentéisme");
    add(m, 2, "mnuHelpBasic_Holidays", "Identifyng your statutory holidays", "Identifier ses congés fériés");
    add(m, 2, "mnuHelpBasic_Entitlements", "Managing your employees' entitlements",
        "Gérer le temps alloué annuellement à vos employés");
    add(m, 2, "mnuHelpBasic_TimeBanks", "Managing «time banks»", "Gérer les «banques de temps»");
    add(m, 2, "mnuHelpBasic_Networking", "Networking TALLYRA", "Mettre TALLYRA en réseau");
    separator(m, 1);
    add(m, 1, "mnuHelpHowDoI", "How do I...", "Comment fait-on pour...");
    add(m, 2, "mnuHelpHowDoI_AttendanceSingle", "Create a single attendance record", "Enregistrer une seule absence");
    add(m, 2, "mnuHelpHowDoI_AttendanceMultiple", "Create multiple attendance records",
        "Enregistrer plusieurs absences");
    add(m, 2, "mnuHelpHowDoI_AttendanceConsecutive", "Create multiple CONSECUTIVE attendance records",
        "Enregistrer plusieurs absences CONSÉCUTIVES");
    add(m, 2, "mnuHelpHowDoI_AttendanceModify", "Modify an attendance record", "Modifier un absence");
    add(m, 2, "mnuHelpHowDoI_AttendanceRemove", "Remove an attendance record", "Supprimer une absence");
    add(m, 2, "mnuHelpHowDoI_AttendanceSubmit", "Submit a request for leave", "Soumettre une demande de congé");
    add(m, 2, "mnuHelpHowDoI_AttendanceApprove", "Process a request for leave", "Traiter une demande de congé");
    separator(m, 1);
    add(m, 1, "mnuHelpAdmin", "Administrator responsabilities", "Responsabilités de l'administrateur");
    add(m, 2, "mnuHelpAdmin_CreateFY", "Creating a new fiscal year", "Création d'années fiscales");
    add(m, 2, "mnuHelpAdmin_ClosingFY", "Closing a fiscal year", "Fermeture d'années fiscales");
    separator(m, 1);
    add(m, 1, "mnuHelpAbout", "About TALLYRA", "À propos de TALLYRA");
    add(m, 1, "mnuHelpContactUs", "Contact us", "Contactez-nous");
    return m;
}

} // namespace

// The scope names are spelled out because they follow no single pattern: one family ends in
// "_Organizational" where others use "_Org", and the last inserts "ByDate". Only the absenteeism
// cost family sets costFamily.
const std::vector<ReportFamily>& ReportFamilies() {
    static const std::vector<ReportFamily> families = {
        {"mnuReportsYTD",
         {"mnuReportsYTD_Global", "mnuReportsYTD_Organizational", "mnuReportsYTD_Departmental", "mnuReportsYTD_Group",
          "mnuReportsYTD_Individual"},
         "YTD STATS", "EMPLOYEE", "Year-to-date statistical report.html", "Statistiques annuelles.html", false},
        {"mnuReportsYTDTimeBank",
         {"mnuReportsYTDTimeBank_Global", "mnuReportsYTDTimeBank_Org", "mnuReportsYTDTimeBank_Dept",
          "mnuReportsYTDTimeBank_Group", "mnuReportsYTDTimeBank_Indiv"},
         "YTD TIME BANK", "EMPLOYEE", "Time bank cummulative report.html",
         "Rapport cumulatif des banques de temps.html", false},
        {"mnuReportsRegularCtg",
         {"mnuReportsRegularCtg_Global", "mnuReportsRegularCtg_Org", "mnuReportsRegularCtg_Dept",
          "mnuReportsRegularCtg_Group", "mnuReportsRegularCtg_Indiv"},
         "REGULAR CATEGORY LIST", "EMPLOYEE", "Attendance records - Regular categories.html",
         "Absences - Catégories régulières.html", false},
        {"mnuReportsTimeBankCtg",
         {"mnuReportsTimeBankCtg_Global", "mnuReportsTimeBankCtg_Org", "mnuReportsTimeBankCtg_Dept",
          "mnuReportsTimeBankCtg_Group", "mnuReportsTimeBankCtg_Indiv"},
         "TIME BANK RECORDS", "EMPLOYEE", "Attendance records - Time bank categories.html",
         "Enregistrements - Banque de temps.html", false},
        {"mnuReportsAbsenteeismCost",
         {"mnuReportsAbsenteeismCost_Global", "mnuReportsAbsenteeismCost_Org", "mnuReportsAbsenteeismCost_Dept",
          "mnuReportsAbsenteeismCost_Group", "mnuReportsAbsenteeismCost_Indiv"},
         "ABSENTEEISM COST", "INDIVIDUAL", "Absenteeism cost report.html", "Coûts de l'absentéisme.html", true},
        {"mnuReportsCancelled",
         {"mnuReportsCancelled_Global", "mnuReportsCancelled_Org", "mnuReportsCancelled_Dept",
          "mnuReportsCancelled_Group", "mnuReportsCancelled_Indiv"},
         "CANCELLED RECORDS LIST", "EMPLOYEE", "Cancelled records report.html", "Enregistrements supprimés.html",
         false},
        {"mnuReportsSubmitted",
         {"mnuReportsSubmitted_Global", "mnuReportsSubmitted_Org", "mnuReportsSubmitted_Dept",
          "mnuReportsSubmitted_Group", "mnuReportsSubmitted_Indiv"},
         "SUBMITTED LIST", "EMPLOYEE", "Requests for leave status report.html", "Statu des demandes de congé.html",
         false},
        {"mnuReportsAbsenteeism",
         {"mnuReportsAbsenteeismByDate_Global", "mnuReportsAbsenteeismByDate_Org", "mnuReportsAbsenteeismByDate_Dept",
          "mnuReportsAbsenteeismByDate_Group", "mnuReportsAbsenteeismByDate_Indiv"},
         "ABSENTEEISM REPORT", "INDIVIDUAL", "Absenteeism report.html", "Rapport de l'absentéisme.html", false},
    };
    return families;
}

// The static makes build() run a single time, on the first call, which also keeps the separator
// numbering fixed. The reference stays valid until the program ends.
const std::vector<MenuEntry>& MenuEntries() {
    static const std::vector<MenuEntry> entries = build();
    return entries;
}

// Combines a fixed list with a rule over the families, so the first four scopes of a newly added
// family start disabled without being listed. A name that matches nothing counts as enabled.
// Matching is exact, including case.
bool DisabledAtDesign(const QString& name) {
    // The individual scope, index 4, is outside the loop below and so starts enabled, except for
    // the absenteeism cost report, whose individual item is listed here.
    static const QSet<QString> fixed = {
        "mnuFileOrganizations", "mnuFileDepartments", "mnuFileGroups", "mnuFileEmployees", "mnuFileCategories",
        "mnuFileEntitlements", "mnuFileHolidays", "mnuFilePrintRequest", "mnuReportsAbsenteeismCost_Indiv",
        "mnuReportsFluctuation", "mnuSchedule_Global", "mnuSchedule_Org", "mnuSchedule_Dept", "mnuSchedule_Group",
        "mnuSpecialUpdateAdminInfo", "mnuSpecialFiscalYearCreate", "mnuSpecialFiscalYearClose",
        "mnuSpecialFiscalYearArchive", "mnuSpecialFiscalYearRename", "mnuSpecialImportEmployee",
        "mnuSpecialExportEmployee", "mnuSpecialBatchUpdates", "mnuSpecialDisplayApproved"};
    if (fixed.contains(name)) return true;
    // The four unit scopes of every report family.
    for (const ReportFamily& family : ReportFamilies())
        for (int s = 0; s < 4; ++s)
            if (name == QLatin1String(family.scopeItems[s])) return true;
    return false;
}

// Hidden and disabled are separate states: the import, export and batch update items are in both
// sets, so showing them does not by itself enable them, whereas the database location item is only
// hidden.
bool HiddenAtDesign(const QString& name) {
    static const QSet<QString> hidden = {"mnuFileDatabaseLocation", "mnuSpecialDash2", "mnuSpecialImportEmployee",
                                         "mnuSpecialExportEmployee", "mnuSpecialBatchUpdates"};
    return hidden.contains(name);
}

} // namespace mainwin
