/*
 * Lets an approver load one waiting request entry, mark its days approved or denied, and write the
 * decisions together. Choosing an entry fills the grid and locks the list and the Close button
 * until the decisions are processed or the operation is cancelled. Process collects the marks into
 * a DecisionsSave, checks and confirms them, has ApplyDecisions write them, then tells the
 * approver and mails the employee. A save whose answer was lost is kept in pending_ and settled
 * before new decisions are written or the window is reset or closed. ResetWindow returns the
 * controls to the state before a choice and reads the list again.
 */
#include "attendance/frmApproval.h"

#include <algorithm>
#include "db/ErrorKinds.h"

#include "attendance/HoursText.h"
#include "core/Environment.h"
#include "core/Logs.h"
#include "core/Rights.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "mail/Mail.h"
#include "ui/FlexGrid.h"
#include "ui/ErrorGuard.h"
#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <utility>

using namespace modCommon;
using namespace attendance;

namespace {
const QString kApprovalCrLf = QStringLiteral("\r\n");
const QColor kNavy = designColour(0x800000);
// True is held as -1; any other value means French here.
bool English() { return gblnEnglish == -1; }
// Looks at the middle character of "[X]" or "[ ]". The size test makes an empty cell count as
// unmarked.
bool Marked(const QString& cell) { return cell.size() > 1 && cell.at(1) == QLatin1Char('X'); }
const QString kSet = QStringLiteral("[X]");
const QString kClear = QStringLiteral("[ ]");
} // namespace

frmApproval::frmApproval(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmApproval")) {
    setObjectName(QStringLiteral("frmApproval"));
    // The title bar is asked for without a close button, so the ways out are cmdQuit and the
    // Escape key, which reject() ties to cmdQuit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(9450, 6150));
    lblSelectRequest = placedControl<QLabel>(this, "lblSelectRequest", 90, 30, 9255, 345);
    lblColumnTitles = placedControl<QLabel>(this, "lblColumnTitles", 90, 450, 9285, 285);
    cboRecords = placedControl<QComboBox>(this, "cboRecords", 90, 720, 9315, 315);
    Shape1 = placedControl<QFrame>(this, "Shape1", 90, 1110, 9315, 4395);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 150, 1170, 9195, 645);
    flxRecordsToApprove = new ui::FlexGrid(this, 1, 9);
    flxRecordsToApprove->setObjectName(QStringLiteral("flxRecordsToApprove"));
    flxRecordsToApprove->setGeometry(twipsRect(150, 1800, 9165, 2355));
    optApproveAll = placedControl<QRadioButton>(this, "optApproveAll", 180, 4200, 4485, 285);
    optDenyAll = placedControl<QRadioButton>(this, "optDenyAll", 4800, 4200, 4485, 285);
    lblReasonForRefusal = placedControl<QLabel>(this, "lblReasonForRefusal", 150, 4560, 2025, 675);
    lblReasonForRefusal->setWordWrap(true);
    txtReasonForRefusal = placedControl<QPlainTextEdit>(this, "txtReasonForRefusal", 2220, 4530, 7095, 915);
    cmdProcess = placedControl<QPushButton>(this, "cmdProcess", 1410, 5700, 4530, 345);
    cmdQuit = placedControl<QPushButton>(this, "cmdQuit", 6660, 5700, 1445, 345);
    cmdCancelOperation = placedControl<QPushButton>(this, "cmdCancelOperation", 8850, 5580, 525, 525);
    cmdCancelOperation->setText(QStringLiteral("↺"));
    for (QLabel* l : {lblSelectRequest, lblInstructions}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        setDesignFont(l, 9.75, true, false, QStringLiteral("MS Sans Serif"));
        setForeColour(l, kNavy);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{lblReasonForRefusal, optApproveAll, optDenyAll})
        setForeColour(w, kNavy);
    lblColumnTitles->setAutoFillBackground(true);
    setBackColour(lblColumnTitles, kNavy);
    setForeColour(lblColumnTitles, Qt::white);
    for (QWidget* w : std::initializer_list<QWidget*>{lblColumnTitles, cboRecords})
        setDesignFont(w, 9.75, false, false, QStringLiteral("Courier New"));
    // Nothing can be marked or processed until cboRecords_Click has loaded an entry and enabled
    // these.
    for (QWidget* w : std::initializer_list<QWidget*>{optApproveAll, optDenyAll, txtReasonForRefusal, cmdProcess,
                                                      cmdCancelOperation})
        w->setEnabled(false);
    InstallKeyFilter(txtReasonForRefusal, KeyFilter::FreeText);
    // setPlainText fires textChanged again from inside this handler. The second pass finds exactly
    // 1000 characters and stops, so the nesting ends there.
    connect(txtReasonForRefusal, &QPlainTextEdit::textChanged, this, [this] {
        if (txtReasonForRefusal->toPlainText().size() > 1000)
            txtReasonForRefusal->setPlainText(txtReasonForRefusal->toPlainText().left(1000));
    });
    // activated comes from the user's choice and not from clear() or setCurrentIndex(-1), so
    // rebuilding the list does not load an entry.
    connect(cboRecords, qOverload<int>(&QComboBox::activated), this, &frmApproval::cboRecords_Click);
    connect(flxRecordsToApprove, &ui::GridWidget::cellClicked, this, &frmApproval::flxRecordsToApprove_Click);
    // clicked, unlike toggled, does not fire when ResetWindow unchecks the buttons, so a reset
    // writes no marks into the grid.
    connect(optApproveAll, &QRadioButton::clicked, this, [this] { optAll_Click(true); });
    connect(optDenyAll, &QRadioButton::clicked, this, [this] { optAll_Click(false); });
    connect(cmdProcess, &QPushButton::clicked, this, &frmApproval::cmdProcess_Click);
    connect(cmdCancelOperation, &QPushButton::clicked, this, &frmApproval::cmdCancelOperation_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmApproval::cmdQuit_Click);
}

