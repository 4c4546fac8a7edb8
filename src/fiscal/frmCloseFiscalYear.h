#pragma once
// The four-step wizard in which the administrator closes a fiscal year
// that has ended: an explanation, the entitlement balances and the
// time-bank balances to carry into the next year (each list built when its
// step is first reached while it is empty), and a warning whose FINISH runs
// the closing. What it reads lives in ClosingBalances, the closing in
// FiscalYearClosing.
#include "core/LostAnswer.h"
#include "core/modCommon.h"
#include "fiscal/ClosingBalances.h"
#include "fiscal/FiscalYearClosing.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <array>

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmCloseFiscalYear : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmCloseFiscalYear(QWidget* parent = nullptr);

    // Written by the opener before the window is shown.
    QString msFiscalYear;
    qint16 miFiscalYear = 0;
    qint32 mlFiscalYearEndDate = 0;

    qint16 miStep = 0;
    modCommon::Flag mblnAbortWizard = 0;
    qint32 mlTimeAccumulatedCategory = 0;
    qint32 mlTimeBorrowedCategory = 0;

    std::array<QFrame*, 4> fraStep{};
    std::array<QLabel*, 4> lblTitle{}, imgStep{};
    QLabel *lblStep1_Details, *lblStep2_Description, *lblStep2_Details, *lblStep3_Description, *lblStep3_Details,
        *lblStep4_Details;
    QLabel *lblEntitlements, *lblTimeBanks;
    QListWidget *lstEntitlements, *lstTimeBanks;
    QRadioButton *optSelectAllEntitl, *optDeselectAllEntitl, *optSelectAllTimeBanks, *optDeselectAllTimeBanks;
    QPlainTextEdit* txtProgress;
    QPushButton *cmdPrintReport, *cmdPrevious, *cmdNext, *cmdCancel;

    // Connects and shows step 1 from a cleared window; false (the window
    // closed) when the user is not the administrator.
    bool Form_Load();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdCancel_Click();
    // Step 4's "Print report": the two lists with their ticks as they stand.
    void cmdPrintReport_Click();
    void ResetVariables();

    // The lines of the two lists with their ticks as the administrator left
    // them, in list order: what the closing and the closing report read.
    std::vector<fiscal::EntitlementBalanceLine> EntitlementLines() const;
    std::vector<fiscal::TimeBankBalanceLine> TimeBankLines() const;

    // The progress box's text, as the lists load and the closing runs.
    void ShowProgress(const QString& text);

protected:
    void reject() override;

private:
    // A closing whose answer was lost and could not be read back: read back
    // before FINISH writes anything again, and before Cancel lets it go.
    lostanswer::Pending<fiscal::ClosingOrder> pending_;
    // The closing as the wizard holds it now.
    fiscal::ClosingOrder OrderOfWindow() const;
    // What follows a closing: its completion message with `note`, the
    // wizard closed.
    void ClosingCompleted(const fiscal::ClosingOrder& done, const QString& note);
    void BuildWindow();
    void BuildListStep(int step, QLabel*& heading, QListWidget*& list, QRadioButton*& selectAll,
                       QRadioButton*& deselectAll);
    void LoadCaptions();
    void ShowStep(int step);
    void LoadEntitlements();
    void LoadTimeBanks();
    void CloseFiscalYear();
    void SetLoading(bool loading);
    void SetClosing(bool closing);
    void ClearWindow();

    std::vector<fiscal::EntitlementBalanceLine> entitlements_;  // item i shows entitlements_[i]
    std::vector<fiscal::TimeBankBalanceLine> timeBanks_;
    // Where the database stood as each list began to load.
    dao::ChangeMark entitlementsShownAt_, timeBanksShownAt_;
    bool busy_ = false;
    // The progress told last and when the box last took a text; the timer
    // gives the box the text told last on the event loop's next turn.
    QString pendingProgress_;
    QElapsedTimer progressShown_;
    QTimer progressFlush_;
    // A list whose loading failed: FINISH and the report are refused until
    // it loads.
    bool entitlementsUnread_ = false;
    bool timeBanksUnread_ = false;
    bool ListsReadWhole() const { return !entitlementsUnread_ && !timeBanksUnread_; }
};

namespace fiscal {
// The close command's way in: the wizard on the year, modal. Returns the
// dialog's result (Accepted once the year is closed).
int ShowCloseFiscalYear(QWidget* parent, const QString& yearName, qint16 year, qint32 yearEnd);
} // namespace fiscal
