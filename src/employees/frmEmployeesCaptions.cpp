// The employee window's captions and tooltips in both languages.
#include "employees/frmEmployees.h"

#include "core/modCommon.h"
#include "ui/Captions.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace modCommon;

namespace {

// Fills the employee window with its fixed texts in one of two languages, chosen by gblnEnglish.
// Most texts are kept as rows of object name, English and French: LoadCaptions hands one table to
// SetCaptions and another to SetTooltips, which looks up each widget by its name under the window.
// The tabs, weekday labels, daily totals and start and end labels are reached through members and
// indexes instead. The widgets must therefore exist, with their object names set, before
// LoadCaptions runs, and a later change of language shows only after another call.
void SetTooltips(QWidget* window, std::initializer_list<Caption> tips) {
    // Only the value -1 selects English; 0, 1 or any other number gives French. The flag is read
    // once before the loop, so the rows of one call cannot end up in different languages.
    const bool english = gblnEnglish == -1;
    // findChild searches the whole tree below the window, not just its direct children, so a
    // widget deep inside a tab page is reached too. It returns null when the name is missing or
    // belongs to an object that is not a QWidget, and the row is then passed over without a
    // message. After renaming a widget, change its row by hand, since the compiler cannot notice
    // the mismatch. Names are read as Latin-1 and texts as UTF-8, which the French accents need.
    for (const Caption& t : tips)
        if (auto* w = window->findChild<QWidget*>(QLatin1String(t.objectName)))
            w->setToolTip(QString::fromUtf8(english ? t.english : t.french));
}

} // namespace

