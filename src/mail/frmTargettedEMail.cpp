/*
 * Shows a prepared message over a list of tickable recipients and mails it once for each ticked
 * line. A static entry point builds the window, writes the hand-over members and calls Form_Load
 * for the texts and the database connection, then shows it modally; the list itself is read just
 * after the window appears. The ticks drive everything: they decide whether Send is enabled, and
 * sending removes them one by one, so what stays ticked is what is still to be mailed. Send,
 * Cancel and Escape all leave through cmdCancel_Click.
 */
#include "mail/frmTargettedEMail.h"

#include "core/Logs.h"
#include "core/LostAnswer.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "mail/Mail.h"
#include "mail/TargetedEMailTexts.h"
#include "mail/TargetedRecipients.h"
#include "ui/EmployeesListRefresh.h"
#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/MessageBox.h"
#include "ui/OneLineText.h"
#include "ui/PendingSave.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace modCommon;

namespace {

const QString kWindow = QStringLiteral("frmTargettedEMail");

QFrame* blueFrame(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* frame = placedControl<QFrame>(parent, name, left, top, width, height);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    setForeColour(frame, designColour(0x800000));
    return frame;
}

QLabel* blueLabel(QWidget* parent, const char* name, int left, int top, int width, int height = 255) {
    auto* label = placedControl<QLabel>(parent, name, left, top, width, height);
    setForeColour(label, designColour(0x800000));
    return label;
}

bool isTicked(const QListWidgetItem* item) { return item->checkState() == Qt::Checked; }

} // namespace

frmTargettedEMail::frmTargettedEMail(QWidget* parent) : QDialog(parent), DataWindow(kWindow) {
    setObjectName(kWindow);
    // Only the title is asked for, without a close button, so the user leaves by the window's own
    // buttons or by Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(9360, 8520));
    setBackColour(this, Qt::white);
    lblInstructions = blueLabel(this, "lblInstructions", 180, 120, 9000, 1740);
    lblInstructions->setWordWrap(true);
    lblInstructions->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    sstEMailInfo = placedControl<QTabWidget>(this, "sstEMailInfo", 180, 1980, 9000, 5820);
    // Made without a parent, because addTab hands each page over to the tab widget, which then
    // owns it. Their captions come in Form_Load.
    auto* recipients = new QWidget;
    auto* contents = new QWidget;
    setBackColour(recipients, Qt::white);
    setBackColour(contents, Qt::white);
    sstEMailInfo->addTab(recipients, QString());
    sstEMailInfo->addTab(contents, QString());

    // The frames are siblings of the controls they surround, not their parents. They are created
    // first because Qt stacks later siblings on top; made afterwards, a frame would cover its
    // controls.
    fraInput = blueFrame(recipients, "fraInput", 120, 90, 8700, 960);
    lblNewName = blueLabel(recipients, "lblNewName", 240, 150, 3720);
    txtNewName = placedControl<QLineEdit>(recipients, "txtNewName", 240, 420, 3720, 375);
    lblNewEMail = blueLabel(recipients, "lblNewEMail", 4080, 150, 3720);
    txtNewEMail = placedControl<QLineEdit>(recipients, "txtNewEMail", 4080, 420, 3720, 375);
    for (QLineEdit* box : {txtNewName, txtNewEMail}) box->setMaxLength(75);
    InstallKeyFilter(txtNewName, KeyFilter::RecipientName);
    InstallKeyFilter(txtNewEMail, KeyFilter::EMail);
    cmdAdd = placedControl<QPushButton>(recipients, "cmdAdd", 7980, 180, 720, 615);
    cmdAdd->setText(QStringLiteral("+"));
    setDesignFont(cmdAdd, 18, true);
    cmdAdd->setEnabled(false);

    fraList = blueFrame(recipients, "fraList", 120, 1140, 8700, 4200);
    lstEmailAddresses = placedControl<QListWidget>(recipients, "lstEmailAddresses", 240, 1230, 8460, 3540);
    optSelectAll = placedControl<QRadioButton>(recipients, "optSelectAll", 240, 4860, 4080, 375);
    optDeselectAll = placedControl<QRadioButton>(recipients, "optDeselectAll", 4440, 4860, 4260, 375);
    for (QRadioButton* option : {optSelectAll, optDeselectAll}) {
        option->setAutoFillBackground(true);
        setBackColour(option, designColour(0xE0E0E0));
    }

    fraMessage = blueFrame(contents, "fraMessage", 120, 90, 8700, 5250);
    lblSubject = blueLabel(contents, "lblSubject", 240, 240, 1200);
    txtSubject = placedControl<QLineEdit>(contents, "txtSubject", 1500, 180, 7200, 375);
    lblMessage = blueLabel(contents, "lblMessage", 240, 720, 3000);
    txtMessage = placedControl<QPlainTextEdit>(contents, "txtMessage", 240, 1020, 8460, 4200);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    cmdSend = placedControl<QPushButton>(this, "cmdSend", 2880, 7950, 1680, 420);
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 4800, 7950, 1680, 420);
    // Both buttons wait for Form_Activate to fill the list. As reject() looks at cmdCancel too,
    // Escape does nothing until then.
    cmdSend->setEnabled(false);
    cmdCancel->setEnabled(false);

    // itemChanged comes for any change of an item, also those made by code, hence the
    // mblnLoadingList guard in the handler.
    connect(lstEmailAddresses, &QListWidget::itemChanged, this, &frmTargettedEMail::lstEmailAddresses_Click);
    // Connected to clicked and not to toggled: a click on the option already chosen still emits
    // clicked, so "Select all" works again after single lines were unticked.
    connect(optSelectAll, &QRadioButton::clicked, this, &frmTargettedEMail::optSelectAll_Click);
    connect(optDeselectAll, &QRadioButton::clicked, this, &frmTargettedEMail::optDeselectAll_Click);
    connect(sstEMailInfo, &QTabWidget::currentChanged, this, &frmTargettedEMail::sstEMailInfo_Click);
    connect(txtNewName, &QLineEdit::textChanged, this, &frmTargettedEMail::txtNewName_Change);
    connect(txtNewEMail, &QLineEdit::textChanged, this, &frmTargettedEMail::txtNewEMail_Change);
    connect(cmdAdd, &QPushButton::clicked, this, &frmTargettedEMail::cmdAdd_Click);
    connect(cmdSend, &QPushButton::clicked, this, &frmTargettedEMail::cmdSend_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTargettedEMail::cmdCancel_Click);
    // Has to run here, before a caller writes the hand-over members, since it sets them to 0. It
    // also gives the two remembered lists their size.
    ResetVariables();
}

