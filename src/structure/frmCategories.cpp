/*
 * Runs the window that adds, modifies and deactivates the attendance categories of one fiscal
 * year. There is no mode variable for the whole window: which of cmdAdd, cmdModify and
 * cmdDeactivate are enabled tells whether a click starts an operation or saves it. A category
 * picked in cboRecords is read whole into a PickedCategory, then shown, and its row is kept in
 * mShown. Code that fills the controls sets mblnExitSub, and the check box and option handlers
 * return at once while it is set. cmdCancelOperation_Click brings back the idle state from which
 * every operation starts.
 */
#include "structure/frmCategories.h"
#include "db/ResumeNext.h"

#include "core/Logs.h"
#include "core/Rights.h"
#include "core/WholeRecord.h"
#include "core/modCommon.h"
#include "structure/CategoryNames.h"
#include "structure/EntitlementRecord.h"
#include "structure/WindowAccess.h"
#include "structure/frmLists.h"
#include "structure/frmSelectColor.h"
#include "ui/Captions.h"
#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/MessageBox.h"
#include "ui/NumberLimit.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace modCommon;
using namespace categories;

namespace {
const QColor kCategoriesDarkBlue(0, 0, 128);

// Colours are kept as one number with red in the low byte, then green, then blue. 33023 is
// 0x0080FF: red 255, green 128, blue 0. fromQColor packs them back the same way and drops the
// alpha, so the two undo each other.
QColor windowsColour(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
quint32 fromQColor(const QColor& c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; }

QLabel* wrappedLabel(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* l = placedControl<QLabel>(parent, name, left, top, width, height);
    l->setWordWrap(true);
    setForeColour(l, kCategoriesDarkBlue);
    return l;
}
} // namespace

// Builds the controls and connects them, but reads nothing and sets hardly any text. Form_Load
// must run before the window is shown: it adds the captions, the departments and the idle state.
frmCategories::frmCategories(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmCategories")) {
    setObjectName(QStringLiteral("frmCategories"));
    // CustomizeWindowHint turns off the default title bar buttons, so there is no close button
    // there. cmdQuit is the button that leaves, and it is disabled while an operation is under
    // way.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(10560, 7860));

    lblEnglishName = wrappedLabel(this, "lblEnglishName", 120, 120, 4260, 255);
    txtEnglishName = placedControl<QLineEdit>(this, "txtEnglishName", 120, 390, 4260, 315);
    lblFrenchName = wrappedLabel(this, "lblFrenchName", 120, 780, 4260, 255);
    txtFrenchName = placedControl<QLineEdit>(this, "txtFrenchName", 120, 1050, 4260, 315);
    // Lies on the same rectangle as the upper name box. The code therefore hides it whenever the
    // name is to be typed, and shows and raises it when a category is to be picked.
    cboRecords = placedControl<QComboBox>(this, "cboRecords", 120, 390, 4260, 315);
    lblCategoryCode = wrappedLabel(this, "lblCategoryCode", 4560, 120, 5880, 255);
    txtCategoryCode = placedControl<QLineEdit>(this, "txtCategoryCode", 4560, 390, 900, 315);
    cmdColorAssigned = placedControl<QPushButton>(this, "cmdColorAssigned", 4560, 1050, 5040, 315);
    lblColorAssigned = placedControl<QLabel>(this, "lblColorAssigned", 9720, 1050, 720, 315);
    lblColorAssigned->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblColorAssigned->setAutoFillBackground(true);
    for (QLineEdit* box : {txtEnglishName, txtFrenchName}) {
        box->setMaxLength(75);
        InstallKeyFilter(box, KeyFilter::CategoryName);
        // textChanged is also sent when code sets the text. Whoever fills msOriginalName must do
        // so after filling the name boxes, as ShowPicked does, or it is emptied again.
        connect(box, &QLineEdit::textChanged, this, [this] { msOriginalName.clear(); });
    }
    txtCategoryCode->setMaxLength(3);
    InstallKeyFilter(txtCategoryCode, KeyFilter::Code);

    sstCategories = placedControl<QTabWidget>(this, "sstCategories", 120, 1500, 10320, 4680);
    auto* configuration = new QWidget;
    configuration->setObjectName(QStringLiteral("tabConfiguration"));
    auto* departments = new QWidget;
    departments->setObjectName(QStringLiteral("tabUserDepartments"));
    // The order of these two calls fixes the tab numbers used everywhere else: 0 is the
    // configuration, 1 the user departments.
    sstCategories->addTab(configuration, QString());
    sstCategories->addTab(departments, QString());

    lblAnnualEntitlement = wrappedLabel(configuration, "lblAnnualEntitlement", 120, 90, 10080, 255);
    // A radio button does not wrap its own text, so the button is a bare 255 by 255 square and the
    // long sentence stands in a wrapped label beside it.
    auto option = [&](const char* optName, const char* lblName, int top, QRadioButton*& opt, QLabel*& lbl) {
        opt = placedControl<QRadioButton>(configuration, optName, 120, top, 255, 255);
        lbl = wrappedLabel(configuration, lblName, 420, top, 9780, 450);
    };
    option("optStandardEntitlement", "lblStandardEntitlement", 420, optStandardEntitlement, lblStandardEntitlement);
    option("optEntitlementVaries", "lblEntitlementVaries", 930, optEntitlementVaries, lblEntitlementVaries);
    option("optNoAnnualEntitlement", "lblNoAnnualEntitlement", 1440, optNoAnnualEntitlement, lblNoAnnualEntitlement);
    // An explicit group, because ChooseOption has to lift the exclusivity of all three options at
    // once.
    entitlementOptions = new QButtonGroup(this);
    for (QRadioButton* o : {optStandardEntitlement, optEntitlementVaries, optNoAnnualEntitlement})
        entitlementOptions->addButton(o);
    lblAnnualEntitlement_Hours = wrappedLabel(configuration, "lblAnnualEntitlement_Hours", 420, 2010, 1200, 255);
    txtAnnualEntitlement_Hours = placedControl<QLineEdit>(configuration, "txtAnnualEntitlement_Hours", 1680, 1980, 900, 315);
    lblAnnualEntitlement_Minutes = wrappedLabel(configuration, "lblAnnualEntitlement_Minutes", 2820, 2010, 1200, 255);
    txtAnnualEntitlement_Minutes =
        placedControl<QLineEdit>(configuration, "txtAnnualEntitlement_Minutes", 4080, 1980, 600, 315);
    // Two digits still let 60 to 99 through; those are caught when the box loses the focus.
    txtAnnualEntitlement_Minutes->setMaxLength(2);
    for (QLineEdit* box : {txtAnnualEntitlement_Hours, txtAnnualEntitlement_Minutes})
        InstallKeyFilter(box, KeyFilter::Digits);
    ui::InstallNumberLimit(txtAnnualEntitlement_Hours, numbertext::kMostHours);
    auto check = [&](const char* name, int top) {
        auto* c = placedControl<QCheckBox>(configuration, name, 120, top, 10080, 450);
        setForeColour(c, kCategoriesDarkBlue);
        return c;
    };
    chkConstitutesAnAbsence = check("chkConstitutesAnAbsence", 2460);
    chkHiddenCategory = check("chkHiddenCategory", 2940);
    chkCarryOver = check("chkCarryOver", 3420);
    chkCategoryIsPublic = check("chkCategoryIsPublic", 3900);
    // Created after the options and the hours boxes, and laid over part of them, so it covers them
    // when shown. It starts hidden.
    txtProgress = placedControl<QPlainTextEdit>(configuration, "txtProgress", 1200, 1200, 6900, 1500);
    txtProgress->setReadOnly(true);
    txtProgress->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(0, 0, 128); color: white; }"));
    setDesignFont(txtProgress, 9.75, true);
    txtProgress->hide();

