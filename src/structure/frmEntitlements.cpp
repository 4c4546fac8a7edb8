/*
 * Lets a user choose an employee and edit that employee's entitlements for the current fiscal year
 * in a grid, with hidden input boxes serving as cell editors. ShowEntitlementsWindow runs the
 * steps in order: rights and captions, then the list of employees, then the modal display.
 * Choosing a name fills the grid and locks the list and the Close button until the operation is
 * cancelled or otherwise ended. mlRecordID holds the chosen employee and mLoaded the values each
 * grid row was read with. An enabled update button marks unsaved changes, and cancelling relies on
 * it.
 */
#include "structure/frmEntitlements.h"

#include "core/Rights.h"
#include "core/modCommon.h"
#include "structure/EntitlementEditorData.h"
#include "structure/EntitlementRecord.h"
#include "structure/WindowAccess.h"
#include "ui/FlexGrid.h"
#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/NumberLimit.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

using namespace modCommon;

namespace {
const QColor kEntitlementsDarkBlue(0, 0, 128);
} // namespace

frmEntitlements::frmEntitlements(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmEntitlements")) {
    setObjectName(QStringLiteral("frmEntitlements"));
    // Asking for the title alone leaves out the system menu and the close button, so the title bar
    // offers no way round cmdQuit while that button is disabled.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Places and sizes are in twips, 1440 to the inch. At 96 dots per inch 15 twips make a pixel,
    // so the window is 629 by 425 pixels.
    setFixedSize(twipsSize(9435, 6375));
    // The frames are created before the controls they surround because Qt stacks later children on
    // top. Created last, they would lie over those controls and take their mouse clicks.
    for (auto [name, top, height] : {std::tuple{"Shape1", 30, 825}, std::tuple{"Shape2", 900, 4515}}) {
        auto* shape = placedControl<QFrame>(this, name, 60, top, 9315, height);
        shape->setFrameStyle(QFrame::Box | QFrame::Plain);
        setForeColour(shape, kEntitlementsDarkBlue);
    }
    lblSelectEmployee = placedControl<QLabel>(this, "lblSelectEmployee", 90, 90, 9255, 345);
    lblSelectEmployee->setAlignment(Qt::AlignCenter);
    cboRecords = placedControl<QComboBox>(this, "cboRecords", 120, 450, 9195, 315);
    setDesignFont(cboRecords, 9.75, false, false, QStringLiteral("Courier New"));
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 180, 930, 9105, 525);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    flxEntitlements = placedControl<ui::FlexGrid>(this, "flxEntitlements", 150, 1470, 9165, 3885);
    lblFiscalYear = placedControl<QLabel>(this, "lblFiscalYear", 90, 5490, 6945, 255);
    txtFiscalYear = placedControl<QLineEdit>(this, "txtFiscalYear", 7020, 5460, 2355, 315);
    txtFiscalYear->setEnabled(false);
    for (QLabel* l : {lblSelectEmployee, lblInstructions, lblFiscalYear}) setForeColour(l, kEntitlementsDarkBlue);
    // The French caption needs a smaller face to stand whole in its place.
    setDesignFont(lblFiscalYear, 7.5);
    cmdUpdateEntitlements = placedControl<QPushButton>(this, "cmdUpdateEntitlements", 1110, 5940, 4530, 345);
    cmdUpdateEntitlements->setEnabled(false);
    cmdQuit = placedControl<QPushButton>(this, "cmdQuit", 6360, 5940, 1445, 345);
    cmdCancelOperation = placedControl<QPushButton>(this, "cmdCancelOperation", 8850, 5820, 525, 525);
    cmdCancelOperation->setText(QStringLiteral("✖"));
    cmdCancelOperation->setEnabled(false);

    // These are the cell editors. They are children of the window, not of the grid, and get no
    // position here.
    txtCategory = new QLineEdit(this);
    txtCarriedOver_Hours = new QLineEdit(this);
    txtCarriedOver_Minutes = new QLineEdit(this);
    cmdPositiveNegative = new QPushButton(this);
    txtEntitlement_Hours = new QLineEdit(this);
    txtEntitlement_Minutes = new QLineEdit(this);
    txtTotalEntitlement = new QLineEdit(this);
    txtCarryOver = new QLineEdit(this);
    chkCarryOver = new QCheckBox(this);
    const std::pair<QWidget*, const char*> names[] = {
        {txtCategory, "txtCategory"},           {txtCarriedOver_Hours, "txtCarriedOver_Hours"},
        {txtCarriedOver_Minutes, "txtCarriedOver_Minutes"}, {cmdPositiveNegative, "cmdPositiveNegative"},
        {txtEntitlement_Hours, "txtEntitlement_Hours"},     {txtEntitlement_Minutes, "txtEntitlement_Minutes"},
        {txtTotalEntitlement, "txtTotalEntitlement"},       {txtCarryOver, "txtCarryOver"},
        {chkCarryOver, "chkCarryOver"}};
    for (auto [w, name] : names) {
        w->setObjectName(QString::fromLatin1(name));
        // Without an explicit hide, Qt would show each child together with the window, and the
        // unplaced editors would pile up in its top left corner.
        w->hide();
    }
    txtCategory->setEnabled(false);
    txtTotalEntitlement->setEnabled(false);
    txtCarryOver->setEnabled(false);
    setDesignFont(cmdPositiveNegative, 8.25, true, false, QStringLiteral("MS Sans Serif"));
    for (QLineEdit* box : {txtCarriedOver_Hours, txtCarriedOver_Minutes, txtEntitlement_Hours, txtEntitlement_Minutes}) {
        box->setAlignment(Qt::AlignCenter);
        InstallGridEditorKeys(box, [this] { EscapeEditor(); });
        box->installEventFilter(this);
        // textChanged fires for text set by the program as well as for typing, so filling a box
        // from a grid cell also reaches Box_Change.
        connect(box, &QLineEdit::textChanged, this, [this, box] { Box_Change(box); });
    }
    for (QLineEdit* box : {txtCarriedOver_Hours, txtEntitlement_Hours}) ui::InstallNumberLimit(box, numbertext::kMostHours);
    txtTotalEntitlement->setAlignment(Qt::AlignCenter);
    InstallGridEditorKeys(chkCarryOver, [this] { EscapeEditor(); });
    cmdPositiveNegative->installEventFilter(this);
    chkCarryOver->installEventFilter(this);
    cmdUpdateEntitlements->installEventFilter(this);
    // Each call starts from the widget the previous one ended on, so the calls must stay in this
    // sequence to form one chain. It runs through the editors in the order of the grid's columns,
    // then to the buttons and the list.
    setTabOrder(cmdQuit, txtCarriedOver_Hours);
    setTabOrder(txtCarriedOver_Hours, txtCarriedOver_Minutes);
    setTabOrder(txtCarriedOver_Minutes, cmdPositiveNegative);
    setTabOrder(cmdPositiveNegative, txtEntitlement_Hours);
    setTabOrder(txtEntitlement_Hours, txtEntitlement_Minutes);
    setTabOrder(txtEntitlement_Minutes, chkCarryOver);
    setTabOrder(chkCarryOver, cmdUpdateEntitlements);
    setTabOrder(cmdUpdateEntitlements, cmdCancelOperation);
    setTabOrder(cmdCancelOperation, cboRecords);

    // activated reports a choice by the user and stays silent for setCurrentIndex, so clearing the
    // selection in the code does not start a load.
    connect(cboRecords, qOverload<int>(&QComboBox::activated), this, &frmEntitlements::cboRecords_Click);
    connect(cmdCancelOperation, &QPushButton::clicked, this, &frmEntitlements::cmdCancelOperation_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmEntitlements::cmdQuit_Click);
    connect(cmdUpdateEntitlements, &QPushButton::clicked, this, &frmEntitlements::cmdUpdateEntitlements_Click);
    connect(cmdPositiveNegative, &QPushButton::clicked, this, &frmEntitlements::cmdPositiveNegative_Click);
    connect(chkCarryOver, &QCheckBox::clicked, this, &frmEntitlements::chkCarryOver_Click);
    connect(flxEntitlements, &ui::GridWidget::cellClicked, this, &frmEntitlements::flxEntitlements_Click);
    // Scrolling the grid does not move the editors, which belong to the window, so both scroll
    // bars report their movement.
    for (QScrollBar* bar : {flxEntitlements->view()->verticalScrollBar(), flxEntitlements->view()->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &frmEntitlements::GridScrolled);
}

