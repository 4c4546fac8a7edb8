// Every item of every menu, chosen through the real main window with the
// program's own windows wired: an enabled item opens its window or says why
// not; an item whose window is not wired is disabled whatever the rights.
#include "main/MainWindowFixture.h"

#include "core/EndProgram.h"
#include "main/MainMenuTable.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QtTest/QTest>

using namespace modCommon;

namespace {

class MenuWindowsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        mainwin::resetHooks();  // the program's own windows, no recorder
        year = addYear("2026", 46022, 46386);
        onMain("INSERT INTO Identification (Company) VALUES ('Acme')");
    }
    void logInAs(const QString& login, const QStringList& rights) {
        logIn(addEmployee(login == QLatin1String("ADMIN") ? 0 : year, login, rights), login);
        giFiscalYear = year;
        glFiscalYearStartDate = 46022;
        glFiscalYearEndDate = 46386;
        gsAdministratorName = "Ada Admin";
    }
    static QStringList every() {
        QStringList all;
        for (const auto& r : Rights()) all << QLatin1String(r.column);
        return all;
    }
    // The items a user can choose (not the menus and submenus themselves).
    static std::vector<QString> choosableItems() {
        std::vector<QString> items;
        const auto& entries = mainwin::MenuEntries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const bool opensSubmenu = i + 1 < entries.size() && entries[i + 1].depth > entries[i].depth;
            if (entries[i].depth > 0 && !entries[i].separator && !opensSubmenu) items.push_back(entries[i].name);
        }
        // Quitting last: the walk goes on in the same window.
        std::stable_partition(items.begin(), items.end(), [](const QString& n) { return n != "mnuFileExit"; });
        return items;
    }
    // What the user saw after choosing `item`: empty when nothing.
    QString choose(frmMain& m, const QString& item, const QString& mailMarker) {
        const auto messages = prompter.messages.size();
        const auto forms = prompter.modalForms.size();
        const auto files = prompter.fileDialogs.size();
        const int prints = prompter.printDialogsShown;
        const QString fileMenu = m.menuItem("mnuFile")->text();
        const Int16 mode = gblnShowApproved;
        try {
            m.menuItem(item)->trigger();
        } catch (const ProgramEnded&) {
            return "the program ended";
        }
        QStringList seen;
        for (auto i = forms; i < prompter.modalForms.size(); ++i) seen << "window " + prompter.modalForms[i];
        for (auto i = messages; i < prompter.messages.size(); ++i) seen << "message " + prompter.messages[i].title;
        if (prompter.fileDialogs.size() > files) seen << "file dialog";
        if (prompter.printDialogsShown > prints) seen << "print dialog";
        if (m.menuItem("mnuFile")->text() != fileMenu) seen << "captions switched";
        if (gblnShowApproved != mode) seen << (m.lblRequests->isVisibleTo(&m) ? "pending view" : "records view");
        if (item == "mnuHelpContactUs" && QTest::qWaitFor([&] { return QFile::exists(mailMarker); }, 5000))
            seen << "mail program";
        return seen.join(" | ");
    }
    qint16 year = 0;
};

// The mail program the system would open, standing in for xdg-email so the
// test opens nothing on the desktop; it leaves a marker.
QString installMailProgram(const QString& folder) {
    QDir().mkpath(folder);
    const QString script = folder + "/xdg-email";
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/opened\"\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return folder + "/opened";
}

TEST_P(MenuWindowsTest, EveryEnabledItemOpensItsWindowOrSaysWhyNot) {
    struct Profile {
        const char* name;
        const char* login;
        QStringList rights;
    };
    for (const Profile& p : {Profile{"administrator", "ADMIN", every()},
                             Profile{"own calendar only", "JDOE", {"SelfLevelRead", "SelfLevelCreate"}}}) {
        SCOPED_TRACE(p.name);
        main_.reset();
        logInAs(p.login, p.rights);
        frmMain& m = window();
        const QString bin = path(QStringLiteral("bin-") + p.login);
        const QString marker = installMailProgram(bin);
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ':' + savedPath);
        int chosen = 0;
        for (const QString& item : choosableItems()) {
            QAction* action = m.menuItem(item);
            ASSERT_NE(action, nullptr) << item.toStdString();
            if (!action->isVisible() || !action->isEnabled()) continue;
            ++chosen;
            EXPECT_NE(choose(m, item, marker), "") << item.toStdString() << ": nothing shown";
        }
        qputenv("PATH", savedPath);
        EXPECT_GT(chosen, 10);
        gwsWorkspace.Close();
    }
}

