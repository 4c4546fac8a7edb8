#pragma once
// The logged-in user replaces his own password: the current one once, the
// new one twice. Holds its connection while it is open.
#include "core/LostAnswer.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <optional>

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
    // A change whose answer was lost and could not be read back: the next
    // Accept reads it back first and tells it, then checks and writes what
    // the boxes hold now, unless the row holds that already.
    std::optional<lostanswer::Settled> unsettled_;
    // False when the Accept ends there: told that the change still cannot
    // be read, or found to be the one the boxes hold (accepted).
    bool SettleEarlier();
};