    lblUserDepartments = wrappedLabel(departments, "lblUserDepartments", 120, 90, 10080, 255);
    lblUserDepartments->setAlignment(Qt::AlignCenter);
    lstUserDepartments = placedControl<QListWidget>(departments, "lstUserDepartments", 120, 420, 10080, 3000);
    // The frame is the parent of the two radio buttons below. Radio buttons exclude each other
    // among the children of one parent, so this pair stands apart from other controls.
    auto* frame = placedControl<QFrame>(departments, "fraSelection", 120, 3480, 10080, 690);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    optSelectAll = placedControl<QRadioButton>(frame, "optSelectAll", 120, 180, 4200, 315);
    optDeselectAll = placedControl<QRadioButton>(frame, "optDeselectAll", 4560, 180, 4320, 315);

    lblFiscalYear = wrappedLabel(this, "lblFiscalYear", 120, 6300, 7560, 450);
    txtFiscalYear = placedControl<QLineEdit>(this, "txtFiscalYear", 7800, 6270, 2640, 315);
    // Display only: Form_Load puts the current fiscal year in it, and the user cannot change it
    // here.
    txtFiscalYear->setEnabled(false);
    cmdAdd = placedControl<QPushButton>(this, "cmdAdd", 120, 6960, 1740, 375);
    cmdModify = placedControl<QPushButton>(this, "cmdModify", 1980, 6960, 1740, 375);
    cmdDeactivate = placedControl<QPushButton>(this, "cmdDeactivate", 3840, 6960, 1740, 375);
    cmdQuit = placedControl<QPushButton>(this, "cmdQuit", 5700, 6960, 1740, 375);
    cmdListRecords = placedControl<QPushButton>(this, "cmdListRecords", 9120, 6900, 525, 525);
    cmdListRecords->setText(QStringLiteral("≡"));
    cmdCancelOperation = placedControl<QPushButton>(this, "cmdCancelOperation", 9840, 6900, 525, 525);
    cmdCancelOperation->setText(QStringLiteral("✖"));

    connect(cmdAdd, &QPushButton::clicked, this, &frmCategories::cmdAdd_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmCategories::cmdModify_Click);
    connect(cmdDeactivate, &QPushButton::clicked, this, &frmCategories::cmdDeactivate_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmCategories::cmdQuit_Click);
    connect(cmdCancelOperation, &QPushButton::clicked, this, &frmCategories::cmdCancelOperation_Click);
    connect(cmdListRecords, &QPushButton::clicked, this, &frmCategories::cmdListRecords_Click);
    connect(cmdColorAssigned, &QPushButton::clicked, this, &frmCategories::cmdColorAssigned_Click);
    // activated is sent when the user chooses an entry, not when code changes the index. The
    // setCurrentIndex(-1) calls below therefore do not start a read.
    connect(cboRecords, qOverload<int>(&QComboBox::activated), this, &frmCategories::cboRecords_Click);
    connect(chkConstitutesAnAbsence, &QCheckBox::clicked, this, &frmCategories::chkConstitutesAnAbsence_Click);
    connect(chkCarryOver, &QCheckBox::clicked, this, &frmCategories::chkCarryOver_Click);
    connect(chkCategoryIsPublic, &QCheckBox::clicked, this, &frmCategories::chkCategoryIsPublic_Click);
    connect(optStandardEntitlement, &QRadioButton::clicked, this, &frmCategories::optStandardEntitlement_Click);
    connect(optEntitlementVaries, &QRadioButton::clicked, this, &frmCategories::optEntitlementVaries_Click);
    connect(optNoAnnualEntitlement, &QRadioButton::clicked, this, &frmCategories::optNoAnnualEntitlement_Click);
    connect(optSelectAll, &QRadioButton::clicked, this, &frmCategories::optSelectAll_Click);
    connect(optDeselectAll, &QRadioButton::clicked, this, &frmCategories::optDeselectAll_Click);
    txtAnnualEntitlement_Minutes->installEventFilter(this);
    for (QLineEdit* box : {txtEnglishName, txtFrenchName, txtCategoryCode, txtAnnualEntitlement_Hours,
                           txtAnnualEntitlement_Minutes})
        box->installEventFilter(this);
}