// An item stands on the hook its window is wired by; unwired, the item is
// disabled for the administrator too, and comes back when it is wired.
TEST_P(MenuWindowsTest, AnItemWhoseWindowIsNotWiredIsDisabled) {
    using H = mainwin::Hooks;
    struct Case {
        const char* hook;
        std::function<void(H&)> unwire;
        std::vector<const char*> items;
    };
    const std::vector<Case> cases = {
        {"schedules", [](H& h) { h.schedules = {}; },
         {"mnuSchedule_Global", "mnuSchedule_Org", "mnuSchedule_Dept", "mnuSchedule_Group"}},
        {"fluctuationReport", [](H& h) { h.fluctuationReport = {}; }, {"mnuReportsFluctuation"}},
        {"importEmployee", [](H& h) { h.importEmployee = {}; }, {"mnuSpecialImportEmployee"}},
        {"exportEmployee", [](H& h) { h.exportEmployee = {}; }, {"mnuSpecialExportEmployee"}},
        {"batchUpdates", [](H& h) { h.batchUpdates = {}; }, {"mnuSpecialBatchUpdates"}},
        {"reports", [](H& h) { h.reports = {}; },
         {"mnuReportsCancelled_Global", "mnuReportsCancelled_Indiv", "mnuReportsAbsenteeismByDate_Org",
          "mnuReportsAbsenteeismCost_Global", "mnuReportsAbsenteeismCost_Indiv"}},
        {"employees", [](H& h) { h.employees = {}; }, {"mnuFileEmployees"}},
        {"webAccess", [](H& h) { h.webAccess = {}; }, {"mnuHelpTutorial", "mnuHelpAdmin_CreateFY"}},
    };
    logInAs("ADMIN", every());
    giCanGenerateReports = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        mainwin::resetHooks();
        mainwin::Hooks& h = mainwin::hooks();
        // Wired (a stand-in where the window is still being built elsewhere).
        if (!h.schedules) h.schedules = [](frmMain&, const mainwin::SchedulePresets&) {};
        for (H::Step* step : {&h.fluctuationReport, &h.importEmployee, &h.exportEmployee, &h.batchUpdates})
            if (!*step) *step = [](frmMain&) {};
        main_.reset();
        frmMain& m = window();
        for (const char* item : c.items) EXPECT_TRUE(m.menuItem(item)->isEnabled()) << item << " wired";
        c.unwire(h);
        m.ActivateAllowedControls();
        for (const char* item : c.items) EXPECT_FALSE(m.menuItem(item)->isEnabled()) << item << " unwired";
    }
    // Archiving has no window: never offered.
    EXPECT_FALSE(window().menuItem("mnuSpecialFiscalYearArchive")->isEnabled());
    // The year-to-date and absenteeism families have their methods.
    for (const char* item : {"mnuReportsYTD_Global", "mnuReportsYTD_Individual", "mnuReportsYTDTimeBank_Global",
                             "mnuReportsYTDTimeBank_Indiv", "mnuReportsAbsenteeismCost_Global",
                             "mnuReportsAbsenteeismCost_Indiv"})
        EXPECT_TRUE(window().menuItem(item)->isEnabled()) << item;
}

// The pending requests are shown alike on the file and on the server.
TEST_P(MenuWindowsTest, PendingRequestsAreOfferedOnEitherEngine) {
    logInAs("JDOE", {"SelfLevelRead", "SelfLevelCreate"});
    frmMain& m = window();
    EXPECT_TRUE(m.menuItem("mnuSpecialDisplayPending")->isEnabled());
    EXPECT_FALSE(m.menuItem("mnuSpecialDisplayApproved")->isEnabled());
    m.menuItem("mnuSpecialDisplayPending")->trigger();
    EXPECT_EQ(gblnShowApproved, 0);
    EXPECT_TRUE(m.menuItem("mnuSpecialDisplayApproved")->isEnabled());
    gwsWorkspace.Close();
}

TALLYRA_ON_BOTH_ENGINES(MenuWindowsTest);

} // namespace