// The grid must have its title row before an entry can be loaded into it. False means the list
// could not be read, which the user has then already been told.
bool frmApproval::Form_Load() {
    LoadCaptions();
    SetGrid();
    return ReloadRequests();
}

void frmApproval::LoadCaptions() {
    setWindowTitle(Tr("Requests for leave approval form", "Formulaire de traitement des demandes de congé"));
    lblSelectRequest->setText(Tr("Select the request(s) for leave to be processed from this list",
                                 "Sélectionnez les demandes de congé à être traitées à l'intérieur de cette liste"));
    // The spaces line the titles up with the fixed-pitch list below. In both languages the
    // employee starts after 11 characters and the category after 52: 11 + 8 + 33 in English, 11 +
    // 10 + 31 in French.
    lblColumnTitles->setText(English() ? QStringLiteral("Submitted  Employee") + QString(33, QLatin1Char(' ')) +
                                             QStringLiteral("Category")
                                       : QStringLiteral("Soumis     Employé(e)") + QString(31, QLatin1Char(' ')) +
                                             QStringLiteral("Catégorie"));
    lblInstructions->setText(
        Tr("The following requests for leave require your approval. To approve or deny a request for leave, all you "
           "need to do is click in the appropriate column.",
           "Les demandes de congé suivantes nécessitent votre approbation. Pour accepter ou refuser une demande de "
           "congé, il vous suffit de cliquer dans la colonne appropriée."));
    lblReasonForRefusal->setText(Tr("Reason why the request is denied:", "Raison du refus de la demande:"));
    optApproveAll->setText(Tr("Approve all requests for leave", "Approuver toutes les demandes"));
    optDenyAll->setText(Tr("Deny all requests for leave", "Refuser toutes les demandes"));
    cmdProcess->setText(Tr("Process requests for leave", "Traitement des demandes de congé"));
    cmdQuit->setText(Tr("Close", "Fermer"));
}