// Watches the five edit boxes for gaining and losing the focus. It acts on the side and hands the
// event on to QDialog, so the boxes still get it.
bool frmCategories::eventFilter(QObject* watched, QEvent* event) {
    // Selects the whole text so that typing replaces it. The call is queued because the filter
    // runs before the box handles the event, and that handling could undo a selection made now.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched)) QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    if (event->type() == QEvent::FocusOut && watched == txtAnnualEntitlement_Minutes)
        txtAnnualEntitlement_Minutes_LostFocus();
    return QDialog::eventFilter(watched, event);
}

// Returns false when the window must not open: the right is missing, or the departments could not
// be read. In both cases the user has already seen a message, so the caller need not show one.
bool frmCategories::Form_Load() {
    if (!structure::AllowedOrRefused(rights::MayMaintain(rights::Module::Categories), "update the list of categories",
                                     "mettre à jour la liste des catégories"))
        return false;
    LoadCaptions();
    // A category is saved with the departments ticked here: without them
    // read, the window does not open.
    if (!LoadDepartments()) return false;
    txtFiscalYear->setText(gsFiscalYear);
    // Sets the idle state and also fills cboRecords through LoadRecords. The result of that read
    // is not looked at here; Form_Activate deals with a list left empty.
    cmdCancelOperation_Click();
    return true;
}

// A list that is already filled is not read again. An empty one gets another read: a failure
// returns false and keeps the window from opening, while a year with no categories returns true,
// so that the first one can be added.
bool frmCategories::Form_Activate() { return cboRecords->count() != 0 || LoadRecords(); }

// Sets every text for the current language, then places the name boxes to suit it. The
// constructor's positions are those of English.
void frmCategories::LoadCaptions() {
    SetCaptions(this,
                {{"", "Categories of attendance", "Catégories d'absentéisme"},
                 {"lblEnglishName", "Category's English name", "Nom anglais de la catégorie (facultatif)"},
                 {"lblFrenchName", "Category's French name (optional)", "Nom français de la catégorie"},
                 {"lblCategoryCode", "Category code (e.g. Vacation = V)", "Code de la catégorie (ex: Vacances = V)"},
                 {"lblFiscalYear", "All records to be added / modified are associated to fiscal year",
                  "Les enregistrements à êtres ajoutés/modifiés sont répertoriés sous l'année fiscale"},
                 {"lblAnnualEntitlement", "Total time allocated annualy for the category:",
                  "Total du temps alloué annuellement pour cette catégorie:"},
                 {"lblAnnualEntitlement_Hours", "HOURS:", "HEURES:"},
                 {"lblAnnualEntitlement_Minutes", "MINUTES:", "MINUTES:"},
                 {"lblStandardEntitlement",
                  "Each employee is entitled to the same amount of time every year for this category of attendance",
                  "Chaque employé(e) a droit au même nombre d'heures annuellement pour cette catégorie "
                  "d'absentéisme"},
                 {"lblEntitlementVaries",
                  "The time allocated annualy for this category varies and will have to be specified for each "
                  "employee",
                  "Le temps alloué annuellement pour cette catégorie varie d'un(e) employé(e) à l'autre et sera "
                  "spécifié individuellement pour chaque employé(e)"},
                 {"lblNoAnnualEntitlement",
                  "There is no pre-determined annual entitlement for this category of attendance. We just want to "
                  "keep track of absences under this category",
                  "Aucun temps spécifique n'est alloué annuellement pour cette catégorie. Nous souhaitons "
                  "simplement tenir un registre des absences sous cette catégorie"},
                 {"chkConstitutesAnAbsence",
                  "Attendance records under this category constitute an absence (vacation, sick, etc.)",
                  "Les enregistrements effectués sous cette catégorie constituent une absence (vacances, maladie, "
                  "etc.)"},
                 {"chkHiddenCategory", "Attendance records under this category will only be visible to authorized users",
                  "Les enregistrements effectués sous cette catégorie ne seront visibles que pour les personnes "
                  "autorisées"},
                 {"chkCarryOver", "Balance of entitlement may be carried over in the next fiscal year",
                  "Le solde du temps alloué annuellement est transférable dans l'année fiscale suivante"},
                 {"chkCategoryIsPublic", "This category is used by all the departments",
                  "Cette catégorie est utilisée par tous les départements"},
                 {"cmdAdd", "Add", "Ajouter"},
                 {"cmdModify", "Modify", "Modifier"},
                 {"cmdDeactivate", "Deactivate", "Désactiver"},
                 {"cmdQuit", "Close", "Fermer"},
                 {"cmdColorAssigned", "Color assigned to the category »", "Couleur assignée à la catégorie »"},
                 {"optSelectAll", "Select all departments", "Sélectionner tous les départements"},
                 {"optDeselectAll", "De-select all departments", "Dé-sélectionner tous les départements"},
                 {"lblUserDepartments", "LIST OF THE DEPARTMENTS WHO USE THE CATEGORY",
                  "LISTE DES DÉPARTEMENTS QUI UTILISENT CETTE CATÉGORIE"}});
    cboRecords->setToolTip(Tr("Select the category to be modified / deactivated in this list",
                              "Sélectionnez la catégorie à être modifiée / désactivée dans ce menu déroulant"));
    cmdCancelOperation->setToolTip(
        Tr("Interrupts any operation and restores the screen to its initial state",
           "Interruption de l'opération en cours et restauration de l'écran à son état original"));
    cmdListRecords->setToolTip(Tr("Displays a list of all categories", "Affiche une liste de toutes les catégories"));
    sstCategories->setTabText(0, QStringLiteral("Configuration"));
    sstCategories->setTabText(1, Tr("User departments", "Départements utilisateurs"));
    // The current language's name stands on top and comes first.
    const bool english = gblnEnglish == -1;
    // With French the pairs change places: txtFrenchName goes to 390, under cboRecords, and
    // txtEnglishName to 1050. The members keep their meaning whatever their position, so code that
    // wants the main name picks the box by language.
    QLineEdit* top = english ? txtEnglishName : txtFrenchName;
    QLineEdit* second = english ? txtFrenchName : txtEnglishName;
    (english ? lblEnglishName : lblFrenchName)->setGeometry(twipsRect(120, 120, 4260, 255));
    top->setGeometry(twipsRect(120, 390, 4260, 315));
    (english ? lblFrenchName : lblEnglishName)->setGeometry(twipsRect(120, 780, 4260, 255));
    second->setGeometry(twipsRect(120, 1050, 4260, 315));
    // Without this, Tab would follow the order of creation, English first, and jump upwards on a
    // French screen.
    setTabOrder(top, second);
}

