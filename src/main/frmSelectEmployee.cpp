/*
 * Lets the user pick an organization, department, group or employee from four linked lists, and
 * hands the choice back when the dialog is accepted. The working choice is kept in w_ and the
 * employee's name in msEmployee; a click in one list changes both and moves the marks in the
 * others. Load must run before the dialog is used, since it sets the captions and the opening
 * choice and fills the lists. Two static flags decide the mode, and both buttons clear them on
 * closing. Database reads are made under short scoped connections, and mblnExitSub makes the click
 * handlers ignore events while lists are being changed.
 */
#include "main/frmSelectEmployee.h"

#include "core/WholeRecord.h"
#include "core/modCommon.h"
#include "ui/FormDesign.h"
#include "ui/ErrorGuard.h"
#include "ui/MessageBox.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;
using selector::Entry;

namespace {

// Sets a flag for a scope, clearing it on every way out.
class Quiet {
public:
    // The flag is set to false at the end, not put back to its former value. Two nested guards on
    // the same flag would therefore release it when the inner one ends, so take care not to call a
    // guarded method from inside another guard.
    explicit Quiet(bool& flag) : flag_(flag) { flag_ = true; }
    ~Quiet() { flag_ = false; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    bool& flag_;
};

// Connected for a scope; a failing disconnection leaves the step's result.
class Connection {
public:
    // If connecting throws, the object was never built and its destructor does not run, so no
    // disconnection is tried.
    explicit Connection(DataWindow& w) : w_(w) { w_.ConnectToDatabase(); }
    ~Connection() {
        // A destructor may run while another exception is on its way out, and letting a second one
        // escape would end the program. The database error is therefore swallowed here.
        try {
            w_.DisconnectFromDatabase();
        } catch (const dao::DaoError&) {
        }
    }
    dao::Database db() const { return w_.datAbsence.database(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

private:
    DataWindow& w_;
};

}  // namespace

frmSelectEmployee::frmSelectEmployee(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmSelectEmployee")) {
    setObjectName(QStringLiteral("frmSelectEmployee"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(9420, 3975));
    setBackColour(this, designColour(0x0000C0));
    setWindowTitle(QStringLiteral(" "));
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 60, 60, 9285, 525);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    setDesignFont(lblInstructions, 8.25, true, false, QStringLiteral("MS Sans Serif"));
    auto* shape = placedControl<QFrame>(this, "Shape1", 60, 570, 9315, 2925);
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    setForeColour(shape, Qt::white);
    // The left edges in twips, 2310 apart. Each label starts 30 further right than its list and is
    // 60 narrower (2205 against 2265), which centres it: 30 + 2205 + 30 = 2265.
    const int lefts[] = {120, 2430, 4740, 7050};
    const char* labelNames[] = {"lblOrganizations", "lblDepartments", "lblGroups", "lblEmployees"};
    const char* listNames[] = {"lstOrganizations", "lstDepartments", "lstGroups", "lstEmployees"};
    QLabel* labels[4];
    QListWidget* lists[4];
    // Index i ties together the position, the label name and the list name, so the three arrays
    // must keep the same order. The named members below are taken from these slots.
    for (int i = 0; i < 4; ++i) {
        labels[i] = placedControl<QLabel>(this, labelNames[i], lefts[i] + 30, 630, 2205, 255);
        labels[i]->setAlignment(Qt::AlignCenter);
        lists[i] = placedControl<QListWidget>(this, listNames[i], lefts[i], 870, 2265, 2565);
        lists[i]->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    for (QLabel* l : {labels[0], labels[1], labels[2], labels[3], lblInstructions}) setForeColour(l, Qt::white);
    lblOrganizations = labels[0];
    lblDepartments = labels[1];
    lblGroups = labels[2];
    lblEmployees = labels[3];
    lstOrganizations = lists[0];
    lstDepartments = lists[1];
    lstGroups = lists[2];
    lstEmployees = lists[3];
    // The unit lists stay disabled until LoadListBoxes enables those that the selector data
    // allows. The employee list is not restricted this way.
    for (QListWidget* l : {lstOrganizations, lstDepartments, lstGroups}) l->setEnabled(false);
    cmdSelect = placedControl<QPushButton>(this, "cmdSelect", 1080, 3570, 5115, 345);
    cmdSelect->setEnabled(false);
    cmdQuit = placedControl<QPushButton>(this, "cmdQuit", 6660, 3570, 1445, 345);

    // itemClicked comes from the user's click and not from setCurrentRow, so marking entries in
    // code does not call these handlers.
    connect(lstOrganizations, &QListWidget::itemClicked, this, &frmSelectEmployee::lstOrganizations_Click);
    connect(lstDepartments, &QListWidget::itemClicked, this, &frmSelectEmployee::lstDepartments_Click);
    connect(lstGroups, &QListWidget::itemClicked, this, &frmSelectEmployee::lstGroups_Click);
    connect(lstEmployees, &QListWidget::itemClicked, this, &frmSelectEmployee::lstEmployees_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSelectEmployee::cmdSelect_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmSelectEmployee::cmdQuit_Click);
}

// Worked out anew from the static flags on each call. Once a button has cleared them the answer is
// Export, so anything that depends on the mode must ask before that.
frmSelectEmployee::Mode frmSelectEmployee::CurrentMode() {
    if (mblnSelectingEmployeeRecord) return Mode::Calendar;
    if (mblnModifyingEmployeeRecord) return Mode::Modify;
    return Mode::Export;
}

void frmSelectEmployee::Load() {
    LoadCaptions();
    // The calendar mode opens with no employee chosen (0), so that no name is marked. The other
    // modes start on the current employee.
    w_ = {giOrganization, glDepartment, glGroup, CurrentMode() == Mode::Calendar ? 0 : glEmployee};
    LoadListBoxes();
}

void frmSelectEmployee::LoadCaptions() {
    lblOrganizations->setText(Tr("Organizations", "Organisations"));
    lblDepartments->setText(Tr("Departments", "Départements"));
    lblGroups->setText(Tr("Groups", "Groupes"));
    lblEmployees->setText(Tr("Employees", "Employé(e)s"));
    cmdQuit->setText(Tr("Close", "Fermer"));
    switch (CurrentMode()) {
    case Mode::Calendar:
        setWindowTitle(Tr("Reloading attendance displayed on calendar", "Rechargement des absences affichées sur le calendrier"));
        lblInstructions->setText(Tr("Select the organization, department, group or employee whose attendance you wish to display on the calendar",
                                    "Sélectionnez l'organisation, le département, le groupe ou l'employé(e) dont vous souhaitez afficher les absences sur le calendrier"));
        cmdSelect->setText(Tr("Reload calendar with the selection", "Recharger calendrier en fonction de la sélection"));
        break;
    case Mode::Modify:
        setWindowTitle(Tr("Modifying/deactivating an employee", "Modification / désactivation d'employé(e)"));
        lblInstructions->setText(Tr("Select the employee record to be modified or deactivated from the following list",
                                    "Sélectionnez l'employé(e) à être modifié(e) ou désactivé(e)"));
        cmdSelect->setText(Tr("Retrieve selected employee record", "Modification/désactivation de l'employé(e) sélectionné(e)"));
        break;
    case Mode::Export:
        setWindowTitle(Tr("Exporting an employee", "Exportation d'un(e) employé(e)"));
        lblInstructions->setText(Tr("Select the employee record to be exported to another database",
                                    "Sélectionnez l'employé(e) à être exporté(e) vers une autre banque de données"));
        cmdSelect->setText(Tr("Export the selected employee record", "Exporter l'employé(e) sélectionné(e)"));
        break;
    }
}

// Replaces the whole content of the list. Each entry's id is stored under Qt::UserRole, which is
// where the click handlers and Highlight look for it.
void frmSelectEmployee::Fill(QListWidget* list, const std::vector<Entry>& entries) {
    list->clear();
    for (const Entry& e : entries) {
        auto* item = new QListWidgetItem(e.text, list);
        item->setData(Qt::UserRole, e.id);
    }
}

void frmSelectEmployee::Highlight(QListWidget* list, qint32 id, bool clearOnZero) {
    if (id == 0) {
        if (clearOnZero) list->clearSelection();
        return;
    }
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == id) {
            // In a single-selection list this also selects the row, and HighlightedText reads that
            // selection later.
            list->setCurrentRow(i);
            return;
        }
}

// Gives an empty text when nothing is selected.
QString frmSelectEmployee::HighlightedText(QListWidget* list) const {
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.front()->text();
}

// Fills the lists for the present w_. The unit lists are filled only when they are empty, so a
// caller who wants them read again must clear them first; the employee list is replaced every
// time.
void frmSelectEmployee::LoadListBoxes() {
    const selector::Reach reach = selector::Reach::FromState();
    // The choice is bounded by the user's rights before any list is read, because the queries and
    // the marks below all work from w_.
    w_ = selector::Bound(w_, reach);
    const bool english = gblnEnglish == -1;
    Quiet quiet(mblnExitSub);
    try {
        Connection c(*this);
        // Marks with clearOnZero false: a highlight id of 0 leaves the freshly filled list without
        // a mark of its own.
        auto fillUnit = [&](QListWidget* list, const selector::UnitList& units) {
            Fill(list, units.entries);
            Highlight(list, units.highlight, false);
            list->setEnabled(units.enabled);
        };
        if (lstOrganizations->count() == 0) fillUnit(lstOrganizations, selector::Organizations(c.db(), giFiscalYear, english, reach, w_));
        if (lstDepartments->count() == 0) fillUnit(lstDepartments, selector::Departments(c.db(), giFiscalYear, english, reach, w_));
        if (lstGroups->count() == 0) fillUnit(lstGroups, selector::Groups(c.db(), giFiscalYear, english, reach, w_));
        // His own calendar stays within reach whatever the calendar shows.
        Fill(lstEmployees, selector::EmployeesInReach(c.db(), giFiscalYear, reach, w_, CurrentMode() == Mode::Calendar));
        Highlight(lstEmployees, w_.employee, false);
    } catch (const dao::DaoError& e) {
        ShowRecoverableError(e);
    }
}

// Puts a reload entry with id 0 in row 0, followed by the employees of the unit in w_. Real
// employees therefore start at row 1, and a count of 2 means exactly one employee. Database errors
// are left to the caller.
void frmSelectEmployee::ReloadEmployees() {
    lstEmployees->clear();
    auto* reload = new QListWidgetItem(Tr("(Reload all employees)", "(Réafficher tous les employés)"), lstEmployees);
    reload->setData(Qt::UserRole, 0);
    Connection c(*this);
    for (const Entry& e : selector::EmployeesOfUnit(c.db(), giFiscalYear, w_)) {
        auto* item = new QListWidgetItem(e.text, lstEmployees);
        item->setData(Qt::UserRole, e.id);
    }
}

void frmSelectEmployee::lstOrganizations_Click() { UnitClicked(Unit::Organization, lstOrganizations); }
void frmSelectEmployee::lstDepartments_Click() { UnitClicked(Unit::Department, lstDepartments); }
void frmSelectEmployee::lstGroups_Click() { UnitClicked(Unit::Group, lstGroups); }

// Makes the clicked unit the new choice, lists its employees, completes the units above it and
// then moves the marks in the other lists. The former choice is kept aside until all reads have
// succeeded.
void frmSelectEmployee::UnitClicked(Unit unit, QListWidget* list) {
    if (mblnExitSub || !list->currentItem()) return;
    const qint32 id = list->currentItem()->data(Qt::UserRole).toInt();
    const selector::Working before = w_;
    const QString nameBefore = msEmployee;
    // Everything but the clicked unit is reset to zero. A click on department 12, say, leaves
    // organization 0, department 12, group 0 and employee 0 for the reload that follows.
    w_ = {};
    if (unit == Unit::Organization) w_.organization = qint16(id);
    if (unit == Unit::Department) w_.department = id;
    if (unit == Unit::Group) w_.group = id;
    msEmployee.clear();
    Quiet quiet(mblnExitSub);
    try {
        // Must come before the parents are filled in, so that the employees are read for the
        // clicked unit alone. It opens and closes its own connection, which is why the next one is
        // made only afterwards.
        ReloadEmployees();
        Connection c(*this);
        // The units above the clicked one are looked up: a department gives its organization, a
        // group gives both its department and its organization. An organization has nothing above
        // it.
        if (unit == Unit::Department) w_.organization = selector::OrganizationOfDepartment(c.db(), id);
        if (unit == Unit::Group) {
            const selector::Working parents = selector::ParentsOfGroup(c.db(), id);
            w_.department = parents.department;
            w_.organization = parents.organization;
        }
        // A unit of one employee chooses him.
        if (lstEmployees->count() == 2) {
            {
                lstEmployees->setCurrentRow(1);
            }
            w_.employee = lstEmployees->item(1)->data(Qt::UserRole).toInt();
            msEmployee = selector::FirstThenFamily(lstEmployees->item(1)->text());
            const selector::Working units = selector::UnitsOfEmployee(c.db(), w_.employee);
            // Only the levels below the clicked unit are taken from the employee: department and
            // group for an organization, the group for a department. The clicked unit and its
            // parents are already set.
            if (unit == Unit::Organization) {
                w_.department = units.department;
                w_.group = units.group;
            }
            if (unit == Unit::Department) w_.group = units.group;
        }
    } catch (const dao::DaoError& e) {
        // A unit not read whole is not chosen: nothing to select until a
        // choice is read.
        w_ = before;
        msEmployee = nameBefore;
        cmdSelect->setEnabled(false);
        ShowRecoverableError(e);
        return;
    }
    // A list with a single entry keeps whatever mark it has; only lists that offer a real choice
    // follow the click.
    auto follow = [](QListWidget* l) { return l->count() > 1; };
    // The clicked list is skipped because it already carries the user's mark. Departments and
    // groups lose their mark when their id is 0, while the organization's mark is left alone in
    // that case.
    if (unit != Unit::Department && follow(lstDepartments)) Highlight(lstDepartments, w_.department, true);
    if (unit != Unit::Group && follow(lstGroups)) Highlight(lstGroups, w_.group, true);
    if (unit != Unit::Organization && follow(lstOrganizations)) Highlight(lstOrganizations, w_.organization, false);
    // The calendar needs at least one id above zero. The other modes enable the button after any
    // unit click, so the dialog can be accepted there with mlChosenEmployee at 0.
    const bool anything = w_.organization > 0 || w_.department > 0 || w_.group > 0 || w_.employee > 0;
    cmdSelect->setEnabled(CurrentMode() != Mode::Calendar || anything);
}

// A click on an employee looks up the units the employee belongs to and marks them in the other
// lists. A click on the entry with id 0 starts the selector over.
void frmSelectEmployee::lstEmployees_Click() {
    if (mblnExitSub || !lstEmployees->currentItem()) return;
    w_.employee = lstEmployees->currentItem()->data(Qt::UserRole).toInt();
    if (w_.employee == 0) {
        // The reload entry: back to the opening state.
        w_ = {giOrganization, glDepartment, glGroup, glEmployee};
        msEmployee.clear();
        // The unit lists have to be emptied here, since LoadListBoxes fills only empty ones.
        lstOrganizations->clear();
        lstDepartments->clear();
        lstGroups->clear();
        // Called before this method takes its own guard: LoadListBoxes sets and clears the same
        // flag itself.
        LoadListBoxes();
        cmdSelect->setEnabled(false);
        return;
    }
    Quiet quiet(mblnExitSub);
    const qint32 employee = w_.employee;
    // The three functions are the read, the storing of its result and the failure branch. The
    // units and the name are stored together from one finished read, and a false result stops the
    // method before any mark is moved.
    const bool read = wholerecord::Pick(
        [&] {
            Connection c(*this);
            return selector::UnitsOfEmployee(c.db(), employee);
        },
        [&](const selector::Working& units) {
            w_.group = units.group;
            w_.department = units.department;
            w_.organization = units.organization;
            msEmployee = selector::FirstThenFamily(lstEmployees->currentItem()->text());
        },
        [&](const dao::DaoError& e) {
            // An employee whose units were not read is not chosen.
            w_.employee = 0;
            cmdSelect->setEnabled(false);
            ShowRecoverableError(e);
        });
    if (!read) return;
    if (lstGroups->count() > 1) Highlight(lstGroups, w_.group, true);
    if (lstDepartments->count() > 1) Highlight(lstDepartments, w_.department, true);
    if (lstOrganizations->count() > 1) Highlight(lstOrganizations, w_.organization, false);
    cmdSelect->setEnabled(true);
}

// Publishes the choice and closes the dialog. The selection globals are written in the calendar
// mode only; the other modes hand back just the employee's id and name.
void frmSelectEmployee::cmdSelect_Click() {
    mlChosenEmployee = w_.employee;
    msChosenEmployee = msEmployee;
    if (CurrentMode() == Mode::Calendar) {
        mblnReloadCalendar = true;
        giOrganization = w_.organization;
        glDepartment = w_.department;
        glGroup = w_.group;
        glEmployee = w_.employee;
        // The caption names the narrowest level chosen: employee, then group, department and
        // organization. With no employee, group 0 and department 12, it is the text marked in the
        // department list. If nothing is chosen the caption keeps its value.
        if (!msEmployee.isEmpty()) msSelectionCaption = msEmployee;
        else if (glGroup != 0) msSelectionCaption = HighlightedText(lstGroups);
        else if (glDepartment != 0) msSelectionCaption = HighlightedText(lstDepartments);
        else if (giOrganization != 0) msSelectionCaption = HighlightedText(lstOrganizations);
    }
    // Cleared only now, because CurrentMode above depends on these flags. They are static, so a
    // value left behind would carry over to the next dialog.
    mblnSelectingEmployeeRecord = false;
    mblnModifyingEmployeeRecord = false;
    accept();
}

// Drops the working choice and the mode flags, then rejects. The globals and the handed-back
// members are not written here.
void frmSelectEmployee::cmdQuit_Click() {
    mblnExitSub = false;
    msEmployee.clear();
    w_ = {};
    mblnSelectingEmployeeRecord = false;
    mblnModifyingEmployeeRecord = false;
    reject();
}
