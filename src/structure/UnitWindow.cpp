/*
 * Builds the controls common to the unit windows and runs their add, modify and deactivate
 * operations. A first click moves buttons_ into a new state that applyButtons shows on the
 * controls; the second click saves, through the kind's own SaveNew or SaveModification or directly
 * for a deactivation. Picking a unit reads its row into asRead_ and decides whether it may be
 * edited, deactivated or first reactivated. The writes pass through runWriteKeeping, which
 * connects, reports failures and keeps in pending_ a save whose answer was lost. That kept save is
 * settled before another is written or the window's state is dropped. A success ends in completed,
 * which returns the window to idle.
 */
#include "structure/UnitWindow.h"
#include "db/ResumeNext.h"

#include "core/LostAnswer.h"
#include "core/Logs.h"
#include "core/modCommon.h"
#include "structure/NameInUse.h"
#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/WaitCursor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QtMath>
#include <utility>

using namespace modCommon;

namespace structure {

namespace {

const QColor kDarkBlue = designColour(0x800000);

// The stop sign of the cancel button: a red octagon bearing STOP, grey
// while the button is disabled.
QPixmap stopSign(bool enabled) {
    // Same size as the icon size set in buildButtonRow, so the sign is drawn at its natural scale.
    QPixmap pixmap(36, 34);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF octagon;
    // Starting at 22.5 degrees puts flat sides at top, bottom, left and right. The first corner is
    // x = 18 + 16.5 * cos 22.5° = 33.2 and y = 17 + 16.5 * sin 22.5° = 23.3; the lowest corners
    // reach y = 32.2, so the outline stays inside the 36 by 34 pixmap.
    for (int i = 0; i < 8; ++i) {
        const double angle = qDegreesToRadians(22.5 + 45.0 * i);
        octagon << QPointF(18 + 16.5 * std::cos(angle), 17 + 16.5 * std::sin(angle));
    }
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(enabled ? QColor(200, 0, 0) : QColor(150, 150, 150));
    p.drawPolygon(octagon);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("STOP"));
    return pixmap;
}

} // namespace

// The intro stands alone, a blank line follows, then number and description share a line: number
// 12 with "Locked" gives "12: Locked". TryAgainAfter adds its own ending according to the number.
QString ErrorMessageText(const QString& intro, long number, const QString& description) {
    return intro + kBreak + kBreak + QString::number(number) + QStringLiteral(": ") + description +
           TryAgainAfter(number);
}

// The "%1" markers are left in the results on purpose: reactivate and cmdDeactivate_Click put the
// unit's name in with arg(). A "%1" in one of the pieces passed in would be replaced as well. The
// initialiser follows the field order of Texts, and since all four are strings, a swap would still
// compile.
UnitWindow::Texts UnitWindow::composeTexts(const QString& inactiveTitle, const QString& inactiveText,
                                           const QString& reactivationNote, const QString& refusal,
                                           const QString& transferAdvice, const QString& completedDeactivation) {
    return {inactiveTitle,
            inactiveText + kBreak + kBreak + Tr("Do you wish to reactivate «", "Souhaitez-vous réactiver «") +
                QStringLiteral("%1»?") + kBreak + kBreak + reactivationNote,
            refusal + kBreak + kBreak + Tr("To deactivate ", "Avant de désactiver ") + QStringLiteral("%1") +
                transferAdvice,
            completedDeactivation};
}

QString AddErrorIntro() {
    return Tr("The following error has occurred as the new record was being added to your database:",
              "L'erreur suivante est survenue au moment où le nouvel enregistrement s'inscrivait dans votre banque "
              "de données:");
}

QString ModifyErrorIntro() {
    return Tr("The following error has occurred as the selected record was being modified:",
              "L'erreur suivante est survenue au moment où les modifications s'enregistrait dans votre banque de "
              "données:");
}

