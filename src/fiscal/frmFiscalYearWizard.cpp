/*
 * Builds and drives the wizard for a new fiscal year, from admission to creation. cmdNext_Click
 * does the work of the coming step (a check, a read or the creation) and advances miStep only when
 * that succeeds. Ticks live in the list widgets; ListClicked derives the exclusions from them and
 * raises the reload flags of whatever depends on them, which LoadStepList and LoadEntitlements
 * consult on arrival. Form_Load must run before Form_Activate. CreationOrderOfChoices gathers
 * widgets and grid into one order, used by both the summary and FINISH.
 */
#include "fiscal/frmFiscalYearWizard.h"

#include "fiscal/FiscalYearCreation.h"
#include "fiscal/FiscalYearWizardTexts.h"
#include "fiscal/WizardFrames.h"
#include "ui/FlexGrid.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"
#include "ui/OneLineText.h"
#include "ui/PendingSave.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <algorithm>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace modCommon;

namespace {

const QColor kWizardDarkBlue = designColour(0x800000);

// Rebuilds a list from loaded items, dropping what it held, ticks included. The id goes under
// Qt::UserRole, where listItemsOf looks for it, so both must agree on that role.
void fillWizardList(QListWidget* list, const fiscal::TickList& items) {
    const QSignalBlocker quiet(list);  // ticks a loader sets are not clicks
    list->clear();
    for (const fiscal::ListItem& i : items) {
        auto* item = new QListWidgetItem(i.text, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(i.ticked ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, i.id);
    }
    if (list->count() > 1) list->scrollToTop();
}

// Reads a widget back into the form the loaders use, in list order. Nothing is cached: the caller
// gets the ticks as they stand at the moment of the call, and an empty list gives an empty result.
fiscal::TickList listItemsOf(const QListWidget* list) {
    fiscal::TickList items;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        items.push_back({item->data(Qt::UserRole).toInt(), item->text(), item->checkState() == Qt::Checked});
    }
    return items;
}

} // namespace

