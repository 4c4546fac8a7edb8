// Menus and tools taken out of reach while the window works, and put back
// by the user's rights, the displayed year and the display mode. Every item
// is set from its rule on each call, on and off, so nothing stays enabled
// from an earlier year or user.
#include "main/frmMain.h"

#include "core/Rights.h"
#include "core/modCommon.h"
#include "main/MainCalendar.h"
#include "main/MainMenuTable.h"
#include "main/MenuCommands.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace modCommon;

namespace {
const char* const kTopMenus[] = {"mnuFile", "mnuReports", "mnuSchedule", "mnuSpecial", "mnuHelp"};
}

void frmMain::DeactivateAllControls() {
    for (const char* name : kTopMenus) menuItem(QLatin1String(name))->setEnabled(false);
    for (QLabel* tool : {imgApprove, imgCreateMultiple, imgCreateSingle, imgCreateConsecutive, imgModify, imgRemove,
                         imgSubmit, imgUpdateSelection})
        SetToolShown(tool, false);
    for (QWidget* w : {static_cast<QWidget*>(cmdNextYear), static_cast<QWidget*>(cmdPreviousYear),
                       static_cast<QWidget*>(cmdQuit), static_cast<QWidget*>(cboCategories)})
        w->setEnabled(false);
    // The legend filters as the combo does: out of reach with it, so that a
    // waiting tool's marked days stay those the grid shows.
    if (calendar) calendar->fraLegend->setEnabled(false);
    // A running tool keeps its picture in view.
    if (mblnMultipleDatesMode && gblnSubmitMode != -1 && gblnRemoveMode != -1) SetToolShown(imgCreateMultiple, true);
    if (gblnSubmitMode == -1) SetToolShown(imgSubmit, true);
    if (gblnRemoveMode == -1) {
        SetToolShown(imgRemove, true);
        SetToolShown(imgSubmit, false);
    }
}

void frmMain::ActivateAllowedControls() {
    for (const char* name : kTopMenus) menuItem(QLatin1String(name))->setEnabled(true);
    if (mblnMultipleDatesMode || mblnSingleDateMode) return;

    using rights::Module;
    const bool open = rights::YearOpen();
    const bool admin = rights::IsAdministrator();
    auto enable = [this](const char* name, bool on) { menuItem(QLatin1String(name))->setEnabled(on); };
    auto show = [this](const char* name, bool on) { menuItem(QLatin1String(name))->setVisible(on); };

    enable("mnuFileOrganizations", rights::MayMaintain(Module::Organizations));
    enable("mnuFileDepartments", rights::MayMaintain(Module::Departments));
    enable("mnuFileGroups", rights::MayMaintain(Module::Groups));
    enable("mnuFileEmployees", rights::MayMaintain(Module::Employees));
    enable("mnuFileCategories", rights::MayMaintain(Module::Categories));
    enable("mnuFileEntitlements", rights::MayMaintain(Module::Entitlements));
    for (const char* item : {"mnuSpecialExportEmployee", "mnuSpecialImportEmployee", "mnuSpecialBatchUpdates"}) {
        enable(item, rights::MayMaintain(Module::Employees));
        show(item, admin);
    }
    show("mnuSpecialDash2", admin);

    // Report scopes: the report right and the scope's read right; the cost
    // family follows the employees module and the read rights instead (its
    // handler asks for the report right when the item is used).
    const Int16 reads[] = {giGlobalLevelRead, giOrganizationLevelRead, giDepartmentLevelRead, giGroupLevelRead,
                           giSelfLevelRead};
    for (const mainwin::ReportFamily& family : mainwin::ReportFamilies()) {
        if (family.costFamily) {
            enable(family.item, giAccessToEmployeesModule == 1);
            for (int s = 0; s < 5; ++s)
                enable(family.scopeItems[s], giAccessToEmployeesModule == 1 && reads[s] == 1);
            continue;
        }
        for (int s = 0; s < 4; ++s) enable(family.scopeItems[s], giCanGenerateReports == 1 && reads[s] == 1);
    }
    const char* schedules[] = {"mnuSchedule_Global", "mnuSchedule_Org", "mnuSchedule_Dept", "mnuSchedule_Group"};
    for (int s = 0; s < 4; ++s) enable(schedules[s], giCanGenerateReports == 1 && reads[s] == 1);

    // Tools.
    const bool someCreate = giSelfLevelCreate == 1 || giGroupLevelCreate == 1 || giDepartmentLevelCreate == 1 ||
                            giOrganizationLevelCreate == 1 || giGlobalLevelCreate == 1;
    const bool someModify = giSelfLevelModify == 1 || giGroupLevelModify == 1 || giDepartmentLevelModify == 1 ||
                            giOrganizationLevelModify == 1 || giGlobalLevelModify == 1;
    const bool records = gblnShowApproved != 0;
    SetToolShown(imgApprove, giIsAuthorizedToApprove == 1 && open);
    SetToolShown(imgCreateSingle, someCreate && open && records);
    SetToolShown(imgCreateMultiple, someCreate && open && records);
    SetToolShown(imgCreateConsecutive, someCreate && open && records && glEmployee != 0);
    SetToolShown(imgModify, someModify && open && records);
    // In the pending-requests view the remove tool is offered on the user's
    // own calendar only, compared by record id.
    SetToolShown(imgRemove, records ? someModify && open : (open && glEmployee > 0 && glEmployee == glUserID));
    SetToolShown(imgSubmit, giSelfLevelCreate == 0 && open);
    SetToolShown(imgUpdateSelection, giGroupLevelRead == 1 || giDepartmentLevelRead == 1 ||
                                         giOrganizationLevelRead == 1 || giGlobalLevelRead == 1);
    enable("mnuFilePrintRequest", glEmployee > 0 && giOrganization != 0);

    cmdNextYear->setEnabled(giNextFiscalYear > 0);
    cmdPreviousYear->setEnabled(giPreviousFiscalYear > 0);

    // Administrator items.
    show("mnuFileDatabaseLocation", admin);
    for (const char* item : {"mnuSpecialFiscalYearArchive", "mnuSpecialFiscalYearClose", "mnuSpecialFiscalYearRename",
                             "mnuSpecialUpdateAdminInfo", "mnuReportsFluctuation"})
        enable(item, admin);
    enable("mnuSpecialFiscalYearCreate", admin && open);
    enable("mnuFileHolidays", admin && open);

    cmdQuit->setEnabled(true);
    cboCategories->setEnabled(true);
    if (calendar) calendar->fraLegend->setEnabled(true);
    DisableItemsWithoutWindow();
}

void frmMain::DisableItemsWithoutWindow() {
    for (auto it = menuItems_.cbegin(); it != menuItems_.cend(); ++it)
        if (!mainwin::ItemHasWindow(it.key())) it.value()->setEnabled(false);
}
