#pragma once
// The logged-in user replaces his own password: the current one once, the
// new one twice. Holds its connection while it is open.
#include "core/LostAnswer.h"
#include "ui/DataWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmChangePassword : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmChangePassword(QWidget* parent = nullptr);

    QLabel* lblInstructions;
    QLabel* lblUserID;
    QLineEdit* txtUserID;
    QLabel* lblOldPassword;
    QLineEdit* txtOldPassword;
    QLabel* lblNewPassword;
    QLineEdit* txtNewPassword;
    QLabel* lblVerifyPassword;
    QLineEdit* txtVerifyPassword;
    QPushButton* cmdAccept;
    QPushButton* cmdCancel;

    // Connects and sets the captions.
    void Load();
    void cmdAccept_Click();
    void cmdCancel_Click();

protected:
    void reject() override;

private:
    void EnableAccept();
    void Accepted(const QString& note);
    // A change whose answer was lost and could not be read back, with the
    // new password it wrote: read back before the next Accept checks or
    // writes anything, and before the dialog goes.
    lostanswer::Pending<QString> pending_;
    // True when the Accept ends there: the earlier change found saved (the
    // same password: accepted; another typed since: told not written), or
    // still not known (told).
    bool SettleEarlier();
};