// Only the controls are made here; texts and the connection wait for Form_Load, data for
// Form_Activate. The window flags ask for a title bar without a close button.
frmFiscalYearWizard::frmFiscalYearWizard(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      DataWindow(QStringLiteral("frmFiscalYearWizard")) {
    setObjectName(QStringLiteral("frmFiscalYearWizard"));
    BuildWindow();
}

// Creates the controls of all eight steps at once, each step on its own frame; ShowStep later only
// switches which frame is visible. Index s holds step s + 1 in the arrays, so fraStep[6] is step
// 7.
void frmFiscalYearWizard::BuildWindow() {
    fiscal::ShapeWizardWindow(this, 8130);
    for (int s = 0; s < 8; ++s) {
        const fiscal::WizardStep step = fiscal::PlaceWizardStep(this, s + 1, 2);
        QFrame* f = step.frame;
        fraStep[size_t(s)] = f;
        imgStep[size_t(s)] = step.picture;
        // After the first step the picture names lag by one: step 1 has imgStep1, step 2 has
        // Image1 and step 8 has Image7.
        imgStep[size_t(s)]->setObjectName(s == 0 ? QStringLiteral("imgStep1") : QStringLiteral("Image%1").arg(s));
        lblTitle[size_t(s)] = step.title;
        lblTitle[size_t(s)]->setWordWrap(true);
        auto label = [&](const char* name, int top, int height, double points) {
            QLabel* l = placedControl<QLabel>(f, name, 2085, top, 5985, height);
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            setForeColour(l, kWizardDarkBlue);
            setDesignFont(l, points, true);
            return l;
        };
        // The name is passed empty because the real one contains the step number and is set right
        // after.
        lblDescription[size_t(s)] = label("", 510, 435, 9.75);
        lblDescription[size_t(s)]->setObjectName(QStringLiteral("lblStep%1_Description").arg(s + 1));
        // The height stops short of what lies below: on step 1 the text ends at 1050 + 3615 =
        // 4665, above the name area at 4800; on the others at 1050 + 2055 = 3105, above the box at
        // 3210.
        lblDetails[size_t(s)] = label("", 1050, s == 0 ? 3615 : 2055, 8.25);
        lblDetails[size_t(s)]->setObjectName(QStringLiteral("lblStep%1_Details").arg(s + 1));
        lblDetails[size_t(s)]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (s > 0) {
            // The box frames the control placed later at 120, 3270 with size 7905 by 2565, leaving
            // 60 on each side: the control ends at 5835 and the box at 5895. Moving one means
            // moving the other.
            QFrame* box = placedControl<QFrame>(f, "shpBorder", 60, 3210, 8025, 2685);
            box->setFrameShape(QFrame::Box);
        }
    }
    QFrame* f1 = fraStep[0];
    QFrame* nameArea = placedControl<QFrame>(f1, "shpFiscalYearName", 90, 4800, 7995, 975);
    nameArea->setFrameShape(QFrame::Box);
    lblFiscalYearName = placedControl<QLabel>(f1, "lblFiscalYearName", 150, 4920, 2800, 315);
    txtFiscalYearName = placedControl<QLineEdit>(f1, "txtFiscalYearName", 3000, 4920, 5025, 315);
    txtFiscalYearName->setMaxLength(255);
    lblStartDate = placedControl<QLabel>(f1, "lblStartDate", 150, 5310, 1935, 315);
    lblStartDate_Display = placedControl<QLabel>(f1, "lblStartDate_Display", 2130, 5310, 1965, 315);
    lblEndDate = placedControl<QLabel>(f1, "lblEndDate", 4140, 5310, 1875, 315);
    lblEndDate->setAlignment(Qt::AlignCenter);
    lblEndDate_Display = placedControl<QLabel>(f1, "lblEndDate_Display", 6060, 5310, 1965, 315);
    for (QLabel* l : {lblStartDate_Display, lblEndDate_Display}) {
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
    }
    for (QLabel* l : {lblFiscalYearName, lblStartDate, lblEndDate}) setForeColour(l, kWizardDarkBlue);
    // textChanged also fires when code sets the text, so the step is checked to leave Next alone
    // outside step 1.
    connect(txtFiscalYearName, &QLineEdit::textChanged, this, [this](const QString& name) {
        // A name of blanks only would be stored empty.
        if (miStep == 1) cmdNext->setEnabled(!name.trimmed().isEmpty());
    });

    const char* lists[] = {"lstOrganizations", "lstDepartments", "lstGroups", "lstEmployees", "lstCategories"};
    // Addresses of the members, so that one loop can create the lists and store them. List i goes
    // on frame i + 1: lstOrganizations on step 2, up to lstCategories on step 6.
    QListWidget** targets[] = {&lstOrganizations, &lstDepartments, &lstGroups, &lstEmployees, &lstCategories};
    for (int i = 0; i < 5; ++i) {
        QListWidget* list = placedControl<QListWidget>(fraStep[size_t(i + 1)], lists[i], 120, 3270, 7905, 2565);
        *targets[i] = list;
        // One click on a check box can raise both signals and so call ListClicked twice. The
        // second call gives the same result, because it works from the whole list and not from a
        // difference.
        connect(list, &QListWidget::itemChanged, this, [this, list] { ListClicked(list); });
        connect(list, &QListWidget::itemClicked, this, [this, list] { ListClicked(list); });
    }

    flxEntitlements = placedControl<ui::FlexGrid>(fraStep[6], "flxEntitlements", 120, 3270, 7905, 2565);
    txtEntitlement_Hours = placedControl<QLineEdit>(fraStep[6], "txtEntitlement_Hours", 0, 0, 600, 255);
    txtEntitlement_Minutes = placedControl<QLineEdit>(fraStep[6], "txtEntitlement_Minutes", 0, 0, 600, 255);

    txtSummary = placedControl<QPlainTextEdit>(fraStep[7], "txtSummary", 120, 3270, 7905, 2565);
    txtSummary->setReadOnly(true);
    setForeColour(txtSummary, kWizardDarkBlue);
    // Has the same rectangle as txtSummary, so the progress text takes the summary's place while
    // SetBusy shows it.
    txtProgress = fiscal::PlaceProgressBox(fraStep[7], 120, 3270, 7905, 2565, designColour(0x0000C0));

    const fiscal::WizardButtons buttons = fiscal::PlaceWizardButtons(this);
    cmdPrintReport = buttons.printReport;
    cmdPrevious = buttons.previous;
    cmdNext = buttons.next;
    cmdCancel = buttons.cancel;
    // Must come after the two editors have been created above.
    SetUpEditors();
}

// The caption of Next depends on miStep, so miStep has to be set first. Later changes of that
// caption are made by cmdNext_Click and cmdPrevious_Click as step 8 is entered and left.
void frmFiscalYearWizard::LoadCaptions() {
    const fiscal::WizardCaptions c = fiscal::WizardCaptionTexts();
    setWindowTitle(c.window);
    cmdCancel->setText(c.cancel);
    cmdNext->setText(miStep == 8 ? c.finish : c.next);
    cmdPrevious->setText(c.previous);
    cmdPrintReport->setText(c.printReport);
    lblFiscalYearName->setText(c.fiscalYearName);
    lblStartDate->setText(c.startDate);
    lblEndDate->setText(c.endDate);
}

void frmFiscalYearWizard::Form_Load() {
    ConnectToDatabase();
    SetGrid();
    miStep = 1;
    LoadCaptions();
    ShowStep(1);
    // No name has been typed yet; the textChanged handler enables Next once there is one.
    cmdNext->setEnabled(false);
    cmdPrevious->setEnabled(false);
    cmdCancel->setEnabled(true);
}

// Admits or refuses the creation, then fills the dates of step 1 and the list of step 2. Once
// admitted, a further call returns at once, so the organisations are not read again over the
// user's ticks.
bool frmFiscalYearWizard::Form_Activate() {
    if (mblnNewYearAllowed == -1) return true;
    // The window asks itself who may create a year, whoever opened it.
    std::optional<fiscal::CreationMessage> refusal;
    // The user is checked first: anyone but ADMIN gets that message even when the year is closed
    // as well. Neither check reads the database.
    if (gsUserName != QLatin1String("ADMIN"))
        refusal = fiscal::AdministratorOnlyMessage(gsAdministratorName);
    else if (glFiscalYearClosedDate != 0)
        refusal = fiscal::ClosedYearMessage(gsFiscalYear);
    bool admitted = !refusal;
    if (refusal) {
        ShowMessage(refusal->title, refusal->text, 0, 0);
    } else {
        // ShowReadError returns true for a read that did not throw, even one that ended in a
        // refusal, so mblnCreationRefused is needed to tell an admission from a refusal.
        admitted = ShowReadError([&] {
            const fiscal::Admission a = fiscal::AdmitNewFiscalYear(gdbDatabase, giFiscalYear);
            mlNewYearStartDate = a.startDate;
            mlNewYearEndDate = a.endDate;
            if (a.refusal) {
                ShowMessage(a.refusal->title, a.refusal->text, 0, 0);
                mblnCreationRefused = -1;
                return;
            }
            lblStartDate_Display->setText(fiscal::DisplayDate(a.startDate));
            lblEndDate_Display->setText(fiscal::DisplayDate(a.endDate));
            mblnIgnoreEvents = -1;
            fillWizardList(lstOrganizations, fiscal::LoadOrganizations(gdbDatabase, giFiscalYear));
            mblnIgnoreEvents = 0;
            mblnNewYearAllowed = -1;
        }) && mblnCreationRefused == 0;
    }
    if (!admitted) {
        ResetVariables();
        DisconnectFromDatabase();
        // The base class is named on purpose: this class's own reject goes through
        // cmdCancel_Click, which would do the cleaning up a second time.
        QDialog::reject();
        return false;
    }
    // With every flag raised, the first arrival at each later step reads its data. The
    // organisations have no flag, as they were loaded just above.
    mblnReloadDepartments = mblnReloadEmployeeList = mblnReloadEntitlements = mblnReloadGroups = mblnLoadCategories = -1;
    return true;
}

// A read that fails shows its error; the caller stays where it was.
bool frmFiscalYearWizard::ShowReadError(const std::function<void()>& read) {
    // Only dao::DaoError is caught; other exceptions pass through to the caller. A throw skips the
    // rest of the read, so loaders lower their reload flag after filling: when a read fails, the
    // flag is still up and the next attempt reads again.
    try {
        read();
        return true;
    } catch (const dao::DaoError& e) {
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    WithReadBusyNotice(Tr("The following error has occurred:", "L'erreur suivante est survenue:") +
                                           QStringLiteral("\r\n\r\n") + e.text(),
                                       e.number()),
                    0, 0);
        return false;
    }
}