void frmApproval::SetGrid() {
    const QStringList titles = English()
        ? QStringList{"Approved", "Denied", "Date", "From", "To", "Duration", "Category", "Will also be absent..."}
        : QStringList{"Approuvée", "Refusée", "Date", "De", "À", "Durée", "Catégorie", "Seront également absents..."};
    flxRecordsToApprove->setGridFont(QStringLiteral("Small Fonts"), 6.75, false);
    // The titles go in above the row the grid was made with, which stays as a blank row 1.
    // cboRecords_Click inserts its days before that row, and ResetWindow restores it.
    flxRecordsToApprove->addRow(titles, 0);
    flxRecordsToApprove->setFixedRows(1);
    // The widths in "X" characters, widened where a heading or a time would
    // be cut in this font; the names column gives that room back.
    const int widths[9] = {7, 7, 9, 4, 4, 9, 14, 31, 0};
    const QFontMetrics metrics(flxRecordsToApprove->gridFont());
    const int x = metrics.horizontalAdvance(QLatin1Char('X'));
    constexpr int kCellMarginsPx = 8;
    int pixels[9];
    int given = 0;
    for (int c = 0; c < 9; ++c) {
        // titles holds eight texts, so the hidden column must not look one up.
        int needed = c < 8 ? metrics.horizontalAdvance(titles[c]) + kCellMarginsPx : 0;
        if (c == 3 || c == 4) needed = std::max(needed, metrics.horizontalAdvance(QStringLiteral("00:00")) + kCellMarginsPx);
        pixels[c] = std::max(widths[c] * x, needed);
        // given sums what the widened columns took beyond their plan. If "From" needs 32 pixels
        // where 4 x 5 = 20 were planned, 12 are added here and later taken off the names column.
        given += pixels[c] - widths[c] * x;
    }
    // The names column gives way no further than its own heading, so with a wide font the grid may
    // grow beyond the planned width.
    pixels[7] = std::max(metrics.horizontalAdvance(titles[7]) + kCellMarginsPx, pixels[7] - given);
    for (int c = 0; c < 9; ++c) {
        flxRecordsToApprove->setColWidth(c, pixels[c] * kTwipsPerPixel);
        flxRecordsToApprove->setColAlignment(c, c < 6 ? ui::AlignCenterCenter : ui::AlignLeftCenter);
        if (c < 8) flxRecordsToApprove->setCellAlignment(0, c, ui::AlignCenterTop);
    }
}

// entries_ and the combo box are filled in the same order, so the index of a chosen line is the
// index of its entry. Both are emptied first: after a failed read no line is left that points at
// an old entry.
bool frmApproval::ReloadRequests() {
    entries_.clear();
    cboRecords->clear();
    // A list that could not be read is told, never shown as "nothing waits".
    try {
        ConnectToDatabase();
        entries_ = ApprovalList(gdbDatabase, glUserID, English());
    } catch (const dao::DaoError& e) {
        ShowRecoverableError(e);
        return false;
    }
    for (const RequestEntry& e : entries_) cboRecords->addItem(e.line);
    // A combo box selects the first item added to it. Without this the first request would look
    // chosen although its days were not loaded.
    cboRecords->setCurrentIndex(-1);
    return true;
}