// Fills cboRecords with the names, each carrying its record id as item data, which is what
// cboRecords_Click reads. Returns false after showing the error if the read fails; an empty result
// counts as success.
bool frmCategories::LoadRecords() {
    cboRecords->clear();
    ConnectToDatabase();
    try {
        // The names the save asks again read as the list reads them.
        for (const ListedCategory& c : ListedCategories(datAbsence.database(), giFiscalYear, gblnEnglish == -1))
            cboRecords->addItem(c.name, c.id);
    } catch (const dao::DaoError& e) {
        // Drops the names added before the failure, so a partial list is not offered. It also
        // leaves the count at zero, which Form_Activate tests.
        cboRecords->clear();
        structure::ShowReadError(Tr("The following error has occurred as the list of categories was being read:",
                                    "L'erreur suivante est survenue au moment où la liste des catégories était lue:"),
                                 e.number(), e.description());
        DisconnectPassingOver(*this);
        return false;
    }
    DisconnectFromDatabase();
    // A combo box selects its first entry by itself when filled. Without this a category would
    // look picked although none was read.
    cboRecords->setCurrentIndex(-1);
    return true;
}

// Fills the department list for the fiscal year, active departments only. The row order matters
// afterwards: cboRecords_Click passes the ids row by row, and SelectUserDepartments ticks by row
// number.
bool frmCategories::LoadDepartments() {
    lstUserDepartments->clear();
    const QString name =
        gblnEnglish == -1 ? QStringLiteral("DepartmentEnglishName") : QStringLiteral("DepartmentFrenchName");
    ConnectToDatabase();
    try {
        // The column name is one of two fixed literals, so joining it into the text is possible;
        // the year goes in as a parameter. RecordID at the end of the ORDER BY settles the order
        // of departments with equal names.
        dao::Recordset rs = datAbsence.database().OpenRecordset(
            QStringLiteral("SELECT RecordID, ") + name + QStringLiteral(" AS ShownName FROM Departments WHERE "
                                                                       "FiscalYear = ? AND Active = 1 ORDER BY ") +
                name + QStringLiteral(" COLLATE LOCALE, RecordID"),
            {giFiscalYear});
        for (; !rs.isEOF(); rs.MoveNext()) {
            auto* item = new QListWidgetItem(rs.Fields(QStringLiteral("ShownName")).toString().trimmed());
            item->setData(Qt::UserRole, rs.Fields(QStringLiteral("RecordID")).toInt());
            // The rows can be ticked but not selected, so the check mark is the one state a row
            // shows.
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            lstUserDepartments->addItem(item);
        }
        rs.Close();
    } catch (const dao::DaoError& e) {
        lstUserDepartments->clear();
        structure::ShowReadError(Tr("The following error has occurred as the list of departments was being read:",
                                    "L'erreur suivante est survenue au moment où la liste des départements était "
                                    "lue:"),
                                 e.number(), e.description());
        DisconnectPassingOver(*this);
        return false;
    }
    DisconnectFromDatabase();
    // A list item shows no check box until it has a check state, so this call also makes the boxes
    // appear.
    TickAllDepartments(true);
    return true;
}

// Forgets the operation under way: the record id, the flags and the category shown. The controls
// are left alone; cmdCancelOperation_Click clears those afterwards.
void frmCategories::ResetVariables() {
    mblnRecordValidated = false;
    mlRecordID = 0;
    mblnExitSub = false;
    msOriginalName.clear();
    mblnDeactivating = false;
    // Settled while mShown still holds the category. The result is not needed here, since the
    // window is being reset or closed anyway; cboRecords_Click does stop on it.
    SettleKeptSave();
    // timeBankRelated alone outlives the reset. The next pick replaces mShown whole, this field
    // included.
    const int timeBank = mShown.timeBankRelated;
    mShown = {};
    mShown.timeBankRelated = timeBank;
}

void frmCategories::SetColourBox(quint32 colour) { setBackColour(lblColorAssigned, windowsColour(colour)); }
// The label's own background is the store of the chosen colour: what SetColourBox painted is read
// back from the palette, so what is seen and what is used cannot differ.
quint32 frmCategories::ColourBox() const { return fromQColor(lblColorAssigned->palette().color(QPalette::Window)); }

// Checks the given option and unchecks the others; nullptr unchecks all three. An exclusive group
// refuses to have its checked button unchecked, so the exclusivity is lifted for the loop and
// restored after it.
void frmCategories::ChooseOption(QRadioButton* option) {
    entitlementOptions->setExclusive(false);
    for (QAbstractButton* o : entitlementOptions->buttons()) o->setChecked(o == option);
    entitlementOptions->setExclusive(true);
}

