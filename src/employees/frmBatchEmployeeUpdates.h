#pragma once
// The batch updates window: (1) the template employee, (2) the target
// employees checked in the second list, (3) what to copy; Proceed copies
// the template's security profile and/or work schedule to the targets.
// Only the administrator opens it, in an open year.
#include "core/LostAnswer.h"
#include "employees/BatchUpdateRun.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class frmBatchEmployeeUpdates : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmBatchEmployeeUpdates(QWidget* parent = nullptr);

    QLabel* lblInstructions;
    QFrame* Shape1;
    QLabel *lblStep1, *lblStep2, *lblStep3;
    QLabel *lblStep1_Text, *lblStep2_Text, *lblStep3_Text;
    QListWidget* lstSourceEmployee;
    QPushButton *cmdShowProfile, *cmdShowSchedule;
    QPlainTextEdit* txtProgress;
    QListWidget* lstTargetEmployee;
    QCheckBox *chkUpdateSecurityProfile, *chkUpdateSchedule;
    QPushButton *cmdProcess, *cmdClose;

    // The window's working values; all cleared when it closes.
    qint64 mlTemplateEmployee = 0;
    std::vector<qint64> mlTargetEmployees;
    qint64 mlCurrentEmployee = 0;
    bool mblnAbortUpdates = false;
    // The first activation closes a window whose year has no employees.
    bool mblnCloseAtOnce = false;

    // Says why the user may not use the window (the main window's refusals).
    std::function<void(batch::Refusal)> refused;

    void Form_Load();
    void LoadCaptions();
    void LoadListBoxes();
    void lstSourceEmployee_Click(int row);
    void lstTargetEmployee_Click(int row);
    void cmdShowProfile_Click();
    void cmdShowSchedule_Click();
    void cmdProcess_Click();
    void cmdClose_Click();

protected:
    void reject() override;

private:
    void ReadError(const dao::DaoError& error);
    // `note`: what reading back found after a lost answer.
    void ShowRunOutcome(const batch::RunResult& result, const QString& note = {});
    // The window back to its first state, the lists read again.
    void Reset();
    // At Close: the run kept after a lost answer read back and done with.
    void SettleKeptRun();
    // A run whose answer was lost and could not be read back (its result
    // rides along, outside the comparison), looked for before the next run
    // writes anything.
    struct Run {
        batch::RunRequest request;
        batch::RunResult result;
        bool operator==(const Run& o) const { return request == o.request; }
    };
    lostanswer::Pending<Run> pending_;
    // The kept run found saved later: told as done, with `note`; its own
    // lost answer, not known then, is not told again.
    void ShowKeptRunDone(const Run& kept, const QString& note);
};

namespace employees {
// The Special menu's window: the user is checked again (administrator by
// his own row, employees module, open year) before it opens.
void ShowBatchUpdatesWindow(QWidget* parent, const std::function<void(batch::Refusal)>& refused);
} // namespace employees