// Loads the days of the chosen entry into the grid. The database is read in full before the window
// changes, so a failure leaves the grid and the variables as they were.
void frmApproval::cboRecords_Click() {
    const int index = cboRecords->currentIndex();
    if (index < 0 || size_t(index) >= entries_.size()) return;
    EntryDays loaded;
    try {
        // The cursor object lives inside the try block, so the ordinary cursor is back before a
        // message is shown.
        WaitCursor hourglass;
        // Close stays disabled after a successful load as well; ResetWindow enables it again. A
        // loaded entry is therefore left through Process or Cancel.
        cmdQuit->setEnabled(false);
        ConnectToDatabase();
        loaded = DaysOf(gdbDatabase, entries_[size_t(index)], glUserID, English());
    } catch (const dao::DaoError& e) {
        // The window stays as it was: the entry can be chosen again.
        cmdQuit->setEnabled(true);
        cboRecords->setCurrentIndex(-1);
        ShowRecoverableError(e);
        return;
    }
    // Every day of the entry was decided or withdrawn since the list was
    // read: told, and the list read again.
    if (loaded.days.empty()) {
        ShowMessage(Tr("OPERATION DENIED!", "OPÉRATION REFUSÉE!"),
                    Tr("This request for leave was decided or withdrawn on another workstation meanwhile.",
                       "Cette demande de congé a été traitée ou retirée à un autre poste entre-temps."),
                    0, 0);
        ResetWindow();
        return;
    }
    msEMailAddress = loaded.eMailAddress;
    shownDays_.clear();
    // Keeps the days as the approver saw them, by record id; cmdProcess_Click hands them to
    // ApplyDecisions together with the marks.
    for (const RequestDay& d : loaded.days) shownDays_[d.recordId] = d;
    const QLocale locale(English() ? QLocale::English : QLocale::French, QLocale::Canada);
    for (const RequestDay& d : loaded.days) {
        // The index of the blank last row. Inserting there pushes the blank row down, so the days
        // keep their order and the blank one stays last.
        const int row = flxRecordsToApprove->rows() - 1;
        // The record id decides which record the row's choice goes to: it
        // keeps its own cell whatever the names before it hold.
        flxRecordsToApprove->addRow(
            {kClear, kClear,
             locale.toString(dateFromDayNumber(d.date), QStringLiteral("dd-MMM")).remove(QLatin1Char('.')),
             HoursText(d.start), HoursText(d.end), HoursText(d.total), d.category, d.colleagues,
             QString::number(d.recordId)},
            row);
        // A day whose colleagues take several lines gets a row as many times higher; a day with
        // one line keeps the normal height.
        if (d.lineCount >= 2) flxRecordsToApprove->setRowHeight(row, flxRecordsToApprove->rowHeight(row) * d.lineCount);
    }
    // The blank row has done its work as insertion point. Left in place, "approve all" would mark
    // it and MarkedNow would collect a decision for record 0.
    flxRecordsToApprove->removeItem(flxRecordsToApprove->rows() - 1);
    for (QWidget* w : std::initializer_list<QWidget*>{flxRecordsToApprove, cmdCancelOperation, cmdProcess,
                                                      txtReasonForRefusal, optApproveAll, optDenyAll})
        w->setEnabled(true);
    // A second entry loaded now would be appended to the days of the first, while shownDays_ and
    // the address would hold those of the second alone.
    cboRecords->setEnabled(false);
}

// The first two columns exclude each other: setting one clears the other, whose index is 1 - col.
// A click on a set mark removes it and leaves the day undecided. The title row and the other
// columns do not react.
void frmApproval::flxRecordsToApprove_Click(int row, int col) {
    if (row < 1 || col > 1) return;
    const bool wasSet = Marked(flxRecordsToApprove->textMatrix(row, col));
    flxRecordsToApprove->setTextMatrix(row, col, wasSet ? kClear : kSet);
    if (!wasSet) flxRecordsToApprove->setTextMatrix(row, 1 - col, kClear);
}

void frmApproval::optAll_Click(bool approve) {
    for (int row = 1; row < flxRecordsToApprove->rows(); ++row) {
        flxRecordsToApprove->setTextMatrix(row, 0, approve ? kSet : kClear);
        flxRecordsToApprove->setTextMatrix(row, 1, approve ? kClear : kSet);
    }
}

// Takes a snapshot of the window that no longer depends on its controls. This lets a save with a
// lost answer be kept and told later, when the grid may show something else. Days without a mark
// are left out and stay waiting.
DecisionsSave frmApproval::MarkedNow() const {
    DecisionsSave save;
    for (int row = 1; row < flxRecordsToApprove->rows(); ++row) {
        const bool approve = Marked(flxRecordsToApprove->textMatrix(row, 0));
        const bool deny = Marked(flxRecordsToApprove->textMatrix(row, 1));
        if (!approve && !deny) continue;
        // Column 8 is the hidden record id; columns 2 and 6 are the date and the category as
        // shown, which the confirmation and the mail list for the user.
        save.marked.push_back({flxRecordsToApprove->textMatrix(row, 8).toInt(), approve,
                               flxRecordsToApprove->textMatrix(row, 2), flxRecordsToApprove->textMatrix(row, 6)});
    }
    // The reason as it is written: each line break a space.
    save.reason = txtReasonForRefusal->toPlainText();
    save.reason.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    save.eMailAddress = msEMailAddress;
    return save;
}