void frmCategories::TickAllDepartments(bool ticked) {
    for (int i = 0; i < lstUserDepartments->count(); ++i)
        lstUserDepartments->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Returns to the idle state: no record, fields locked, the operation buttons open, boxes empty,
// list read anew. Form_Load uses it as well, so a control that needs a starting state gets it
// here.
void frmCategories::cmdCancelOperation_Click() {
    ResetVariables();
    cboRecords->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{txtEnglishName, txtFrenchName, txtCategoryCode,
                                                      txtAnnualEntitlement_Hours, txtAnnualEntitlement_Minutes})
        w->setEnabled(false);
    cmdAdd->setEnabled(true);
    cmdCancelOperation->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdDeactivate, cmdModify, cmdListRecords, cmdQuit})
        w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdColorAssigned, chkConstitutesAnAbsence, chkHiddenCategory,
                                                      chkCarryOver, chkCategoryIsPublic, optStandardEntitlement,
                                                      optEntitlementVaries, optNoAnnualEntitlement})
        w->setEnabled(false);
    // From here to the reset below the controls are changed by code, and the handlers must not
    // answer as if the user had clicked.
    mblnExitSub = true;
    ClearShownCategory();
    cboRecords->setCurrentIndex(-1);
    // Neither button may stay chosen, and Qt does not let the checked one of an auto-exclusive
    // pair be unchecked. The property is switched off for the change and on again.
    for (QRadioButton* o : {optSelectAll, optDeselectAll}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    // ClearShownCategory has just ticked chkCategoryIsPublic, and a category used by all
    // departments has no choice to make on that tab.
    sstCategories->setTabEnabled(1, false);
    mblnExitSub = false;
    sstCategories->setCurrentIndex(0);
    cmdAdd->setText(Tr("Add", "Ajouter"));
    cmdModify->setText(Tr("Modify", "Modifier"));
    TickAllDepartments(true);
    // Reads the list again, so names changed by a save appear and whatever LoadActiveRecords did
    // to it for a deactivation does not stay.
    LoadRecords();
}

// ResetVariables comes first because it settles a kept save; after accept the modal loop ends and
// ShowCategoriesWindow reads the result.
void frmCategories::cmdQuit_Click() {
    ResetVariables();
    accept();
}

void frmCategories::cmdModify_Click() {
    // In the idle state cmdAdd is enabled, so this click begins a modification. Once begun, cmdAdd
    // is disabled, and the next click, possible only after ShowPicked has enabled this button
    // again, saves.
    if (!cmdAdd->isEnabled()) return SaveModify();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAdd, cmdModify, cmdDeactivate, cmdListRecords, cmdQuit})
        w->setEnabled(false);
    cmdCancelOperation->setEnabled(true);
    cboRecords->show();
    cboRecords->raise();
    cboRecords->setFocus();
}

void frmCategories::cmdDeactivate_Click() {
    // Same two steps as cmdModify_Click, told apart by cmdAdd: the first click offers the list,
    // the second, after a pick, deactivates.
    if (!cmdAdd->isEnabled()) return SaveDeactivate();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAdd, cmdModify, cmdDeactivate, cmdListRecords, cmdQuit})
        w->setEnabled(false);
    cmdCancelOperation->setEnabled(true);
    cboRecords->show();
    cboRecords->raise();
    // Must be set before a category can be picked: ShowPicked uses it to decide whether
    // cmdDeactivate or cmdModify opens for the second click.
    mblnDeactivating = true;
    {
        WaitCursor wait;
        LoadActiveRecords();
    }
    cboRecords->setFocus();
}

void frmCategories::cmdAdd_Click() {
    // Here cmdModify is the sign, as cmdAdd itself stays enabled during an addition. cmdAdd_Click
    // disables cmdModify on the first click, so the second one saves.
    if (!cmdModify->isEnabled()) return SaveAdd();
    cmdModify->setEnabled(false);
    cmdCancelOperation->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdDeactivate, cmdListRecords, cmdQuit}) w->setEnabled(false);
    // The hours and minutes boxes are left out on purpose: optStandardEntitlement_Click opens
    // them, as an amount belongs to that option only.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdColorAssigned, chkCarryOver, chkConstitutesAnAbsence,
                                                      chkHiddenCategory, optEntitlementVaries, optNoAnnualEntitlement,
                                                      optStandardEntitlement, txtFrenchName, txtEnglishName,
                                                      txtCategoryCode})
        w->setEnabled(true);
    // Unticking this box leads to the department tab. With no departments there would be nothing
    // to choose, so the box stays locked and ticked.
    chkCategoryIsPublic->setEnabled(lstUserDepartments->count() > 0);
    cboRecords->hide();
    cmdAdd->setText(Tr("SAVE", "Sauvegarder"));
    (gblnEnglish == -1 ? txtEnglishName : txtFrenchName)->setFocus();
}

// The category picked, as the database holds it: its row, its figures and
// which departments of the list use it. Read whole before anything of it
// is shown.
struct frmCategories::PickedCategory {
    QString frenchName, englishName, code;
    bool carryOver = false, isPublic = false, absence = false, restricted = false;
    // Stays white when the row has no usable colour code.
    quint32 colour = kWhite;
    int active = 0, monitoring = 0;
    ShownCategory shown;
    std::vector<bool> used;  // by row of the department list
};