QString RetrieveErrorIntro() {
    return Tr("The following error has occurred as the selected record was being retrieved:",
              "L'erreur suivante est survenue au moment où l'enregistrement sélectionné était recherché:");
}

QString AllModificationsRecorded() {
    return Tr("All modifications have been recorded.", "Toutes les modifications ont été enregistrées.");
}

// Creates no control. The derived window has to call buildNameRows, buildFiscalYearLine and
// buildButtonRow before Open, which uses the controls they create.
UnitWindow::UnitWindow(UnitKind kind, const char* name, QWidget* parent)
    : QDialog(parent), DataWindow(QString::fromLatin1(name)), kind_(kind) {
    setObjectName(QString::fromLatin1(name));
    // No close box: Close is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// Only -1 means English; any other value of gblnEnglish gives the French side.
bool UnitWindow::english() const { return gblnEnglish == -1; }

QLabel* UnitWindow::designLabel(const char* name, int left, int top, int width, int height) {
    auto* label = placedControl<QLabel>(this, name, left, top, width, height);
    setForeColour(label, kDarkBlue);
    label->setWordWrap(true);
    return label;
}

QLineEdit* UnitWindow::designBox(const char* name, int left, int top, int width, int maxLength) {
    auto* box = placedControl<QLineEdit>(this, name, left, top, width, 315);
    box->setMaxLength(maxLength);
    return box;
}

// Hands back two controls: the label through the reference, the box as the return value. The label
// starts 30 lower than the box so that its text lines up with the text in the box.
QLineEdit* UnitWindow::designLabelledBox(QLabel*& label, const char* labelName, const char* boxName,
                                         const LabelledBoxPlace& place) {
    label = designLabel(labelName, place.labelLeft, place.top + 30, place.labelWidth, 255);
    return designBox(boxName, place.boxLeft, place.top, place.boxWidth, place.maxLength);
}

void UnitWindow::designFrame(const char* name, int left, int top, int width, int height) {
    auto* frame = placedControl<QFrame>(this, name, left, top, width, height);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    setForeColour(frame, kDarkBlue);
    // Sent behind its siblings, since a frame created after the controls it surrounds would
    // otherwise lie over them and take their clicks.
    frame->lower();
}

// The box starts disabled; applyButtons enables it through setEditBoxesEnabled once an operation
// allows typing. The event filter is what lets eventFilter see the box's focus events.
void UnitWindow::prepareEditBox(QLineEdit* box) {
    InstallKeyFilter(box, KeyFilter::Apostrophe);
    box->installEventFilter(this);
    box->setEnabled(false);
}

// The list is given the place of the English box, the upper row. PlaceNameRowsForLanguage moves
// the French box there in French, so the list covers the current language's name in both cases.
void UnitWindow::buildNameRows(const NamePlaces& p) {
    txtEnglishName = designLabelledBox(lblEnglishName, "lblEnglishName", "txtEnglishName",
                                       {p.labelLeft, p.labelWidth, p.boxLeft, p.englishTop, p.boxWidth, 75});
    txtFrenchName = designLabelledBox(lblFrenchName, "lblFrenchName", "txtFrenchName",
                                      {p.labelLeft, p.labelWidth, p.boxLeft, p.frenchTop, p.boxWidth, 75});
    for (QLineEdit* box : {txtEnglishName, txtFrenchName}) {
        prepareEditBox(box);
        // textChanged also fires when code fills the box, not only when the user types. That is
        // why cboRecords_Click sets msOriginalName after showChosen; set earlier, it would be
        // emptied again.
        connect(box, &QLineEdit::textChanged, this, [this] { msOriginalName.clear(); });
    }
    cboRecords = placedControl<QComboBox>(this, "cboRecords", p.boxLeft, p.englishTop, p.boxWidth, 315);
    cboRecords->setEditable(true);
    // Without this, pressing Enter in the edit part would add the typed text to the list as an
    // entry with no unit id.
    cboRecords->setInsertPolicy(QComboBox::NoInsert);
    cboRecords->hide();
    // The list shares its place with a name box, so it must be on top to be seen and clicked when
    // applyButtons shows it.
    cboRecords->raise();
    connect(cboRecords, &QComboBox::activated, this, &UnitWindow::cboRecords_Click);
    // textEdited reports only the user's typing. The setEditText calls made by the window
    // therefore do not come back into cboRecords_Change.
    connect(cboRecords->lineEdit(), &QLineEdit::textEdited, this, &UnitWindow::cboRecords_Change);
}

void UnitWindow::buildFiscalYearLine(int labelLeft, int labelWidth, int boxLeft, int boxWidth, int top) {
    // Two lines: the French caption is longer than the line.
    lblFiscalYear = designLabel("lblFiscalYear", labelLeft, top, labelWidth, 540);
    lblFiscalYear->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Centres the 315 high box on the 540 high caption: (540 - 315) / 2 = 112.5, taken as 112.
    txtFiscalYear = designBox("txtFiscalYear", boxLeft, top + 112, boxWidth, 35);
    txtFiscalYear->setEnabled(false);
}

// `lefts` must hold at least four positions, in the order Add, Modify, Deactivate, Close; they are
// read without a bounds check.
void UnitWindow::buildButtonRow(const std::vector<int>& lefts, int top, int cancelLeft, int cancelTop) {
    cmdAdd = placedControl<QPushButton>(this, "cmdAdd", lefts[0], top, 1445, 345);
    cmdModify = placedControl<QPushButton>(this, "cmdModify", lefts[1], top, 1445, 345);
    cmdDeactivate = placedControl<QPushButton>(this, "cmdDeactivate", lefts[2], top, 1445, 345);
    cmdQuit = placedControl<QPushButton>(this, "cmdQuit", lefts[3], top, 1445, 345);
    cmdCancelOperation = placedControl<QPushButton>(this, "cmdCancelOperation", cancelLeft, cancelTop, 525, 525);
    QIcon stop;
    stop.addPixmap(stopSign(true), QIcon::Normal);
    stop.addPixmap(stopSign(false), QIcon::Disabled);
    cmdCancelOperation->setIcon(stop);
    cmdCancelOperation->setIconSize(QSize(36, 34));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a name box would
    // then press one of them and start or save an operation.
    for (QPushButton* b : {cmdAdd, cmdModify, cmdDeactivate, cmdQuit, cmdCancelOperation}) b->setAutoDefault(false);
    connect(cmdAdd, &QPushButton::clicked, this, &UnitWindow::cmdAdd_Click);
    connect(cmdModify, &QPushButton::clicked, this, &UnitWindow::cmdModify_Click);
    connect(cmdDeactivate, &QPushButton::clicked, this, &UnitWindow::cmdDeactivate_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &UnitWindow::cmdQuit_Click);
    connect(cmdCancelOperation, &QPushButton::clicked, this, &UnitWindow::cmdCancelOperation_Click);
}

// Swaps the two rows, so it must run once per window: a second call in French would put them back.
// The English places are copied first because the next two lines overwrite them.
void UnitWindow::PlaceNameRowsForLanguage() {
    if (english()) return;
    const QRect englishLabel = lblEnglishName->geometry();
    const QRect englishBox = txtEnglishName->geometry();
    lblEnglishName->setGeometry(lblFrenchName->geometry());
    txtEnglishName->setGeometry(txtFrenchName->geometry());
    lblFrenchName->setGeometry(englishLabel);
    txtFrenchName->setGeometry(englishBox);
    setTabOrder(txtFrenchName, txtEnglishName);
}

// The Add and Modify captions set here are those of the idle state; applyButtons sets them again
// at each change of state.
void UnitWindow::LoadButtonCaptions(const char* listTipEnglish, const char* listTipFrench) {
    cmdAdd->setText(Tr("Add", "Ajouter"));
    cmdModify->setText(Tr("Modify", "Modifier"));
    cmdDeactivate->setText(Tr("Deactivate", "Désactiver"));
    cmdQuit->setText(Tr("Close", "Fermer"));
    cboRecords->setToolTip(Tr(listTipEnglish, listTipFrench));
    cmdCancelOperation->setToolTip(Tr("Interrupts any operation and restores the screen to its initial state",
                                      "Interruption de l'opération en cours et restauration de l'écran à son état "
                                      "original"));
    lblFiscalYear->setText(Tr("All records to be added / modified are associated to fiscal year",
                              "Les enregistrements à êtres ajoutés/modifiés sont répertoriés sous l'année fiscale"));
}

// Captions and row order come first, then the access check, then the idle button state, and the
// lists last. A database error during the check counts as a refusal with its own text, so both
// cases leave by the same path.
bool UnitWindow::Open() {
    LoadCaptions();
    PlaceNameRowsForLanguage();
    txtFiscalYear->setText(gsFiscalYear);
    std::optional<QString> refusal;
    ConnectToDatabase();
    try {
        refusal = UnitAccessRefusal(datAbsence.database(), kind_);
    } catch (const dao::DaoError& e) {
        refusal = WithReadBusyNotice(ErrorMessageText(RetrieveErrorIntro(), e.number(), e.description()), e.number());
    }
    // Disconnected before the refusal is shown, so that the connection is not held while the user
    // reads it.
    DisconnectFromDatabase();
    if (refusal) {
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), *refusal, 0, 0);
        return false;
    }
    applyButtons();
    return LoadForOpening();
}

