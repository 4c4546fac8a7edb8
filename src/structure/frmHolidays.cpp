/*
 * Adds a statutory holiday to one or more ticked days of the displayed fiscal year, or removes one
 * that is chosen from a list. The add and remove buttons each work in two presses: the first opens
 * the entry, the second checks, confirms and writes. Line numbers are the thread through the code:
 * line n of the day list is the day n after the start of the year, and the same n indexes the
 * holiday names and the ticked days. A save whose outcome is unknown is kept in mPending and
 * settled before another is written. Finished operations pass through Completed, and
 * cmdCancelOperation_Click brings the window back to idle.
 */
#include "structure/frmHolidays.h"

#include "core/Environment.h"
#include "core/Rights.h"
#include "structure/HolidayStore.h"
#include "structure/UnitAccess.h"
#include "structure/WindowAccess.h"
#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/OneLineText.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace {
// A line that names a holiday keeps this role set: its day is never taken
// into an addition, whatever the length of the day's text in the language.
constexpr int kIsHoliday = Qt::UserRole + 1;
// The stored name of a holiday the removal may choose.
constexpr int kHolidayName = Qt::UserRole + 2;
// What a holiday's name may hold as it is typed.
constexpr int kNameLength = 50;
} // namespace

frmHolidays::frmHolidays(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmHolidays")) {
    setObjectName(QStringLiteral("frmHolidays"));
    // The title bar gets no close button, so the way out is cmdQuit, which also disconnects and
    // settles a kept save.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(6600, 7080));
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 120, 120, 6360, 480);
    lblInstructions->setWordWrap(true);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblHolidayName = placedControl<QLabel>(this, "lblHolidayName", 120, 690, 6360, 255);
    txtHolidayName = placedControl<QLineEdit>(this, "txtHolidayName", 120, 960, 6360, 315);
    txtHolidayName->setMaxLength(kNameLength);
    InstallKeyFilter(txtHolidayName, KeyFilter::Apostrophe);
    // Lies exactly over txtHolidayName. It is shown just while a removal is being chosen; hiding
    // it uncovers the text box with the chosen entry.
    cboHolidayName = placedControl<QComboBox>(this, "cboHolidayName", 120, 960, 6360, 315);
    lblHolidayDates = placedControl<QLabel>(this, "lblHolidayDates", 120, 1410, 6360, 255);
    lstHolidayDates = placedControl<QListWidget>(this, "lstHolidayDates", 120, 1680, 6360, 4500);
    setDesignFont(lstHolidayDates, 9.75, false, false, QStringLiteral("Courier New"));
    for (QLabel* l : {lblInstructions, lblHolidayName, lblHolidayDates}) setForeColour(l, QColor(0, 0, 128));
    cmdAdd = placedControl<QPushButton>(this, "cmdAdd", 120, 6420, 1620, 375);
    cmdRemove = placedControl<QPushButton>(this, "cmdRemove", 1860, 6420, 1620, 375);
    cmdQuit = placedControl<QPushButton>(this, "cmdQuit", 3600, 6420, 1620, 375);
    cmdCancelOperation = placedControl<QPushButton>(this, "cmdCancelOperation", 5880, 6330, 525, 525);
    cmdCancelOperation->setText(QStringLiteral("✖"));
    // No default button: Enter in the name box starts no save.
    for (QPushButton* b : {cmdAdd, cmdRemove, cmdQuit, cmdCancelOperation}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdAdd, &QPushButton::clicked, this, &frmHolidays::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmHolidays::cmdRemove_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmHolidays::cmdQuit_Click);
    connect(cmdCancelOperation, &QPushButton::clicked, this, &frmHolidays::cmdCancelOperation_Click);
    // activated fires for a choice by the user and not for setCurrentIndex or clear, so resetting
    // the list does not start a removal.
    connect(cboHolidayName, qOverload<int>(&QComboBox::activated), this, &frmHolidays::cboHolidayName_Click);
    // itemChanged also fires when the code sets a tick, which is why such code raises mblnExitSub
    // around it.
    connect(lstHolidayDates, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { lstHolidayDates_Click(lstHolidayDates->row(item)); });
}

// Asked at the opening and again at each save: the year may have been closed
// meanwhile.
bool frmHolidays::MayUpdate() {
    // Takes both an administrator and an open year; either one missing refuses the update.
    return structure::AllowedOrRefused(rights::IsAdministrator() && rights::YearOpen(),
                                       "update the list of statutory holidays",
                                       "mettre à jour la liste des congés fériés");
}

