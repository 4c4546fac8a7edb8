#pragma once
// The administrator keeps his own name, telephone and mail address, and
// records the organisation's name while none is recorded. Holds its
// connection while it is open.
#include "core/LostAnswer.h"
#include "startup/AdministratorProfile.h"
#include "ui/DataWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmUpdateAdminInfo : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmUpdateAdminInfo(QWidget* parent = nullptr);

    QLabel* lblInstructions;
    QLabel* lblCompany;
    QLineEdit* txtCompany;
    QLabel* lblFamilyName;
    QLineEdit* txtLastName;
    QLabel* lblFirstName;
    QLineEdit* txtFirstName;
    QLabel* lblPhoneNumber;
    QLineEdit* txtPhoneNumber;
    QLabel* lblPhoneOptional;
    QLabel* lblEMail;
    QLineEdit* txtEMail;
    QPushButton* cmdUpdate;
    QPushButton* cmdClose;

    // Suspends the main window's timer, sets the captions, connects and
    // loads the values. A read that another workstation or the network
    // stopped is thrown, disconnected: the window is not to be shown.
    void Load();
    bool ValidateRecord();
    void cmdUpdate_Click();
    void cmdClose_Click();

protected:
    void reject() override;

    // A save as the window held it, and the organisation's name it found
    // recorded meanwhile (which is no part of what was typed).
    struct Save {
        admin::Profile profile;
        bool storeCompany = false;
        QString recordedElsewhere;
        bool operator==(const Save& o) const { return profile == o.profile && storeCompany == o.storeCompany; }
    };

private:
    // What follows a save, found saved after a lost answer too.
    void TellSaved(const Save& saved, const QString& note);
    bool storeCompany_ = false;  // the organisation's name was empty at load
    admin::Profile shown_;        // the profile as it was read at load
    // A save whose answer was lost and could not be read back: read back
    // before the next save and before the window closes.
    lostanswer::Pending<Save> pending_;
};

// Told when the profile was saved but not the organisation's name typed:
// `recorded` was recorded at another workstation meanwhile.
QString CompanyKeptText(const QString& recorded);