// Sets the texts at each showing, because they are built from the typed name, which may have
// changed since the last visit. Steps count from 1 to 8, the arrays from 0 to 7.
void frmFiscalYearWizard::ShowStep(int step) {
    const fiscal::StepTexts t = fiscal::WizardStepTexts(step, gsFiscalYear, txtFiscalYearName->text());
    lblTitle[size_t(step - 1)]->setText(t.title);
    lblDescription[size_t(step - 1)]->setText(t.description);
    lblDetails[size_t(step - 1)]->setText(t.details);
    // A step out of view is hidden, so it takes neither focus nor input.
    for (int s = 0; s < 8; ++s) fraStep[size_t(s)]->setVisible(s == step - 1);
}

// Steps 1, 7 and 8 have no tick list, so a caller must be ready for null.
QListWidget* frmFiscalYearWizard::listOfStep(int step) const {
    switch (step) {
    case 2: return lstOrganizations;
    case 3: return lstDepartments;
    case 4: return lstGroups;
    case 5: return lstEmployees;
    case 6: return lstCategories;
    default: return nullptr;
    }
}

// Fills the list of the step about to be shown. False means the read failed and the step must not
// be entered.
bool frmFiscalYearWizard::LoadStepList(int step) {
    return ShowReadError([&] {
        switch (step) {
        case 3:
            // A lowered flag means no earlier choice this list depends on has changed, so the list
            // and the user's ticks are kept when going back and forth.
            if (mblnReloadDepartments == 0) return;
            fillWizardList(lstDepartments, fiscal::LoadDepartments(gdbDatabase, listItemsOf(lstOrganizations)));
            // The exclusions belonged to the list just replaced. They are dropped only after the
            // load has succeeded, so a failed read leaves list and exclusions matching.
            excluded.mlExcludedDepartments.clear();
            mblnReloadDepartments = 0;
            break;
        case 4:
            if (mblnReloadGroups == 0) return;
            fillWizardList(lstGroups, fiscal::LoadGroups(gdbDatabase, listItemsOf(lstDepartments)));
            excluded.mlExcludedGroups.clear();
            mblnReloadGroups = 0;
            break;
        case 5: {
            if (mblnReloadEmployeeList == 0) return;
            WaitCursor wait;
            excluded.mlExcludedEmployees.clear();
            // Without active employees the step is still entered, as the read did not fail, but
            // Next stays off. The flag also stays up, so the count is taken again at the next
            // arrival; cmdPrevious_Click turns Next on again.
            if (fiscal::CountActiveEmployees(gdbDatabase, giFiscalYear) == 0) {
                cmdNext->setEnabled(false);
                return;
            }
            // Departments and groups are loaded from the ticks of the list before them; employees
            // are filtered by the exclusions of all three earlier lists, so ListClicked must have
            // kept those current.
            fillWizardList(lstEmployees, fiscal::LoadEmployees(gdbDatabase, giFiscalYear, excluded.mlExcludedOrganizations,
                                                         excluded.mlExcludedDepartments, excluded.mlExcludedGroups));
            mblnReloadEmployeeList = 0;
            break;
        }
        case 6:
            if (mblnLoadCategories == 0) return;
            fillWizardList(lstCategories, fiscal::LoadCategories(gdbDatabase, giFiscalYear));
            // ListClicked never raises this flag again, so after one successful load the
            // categories and their ticks survive changes in the other lists.
            mblnLoadCategories = 0;
            break;
        default: break;
        }
    });
}