// Checks run from the cheapest to the most final: something marked, a reason for denials, the
// right to decide, earlier decisions settled, the user's confirmation. The write comes after all
// of them, and no check before the settling changes anything in the window but the focus.
void frmApproval::cmdProcess_Click() {
    const bool en = English();
    DecisionsSave save = MarkedNow();
    // One denial among the marks is enough to make the reason compulsory; approvals alone may go
    // without.
    const bool denied = std::any_of(save.marked.begin(), save.marked.end(), [](const Decision& d) { return !d.approve; });
    if (save.marked.empty()) {
        ShowMessage(Tr("ERROR:", "ERREUR:"),
                    Tr("You must approve or deny at least one of the employee's requests!",
                       "Vous devez approuver ou refuser au moins une des requêtes de l'employé(e)!"),
                    0, 0);
        return;
    }
    if (denied && txtReasonForRefusal->toPlainText().isEmpty()) {
        ShowMessage(Tr("ERROR:", "ERREUR:"),
                    Tr("You must specify the reason why some of the requests are denied!",
                       "Vous devez spécifier la raison du refus des requêtes!"),
                    0, 0);
        txtReasonForRefusal->setFocus();
        return;
    }
    // A closed year takes no more decisions.
    if (!rights::YearOpen() || giIsAuthorizedToApprove != 1) {
        ShowMessage(Tr("OPERATION DENIED!", "OPÉRATION REFUSÉE!"),
                    Tr("Requests for leave cannot be processed in this fiscal year.",
                       "Les demandes de congé ne peuvent être traitées dans cette année fiscale."),
                    0, 0);
        return;
    }
    // The last decisions' answer was lost: they are read back first, so
    // nothing is decided twice.
    if (SettleEarlierDecisions(save)) return;
    msStatusList = StatusList(save.marked, en);
    const int answer = ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
                                   Tr("Do you wish to process the following requests for leave?",
                                      "Souhaitez-vous traiter les demandes de congé suivantes?") +
                                       kApprovalCrLf + kApprovalCrLf + msStatusList,
                                   en ? 4 : 9, 1);
    // Only Yes carries the decisions out; a box closed without an answer does not.
    if (answer != 6) return;
    // Puts the reason back as it will be stored, with spaces for line breaks, so the window shows
    // what is written if it stays open.
    txtReasonForRefusal->setPlainText(save.reason);
    // Marks and button are locked before the write, so what is saved cannot differ from what was
    // confirmed and a second click cannot start another save.
    cmdProcess->setEnabled(false);
    flxRecordsToApprove->setEnabled(false);
    try {
        ConnectForSave();
        save.written = ApplyDecisions(gdbDatabase, save.marked, glUserID, gsUserName, save.reason,
                                      dayNumberWithFraction(environment().now()), shownDays_);
    } catch (const dao::DaoError& e) {
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    WithBusyNotice(
                        Tr("The following error has occurred as the new record was being added to your database:",
                           "L'erreur suivante est survenue au moment où le nouvel enregistrement s'inscrivait dans "
                           "votre banque de données:") +
                            kApprovalCrLf + kApprovalCrLf + e.text() + TryAgainAfter(e.number()),
                        e.number()),
                    0, 0);
        // The decisions are written all or none: a database that was only
        // busy leaves the marks and the reason ready for another try.
        if (dao::isRetryable(e.number())) {
            cmdProcess->setEnabled(true);
            flxRecordsToApprove->setEnabled(true);
        }
        // Logging comes after the message and may fail in turn, most likely when the database
        // itself is the trouble; that failure is passed over.
        ResumeNext().PassOver([&] {
            LogError(e.number(), e.description(), QStringLiteral("frmApproval"), QStringLiteral("cmdProcess_Click"),
                     QStringLiteral("UPDATE Attendance"), CurrentMoment());
        });
        return;
    }
    // The plain case: the database confirmed the write, so the result is told without a note and
    // the window goes back to its list.
    if (!save.written.lostAnswer) {
        TellDecided(save, QString());
        ResetWindow();
        return;
    }
    // Takes the lost answer out of save and leaves nothing in its place, so the save handed on
    // below holds the decisions and not the error as well.
    const lostanswer::Settled lost = *std::exchange(save.written.lostAnswer, std::nullopt);
    ResumeNext().PassOver([&] {
        LogError(lost.number(), lost.description(), QStringLiteral("frmApproval"), QStringLiteral("cmdProcess_Click"),
                 QStringLiteral("UPDATE Attendance"), CurrentMoment());
    });
    // Of the two callbacks, the first tells the decisions as done, with a note on the lost answer,
    // and the second shows the error and what was found out about it. save goes in with pending_,
    // where it can be kept while its fate is unknown.
    const bool saved = ui::SavedDespite<DecisionsSave>(
        lost, pending_, save, en, [&](const QString& note) { TellDecided(save, note); }, [&] {
            ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                        Tr("The following error has occurred as the new record was being added to your database:",
                           "L'erreur suivante est survenue au moment où le nouvel enregistrement s'inscrivait dans "
                           "votre banque de données:") +
                            kApprovalCrLf + kApprovalCrLf + lostanswer::FoundText(lost, lost.found(), en),
                        0, 0);
        });
    // Reset comes after TellDecided has run, as in the plain case, and drops the marks so that the
    // saved days are not offered a second time.
    if (saved) return ResetWindow();
    // The marks and the reason stay: found not saved, for the decisions to
    // be made again; not known, for the next Process to read them back.
    cmdProcess->setEnabled(true);
    flxRecordsToApprove->setEnabled(true);
}