namespace {
// Reads through the given connection and touches no control, so a failure halfway leaves nothing
// half shown. The ids must come in the row order of the department list, since `used` is filled in
// the order of the ticks read for them.
frmCategories::PickedCategory ReadPickedCategory(dao::Database db, qint32 id, const std::vector<QVariant>& departments) {
    frmCategories::PickedCategory p;
    std::vector<qint32> shownDepartments;
    for (const QVariant& department : departments) shownDepartments.push_back(department.toInt());
    // One read of the row: what is shown is what the save compares.
    p.shown = ReadCategory(db, id, shownDepartments);
    const auto column = [&p](const char* name) { return p.shown.value(QLatin1String(name)); };
    p.frenchName = column("CategoryFrenchName").toString().trimmed();
    p.englishName = column("CategoryEnglishName").toString().trimmed();
    if (!column("CategoryCode").isNull()) p.code = column("CategoryCode").toString();
    // Only a stored 1 counts as yes for these flags; a null converts to 0 and reads as no.
    p.carryOver = column("CarryOverAtYearEnd").toInt() == 1;
    p.isPublic = column("IsPublic").toInt() == 1;
    bool hasColour = false;
    const quint32 colour = ColourFromCode(column("CategoryColorCode"), &hasColour);
    if (hasColour) p.colour = colour;
    p.absence = column("ConstitutesAnAbsence").toInt() == 1;
    p.restricted = column("Restricted").toInt() == 1;
    // A null gives 0 here too, and ShowPicked treats 0 as a deactivated category.
    p.active = column("Active").toInt();
    p.monitoring = column("RequiresMonitoring").toInt();
    // A department without a used link is not ticked.
    for (const auto& [department, used] : p.shown.ticks) p.used.push_back(!used.isNull() && used.toInt() != 0);
    return p;
}
} // namespace

// Settles any earlier save, reads the picked category in one go, and only then shows it. A failed
// read clears the window back to the choice instead of leaving the previous category under a new
// pick.
void frmCategories::cboRecords_Click(int index) {
    if (index < 0 || cboRecords->currentText().isEmpty()) return;
    // Taken before SettleKeptSave, which may end a save and bring the window back to idle, where
    // the list is rebuilt and the index no longer means the same entry.
    const qint32 picked = cboRecords->itemData(index).toInt();
    // A save not known belongs to the entry shown before: settled first;
    // found saved, it ends as a save does and the window is idle again.
    if (SettleKeptSave()) return;
    std::vector<QVariant> departments;
    for (int i = 0; i < lstUserDepartments->count(); ++i)
        departments.push_back(lstUserDepartments->item(i)->data(Qt::UserRole));
    wholerecord::Pick(
        [&] {
            // The scope ends with this lambda, so the connection is not held while the category is
            // shown, nor while a message from ShowPicked waits for an answer.
            const ConnectedScope connected(*this);
            return ReadPickedCategory(connected.db(), picked, departments);
        },
        [&](const PickedCategory& p) { ShowPicked(picked, p); },
        [&](const dao::DaoError& e) {
            // Nothing of the category half read stays to be saved.
            ShowNoCategory();
            // The clearing comes before the message, so the window already shows no category while
            // the user reads it.
            structure::ShowReadError(Tr("The following error has occurred as the selected record was being "
                                        "retrieved:",
                                        "L'erreur suivante est survenue au moment où l'enregistrement sélectionné "
                                        "était recherché:"),
                                     e.number(), e.description());
            ResumeNext().PassOver([&] {
                LogError(e.number(), e.description(), windowName(), QStringLiteral("cboRecords_Click"),
                         QStringLiteral("SELECT * FROM Categories WHERE RecordID = ") + QString::number(picked),
                         CurrentMoment());
            });
        });
}

// Puts a category that was read completely into the controls and opens the button for the second
// click. The order matters: the values go in first, then the buttons, then EnableForKind, which
// looks at cmdModify and at the chosen option.
void frmCategories::ShowPicked(qint32 id, const PickedCategory& p) {
    mlRecordID = id;
    mShown = p.shown;
    mblnExitSub = true;
    txtFrenchName->setText(p.frenchName);
    txtEnglishName->setText(p.englishName);
    txtCategoryCode->setText(p.code);
    chkCarryOver->setChecked(p.carryOver);
    chkCategoryIsPublic->setChecked(p.isPublic);
    SetColourBox(p.colour);
    chkConstitutesAnAbsence->setChecked(p.absence);
    chkHiddenCategory->setChecked(p.restricted);
    const EntitlementType type = ClassifyEntitlement(mShown.standardEntitlement, p.monitoring);
    ChooseOption(type == EntitlementType::Standard ? optStandardEntitlement
                 : type == EntitlementType::Varies ? optEntitlementVaries
                                                   : optNoAnnualEntitlement);
    // Removes the amount of an earlier pick. They are filled again at the end only for an
    // entitlement above zero, so a category without one shows empty boxes and not 0.
    for (QLineEdit* box : {txtAnnualEntitlement_Hours, txtAnnualEntitlement_Minutes}) box->clear();
    // Has to follow both setText calls above, whose textChanged empties msOriginalName.
    msOriginalName = (gblnEnglish == -1 ? txtEnglishName : txtFrenchName)->text();
    if (p.active == 0) {
        // Released before the message, which runs its own event loop while it is open.
        mblnExitSub = false;
        ShowMessage(Tr("ERROR:", "ERREUR:"),
                    Tr("The selected category has been deactivated!", "La catégorie sélectionnée a été désactivée!"),
                    0, 0);
        // With cmdModify disabled, EnableForKind keeps the fields locked and cboRecords in view,
        // so the user can pick another category.
        cmdModify->setEnabled(false);
    } else if (mblnDeactivating) {
        cmdDeactivate->setEnabled(true);
    } else {
        // This is the signal EnableForKind waits for to open the fields and turn the button's text
        // into "UPDATE".
        cmdModify->setEnabled(true);
    }
    mblnExitSub = false;
    SelectUserDepartments(p.used);
    EnableForKind();
    // An amount above zero settles the option as standard, whatever ClassifyEntitlement made of
    // it, and is split into hours and minutes for the two boxes.
    if (mShown.standardEntitlement > 0) {
        mblnExitSub = true;
        ChooseOption(optStandardEntitlement);
        const entitlements::HoursMinutes hm = entitlements::HoursMinutesOf(mShown.standardEntitlement);
        txtAnnualEntitlement_Hours->setText(QString::number(hm.hours));
        txtAnnualEntitlement_Minutes->setText(QString::number(hm.minutes));
        mblnExitSub = false;
    }
}

