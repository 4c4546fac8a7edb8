// The organisation window on the server when its COMMIT is slowed at the
// server and the workstation's connection is cut while it runs: the read
// back waits for that commit, tells it saved, and SAVE pressed again
// never meets its own change as made at another workstation.
#include "StructureFixture.h"

#include "structure/frmOrganizations.h"
#include "support/CommitRelay.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace modCommon;

namespace {

class UnitReadBackTest : public StructureTest {
protected:
    void SetUp() override {
        StructureTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
        relay = std::make_unique<CommitRelay>();
        pointProgramAtServer(relay->app(serverDatabase()));
    }
    void TearDown() override {
        relay.reset();
        StructureTest::TearDown();
    }
    std::unique_ptr<CommitRelay> relay;
};

TEST_P(UnitReadBackTest, AModificationWhoseCommitRunsOnAfterTheCutIsFoundSaved) {
    const int north = addOrganization("North", "Nord");
    // A commit slowed at the server, as by a busy disk or a standby.
    structureOnMain("CREATE FUNCTION slow_unit_commit() RETURNS trigger LANGUAGE plpgsql AS "
                    "'BEGIN PERFORM pg_sleep(1.5); RETURN NULL; END'");
    structureOnMain("CREATE CONSTRAINT TRIGGER slow_unit_commit AFTER UPDATE ON Organizations DEFERRABLE "
                    "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION slow_unit_commit()");
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    w.cmdModify_Click();
    w.cboRecords->setCurrentIndex(w.cboRecords->findText("North"));
    w.cboRecords_Click(w.cboRecords->currentIndex());
    w.txtEnglishName->setText("North East");
    relay->cutWhileNextCommitRuns(300);
    w.cmdModify_Click();
    const ui::MessageBoxRequest told = prompter.messages.back();
    EXPECT_EQ(told.title, "OPERATION COMPLETED:") << told.text.toStdString();
    EXPECT_TRUE(told.text.contains("the change was saved")) << told.text.toStdString();
    EXPECT_EQ(value("Organizations", north, "OrganizationEnglishName").toString(), "North East");
    if (w.cmdModify->text() == "SAVE") w.cmdModify_Click();
    for (const auto& m : prompter.messages) EXPECT_FALSE(m.text.contains("3197")) << m.text.toStdString();
    EXPECT_EQ(relay->cuts(), 1);
}

TALLYRA_ON_BOTH_ENGINES(UnitReadBackTest);

} // namespace