void frmTargettedEMail::SendScheduleLink(qint16 organization, qint32 department, qint32 group, QWidget* parent) {
    frmTargettedEMail window(parent);
    window.miOrganization = organization;
    window.mlDepartment = department;
    window.mlGroup = group;
    // The hand-over members must be written before this call, because SetModeTexts picks the mode
    // from them.
    window.Form_Load();
    ui::prompter().showModal(window);
}

void frmTargettedEMail::SendClosingNotice(qint32 closingDate, const QString& fiscalYear, qint32& scheduledClosingDate,
                                          QWidget* parent) {
    frmTargettedEMail window(parent);
    // The scope members stay 0 in this mode, so the recipients are those of the whole fiscal year.
    window.mlFYClosingDate = closingDate;
    window.msFiscalYear = fiscalYear;
    // Points at the caller's own variable. That is sound because the window lives on this
    // function's stack and is gone before the reference is.
    window.mlScheduledClosingDate = &scheduledClosingDate;
    window.Form_Load();
    ui::prompter().showModal(window);
}

void frmTargettedEMail::Form_Load() {
    lblMessage->setText(QStringLiteral("MESSAGE"));
    lblNewEMail->setText(Tr("E-mail address", "Courriel"));
    lblNewName->setText(Tr("Addressee", "Destinataire"));
    lblSubject->setText(Tr("Subject:", "Sujet:"));
    optSelectAll->setText(Tr("Select all records", "Sélectionner tout"));
    optDeselectAll->setText(Tr("De-select all records", "Dé-sélectionner tout"));
    sstEMailInfo->setTabText(0, Tr("Recipients list", "Liste des destinataires"));
    sstEMailInfo->setTabText(1, Tr("E-mail contents", "Contenu du courriel"));
    cmdSend->setText(Tr("Send", "Envoyer"));
    cmdCancel->setText(Tr("Cancel", "Annuler"));
    SetModeTexts();
    // The connection stays open while the window is up; cmdCancel_Click releases it.
    ConnectToDatabase();
}

