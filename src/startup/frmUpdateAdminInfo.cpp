/*
 * Lets the administrator view and edit the stored profile in a fixed-size dialog. Load opens the
 * connection, fills the boxes and keeps what it read in shown_. cmdUpdate_Click then validates,
 * asks for confirmation, settles any earlier save of unknown outcome and writes, with shown_
 * passed along to detect a change made elsewhere. Load has to run first, since the save relies on
 * its connection, shown_ and storeCompany_. The update and close paths share pending_, and closing
 * by button, by Escape or after a save ends in cmdClose_Click, which disconnects.
 */
#include "startup/frmUpdateAdminInfo.h"

#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/MessageBox.h"
#include "ui/OneLineText.h"
#include "ui/PendingSave.h"
#include "core/modCommon.h"
#include "main/frmMain.h"
#include "startup/AdministratorProfile.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;

frmUpdateAdminInfo::frmUpdateAdminInfo(QWidget* parent)
    : QDialog(parent), DataWindow(QStringLiteral("frmUpdateAdminInfo")) {
    setObjectName(QStringLiteral("frmUpdateAdminInfo"));
    // With CustomizeWindowHint and only a title hint, the title bar gets no close button; the user
    // leaves by cmdClose or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(5655, 3330));
    const QColor darkBlue = designColour(0x800000);
    auto* outline = placedControl<QFrame>(this, "Shape1", 60, 30, 5535, 2805);
    outline->setFrameStyle(QFrame::Box | QFrame::Plain);
    setForeColour(outline, darkBlue);
    // The defaults suit the left column: a label from 120, 2115 wide, ends at 2235, just short of
    // the boxes at 2250.
    auto label = [this, darkBlue](const char* name, int top, int left = 120, int width = 2115) {
        auto* l = placedControl<QLabel>(this, name, left, top, width, 285);
        setForeColour(l, darkBlue);
        return l;
    };
    // The length limit also cuts text set by code, so it applies to what Load shows as well as to
    // typing.
    auto box = [this](const char* name, int top, int maxLength, int width = 3285) {
        auto* b = placedControl<QLineEdit>(this, name, 2250, top, width, 345);
        b->setMaxLength(maxLength);
        return b;
    };
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 120, 90, 5415, 855);
    lblInstructions->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInstructions->setWordWrap(true);
    setForeColour(lblInstructions, darkBlue);
    setDesignFont(lblInstructions, 9.75, false, false, QStringLiteral("MS Sans Serif"));
    lblCompany = label("lblCompany", 1020);
    txtCompany = box("txtCompany", 990, admin::kCompanyLength);
    lblFamilyName = label("lblFamilyName", 1380, 120, 2145);
    txtLastName = box("txtLastName", 1350, admin::kNameLength);
    lblFirstName = label("lblFirstName", 1740);
    txtFirstName = box("txtFirstName", 1710, admin::kNameLength);
    lblPhoneNumber = label("lblPhoneNumber", 2100);
    txtPhoneNumber = box("txtPhoneNumber", 2070, admin::kPhoneLength, 1875);
    // The phone box is narrower to make room for this label: it ends at 2250 + 1875 = 4125, and
    // the label starts at 4170.
    lblPhoneOptional = label("lblPhoneOptional", 2100, 4170, 1335);
    setDesignFont(lblPhoneOptional, 8.25, false, true, QStringLiteral("MS Sans Serif"));
    lblEMail = label("lblEMail", 2460);
    txtEMail = box("txtEMail", 2430, admin::kEMailLength);
    // The company box is the one box without a key filter.
    InstallKeyFilter(txtLastName, KeyFilter::PersonName);
    InstallKeyFilter(txtFirstName, KeyFilter::PersonName);
    InstallKeyFilter(txtPhoneNumber, KeyFilter::Phone);
    InstallKeyFilter(txtEMail, KeyFilter::EMail);
    cmdUpdate = placedControl<QPushButton>(this, "cmdUpdate", 1170, 2910, 1515, 345);
    cmdClose = placedControl<QPushButton>(this, "cmdClose", 3000, 2910, 1515, 345);

    // Each pair builds on the one before, so the calls must stay in this order for Tab to go down
    // the boxes and then to the buttons.
    setTabOrder(txtCompany, txtLastName);
    setTabOrder(txtLastName, txtFirstName);
    setTabOrder(txtFirstName, txtPhoneNumber);
    setTabOrder(txtPhoneNumber, txtEMail);
    setTabOrder(txtEMail, cmdUpdate);
    setTabOrder(cmdUpdate, cmdClose);

    connect(cmdUpdate, &QPushButton::clicked, this, &frmUpdateAdminInfo::cmdUpdate_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmUpdateAdminInfo::cmdClose_Click);
}