// Takes over the ticks of one list and marks what depends on it as stale. The chain runs from
// organisations to departments, groups and employees: a change at departments raises the flags of
// groups and employees, a change at employees or categories reloads no list.
void frmFiscalYearWizard::ListClicked(QListWidget* list) {
    const fiscal::TickList items = listItemsOf(list);
    const std::vector<qint32> unticked = fiscal::UntickedIds(items);
    if (list == lstOrganizations) {
        excluded.mlExcludedOrganizations = unticked;
        if (mblnIgnoreEvents == 0) NextFollowsOrganizations();
        mblnReloadDepartments = mblnReloadGroups = mblnReloadEmployeeList = -1;
    } else if (list == lstDepartments) {
        excluded.mlExcludedDepartments = unticked;
        mblnReloadGroups = mblnReloadEmployeeList = -1;
    } else if (list == lstGroups) {
        excluded.mlExcludedGroups = unticked;
        mblnReloadEmployeeList = -1;
    } else if (list == lstEmployees) {
        excluded.mlExcludedEmployees = unticked;
    } else {
        excluded.mlExcludedCategories = unticked;
    }
    // Every list affects the entitlements, so the grid is rebuilt at the next arrival at step 7,
    // and hours edited there before are given up.
    mblnReloadEntitlements = -1;
    mblnEntitlementsModified = 0;
}

