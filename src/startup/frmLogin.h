#pragma once
// The login dialog. At start-up its Cancel ends the program; when the main
// window switches to a year in which the user has no row (the second mode)
// Cancel only closes it. Every OK connects, brings an older database up to
// date, checks the user and loads his values; a database another
// workstation holds, or one that cannot be reached, is told and the dialog
// stays as it is.
#include "ui/DataWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmLogin : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    // Written by the opener before Load().
    qint16 miFiscalYear = 0;
    QString msFiscalYear;
    bool mblnLogingIntoDifferentFiscalYear = false;
    // After a successful login: the caption of the calendar selection,
    // which the opener hands to the main window's msEmployee.
    QString msEmployee;

    QLabel* lblInstructions;
    QLabel* lblUsername;
    QLineEdit* txtUserName;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPlainTextEdit* txtProgress;  // the upgrades' wait text, over the fields

    // Lays the dialog out for its mode and sets the captions.
    void Load();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void EnableOK();
};
