#pragma once
// The transfer window: the upper band picks the employee (organisation,
// department, group and employee lists), the lower band his destination
// (organisation, department, group); Transfer moves him. It stays open for
// any number of transfers and connects around each data step.
#include "core/LostAnswer.h"
#include "employees/EmployeeTransfer.h"
#include "employees/TransferLists.h"
#include "employees/TransferTexts.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

class frmTransferEmployees : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmTransferEmployees(QWidget* parent = nullptr);

    QLabel *lblStep1, *lblStep2;
    QLabel *lblFromOrganization, *lblFromDepartment, *lblFromGroup, *lblFromEmployee;
    QLabel *lblToOrganization, *lblToDepartment, *lblToGroup;
    QListWidget *lstFromOrganization, *lstFromDepartment, *lstFromGroup, *lstFromEmployee;
    QListWidget *lstToOrganization, *lstToDepartment, *lstToGroup;
    QPushButton *cmdProcess, *cmdQuit;

    // The window's state; every value is 0 or empty when it opens.
    qint32 mlEmployee = 0;
    QString msEmployeeName;
    qint16 miFromOrganization = 0;
    qint32 mlFromDepartment = 0;
    qint32 mlFromGroup = 0;
    qint16 miToOrganization = 0;
    qint32 mlToDepartment = 0;
    qint32 mlToGroup = 0;
    qint16 mblnUpdatingLists = 0;
    qint16 mblnTransferValidated = 0;

    // What the opener reads when the window closes: an employee was moved
    // (the employee window resets itself), and the main window's calendar
    // showed him and must be drawn again.
    bool mblnEmployeesMoved = false;
    bool mblnReloadCalendar = false;

    void Form_Load();
    void LoadCaptions();
    void LoadListBoxes();

    // The list clicks, by the clicked row.
    void lstFromOrganization_Click(int row);
    void lstFromDepartment_Click(int row);
    void lstFromGroup_Click(int row);
    void lstFromEmployee_Click(int row);
    void lstToOrganization_Click(int row);
    void lstToDepartment_Click(int row);
    void lstToGroup_Click(int row);

    void ValidateTransfer();
    void ConfirmTransfer();
    void cmdProcess_Click();
    void cmdQuit_Click();

protected:
    void reject() override;

private:
    // Runs one read step of a click on a fresh connection; a failure is
    // shown with its number and description, and the result is false.
    bool Read(const std::function<void(dao::Database)>& step);
    // The employee to move not read whole: none is chosen.
    void ChooseNoEmployee();
    void ReloadEmployees(dao::Database db);
    void ChooseSingleEmployee();
    void ReadChosenEmployee(dao::Database db);
    void Refill();
    void ShowReadError(const dao::DaoError& error);
    transfer::LocationShown Shown(QListWidget* organizations, QListWidget* departments, QListWidget* groups,
                                  qint32 department, qint32 group) const;
    // What follows a move the database holds; `note` tells what reading
    // back found after a lost answer.
    // What follows the move `moved` once the database holds it.
    void AfterMove(const transfer::Move& moved, const QString& note);
    // Before the window lets the kept move go (another choice, Close):
    // read back and done with; true when it was found saved (what follows
    // a move ran, the lists filled again).
    bool SettleKeptMove();
    // The move whose answer was lost and could not be read back, looked for
    // before the next Transfer writes anything.
    lostanswer::Pending<transfer::Move> pending_;
    // The chosen employee's units as read when he was chosen.
    transfer::EmployeeRow chosenRow_;
};

namespace employees {
// The Transfer button's window, shown modally over `parent`.
struct TransferResult {
    bool employeesMoved = false;
    bool reloadCalendar = false;
};
TransferResult ShowTransferWindow(QWidget* parent);
} // namespace employees
