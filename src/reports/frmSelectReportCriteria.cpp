/*
 * Shows one of two overlaid lists, a single-choice list of units or a tick list of categories, and
 * hands the pick to the calling window. Form_Load finds the mode from shared flags and fills the
 * matching list through that caller's data control. The selection handlers enable OK, and
 * cmdOK_Click tests the same flags in the same order to decide where the answer goes, so the flags
 * must not change while the dialog is open. mblnBusy mutes the selection handlers while code, not
 * the user, changes a list. Cancelling writes no answer.
 */
#include "reports/frmSelectReportCriteria.h"

#include "core/modCommon.h"
#include "reports/PickerCallers.h"
#include "ui/DataWindow.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace modCommon;
using pickers::CategoryMode;
using pickers::ListItem;
using pickers::UnitList;

namespace {
const QColor kCriteriaNavy = designColour(0x800000);

// The shared flags count as true at -1; any other value of gblnEnglish gives the French text. The
// literals hold accented letters, hence fromUtf8.
QString criteriaPick(const char* en, const char* fr) { return gblnEnglish == -1 ? QString::fromUtf8(en) : QString::fromUtf8(fr); }
} // namespace

frmSelectReportCriteria::frmSelectReportCriteria(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectReportCriteria"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(6300, 6255));
    setBackColour(this, Qt::white);
    setWindowTitle(QStringLiteral("  "));
    Shape1 = placedControl<QFrame>(this, "Shape1", 90, 60, 6135, 5685);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    setForeColour(Shape1, kCriteriaNavy);
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 150, 120, 6015, 1095);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    setDesignFont(lblInstructions, 9.75, false, false, QStringLiteral("MS Sans Serif"));
    lstSingleSelection = placedControl<QListWidget>(this, "lstSingleSelection", 150, 1230, 6015, 3540);
    // Spans 1170 to 4800 and so covers the single list, which spans 1230 to 4770. Created later,
    // it also lies on top, so showing it is enough to switch lists.
    lstMultipleSelection = placedControl<QListWidget>(this, "lstMultipleSelection", 150, 1170, 6015, 3630);
    lstMultipleSelection->hide();
    lblHidden = placedControl<QLabel>(this, "lblHidden", 150, 4830, 5985, 465);
    lblHidden->setAlignment(Qt::AlignCenter);
    lblHidden->setWordWrap(true);
    lblHidden->hide();
    fraSelectDeselectAll = placedControl<QFrame>(this, "fraSelectDeselectAll", 150, 5340, 6015, 345);
    // Parented to the frame: positions count from its corner, and the two buttons exclude each
    // other without touching other controls.
    optSelectAll = placedControl<QRadioButton>(fraSelectDeselectAll, "optSelectAll", 60, 30, 2775, 255);
    optDeselectAll = placedControl<QRadioButton>(fraSelectDeselectAll, "optDeselectAll", 3150, 60, 2775, 255);
    for (QWidget* w : std::initializer_list<QWidget*>{lblInstructions, lblHidden}) setForeColour(w, kCriteriaNavy);
    cmdOK = placedControl<QPushButton>(this, "cmdOK", 1410, 5820, 1515, 345);
    cmdOK->setText(QStringLiteral("OK"));
    cmdOK->setEnabled(false);
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 3360, 5820, 1515, 345);

    // currentRowChanged also fires for keyboard moves and for changes made by code, which is why
    // loading sets mblnBusy.
    connect(lstSingleSelection, &QListWidget::currentRowChanged, this,
            &frmSelectReportCriteria::lstSingleSelection_Click);
    // itemChanged fires for a tick set by code as well as by hand; Select all and De-select all
    // rely on this to reach the handler.
    connect(lstMultipleSelection, &QListWidget::itemChanged, this,
            &frmSelectReportCriteria::lstMultipleSelection_Click);
    connect(optSelectAll, &QRadioButton::clicked, this, &frmSelectReportCriteria::optSelectAll_Click);
    connect(optDeselectAll, &QRadioButton::clicked, this, &frmSelectReportCriteria::optDeselectAll_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectReportCriteria::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectReportCriteria::cmdCancel_Click);
}

