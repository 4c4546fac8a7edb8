/*
 * Lets the user who is logged in replace his own password. Load opens the connection that the
 * later steps use and fills in the texts; Accept then confirms the current password, compares the
 * two new entries and stores the new one. A store whose answer was lost may or may not have taken
 * effect, so that change is held in pending_, and both Accept and Cancel settle it against the
 * database before anything else. A confirmed change ends in Accepted, which disconnects and closes
 * the form.
 */
#include "startup/frmChangePassword.h"

#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/LoginCharacters.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "core/LostAnswer.h"
#include "core/RightsNow.h"
#include "core/modCommon.h"
#include "db/ErrorKinds.h"
#include "startup/AdministratorProfile.h"
#include "startup/PasswordChange.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

using namespace modCommon;

namespace {
const QString kBreak = QStringLiteral("\r\n");
}

frmChangePassword::frmChangePassword(QWidget* parent)
    : QDialog(parent), DataWindow(QStringLiteral("frmChangePassword")) {
    setObjectName(QStringLiteral("frmChangePassword"));
    // The title bar gets no close button, which leaves Accept, Cancel and the keys that close a
    // dialog; those keys arrive at reject below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(6420, 2550));
    setBackColour(this, QColor(192, 192, 192));
    auto* outline = placedControl<QFrame>(this, "Shape1", 45, 45, 6315, 2085);
    outline->setFrameStyle(QFrame::Box | QFrame::Plain);
    // One row per field: the label, and its box beside it.
    auto label = [this](const char* name, int top) {
        auto* l = placedControl<QLabel>(this, name, 90, top, 4605, 330);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // The label of the row ends at 90 + 4605 = 4695 twips, so the box starts 75 after it. The rows
    // are 405 apart: 540, 945, 1350 and 1755.
    auto box = [this](const char* name, int top) {
        auto* b = placedControl<QLineEdit>(this, name, 4770, top, 1500, 330);
        setDesignFont(b, 8.25, true);
        return b;
    };
    auto password = [this, box](const char* name, int top, bool current) {
        auto* b = box(name, top);
        b->setEchoMode(QLineEdit::Password);
        b->setMaxLength(admin::kPasswordLength);
        // The current password is taken as the login takes it. A new one
        // has the filter of the boxes where passwords are set; pasted, it
        // arrives whole and the acceptance refuses what the login could
        // not receive.
        if (current) InstallKeyFilter(b, KeyFilter::BackquoteLogin);
        else InstallKeyFilter(b, KeyFilter::Login, PastedText::Whole);
        connect(b, &QLineEdit::textChanged, this, &frmChangePassword::EnableAccept);
        connect(b, &QLineEdit::editingFinished, this, &frmChangePassword::EnableAccept);
        return b;
    };
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 45, 45, 6315, 465);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblUserID = label("lblUserID", 540);
    txtUserID = box("txtUserID", 540);
    // For display only: the change is made for the row glUserID, not for the name in this box.
    txtUserID->setEnabled(false);
    lblOldPassword = label("lblOldPassword", 945);
    txtOldPassword = password("txtOldPassword", 945, true);
    lblNewPassword = label("lblNewPassword", 1350);
    txtNewPassword = password("txtNewPassword", 1350, false);
    lblVerifyPassword = label("lblVerifyPassword", 1755);
    txtVerifyPassword = password("txtVerifyPassword", 1755, false);
    for (QLabel* l : {lblInstructions, lblUserID, lblOldPassword, lblNewPassword, lblVerifyPassword}) {
        setForeColour(l, QColor(0, 0, 128));
        setDesignFont(l, 9.75, false, false, QStringLiteral("MS Sans Serif"));
    }
    cmdAccept = placedControl<QPushButton>(this, "cmdAccept", 1485, 2205, 1500, 330);
    // Starts disabled because EnableAccept runs only when a password box signals, and the boxes
    // open empty.
    cmdAccept->setEnabled(false);
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 3375, 2205, 1500, 330);

    connect(cmdAccept, &QPushButton::clicked, this, &frmChangePassword::cmdAccept_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmChangePassword::cmdCancel_Click);
}