void UnitWindow::ResetVariables() {
    mblnRecordValidated = false;
    miRecordID = 0;
    msOriginalName.clear();
    mblnDeactivating = false;
    asRead_.clear();
    // Settled last, with the fields already cleared. If the kept save turns out to be saved,
    // settleKept calls completed, which goes through cmdCancelOperation_Click and enters this
    // method again.
    settleKept();
}

// Each entry carries its unit id as item data, which cboRecords_Click reads back as miRecordID.
// Signals are blocked so that refilling does not look like a choice.
void UnitWindow::fillRecords(std::vector<UnitEntry> entries) {
    const QSignalBlocker block(cboRecords);
    cboRecords->clear();
    for (const UnitEntry& e : entries) cboRecords->addItem(e.name(english()), e.id);
    // A combo box selects its first entry when filled from empty; this leaves no unit selected
    // until the user picks one.
    cboRecords->setCurrentIndex(-1);
    cboRecords->setEditText(QString());
    // Moved only after the loop above has read the entries.
    records_ = std::move(entries);
}

void UnitWindow::setEditBoxesEnabled(bool on) {
    txtEnglishName->setEnabled(on);
    txtFrenchName->setEnabled(on);
}

// Emptying a filled box fires textChanged, so msOriginalName is emptied too.
void UnitWindow::clearEditBoxes() {
    txtEnglishName->clear();
    txtFrenchName->clear();
}

