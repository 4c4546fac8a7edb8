// Another workstation holds the database (as an upgrade does, in an
// exclusive transaction) past the busy timeout while a maintenance window
// saves: the save says the database is busy, the window keeps what was
// typed, and saving again once the database is free writes it.
#include "CategoryFixture.h"

#include "core/AdministratorAtWork.h"
#include "core/Environment.h"
#include "structure/frmCategories.h"
#include "structure/frmDepartments.h"
#include "structure/frmEntitlements.h"
#include "structure/frmHolidays.h"
#include "structure/frmOrganizations.h"
#include "support/LostDatabase.h"
#include "support/MainRows.h"
#include "ui/ErrorGuard.h"
#include "ui/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <vector>

using namespace modCommon;

namespace {

// One window's save: open and type, save, what is still typed, what was written.
struct SaveCase {
    const char* name;
    std::function<std::shared_ptr<QWidget>()> openAndType;
    std::function<void(QWidget&)> save;
    std::function<QString(QWidget&)> typed;
    const char* expectedTyped;
    const char* writtenCount;  // rows counted once the save went through
};

class BusySaveTest : public CategoryFixture {
protected:
    void SetUp() override {
        CategoryFixture::SetUp();
        if (IsSkipped()) return;
        giAccessToOrganizationsModule = 1;
        giAccessToDepartmentsModule = 1;
        giAccessToCategoriesModule = 1;
        giAccessToEntitlementsModule = 1;
        // The holidays are the administrator's; he keeps the other lists too.
        gsUserName = "ADMIN";
        storeSessionUser(db);
        busyTimeout = dao::DBEngine::busyTimeout();
        dao::DBEngine::setBusyTimeout(50);
    }
    void TearDown() override {
        dao::DBEngine::setBusyTimeout(busyTimeout);
        CategoryFixture::TearDown();
    }
    int busyTimeout = 0;
};

template <class W>
W& as(QWidget& w) {
    return static_cast<W&>(w);
}

std::shared_ptr<QWidget> typedOrganization() {
    auto w = std::make_shared<frmOrganizations>();
    if (!w->Open()) return nullptr;
    w->cmdAdd_Click();
    w->txtEnglishName->setText("Bureau");
    w->txtAddressLine1->setText("1 Main St");
    w->txtCity->setText("Ottawa");
    w->txtState->setText("Ontario");
    w->txtCountry->setText("Canada");
    return w;
}

// The organisation the department window offers.
void addSaveTestOrganization(dao::Database db, qint16 year) {
    db.Execute("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, OrganizationFrenchName, Active) "
               "VALUES (?, 'Head office', 'Siège', 1)",
               {year});
}

// A department under the year's first organisation.
std::shared_ptr<QWidget> typedDepartment() {
    auto w = std::make_shared<frmDepartments>();
    if (!w->Open()) return nullptr;
    w->cmdAdd_Click();
    if (w->lstOrganizations->count() == 0) return nullptr;
    w->lstOrganizations->setCurrentRow(0);
    w->txtEnglishName->setText("Purchasing");
    w->txtFrenchName->setText("Achats");
    return w;
}

std::shared_ptr<QWidget> typedCategory(const QString& modified) {
    auto w = std::make_shared<frmCategories>();
    if (!w->Form_Load()) return nullptr;
    w->Form_Activate();
    if (modified.isEmpty()) {
        w->cmdAdd_Click();
        w->txtEnglishName->setText("Courses");
        w->optNoAnnualEntitlement->setChecked(true);
        w->optNoAnnualEntitlement_Click();
    } else {
        w->cmdModify_Click();
        const int index = w->cboRecords->findText(modified);
        if (index < 0) return nullptr;
        w->cboRecords->setCurrentIndex(index);
        w->cboRecords_Click(index);
        w->txtEnglishName->setText("Training days");
    }
    return w;
}

std::shared_ptr<QWidget> typedHoliday() {
    glFiscalYearStartDate = dayNumber(QDate(2004, 1, 1));
    glFiscalYearEndDate = dayNumber(QDate(2004, 12, 31));
    gsUserName = "ADMIN";
    auto w = std::make_shared<frmHolidays>();
    if (!w->Form_Load()) return nullptr;
    w->Form_Activate();
    w->cmdAdd_Click();
    w->txtHolidayName->setText("Christmas");
    w->lstHolidayDates->item(dayNumber(QDate(2004, 12, 25)) - glFiscalYearStartDate)->setCheckState(Qt::Checked);
    return w;
}

// The entitlement editor over the only employee's row: 80 hours typed.
std::shared_ptr<QWidget> typedEntitlement() {
    auto w = std::make_shared<frmEntitlements>();
    if (!w->Form_Load() || !w->Form_Activate() || w->cboRecords->count() != 1) return nullptr;
    w->cboRecords->setCurrentIndex(0);
    w->cboRecords_Click(0);
    int row = -1;
    for (int r = 0; r < w->flxEntitlements->rows(); ++r)
        if (w->flxEntitlements->textMatrix(r, 0) == QLatin1String("Vacation")) row = r;
    if (row < 0) return nullptr;
    w->flxEntitlements_Click(row, 4);
    w->Box_GotFocus(w->txtEntitlement_Hours);
    w->txtEntitlement_Hours->setText("80");
    w->Box_LostFocus(w->txtEntitlement_Hours);
    w->cmdUpdateEntitlements_GotFocus();
    return w;
}

QString entitlementShown(QWidget& window) {
    auto& w = as<frmEntitlements>(window);
    for (int r = 0; r < w.flxEntitlements->rows(); ++r)
        if (w.flxEntitlements->textMatrix(r, 0) == QLatin1String("Vacation")) return w.flxEntitlements->textMatrix(r, 4);
    return {};
}

std::vector<SaveCase> saveCases() {
    return {
        {"organisation added", typedOrganization, [](QWidget& w) { as<frmOrganizations>(w).cmdAdd_Click(); },
         [](QWidget& w) { return as<frmOrganizations>(w).txtEnglishName->text(); }, "Bureau",
         "Organizations WHERE OrganizationEnglishName = 'Bureau'"},
        {"department added", typedDepartment, [](QWidget& w) { as<frmDepartments>(w).cmdAdd_Click(); },
         [](QWidget& w) { return as<frmDepartments>(w).txtEnglishName->text(); }, "Purchasing",
         "Departments WHERE DepartmentEnglishName = 'Purchasing'"},
        {"category added", [] { return typedCategory({}); },
         [](QWidget& w) { as<frmCategories>(w).cmdAdd_Click(); },
         [](QWidget& w) { return as<frmCategories>(w).txtEnglishName->text(); }, "Courses",
         "Categories WHERE CategoryEnglishName = 'Courses'"},
        {"category modified", [] { return typedCategory(QStringLiteral("Training")); },
         [](QWidget& w) { as<frmCategories>(w).cmdModify_Click(); },
         [](QWidget& w) { return as<frmCategories>(w).txtEnglishName->text(); }, "Training days",
         "Categories WHERE CategoryEnglishName = 'Training days'"},
        {"holiday added", typedHoliday, [](QWidget& w) { as<frmHolidays>(w).cmdAdd_Click(); },
         [](QWidget& w) { return as<frmHolidays>(w).txtHolidayName->text(); }, "Christmas",
         "Holidays WHERE HolidayName = 'Christmas'"},
        {"entitlement modified", typedEntitlement,
         [](QWidget& w) { as<frmEntitlements>(w).cmdUpdateEntitlements_Click(); }, entitlementShown, "80",
         "Entitlements WHERE AnnualEntitlement = 80"},
    };
}

TEST_P(BusySaveTest, ASaveWhileAnotherWorkstationHoldsTheDatabaseKeepsTheEntry) {
    addCategory("Training");
    addEntitlement(addCategory("Vacation"), addEmployee("Ann", addDepartment("Sales")), 70);
    addSaveTestOrganization(db, year);
    for (const SaveCase& c : saveCases()) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<QWidget> window = c.openAndType();
        ASSERT_TRUE(window);
        prompter.messages.clear();
        {
            auto other = dao::DBEngine::CreateWorkspace();
            auto held = openMain(other);
            held.BeginTrans(true);
            c.save(*window);
            held.Rollback();
            other.Close();
        }
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
        EXPECT_TRUE(prompter.messages.back().text.contains("The database is busy"))
            << prompter.messages.back().text.toStdString();
        EXPECT_EQ(count(c.writtenCount), 0);
        EXPECT_EQ(c.typed(*window), c.expectedTyped);

        c.save(*window);
        EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
        EXPECT_EQ(count(c.writtenCount), 1);
    }
}