void frmUpdateAdminInfo::Load() {
    // Set before connecting, so the timer is already suspended while the profile is read. Without
    // a main window there is nothing to suspend.
    if (frmMain* main = frmMain::instance()) main->mblnSuspendTimer = true;
    setWindowTitle(Tr("Update administrator information", "Mise à jour du profil de l'administrateur"));
    lblInstructions->setText(
        Tr("This program is designed to let you update information about the administrator of the software TALLYRA",
           "Ce programme a pour but de vous permettre de modifier le profil de l'administrateur du logiciel TALLYRA"));
    lblCompany->setText(Tr("Company / Organization:", "Compagnie / Organisation:"));
    lblFamilyName->setText(Tr("Last name:", "Nom de famille:"));
    lblFirstName->setText(Tr("First name:", "Prénom:"));
    lblPhoneNumber->setText(Tr("Phone number:", "Téléphone:"));
    lblPhoneOptional->setText(Tr("Optional!", "Facultatif!"));
    lblEMail->setText(Tr("E-mail address:", "Courriel:"));
    cmdUpdate->setText(Tr("Record changes", "Enregistrer"));
    cmdClose->setText(Tr("Close", "Fermer"));
    // Must come before the read below, which uses datAbsence.database(). The connection then stays
    // open for the save, until cmdClose_Click.
    ConnectToDatabase();
    {
        admin::Profile profile;
        try {
            profile = admin::LoadProfile(datAbsence.database());
        } catch (const dao::DaoError&) {
            // Held by another workstation or not reached: the window does not
            // open on boxes that stand for nothing read; the caller's guard
            // tells why.
            DisconnectPassingOver(*this);
            // The bare throw passes on the original error unchanged. The boxes, shown_ and
            // storeCompany_ have not been touched at this point.
            throw;
        }
        txtCompany->setText(profile.company);
        txtLastName->setText(profile.familyName);
        txtFirstName->setText(profile.firstName);
        txtPhoneNumber->setText(profile.phone);
        txtEMail->setText(profile.email);
        // The profile as read is kept, not the text of the boxes, so a later save is compared with
        // what the database held.
        shown_ = profile;
    }
    // Decides whether the save may write the company name. Empty gives true: the box can be edited
    // and has the focus. A recorded name gives false: the box is read-only and the focus starts on
    // the last name.
    storeCompany_ = txtCompany->text().isEmpty();
    // A recorded name is never changed here: the box does not pretend it can be.
    txtCompany->setReadOnly(!storeCompany_);
    (storeCompany_ ? txtCompany : txtLastName)->setFocus();
}

// Stops at the first empty required box, tells of that one alone and puts the focus there. With
// both the last name and the e-mail empty, only the last name is reported. The phone is not in the
// table because it is optional.
bool frmUpdateAdminInfo::ValidateRecord() {
    // Done before the empty test, so the test and the save both see the text as this call leaves
    // it.
    for (QLineEdit* box : {txtCompany, txtLastName, txtFirstName}) ui::MakeOneLine(box);
    const struct {
        QLineEdit* box;
        const char* english;
        const char* french;
    } required[] = {
        {txtCompany, "You must specify the name of your company or organization!",
         "Vous devez spécifier le nom de votre entreprise ou de votre organisation!"},
        {txtLastName, "Last name missing!", "Vous devez spécifier votre nom de famille!"},
        {txtFirstName, "First name missing!", "Vous devez spécifier votre prénom!"},
        {txtEMail, "E-mail address missing!", "Vous devez spécifier votre courriel!"},
    };
    for (const auto& r : required) {
        if (!r.box->text().isEmpty()) continue;
        ShowMessage(Tr("ERROR!", "ERREUR!"), Tr(r.english, r.french), 0, 0);
        r.box->setFocus();
        return false;
    }
    return true;
}