// A change to buttons_ shows nothing by itself; this must follow it. Showing the list hides the
// name box beneath it, and the captions tell whether the next press of Add or Modify starts an
// operation or saves.
void UnitWindow::applyButtons() {
    const UnitButtons& b = buttons_;
    cmdAdd->setEnabled(b.add);
    cmdModify->setEnabled(b.modify);
    cmdDeactivate->setEnabled(b.deactivate);
    cmdQuit->setEnabled(b.quit);
    cmdCancelOperation->setEnabled(b.cancel);
    cboRecords->setVisible(b.listShown);
    setEditBoxesEnabled(b.boxesEnabled);
    setParentEnabled(b.parentEnabled);
    cmdAdd->setText(b.addSaves ? Tr("SAVE", "Sauvegarder") : Tr("Add", "Ajouter"));
    cmdModify->setText(b.modifySaves ? Tr("UPDATE", "ENREGISTRER") : Tr("Modify", "Modifier"));
}

// Handles only the two name boxes and does nothing for other values; a window with more boxes
// overrides it.
void UnitWindow::focusBox(UnitBox box) {
    if (box == UnitBox::EnglishName) txtEnglishName->setFocus();
    if (box == UnitBox::FrenchName) txtFrenchName->setFocus();
}

// Called with the result of a Validate function. A box is rewritten only when the check changed
// it, because setText would move the cursor and drop the undo history even for the same text.
bool UnitWindow::takeValidation(const Validation& v) {
    if (txtEnglishName->text() != v.englishName) txtEnglishName->setText(v.englishName);
    if (txtFrenchName->text() != v.frenchName) txtFrenchName->setText(v.frenchName);
    mblnRecordValidated = v.valid;
    if (!v.valid) {
        focusBox(v.focus);
        ShowMessage(Tr("ERROR:", "ERREUR:"), v.message, 0, 0);
    }
    return v.valid;
}

