// The category window on the server when the connection drops at a save's
// COMMIT (a relay on 127.0.0.1): the save reads back what it wrote, and
// SAVE pressed again once the server is back writes nothing twice, however
// the first save ended.
#include "CategoryFixture.h"

#include "structure/frmCategories.h"
#include "support/CommitRelay.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace modCommon;

namespace {

using CategoryCut = CommitRelay::Cut;

class CategoryLostAnswerTest : public CategoryFixture {
protected:
    void SetUp() override {
        CategoryFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
        relay = std::make_unique<CommitRelay>();
        pointProgramAtServer(relay->app(serverDatabase()));
        addEmployee("Seller", addDepartment("Sales"));
    }
    void TearDown() override {
        relay.reset();
        CategoryFixture::TearDown();
    }
    void cut(CategoryCut how, bool away) {
        if (how == CategoryCut::AfterCommit) relay->loseNextCommitAnswer(away);
        else relay->dropNextCommit(away);
    }
    void open(frmCategories& w) {
        ASSERT_TRUE(w.Form_Load());
        w.Form_Activate();
    }
    void pick(frmCategories& w, const QString& name) {
        const int index = w.cboRecords->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        w.cboRecords->setCurrentIndex(index);
        w.cboRecords_Click(index);
    }
    void typeCourses(frmCategories& w) {
        w.cmdAdd_Click();
        w.txtEnglishName->setText("Courses");
        w.txtFrenchName->setText("Cours");
        w.optNoAnnualEntitlement->setChecked(true);
        w.optNoAnnualEntitlement_Click();
    }
    const ui::MessageBoxRequest& told() const { return prompter.messages.back(); }
    void expectTold(const char* title, const char* text) const {
        EXPECT_EQ(told().title, title);
        EXPECT_TRUE(told().text.contains(QString::fromUtf8(text))) << told().text.toStdString();
        for (const char* retry : {"try again", "essayer à nouveau"})
            EXPECT_FALSE(told().text.contains(QString::fromUtf8(retry))) << told().text.toStdString();
    }
    int courses() { return count("Categories WHERE CategoryEnglishName = 'Courses'"); }