// While the administrator's closing or year creation holds the lock, a
// save says so rather than only that the database is busy. The closing's
// transaction is exclusive, and the creation's becomes so once its changes
// outgrow the engine's cache: no other workstation can even read the file
// then, neither the window nor the status row that announces the run; the
// run's lock tells it all the same. A run whose connection is gone (a
// killed run) holds the lock no more and is not told.
TEST_P(BusySaveTest, ASaveWhileTheAdministratorClosesOrCreatesAYearSaysSo) {
    struct Case {
        const char* status;
        bool exclusive;
        const char* english;
    };
    const char* closing = "The administrator is closing a fiscal year";
    const char* creating = "The administrator is creating a new fiscal year";
    for (const Case& c : {Case{atwork::kClosingYear, true, closing}, Case{atwork::kCreatingYear, false, creating},
                          Case{atwork::kCreatingYear, true, creating}}) {
        SCOPED_TRACE(std::string(c.status) + (c.exclusive ? " exclusive" : ""));
        std::shared_ptr<QWidget> window = typedOrganization();
        ASSERT_TRUE(window);
        prompter.messages.clear();
        bool opened = true;
        QString saved;
        {
            auto other = dao::DBEngine::CreateWorkspace();
            auto administrator = openMain(other);
            ASSERT_TRUE(atwork::Mark(administrator, c.status));
            {
                dao::Transaction run(administrator, c.exclusive);
                administrator.Execute("UPDATE SAC SET StatusDateTime = StatusDateTime");
                as<frmOrganizations>(*window).cmdAdd_Click();
                if (!prompter.messages.empty()) saved = prompter.messages.back().text;
                // A window opened meanwhile reads the database, under the
                // guard of the program's events.
                opened = RunGuarded([] { return frmOrganizations().Open(); });
            }
            atwork::Unmark(administrator);
            other.Close();
        }
        EXPECT_TRUE(saved.contains(c.english)) << saved.toStdString();
        EXPECT_FALSE(saved.contains("The database is busy")) << saved.toStdString();
        EXPECT_EQ(as<frmOrganizations>(*window).txtEnglishName->text(), "Bureau");
        // Only the file's exclusive lock keeps the readers out.
        EXPECT_EQ(opened, !c.exclusive || GetParam() == Engine::Server);
        if (!opened) {
            const QString refused = prompter.messages.back().text;
            EXPECT_TRUE(refused.contains(c.english)) << refused.toStdString();
        }
    }

    // Told as any other workstation's exclusive transaction: one holding
    // the run lock with a text of its own in the lock's file (the file is
    // never shown), then one after a closing whose connection ended without
    // taking its announcement back (a killed run: its lock went with it).
    for (const bool killedClosing : {false, true}) {
        SCOPED_TRACE(killedClosing ? "killed closing" : "foreign text");
        if (killedClosing) {
            auto gone = dao::DBEngine::CreateWorkspace();
            ASSERT_TRUE(atwork::Mark(openMain(gone), atwork::kClosingYear));
            gone.Close();
        }
        std::shared_ptr<QWidget> window = typedOrganization();
        ASSERT_TRUE(window);
        prompter.messages.clear();
        {
            auto other = dao::DBEngine::CreateWorkspace();
            {
                dao::Database upgrade = openMain(other);
                if (!killedClosing) {
                    ASSERT_TRUE(upgrade.HoldRunLock(closing));
                }
                dao::Transaction held(upgrade, true);
                as<frmOrganizations>(*window).cmdAdd_Click();
            }
            other.Close();
        }
        ASSERT_FALSE(prompter.messages.empty());
        const QString busy = prompter.messages.back().text;
        EXPECT_FALSE(busy.contains(closing)) << busy.toStdString();
        EXPECT_TRUE(busy.contains("The database is busy")) << busy.toStdString();
    }
}

