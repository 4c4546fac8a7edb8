#pragma once
// The administrator keeps his own name, telephone and mail address, and
// records the organisation's name while none is recorded. Holds its
// connection while it is open.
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

private:
    bool storeCompany_ = false;  // the organisation's name was empty at load
};

// Told when the profile was saved but not the organisation's name typed:
// `recorded` was recorded at another workstation meanwhile.
QString CompanyKeptText(const QString& recorded);