void UnitWindow::saveAndComplete(const std::function<void(dao::Database)>& write, const char* procedure,
                                 const QString& errorIntro, const QString& completedText) {
    // The snapshot is taken before anything is settled or written, while the controls still hold
    // what the user asked to save.
    const UnitSave save = saveOf(procedure, completedText);
    if (settleEarlier(save)) return;
    if (runSave(write, procedure, errorIntro, save)) completed(completedText);
}

// Only the answer 7 returns false. The button set depends on the language: 4 in English, 9 in
// French.
bool UnitWindow::confirm(const QString& text) {
    return ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"), text, gblnEnglish == -1 ? 4 : 9, 1) != 7;
}

void UnitWindow::cmdAdd_Click() {
    if (buttons_.addIsFirstClick()) {
        buttons_.startAdd();
        applyButtons();
        // Must come after applyButtons: a disabled box cannot take the focus.
        focusBox(english() ? UnitBox::EnglishName : UnitBox::FrenchName);
        return;
    }
    SaveNew();
}

// On the first click the list is made visible before it is reloaded and focused. The second click
// leaves checks and writing to the kind's SaveModification.
void UnitWindow::cmdModify_Click() {
    if (buttons_.modifyIsFirstClick()) {
        buttons_.startChoosing();
        applyButtons();
        reloadOnModifyFirstClick();
        cboRecords->setFocus();
        return;
    }
    SaveModification();
}

// The first click offers only the active units and sets mblnDeactivating, which steers the later
// pick in cboRecords_Click. The second click settles an earlier save, counts the active employees,
// asks, writes, and then tells the outcome.
void UnitWindow::cmdDeactivate_Click() {
    if (buttons_.deactivateIsFirstClick()) {
        buttons_.startChoosing();
        mblnDeactivating = true;
        applyButtons();
        {
            WaitCursor wait;
            LoadActiveRecords();
        }
        cboRecords->setFocus();
        return;
    }
    if (miRecordID == 0) return;
    // Taken now because both endings reset the list, and the refusal text still needs the name.
    const QString name = cboRecords->currentText();
    const Texts texts = kindTexts();
    // Pressed again after a lost answer: the earlier deactivation is read
    // back first, and found saved it is done (never "changed at another
    // workstation" for its own write).
    const UnitSave save = saveOf("cmdDeactivate_Click", texts.completedDeactivation);
    if (settleEarlier(save)) return;
    const auto refused = [&] {
        ShowMessage(Tr("OPERATION NOT ALLOWED:", "OPÉRATION REFUSÉE:"), texts.refusal.arg(name), 0, 0);
        cmdCancelOperation_Click();
    };
    // The count shown before the question; the write counts again.
    qint32 active = 0;
    // A read sent through runWrite for its connection and error handling. It is not a save, so a
    // failure keeps nothing in pending_.
    const bool counted = runWrite(
        [&](dao::Database db) { active = CountActiveEmployees(db, kind_, miRecordID); }, "cmdDeactivate_Click",
        RetrieveErrorIntro());
    if (!counted) return;
    if (active > 0) return refused();
    if (!ConfirmDeactivation()) return;
    // Set only if DeactivateUnit returns. When its answer is lost but the change is found saved,
    // runSave gives true and this stays 0, so the flow goes on to the completion message.
    qint32 refusedBy = 0;
    const bool done = runSave(
        [&](dao::Database db) {
            WaitCursor wait;
            refusedBy = DeactivateUnit(db, kind_, miRecordID, WriteContext::current());
        },
        "cmdDeactivate_Click", ModifyErrorIntro(), save);
    if (!done) return;
    // A refusal by DeactivateUnit is a return value, not an exception, so runSave passes and the
    // count has to be tested here.
    if (refusedBy > 0) return refused();
    completed(texts.completedDeactivation);
}

