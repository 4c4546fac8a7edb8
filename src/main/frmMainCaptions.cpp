// Captions of the main window in the language of the moment, and the two
// language switches.
#include "main/frmMain.h"

#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "main/MainMenuTable.h"
#include "main/MenuCommands.h"
#include "ui/Captions.h"
#include "ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace modCommon;


// Puts the main window's texts into the language held in gblnEnglish, where -1 is English and 0 is
// French. Captions, tooltips and menu texts come from tables that hold both languages, so a switch
// flips the flag first and then applies the tables again. The menu switch goes on to rebuild a
// calendar that is already loaded and to store the choice for the user. Controls and menu actions
// must exist before the captions are loaded, because their pointers are followed without a check.
void frmMain::LoadCaptions() {
    setWindowTitle(Tr("TALLYRA   Session ID [", "TALLYRA   Identification: [") + gsUserName + QStringLiteral("]"));
    SetCaptions(this, {
        {"lblCategories", "Category on calendar:", "Catégorie affichée:"},
        {"lblCurrentSelection", "Attendance on calendar:", "Sélection courante:"},
        {"lblTimeBank", "Time bank", "Banque de temps"},
        {"lblMultiple", "Multiple", "Multiple"},
        {"lblRequests", "PENDING REQUESTS FOR LEAVE ARE CURRENTLY DISPLAYED ON THE CALENDAR!",
         "LE CALENDRIER AFFICHE PRÉSENTEMENT LES DEMANDES DE CONGÉ NON TRAITÉES!"},
        {"cmdQuit", "Exit", "Fermer"},
    });
    lblFiscalYear->setText(gsFiscalYear);
    struct Tip {
        QWidget* control;
        const char* english;
        const char* french;
    };
    const Tip tips[] = {
        {lblFiscalYear, "Fiscal year currently displayed on the calendar",
         "Année fiscale présentement affichée sur le calendrier"},
        {lblCurrentSelection_DISPLAY, "Indicates whose attendance is currently displayed on the calendar",
         "Indique de qui sont les absences présentement affichées sur le calendrier"},
        {cboCategories, "Indicates which category of attendance is currently displayed on the calendar",
         "Indique la catégorie d'absences présentement affichée sur le calendrier"},
        {lblTotalForTheYear_DISPLAY, "Total time for the year based on the current selection",
         "Affiche le total du temps enregistré en fonction de la sélection courante (département / employé / "
         "catégorie, etc.)"},
        {cmdNextYear, "Display next fiscal year on the calendar", "Afficher prochaine année fiscale sur le calendrier"},
        {cmdPreviousYear, "Display previous fiscal year on the calendar",
         "Afficher année fiscale précédente sur le calendrier"},
        {imgApprove, "Approve attendance records submitted by other employees", "Approuver demandes de congé"},
        {imgCreateMultiple, "Create attendance records on random dates", "Enregistrements multiples - différentes dates"},
        {imgCreateSingle, "Create a single attendance record", "Enregistrement unique"},
        {imgCreateConsecutive, "Create consecutive attendance records", "Enregistrements consécutifs"},
        {imgModify, "Modify attendance records", "Modification d'enregistrements"},
        {imgRemove, "Remove attendance records", "Élimination d'enregistrements"},
        {imgSubmit, "Submit attendance record(s) for approval", "Soumettre des absences pour approbation"},
        {imgUpdateSelection,
         "Reload calendar with attendance records for a specific organization / department / group or employee",
         "Spécifier les enregistrements à être affichés sur le calendrier"},
        {imgTimeBank, "Indicates how much time the employee has in his/her time bank",
         "Affiche le temps dont l'employé(e) dispose dans sa banque de temps"},
        {lblTimeBank, "Time accumulated/claimed/borrowed/paid", "Temps accumulé/réclamé/payé/emprunté"},
        {lblMultiple, "Different categories of attendance on this date", "Dates où plusieurs catégories sont présentes"},
    };
    for (const Tip& tip : tips) tip.control->setToolTip(Tr(tip.english, tip.french));
    // Separators have no text and are skipped. Each other entry needs an action registered under
    // its name, since menuItem returns nullptr for an unknown name and the result is used
    // directly.
    for (const mainwin::MenuEntry& e : mainwin::MenuEntries())
        if (!e.separator) menuItem(e.name)->setText(gblnEnglish == -1 ? e.english : e.french);
}

void frmMain::mnuSpecialSwitchLanguage_Click() {
    // Must come first: if the flag was -1, it is 0 by the time LoadCaptions reads it, and the
    // window turns French.
    gblnEnglish = gblnEnglish == -1 ? 0 : -1;
    // Lasts until the method returns, on the early return too, so timer work is held off during
    // the rebuild and the update.
    mainwin::Suspension suspended(*this);
    LoadCaptions();
    ShowCalendarInLanguage();
    // A language that cannot be stored leaves the stored one as it was; the
    // run goes on in the new language.
    ResumeNext err;
    if (!err.PassOver([&] { ConnectToDatabase(); })) return;
    err.PassOver([&] {
        // The column is coded differently from the flag: English (-1) is stored as 0 and French
        // (0) as 1.
        datAbsence.database().Execute(QStringLiteral("UPDATE Employees SET Language = ? WHERE RecordID = ?"),
                                      {gblnEnglish == -1 ? 0 : 1, glUserID});
    });
}

// The calendar's own texts follow at once: the filter's entries (the chosen
// category kept), the legend, the month titles and the weekday letters.
void frmMain::ShowCalendarInLanguage() {
    if (!mblnCalendarLoaded) return;
    // Copied before LoadCategories refills the list, since refilling may change both the current
    // entry and glCategory.
    const qint32 category = glCategory;
    CoveredRebuild([&] {
        LoadCategories();
        const int index = cboCategories->findData(category);
        // findData gives -1 for a category that is not in the list. That case and the first entry,
        // index 0, keep the selection LoadCategories left; a category found at index 3 is selected
        // again.
        if (index > 0) {
            // The combo box emits its change signal inside setCurrentIndex, so the flag is up only
            // while directly connected handlers run.
            mblnExitSub = true;
            cboCategories->setCurrentIndex(index);
            mblnExitSub = false;
            glCategory = category;
        }
        // Follows the restored category, so the dates are loaded with the user's choice back in
        // place.
        LoadDates();
        ResizeScreen();
    });
}

void frmMain::lblTotalForTheYear_Click() { gblnEnglish = gblnEnglish == -1 ? 0 : -1; }