void frmUpdateAdminInfo::cmdUpdate_Click() {
    if (!ValidateRecord()) return;
    // An answer of 7 gives up before the database is touched; the window stays open with what was
    // typed.
    if (ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
                    Tr("Record changes to administrator profile?",
                       "Souhaitez-vous enregistrer les modifications au profil de l'administrateur?"),
                    gblnEnglish == -1 ? 4 : 9, 1) == 7)
        return;
    const bool english = gblnEnglish == -1;
    // A copy of the boxes taken once, so every later step works on the same values. The order must
    // follow the members of admin::Profile. recordedElsewhere starts empty and is left out of the
    // comparison of two saves.
    Save save{{txtCompany->text(), txtLastName->text(), txtFirstName->text(), txtPhoneNumber->text(), txtEMail->text()},
              storeCompany_,
              {}};
    // Pressed again after a lost answer: the earlier save is read back
    // first, so that its own organisation's name is never told as recorded
    // at another workstation, and nothing is written over it unknown.
    if (ui::SettleEarlierSave<Save>(
            pending_, [this] { return datAbsence.database(); }, save, english,
            [this](const Save& kept, const QString& note) {
                // Tells of the kept save rather than the new one, because its recordedElsewhere
                // decides which message is true.
                TellSaved(kept, note);
                cmdClose_Click();
            },
            {},
            [this](const Save&, const QString& note) {
                // What was typed since was not written: the window closes,
                // and opens again on the profile as the database holds it.
                ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"), note, 0, 3);
                cmdClose_Click();
            }))
        return;
    bool written = true;
    try {
        // Three outcomes: true means written, with recordedElsewhere filled if a company name was
        // found recorded meanwhile; false means the stored profile no longer matches shown_ and
        // nothing was written; an error goes to the handler below.
        written = admin::SaveProfile(datAbsence.database(), save.profile, save.storeCompany, save.recordedElsewhere,
                                     &shown_);
    } catch (const dao::DaoError& e) {
        // pending_ is handed over so that a save whose outcome stays unknown can be settled at the
        // next press or on closing.
        ui::SavedDespite<Save>(
            e, pending_, save, english,
            [&](const QString& note) {
                TellSaved(save, note);
                cmdClose_Click();
            },
            [&] {
                // Nothing was saved, or it may have been (told so); the
                // dialog stays open with what was typed.
                ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                            WithBusyNotice(e.text(), e.number()), 0, 0);
            });
        // The callbacks have already told the outcome, so the ordinary ending below must not run
        // as well.
        return;
    }
    if (!written) {
        // The one administrator at two workstations: the other's change is
        // kept; the window closes and opens again on the profile as it is.
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                    Tr("The administrator profile was changed at another workstation since it was shown. Nothing "
                       "has been recorded: please open it again and make your changes again.",
                       "Le profil de l'administrateur a été modifié sur un autre poste depuis son affichage. Rien "
                       "n'a été enregistré : veuillez l'ouvrir à nouveau et refaire vos modifications."),
                    0, 0);
        // Staying open would keep the old shown_, and the next try would be compared with the same
        // outdated profile.
        cmdClose_Click();
        return;
    }
    TellSaved(save, QString());
    cmdClose_Click();
}

// An empty recordedElsewhere means the whole save can be reported as done. A name in it means the
// company name was left out, and the message quotes the one kept.
void frmUpdateAdminInfo::TellSaved(const Save& saved, const QString& note) {
    // Only what was written is told as saved.
    if (!saved.recordedElsewhere.isEmpty()) {
        ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                    ui::WithNote(CompanyKeptText(saved.recordedElsewhere), note), 0, 2);
        return;
    }
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                ui::WithNote(Tr("All modifications to the administrator profile have been saved!",
                                "Les modifications au profil de l'administrateur ont été enregistrées!"),
                             note),
                0, 3);
}

// The name is filled in after the language is chosen, so both texts must keep their %1.
QString CompanyKeptText(const QString& recorded) {
    return Tr("Your name, phone number and e-mail address have been saved. The name of your company or "
              "organization was not: «%1» was recorded at another workstation meanwhile, and it is kept.",
              "Vos nom, prénom, téléphone et courriel ont été enregistrés. Le nom de votre entreprise ou "
              "organisation ne l'a pas été : «%1» a été inscrit à un autre poste entre-temps et il est conservé.")
        .arg(recorded);
}

void frmUpdateAdminInfo::cmdClose_Click() {
    // A save kept after a lost answer is read back before the window lets
    // it go: found saved, it is told as any save.
    ui::SettleBeforeForgetting<Save>(pending_, [this] { return datAbsence.database(); }, gblnEnglish == -1,
                                     [this](const Save& kept, const QString& note) { TellSaved(kept, note); });
    // Must follow the settling above, which still needs the open connection.
    DisconnectShowingError(*this);
    storeCompany_ = false;
    // Calls the base class by name: a plain reject() would come back here without end.
    QDialog::reject();
}

// QDialog calls this on Escape, so that way out also settles a pending save and disconnects.
void frmUpdateAdminInfo::reject() { cmdClose_Click(); }