void UnitWindow::completed(const QString& text) {
    // Takes the note and empties it in one step, so that it is shown with this completion and not
    // repeated with the next.
    const QString note = std::exchange(settledNote_, QString());
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                note.isEmpty() ? text : text + kBreak + kBreak + note, 0, 3);
    {
        WaitCursor wait;
        // False means the window has closed itself, so its state is left alone.
        if (!ReloadLists()) return;
    }
    cmdCancelOperation_Click();
}

// ResetVariables runs first, so a kept save is settled before the boxes and the list are emptied.
// The result of ReloadLists is not needed, as nothing follows it.
void UnitWindow::cmdCancelOperation_Click() {
    ResetVariables();
    buttons_.cancelOperation();
    applyButtons();
    clearEditBoxes();
    cboRecords->setEditText(QString());
    cboRecords->setCurrentIndex(-1);
    ReloadLists();
}

void UnitWindow::cmdQuit_Click() {
    // Gives a kept save its last chance to be settled before the window goes.
    ResetVariables();
    // Calls done() and not reject(), which is overridden to come back here.
    done(QDialog::Accepted);
}

// The edit part is not a search box: typing one letter wipes the text and drops the chosen unit,
// so the text shown cannot differ from the unit that would be acted on.
void UnitWindow::cboRecords_Change() {
    const QSignalBlocker block(cboRecords);
    cboRecords->setEditText(QString());
    miRecordID = 0;
    // Nothing to deactivate once the choice is gone.
    if (mblnDeactivating && buttons_.deactivate) {
        buttons_.deactivate = false;
        applyButtons();
    }
}

bool UnitWindow::runWrite(const std::function<void(dao::Database)>& write, const char* procedure,
                          const QString& errorIntro, bool keepsEntry) {
    return runWriteKeeping(write, procedure, errorIntro, keepsEntry, nullptr);
}

bool UnitWindow::runSave(const std::function<void(dao::Database)>& write, const char* procedure,
                         const QString& errorIntro, const UnitSave& save) {
    return runWriteKeeping(write, procedure, errorIntro, true, &save);
}