void frmTargettedEMail::SetModeTexts() {
    const mail::TargetedFacts facts{gsUserName, gsWebAddress, mlFYClosingDate, msFiscalYear, gsAdministratorName};
    auto show = [&](mail::TargetedMode mode) {
        const mail::TargetedTexts texts = mail::TargetedEMailTexts(mode, facts, gblnEnglish == -1);
        setWindowTitle(texts.title);
        lblInstructions->setText(texts.instructions);
        txtSubject->setText(texts.subject);
        txtMessage->setPlainText(texts.body);
    };
    // The order matters when both conditions hold: the closing notice is shown second and replaces
    // all four texts of the schedule link. With neither condition the boxes keep what they had.
    if (!gsScheduleType.isEmpty()) show(mail::TargetedMode::ScheduleLink);
    if (mlFYClosingDate > 0) show(mail::TargetedMode::ClosingNotice);
}

void frmTargettedEMail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The zero timer puts the loading off until control is back in the event loop, so the slow
    // list does not hold up the show event. With the window as context, the call is dropped if the
    // window is destroyed first.
    QTimer::singleShot(0, this, &frmTargettedEMail::Form_Activate);
}

void frmTargettedEMail::Form_Activate() {
    // A window can get more than one show event. Without this test a second one would append all
    // the lines again.
    if (mblnAddressesLoaded) return;
    LoadEMailAddresses();
    cmdCancel->setEnabled(true);
    // The handler was silent during loading, so the state of Send is worked out once here.
    if (lstEmailAddresses->count() > 0) lstEmailAddresses_Click();
}

void frmTargettedEMail::LoadEMailAddresses() {
    mail::RecipientScope scope;
    scope.organization = miOrganization;
    scope.department = mlDepartment;
    scope.group = mlGroup;
    scope.fiscalYear = giFiscalYear;
    // Raised while lines are added: each setCheckState below reports a change, and the handler
    // would otherwise scan the growing list for every line.
    mblnLoadingList = true;
    auto append = [&](const QStringList& lines, bool ticked) {
        for (const QString& line : lines) {
            // Giving the list as parent appends the item and makes the list its owner.
            auto* item = new QListWidgetItem(line, lstEmailAddresses);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
    };
    // A list marked stale is rebuilt before it is read: a new year's is
    // still empty, a changed one names people who left. A failed rebuild was
    // shown; the list then stands as it was.
    EmployeesListHost host{*this};
    host.hourglass = true;
    RefreshEmployeesList(host, giFiscalYear);
    // A part that cannot be read is said so: the list is never silently
    // short of the people it should hold.
    try {
        // Each part is read completely before its first line is appended, so a failed read adds
        // none of its lines. If the employees fail, the address book is not tried; if the address
        // book fails, the employees stay listed.
        append(mail::ScopeRecipientLines(gdbDatabase, scope), true);
        append(mail::AddressBookLines(gdbDatabase, glUserID), false);
    } catch (const dao::DaoError& e) {
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), WithReadBusyNotice(e.text(), e.number()), 0, 0);
    }
    mblnLoadingList = false;
    // Set after a reported read error as well, so the read is not repeated at the next show event.
    mblnAddressesLoaded = true;
}

void frmTargettedEMail::lstEmailAddresses_Click() {
    if (mblnLoadingList) return;
    bool anyTicked = false;
    // Stops at the first ticked line, since one is enough to allow sending.
    for (int i = 0; i < lstEmailAddresses->count() && !anyTicked; ++i) anyTicked = isTicked(lstEmailAddresses->item(i));
    cmdSend->setEnabled(anyTicked);
}

void frmTargettedEMail::TickAll(bool ticked) {
    for (int i = 0; i < lstEmailAddresses->count(); ++i)
        lstEmailAddresses->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    // Lines that change report themselves; this call covers the case in which none did.
    lstEmailAddresses_Click();
}

void frmTargettedEMail::optSelectAll_Click() { TickAll(true); }

void frmTargettedEMail::optDeselectAll_Click() { TickAll(false); }