bool frmHolidays::Form_Load() {
    if (!MayUpdate())
        return false;
    // Connects once permission is given and stays connected while the window is open;
    // cmdQuit_Click disconnects.
    ConnectToDatabase();
    setWindowTitle(Tr("STATUTORY HOLIDAYS", "CONGÉS FÉRIÉ"));
    lblInstructions->setText(Tr("This program allows you to manage your list of statutory holidays.",
                                "Ce programme vous permet de tenir à jour la liste de vos congés fériés annuels"));
    lblHolidayName->setText(Tr("Holiday name", "Nom du congé férié"));
    lblHolidayDates->setText(Tr("Holiday date(s)", "Date(s) du congé férié"));
    cmdRemove->setText(Tr("Remove", "Supprimer"));
    cmdQuit->setText(Tr("Exit", "Fermer"));
    // Puts the controls into their idle state and also gives cmdAdd its caption, which is why none
    // is set above.
    cmdCancelOperation_Click();
    return true;
}

// Reads the lists once; later calls succeed without reading until cmdQuit_Click clears the flag.
bool frmHolidays::Form_Activate() { return mblnHolidaysLoaded || LoadHolidays(); }

// Reads into a local list first and clears the widgets after that, so a failed read leaves the
// display intact. The call also receives the shared date and name arrays, from which the day lines
// are built.
bool frmHolidays::LoadHolidays() {
    const bool english = gblnEnglish == -1;
    std::vector<holidays::Holiday> live;
    try {
        live = holidays::LoadHolidays(datAbsence.database(), glFiscalYearStartDate, glFiscalYearEndDate,
                                      glHolidayDates, gsHolidayNames);
    } catch (const dao::DaoError& e) {
        // Told as a failed read; the lists keep what they showed (none at
        // the opening, and the window is then not shown).
        structure::ShowReadError(Tr("The following error has occurred as the statutory holidays were being read:",
                                    "L'erreur suivante est survenue au moment où les congés fériés étaient lus:"),
                                 e.number(), e.description());
        return false;
    }
    // Silences lstHolidayDates_Click while the lists are rebuilt.
    mblnExitSub = true;
    cboHolidayName->clear();
    lstHolidayDates->clear();
    for (const holidays::Holiday& h : live) {
        // The entry carries its day as data. The bare name goes under a role of its own, because
        // the displayed text holds more than the name and the removal needs the stored one.
        cboHolidayName->addItem(holidays::HolidayEntryText(h, english), h.date);
        cboHolidayName->setItemData(cboHolidayName->count() - 1, h.name, kHolidayName);
    }
    cboHolidayName->setCurrentIndex(-1);
    for (qint32 day = glFiscalYearStartDate; day <= glFiscalYearEndDate && day - glFiscalYearStartDate < 366; ++day) {
        // An empty name means the day is free; otherwise the line shows the holiday and is marked
        // so that it cannot be ticked.
        const QString& name = gsHolidayNames[size_t(day - glFiscalYearStartDate)];
        auto* item = new QListWidgetItem(name.isEmpty() ? holidays::DayLineText(day, english)
                                                        : holidays::HolidayLineText(day, name, english));
        item->setData(Qt::UserRole, day);
        item->setData(kIsHoliday, !name.isEmpty());
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
        lstHolidayDates->addItem(item);
    }
    mblnExitSub = false;
    mblnHolidaysLoaded = true;
    return true;
}

// Settles a kept save first, as what follows forgets the operation it belonged to. It also lowers
// mblnExitSub, so a caller that needs the flag must raise it afterwards.
void frmHolidays::ResetVariables() {
    SettleKeptSave();
    mblnExitSub = false;
    mblnRecordValidated = false;
    mlHolidayToRemove = 0;
    msHolidayToRemove.clear();
    miTopIndex = 0;
    for (int i = 0; i < 366; ++i) mlSelectedDates[size_t(i)] = 0;
}

void frmHolidays::lstHolidayDates_Click(int line) {
    if (mblnExitSub || line < 0) return;
    QListWidgetItem* item = lstHolidayDates->item(line);
    if (item->data(kIsHoliday).toBool()) {
        // Its day already has a holiday: never part of an addition.
        mblnExitSub = true;
        item->setCheckState(Qt::Unchecked);
        mblnExitSub = false;
        return;
    }
    if (item->checkState() == Qt::Checked) {
        mlSelectedDates[size_t(line)] = item->data(Qt::UserRole).toInt();
        // Remembers the line last ticked, so Completed can scroll back to it after the list is
        // rebuilt.
        miTopIndex = line;
    } else {
        mlSelectedDates[size_t(line)] = 0;
    }
}

