// The category and holiday windows on the server when a save's COMMIT never
// reaches it: what they read back is that very commit, never a row an
// earlier save of the same user and day left the same.
#include "CategoryFixture.h"

#include "core/Environment.h"
#include "structure/frmCategories.h"
#include "structure/frmHolidays.h"
#include "support/CommitRelay.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace modCommon;

namespace {

class StructureReadBackTest : public CategoryFixture {
protected:
    void SetUp() override {
        CategoryFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
        relay = std::make_unique<CommitRelay>();
        pointProgramAtServer(relay->app(serverDatabase()));
    }
    void TearDown() override {
        relay.reset();
        CategoryFixture::TearDown();
    }
    const ui::MessageBoxRequest& told() const { return prompter.messages.back(); }
    void expectNotSaved() const {
        EXPECT_EQ(told().title, "AN ERROR HAS OCCURRED:");
        EXPECT_TRUE(told().text.contains("the change was not saved")) << told().text.toStdString();
        EXPECT_FALSE(told().text.contains("the change was saved")) << told().text.toStdString();
    }

    std::unique_ptr<CommitRelay> relay;
};

// Training modified once, then again in one thing only that the old read
// back did not look at: the code, or one department's tick.
TEST_P(StructureReadBackTest, ACategoryModifiedAgainTheSameDayWhoseCommitIsLostIsToldNotSaved) {
    const qint32 sales = addDepartment("Sales");
    addEmployee("Seller", sales);
    struct Case {
        const char* what;
        std::function<void(frmCategories&)> change;
        std::function<QVariant()> stored;
    };
    qint32 training = 0;
    const auto salesTicked = [&] {
        return value("SELECT IsUsed FROM CategoriesDepartments WHERE CategoryID = ? AND DepartmentID = ?",
                     {training, sales});
    };
    const Case cases[] = {
        {"only the code", [](frmCategories& w) { w.txtCategoryCode->setText("TR2"); },
         [&] { return value("SELECT CategoryCode FROM Categories WHERE RecordID = ?", {training}); }},
        {"only a department's tick",
         [&](frmCategories& w) {
             for (int i = 0; i < w.lstUserDepartments->count(); ++i)
                 if (QListWidgetItem* item = w.lstUserDepartments->item(i); item->data(Qt::UserRole).toInt() == sales)
                     item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
         },
         salesTicked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Not public: its department ticks are its own.
        training = addCategory(QStringLiteral("Training ") + c.what, {{"IsPublic", 0}});
        link(training, sales, 1);
        const auto modify = [&](frmCategories& w) {
            ASSERT_TRUE(w.Form_Load());
            w.Form_Activate();
            w.cmdModify_Click();
            const int index = w.cboRecords->findText(QStringLiteral("Training ") + c.what);
            ASSERT_GE(index, 0);
            w.cboRecords->setCurrentIndex(index);
            w.cboRecords_Click(index);
        };
        {
            frmCategories w;
            modify(w);
            w.txtFrenchName->setText(QStringLiteral("Formation ") + c.what);
            w.cmdModify_Click();
            ASSERT_EQ(told().title, "OPERATION COMPLETED:") << told().text.toStdString();
        }
        frmCategories w;
        modify(w);
        ASSERT_GT(w.lstUserDepartments->count(), 0);
        const QVariant before = c.stored();
        c.change(w);
        relay->dropNextCommit();
        w.cmdModify_Click();
        expectNotSaved();
        EXPECT_EQ(c.stored(), before);
        // What was typed is kept: pressed again, it is written.
        EXPECT_EQ(w.cmdModify->text(), "UPDATE");
        w.cmdModify_Click();
        EXPECT_EQ(told().title, "OPERATION COMPLETED:") << told().text.toStdString();
        EXPECT_NE(c.stored(), before);
        EXPECT_EQ(count("Categories_Modifications WHERE RecordID = ?", {training}), 2);
    }
    EXPECT_EQ(relay->cuts(), 2);
}

// A holiday removed, added again and removed again the same day by the same
// user, the last removal's COMMIT dropped: the first removal is never taken
// for it.
TEST_P(StructureReadBackTest, AHolidayRemovedAgainTheSameDayWhoseCommitIsLostIsToldNotSaved) {
    gsUserName = "ADMIN";
    storeSession();
    glFiscalYearStartDate = dayNumber(QDate(2004, 1, 1));
    glFiscalYearEndDate = dayNumber(QDate(2004, 12, 31));
    const int line = dayNumber(QDate(2004, 12, 26)) - glFiscalYearStartDate;
    frmHolidays w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    const auto add = [&] {
        w.cmdAdd_Click();
        w.txtHolidayName->setText("Boxing Day");
        w.lstHolidayDates->item(line)->setCheckState(Qt::Checked);
        w.cmdAdd_Click();
        ASSERT_EQ(told().title, "OPERATION COMPLETED:") << told().text.toStdString();
    };
    const auto remove = [&] {
        w.cmdRemove_Click();
        const int entry = w.cboHolidayName->findText("Boxing Day  (Sun 26-Dec-2004)");
        ASSERT_GE(entry, 0);
        w.cboHolidayName->setCurrentIndex(entry);
        w.cboHolidayName_Click(entry);
        w.cmdRemove_Click();
    };
    add();
    remove();
    ASSERT_EQ(told().title, "OPERATION COMPLETED:") << told().text.toStdString();
    add();
    relay->dropNextCommit();
    remove();
    expectNotSaved();
    EXPECT_EQ(count("Holidays WHERE HolidayName = 'Boxing Day' AND CancelledDate = 0"), 1);
    w.cmdRemove_Click();
    EXPECT_EQ(told().title, "OPERATION COMPLETED:") << told().text.toStdString();
    EXPECT_EQ(count("Holidays WHERE HolidayName = 'Boxing Day' AND CancelledDate = 0"), 0);
    EXPECT_EQ(relay->cuts(), 1);
}

TALLYRA_ON_BOTH_ENGINES(StructureReadBackTest);

} // namespace