void frmTargettedEMail::sstEMailInfo_Click() {
    if (sstEMailInfo->currentIndex() == 1) txtSubject->setFocus();
}

// Uses the verdict that txtNewEMail_Change last stored, so the "+" button comes on whichever of
// the two boxes is completed last.
void frmTargettedEMail::txtNewName_Change() { cmdAdd->setEnabled(!txtNewName->text().isEmpty() && mblnValidEMail); }

void frmTargettedEMail::txtNewEMail_Change() {
    if (txtNewEMail->text().isEmpty()) {
        cmdAdd->setEnabled(false);
        mblnValidEMail = false;
        return;
    }
    mblnValidEMail = mail::LooksLikeEMailAddress(txtNewEMail->text());
    cmdAdd->setEnabled(!txtNewName->text().isEmpty() && mblnValidEMail);
}

void frmTargettedEMail::cmdAdd_Click() {
    const QString name = ui::OneLineText(txtNewName->text()).trimmed();
    const QString address = txtNewEMail->text();
    auto* item = new QListWidgetItem(mail::RecipientLine(name, address), lstEmailAddresses);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A typed recipient starts unticked and gets no message until the user ticks the line.
    item->setCheckState(Qt::Unchecked);
    // Recipients beyond the first 100 are still listed and can be mailed, but are not offered for
    // the address book.
    if (miNewRecipients < kRememberedRecipients) {
        msNewEMails[miNewRecipients] = address;
        msNewNames[miNewRecipients] = name;
        ++miNewRecipients;
    }
    // The newest lines in view.
    if (lstEmailAddresses->count() > 11)
        lstEmailAddresses->scrollToItem(lstEmailAddresses->item(lstEmailAddresses->count() - 9),
                                        QAbstractItemView::PositionAtTop);
    // Clearing the boxes runs their change handlers, which disable the "+" button again.
    txtNewName->clear();
    txtNewEMail->clear();
    mblnValidEMail = false;
}

// Confirms, sends, offers to remember the typed recipients and closes. A failed sending returns
// before the last two steps, so the window stays open with the unsent lines ticked and the new
// recipients still remembered.
void frmTargettedEMail::cmdSend_Click() {
    // Only a plain Yes sends: a box closed without an answer sends nothing.
    if (ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
                    Tr("Do you wish to e-mail this message to the selected people?",
                       "Souhaitez-vous envoyer ce courriel aux personnes sélectionnées?"),
                    gblnEnglish == -1 ? 4 : 9, 2) != 6)
        return;
    cmdCancel->setEnabled(false);
    cmdSend->setEnabled(false);
    const bool sent = SendTickedLines();
    cmdCancel->setEnabled(true);
    // Sets Send from the ticks that are left: enabled after a failure with lines still to mail,
    // disabled when all went out.
    lstEmailAddresses_Click();
    if (!sent) return;
    if (miNewRecipients > 0 &&
        ShowMessage(QStringLiteral("TALLYRA"),
                    Tr("Do you wish to add the names and e-mail addresses of the new recipients to your address book?",
                       "Souhaitez-vous sauvegarder le nom et le courriel des nouveaux destinataires dans votre carnet "
                       "d'adresse?"),
                    gblnEnglish == -1 ? 4 : 9, 2) == 6)
        UpdateAddressBook();
    // At least one line was mailed by now, so mblnMessageSent is set and the closing-notice
    // question is not asked.
    cmdCancel_Click();
}