// The title, tabs, captions and tooltips do not depend on one another's results, so their order is
// free. The texts set directly here replace the earlier ones whole, so a second run in the same
// language changes nothing. The caption and tooltip tables are independent: cmdAdd has a caption
// row and no tooltip row, txtName the reverse. A new widget needs a row in each table whose text
// it should carry.
void frmEmployees::LoadCaptions() {
    // The title belongs to the window itself, which a search among its children would never
    // return, so it is set apart from the tables.
    setWindowTitle(Tr("Employees", "Employé(e)s"));
    // Each row is one tab, with English in column 0 and French in column 1, and the row number is
    // the tab's index. Row 2, for instance, gives the third tab "Security profile" or "Profil de
    // sécurité". If the pages change places in the window, these rows must move with them, or a
    // page appears under another page's name.
    const char* tabs[4][2] = {{"General information", "Information générale"},
                              {"Working schedule", "Horaire de travail"},
                              {"Security profile", "Profil de sécurité"},
                              {"Accessible modules", "Modules accessibles"}};
    // The limit, the array size and the number of tabs go together: a fifth tab needs a fifth row
    // and a limit of 5, or it keeps the text it had. A single ampersand in a tab text marks a
    // shortcut key, so one meant to be seen must be doubled.
    for (int i = 0; i < 4; ++i) sstEmployees->setTabText(i, Tr(tabs[i][0], tabs[i][1]));
    // Both texts of a row are plain character pointers, so a swapped pair compiles and shows the
    // wrong language. Neighbouring literals are joined as they stand: a long text broken over
    // several lines needs its space before the closing quote, and a forgotten comma between the
    // languages melts them into one text. A row carries one object name, which is why "Year" is
    // repeated for lblBirthYear, lblYearOfHire and lblDeactivatedYear.
    SetCaptions(this, {
        {"lblFiscalYear", "All records to be added / modified are associated to fiscal year",
         "Les enregistrements à êtres ajoutés/modifiés sont répertoriés sous l'année fiscale"},
        {"lblOrganizations", "Organisations list", "Liste des organisations"},
        {"lblDepartments", "Departments list", "Liste des départements"},
        {"lblGroups", "Groups list", "Liste des groupes"},
        {"lblName", "Last name", "Nom"},
        {"lblFirstName", "First name", "Prénom"},
        {"lblEmployeeID", "Employee ID", "Code d'employé(e)"},
        {"lblHourlyRate", "Hourly rate (optional)", "Taux horaire (facultatif)"},
        {"lblDateOfBirth", "Date of birth", "Date de naissance"},
        {"lblDateOfHire", "Date of hire", "Date d'embauche"},
        {"lblDeactivatedDate", "Deactivated date", "Date désactivé(e)"},
        {"lblBirthYear", "Year", "Année"}, {"lblYearOfHire", "Year", "Année"}, {"lblDeactivatedYear", "Year", "Année"},
        {"lblBirthMonth", "Month", "Mois"}, {"lblMonthOfHire", "Month", "Mois"},
        {"lblDeactivatedMonth", "Month", "Mois"},
        {"lblBirthDay", "Day", "Jour"}, {"lblDayOfHire", "Day", "Jour"}, {"lblDeactivatedDay", "Day", "Jour"},
        {"lblAddress", "Address", "Adresse"},
        {"lblCity", "City", "Ville"},
        {"lblStateProvince", "State/Province", "Province/État"},
        {"lblCountry", "Country", "Pays"},
        {"lblPostalCode", "Postal/Zip code", "Code postal / Zip"},
        {"lblPhoneHome", "Phone (home)", "Tél. (maison)"},
        {"lblPhoneWork", "Phone (work)", "Tél. (travail)"},
        {"lblEMail", "E-Mail", "Courriel"},
        {"lblComment", "Comment", "Commentaire"},
        {"lblInstructionsSchedule",
         "If the employee works according to a regular schedule, you should take the time to detail that schedule "
         "here. Providing this information greatly accelerates the process of entering attendance records. In most "
         "cases, all you will ever need to do is check a box to specify the duration of an absence.",
         "Si l'employé(e) travaille selon un horaire régulier, vous devriez prendre le temps de détailler cet "
         "horaire. En fournissant cette information dès le départ, vous réduirez considérablement le temps "
         "nécessaire à l'enregistrement des absences. Dans la plupart des cas, il vous suffira de cocher une case "
         "afin de spécifier la durée d'une absence."},
        {"lblFirstHalf", "Hours worked during the first half of the day",
         "Heures travaillées durant la première moitié de la journée"},
        {"lblSecondHalf", "Hours worked during the second half of the day",
         "Heures travaillées durant la seconde moitié de la journée"},
        {"lblDailyTotals", "Total hours worked daily", "Total des heures travaillées quotidiennement"},
        {"lblInstructionsSecurity",
         "By default, every employee in your organization has access to their own attendance records and is allowed "
         "to submit their own requests for leave. Use the check boxes contained in this window to grant additional "
         "privileges to the employee.",
         "Par défaut, chacun des employés de votre organisation a accès aux enregistrements qui le concernent et est "
         "autorisé à soumettre ses propres demandes de congé. Il vous est possible, en cochant les cases contenues "
         "dans cette fenêtre, d'octroyer des privilèges additionnels à cet(te) employé(e)."},
        {"lblUserName", "Username", "Nom d'usager"},
        {"lblPassword", "Password", "Mot-clé"},
        {"lblApprovedBy_FirstLevel", "Submit requests for leave to:", "Demandes de congé approuvées par:"},
        {"lblApprovedBy_SecondLevel", "Send copy of requests for leave to:", "Copie des demandes de congé envoyées à:"},
        {"lblReadOnly", "Access limited to viewing records and printing certain reports",
         "Ne peut que voir les absences et imprimer certains rapports"},
        {"lblCreateOnly", "Creation of attendance records allowed. No modifications or cancellations",
         "Création d'absences. Modifications et annulations interdites"},
        {"lblCreateModify", "Creation, modification and cancellation of attendance records",
         "Création, modification et annulation d'absences"},
        {"lblLevelGlobal", "Security profile  -  Global level", "Profil de sécurité  -  Niveau global"},
        {"lblLevelOrganization", "Security profile  -  Organization level",
         "Profil de sécurité  -  Niveau de l'organization"},
        {"lblLevelDepartment", "Security profile  -  Departmental level", "Profil de sécurité  -  Niveau départemental"},
        {"lblLevelGroup", "Security profile  -  Group level", "Profil de sécurité  -  Niveau du groupe"},
        {"lblLevelEmployee", "Security profile  -  Employee level", "Profil de sécurité  -  Niveau personnel"},
        {"lblModuleDepartments", "DEPARTMENTS CREATION MODULE", "MODULE DE MISE-À-JOUR DE LA LISTE DES DÉPARTEMENTS"},
        {"lblModuleDepartments_Info",
         "If granted access to this module, the user will be authorized to create new departments or modify existing "
         "ones",
         "En accordant accès à ce module à l'utilisateur, vous lui permettez de créer de nouveaux départements ou de "
         "modifier des départements existants"},
        {"lblModuleGroups", "GROUPS CREATION MODULE", "MODULE DE MISE-À-JOUR DE LA LISTE DES GROUPES"},
        {"lblModuleGroups_Info",
         "If granted access to this module, the user will be authorized to create new groups or modify existing ones",
         "En accordant accès à ce module à l'utilisateur, vous lui permettez de créer de nouveaux groupes ou de "
         "modifier des groupes existants"},
        {"lblModuleEmployees", "EMPLOYEES CREATION MODULE", "MODULE DE MISE-À-JOUR DE LA LISTE DES EMPLOYÉ(E)S"},
        {"lblModuleEmployees_Info",
         "If granted access to this module, the user will be authorized to create new employee records or modify "
         "existing ones. The user will only be allowed to define security profiles equivalent or inferior to his "
         "own. The user will only be able to create or modify employee records at a level lower than his own.",
         "En accordant accès à ce module à l'utilisateur, vous lui permettez de mettre à jour la liste des "
         "employé(e)s. L'utilisateur ne pourra toutefois accorder à d'autres employé(e)s que des privilèges "
         "équivalents ou inférieurs aux siens. De plus, l'utilisateur ne pourra affecter que la liste des "
         "employé(e)s qui lui seront hiérarchiquement inférieurs."},
        {"lblModuleCategories", "CATEGORIES OF ATTENDANCE CREATION MODULE",
         "MODULE DE MISE-À-JOUR DES CATÉGORIES D'ABSENTÉISME"},
        {"lblModuleCategories_Info",
         "If granted access to this module, the user will be authorized to define new categories of attendance or "
         "modify existing ones",
         "En accordant accès à ce module à l'utilisateur, vous lui permettez de créer de nouvelles catégories "
         "d'absentéisme ou de modifier des catégories existantes"},
        {"lblModuleEntitlements", "EMPLOYEE ENTITLEMENTS MANAGEMENT MODULE",
         "MODULE DE MISE-À-JOUR DU TEMPS ALLOUÉ ANNUELLEMENT"},
        {"lblModuleEntitlements_Info",
         "If granted access to this module, the user will be authorized to update the annual entitlements of "
         "employees at a level lower than his own",
         "En accordant accès à ce module à l'utilisateur, vous lui permettez de modifier le temps alloué "
         "annuellement (vacances, etc.) aux employé(e)s qui lui sont hiérarchiquement inférieurs."},
        {"chkIrregularHours", "This employee works irregular hours",
         "Cet(te) employé(e) travaille selon un horaire irrégulier"},
        {"chkApprovalAuthority", "Authorized to approve requests for leave",
         "Autorisé(e) à approuver les demandes de congé"},
        {"chkViewHiddenCategories", "This employee has access to «HIDDEN CATEGORIES OF ATTENDANCE»",
         "Cet(te) employé(e) a accès aux «CATÉGORIES D'ABSENCES DISSIMULÉES»"},
        {"chkViewComments", "This employee is authorized to view comments specified for absences",
         "Cet(te) employé(e) a le droit de voir les commentaires enregistrés avec les absences"},
        {"chkGenerateReports",
         "This employee is authorized to generate reports for people whose attendance he/she has access to",
         "Cet(te) employé(e) a le droit de générer les rapports des personnes dont il/elle peut consulter les "
         "absences"},
        {"cmdAdd", "Add", "Ajouter"},
        {"cmdTransfer", "Transfer", "Transférer"},
        {"cmdModify", "Modify", "Modifier"},
        {"cmdDeactivate", "Deactivate", "Désactiver"},
        {"cmdQuit", "Close", "Fermer"},
    });
    // The week starts on Sunday, and the row number is the index into lblWeekday, txtTotalHours
    // and txtTotalMinutes. Index 3 therefore reads "Wednesday" or "Mercredi". Starting the week on
    // Monday here alone would rename the labels while the boxes beside them kept their old day.
    const char* days[7][2] = {{"Sunday", "Dimanche"},   {"Monday", "Lundi"},     {"Tuesday", "Mardi"},
                              {"Wednesday", "Mercredi"}, {"Thursday", "Jeudi"}, {"Friday", "Vendredi"},
                              {"Saturday", "Samedi"}};
    // Built once before the loop because the text depends on the language and not on the day; the
    // same string then serves 14 boxes, seven for hours and seven for minutes. It tells the user
    // that a total may be typed or calculated, so it has to be reworded if that rule changes.
    const QString totalTip =
        Tr("Total duration of the employee's working day. Values specified here can be entered by you or be "
           "calculated automatically if you specify the employee's start time and end time using the above menus",
           "Durée totale de la journée de travail de l'employé(e). Vous pouvez spécifier un chiffre ici ou laisser au "
           "système le soin de calculer ce même chiffre en spécifiant l'heure de début et l'heure de fin de la "
           "journée de l'employé au moyen des menus déroulants ci-dessus");
    // These widgets are held in arrays, so the index finds them and no object name is needed. Each
    // of the three arrays must have at least seven entries, already filled with widgets, because
    // neither the index nor the pointer is checked.
    for (size_t day = 0; day < 7; ++day) {
        // Column 0 is the English name and column 1 the French one, the same layout as the tab
        // table above.
        lblWeekday[day]->setText(Tr(days[day][0], days[day][1]));
        // The hours and minutes boxes together form one daily total, so they carry the same hint.
        txtTotalHours[day]->setToolTip(totalTip);
        // The text is set on the minutes box as well because a tooltip belongs to a single widget:
        // the pointer resting here would not show the hint of the hours box.
        txtTotalMinutes[day]->setToolTip(totalTip);
    }
    // Fourteen pairs of labels, which agrees with two halves of the day for seven weekdays. Every
    // pair gets the same two texts, so this loop does not depend on how days and halves are
    // arranged in the arrays. Both arrays need 14 entries.
    for (size_t i = 0; i < 14; ++i) {
        // Tr is called again for each label, with the same result each time, since the language
        // does not change during the loop.
        lblStartTime[i]->setText(Tr("Start time", "Heure début"));
        // Shares the index with the start label, so a shorter lblEndTime would be read past its
        // end even if lblStartTime were long enough.
        lblEndTime[i]->setText(Tr("End time", "Heure fin"));
    }
    // This table serves lists and text boxes, and also two buttons, cmdCancelOperation and
    // cmdListRecords, which have no row in the caption table above. The words "(required)" on
    // txtName and txtFirstName and "(optional)" elsewhere are text only: nothing here enforces
    // them, so they must be kept in step by hand with the checks made at the save.
    SetTooltips(this, {
        {"lstOrganizations", "Select the organization under which the employee works",
         "Sélectionnez l'organisation dans laquelle l'employé(e) travaille"},
        {"lstDepartments", "Select the department under which the employee works",
         "Sélectionnez le département dans lequel l'employé(e) travaille"},
        {"lstGroups", "Select the group under which the employee works",
         "Sélectionnez le groupe dans lequel l'employé(e) travaille"},
        {"txtName", "Specify the employee's family name here (required)",
         "Spécifiez le nom de famille de l'employé(e) ici (requis)"},
        {"txtFirstName", "Specify the employee's first name here (required)",
         "Spécifiez le prénom de l'employé(e) ici (requis)"},
        {"txtEmployeeID", "Specify the employee's identification code here (optional)",
         "Spécifiez le code d'identification de l'employé(e) ici (facultatif)"},
        {"txtHourlyRate", "This information is optional but is required if you wish to generate absenteism cost reports",
         "Bien que facultative cette information est nécessaire si vous souhaitez produire des rapports de coût de "
         "l'absentéisme"},
        {"txtAddressLine1", "Specify the employee's address here (optional)",
         "Specifiez l'adresse de l'employé(e) ici (facultatif)"},
        {"txtPostalCode", "Specify additional address information here (appt., building name, etc.)",
         "Specifiez toute information additionnelle concernant l'adresse du client ici (appartement, etc.)"},
        {"txtCity", "Specify the name of the city where the employee lives here (optional)",
         "Specifiez le nom de la ville où l'employé(e) habite ici (facultatif)"},
        {"txtStateProvince", "Specify the name of the state or province where the employee lives here (optional)",
         "Specifiez le nom de la province ou de l'état où l'employé(e) habite ici (facultatif)"},
        {"txtCountry", "Specify the name of the country where the employee lives here (optional)",
         "Specifiez le nom du pays où l'employé(e) habite ici (facultatif)"},
        {"txtPhoneHome", "Specify the employee's home phone number here (optional)",
         "Spécifiez le numéro de téléphone de l'employé(e) à la maison ici (facultatif)"},
        {"txtPhoneWork", "Specify the employee's office phone number here (optional)",
         "Spécifiez le numéro de téléphone de l'employé(e) au travail ici (facultatif)"},
        {"txtEMail", "Specify the employee's e-mail address here (optional)",
         "Specifiez le courriel de l'employé(e) ici (facultatif)"},
        {"txtComment", "Indicate any comment(s) about the employee in this box (optional)",
         "Indiquez tout commentaire concernant l'employé(e) ici (facultatif)"},
        {"cmdCancelOperation", "Interrupts any operation and restores the screen to its initial state",
         "Interruption de l'opération en cours et restauration de l'écran à son état original"},
        {"cmdListRecords", "Displays a list of all employees", "Affiche une liste de tous les employés"},
    });
}