// Common body of runWrite and runSave. `keepsEntry` selects the way of connecting and the busy
// notice; a non-null `keep` lets a save with a lost answer be read back or kept. Exceptions caught
// here become messages and a false result, except a save found saved after all, which returns
// true.
bool UnitWindow::runWriteKeeping(const std::function<void(dao::Database)>& write, const char* procedure,
                                 const QString& errorIntro, bool keepsEntry, const UnitSave* keep) {
    if (!keepsEntry) ConnectToDatabase();
    bool passed = false;
    try {
        // Inside the try, so that a DaoError from connecting is told and logged like one from the
        // write itself.
        if (keepsEntry) ConnectForSave();
        write(datAbsence.database());
        passed = true;
    } catch (const AccessDenied& denied) {
        // The connection is closed before the message, so it is not held while the user reads. The
        // handlers that return early must do this themselves, since they skip the disconnect at
        // the end.
        DisconnectFromDatabase();
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), denied.text(), 0, 0);
        return false;
    } catch (const NameInUse& taken) {
        // Given elsewhere since the check: refused as the check refuses it,
        // and the window keeps what was typed.
        DisconnectFromDatabase();
        TellNameInUse(taken, txtEnglishName, txtFrenchName, true);
        return false;
    } catch (const dao::DaoError& e) {
        const auto showError = [&] {
            const QString text = ErrorMessageText(errorIntro, e.number(), e.description());
            ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                        keepsEntry ? WithBusyNotice(text, e.number()) : text, 0, 0);
        };
        // A save's lost answer: found saved it ends as a save does, not
        // known it is kept for the next press; a read has nothing to keep.
        if (keep)
            passed = ui::SavedDespite<UnitSave>(
                e, pending_, *keep, english(), [&](const QString& note) { settledNote_ = note; }, showError);
        else
            showError();
        // Reached after both branches above, so a save found saved in spite of its error still
        // leaves a line in the log.
        ResumeNext().PassOver([&] {
            LogError(e.number(), e.description(), windowName(), QString::fromLatin1(procedure), QString(),
                     CurrentMoment());
        });
    }
    DisconnectFromDatabase();
    return passed;
}

// Two saves are equal when procedure, unit id and control texts all match; the completion text is
// not compared. findChildren returns the controls in the same order each time, so pressing SAVE
// again with nothing changed gives an equal value, while one edited letter gives a different one.
UnitWindow::UnitSave UnitWindow::saveOf(const char* procedure, const QString& completedText) const {
    QStringList held{QString::fromLatin1(procedure), QString::number(miRecordID)};
    for (const QLineEdit* box : findChildren<QLineEdit*>()) held << box->text();
    for (const QComboBox* list : findChildren<QComboBox*>()) held << list->currentText();
    return {held, completedText};
}

bool UnitWindow::settleEarlier(const UnitSave& now) {
    return ui::SettleEarlierSave<UnitSave>(*this, pending_, now, english(),
                                           [this](const UnitSave& kept, const QString& note) {
                                               // Must be set before completed, which takes it for
                                               // its message.
                                               settledNote_ = note;
                                               completed(kept.completedText);
                                           });
}

bool UnitWindow::settleKept() {
    // Unlike settleEarlier, this has no new save to compare with, since the window is only letting
    // the old one go.
    return ui::SettleBeforeForgetting<UnitSave>(*this, pending_, english(),
                                                [this](const UnitSave& kept, const QString& note) {
                                                    settledNote_ = note;
                                                    completed(kept.completedText);
                                                });
}

// Needs miRecordID set and the connection open, as cboRecords_Click leaves them. Only the answer 6
// goes on. Apart from a Settled result handled below, exceptions pass to the handlers of
// cboRecords_Click.
bool UnitWindow::reactivate(const QString& name) {
    const Texts texts = kindTexts();
    const int answer = ShowMessage(texts.unitInactiveTitle, texts.unitInactiveText.arg(name), english() ? 4 : 9, 0);
    if (answer != 6) return false;
    WaitCursor wait;
    try {
        ReactivateUnit(datAbsence.database(), kind_, miRecordID, WriteContext::current());
    } catch (const lostanswer::Settled& settled) {
        // Read back active: reactivated as asked. Read back inactive, it is
        // told so (never as a change that may have been saved) and the unit
        // stays shown, inactive, as after a No.
        if (settled.found() == lostanswer::Found::NotSaved) {
            ui::TellNotSaved(settled, english(), false);
            return false;
        }
        if (settled.found() != lostanswer::Found::Saved) throw;
    }
    // The row read before the reactivation is out of date. Later changes are written against
    // asRead_, so it has to be the row as it is now.
    asRead_ = ReadUnit(datAbsence.database(), kind_, miRecordID);
    return true;
}