void frmSelectReportCriteria::Form_Load() {
    optSelectAll->setText(criteriaPick("Select all", "Tout sélectionner"));
    optDeselectAll->setText(criteriaPick("De-select all", "Tout dé-sélectionner"));
    lblHidden->setText(criteriaPick("ATTENTION: Categories marqued with three asterisks (***) are HIDDEN categories of attendance!",
                            "ATTENTION: Les catégories marquées de trois astérisques (***) sont des catégories "
                            "DISSIMULÉES"));
    {
        WaitCursor hourglass;
        // The first flag set wins: with both a department and a group flag at -1, departments are
        // loaded, and cmdOK_Click resolves it the same way. With no mode at all, both lists stay
        // empty and OK stays disabled.
        if (gblnSelectOrganization == -1 || gblnScheduleOrganization == -1) LoadOrganizations();
        else if (gblnSelectDepartment == -1 || gblnScheduleDepartment == -1) LoadDepartments();
        else if (gblnSelectGroup == -1 || gblnScheduleGroup == -1) LoadGroups();
        else if (gblnSelectEmployee == -1) LoadEmployees();
        else if (pickers::CurrentCategoryMode() != CategoryMode::None) LoadCategories();
    }
    // Weekly variance hides the two buttons even when gblnSelectCategories is also -1.
    fraSelectDeselectAll->setVisible(gblnWeeklyVariance != -1 &&
                                     (gblnSelectCategories == -1 || gblnScheduleCategories == -1));
}

// Runs while the loaders still hold mblnBusy, so clearing the list does not reach the selection
// handler. The tick list is disabled but not emptied here; LoadCategories does that itself. The
// message comes last, once the controls are already off.
void frmSelectReportCriteria::ReadFailed(const QString& errorText) {
    // The list read so far would pass for a complete one: only Cancel stays.
    lstSingleSelection->clear();
    lstSingleSelection->setEnabled(false);
    lstMultipleSelection->setEnabled(false);
    fraSelectDeselectAll->setEnabled(false);
    cmdOK->setEnabled(false);
    ShowMessage(criteriaPick("ERROR:", "ERREUR:"), errorText, 0, 0);
}

// Common path of the four unit loaders, which differ in list, window and texts. On return no unit
// is chosen: mlSelectedID is 0 whether the read worked or failed.
void frmSelectReportCriteria::LoadUnits(UnitList list, DataWindow* window, const char* englishCaption,
                                        const char* frenchCaption, const char* englishInstructions,
                                        const char* frenchInstructions) {
    setWindowTitle(criteriaPick(englishCaption, frenchCaption));
    cmdCancel->setText(criteriaPick("Cancel", "Annuler"));
    lblInstructions->setText(criteriaPick(englishInstructions, frenchInstructions));
    mblnBusy = true;
    try {
        // A missing window is raised as a DaoError so that it ends in ReadFailed, like a failed
        // read.
        if (!window) throw dao::DaoError(dao::errObjectNotSet, QStringLiteral("Object variable not set"));
        for (const ListItem& item : pickers::ReadUnitList(window->datAbsence, list, gblnEnglish == -1)) {
            // Giving the list as parent appends the row and makes the list its owner, so the
            // pointer is not deleted here.
            auto* row = new QListWidgetItem(item.text, lstSingleSelection);
            // lstSingleSelection_Click reads the id back from this role.
            row->setData(Qt::UserRole, item.id);
        }
        lstSingleSelection->setCurrentRow(-1);
    } catch (const dao::DaoError& e) {
        ReadFailed(WithReadBusyNotice(e.text(), e.number()));
    }
    mblnBusy = false;
    mlSelectedID = 0;
}

void frmSelectReportCriteria::LoadOrganizations() {
    auto& c = pickers::callers();
    // The report flag is tested first, so the list is read through the reports window if both
    // flags are set; cmdOK_Click then answers the report as well.
    LoadUnits(UnitList::Organizations, gblnSelectOrganization == -1 ? c.reports.window : c.schedules.window,
              "Selecting an organization", "Sélection d'une organisation",
              "Select the organization for which you wish to generate a report from the following list",
              "Sélectionnez l'organisation pour laquelle vous souhaitez générer un rapport dans la liste ci-dessous");
}

void frmSelectReportCriteria::LoadDepartments() {
    auto& c = pickers::callers();
    LoadUnits(UnitList::Departments, gblnSelectDepartment == -1 ? c.reports.window : c.schedules.window,
              "Selecting a department", "Sélection d'un département",
              "Select the department for which you wish to generate a report from the following list",
              "Sélectionnez le département pour lequel vous souhaitez générer un rapport dans la liste ci-dessous");
}

