// The list picker: the approvers the employee list cache holds, in four
// fixed columns, and the name column handed back to the employee window.
#include "support/EngineTest.h"
#include "support/MainRows.h"
#include "support/TextsFit.h"

#include "core/modCommon.h"
#include "employees/frmGetApproverFromList.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

using namespace modCommon;

namespace {

// The line is 70 characters: 17 for the organisation, 15 for the department and 13 for the group,
// each followed by a space, then 22 for the name. That is 18 + 16 + 14 + 22. The second case
// overfills each column: "Longfamilyname, Longfirstname" is cut after 22 characters to
// "Longfamilyname, Longfi". The third shows that empty columns are still padded, so the name
// starts at character 49 regardless.
TEST(ApproverListLineTest, ValuesAreCutAndPaddedToTheirColumns) {
    struct Case {
        const char *org, *dept, *grp, *family, *first, *expected;
    } cases[] = {
        {"Head office", "Sales", "Desk", "Dan", "Cy",
         "Head office       Sales           Desk          Dan, Cy               "},
        {"An organisation name", "A department name", "A group name xx", "Longfamilyname", "Longfirstname",
         "An organisation n A department na A group name  Longfamilyname, Longfi"},
        {"Org", "", "", "Free", "A", "Org                                             Free, A               "},
    };
    for (const Case& c : cases) {
        const QString line = employees::ApproverListLine(c.org, c.dept, c.grp, c.family, c.first);
        EXPECT_EQ(line.size(), 70);
        EXPECT_EQ(line, QString::fromUtf8(c.expected));
    }
}

// Year 3 holds three approvers, one employee without the right to approve and, in year 4, one
// approver more. The tests read the year and the language from the modCommon globals and the
// chosen approver from the shared hand-over, so SetUp gives all of them known values.
class ApproverListPickerTest : public MainDatabaseTest {
protected:
    void SetUp() override {
        MainDatabaseTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it must be asked for here
        // before a database is opened.
        if (IsSkipped()) return;
        ws = dao::DBEngine::CreateWorkspace();
        db = openMain(ws);
        giFiscalYear = 3;
        gblnEnglish = -1;
        zed = approver("Zed", "Amy", "Head office", "Sales", "");
        ann = approver("Annabelle-Marguerite", "Christophe", "Head office", "Sales", "Desk");
        bob = approver("Bob", "Al", "Branch", "", "");
        const qint64 notApprover = approver("Nope", "No", "Branch", "", "");
        // approver() gives everyone the right to approve. Taking it away afterwards leaves the row
        // in the list cache, so the flag on Employees is what must keep this one out.
        db.Execute(QStringLiteral("UPDATE Employees SET IsAuthorizedToApprove = 0 WHERE RecordID = ?"), {notApprover});
        // Another year's approver is not offered.
        giFiscalYear = 4;
        // approver() stamps its rows with giFiscalYear, which is why the global is moved to 4 for
        // this call and back to 3 after it.
        approver("Other", "Year", "Branch", "", "");
        giFiscalYear = 3;
        employees::approverHandOver() = {};
    }
    void TearDown() override {
        employees::approverHandOver() = {};
        // After a skipped SetUp no workspace was created, so there is none to close.
        if (ws.isSet()) ws.Close();
        MainDatabaseTest::TearDown();
    }
    // Writes the two rows a listed approver needs: the employee with the right to approve, and the
    // cache row tied to it by EmplID. The French organisation name gets "-fr" so that a test can
    // tell which language was read. Returns the employee's id, not that of the cache row.
    qint64 approver(const QString& family, const QString& first, const QString& org, const QString& dept,
                    const QString& grp) {
        const qint64 id = insertRow(db, "Employees", {{"FiscalYear", giFiscalYear}, {"FamilyName", family},
                                                      {"FirstName", first}, {"IsAuthorizedToApprove", 1}});
        insertRow(db, "Employees_List",
                  {{"FiscalYear", giFiscalYear}, {"EmplID", id}, {"OrgEnglishName", org}, {"OrgFrenchName", org + "-fr"},
                   {"DeptEnglishName", dept}, {"DeptFrenchName", dept}, {"GroupEnglishName", grp},
                   {"GroupFrenchName", grp}, {"FamilyName", family}, {"FirstName", first}});
        return id;
    }
    std::vector<qint64> ids(const std::vector<employees::ApproverListEntry>& lines) {
        std::vector<qint64> out;
        for (const auto& l : lines) out.push_back(l.id);
        return out;
    }
    dao::Workspace ws;
    dao::Database db;
    qint64 zed = 0, ann = 0, bob = 0;
};

TEST_P(ApproverListPickerTest, OffersTheYearsApproversSortedButNeverTheEmployeeBeingEdited) {
    // Organisation, department and group sort before the name. Zed precedes Annabelle because his
    // empty group comes before "Desk" in the same department, and Bob leads through "Branch".
    EXPECT_EQ(ids(employees::ApproverList(db, giFiscalYear, true, 0)), (std::vector<qint64>{bob, zed, ann}));
    EXPECT_EQ(ids(employees::ApproverList(db, giFiscalYear, true, qint32(zed))), (std::vector<qint64>{bob, ann}));
    // With the English flag false the line is built from the French names, and the organisation
    // opens the line.
    EXPECT_TRUE(employees::ApproverList(db, giFiscalYear, false, 0)[0].line.startsWith("Branch-fr "));
}

// Names sort as a reader expects: case and accents aside.
TEST_P(ApproverListPickerTest, NamesSortAlphabeticallyWhateverTheirCaseAndAccents) {
    const qint64 emond = approver("Émond", "Ève", "Branch", "", "");
    const qint64 dube = approver("dubé", "Al", "Branch", "", "");
    const qint64 bell = approver("Bell", "Al", "école", "", "");
    // "école" must stand between "Branch" and "Head office". By plain character codes é comes
    // after H, and Bell would land behind Zed and Annabelle.
    EXPECT_EQ(ids(employees::ApproverList(db, giFiscalYear, true, 0)),
              (std::vector<qint64>{bob, dube, emond, bell, zed, ann}));
}

TEST_P(ApproverListPickerTest, TheChosenNameColumnIsHandedBackCut) {
    connectProgram();
    // Bob is the employee being edited, so the picker leaves him out. Two lines remain, Zed in row
    // 0 and Annabelle in row 1.
    employees::approverHandOver().mlRecordID = qint32(bob);
    for (qint16 language : {qint16(-1), qint16(0)}) {
        gblnEnglish = language;
        // The answer is set up before Ask, because Ask opens the dialog and the test gets its turn
        // only through this function.
        prompter.answerModal([&](QDialog& d) {
            auto& picker = static_cast<frmGetApproverFromList&>(d);
            EXPECT_TRUE(picker.lblInstructions->text().contains("Bob Al"));
            EXPECT_FALSE(picker.cmdSelect->isEnabled());
            EXPECT_EQ(picker.lstApproversList->count(), 2);
            ExpectTextsFit(picker);
            picker.lstApproversList->setCurrentRow(1);
            // Setting the current row from code is not a click for Qt, so the click handler is
            // called by hand.
            picker.lstApproversList_Click();
            picker.cmdSelect_Click();
            return 1;
        });
        frmGetApproverFromList::Ask("Bob Al");
        EXPECT_EQ(employees::approverHandOver().mlApprover, ann);
        // The name column holds 22 characters. "Annabelle-Marguerite" takes 20, the comma and the
        // space fill the rest, and the first name is cut off whole. Without the trailing space,
        // the comma is left as the last character.
        EXPECT_EQ(employees::approverHandOver().msApprover, QStringLiteral("Annabelle-Marguerite,"));
    }
    // Closing hands nothing back.
    prompter.answerModal([](QDialog& d) {
        auto& picker = static_cast<frmGetApproverFromList&>(d);
        // A row is picked before closing, and the hand-over still held Annabelle from the loop
        // above. Finding 0 afterwards shows that neither the pick nor the old value survives a
        // close.
        picker.lstApproversList->setCurrentRow(0);
        picker.lstApproversList_Click();
        picker.cmdClose_Click();
        return 0;
    });
    frmGetApproverFromList::Ask("Bob Al");
    EXPECT_EQ(employees::approverHandOver().mlApprover, 0);
    EXPECT_TRUE(employees::approverHandOver().msApprover.isEmpty());
}

// Every column full and more approvers than the list shows at once: each
// 70-character line is whole beside the vertical scroll bar, with no
// horizontal one, in both languages.
TEST_P(ApproverListPickerTest, EveryLineShowsWholeWithoutAHorizontalScrollBar) {
    connectProgram();
    // W is among the widest letters of a proportional font, so these lines are close to the worst
    // case for the width. The two-digit number keeps the thirty names apart.
    for (int i = 0; i < 30; ++i)
        approver(QStringLiteral("Wwwwwwwwwwwwwwwwww%1").arg(i, 2, 10, QLatin1Char('0')), "Wwwwwwww",
                 "WWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW");
    for (qint16 language : {qint16(-1), qint16(0)}) {
        gblnEnglish = language;
        prompter.answerModal([&](QDialog& d) {
            auto& picker = static_cast<frmGetApproverFromList&>(d);
            // A widget that is not shown reports its scroll bars as not visible, so the dialog
            // must be on screen before they are asked about.
            picker.show();
            QListWidget* list = picker.lstApproversList;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&picker));
            EXPECT_TRUE(list->verticalScrollBar()->isVisible());
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
            // Qt's item views leave the focus frame margin plus one pixel on each side of an
            // item's text. With a margin of 2 that makes 2 * (2 + 1) = 6 pixels to add to the
            // width of the line.
            const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
            for (int i = 0; i < list->count(); ++i) {
                const QString line = list->item(i)->text();
                EXPECT_EQ(line.size(), employees::kApproverLineLength);
                // The viewport's width already excludes the vertical scroll bar, so a line that
                // fits here is not covered by it.
                EXPECT_LE(list->fontMetrics().horizontalAdvance(line) + margins, list->viewport()->width())
                    << line.toStdString();
            }
            // The heading keeps the list's character width: its titles stand over their columns.
            EXPECT_EQ(QFontMetrics(picker.lblApproversList->font()).horizontalAdvance(QStringLiteral("WWWW")),
                      list->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")));
            ExpectTextsFit(picker);
            picker.cmdClose_Click();
            return 0;
        });
        frmGetApproverFromList::Ask("Bob Al");
    }
}

TEST_P(ApproverListPickerTest, AFailedReadIsShownAndLeavesOnlyClose) {
    gdbDatabase = dao::Database();  // no connection: every read fails
    prompter.answerModal([](QDialog& d) {
        auto& picker = static_cast<frmGetApproverFromList&>(d);
        EXPECT_EQ(picker.lstApproversList->count(), 0);
        // With nothing read there is nothing to choose, so the list is disabled along with the
        // Select button, while Close must still work.
        EXPECT_FALSE(picker.lstApproversList->isEnabled());
        EXPECT_FALSE(picker.cmdSelect->isEnabled());
        picker.cmdClose_Click();
        return 0;
    });
    frmGetApproverFromList::Ask("Bob Al");
    // The failure is told once, not once for each step that depends on the read.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("AN ERROR HAS OCCURRED:"));
    EXPECT_EQ(employees::approverHandOver().mlApprover, 0);
}

// A TEST_P runs only when its suite is instantiated, so without this line none of the tests above
// would run.
TALLYRA_ON_BOTH_ENGINES(ApproverListPickerTest);

} // namespace