// The boxes, colour, ticks and entitlement option as for no category (the
// caller holds mblnExitSub, so no handler takes them for the user's edits).
void frmCategories::ClearShownCategory() {
    for (QLineEdit* box : {txtEnglishName, txtFrenchName, txtCategoryCode, txtAnnualEntitlement_Hours,
                           txtAnnualEntitlement_Minutes})
        box->clear();
    msOriginalName.clear();
    SetColourBox(kWhite);
    chkCarryOver->setChecked(false);
    // These are also the starting values of a new category: an absence, used by all departments,
    // visible, not carried over, white, and with no entitlement option chosen, so the user has to
    // choose one.
    chkConstitutesAnAbsence->setChecked(true);
    chkCategoryIsPublic->setChecked(true);
    chkHiddenCategory->setChecked(false);
    ChooseOption(nullptr);
}

// Used after a failed read during a modification or a deactivation. Unlike
// cmdCancelOperation_Click it keeps the operation going: cmdAdd stays disabled, mblnDeactivating
// is kept, and the list is shown for another pick.
void frmCategories::ShowNoCategory() {
    mlRecordID = 0;
    const int timeBank = mShown.timeBankRelated;
    mShown = {};
    mShown.timeBankRelated = timeBank;
    mblnExitSub = true;
    ClearShownCategory();
    TickAllDepartments(true);
    sstCategories->setTabEnabled(1, false);
    sstCategories->setCurrentIndex(0);
    mblnExitSub = false;
    // Back at the choice of a category, with nothing to save.
    cmdModify->setEnabled(false);
    cmdDeactivate->setEnabled(false);
    // cmdModify has just been disabled, so this takes the locking branch: the name and code boxes
    // close and the button reads "Modify" again.
    EnableForKind();
    // EnableForKind locks only the names and the code, so the other fields are locked here. Left
    // open, they could be changed with no record behind them.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdColorAssigned, chkConstitutesAnAbsence, chkHiddenCategory,
                                                      chkCarryOver, chkCategoryIsPublic, optStandardEntitlement,
                                                      optEntitlementVaries, optNoAnnualEntitlement,
                                                      txtAnnualEntitlement_Hours, txtAnnualEntitlement_Minutes})
        w->setEnabled(false);
    cboRecords->setCurrentIndex(-1);
    cboRecords->show();
    cboRecords->raise();
}

// Ticks the departments by row. With used = {true, false, true}, rows 0 and 2 are ticked and row 1
// is not; that one missing department is enough to clear chkCategoryIsPublic and open the
// department tab. When all are used, the check box stays as ShowPicked set it.
void frmCategories::SelectUserDepartments(const std::vector<bool>& used) {
    // The second test keeps the index inside `used` if it is shorter than the list; rows beyond it
    // keep their ticks.
    for (int i = 0; i < lstUserDepartments->count() && size_t(i) < used.size(); ++i) {
        QListWidgetItem* item = lstUserDepartments->item(i);
        item->setCheckState(used[size_t(i)] ? Qt::Checked : Qt::Unchecked);
        if (used[size_t(i)]) continue;
        mblnExitSub = true;
        chkCategoryIsPublic->setChecked(false);
        sstCategories->setTabEnabled(1, true);
        // As in cmdCancelOperation_Click, the button can be unchecked only while the pair is not
        // exclusive.
        optDeselectAll->setAutoExclusive(false);
        optDeselectAll->setChecked(false);
        optDeselectAll->setAutoExclusive(true);
        mblnExitSub = false;
    }
}

// Opens or locks the fields according to cmdModify, which the caller must have set first. How much
// opens depends on the category: all of it, all but two check boxes, or just the names and the
// code.
void frmCategories::EnableForKind() {
    if (cmdModify->isEnabled()) {
        cboRecords->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{txtEnglishName, txtFrenchName, txtCategoryCode})
            w->setEnabled(true);
        // A category related to the time bank skips this block, so its colour, entitlement and
        // check boxes stay locked while its names and code can be changed.
        if (mShown.timeBankRelated == 0) {
            for (QWidget* w : std::initializer_list<QWidget*>{cmdColorAssigned, optEntitlementVaries,
                                                              optNoAnnualEntitlement, optStandardEntitlement,
                                                              chkCarryOver, chkHiddenCategory})
                w->setEnabled(true);
            // Follows the option ShowPicked chose beforehand; with another option the amount has
            // no meaning and stays locked.
            txtAnnualEntitlement_Hours->setEnabled(optStandardEntitlement->isChecked());
            txtAnnualEntitlement_Minutes->setEnabled(optStandardEntitlement->isChecked());
            // An empty systemName marks a category of the user's own. One that has a system name
            // keeps its absence and all-departments settings.
            const bool user = mShown.systemName.trimmed().isEmpty();
            chkConstitutesAnAbsence->setEnabled(user);
            chkCategoryIsPublic->setEnabled(user);
        }
        cmdModify->setText(Tr("UPDATE", "ENREGISTRER"));
    } else {
        // Reached when a deactivation, an inactive category or a failed read leaves nothing to
        // modify.
        for (QWidget* w : std::initializer_list<QWidget*>{txtEnglishName, txtFrenchName, txtCategoryCode})
            w->setEnabled(false);
        cmdModify->setText(Tr("Modify", "Modifier"));
    }
}

