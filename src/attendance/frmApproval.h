#pragma once
// The approval window: the requests for leave addressed to the user, one
// line per request; the days of the chosen one with an approve and a deny
// mark; the decisions written, and the requester told by e-mail.
#include "attendance/LeaveRequests.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace ui {
class FlexGrid;
}

class frmApproval : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmApproval(QWidget* parent = nullptr);

    QLabel* lblSelectRequest;
    QLabel* lblColumnTitles;
    QComboBox* cboRecords;
    QFrame* Shape1;
    QLabel* lblInstructions;
    ui::FlexGrid* flxRecordsToApprove;
    QRadioButton* optApproveAll;
    QRadioButton* optDenyAll;
    QLabel* lblReasonForRefusal;
    QPlainTextEdit* txtReasonForRefusal;
    QPushButton* cmdProcess;
    QPushButton* cmdQuit;
    QPushButton* cmdCancelOperation;

    // False when the list could not be read (the failure was told).
    bool Form_Load();
    void LoadCaptions();
    void SetGrid();
    bool ReloadRequests();
    void cboRecords_Click();
    void flxRecordsToApprove_Click(int row, int col);
    void optAll_Click(bool approve);
    void cmdProcess_Click();
    void cmdCancelOperation_Click();
    void cmdQuit_Click();
    void ResetVariables();
    void EMailNotice();

    const std::vector<attendance::RequestEntry>& entries() const { return entries_; }

protected:
    void reject() override;

private:
    std::vector<attendance::RequestEntry> entries_;
    QString msEMailAddress;
    QString msStatusList;
    // Decisions whose answer was lost and could not be read back: the next
    // Process reads them back first and tells them, mails their requester
    // when they are there, then writes what the window holds now (none of
    // it twice). They outlive a change of request; closed, the window reads
    // them back and mails their requester when they are there.
    struct Unsettled {
        lostanswer::Settled lost;
        std::vector<attendance::Decision> written;
        double moment = 0;
        QString eMailAddress, reason;
    };
    std::optional<Unsettled> unsettled_;
    void SettleKeptDecisions();
    // Days the window marked otherwise than the earlier decisions found
    // written: left as those decided them.
    std::vector<attendance::Decision> leftAsEarlier_;
    attendance::DecisionOutcome ProcessDecisions(const std::vector<attendance::Decision>& decisions,
                                                 const QString& reason);
    void MailStatus(const QString& address, const QString& statusList, const QString& reason);
};