TALLYRA_ON_BOTH_ENGINES(BusySaveTest);

// The database goes away (the server stopped, the data folder gone) between
// opening the window and saving: the save says the database cannot be
// reached and where, the program goes on with the entry kept, and saving
// again once the database is back writes it.
class LostConnectionSaveTest : public CategoryFixture {
protected:
    void SetUp() override {
        LostDatabase::prepare(GetParam());
        CategoryFixture::SetUp();
        if (IsSkipped()) return;
        giAccessToOrganizationsModule = 1;
        giAccessToDepartmentsModule = 1;
        giAccessToCategoriesModule = 1;
        giAccessToEntitlementsModule = 1;
        // The holidays are the administrator's; he keeps the other lists too.
        gsUserName = "ADMIN";
        storeSessionUser(db);
        // The fixture's own session would only get in the way of the stop.
        ws.Close();
    }
    int countNow(const char* where) {
        ws = dao::DBEngine::CreateWorkspace();
        db = openMain(ws);
        const int n = count(QString::fromUtf8(where));
        ws.Close();
        return n;
    }
};

TEST_P(LostConnectionSaveTest, ASaveWhileTheDatabaseIsGoneKeepsTheEntryAndWorksOnceItIsBack) {
    {
        ws = dao::DBEngine::CreateWorkspace();
        db = openMain(ws);
        addCategory("Training");
        addEntitlement(addCategory("Vacation"), addEmployee("Ann", addDepartment("Sales")), 70);
        addSaveTestOrganization(db, year);
        ws.Close();
    }
    LostDatabase database(engine(), path(QStringLiteral("Data")));
    for (const SaveCase& c : saveCases()) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<QWidget> window = c.openAndType();
        ASSERT_TRUE(window);
        prompter.messages.clear();
        database.goAway();
        EXPECT_NO_THROW(RunGuarded([&] {
            c.save(*window);
            return true;
        }));
        database.comeBack();
        ASSERT_FALSE(prompter.messages.empty());
        const QString shown = prompter.messages.back().text;
        // A window without an open session finds the server refusing it.
        const bool named = shown.contains(database.address()) ||
                           (engine() == Engine::Server && shown.contains(QString::number(TestServer::port())));
        EXPECT_TRUE(shown.contains("the database cannot be reached") && named) << shown.toStdString();
        EXPECT_EQ(countNow(c.writtenCount), 0);
        EXPECT_EQ(c.typed(*window), c.expectedTyped);

        c.save(*window);
        EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
        EXPECT_EQ(countNow(c.writtenCount), 1);
    }
}

TALLYRA_ON_BOTH_ENGINES(LostConnectionSaveTest);

} // namespace
