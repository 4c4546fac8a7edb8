#pragma once
// Offered when a new employee is begun: an existing employee of the user's
// own unit can serve as a template, whose settings the employee window then
// copies; or the user starts from an empty form. Writes nothing.
#include "employees/EmployeeRecord.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <functional>

class QFrame;
class QListWidget;
class QPushButton;

class frmCloneEmployee : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmCloneEmployee(QWidget* parent = nullptr);

    QFrame* Shape1;
    QListWidget* lstCloneEmployees;
    QPushButton* cmdCloneEmployee;
    QPushButton* cmdNewEmployee;

    // Puts the chosen template's row into the employee window (its caller
    // supplies it); runs only when the row could be read.
    std::function<void(const employees::EmployeeRecord& templateRow)> copyTemplate;

    void Form_Load();
    void LoadEmployees();
    void lstCloneEmployees_Click();
    void cmdCloneEmployee_Click();
    void cmdNewEmployee_Click();
    // Reads the chosen template and hands it to copyTemplate; a row that
    // cannot be read is reported and logged, and nothing is copied.
    void LoadEmployeeRecord_ACCESS();

    qint32 chosenTemplate() const { return mlCloneEmployee; }

    // Shows the dialog modally; `copy` runs for the chosen template.
    static void Ask(std::function<void(const employees::EmployeeRecord&)> copy, QWidget* parent = nullptr);

protected:
    void reject() override {}  // only its two buttons close it

private:
    qint32 mlCloneEmployee = 0;
};