void frmSelectReportCriteria::LoadGroups() {
    auto& c = pickers::callers();
    LoadUnits(UnitList::Groups, gblnSelectGroup == -1 ? c.reports.window : c.schedules.window, "Selecting a group",
              "Sélection d'un groupe",
              "Select the group for which you wish to generate a report from the following list",
              "Sélectionnez le groupe pour lequel vous souhaitez générer un rapport dans la liste ci-dessous");
}

// Employees have no schedule flag in Form_Load, so the reports window is the one source, and
// cmdOK_Click has just a report branch for them.
void frmSelectReportCriteria::LoadEmployees() {
    LoadUnits(UnitList::Employees, pickers::callers().reports.window, "Selecting an employee",
              "Sélection d'un(e) employé(e)",
              "Select the employee whose report you wish to generate from the following list",
              "Sélectionnez le nom de l'employé(e) pour lequel(laquelle) vous souhaitez générer un rapport dans la "
              "liste ci-dessous");
}

void frmSelectReportCriteria::LoadCategories() {
    // Done at load because cancelling does not touch the slots: this call is the last one the form
    // makes on them when the user backs out.
    pickers::ClearCategorySlots();
    // Kept for the dialog's life: the tick check and cmdOK_Click use this copy. In the unit modes
    // it stays None.
    categoryMode_ = pickers::CurrentCategoryMode();
    const pickers::CategoryCaptions captions = pickers::CategoryCaptionsFor(categoryMode_, gblnEnglish == -1);
    setWindowTitle(captions.window);
    cmdCancel->setText(captions.cancel);
    lblInstructions->setText(captions.instructions);
    auto& c = pickers::callers();
    // Order matters where flags overlap: weekly variance is tested before gblnSelectCategories, so
    // with both at -1 the variance window is read.
    DataWindow* window = gblnSelectRequestCategories == -1 ? c.mainWindow
                         : gblnWeeklyVariance == -1        ? c.variance.window
                         : gblnSelectCategories == -1      ? c.reports.window
                                                           : c.schedules.window;
    // Setting a row's flags, tick or data emits itemChanged, which would otherwise run the tick
    // handler during loading.
    mblnBusy = true;
    try {
        if (!window) throw dao::DaoError(dao::errObjectNotSet, QStringLiteral("Object variable not set"));
        // Row i of the tick list stands for categories_[i], and cmdOK_Click depends on it. Sorting
        // the rows, or skipping an item in the loop below, would return the wrong categories.
        categories_ = pickers::ReadCategoryList(window->datAbsence, gblnEnglish == -1);
        for (const ListItem& item : categories_) {
            auto* row = new QListWidgetItem(pickers::CategoryItemText(item, categoryMode_), lstMultipleSelection);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // The flag alone draws no box; a check state must be set for one to appear.
            row->setCheckState(Qt::Unchecked);
            row->setData(Qt::UserRole, item.id);
            // One hidden category is enough to show the notice, provided the mode marks hidden
            // ones.
            if (item.hidden && pickers::MarksHidden(categoryMode_)) lblHidden->show();
        }
    } catch (const dao::DaoError& e) {
        // Emptied together with the rows, so that the two stay matched.
        categories_.clear();
        lstMultipleSelection->clear();
        ReadFailed(WithReadBusyNotice(e.text(), e.number()));
    }
    lstMultipleSelection->show();
    mblnBusy = false;
}

// Losing the current row keeps the id chosen before; a new row replaces it.
void frmSelectReportCriteria::lstSingleSelection_Click() {
    if (mblnBusy) return;
    QListWidgetItem* item = lstSingleSelection->currentItem();
    if (!item) return;
    mlSelectedID = item->data(Qt::UserRole).toInt();
    cmdOK->setEnabled(true);
}

int frmSelectReportCriteria::TickedCount() const {
    int count = 0;
    for (int i = 0; i < lstMultipleSelection->count(); ++i)
        if (lstMultipleSelection->item(i)->checkState() == Qt::Checked) ++count;
    return count;
}

