// The File menu's unit items open the organisation, department and group
// windows themselves, with the main window's timer work suspended while
// they are open.
#include "main/MainWindowFixture.h"

#include <QDialog>

using namespace modCommon;

namespace {

// Adds nothing to MainWindowTest; the separate name lets the macro at the end of the file run this
// suite by itself.
class UnitWindowMenusTest : public MainWindowTest {};

TEST_P(UnitWindowMenusTest, EachItemShowsItsWindowWhileTheTimerWorkIsSuspended) {
    const qint16 year = addYear("2026", 46023, 46387);
    giFiscalYear = year;
    gsFiscalYear = "2026";
    logIn(addEmployee(year, "JDOE",
                      {"AccessToOrganizationsModule", "AccessToDepartmentsModule", "AccessToGroupsModule"}, 1, 2, 3),
          "JDOE");
    onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, Active) VALUES (?, 'Sales', 1)", {year});
    onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, Active) VALUES (?, 1, "
           "'Payroll', 1)",
           {year});
    frmMain& m = window();
    mainwin::resetHooks();  // the windows themselves
    QStringList suspended;
    // The three answers are queued before any menu command runs, because a modal window needs its
    // answer when it opens. Each one reads mblnSuspendTimer while its window is still up.
    for (int i = 0; i < 3; ++i)
        prompter.answerModal([&](QDialog& d) {
            suspended << d.objectName() + (m.mblnSuspendTimer ? " suspended" : " running");
            return int(QDialog::Accepted);
        });
    for (const char* item : {"mnuFileOrganizations", "mnuFileDepartments", "mnuFileGroups"}) m.RunMenuCommand(item);
    // The order of the entries also shows that each item opened its own window, and the check
    // after it shows that the flag is dropped once the last one has closed.
    EXPECT_EQ(suspended,
              (QStringList{"frmOrganizations suspended", "frmDepartments suspended", "frmGroups suspended"}));
    EXPECT_FALSE(m.mblnSuspendTimer);
}

TALLYRA_ON_BOTH_ENGINES(UnitWindowMenusTest);

} // namespace
