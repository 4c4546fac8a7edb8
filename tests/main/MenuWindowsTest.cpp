// Every item of every menu, chosen through the real main window with the
// program's own windows wired: an enabled item opens its window or says why
// not; an item whose window is not wired is disabled whatever the rights.
#include "main/MainWindowFixture.h"

#include "core/EndProgram.h"
#include "main/MainCalendar.h"
#include "main/MainMenuTable.h"
#include "reports/frmSelectReportCriteria.h"
#include "support/PdfWords.h"
#include "ui/FlexGrid.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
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

// In the second between the window's showing and its first tick the
// calendar is not drawn yet: every item chosen then (on a window whose
// calendar no item drew before it) does what it does later, the two
// documents print the whole calendar, and nothing ends the program.
TEST_P(MenuWindowsTest, EveryItemChosenBeforeTheFirstTickWorks) {
    onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, Active, IsPublic) "
           "VALUES (?, 'Vacation', 'Vacances', 1, 1)",
           {year});
    const QString bin = path(QStringLiteral("bin-first-tick"));
    const QString marker = installMailProgram(bin);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + savedPath);
    const QString pdf = path(QStringLiteral("before-the-tick.pdf"));
    auto undrawn = [this] { return main_ && !main_->calendarLoaded() && main_->calendar->flxCalendar->rows() < 23; };
    QStringList failures, printed;
    for (const auto& [login, rights] : {std::pair{QString("ADMIN"), every()},
                                        std::pair{QString("JDOE"), QStringList{"SelfLevelRead", "SelfLevelCreate"}}}) {
        main_.reset();
        logInAs(login, rights);
        for (const QString& item : choosableItems()) {
            if (item == QLatin1String("mnuFileExit")) continue;  // ends the program by design
            if (!undrawn()) main_.reset();
            frmMain& m = window();
            ASSERT_TRUE(undrawn()) << "a new window is drawn at its first tick only";
            QAction* action = m.menuItem(item);
            if (!action->isVisible() || !action->isEnabled()) continue;
            const QString what = login + " " + item;
            const bool prints =
                item == QLatin1String("mnuFilePrintCalendar") || item == QLatin1String("mnuFilePrintRequest");
            if (item == QLatin1String("mnuFilePrintRequest"))
                prompter.answerModal([](QDialog& d) {
                    auto& picker = static_cast<frmSelectReportCriteria&>(d);
                    if (picker.lstMultipleSelection->count() > 0)
                        picker.lstMultipleSelection->item(0)->setCheckState(Qt::Checked);
                    picker.cmdOK_Click();
                    return int(QDialog::Accepted);
                });
            // The transport stays as it is (the configuration file is not
            // this test's).
            if (item == QLatin1String("mnuSpecialSpecifyMailerProgram")) prompter.answerButton(3);
            if (prints) {
                QFile::remove(pdf);
                prompter.answerPrintToPdf(pdf);
            }
            try {
                if (choose(m, item, marker) == QLatin1String("the program ended")) failures << what + ": the program ended";
            } catch (const std::exception& e) {
                failures << what + ": " + QString::fromUtf8(e.what());
                continue;
            }
            if (!prints) continue;
            printed << what;
            const auto pages = PdfWords(pdf);
            if (pages.empty() || !Find(pages[0], "JANUARY") || !Find(pages[0], "DECEMBER"))
                failures << what + ": no calendar printed";
            EXPECT_TRUE(prompter.allAnswered()) << what.toStdString();
        }
        gwsWorkspace.Close();
    }
    qputenv("PATH", savedPath);
    EXPECT_EQ(printed, (QStringList{"ADMIN mnuFilePrintCalendar", "ADMIN mnuFilePrintRequest",
                                    "JDOE mnuFilePrintCalendar", "JDOE mnuFilePrintRequest"}));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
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