// Called by Process with the decisions now in the window, before they are confirmed. The
// connection is made inside the callback, so it is opened when the helper asks for the database.
bool frmApproval::SettleEarlierDecisions(const DecisionsSave& now) {
    return ui::SettleEarlierSave<DecisionsSave>(
        pending_,
        [this] {
            ConnectForSave();
            return gdbDatabase;
        },
        now, English(), [this](const DecisionsSave& kept, const QString& note) {
            // The days decided then are no longer awaiting: the list is read
            // again, and what the window held since is decided anew, through
            // every check.
            TellDecided(kept, note);
            ResetWindow();
        });
}

// The same settling for Cancel and Close, where there are no new decisions to compare with. The
// window is not reset here, because both callers clear it themselves right after.
bool frmApproval::SettleKeptDecisions() {
    return ui::SettleBeforeForgetting<DecisionsSave>(
        pending_,
        [this] {
            ConnectForSave();
            return gdbDatabase;
        },
        English(), [this](const DecisionsSave& kept, const QString& note) { TellDecided(kept, note); });
}

// Works from the save it is given and not from the window, since kept decisions may be older than
// what the grid and msEMailAddress now hold. The mail goes out before the message box, so it does
// not wait for the user to close the box.
void frmApproval::TellDecided(const DecisionsSave& done, const QString& note) {
    const bool en = English();
    const DecisionOutcome& written = done.written;
    // When all the marked days were left as they are, nothing was decided and the employee gets no
    // mail.
    if (!written.decided.empty()) EMailNotice(done);
    QString text = ui::WithNote(written.decided.empty()
                                    ? Tr("None of the selected requests was updated.",
                                         "Aucune des requêtes sélectionnées n'a été mise à jour.")
                                    : Tr("The status of the selected requests has been updated.",
                                         "Le statu des requêtes traitées a été mis à jour."),
                                note);
    // Some days can be written while others are skipped, so this list may follow either of the two
    // opening sentences.
    if (!written.skipped.empty())
        text += kApprovalCrLf + kApprovalCrLf +
                Tr("These days were withdrawn, changed or decided on another workstation meanwhile and were left as "
                   "they are:",
                   "Ces journées ont été retirées, modifiées ou traitées à un autre poste entre-temps et n'ont pas été "
                   "touchées:") +
                kApprovalCrLf + LeftAsTheyAreList(written, en);
    if (done.eMailAddress.isEmpty())
        text += kApprovalCrLf + kApprovalCrLf +
                Tr("NOTE: No e-mail address is available for this employee. As a result of this, TALLYRA cannot notify "
                   "this person that his/her requests have been processed.",
                   "N.B.: Aucun courriel n'est disponible pour cet(te) employé(e). Conséquemment, TALLYRA ne peut aviser "
                   "cette personne par courrier électronique du fait que ses demandes de congé ont été traitées. Vous "
                   "devrez donc le faire vous-même.");
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"), text, 0, 3);
}

