#pragma once
// The targeted e-mail: one prepared text mailed to people the user ticks,
// one message each. Two callers: the schedule window mails the link of a
// published schedule to the employees of its scope, the fiscal-year close
// announces the closing date to everyone. The recipients are the cached
// employees of the scope with an address (ticked), the user's address book
// (not ticked) and the recipients typed in, which can then be remembered.
#include "ui/DataWindow.h"

#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmTargettedEMail : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmTargettedEMail(QWidget* parent = nullptr);

    // Schedule-link mode (gsScheduleType set by the schedule window): the
    // schedule's scope, 0 = none at that level.
    static void SendScheduleLink(qint16 organization, qint32 department, qint32 group, QWidget* parent = nullptr);
    // Closing-notice mode: announces `closingDate` (a day number) for the
    // year named `fiscalYear`. When the user declines to go on without
    // notifying anyone, 0 is written into `scheduledClosingDate` (the
    // main window's mlScheduledClosingDate) and the caller drops the closing.
    static void SendClosingNotice(qint32 closingDate, const QString& fiscalYear, qint32& scheduledClosingDate,
                                  QWidget* parent = nullptr);

    // Hand-over members, written by the caller before Form_Load.
    qint16 miOrganization = 0;
    qint32 mlDepartment = 0;
    qint32 mlGroup = 0;
    qint32 mlFYClosingDate = 0;
    QString msFiscalYear;
    // Where the closing-notice answer goes; nullptr in schedule-link mode.
    qint32* mlScheduledClosingDate = nullptr;

    QLabel* lblInstructions;
    QTabWidget* sstEMailInfo;
    QFrame* fraInput;
    QLabel* lblNewName;
    QLineEdit* txtNewName;
    QLabel* lblNewEMail;
    QLineEdit* txtNewEMail;
    QPushButton* cmdAdd;
    QFrame* fraList;
    QListWidget* lstEmailAddresses;
    QRadioButton* optSelectAll;
    QRadioButton* optDeselectAll;
    QFrame* fraMessage;
    QLabel* lblSubject;
    QLineEdit* txtSubject;
    QLabel* lblMessage;
    QPlainTextEdit* txtMessage;
    QPushButton* cmdSend;
    QPushButton* cmdCancel;

    void Form_Load();
    void Form_Activate();
    void LoadEMailAddresses();
    void lstEmailAddresses_Click();
    void optSelectAll_Click();
    void optDeselectAll_Click();
    void sstEMailInfo_Click();
    void txtNewName_Change();
    void txtNewEMail_Change();
    void cmdAdd_Click();
    void cmdSend_Click();
    // False when it was stopped (the closing-notice question's Cancel).
    bool cmdCancel_Click();
    void UpdateAddressBook();
    void ResetVariables();

    // The remembered recipients (names and addresses), in the order added.
    QStringList newNames() const { return msNewNames.mid(0, miNewRecipients); }
    QStringList newEMails() const { return msNewEMails.mid(0, miNewRecipients); }
    bool closed() const { return mblnClosed; }

    static constexpr int kRememberedRecipients = 100;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void SetModeTexts();
    void TickAll(bool ticked);
    // Sends one message per ticked line; false when the sending stopped on
    // a failure (already shown).
    bool SendTickedLines();

    bool mblnAddressesLoaded = false;
    bool mblnLoadingList = false;
    bool mblnValidEMail = false;
    bool mblnMessageSent = false;
    bool mblnClosed = false;
    qint16 miNewRecipients = 0;
    QStringList msNewNames;
    QStringList msNewEMails;
};