// The switch is on the step being entered, not the one being left. miStep changes only below it,
// so a failed check or read leaves the user where they were.
void frmFiscalYearWizard::cmdNext_Click() {
    // The creation lets events be processed while it runs, so a click can arrive in the middle of
    // it.
    if (busy_) return;
    const int from = miStep;
    if (from == 7) {
        // A change still in the editors goes into its row first.
        if (mblnEditorChanged == -1) WriteBackEditedRow();
        HideEditors();
    }
    bool ok = true;
    switch (from + 1) {
    case 2: {
        // A pasted TAB or line break would show as a gap wherever the name is shown.
        ui::MakeOneLine(txtFiscalYearName);
        bool unique = false;
        ok = ShowReadError([&] { unique = fiscal::IsFiscalYearNameUnique(gdbDatabase, txtFiscalYearName->text()); });
        // When the read itself failed, unique is still false; testing ok first keeps the message
        // about a used name from following the error message.
        if (ok && !unique) {
            const fiscal::CreationMessage m = fiscal::NameUsedMessage();
            ShowMessage(m.title, m.text, 0, 0);
            ok = false;
        }
        break;
    }
    case 3: case 4: case 5: case 6: ok = LoadStepList(from + 1); break;
    case 7: ok = LoadEntitlements(); break;
    case 8: ok = WriteSummary(); break;
    // FINISH has no step to move to: the creation closes the wizard itself or leaves it at step 8.
    case 9: GenerateNewFiscalYear(); return;
    default: break;
    }
    if (!ok) {
        if (from == 1) txtFiscalYearName->setFocus();
        return;
    }
    miStep = qint16(from + 1);
    cmdPrevious->setEnabled(true);
    // Only step 2 sets Next here. Turning it on for every step would undo LoadStepList, which has
    // just turned it off when there are no active employees.
    if (miStep == 2) NextFollowsOrganizations();
    if (miStep == 8) {
        cmdPrintReport->show();
        cmdNext->setText(fiscal::WizardCaptionTexts().finish);
    }
    ShowStep(miStep);
}

// A year without an organisation would hold nobody who could log in to it:
// step 2 is left only with one ticked, however it was reached.
void frmFiscalYearWizard::NextFollowsOrganizations() {
    cmdNext->setEnabled(!fiscal::TickedIds(listItemsOf(lstOrganizations)).empty());
}

// Going back reads nothing and asks nothing. An edit still open in the grid is written to its row,
// as in cmdNext_Click.
void frmFiscalYearWizard::cmdPrevious_Click() {
    if (busy_ || miStep <= 1) return;
    if (miStep == 7) {
        if (mblnEditorChanged == -1) WriteBackEditedRow();
        HideEditors();
    }
    miStep = qint16(miStep - 1);
    // Next may have been off on the step being left, so it is set afresh: on step 1 it follows the
    // name, on step 2 the ticks, elsewhere it is on.
    cmdNext->setEnabled(miStep > 1 || !txtFiscalYearName->text().trimmed().isEmpty());
    cmdPrevious->setEnabled(miStep > 1);
    if (miStep == 2) NextFollowsOrganizations();
    // Reached only from step 8, so this takes back what cmdNext_Click did on entering it.
    if (miStep == 7) {
        cmdPrintReport->hide();
        cmdNext->setText(fiscal::WizardCaptionTexts().next);
    }
    ShowStep(miStep);
}