    std::unique_ptr<CommitRelay> relay;
};

TEST_P(CategoryLostAnswerTest, AnAddPressedAgainAfterALostAnswerAddsOneCategory) {
    struct Case {
        const char* name;
        CategoryCut cut;
        bool away;  // the server cannot be reached at the first save's end
        const char* firstTitle;
        const char* firstText;
        const char* againText;  // the second SAVE's notice; nullptr: no second SAVE
    };
    const Case cases[] = {
        {"answer lost", CategoryCut::AfterCommit, false, "OPERATION COMPLETED:", "the change was saved", nullptr},
        {"commit lost", CategoryCut::BeforeCommit, false, "AN ERROR HAS OCCURRED:",
         "the change was not saved: nothing of it was written. What you typed is kept.",
         "The new category of attendance has been added to your database."},
        {"answer lost, server away", CategoryCut::AfterCommit, true, "AN ERROR HAS OCCURRED:",
         "the change may have been saved. Look at the data before making the change again.",
         "the database shows that the change was saved"},
        {"commit lost, server away", CategoryCut::BeforeCommit, true, "AN ERROR HAS OCCURRED:",
         "the change may have been saved", "The new category of attendance has been added to your database."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmCategories w;
        open(w);
        typeCourses(w);
        cut(c.cut, c.away);
        w.cmdAdd_Click();
        expectTold(c.firstTitle, c.firstText);
        if (c.away) {
            // Pressed again while the server is still away: nothing is
            // written, what was typed stays.
            w.cmdAdd_Click();
            expectTold("AN ERROR HAS OCCURRED:", "Nothing was written now");
            EXPECT_EQ(w.cmdAdd->text(), "SAVE");
            EXPECT_EQ(w.txtEnglishName->text(), "Courses");
        }
        relay->refuseNewConnections(false);
        if (c.againText) {
            EXPECT_EQ(w.cmdAdd->text(), "SAVE");
            w.cmdAdd_Click();
            expectTold("OPERATION COMPLETED:", c.againText);
        }
        EXPECT_EQ(courses(), 1);
        EXPECT_EQ(w.cmdAdd->text(), "Add");
        EXPECT_TRUE(w.mblnReloadCategories);
        db.Execute("DELETE FROM Entitlements");
        db.Execute("DELETE FROM CategoriesDepartments");
        db.Execute("DELETE FROM Categories");
        prompter.messages.clear();
    }
    EXPECT_EQ(relay->cuts(), 4);
}

// The answer lost and not read back, the user changes the name before
// SAVE: the earlier add is in the database, told so; the change made since
// is not written as a second category.
TEST_P(CategoryLostAnswerTest, AChangeMadeAfterAnAddNotKnownIsNotWrittenAsASecondCategory) {
    for (const int english : {-1, 0}) {
        gblnEnglish = qint16(english);
        frmCategories w;
        open(w);
        typeCourses(w);
        relay->loseNextCommitAnswer(true);
        w.cmdAdd_Click();
        relay->refuseNewConnections(false);
        w.txtEnglishName->setText("Lessons");
        w.cmdAdd_Click();
        expectTold(english ? "OPERATION COMPLETED:" : "OPÉRATION COMPLÉTÉE:",
                   english ? "What was changed in the window since was not written"
                           : "Ce qui a été changé dans la fenêtre depuis n'a pas été enregistré");
        EXPECT_EQ(courses(), 1);
        EXPECT_EQ(count("Categories WHERE CategoryEnglishName = 'Lessons'"), 0);
        EXPECT_GE(w.cboRecords->findText(english ? "Courses" : "Cours"), 0) << "listed as it is now";
        db.Execute("DELETE FROM CategoriesDepartments");
        db.Execute("DELETE FROM Categories");
    }
}

// The next year already made, an add whose answer was lost and not read
// back ends as an add does however the window lets it go: its name edited
// and SAVE pressed, or the operation cancelled. The reminder names the
// category written, not the name typed since.
TEST_P(CategoryLostAnswerTest, AnAddFoundSavedLaterShowsTheNextYearReminder) {
    giNextFiscalYear = 2;
    gsNextFiscalYear = QStringLiteral("2027-2028");
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "edited and saved");
        frmCategories w;
        open(w);
        typeCourses(w);
        relay->loseNextCommitAnswer(true);
        w.cmdAdd_Click();
        relay->refuseNewConnections(false);
        prompter.messages.clear();
        w.txtEnglishName->setText("Lessons");
        if (cancelled) w.cmdCancelOperation_Click();
        else w.cmdAdd_Click();
        QStringList titles;
        for (const auto& m : prompter.messages) titles << m.title;
        ASSERT_EQ(titles, QStringList({"REMINDER:", "OPERATION COMPLETED:"}));
        EXPECT_TRUE(prompter.messages[0].text.contains(QString::fromUtf8("«Courses» in the new year")))
            << prompter.messages[0].text.toStdString();
        EXPECT_TRUE(told().text.startsWith("The new category of attendance has been added to your database."));
        EXPECT_EQ(courses(), 1);
        EXPECT_EQ(count("Categories WHERE CategoryEnglishName = 'Lessons'"), 0);
        db.Execute("DELETE FROM CategoriesDepartments");
        db.Execute("DELETE FROM Categories");
    }
}

// A modification and a deactivation whose answer could not be read back,
// pressed again: the window's own change is found, never taken for
// another workstation's.
TEST_P(CategoryLostAnswerTest, AModificationOrDeactivationPressedAgainFindsItsOwnChange) {
    const qint32 training = addCategory("Training");
    {
        frmCategories w;
        open(w);
        w.cmdModify_Click();
        pick(w, "Training");
        w.txtEnglishName->setText("Training East");
        relay->loseNextCommitAnswer(true);
        w.cmdModify_Click();
        relay->refuseNewConnections(false);
        w.cmdModify_Click();
        expectTold("OPERATION COMPLETED:", "the database shows that the change was saved");
        EXPECT_TRUE(told().text.startsWith("All modifications have been recorded."));
        EXPECT_EQ(value("SELECT CategoryEnglishName FROM Categories WHERE RecordID = ?", {training}).toString(),
                  "Training East");
        EXPECT_EQ(count("Categories_Modifications"), 1);
    }
    {
        frmCategories w;
        open(w);
        w.cmdDeactivate_Click();
        pick(w, "Training East");
        relay->loseNextCommitAnswer(true);
        w.cmdDeactivate_Click();
        relay->refuseNewConnections(false);
        w.cmdDeactivate_Click();
        expectTold("OPERATION COMPLETED:", "the database shows that the change was saved");
        EXPECT_TRUE(told().text.startsWith("The selected category has been deactivated."));
        EXPECT_EQ(value("SELECT Active FROM Categories WHERE RecordID = ?", {training}).toInt(), 0);
    }
    EXPECT_EQ(relay->cuts(), 2);
}

TALLYRA_ON_BOTH_ENGINES(CategoryLostAnswerTest);

} // namespace