// Works down the list and stops at the first failure. With five lines ticked and the third
// failing, the first two are already unticked and a later Send starts at the third. If the third
// may have gone out, it is unticked too and two remain.
bool frmTargettedEMail::SendTickedLines() {
    WaitCursor hourglass;
    mail::Sending sending(kWindow);
    for (int i = 0; i < lstEmailAddresses->count(); ++i) {
        QListWidgetItem* line = lstEmailAddresses->item(i);
        if (!isTicked(line)) continue;
        const mail::Message message{QStringLiteral("SMTP:") + mail::RecipientAddress(line->text()), txtSubject->text(),
                                    txtMessage->toPlainText(), {}};
        // A malformed address never reaches a transport, and the transport
        // choice is left as it was.
        try {
            mail::Checked(message);
        } catch (const dao::DaoError& e) {
            ResumeNext().PassOver([&] { LogEMailError(kWindow, gblnUseMailComponent, e.text()); });
            const mail::MailFailureText failure = mail::MailFailureMessage(e.text());
            ShowMessage(failure.title, failure.text, 0, 0);
            // Nothing was sent for this line, so it keeps its tick. The lines above it that were
            // mailed have lost theirs.
            return false;
        }
        // Read before Send, so that the pause below follows the transport setting this message
        // started with.
        const bool throughSystemMailer = gblnUseMailComponent == 0;
        if (!sending.Send(message)) {
            // Told as maybe delivered: a later Send does not mail it twice.
            if (sending.MayHaveGone()) {
                line->setCheckState(Qt::Unchecked);
                mblnMessageSent = true;
            }
            return false;
        }
        // Mailed: a later Send after a failure goes only to those not yet
        // mailed.
        line->setCheckState(Qt::Unchecked);
        // One mailed line is enough for cmdCancel_Click to skip its question, even if a later line
        // fails.
        mblnMessageSent = true;
        if (throughSystemMailer) mail::PauseBetweenMessages();
    }
    return true;
}

void frmTargettedEMail::UpdateAddressBook() {
    // All the new entries or none: the messages went out either way, so the
    // window then closes as after any send.
    try {
        mail::StoreInAddressBook(gdbDatabase, glUserID, newNames(), newEMails());
    } catch (const lostanswer::Settled& lost) {
        // Told for what reading back found, as the window lets them go.
        const bool english = gblnEnglish == -1;
        // A lost answer does not mean a lost entry: when reading back finds the entries, the user
        // is told of a completed operation and not of an error.
        switch (lost.found()) {
        case lostanswer::Found::Saved:
            ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                        lostanswer::FoundText(lost, lost.found(), english), 0, 3);
            break;
        case lostanswer::Found::NotSaved: ui::TellNotSaved(lost, english, false); break;
        case lostanswer::Found::Unknown: ui::TellForgottenUnknown(lost, english); break;
        }
    } catch (const dao::DaoError& e) {
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), e.text(), 0, 0);
    }
}

// Asks only in closing-notice mode and only while nothing was mailed. Answer 2 keeps the window
// open and changes nothing; 7 writes 0 into the caller's closing date and closes; any other answer
// closes with the date kept.
bool frmTargettedEMail::cmdCancel_Click() {
    if (mlFYClosingDate > 0 && !mblnMessageSent) {
        const bool english = gblnEnglish == -1;
        const int answer = ShowMessage(english ? QStringLiteral("WARNING:") : QStringLiteral("ATTENTION:"),
                                       mail::ClosingWithoutNoticeQuestion(msFiscalYear, english), english ? 3 : 8, 0);
        if (answer == 2) return false;
        if (answer == 7 && mlScheduledClosingDate) *mlScheduledClosingDate = 0;
    }
    // Must come after the question, since it clears the closing date and the sent flag that the
    // question depends on.
    ResetVariables();
    DisconnectPassingOver(*this);
    mblnClosed = true;
    // Ends the modal loop without passing through reject(), so the question is not asked twice.
    // The result is the same for each way out; the caller learns of a dropped closing through its
    // variable only.
    done(QDialog::Accepted);
    return true;
}

// Does not call QDialog::reject, so the dialog stays open when the question is cancelled or while
// cmdCancel is disabled.
void frmTargettedEMail::reject() {
    // Escape and the window's close go the way of Cancel, question included.
    if (cmdCancel->isEnabled()) cmdCancel_Click();
}

void frmTargettedEMail::ResetVariables() {
    miOrganization = 0;
    mlDepartment = 0;
    mlGroup = 0;
    mlFYClosingDate = 0;
    msFiscalYear.clear();
    mblnAddressesLoaded = false;
    mblnLoadingList = false;
    mblnValidEMail = false;
    mblnMessageSent = false;
    miNewRecipients = 0;
    // Filled with 101 empty entries beforehand, because cmdAdd_Click assigns by index and does not
    // append. Indexes 0 to 99 are used, and miNewRecipients tells how many are valid.
    msNewNames = QStringList(kRememberedRecipients + 1);
    msNewEMails = QStringList(kRememberedRecipients + 1);
}