void frmFiscalYearWizard::cmdCancel_Click() {
    if (busy_) return;
    // A creation not known ends as a creation does when it is found made.
    if (ui::SettleBeforeForgetting<KeptCreation>(
            pending_, [] { return gdbDatabase; }, gblnEnglish == -1,
            [this](const KeptCreation& kept, const QString& note) { CreationFoundMade(kept, note); }))
        return;
    ResetVariables();
    DisconnectFromDatabase();
    QDialog::reject();
}

// Qt calls this on Escape, which thus passes the same checks as the Cancel button. cmdCancel_Click
// ends in QDialog::reject, not in this one, or the two would call each other without end.
void frmFiscalYearWizard::reject() { cmdCancel_Click(); }

bool frmFiscalYearWizard::WriteSummary() {
    return ShowReadError([&] {
        const fiscal::YearCounts found = fiscal::ReadYearCounts(gdbDatabase, giFiscalYear);
        const fiscal::CreationOrder order = CreationOrderOfChoices();
        // These counts are kept as the summary shows them, because GenerateNewFiscalYear puts them
        // into its order.
        miExpectedOrganizations = order.expectedOrganizations;
        mlExpectedDepartments = order.expectedDepartments;
        mlExpectedGroups = order.expectedGroups;
        mlExpectedEmployees = order.expectedEmployees;
        mlExpectedCategories = order.expectedCategories;
        qint64 modified = 0;
        // Counts the rows marked as edited, whatever their hours: three red rows in the grid give
        // 3, even if one was set back to its old value.
        for (const fiscal::EntitlementWorkRow& r : order.entitlements) modified += r.edited ? 1 : 0;
        txtSummary->setPlainText(fiscal::SummaryText(found, order, modified, gsFiscalYear, txtFiscalYearName->text()));
    });
}

// Reads everything from the controls at the time of the call. The expected counts are simply the
// numbers of ticked items; GenerateNewFiscalYear replaces them with those of the summary.
fiscal::CreationOrder frmFiscalYearWizard::CreationOrderOfChoices() const {
    fiscal::CreationOrder order;
    order.typedName = txtFiscalYearName->text();
    order.startDate = mlNewYearStartDate;
    order.endDate = mlNewYearEndDate;
    order.organizations = fiscal::TickedIds(listItemsOf(lstOrganizations));
    order.departments = fiscal::TickedIds(listItemsOf(lstDepartments));
    order.groups = fiscal::TickedIds(listItemsOf(lstGroups));
    order.employees = fiscal::TickedIds(listItemsOf(lstEmployees));
    order.categories = fiscal::TickedIds(listItemsOf(lstCategories));
    order.expectedOrganizations = qint16(order.organizations.size());
    order.expectedDepartments = qint32(order.departments.size());
    order.expectedGroups = qint32(order.groups.size());
    order.expectedEmployees = qint32(order.employees.size());
    order.expectedCategories = qint32(order.categories.size());
    order.entitlements = GridEntitlements();
    order.entitlementsReadAt = entitlementsReadAt_;
    return order;
}

// busy_ stops the click handlers and Escape, which do not depend on a button being enabled;
// disabling the controls shows the user the same.
void frmFiscalYearWizard::SetBusy(bool busy) {
    busy_ = busy;
    for (QWidget* w : {static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdNext),
                       static_cast<QWidget*>(cmdPrevious), static_cast<QWidget*>(cmdPrintReport),
                       static_cast<QWidget*>(fraStep[7])})
        w->setEnabled(!busy);
    txtProgress->setVisible(busy);
}