// A real change of state emits itemChanged and so runs lstMultipleSelection_Click, unless mblnBusy
// is set. Setting the state a row already has emits nothing.
void frmSelectReportCriteria::SetTick(QListWidgetItem* item, bool ticked) {
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void frmSelectReportCriteria::lstMultipleSelection_Click(QListWidgetItem* changed) {
    if (mblnBusy) return;
    // The changed row is already counted: with two ticked before, ticking another passes 3 to
    // TickRefusal.
    const int count = TickedCount();
    if (changed && changed->checkState() == Qt::Checked) {
        if (const auto refusal = pickers::TickRefusal(categoryMode_, count, gblnEnglish == -1)) {
            ShowMessage(criteriaPick("ERROR!", "ERREUR!"), *refusal, 0, 0);
            // Taking the refused tick back would call this handler again, so it is muted for that
            // one change.
            mblnBusy = true;
            SetTick(changed, false);
            mblnBusy = false;
        }
    }
    // Counted afresh, since a refusal may just have removed a tick.
    cmdOK->setEnabled(TickedCount() > 0);
}

// mblnBusy is left off on purpose of the check: each newly ticked row passes through
// lstMultipleSelection_Click as if ticked by hand, so the mode's refusal applies and a refused row
// ends up unticked.
void frmSelectReportCriteria::optSelectAll_Click() {
    for (int i = 0; i < lstMultipleSelection->count(); ++i) {
        QListWidgetItem* item = lstMultipleSelection->item(i);
        lstMultipleSelection->setCurrentItem(item);
        SetTick(item, true);
    }
}

// OK follows along through the handler: with three rows ticked the count runs 2, 1, 0, and OK goes
// off at 0.
void frmSelectReportCriteria::optDeselectAll_Click() {
    for (int i = 0; i < lstMultipleSelection->count(); ++i) {
        QListWidgetItem* item = lstMultipleSelection->item(i);
        lstMultipleSelection->setCurrentItem(item);
        SetTick(item, false);
    }
}

// Report modes take the id and the row's text, schedule modes the id alone. A null members pointer
// skips the write, and the dialog still closes as accepted.
void frmSelectReportCriteria::cmdOK_Click() {
    auto& c = pickers::callers();
    pickers::ReportMembers* report = c.reports.members;
    pickers::ScheduleMembers* schedule = c.schedules.members;
    const QString text = lstSingleSelection->currentItem() ? lstSingleSelection->currentItem()->text() : QString();
    if (gblnSelectOrganization == -1) {
        // The comma joins both assignments under the one if. The id is narrowed to 16 bits here,
        // so organisation ids have to stay within 32767.
        if (report) report->miOrganization = qint16(mlSelectedID), report->msOrganization = text;
    } else if (gblnScheduleOrganization == -1) {
        if (schedule) schedule->miOrganization = qint16(mlSelectedID);
    } else if (gblnSelectDepartment == -1) {
        if (report) report->mlDepartment = mlSelectedID, report->msDepartment = text;
    } else if (gblnScheduleDepartment == -1) {
        if (schedule) schedule->mlDepartment = mlSelectedID;
    } else if (gblnSelectGroup == -1) {
        if (report) report->mlGroup = mlSelectedID, report->msGroup = text;
    } else if (gblnScheduleGroup == -1) {
        if (schedule) schedule->mlGroup = mlSelectedID;
    } else if (gblnSelectEmployee == -1) {
        if (report) report->mlEmployee = mlSelectedID, report->msEmployee = text;
    } else if (categoryMode_ != CategoryMode::None) {
        // Collected in list order: with rows 0 and 2 ticked, the answer is categories_[0] followed
        // by categories_[2].
        std::vector<ListItem> ticked;
        for (int i = 0; i < lstMultipleSelection->count(); ++i)
            if (lstMultipleSelection->item(i)->checkState() == Qt::Checked) ticked.push_back(categories_[size_t(i)]);
        pickers::WriteCategoryAnswer(ticked);
    } else {
        return;  // no mode: the window stays open
    }
    accept();
}

// reject() is not overridden in this class, so the callers' members keep the values they had.
void frmSelectReportCriteria::cmdCancel_Click() { reject(); }

// Loading comes before showing, so a failed read is told before the window opens. The picker is
// gone on return; callers find the answer in their members or the category slots.
void frmSelectReportCriteria::Ask(QWidget* parent) {
    frmSelectReportCriteria picker(parent);
    picker.Form_Load();
    ui::prompter().showModal(picker);
}