void frmChangePassword::Load() {
    ConnectToDatabase();
    setWindowTitle(Tr("Changing password", "Changement de mot-clé"));
    lblInstructions->setText(Tr("Specify your new password and click «Accept»",
                                "Spécifiez votre nouveau mot-clé et cliquez sur «Accepter»"));
    lblUserID->setText(Tr("User ID:", "Nom d'utilisateur:"));
    lblOldPassword->setText(Tr("Enter your current password:", "Entrez votre mot-clé actuel:"));
    lblNewPassword->setText(Tr("Specify your new password:", "Spécifiez votre nouveau mot-clé:"));
    lblVerifyPassword->setText(Tr("Re-enter your new password:", "Ré-entrez votre nouveau mot-clé:"));
    cmdAccept->setText(Tr("Accept", "Accepter"));
    cmdCancel->setText(Tr("Cancel", "Annuler"));
    txtUserID->setText(gsUserName);
}

// Tests only that all three boxes hold something, which keeps an empty new password from being
// accepted. Whether the two new entries agree is left to Accept, where a refusal can be explained.
void frmChangePassword::EnableAccept() {
    cmdAccept->setEnabled(!txtOldPassword->text().isEmpty() && !txtNewPassword->text().isEmpty() &&
                          !txtVerifyPassword->text().isEmpty());
}

void frmChangePassword::cmdAccept_Click() {
    const QString refused = Tr("UNABLE TO PROCEED!", "OPÉRATION REFUSÉE!");
    bool matches = false;
    try {
        // Must come before the password check. If an earlier change from OLD to NEW was saved but
        // its answer was lost, the database already holds NEW, and OLD, still in its box, would be
        // refused as wrong. True means that this press has been dealt with.
        if (SettleEarlier()) return;
        matches = passwords::CurrentPasswordMatches(datAbsence.database(), glUserID, txtOldPassword->text());
    } catch (const dao::DaoError& e) {
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), e.text(), 0, 0);
        return;
    }
    // Shared by the first check and by the store, which can still find the current password
    // different if it was changed elsewhere in between.
    const auto wrongCurrent = [&] {
        ShowMessage(refused,
                    Tr("The password you specified under «Enter your current password» is wrong!",
                       "Le mot-clé que vous avez spécifié sous «Entrez votre mot-clé actuel» n'est pas le bon!") +
                        kBreak + kBreak +
                        Tr("If you have forgotten your current password you may get that information from your "
                           "system administrator.",
                           "Si vous avez oublié votre mot-clé, vous pouvez obtenir cette information auprès de votre "
                           "administrateur du système."),
                    0, 0);
    };
    if (!matches) {
        wrongCurrent();
        return;
    }
    // The comparison is exact, so Abc and ABC do not agree here, although FindUser turns the typed
    // password into capitals.
    if (txtNewPassword->text() != txtVerifyPassword->text()) {
        ShowMessage(refused,
                    Tr("The password entered under «Specify your new password» and the one you entered under "
                       "«Re-enter your new password» aren't the same!",
                       "Le mot-clé que vous avez entré sous «Spécifiez votre nouveau mot-clé» et celui que vous avez "
                       "entré sous «Ré-entrez votre nouveau mot-clé» ne concordent pas!") +
                        kBreak + kBreak +
                        Tr("Please re-enter your new password and click on «Accept» again.",
                           "Veuillez ré-entrer votre nouveau mot-clé et cliquer sur «Accepter» de nouveau."),
                    0, 0);
        return;
    }
    // A new password that the login could not receive would shut the user out, so it is refused
    // before the store.
    if (!ui::TypeableAtLogin(txtNewPassword->text())) {
        ShowMessage(refused, ui::NotTypeableAtLoginText(gblnEnglish == -1, true), 0, 0);
        txtNewPassword->setFocus();
        return;
    }
    QString settledNote;
    try {
        // The current password goes along with the new one, and false is reported as a wrong
        // current password; the form stays open.
        if (!passwords::StoreNewPassword(datAbsence.database(), glUserID, txtOldPassword->text(),
                                         txtNewPassword->text())) {
            wrongCurrent();
            return;
        }
    } catch (const dao::DaoError& e) {
        if (e.number() == rights::errNoLongerAllowed) {
            ShowMessage(refused, e.description(), 0, 0);
            return;
        }
        const bool saved = ui::SavedDespite<QString>(
            e, pending_, txtNewPassword->text(), gblnEnglish == -1,
            [&](const QString& note) { settledNote = kBreak + kBreak + note; }, [&] {
                // The change not known after a lost answer is kept for the
                // next Accept, which reads it back first.
                QString text = Tr("The following error has occurred as your new password was being written to the "
                                  "database:",
                                  "L'erreur suivante est survenue au moment où votre nouveau mot-clé s'enregistrait "
                                  "dans votre banque de données:") +
                               kBreak + kBreak + QString::number(e.number()) + QLatin1Char(':') + e.description();
                // Never after a lost answer: a retry after a saved change
                // fails as a wrong current password.
                if (!dao::isOutcomeUnknown(e.number()))
                    text += kBreak + kBreak + Tr("Please try again.", "Veuillez essayer à nouveau.");
                ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                            WithBusyNotice(text, e.number()), 0, 0);
            });
        // False leaves the form open with its entries, after the message above. True means that
        // the change proved saved in spite of the error, and Accepted follows with the note.
        if (!saved) return;
    }
    Accepted(settledNote);
}