void frmCategories::chkConstitutesAnAbsence_Click() {
    // Only removing the check mark needs a confirmation; ticking the box passes without a
    // question.
    if (mblnExitSub || chkConstitutesAnAbsence->isChecked()) return;
    const QString br = QStringLiteral("\r\n\r\n");
    const bool english = gblnEnglish == -1;
    const QString text =
        english ? QStringLiteral("There are two types of categories of attendance: Those which are considered as "
                                 "absences and those which are not. In most cases, a category of attendance is set "
                                 "up to record absenteeism (Vacation, Sick, etc.). However, you could just as well "
                                 "create a category whose purpose is to keep track of hours worked, which are not "
                                 "regular hours (Weekend hours, Replacements, etc.)") +
                      br + QStringLiteral("By removing this check mark you are saying that records made under the "
                                          "category «") +
                      txtEnglishName->text() + QStringLiteral("» are not to be considered as absences!") + br +
                      QStringLiteral("Is this really what you mean?")
                : QStringLiteral("Il y a deux familles catégories: Celles qui indiquent une absence (Vacances, "
                                 "Maladie, etc.) et celles qui indiquent une présence (Remplacements, Heures de fin "
                                 "de semaine, etc.). Dans la plupart des cas, une catégorie est définie dans le but "
                                 "d'indiquer une absence.") +
                      br + QStringLiteral("En retirant le crochet de cette case, vous signifiez que les "
                                          "enregistrements faits sous la catégorie «") +
                      txtFrenchName->text().trimmed() +
                      QStringLiteral("» ne devront pas être interprétés comme des absences!") + br +
                      QStringLiteral("Est-ce vraiment ce que vous voulez dire?");
    // An answer of 7 puts the check mark back; any other answer leaves it off. The guard is held
    // because the box is being set by code here.
    if (ShowMessage(Tr("WARNING:", "Veuillez confirmer!..."), text, english ? 4 : 9, 2) == 7) {
        mblnExitSub = true;
        chkConstitutesAnAbsence->setChecked(true);
        mblnExitSub = false;
    }
}

// With no annual entitlement there is no balance to carry over, so clicking this box while
// optNoAnnualEntitlement is chosen takes that choice back. optNoAnnualEntitlement_Click keeps the
// same rule from the other side.
void frmCategories::chkCarryOver_Click() {
    if (mblnExitSub) return;
    if (optNoAnnualEntitlement->isChecked()) {
        mblnExitSub = true;
        // In an exclusive group the other two cannot be checked at this point, so this comes down
        // to nullptr: no option is left, and the user has to choose again.
        ChooseOption(optStandardEntitlement->isChecked()  ? optStandardEntitlement
                     : optEntitlementVaries->isChecked() ? optEntitlementVaries
                                                          : nullptr);
        mblnExitSub = false;
    }
}

// Ticked means all departments are ticked, the department tab is closed and the configuration is
// in front. Unticked means none is ticked, and the tab opens at once for the user to pick them.
void frmCategories::chkCategoryIsPublic_Click() {
    if (mblnExitSub) return;
    const bool ticked = chkCategoryIsPublic->isChecked();
    TickAllDepartments(ticked);
    sstCategories->setTabEnabled(1, !ticked);
    sstCategories->setCurrentIndex(ticked ? 0 : 1);
}

void frmCategories::optStandardEntitlement_Click() {
    if (mblnExitSub) return;
    txtAnnualEntitlement_Hours->setEnabled(true);
    txtAnnualEntitlement_Minutes->setEnabled(true);
    txtAnnualEntitlement_Hours->setFocus();
}

// Empties the boxes as well as locking them, so an amount typed earlier under the standard option
// does not remain.
void frmCategories::optEntitlementVaries_Click() {
    if (mblnExitSub) return;
    for (QLineEdit* box : {txtAnnualEntitlement_Hours, txtAnnualEntitlement_Minutes}) {
        box->clear();
        box->setEnabled(false);
    }
}

// Clears and locks the amount the same way as the varying option, then drops the carry-over, which
// needs an entitlement.
void frmCategories::optNoAnnualEntitlement_Click() {
    if (mblnExitSub) return;
    optEntitlementVaries_Click();
    mblnExitSub = true;
    chkCarryOver->setChecked(false);
    mblnExitSub = false;
}

void frmCategories::optSelectAll_Click() {
    if (!mblnExitSub) TickAllDepartments(true);
}
void frmCategories::optDeselectAll_Click() {
    if (!mblnExitSub) TickAllDepartments(false);
}

void frmCategories::txtAnnualEntitlement_Minutes_LostFocus() {
    // 59 is kept, 60 is not. An empty box converts to 0 and passes.
    if (txtAnnualEntitlement_Minutes->text().toInt() > 59) {
        txtAnnualEntitlement_Minutes->clear();
        // Queued because the focus is still on its way to another control; set directly, it could
        // be overridden when that change completes.
        QMetaObject::invokeMethod(txtAnnualEntitlement_Minutes, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }
}

// Starts the palette from the colour on the label and paints whatever chosenColour returns back
// onto it. The colour stays on the label; no record is written here.
void frmCategories::cmdColorAssigned_Click() {
    mlColorCode = ColourBox();
    frmSelectColor palette(this);
    // The colour and the name are handed over before Load, so the palette has them when it sets
    // itself up.
    palette.mlColorCode = mlColorCode;
    palette.msCategory = (gblnEnglish == -1 ? txtEnglishName : txtFrenchName)->text();
    palette.Load();
    ui::prompter().showModal(palette);
    mlColorCode = palette.chosenColour();
    SetColourBox(mlColorCode);
}

void frmCategories::cmdListRecords_Click() { ShowList(this, QStringLiteral("Categories")); }

// Runs the window modally and tells the caller whether mblnReloadCategories was set. False covers
// a window that did not open as well, so it does not tell a refusal from a visit without changes.
bool ShowCategoriesWindow(QWidget* parent) {
    frmCategories window(parent);
    // Form_Load has to come first, as it already fills the list that Form_Activate checks; if it
    // fails, Form_Activate is not called.
    if (!window.Form_Load() || !window.Form_Activate()) return false;
    ui::prompter().showModal(window);
    return window.mblnReloadCategories;
}