// Focus events are observed and then passed on, so the widgets still do their own focus handling.
// Up and Down are consumed in the text boxes and on the sign button, where Qt would otherwise let
// the button move the focus to a neighbour.
bool frmEntitlements::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn) {
        if (box) Box_GotFocus(box);
        if (watched == cmdUpdateEntitlements) cmdUpdateEntitlements_GotFocus();
        // The colour of txtCarryOver shows whether the check box has the focus, so the two
        // branches must remain a pair.
        if (watched == chkCarryOver) setBackColour(txtCarryOver, palette().color(QPalette::Button));
    } else if (event->type() == QEvent::FocusOut) {
        if (box) Box_LostFocus(box);
        if (watched == chkCarryOver) setBackColour(txtCarryOver, palette().color(QPalette::Window));
    } else if (event->type() == QEvent::KeyPress && (box || watched == cmdPositiveNegative)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            EditorKeyDown(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A refusal returns before anything is filled in, and ShowEntitlementsWindow then ends without
// displaying the window.
bool frmEntitlements::Form_Load() {
    if (!structure::AllowedOrRefused(rights::MayMaintain(rights::Module::Entitlements),
                                     "update employee annual entitlements",
                                     "mettre à jour le temps alloué annuellement"))
        return false;
    LoadCaptions();
    txtFiscalYear->setText(gsFiscalYear);
    return true;
}

bool frmEntitlements::Form_Activate() {
    if (cboRecords->count() == 0) LoadEmployees();
    // The flag is set both by a failed read and by an empty list. It has to be tested before
    // ResetVariables, which clears it along with the mblnLoading that an empty list leaves set.
    if (mblnNoEmployees) {
        ResetVariables();
        return false;
    }
    // Close holds the focus when the window opens: an Enter or a space
    // typed by habit changes nothing.
    cmdQuit->setFocus();
    return true;
}

// Besides the captions this builds the grid's columns and headings, so it must run before any
// entitlements are loaded.
void frmEntitlements::LoadCaptions() {
    setWindowTitle(Tr("Employee entitlements", "Temps alloué annuellement aux employé(e)s"));
    lblSelectEmployee->setText(
        Tr("Select the name of the employee whose entitlements you wish to modify from this list",
           "Sélectionnez le nom de l'employé(e) dont vous souhaitez modifier le dossier dans cette liste"));
    cboRecords->setToolTip(Tr("Select the employee whose entitlement you wish to update in this list",
                              "Sélectionnez le nom de l'employé(e) dont vous souhaitez modifier le dossier dans ce "
                              "menu déroulant"));
    lblInstructions->setText(Tr(
        "Click on the annual entitlement to be modified and then perform the required changes. Click on «Record "
        "modifications to entitlements» to save the changes.",
        "Cliquez sur l'enregistrement à être modifié et effectuez les corrections nécessaires. Cliquez ensuite sur "
        "«Enregistrer modifications au temps alloué» pour enregistrer les corrections."));
    lblFiscalYear->setText(Tr("All records to be added / modified are associated to fiscal year",
                              "Les enregistrements à êtres ajoutés/modifiés sont répertoriés sous l'année fiscale"));
    cmdUpdateEntitlements->setText(
        Tr("Record modifications to entitlements", "Enregistrer modifications au temps alloué"));
    cmdQuit->setText(Tr("Close", "Fermer"));
    cmdCancelOperation->setToolTip(
        Tr("Interrupts any operation and restores the screen to its initial state",
           "Interruption de l'opération en cours et restauration de l'écran à son état original"));
    cmdPositiveNegative->setToolTip(
        Tr("«+»: Owed TO employee, «-»: Owed BY employee", "«+»: Temps dû À l'employé(e), «-»: Temps dû PAR l'employé(e)"));

    ui::FlexGrid* g = flxEntitlements;
    g->setCols(12);
    // The order matters: ClearGrid writes to twelve columns, so they must exist already, and it
    // leaves three rows, so one ordinary row remains below the two fixed ones.
    ClearGrid();
    g->setFixedRows(2);
    // The repeated texts are deliberate: merging joins equal neighbours in the heading row, so one
    // heading spans columns 1 to 3 and another columns 4 and 5.
    const QStringList row1{QString(),
                           Tr("Carried over from previous year", "Solde de l'année fiscale précédente"),
                           Tr("Carried over from previous year", "Solde de l'année fiscale précédente"),
                           Tr("Carried over from previous year", "Solde de l'année fiscale précédente"),
                           Tr("Annual entitlement", "Temps alloué annuellement"),
                           Tr("Annual entitlement", "Temps alloué annuellement")};
    const QStringList row2{Tr("Category of attendance", "Catégorie"), Tr("Hours", "Heures"),
                           QStringLiteral("Minutes"), QStringLiteral("+/-"), Tr("Hours", "Heures"),
                           QStringLiteral("Minutes"), QStringLiteral("Total"), Tr("Carry over?", "Transférable?")};
    for (int c = 0; c < row1.size(); ++c) g->setTextMatrix(0, c, row1[c]);
    for (int c = 0; c < row2.size(); ++c) g->setTextMatrix(1, c, row2[c]);
    g->setMergeCells(ui::MergeRestrictRows);
    g->setMergeRow(0, true);
    g->setRowHeight(0, 2 * g->rowHeight(1));
    // The first heading row is two lines high: its long headings wrap.
    g->setFixedCellsWordWrap(true);
    // Column widths are counted in widths of the letter X, so they follow the window's font. If X
    // measures 105 twips, the first column gets 27.5 × 105 = 2887.5, rounded to 2888. The last
    // four columns have width 0 and stay out of sight; 8 to 10 hold the record's identifier and
    // its two plain figures.
    const int x = pixelsToTwips(QFontMetrics(font()).horizontalAdvance(QLatin1Char('X')));
    const double widths[12] = {27.5, 7.5, 7.5, 3, 7.5, 7.5, 11, 12.5, 0, 0, 0, 0};
    for (int c = 0; c < 12; ++c) {
        g->setColWidth(c, int(std::lround(widths[c] * x)));
        g->setCellAlignment(0, c, ui::AlignCenterBottom);
        g->setCellAlignment(1, c, ui::AlignCenterTop);
        if (c >= 1 && c <= 5) g->setCellFontSize(1, c, 7);
        if (c >= 1 && c <= 7) g->setColAlignment(c, ui::AlignCenterBottom);
    }
}

// Going down to two rows drops all data, and the third row comes back to be blanked. mLoaded is
// keyed by row number, so it must be emptied together with the rows.
void frmEntitlements::ClearGrid() {
    flxEntitlements->setRows(2);
    flxEntitlements->setRows(3);
    for (int c = 0; c < 12; ++c) flxEntitlements->setTextMatrix(2, c, QString());
    mLoaded.clear();
}

void frmEntitlements::LoadEmployees() {
    cboRecords->clear();
    mblnLoading = true;
    ConnectToDatabase();
    std::vector<entitlements::EmployeeEntry> entries;
    try {
        entries = entitlements::EditableEmployees(datAbsence.database());
    } catch (const dao::DaoError& e) {
        // Told as a failed read, never as a list without employees: the
        // window closes.
        structure::ShowReadError(Tr("The following error has occurred as the list of employees was being read:",
                                    "L'erreur suivante est survenue au moment où la liste des employés était lue:"),
                                 e.number(), e.description());
        DisconnectPassingOver(*this);
        mblnLoading = false;
        mblnNoEmployees = true;
        return;
    }
    DisconnectFromDatabase();
    for (const auto& e : entries) cboRecords->addItem(e.text, e.id);
    // Adding the first item to an empty combo box makes it current, so the selection is removed to
    // leave no employee chosen in advance.
    cboRecords->setCurrentIndex(-1);
    if (!entries.empty()) {
        mblnLoading = false;
        return;
    }
    ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                gblnEnglish == -1
                    ? QStringLiteral("There are no entitlement records for your employees in fiscal year ") +
                          gsFiscalYear + QLatin1Char('!')
                    : QStringLiteral("Il n'y a aucun temps alloué annuellement dans votre base données pour l'année "
                                     "fiscale ") +
                          gsFiscalYear + QLatin1Char('!'),
                0, 0);
    mblnNoEmployees = true;
}

// Returns false for a failed read alone. An employee without entitlements gives true, and the
// caller recognises that case by the number of rows.
bool frmEntitlements::LoadEntitlements() {
    ClearGrid();
    ConnectToDatabase();
    std::vector<entitlements::EntitlementRow> rows;
    try {
        // The two settings use different values for yes: access to restricted categories is 1,
        // while English is -1. Testing gblnEnglish against 1 would always choose French.
        rows = entitlements::EmployeeEntitlements(datAbsence.database(), mlRecordID, giFiscalYear,
                                                  giAccessToRestrictedCategory == 1, gblnEnglish == -1);
    } catch (const dao::DaoError& e) {
        structure::ShowReadError(Tr("The following error has occurred as the entitlements were being read:",
                                    "L'erreur suivante est survenue au moment où le temps alloué était lu:"),
                                 e.number(), e.description());
        DisconnectPassingOver(*this);
        return false;
    }
    DisconnectFromDatabase();
    for (const auto& r : rows) {
        // Each record goes in at the position of the blank last row, which moves down. Starting
        // from three rows, the first record takes row 2 and the second row 3, leaving five rows
        // with row 4 blank.
        const int row = flxEntitlements->rows() - 1;
        const auto shown = entitlements::DisplayCells(r.category, r.carriedOver, r.annual, r.mayBeCarriedOver,
                                                      gblnEnglish == -1);
        // The eight visible cells are followed by the identifier in column 8 and the unformatted
        // figures in columns 9 and 10. This order must match the column widths set in
        // LoadCaptions.
        QStringList cells(shown.begin(), shown.begin() + 8);
        cells << QString::number(r.recordId) << entitlements::GridNumber(r.carriedOver)
              << entitlements::GridNumber(r.annual);
        flxEntitlements->addRow(cells, row);
        // The texts are read back from the grid, so later comparisons with its cells use the same
        // form. The stored values are kept beside them.
        mLoaded[row] = {flxEntitlements->textMatrix(row, 9), flxEntitlements->textMatrix(row, 10), r.stored};
    }
    return true;
}

void frmEntitlements::cboRecords_Click(int index) {
    if (mblnLoading || index < 0 || cboRecords->currentText().isEmpty()) return;
    // LoadEntitlements takes the employee from mlRecordID, so it must be set before the call. It
    // returns to 0 when there is nothing to edit.
    mlRecordID = cboRecords->itemData(index).toInt();
    msFocusText = cboRecords->currentText();
    if (!LoadEntitlements()) {
        // Nothing read, nothing shown: back to the choice of an employee.
        mlRecordID = 0;
        cmdCancelOperation_Click();
        return;
    }
    // Two headings and the blank row make three, so a fourth row means at least one entitlement
    // was loaded.
    if (flxEntitlements->rows() > 3) {
        cmdCancelOperation->setEnabled(true);
        // With Close and the list disabled, an employee's changes cannot be left behind by
        // quitting or by picking another name; cancelling asks first.
        cmdQuit->setEnabled(false);
        cboRecords->setEnabled(false);
        return;
    }
    mlRecordID = 0;
    ShowMessage(Tr("ENTITLEMENT MODIFICATIONS:", "MISE À JOUR DU TEMPS ALLOUÉ ANNUELLEMENT:"),
                Tr("There are no annual entitlements in your database for this employee!",
                   "Aucun temps n'est alloué à cet(te) employé(e) pour l'une ou l'autre de vos catégories "
                   "d'absentéisme!"),
                0, 0);
    cmdCancelOperation_Click();
}

void frmEntitlements::cmdCancelOperation_Click() {
    // The update button doubles as the mark of unsaved changes, so nothing is asked when it is
    // disabled.
    if (cmdUpdateEntitlements->isEnabled()) {
        giMessageDefaultButton = 1;
        const int answer = ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
                                       Tr("Changes have not been saved! Cancelled anyway?",
                                          "Vos changements n'ont pas été sauvegardés! Souhaitez-vous tout-de-même "
                                          "annuler cette opération?"),
                                       gblnEnglish == -1 ? 4 : 9, 0);
        // The default button is a global setting, so it is put back at once, or later messages
        // would inherit it.
        giMessageDefaultButton = 0;
        // Answer 7 leaves the grid, the editor and the buttons as they are. Any other answer goes
        // on to discard the changes.
        if (answer == 7) return;
    }
    ResetVariables();
    ClearGrid();
    cmdUpdateEntitlements->setEnabled(false);
    cmdCancelOperation->setEnabled(false);
    cboRecords->setEnabled(true);
    cmdQuit->setEnabled(true);
    HideEditor();
    cboRecords->setCurrentIndex(-1);
}

// No question is needed here about unsaved entries, since the button is disabled while an
// employee's entitlements are open.
void frmEntitlements::cmdQuit_Click() {
    ResetVariables();
    accept();
}

void frmEntitlements::ResetVariables() {
    // This comes first, while mlRecordID and the editor's position still hold their values; the
    // lines below erase them.
    SettleKeptSave();
    mlRecordID = 0;
    miEditorRow = 0;
    miEditorColumn = 0;
    mblnRowChanged = false;
    mblnLoading = false;
    mblnNoEmployees = false;
    msFocusText.clear();
}

// The window lives on the stack and is destroyed on return, so showModal must not come back before
// it is closed. Both checks come earlier, so a refusal or a missing list never brings it up.
void ShowEntitlementsWindow(QWidget* parent) {
    frmEntitlements window(parent);
    if (!window.Form_Load()) return;
    if (!window.Form_Activate()) return;
    ui::prompter().showModal(window);
}