// Tells the employee by mail what became of his requests: the days decided
// and the reason as they were written. Marked denials that were all left
// (decided or withdrawn elsewhere) leave no reason for a refusal he never got.
void frmApproval::EMailNotice(const DecisionsSave& done) {
    if (done.eMailAddress.isEmpty()) return;
    const bool en = English();
    const auto denial = [](const Decision& d) { return !d.approve; };
    const bool deniedNow = std::any_of(done.written.decided.begin(), done.written.decided.end(), denial);
    const bool deniedMarked = std::any_of(done.marked.begin(), done.marked.end(), denial);
    // With an approval written and the single denial skipped, deniedNow is false and deniedMarked
    // true, and the reason is left out. With approvals alone both are false, and a remark typed
    // with them is sent.
    const QString reason = deniedNow || !deniedMarked ? done.reason : QString();
    mail::Sending sending(QStringLiteral("frmApproval"));
    // The list is built from the days written and not from those marked, so a skipped day does not
    // appear in the mail.
    sending.Send({done.eMailAddress, StatusMailSubject(en),
                  StatusMailBody(gsUserName, environment().now(), StatusList(done.written.decided, en), reason, en),
                  {}});
}

// Forgets the loaded entry and the list behind the combo box. pending_ is not among these:
// decisions with an unknown fate outlive a reset and are dealt with by the settling methods.
void frmApproval::ResetVariables() {
    msEMailAddress.clear();
    msStatusList.clear();
    entries_.clear();
    shownDays_.clear();
}

// After this nothing of the entry remains in the window, and its undecided days come back with the
// list if they are still waiting.
void frmApproval::cmdCancelOperation_Click() {
    // Decisions kept after a lost answer end as decisions do before the
    // window lets them go.
    SettleKeptDecisions();
    ResetWindow();
}

void frmApproval::ResetWindow() {
    ResetVariables();
    // Going down to the title row first throws the old days away; going up to two then gives a
    // fresh blank row, the one cboRecords_Click inserts before.
    flxRecordsToApprove->setRows(1);
    flxRecordsToApprove->setRows(2);
    // An exclusive radio button cannot be unchecked by code while it is the checked one. The group
    // rule is lifted for both, the marks are cleared and the rule is put back.
    optApproveAll->setAutoExclusive(false);
    optDenyAll->setAutoExclusive(false);
    optApproveAll->setChecked(false);
    optDenyAll->setChecked(false);
    optApproveAll->setAutoExclusive(true);
    optDenyAll->setAutoExclusive(true);
    txtReasonForRefusal->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{optApproveAll, optDenyAll, txtReasonForRefusal,
                                                      flxRecordsToApprove, cmdProcess, cmdCancelOperation})
        w->setEnabled(false);
    // Enabled before the list is read, so the window can be closed even when that reading fails.
    cmdQuit->setEnabled(true);
    // The result is not needed: a failure has been shown by then and leaves an empty list.
    ReloadRequests();
    cboRecords->setEnabled(true);
}

void frmApproval::cmdQuit_Click() {
    // Decisions kept after a lost answer end as decisions do before the
    // window lets them go.
    SettleKeptDecisions();
    ResetVariables();
    // A failure to disconnect is passed over, so that it cannot keep the window open.
    ResumeNext().PassOver([&] { DisconnectFromDatabase(); });
    accept();
}

// Escape reaches a dialog through reject(). It is sent the way of the Close button, so kept
// decisions are settled here too, and while an entry is loaded and Close is disabled it does
// nothing.
void frmApproval::reject() {
    if (cmdQuit->isEnabled()) cmdQuit_Click();
}
