#pragma once
// The approval window: the requests for leave addressed to the user, one
// line per request; the days of the chosen one with an approve and a deny
// mark; the decisions written, and the requester told by e-mail.
#include "attendance/LeaveRequests.h"
#include "core/LostAnswer.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <map>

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
    // Tells the requester by mail what became of the days `done` decided.
    void EMailNotice(const attendance::DecisionsSave& done);

    const std::vector<attendance::RequestEntry>& entries() const { return entries_; }

protected:
    void reject() override;

private:
    std::vector<attendance::RequestEntry> entries_;
    // The loaded entry's days as the grid shows them, by record id.
    std::map<qint32, attendance::RequestDay> shownDays_;
    QString msEMailAddress;
    QString msStatusList;
    // Decisions whose answer was lost and could not be read back: read back
    // before Process writes again, and before ↺ or Close lets them go.
    lostanswer::Pending<attendance::DecisionsSave> pending_;
    // The marks and the reason as the window holds them.
    attendance::DecisionsSave MarkedNow() const;
    // True when the kept decisions let nothing be written now (told here).
    bool SettleEarlierDecisions(const attendance::DecisionsSave& now);
    // The kept decisions read back and done with; true when found saved
    // (what follows them ran).
    bool SettleKeptDecisions();
    // What follows decisions written: the requester's mail and the
    // completion message with `note`.
    void TellDecided(const attendance::DecisionsSave& done, const QString& note);
    // The window idle again, the list read again.
    void ResetWindow();
};