// Unlike ResetVariables, leaves mblnDeactivating as it is: a user who was deactivating picks again
// in the same mode. pending_ is not touched either.
void UnitWindow::forgetChoice() {
    // Back at the choice, with nothing to save or deactivate.
    miRecordID = 0;
    asRead_.clear();
    msOriginalName.clear();
    clearEditBoxes();
    {
        const QSignalBlocker block(cboRecords);
        cboRecords->setCurrentIndex(-1);
        cboRecords->setEditText(QString());
    }
    buttons_.startChoosing();
    applyButtons();
}

// Reads the unit, fills the boxes, then sets the button state from its Active value and the mode.
// An inactive unit brings the reactivation question first. ParentInactive and DaoError drop the
// choice and return; the other outcomes, AccessDenied included, keep the unit shown and reach the
// common end.
void UnitWindow::cboRecords_Click(int index) {
    if (index < 0 || cboRecords->itemText(index).isEmpty()) return;
    // A save not known was of the unit chosen before: settled first; found
    // saved, it ends as a save does and the window is idle again.
    if (settleKept()) return;
    miRecordID = cboRecords->itemData(index).toInt();
    const QString name = cboRecords->itemText(index);
    try {
        // A connection refused (the database held, or out of reach) is a
        // read that failed: nothing of the earlier unit stays chosen.
        ConnectToDatabase();
        asRead_ = ReadUnit(datAbsence.database(), kind_, miRecordID);
        showChosen(asRead_);
        // After the boxes: filling them empties the name.
        msOriginalName = english() ? txtEnglishName->text() : txtFrenchName->text();
        // Tested before mblnDeactivating: a unit found inactive has nothing to deactivate, so the
        // only question is whether to reactivate it.
        if (asRead_.value(QStringLiteral("Active")).toInt() == 0) {
            if (reactivate(name)) buttons_.chosenForEditing();
            else buttons_.chosenButLeftInactive();
        } else if (mblnDeactivating) {
            buttons_.chosenForDeactivation();
        } else {
            buttons_.chosenForEditing();
        }
    } catch (const ParentInactive& refused) {
        // The unit is no longer one the list may offer: the list of now,
        // and nothing chosen.
        DisconnectFromDatabase();
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), refused.text(), 0, 0);
        forgetChoice();
        WaitCursor wait;
        // Reloads the list that suits the mode, so a deactivation still offers only active units.
        if (mblnDeactivating) LoadActiveRecords();
        else ReloadLists();
        return;
    } catch (const AccessDenied& denied) {
        // The unit stays chosen and visible, in the same state as after a No to the reactivation.
        buttons_.chosenButLeftInactive();
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), denied.text(), 0, 0);
    } catch (const dao::DaoError& e) {
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    WithReadBusyNotice(ErrorMessageText(RetrieveErrorIntro(), e.number(), e.description()), e.number()),
                    0, 0);
        ResumeNext().PassOver([&] {
            LogError(e.number(), e.description(), windowName(), QStringLiteral("cboRecords_Click"), QString(),
                     CurrentMoment());
        });
        DisconnectFromDatabase();
        // Nothing of a unit not read stays chosen.
        forgetChoice();
        return;
    }
    DisconnectFromDatabase();
    applyButtons();
    afterChoice();
}

void UnitWindow::closeEvent(QCloseEvent* event) {
    // Like Escape, closing the window is Close, and only when idle.
    event->ignore();
    // The event has been ignored, so the window is hidden only if reject finds Close enabled and
    // reaches done().
    reject();
}

// QDialog calls this for Escape. With an operation under way Close is disabled and the key does
// nothing, so what was typed is not lost.
void UnitWindow::reject() {
    if (cmdQuit->isEnabled()) cmdQuit_Click();
}

bool UnitWindow::eventFilter(QObject* watched, QEvent* event) {
    // Every edit box selects its whole text when it gets the focus.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched)) box->selectAll();
    // The event is passed on, so the box still handles its focus normally after the selection.
    return QDialog::eventFilter(watched, event);
}

} // namespace structure