void frmHolidays::cboHolidayName_Click(int index) {
    if (mblnExitSub || index < 0 || cboHolidayName->currentText().isEmpty()) return;
    // Both the day and the stored name are kept: together they say which holiday is meant, and the
    // removal passes both.
    mlHolidayToRemove = cboHolidayName->itemData(index).toInt();
    msHolidayToRemove = cboHolidayName->itemData(index, kHolidayName).toString();
    // A removal not known was of the holiday chosen before: settled first;
    // found saved, it ends as a removal does and the window is idle again.
    if (SettleKeptSave()) return;
    miTopIndex = mlHolidayToRemove - glFiscalYearStartDate;
    // The chosen entry (name and date) is shown whole, not cut to what a
    // typed name may hold.
    txtHolidayName->setMaxLength(32767);
    txtHolidayName->setText(cboHolidayName->itemText(index));
    cboHolidayName->hide();
    // Arms the second press: cmdRemove was disabled when the choice began, so nothing can be
    // removed before a holiday is chosen.
    cmdRemove->setEnabled(true);
    ShowLine(miTopIndex);
}

void frmHolidays::ShowLine(int index) {
    // item() gives null for a line outside the list, so an index out of range simply scrolls
    // nowhere.
    if (QListWidgetItem* item = lstHolidayDates->item(index))
        lstHolidayDates->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// Walks the slots in line order, so the days come out in ascending order whatever the order of
// ticking.
std::vector<qint32> frmHolidays::TickedDays() const {
    std::vector<qint32> days;
    for (int i = 0; i < 366; ++i)
        if (mlSelectedDates[size_t(i)] != 0) days.push_back(mlSelectedDates[size_t(i)]);
    return days;
}

// Reports through mblnRecordValidated, which is lowered first so that both early returns leave it
// false. The name is brought to one line before it is tested for being empty.
void frmHolidays::ValidateRecord() {
    mblnRecordValidated = false;
    const QString error = Tr("ERROR:", "ERREUR:");
    ui::MakeOneLine(txtHolidayName);
    if (txtHolidayName->text().trimmed().isEmpty()) {
        ShowMessage(error, Tr("You must specify a name for the statutory holiday!",
                              "Vous devez spécifier un nom pour le congé férié!"),
                    0, 0);
        txtHolidayName->setFocus();
        return;
    }
    if (TickedDays().empty()) {
        ShowMessage(error, Tr("You must specify a date for the statutory holiday!",
                              "Vous devez spécifier une date pour le congé férié!"),
                    0, 0);
        return;
    }
    // The live-holiday check runs again inside the addition's transaction.
    mblnRecordValidated = true;
}

void frmHolidays::cmdAdd_Click() {
    // An enabled cmdRemove means the window is idle, so this press just opens the entry. Disabling
    // it makes the next press of the same button the save, and its caption changes to say so.
    if (cmdRemove->isEnabled()) {
        cmdRemove->setEnabled(false);
        cmdQuit->setEnabled(false);
        cmdCancelOperation->setEnabled(true);
        txtHolidayName->setEnabled(true);
        lstHolidayDates->setEnabled(true);
        cboHolidayName->hide();
        cmdAdd->setText(Tr("SAVE", "Sauvegarder"));
        txtHolidayName->setFocus();
        return;
    }
    if (!MayUpdate())
        return;
    ValidateRecord();
    if (!mblnRecordValidated) return;
    // The validation is good for one attempt; the next press checks again.
    mblnRecordValidated = false;
    const bool english = gblnEnglish == -1;
    const std::vector<qint32> days = TickedDays();
    const QString dates = holidays::ConfirmationDates(days, english);
    const QString text =
        english ? QStringLiteral("Add the following statutory holiday to your database?\r\n\r\nHoliday name:    \t") +
                      txtHolidayName->text() + QStringLiteral("\r\nHoliday date(s): \t") + dates
                : QStringLiteral("Souhaitez-vous enregistrer le(s) congé(s) férié(s) suivants?\r\n\r\nNom du congé:     \t") +
                      txtHolidayName->text() + QStringLiteral("\r\nDate(s) du congé: \t") + dates;
    // Records what is being added, so that an unanswered save can be looked for later and
    // recognised if the same one is pressed again.
    const Save save{true, txtHolidayName->text().trimmed(), days};
    const QString added = Tr("The new statutory holiday has been added to your database.",
                             "Le nouveau congé férié a été ajouté dans votre banque de données.");
    // Before the day check: days already added would meet themselves.
    if (SettleEarlierSave(save)) return;
    // Declining leaves name and ticks in place, unlike a declined removal, which cancels the
    // operation.
    if (ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"), text, english ? 4 : 9, 1) == 7) return;
    holidays::AddResult result = holidays::AddResult::Added;
    try {
        result = holidays::AddHolidays(datAbsence.database(), txtHolidayName->text(), days, gsUserName,
                                       dayNumber(environment().today()));
    } catch (const structure::AccessDenied& denied) {
        return YearClosedMeanwhile(denied);
    } catch (const dao::DaoError& e) {
        // The final true asks for the message of a save that keeps its entry: name and ticks stay
        // in the window for another try.
        SaveFailed(e, save,
                   Tr("The following error has occurred as the new record was being added to your database:",
                      "L'erreur suivante est survenue au moment où le nouvel enregistrement s'inscrivait dans votre "
                      "banque de données:"),
                   added, true);
        return;
    }
    // Nothing is reset here, so the user can change the ticked days and save again.
    if (result == holidays::AddResult::DayTaken) {
        ShowMessage(Tr("ERROR:", "ERREUR:"),
                    Tr("There already is a statutory holiday under one of the selected dates!",
                       "Il existe déjà un congé férié sous l'une des dates sélectionnées!"),
                    0, 0);
        return;
    }
    Completed(added);
}

void frmHolidays::cmdRemove_Click() {
    // An enabled cmdAdd means the window is idle. This press disables all three buttons and offers
    // the holidays; cboHolidayName_Click enables cmdRemove again for the second press.
    if (cmdAdd->isEnabled()) {
        for (QWidget* w : std::initializer_list<QWidget*>{cmdAdd, cmdRemove, cmdQuit}) w->setEnabled(false);
        cmdCancelOperation->setEnabled(true);
        lstHolidayDates->setEnabled(false);
        cboHolidayName->show();
        cboHolidayName->raise();
        cboHolidayName->setFocus();
        return;
    }
    if (!MayUpdate()) return;
    const bool english = gblnEnglish == -1;
    const QString text = english ? QStringLiteral("Do you really want to remove «") + txtHolidayName->text() +
                                       QStringLiteral("» from your list of statutory holidays?")
                                 : QStringLiteral("Souhaitez-vous réellement retirer «") + txtHolidayName->text() +
                                       QStringLiteral("» de la liste de vos congés fériés?");
    if (ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"), text, english ? 4 : 9, 0) == 7) {
        cmdCancelOperation_Click();
        return;
    }
    const QString leadIn = Tr("The following error has occurred as the selected record was being removed from your "
                              "database:",
                              "L'erreur suivante est survenue au moment où l'enregistrement sélectionné était retiré "
                              "de votre banque de données:");
    const QString removed = Tr("The selected statutory holiday has been removed from your database.",
                               "Le congé férié sélectionné a été retiré de votre banque de données.");
    // Built from the stored name and day, not from the text box, which shows the longer list
    // entry.
    const Save save{false, msHolidayToRemove, {mlHolidayToRemove}};
    // Before the removal: a day already removed is no longer found.
    if (SettleEarlierSave(save)) return;
    try {
        // False, rather than an exception, means the removal did not take place; it is told as a
        // write error with the "no current record" number.
        if (!holidays::RemoveHoliday(datAbsence.database(), mlHolidayToRemove, gsUserName,
                                     dayNumber(environment().today()), msHolidayToRemove)) {
            structure::ShowWriteError(leadIn, dao::errNoCurrentRecord, dao::errorDescription(dao::errNoCurrentRecord));
            return;
        }
    } catch (const structure::AccessDenied& denied) {
        return YearClosedMeanwhile(denied);
    } catch (const dao::DaoError& e) {
        SaveFailed(e, save, leadIn, removed, false);
        return;
    }
    Completed(removed);
}

// The wording follows the kept save and not the operation now under way: an addition may be
// settled while a removal is being chosen.
void frmHolidays::AfterKeptSave(const Save& kept, const QString& note) {
    Completed(ui::WithNote(kept.adding ? Tr("The new statutory holiday has been added to your database.",
                                            "Le nouveau congé férié a été ajouté dans votre banque de données.")
                                       : Tr("The selected statutory holiday has been removed from your database.",
                                            "Le congé férié sélectionné a été retiré de votre banque de données."),
                           note));
}

// The database is passed as a function, so it is fetched when the settling needs it and not
// beforehand.
bool frmHolidays::SettleEarlierSave(const Save& save) {
    return ui::SettleEarlierSave<Save>(mPending, [this] { return datAbsence.database(); }, save, gblnEnglish == -1,
                                       [this](const Save& kept, const QString& note) { AfterKeptSave(kept, note); });
}

// Its result matters to cboHolidayName_Click, which must stop when the window has been reset;
// ResetVariables ignores it.
bool frmHolidays::SettleKeptSave() {
    return ui::SettleBeforeForgetting<Save>(mPending, [this] { return datAbsence.database(); }, gblnEnglish == -1,
                                            [this](const Save& kept, const QString& note) { AfterKeptSave(kept, note); });
}

// Ends in one of two ways: found stored after all, it completes like a normal save with a note
// added; otherwise the error is shown. keepsEntry chooses between the save and the write wording
// of that error.
void frmHolidays::SaveFailed(const dao::DaoError& e, const Save& save, const QString& leadIn, const QString& completed,
                             bool keepsEntry) {
    ui::SavedDespite<Save>(e, mPending, save, gblnEnglish == -1,
                           [&](const QString& note) { Completed(ui::WithNote(completed, note)); }, [&] {
                               if (keepsEntry) structure::ShowSaveError(leadIn, e.number(), e.description());
                               else structure::ShowWriteError(leadIn, e.number(), e.description());
                           });
}

// With the year closed no further try could succeed, so the entry is dropped, unlike after a
// database error.
void frmHolidays::YearClosedMeanwhile(const structure::AccessDenied& denied) {
    ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), denied.text(), 0, 0);
    cmdCancelOperation_Click();
}

