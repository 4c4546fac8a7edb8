// The four schedule items of the real main window, with the program's own
// window hooks: each opens the schedule window of its scope, which asks for
// its unit unless the item preset it, and the scope word is cleared again
// when the window closes.
#include "main/MainWindowFixture.h"

#include "reports/frmSelectReportCriteria.h"
#include "schedules/frmSchedules.h"

#include <QDialog>
#include <algorithm>

using namespace modCommon;

namespace {

class ScheduleMenusTest : public MainWindowTest {};

TEST_P(ScheduleMenusTest, EachItemOpensTheScheduleWindowOfItsScope) {
    const qint16 year = addYear("2027", 46388, 46752);
    giFiscalYear = year;
    gsFiscalYear = "2027";
    logIn(addEmployee(year, "JDOE", {"CanGenerateReports", "GlobalLevelRead", "OrganizationLevelRead",
                                     "DepartmentLevelRead", "GroupLevelRead"},
                      1, 2, 3),
          "JDOE");
    frmMain& m = window();
    mainwin::resetHooks();  // the windows themselves
    struct Case {
        const char* item;
        const char* scope;
        const char* firstPicker;  // the unit picker's mode, or the categories'
    };
    const Case cases[] = {
        {"mnuSchedule_Global", "GLOBAL", "categories"},
        {"mnuSchedule_Org", "ORGANIZATIONAL", "organisation"},
        {"mnuSchedule_Dept", "DEPARTMENTAL", "department"},
        {"mnuSchedule_Group", "GROUP", "group"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(enabled(c.item));
        QString scope, picker;
        bool suspended = false;
        prompter.answerModal([&](QDialog& d) {
            auto& w = dynamic_cast<frmSchedules&>(d);
            scope = gsScheduleType;
            suspended = m.mblnSuspendTimer;
            // The picker the window asks first, cancelled.
            prompter.answerModal([&](QDialog& p) {
                picker = gblnScheduleOrganization ? "organisation"
                         : gblnScheduleDepartment ? "department"
                         : gblnScheduleGroup      ? "group"
                         : gblnScheduleCategories ? "categories"
                                                  : "none";
                p.reject();
                return int(QDialog::Rejected);
            });
            w.Form_Activate();
            return w.unloaded() ? int(QDialog::Rejected) : int(QDialog::Accepted);
        });
        m.RunMenuCommand(c.item);
        EXPECT_EQ(scope, c.scope);
        EXPECT_EQ(picker, c.firstPicker);
        EXPECT_TRUE(suspended);
        EXPECT_TRUE(gsScheduleType.isEmpty());
        EXPECT_FALSE(m.mblnSuspendTimer);
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(std::count(prompter.modalForms.begin(), prompter.modalForms.end(), "frmSchedules"), 4);
}

TALLYRA_ON_BOTH_ENGINES(ScheduleMenusTest);

} // namespace
