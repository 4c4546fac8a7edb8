/*
 * Drives the window that moves an employee to another organisation, department or group. Form_Load
 * fills the lists within the user's reach; after that a list click stores the clicked id, brings
 * the ids of the other levels into line and highlights the matching entries. A unit clicked on the
 * from side also narrows the employee list, and the chosen employee's row is kept in chosenRow_.
 * From-side clicks call SettleKeptMove before they read anything, so a move with an unknown
 * outcome is dealt with first. ShowTransferWindow runs the window and hands back its two result
 * flags.
 */
#include "employees/frmTransferEmployees.h"

#include "core/Environment.h"
#include "core/Logs.h"
#include "core/modCommon.h"
#include "employees/EmployeeTransfer.h"
#include "employees/EmployeeWindowState.h"
#include "structure/WindowAccess.h"
#include "ui/FormDesign.h"
#include "ui/ErrorGuard.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <optional>

using namespace modCommon;
using transfer::ListEntry;

namespace {

const QColor kDarkBlue = designColour(0x800000);

// Appends without clearing, so a list that already has entries must be emptied first or they show
// twice. The id travels in UserRole, where idAt finds it.
void fill(QListWidget* list, const std::vector<ListEntry>& entries) {
    for (const ListEntry& e : entries) {
        auto* item = new QListWidgetItem(e.text, list);
        item->setData(Qt::UserRole, e.id);
    }
}

// The row has to exist, because item() returns null for one out of range; the click handlers check
// with validRow first.
qint32 idAt(QListWidget* list, int row) { return list->item(row)->data(Qt::UserRole).toInt(); }

bool validRow(QListWidget* list, int row) { return row >= 0 && row < list->count(); }

// Selects the entry carrying `value`, searching from the first entry; a
// list of one entry, or without such an entry, keeps its selection.
void matchList(QListWidget* list, qint32 value) {
    if (value == 0 || list->count() < 2) return;
    for (int i = 0; i < list->count(); ++i)
        if (idAt(list, i) == value) {
            // Moves the highlight only: the handlers are wired to itemClicked, which a selection
            // made in code does not send.
            list->setCurrentRow(i);
            return;
        }
}

void clearChoice(QListWidget* list, qint32 value) {
    if (value == 0 && list->count() > 1) list->clearSelection();
}

// Only one of the two calls acts: an id other than 0 is looked up, while 0 removes the highlight
// unless the list has a single entry. An id the list does not hold leaves the old highlight in
// place.
void matchOrClear(QListWidget* list, qint32 value) {
    matchList(list, value);
    clearChoice(list, value);
}

} // namespace