void frmHolidays::Completed(const QString& text) {
    // Set before anything else, so ShowHolidaysWindow reports the change to its caller even if the
    // reload below fails.
    mblnReloadHolidays = true;
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"), text, 0, 3);
    // Copied before the reload and used after it, since the rebuilt list no longer stands where it
    // did; the cancel at the end then sets miTopIndex to 0.
    const int top = miTopIndex;
    {
        // The block ends the wait cursor as soon as the lists have been read.
        WaitCursor wait;
        LoadHolidays();
    }
    ShowLine(top);
    cmdCancelOperation_Click();
}

// The single way back to idle, used at the opening, on cancel and after an operation. cmdAdd and
// cmdRemove both end up enabled, which is how their handlers recognise a first press.
void frmHolidays::cmdCancelOperation_Click() {
    ResetVariables();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAdd, cmdRemove, cmdQuit}) w->setEnabled(true);
    cmdCancelOperation->setEnabled(false);
    cboHolidayName->hide();
    txtHolidayName->setEnabled(false);
    lstHolidayDates->setEnabled(false);
    txtHolidayName->clear();
    // Choosing a removal raised the limit to show the whole entry; a typed name needs the short
    // one again. The box is emptied first, so no text is cut.
    txtHolidayName->setMaxLength(kNameLength);
    cboHolidayName->setCurrentIndex(-1);
    cmdAdd->setText(Tr("Add", "Ajouter"));
    // The ticked days were already zeroed by ResetVariables, so unticking the lines must not call
    // the handler. The flag goes up here and not earlier because ResetVariables lowers it.
    mblnExitSub = true;
    for (int i = 0; i < lstHolidayDates->count(); ++i) lstHolidayDates->item(i)->setCheckState(Qt::Unchecked);
    mblnExitSub = false;
}

void frmHolidays::cmdQuit_Click() {
    DisconnectFromDatabase();
    ResetVariables();
    // Makes a later Form_Activate read the holidays anew.
    mblnHolidaysLoaded = false;
    accept();
}

// Returns true when at least one change was completed, so the caller knows its own holidays are
// out of date. A refused opening or a failed first read returns false without showing the window.
// Form_Load must run first, as it makes the connection Form_Activate reads through.
bool ShowHolidaysWindow(QWidget* parent) {
    frmHolidays window(parent);
    if (!window.Form_Load()) return false;
    if (!window.Form_Activate()) return false;
    ui::prompter().showModal(window);
    return window.mblnReloadHolidays;
}
