// The first clicks of the three operations: the state they enter, the
// rights boxes they open, and the employee they load.
#include "employees/frmEmployees.h"

#include "core/modCommon.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace modCommon;

namespace employees {
std::function<qint32(QWidget*)>& EmployeePicker() {
    static std::function<qint32(QWidget*)> picker;
    return picker;
}
} // namespace employees

void frmEmployees::RequestFocus(QWidget* control) {
    for (int tab = 0; tab < sstEmployees->count(); ++tab)
        if (sstEmployees->widget(tab)->isAncestorOf(control)) sstEmployees->setCurrentIndex(tab);
    control->setFocus();
    mFocusRequest = control;
}

void frmEmployees::cmdAdd_Click() {
    if (operation() == Operation::Adding) {
        SaveNewEmployee();
        return;
    }
    if (operation() != Operation::Idle) return;
    BeginAdd();
    ShowState();
    ApplyGrantRule();
    OfferTemplate();
}

bool frmEmployees::ChooseAndLoadEmployee() {
    sstEmployees->setCurrentIndex(0);
    ShowState();
    // A save not known was of the employee shown before: settled first;
    // found saved, it ends as a save does and the window is idle again.
    if (SettleKeptSave()) return false;
    const auto& picker = employees::EmployeePicker();
    mlRecordID = picker ? picker(this) : 0;
    if (mlRecordID < 1) {
        cmdCancelOperation_Click();
        return false;
    }
    LoadEmployeeRecord();
    return mlRecordID > 0;  // a refused or failed load is idle again
}

void frmEmployees::cmdModify_Click() {
    if (operation() == Operation::Modifying) return SaveModification();
    if (operation() != Operation::Idle) return;
    BeginModify();
    if (!ChooseAndLoadEmployee()) return;
    EmployeeLoadedForModify();
    ShowState();
    ApplyGrantRule();
    txtName->setFocus();
}

void frmEmployees::cmdDeactivate_Click() {
    if (operation() == Operation::Idle) {
        BeginDeactivate();
        if (!ChooseAndLoadEmployee()) return;
        EmployeeLoadedForDeactivate();
        ShowState();
    }
    if (operation() == Operation::Deactivating) DeactivateLoadedEmployee();
}