// Runs the creation for the choices as they stand. Every outcome but a completed one leaves the
// wizard open with its choices, so FINISH can be pressed again.
void frmFiscalYearWizard::GenerateNewFiscalYear() {
    miStep = 8;
    fiscal::CreationOrder order = CreationOrderOfChoices();
    // The order carries the counts the user has read on the summary, not the ones just recounted.
    order.expectedOrganizations = miExpectedOrganizations;
    order.expectedDepartments = mlExpectedDepartments;
    order.expectedGroups = mlExpectedGroups;
    order.expectedEmployees = mlExpectedEmployees;
    order.expectedCategories = mlExpectedCategories;
    // The last FINISH could not tell whether the year was created: it is
    // read back first, so no year is told as another's or made twice.
    if (ui::SettleEarlierSave<KeptCreation>(
            pending_, [] { return gdbDatabase; }, {0, order}, gblnEnglish == -1,
            [this](const KeptCreation& kept, const QString& note) { CreationFoundMade(kept, note); }))
        return;
    fiscal::FiscalYearCreation run(gdbDatabase);
    // The text would not be repainted during the run without processing events, and those events
    // are why SetBusy must be on by then.
    run.onProgress = [this](const QString& text) {
        txtProgress->setPlainText(text);
        QCoreApplication::processEvents();
    };
    run.onBatch = [] { QCoreApplication::processEvents(); };
    fiscal::CreationResult result;
    {
        std::unique_ptr<WaitCursor> wait;
        // Wait cursor and lock begin only when the run reports its start. The callback refers to
        // wait, which ends with this block, so it must not be called after it.
        run.onStarted = [this, &wait] {
            wait = std::make_unique<WaitCursor>();
            SetBusy(true);
        };
        result = run.GenerateNewFiscalYear(order);
        SetBusy(false);
    }
    // Kept before the outcome is looked at, so that the next FINISH or Cancel can settle it.
    if (run.notKnown) pending_.Keep(*run.notKnown, {run.miNewFiscalYear, order});
    if (result.outcome != fiscal::CreationOutcome::Completed) return;
    ResetVariables();
    QDialog::accept();
}

// Compares the choices alone. The year, the expected counts and the time of the grid read are left
// out, so pressing FINISH again with nothing changed still matches. Ids and rows must agree in
// order as well as content, and lists of different length are unequal.
bool frmFiscalYearWizard::KeptCreation::operator==(const KeptCreation& other) const {
    const fiscal::CreationOrder& a = order;
    const fiscal::CreationOrder& b = other.order;
    const auto sameRow = [](const fiscal::EntitlementWorkRow& x, const fiscal::EntitlementWorkRow& y) {
        return x.employeeId == y.employeeId && x.categoryId == y.categoryId && x.hours() == y.hours() &&
               x.carryOver == y.carryOver && x.active == y.active;
    };
    return a.typedName == b.typedName && a.startDate == b.startDate && a.endDate == b.endDate &&
           a.organizations == b.organizations && a.departments == b.departments && a.groups == b.groups &&
           a.employees == b.employees && a.categories == b.categories &&
           std::equal(a.entitlements.begin(), a.entitlements.end(), b.entitlements.begin(), b.entitlements.end(),
                      sameRow);
}

// Ends the wizard as a success, with the year and name of the kept order and not those now on
// screen.
void frmFiscalYearWizard::CreationFoundMade(const KeptCreation& kept, const QString& note) {
    fiscal::CreationCompleted(kept.year, kept.order.typedName, note);
    ResetVariables();
    QDialog::accept();
}

// Returns the public state to its starting values, so a later Form_Activate would ask for
// admission again. The controls, workRows_, busy_ and pending_ are not touched.
void frmFiscalYearWizard::ResetVariables() {
    miStep = 0;
    mblnCreationRefused = mblnIgnoreEvents = mblnNewYearAllowed = 0;
    mlNewYearStartDate = mlNewYearEndDate = 0;
    mblnReloadDepartments = mblnReloadGroups = mblnReloadEmployeeList = mblnReloadEntitlements = 0;
    mblnLoadCategories = mblnEntitlementsModified = 0;
    miEditedRow = miEditedColumn = 0;
    mblnEditorChanged = 0;
    msngEntitlementOnOpen = 0;
    msEditorTextOnFocus.clear();
    miExpectedOrganizations = 0;
    mlExpectedDepartments = mlExpectedGroups = mlExpectedEmployees = mlExpectedCategories = 0;
    excluded = {};
}

int fiscal::ShowFiscalYearWizard(QWidget* parent) {
    frmFiscalYearWizard wizard(parent);
    // Loading comes first because the admission reads through the connection and fills controls. A
    // refusal has already been shown and the window closed, so the modal loop is never entered.
    wizard.Form_Load();
    if (!wizard.Form_Activate()) return QDialog::Rejected;
    return ui::prompter().showModal(wizard);
}
