#include "startup/frmUpdateAdminInfo.h"

#include "core/KeyFilters.h"
#include "core/MessageBox.h"
#include "core/modCommon.h"
#include "main/frmMain.h"
#include "startup/AdministratorProfile.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace modCommon;

frmUpdateAdminInfo::frmUpdateAdminInfo(QWidget* parent)
    : QDialog(parent), DataWindow(QStringLiteral("frmUpdateAdminInfo")) {
    setObjectName(QStringLiteral("frmUpdateAdminInfo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto box = [this](const char* name, int maxLength) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        b->setMaxLength(maxLength);
        return b;
    };
    lblInstructions = label("lblInstructions");
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    lblCompany = label("lblCompany");
    txtCompany = box("txtCompany", 50);
    lblFamilyName = label("lblFamilyName");
    txtLastName = box("txtLastName", 35);
    lblFirstName = label("lblFirstName");
    txtFirstName = box("txtFirstName", 35);
    lblPhoneNumber = label("lblPhoneNumber");
    txtPhoneNumber = box("txtPhoneNumber", 20);
    lblPhoneOptional = label("lblPhoneOptional");
    QFont italic = lblPhoneOptional->font();
    italic.setItalic(true);
    lblPhoneOptional->setFont(italic);
    lblEMail = label("lblEMail");
    txtEMail = box("txtEMail", 50);
    InstallKeyFilter(txtLastName, KeyFilter::PersonName);
    InstallKeyFilter(txtFirstName, KeyFilter::PersonName);
    InstallKeyFilter(txtPhoneNumber, KeyFilter::Phone);
    InstallKeyFilter(txtEMail, KeyFilter::EMail);
    cmdUpdate = new QPushButton(this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* phone = new QHBoxLayout;
    phone->addWidget(txtPhoneNumber);
    phone->addWidget(lblPhoneOptional);
    auto* fields = new QFormLayout;
    fields->addRow(lblCompany, txtCompany);
    fields->addRow(lblFamilyName, txtLastName);
    fields->addRow(lblFirstName, txtFirstName);
    fields->addRow(lblPhoneNumber, phone);
    fields->addRow(lblEMail, txtEMail);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInstructions);
    layout->addLayout(fields);
    layout->addLayout(buttons);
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
    ConnectToDatabase();
    if (gblnSQLServer != -1) {
        admin::Profile profile;
        try {
            profile = admin::LoadProfile(datAbsence.database());
        } catch (const dao::DaoError&) {
            // Not connected to a database: the boxes stay empty.
        }
        txtCompany->setText(profile.company);
        txtLastName->setText(profile.familyName);
        txtFirstName->setText(profile.firstName);
        txtPhoneNumber->setText(profile.phone);
        txtEMail->setText(profile.email);
    }
    storeCompany_ = txtCompany->text().isEmpty();
    txtCompany->setFocus();
}

bool frmUpdateAdminInfo::ValidateRecord() {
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
    if (ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
                    Tr("Record changes to administrator profile?",
                       "Souhaitez-vous enregistrer les modifications au profil de l'administrateur?"),
                    gblnEnglish == -1 ? 4 : 9, 1) == 7)
        return;
    if (gblnSQLServer != -1) {
        const admin::Profile profile{txtCompany->text(), txtLastName->text(), txtFirstName->text(),
                                     txtPhoneNumber->text(), txtEMail->text()};
        try {
            admin::SaveProfile(datAbsence.database(), profile, storeCompany_);
        } catch (const dao::DaoError& e) {
            // Nothing was saved; the dialog stays open with what was typed.
            ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), e.text(), 0, 0);
            return;
        }
    }
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                Tr("All modifications to the administrator profile have been saved!",
                   "Les modifications au profil de l'administrateur ont été enregistrées!"),
                0, 3);
    cmdClose_Click();
}

void frmUpdateAdminInfo::cmdClose_Click() {
    DisconnectFromDatabase();
    storeCompany_ = false;
    QDialog::reject();
}

void frmUpdateAdminInfo::reject() { cmdClose_Click(); }
