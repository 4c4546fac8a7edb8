/*
 * Offers existing employees as templates for a new record and hands the chosen one's row to a
 * callback. Ask sets the callback, fills the list and shows the dialog modally. A selection puts
 * the employee's id in mlCloneEmployee, and the clone button reads that row and passes it on
 * before the dialog closes. The database is connected for each read and let go straight after it,
 * so this dialog holds no connection of its own while the user makes up his mind.
 */
#include "employees/frmCloneEmployee.h"

#include "core/Logs.h"
#include "core/modCommon.h"
#include "employees/CloneTemplates.h"
#include "structure/UnitWindow.h"
#include "structure/WindowAccess.h"
#include "ui/FormDesign.h"
#include "ui/ErrorGuard.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"

#include <QFrame>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

frmCloneEmployee::frmCloneEmployee(QWidget* parent)
    : QDialog(parent), DataWindow(QStringLiteral("frmCloneEmployee")) {
    setObjectName(QStringLiteral("frmCloneEmployee"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(8580, 3450));
    setBackColour(this, designColour(0x0000C0));
    Shape1 = placedControl<QFrame>(this, "Shape1", 90, 60, 8415, 3315);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    setForeColour(Shape1, Qt::white);
    lstCloneEmployees = placedControl<QListWidget>(this, "lstCloneEmployees", 150, 120, 8265, 2760);
    setDesignFont(lstCloneEmployees, 9.75, false, false, QStringLiteral("Courier New"));
    cmdCloneEmployee = placedControl<QPushButton>(this, "cmdCloneEmployee", 180, 2940, 4755, 345);
    // Stays off until lstCloneEmployees_Click sees a selected entry, so a template cannot be asked
    // for without an id.
    cmdCloneEmployee->setEnabled(false);
    cmdNewEmployee = placedControl<QPushButton>(this, "cmdNewEmployee", 5010, 2940, 3405, 345);
    connect(lstCloneEmployees, &QListWidget::itemSelectionChanged, this, &frmCloneEmployee::lstCloneEmployees_Click);
    connect(cmdCloneEmployee, &QPushButton::clicked, this, &frmCloneEmployee::cmdCloneEmployee_Click);
    connect(cmdNewEmployee, &QPushButton::clicked, this, &frmCloneEmployee::cmdNewEmployee_Click);
}

void frmCloneEmployee::Form_Load() {
    LoadEmployees();
    setWindowTitle(Tr("Create a new employee record using another employee record as a template",
                      "Création d'un nouvel employé à partir des données d'un autre employé"));
    cmdCloneEmployee->setText(Tr("Create new employee record using the selected employee",
                                 "Créer nouvel employé à partir de l'employé sélectionné"));
    cmdNewEmployee->setText(Tr("Create new employee without template", "Créer un nouvel employé sans modèle"));
}

void frmCloneEmployee::LoadEmployees() {
    lstCloneEmployees->clear();
    ConnectToDatabase();
    try {
        const employees::TemplateScope scope{giFiscalYear, giUserOrganization, glUserDepartment, glUserGroup,
                                             gblnEnglish == -1};
        for (const auto& entry : employees::ReadTemplates(datAbsence.database(), scope)) {
            auto* item = new QListWidgetItem(entry.text, lstCloneEmployees);
            // The id travels with the entry, so the selection handler never has to take it out of
            // the displayed text.
            item->setData(Qt::UserRole, entry.id);
        }
    } catch (const dao::DaoError& e) {
        // A list that could not be read is not an empty one: the user is
        // told, and can still begin without a template.
        lstCloneEmployees->clear();
        ShowRecoverableError(e);
    }
    // Placed after the catch so that the connection is let go whether or not the list could be
    // read.
    DisconnectPassingOver(*this);
}

void frmCloneEmployee::lstCloneEmployees_Click() {
    QListWidgetItem* item = lstCloneEmployees->currentItem();
    // An entry can remain the current one after its selection is gone, so both are checked.
    // Without a selection the id goes back to 0, which stands for no template.
    const bool chosen = item && item->isSelected();
    mlCloneEmployee = chosen ? item->data(Qt::UserRole).toInt() : 0;
    cmdCloneEmployee->setEnabled(chosen);
}

void frmCloneEmployee::LoadEmployeeRecord_ACCESS() {
    ConnectToDatabase();
    gblnShowDays = 0;
    employees::EmployeeRecord row;
    try {
        row = employees::ReadTemplateRecord(datAbsence.database(), mlCloneEmployee);
    } catch (const dao::DaoError& e) {
        structure::ShowWriteError(structure::RetrieveErrorIntro(), e.number(), e.description());
        ResumeNext().PassOver([&] {
            LogError(e.number(), e.description(), windowName(),
                     gblnSQLServer == -1 ? QStringLiteral("LoadEmployeeRecord_SQL")
                                         : QStringLiteral("LoadEmployeeRecord_ACCESS"),
                     employees::TemplateRecordStatement().left(7000), CurrentMoment());
        });
        DisconnectPassingOver(*this);
        return;
    }
    // The row is already held in a local, so the connection can be let go before the callback runs
    // code of the employee window.
    DisconnectPassingOver(*this);
    if (copyTemplate) copyTemplate(row);
}

// Closes the dialog even when the row could not be read; the user has been told by then. The id is
// cleared first, so chosenTemplate() gives 0 afterwards.
void frmCloneEmployee::cmdCloneEmployee_Click() {
    if (mlCloneEmployee != 0) LoadEmployeeRecord_ACCESS();
    mlCloneEmployee = 0;
    accept();
}

void frmCloneEmployee::cmdNewEmployee_Click() {
    mlCloneEmployee = 0;
    // The base version is called by name because this class's own reject does nothing and would
    // leave the dialog open.
    QDialog::reject();
}

void frmCloneEmployee::Ask(std::function<void(const employees::EmployeeRecord&)> copy, QWidget* parent) {
    frmCloneEmployee dialog(parent);
    // The callback runs inside the modal call, while the dialog still exists, so what it captures
    // must live until Ask returns.
    dialog.copyTemplate = std::move(copy);
    dialog.Form_Load();
    ui::prompter().showModal(dialog);
}