frmTransferEmployees::frmTransferEmployees(QWidget* parent)
    : QDialog(parent), DataWindow(QStringLiteral("frmTransferEmployees")) {
    setObjectName(QStringLiteral("frmTransferEmployees"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(9435, 6660));
    for (auto [name, top, height] : {std::tuple{"Shape1", 390, 2760}, std::tuple{"Shape2", 3570, 2400}}) {
        auto* shape = placedControl<QFrame>(this, name, 60, top, 9315, height);
        shape->setFrameStyle(QFrame::Box | QFrame::Plain);
        setForeColour(shape, kDarkBlue);
    }
    lblStep1 = placedControl<QLabel>(this, "lblStep1", 60, 60, 9315, 285);
    lblStep2 = placedControl<QLabel>(this, "lblStep2", 60, 3240, 9315, 285);
    for (QLabel* l : {lblStep1, lblStep2}) {
        l->setAlignment(Qt::AlignCenter);
        setDesignFont(l, 8.25, true);
        setForeColour(l, kDarkBlue);
    }
    auto band = [this](int top, int height, std::initializer_list<std::pair<const char*, const char*>> names,
                       std::vector<QLabel*>& labels, std::vector<QListWidget*>& lists) {
        const int count = int(names.size());
        // The gaps of 75 come off before the division: four lists get (9195 - 225) / 4 = 2242 each
        // and start at 120, 2437, 4754 and 7071; three lists get 3015 each and start at 120, 3210
        // and 6300.
        const int width = (9195 - (count - 1) * 75) / count;
        int left = 120;
        for (auto [label, list] : names) {
            labels.push_back(placedControl<QLabel>(this, label, left, top, width, 255));
            labels.back()->setAlignment(Qt::AlignCenter);
            setForeColour(labels.back(), kDarkBlue);
            lists.push_back(placedControl<QListWidget>(this, list, left, top + 270, width, height));
            lists.back()->setSelectionMode(QAbstractItemView::SingleSelection);
            left += width + 75;
        }
    };
    std::vector<QLabel*> from, to;
    std::vector<QListWidget*> fromLists, toLists;
    band(450, 2355,
         {{"lblFromOrganization", "lstFromOrganization"}, {"lblFromDepartment", "lstFromDepartment"},
          {"lblFromGroup", "lstFromGroup"}, {"lblFromEmployee", "lstFromEmployee"}},
         from, fromLists);
    band(3630, 2055,
         {{"lblToOrganization", "lstToOrganization"}, {"lblToDepartment", "lstToDepartment"},
          {"lblToGroup", "lstToGroup"}},
         to, toLists);
    // The vectors follow the order of the names given to band, so a name added or moved there
    // shifts these indexes.
    lblFromOrganization = from[0], lblFromDepartment = from[1], lblFromGroup = from[2], lblFromEmployee = from[3];
    lblToOrganization = to[0], lblToDepartment = to[1], lblToGroup = to[2];
    lstFromOrganization = fromLists[0], lstFromDepartment = fromLists[1], lstFromGroup = fromLists[2];
    lstFromEmployee = fromLists[3];
    lstToOrganization = toLists[0], lstToDepartment = toLists[1], lstToGroup = toLists[2];
    for (QListWidget* l : {lstFromOrganization, lstFromDepartment, lstFromGroup, lstToOrganization, lstToDepartment,
                           lstToGroup})
        l->setEnabled(false);
    cmdProcess = placedControl<QPushButton>(this, "cmdProcess", 1080, 6165, 5115, 375);
    cmdQuit = placedControl<QPushButton>(this, "cmdQuit", 6660, 6165, 1445, 375);

    auto onClick = [this](QListWidget* list, void (frmTransferEmployees::*handler)(int)) {
        connect(list, &QListWidget::itemClicked, this, [this, list, handler](QListWidgetItem* item) {
            (this->*handler)(list->row(item));
        });
    };
    onClick(lstFromOrganization, &frmTransferEmployees::lstFromOrganization_Click);
    onClick(lstFromDepartment, &frmTransferEmployees::lstFromDepartment_Click);
    onClick(lstFromGroup, &frmTransferEmployees::lstFromGroup_Click);
    onClick(lstFromEmployee, &frmTransferEmployees::lstFromEmployee_Click);
    onClick(lstToOrganization, &frmTransferEmployees::lstToOrganization_Click);
    onClick(lstToDepartment, &frmTransferEmployees::lstToDepartment_Click);
    onClick(lstToGroup, &frmTransferEmployees::lstToGroup_Click);
    connect(cmdProcess, &QPushButton::clicked, this, &frmTransferEmployees::cmdProcess_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmTransferEmployees::cmdQuit_Click);
}

void frmTransferEmployees::Form_Load() {
    LoadCaptions();
    WaitCursor hourglass;
    // Both buttons stay off during the first load. A list that cannot be read is reported inside
    // LoadListBoxes and does not keep them off.
    cmdProcess->setEnabled(false);
    cmdQuit->setEnabled(false);
    LoadListBoxes();
    cmdProcess->setEnabled(true);
    cmdQuit->setEnabled(true);
}

void frmTransferEmployees::LoadCaptions() {
    setWindowTitle(Tr("Employee transfers", "Transfert d'employé(e)s"));
    lblStep1->setText(Tr("1) Select the name of the employee you wish to transfer",
                         "Sélectionnez le nom de l'employé(e) que vous souhaitez transférer"));
    lblStep2->setText(Tr("2) Specify the employee's new location", "Spécifiez l'endroit où l'employé(e) est transféré(e)"));
    for (QLabel* l : {lblFromOrganization, lblToOrganization}) l->setText(Tr("Organizations", "Organisations"));
    for (QLabel* l : {lblFromDepartment, lblToDepartment}) l->setText(Tr("Departments", "Départements"));
    for (QLabel* l : {lblFromGroup, lblToGroup}) l->setText(Tr("Groups", "Groupes"));
    lblFromEmployee->setText(Tr("Employees", "Employé(e)s"));
    cmdProcess->setText(Tr("Transfer the selected employee", "Transfert de l'employé(e) sélectionné(e)"));
    cmdQuit->setText(Tr("Close", "Fermer"));
}

void frmTransferEmployees::ShowReadError(const dao::DaoError& error) { ShowRecoverableError(error); }

// Fills the unit lists that are empty and leaves the others: a caller that wants a level read
// again clears its lists first. After the reload entry, for example, departments and groups are
// read again while the organisations are kept. The employee list is cleared and read each time.
void frmTransferEmployees::LoadListBoxes() {
    const transfer::Reach reach = transfer::Reach::FromState();
    const bool english = gblnEnglish == -1;
    // The list handlers return at once while mblnUpdatingLists is -1, so a click that arrives
    // during the fill does not work on half-filled lists.
    employees::ExitSubGuard updating(mblnUpdatingLists);
    ConnectedScope c(*this);
    // Every list is filled that can be; the first failed read is shown.
    std::optional<dao::DaoError> failure;
    // One read serves both bands. Only the from list is tested for being empty, so the two lists
    // of a level must be cleared together, or the to list would get its entries twice.
    auto level = [&](QListWidget* from, QListWidget* to, auto read) {
        try {
            transfer::UnitRows rows;
            if (from->count() == 0) {
                rows = read(c.db(), giFiscalYear, english, reach);
                fill(from, rows.entries);
                fill(to, rows.entries);
            }
            return true;
        } catch (const dao::DaoError& e) {
            if (!failure) failure = e;
            return false;
        }
    };
    level(lstFromOrganization, lstToOrganization, transfer::Organizations);
    // Each level opens by its own flag, whether or not its read succeeded: organisations with
    // global, departments with organization, groups with department.
    for (QListWidget* l : {lstFromOrganization, lstToOrganization}) l->setEnabled(reach.global);
    level(lstFromDepartment, lstToDepartment, transfer::Departments);
    for (QListWidget* l : {lstFromDepartment, lstToDepartment}) l->setEnabled(reach.organization);
    level(lstFromGroup, lstToGroup, transfer::Groups);
    for (QListWidget* l : {lstFromGroup, lstToGroup}) l->setEnabled(reach.department);
    lstFromEmployee->clear();
    try {
        fill(lstFromEmployee, transfer::EmployeesInReach(c.db(), giFiscalYear, reach));
    } catch (const dao::DaoError& e) {
        if (!failure) failure = e;
    }
    if (failure) ShowReadError(*failure);
}

bool frmTransferEmployees::Read(const std::function<void(dao::Database)>& step) {
    try {
        // Connecting happens inside the try, so a DaoError raised there is reported like one from
        // the query. The scope has already ended when the catch shows the message. Errors of other
        // types pass through to the caller.
        ConnectedScope c(*this);
        step(c.db());
    } catch (const dao::DaoError& e) {
        ShowReadError(e);
        return false;
    }
    return true;
}

// Used after a failed read, when the employee's row may not match the selection. The unit ids are
// left alone, so the clicked unit stays chosen.
void frmTransferEmployees::ChooseNoEmployee() {
    mlEmployee = 0;
    chosenRow_ = {};
    pending_.Clear();
    msEmployeeName.clear();
    lstFromEmployee->clearSelection();
}

void frmTransferEmployees::ReloadEmployees(dao::Database db) {
    lstFromEmployee->clear();
    auto* reload = new QListWidgetItem(Tr("(Reload all employees)", "(Réafficher tous les employés)"), lstFromEmployee);
    // Id 0 marks the reload entry; lstFromEmployee_Click takes it as a request to fill the lists
    // again.
    reload->setData(Qt::UserRole, 0);
    using transfer::Unit;
    // The handlers have one of the three ids set when they call this, and the first that is at
    // least 1 wins. Parents must therefore be read afterwards: for group 40 with organisation 3
    // already filled in, the whole of organisation 3 would be listed.
    const auto [unit, id] = miFromOrganization >= 1 ? std::pair{Unit::Organization, qint32(miFromOrganization)}
                            : mlFromDepartment >= 1 ? std::pair{Unit::Department, mlFromDepartment}
                                                    : std::pair{Unit::Group, mlFromGroup};
    fill(lstFromEmployee, transfer::EmployeesOfUnit(db, giFiscalYear, unit, id, transfer::Reach::FromState()));
}

void frmTransferEmployees::ChooseSingleEmployee() {
    // Two entries mean the reload line and one employee, who is then chosen without a click. With
    // none or several, mlEmployee stays at the 0 the handler gave it. Relies on the list
    // ReloadEmployees has just filled.
    if (lstFromEmployee->count() != 2) return;
    lstFromEmployee->setCurrentRow(1);
    mlEmployee = idAt(lstFromEmployee, 1);
    msEmployeeName = transfer::FirstThenFamily(lstFromEmployee->item(1)->text());
}

void frmTransferEmployees::ReadChosenEmployee(dao::Database db) {
    // No employee gives an empty row without a query, so an earlier employee's units cannot
    // linger.
    chosenRow_ = mlEmployee > 0 ? transfer::ReadEmployee(db, mlEmployee) : transfer::EmployeeRow{};
}

void frmTransferEmployees::lstFromOrganization_Click(int row) {
    if (mblnUpdatingLists == -1 || !validRow(lstFromOrganization, row)) return;
    miFromOrganization = qint16(idAt(lstFromOrganization, row));
    mlEmployee = 0, mlFromDepartment = 0, mlFromGroup = 0;
    chosenRow_ = {};
    // A move not known was of the employee as chosen before: settled first;
    // found saved, it ends as a move does and the lists are filled again.
    if (SettleKeptMove()) return;
    employees::ExitSubGuard updating(mblnUpdatingLists);
    const bool read = Read([&](dao::Database db) {
        ReloadEmployees(db);
        ChooseSingleEmployee();
        ReadChosenEmployee(db);
        // A single employee fills in the lower levels too. If he is in department 12 and group 40,
        // both are highlighted below; with several employees both ids stay 0 and the highlights
        // are removed.
        if (mlEmployee > 0) {
            mlFromDepartment = chosenRow_.department;
            mlFromGroup = chosenRow_.group;
        }
    });
    // The read may have failed after the single employee was chosen, so that half-made choice is
    // undone before the lists are matched.
    if (!read) ChooseNoEmployee();
    matchOrClear(lstFromDepartment, mlFromDepartment);
    matchOrClear(lstFromGroup, mlFromGroup);
    matchList(lstFromOrganization, miFromOrganization);
}

void frmTransferEmployees::lstFromDepartment_Click(int row) {
    if (mblnUpdatingLists == -1 || !validRow(lstFromDepartment, row)) return;
    mlFromDepartment = idAt(lstFromDepartment, row);
    mlEmployee = 0, mlFromGroup = 0, miFromOrganization = 0;
    chosenRow_ = {};
    // A move not known was of the employee as chosen before: settled first;
    // found saved, it ends as a move does and the lists are filled again.
    if (SettleKeptMove()) return;
    employees::ExitSubGuard updating(mblnUpdatingLists);
    const bool read = Read([&](dao::Database db) {
        ReloadEmployees(db);
        // Has to follow ReloadEmployees, which would otherwise find an organisation set and list
        // all its employees instead of the department's.
        employees::ReadDepartmentParent(db, mlFromDepartment, miFromOrganization);
        ChooseSingleEmployee();
        ReadChosenEmployee(db);
        if (mlEmployee > 0) mlFromGroup = chosenRow_.group;
    });
    if (!read) ChooseNoEmployee();
    matchOrClear(lstFromGroup, mlFromGroup);
    matchList(lstFromOrganization, miFromOrganization);
}

void frmTransferEmployees::lstFromGroup_Click(int row) {
    if (mblnUpdatingLists == -1 || !validRow(lstFromGroup, row)) return;
    mlFromGroup = idAt(lstFromGroup, row);
    mlEmployee = 0, mlFromDepartment = 0, miFromOrganization = 0;
    chosenRow_ = {};
    // A move not known was of the employee as chosen before: settled first;
    // found saved, it ends as a move does and the lists are filled again.
    if (SettleKeptMove()) return;
    employees::ExitSubGuard updating(mblnUpdatingLists);
    const bool read = Read([&](dao::Database db) {
        ReloadEmployees(db);
        // Fills both upper levels, and again only after the employee list has been loaded by
        // group.
        employees::ReadGroupParents(db, mlFromGroup, miFromOrganization, mlFromDepartment);
        ChooseSingleEmployee();
        ReadChosenEmployee(db);
    });
    if (!read) ChooseNoEmployee();
    matchOrClear(lstFromDepartment, mlFromDepartment);
    matchList(lstFromOrganization, miFromOrganization);
}

void frmTransferEmployees::lstFromEmployee_Click(int row) {
    if (mblnUpdatingLists == -1 || !validRow(lstFromEmployee, row)) return;
    mlEmployee = idAt(lstFromEmployee, row);
    if (mlEmployee == 0) {
        // The reload entry: the from side and the destination's lower
        // levels are filled again, and a destination department or group
        // goes with its list, so nothing unseen stays chosen.
        miFromOrganization = 0, mlFromDepartment = 0, mlFromGroup = 0;
        mlToDepartment = 0, mlToGroup = 0;
        chosenRow_ = {};
        if (SettleKeptMove()) return;
        msEmployeeName.clear();
        // The organisation lists stay filled, so LoadListBoxes skips them and the destination
        // organisation remains chosen. The from and to lists of the other levels are emptied in
        // pairs, as LoadListBoxes expects.
        for (QListWidget* l : {lstFromDepartment, lstFromGroup, lstFromEmployee, lstToDepartment, lstToGroup}) l->clear();
        LoadListBoxes();
        return;
    }
    // A move not known was of the employee chosen before.
    if (SettleKeptMove()) return;
    msEmployeeName = transfer::FirstThenFamily(lstFromEmployee->item(row)->text());
    employees::ExitSubGuard updating(mblnUpdatingLists);
    const bool read = Read([&](dao::Database db) {
        // The three unit ids change only after this read succeeds; on failure they and their
        // highlights keep the unit chosen before.
        ReadChosenEmployee(db);
        mlFromGroup = chosenRow_.group;
        mlFromDepartment = chosenRow_.department;
        miFromOrganization = chosenRow_.organization;
    });
    if (!read) return ChooseNoEmployee();
    // A department or group read as 0 loses its highlight, while the organisation list is only
    // matched and not cleared.
    matchOrClear(lstFromGroup, mlFromGroup);
    matchOrClear(lstFromDepartment, mlFromDepartment);
    matchList(lstFromOrganization, miFromOrganization);
}

void frmTransferEmployees::lstToOrganization_Click(int row) {
    if (mblnUpdatingLists == -1 || !validRow(lstToOrganization, row)) return;
    miToOrganization = qint16(idAt(lstToOrganization, row));
    // The last click sets the depth of the destination: choosing an organisation drops the
    // department and group chosen earlier. No parent has to be read at this level.
    mlToDepartment = 0, mlToGroup = 0;
    employees::ExitSubGuard updating(mblnUpdatingLists);
    lstToDepartment->clearSelection();
    lstToGroup->clearSelection();
}

void frmTransferEmployees::lstToDepartment_Click(int row) {
    if (mblnUpdatingLists == -1 || !validRow(lstToDepartment, row)) return;
    mlToDepartment = idAt(lstToDepartment, row);
    // The organisation is zeroed before the read, so one from an earlier click cannot stay paired
    // with this department if the read fails.
    mlToGroup = 0, miToOrganization = 0;
    employees::ExitSubGuard updating(mblnUpdatingLists);
    const bool read = Read([&](dao::Database db) {
        employees::ReadDepartmentParent(db, mlToDepartment, miToOrganization);
    });
    // A destination without its organisation is not chosen.
    if (!read) {
        mlToDepartment = 0;
        lstToDepartment->clearSelection();
        return;
    }
    matchList(lstToOrganization, miToOrganization);
    lstToGroup->clearSelection();
}

void frmTransferEmployees::lstToGroup_Click(int row) {
    if (mblnUpdatingLists == -1 || !validRow(lstToGroup, row)) return;
    mlToGroup = idAt(lstToGroup, row);
    // Both upper ids are taken afresh from the clicked group, so a department chosen earlier
    // cannot be combined with a group outside it.
    mlToDepartment = 0, miToOrganization = 0;
    employees::ExitSubGuard updating(mblnUpdatingLists);
    const bool read = Read([&](dao::Database db) {
        employees::ReadGroupParents(db, mlToGroup, miToOrganization, mlToDepartment);
    });
    if (!read) {
        mlToGroup = 0;
        lstToGroup->clearSelection();
        return;
    }
    matchList(lstToOrganization, miToOrganization);
    matchList(lstToDepartment, mlToDepartment);
}

void frmTransferEmployees::cmdQuit_Click() {
    // The result is not needed here, since the window closes whether or not the kept move was
    // found saved.
    SettleKeptMove();
    done(QDialog::Accepted);
}

// QDialog sends both Esc and a close request from the system through reject(), so the empty body
// keeps the window open. cmdQuit_Click leaves through done() instead, after settling a kept move.
void frmTransferEmployees::reject() {
    // No control box: Close is the only way out.
}

namespace employees {

TransferResult ShowTransferWindow(QWidget* parent) {
    frmTransferEmployees window(parent);
    window.Form_Load();
    ui::prompter().showModal(window);
    // The flags are copied out after the modal run and before the window is destroyed at the end
    // of this function.
    return {window.mblnEmployeesMoved, window.mblnReloadCalendar};
}

} // namespace employees