// The new password now in the box is handed over beside the pending one. If the earlier change is
// the one still entered, Accepted closes the form; if another password has been typed since, the
// user is told and the form stays open. A DaoError thrown in here is caught by cmdAccept_Click.
bool frmChangePassword::SettleEarlier() {
    return ui::SettleEarlierSave<QString>(
        pending_, [this] { return datAbsence.database(); }, txtNewPassword->text(), gblnEnglish == -1,
        [this](const QString&, const QString& note) { Accepted(kBreak + kBreak + note); }, {},
        [this](const QString&, const QString& note) {
            // Another password typed since: not written; pressed again, it
            // is checked against the one now current.
            ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                        note + QLatin1Char(' ') +
                            Tr("The new password of that change is now your current password.",
                               "Le nouveau mot-clé de cette modification est maintenant votre mot-clé actuel."),
                        0, 3);
            // This box may still hold the password from before that change, which must now be
            // replaced by the one the change set.
            txtOldPassword->setFocus();
        });
}

void frmChangePassword::Accepted(const QString& note) {
    // Forgotten first, so that a confirmed change is not settled a second time. The note is either
    // empty or begins with two line breaks, which set it apart from the sentence before it.
    pending_.Clear();
    ShowMessage(Tr("OPERATION SUCCESSFUL:", "OPÉRATION COMPLÉTÉE:"),
                Tr("Your new password has been accepted!", "Votre nouveau mot-clé a été enregistré!") + note, 0, 3);
    DisconnectShowingError(*this);
    accept();
}

void frmChangePassword::cmdCancel_Click() {
    // A change kept after a lost answer is read back before the window
    // goes: found saved, it is accepted as any change is.
    if (ui::SettleBeforeForgetting<QString>(pending_, [this] { return datAbsence.database(); }, gblnEnglish == -1,
                                            [this](const QString&, const QString& note) {
                                                Accepted(kBreak + kBreak + note);
                                            }))
        return;
    // Reached only when no kept change was found saved; otherwise Accepted has already
    // disconnected and closed the form.
    DisconnectShowingError(*this);
    // The base class is named outright: a plain reject() would call the override below, which
    // calls this method again without end.
    QDialog::reject();
}

// Escape and a close request from the window system reach a QDialog through reject, so they too
// settle a pending change and disconnect.
void frmChangePassword::reject() { cmdCancel_Click(); }
