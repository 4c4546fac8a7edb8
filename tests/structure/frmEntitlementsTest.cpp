// The entitlement editor: who may open it, the row editor over the grid,
// and the save of the red rows as one transaction.
#include "CategoryFixture.h"

#include "core/History.h"
#include "structure/frmEntitlements.h"
#include "support/CommitRelay.h"
#include "ui/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace modCommon;

namespace {

// Drives the entitlement editor on Ann's three rows and checks the grid, the messages and the
// stored rows. A click on a cell places the editor over its row, type fills a box, and leaving the
// row writes it back to the grid, in red if it changed. The Update button then saves the red rows
// in one transaction, each after a copy of itself in Entitlements_Modifications. Grid and database
// can therefore differ until the save, and many tests change one of them in between.
class frmEntitlementsTest : public CategoryFixture {
protected:
    void SetUp() override {
        CategoryFixture::SetUp();
        if (IsSkipped()) return;
        // This user reaches both employees. The refusal test switches to a name that reaches
        // nobody.
        gsUserName = "ADMIN";
        giAccessToEntitlementsModule = 1;
        // Called once the user and the right are set, so that it works from these values.
        storeSession();
        const qint32 sales = addDepartment("Sales");
        ann = addEmployee("Ann", sales);
        bob = addEmployee("Bob", sales);
        const qint32 vac = addCategory("Vacation");
        const qint32 sick = addCategory("Sick");
        const qint32 bank = addCategory("Banked");
        banked = addEntitlement(bank, ann, 10, 1, 0, 0);
        sickRow = addEntitlement(sick, ann, 4, 1, -10, 0);
        // The row with a value in every part: 70 hours a year, 3 hours 15 minutes carried over as
        // a debt, and the right to carry over.
        vacation = addEntitlement(vac, ann, 70, 1, -3.25f, 1);
        bobs = addEntitlement(vac, bob, 20);
    }
    void TearDown() override {
        // The hook is global and one test's hook refers to a counter on its own stack. Left in
        // place, it would be called in a later test after that counter is gone.
        history::setColumnWriteHook({});
        CategoryFixture::TearDown();
    }
    // An open window showing Ann's rows: Banked (2), Sick (3), Vacation (4).
    void open(frmEntitlements& w) {
        ASSERT_TRUE(w.Form_Load());
        ASSERT_TRUE(w.Form_Activate());
        const int index = w.cboRecords->findData(ann);
        ASSERT_GE(index, 0);
        w.cboRecords->setCurrentIndex(index);
        w.cboRecords_Click(index);
        // The grid has three rows more than there are entitlements, two of them headings above row
        // 2: 6 for Ann's three. With nobody chosen it has 3.
        ASSERT_EQ(w.flxEntitlements->rows(), 6);
    }
    QString cell(frmEntitlements& w, int r, int c) { return w.flxEntitlements->textMatrix(r, c); }
    // The colour of the first column stands for the whole row.
    bool red(frmEntitlements& w, int r) { return w.flxEntitlements->cellForeColor(r, 0) == 255; }
    // Enters a box, fills it and leaves it, calling the focus handlers in the order a user would
    // cause. The row is not written back to the grid yet: that happens when the editor leaves it.
    void type(frmEntitlements& w, QLineEdit* box, const QString& text) {
        w.Box_GotFocus(box);
        box->setText(text);
        w.Box_LostFocus(box);
    }
    qint32 ann = 0, bob = 0, banked = 0, sickRow = 0, vacation = 0, bobs = 0;
};

TEST_P(frmEntitlementsTest, RefusedWithoutTheRightInAClosedYearOrWithNobodyToList) {
    giAccessToEntitlementsModule = 0;
    frmEntitlements noRight;
    EXPECT_FALSE(noRight.Form_Load());
    giAccessToEntitlementsModule = 1;
    glFiscalYearClosedDate = 46000;
    frmEntitlements closed;
    EXPECT_FALSE(closed.Form_Load());
    // The second message: the first is from the window refused for the missing right, and nothing
    // was cleared between them.
    EXPECT_EQ(prompter.messages.at(1).title, "OPERATION DENIED:");
    glFiscalYearClosedDate = 0;
    gsUserName = "CLERK";  // no modify right reaches anybody
    // Having nobody to list does not stop the load. It shows at the activation, which returns
    // false after its message.
    frmEntitlements nobody;
    ASSERT_TRUE(nobody.Form_Load());
    EXPECT_FALSE(nobody.Form_Activate());
    EXPECT_EQ(prompter.messages.back().text, "There are no entitlement records for your employees in fiscal year 2025!");
}

TEST_P(frmEntitlementsTest, TheRowsAsShownAndTheEditorsPlacesAndMoves) {
    frmEntitlements w;
    open(w);
    EXPECT_EQ(cell(w, 4, 0), "Vacation");
    // -3.25 is shown as 03, 15 and a minus sign in a column of its own. The total is 70 - 3.25 =
    // 66.75 hours, or 66:45.
    EXPECT_EQ(QStringList({cell(w, 4, 1), cell(w, 4, 2), cell(w, 4, 3), cell(w, 4, 4), cell(w, 4, 5), cell(w, 4, 6),
                           cell(w, 4, 7)}),
              QStringList({"03", "15", " - ", "70", "00", "66:45", "YES"}));
    // 4 hours less the 10 carried over: a negative total is put in brackets after its sign.
    EXPECT_EQ(cell(w, 3, 6), "-(06:00)");
    struct Click {
        int col;
        QWidget* focus;
    };
    // Columns without a box of their own lead to a neighbour: the name to the carried hours, the
    // total to the minutes of the entitlement. The sign and the carry-over columns lead to their
    // button and check box.
    for (const Click& c : {Click{0, w.txtCarriedOver_Hours}, Click{6, w.txtEntitlement_Minutes},
                           Click{7, w.chkCarryOver}, Click{3, w.cmdPositiveNegative}}) {
        w.flxEntitlements_Click(2, c.col);
        EXPECT_EQ(w.focusWidget(), c.focus) << c.col;
    }
    EXPECT_EQ(w.txtCategory->text(), "Banked");
    // Row 2 is the first entitlement, so Up stays there and does not climb into the headings.
    w.EditorKeyDown(Qt::Key_Up);
    EXPECT_EQ(w.miEditorRow, 2);
    w.EditorKeyDown(Qt::Key_Down);
    w.EditorKeyDown(Qt::Key_Down);
    // One Down more than there are rows left: the editor stops at 4, the last entitlement.
    w.EditorKeyDown(Qt::Key_Down);
    EXPECT_EQ(w.miEditorRow, 4);
    // The editor has passed over the rows without a change, so none is red and there is nothing to
    // save.
    EXPECT_FALSE(red(w, 2));
    EXPECT_FALSE(w.cmdUpdateEntitlements->isEnabled());

    // Minutes 7 then 5 make 75: "0".
    w.Box_GotFocus(w.txtEntitlement_Minutes);
    // Set in two steps, as the text grows while it is typed.
    w.txtEntitlement_Minutes->setText("7");
    w.txtEntitlement_Minutes->setText("75");
    EXPECT_EQ(w.txtEntitlement_Minutes->text(), "0");
    w.txtEntitlement_Minutes->setText("59");
    EXPECT_EQ(w.txtEntitlement_Minutes->text(), "59");
    // The button is enabled by the change in the box, before the row is written back.
    EXPECT_TRUE(w.cmdUpdateEntitlements->isEnabled());
    w.EditorKeyDown(Qt::Key_Up);
    // Row 4 turned red when Up left it, while row 3, which the editor now covers, has not changed.
    EXPECT_TRUE(red(w, 4));
    EXPECT_EQ(cell(w, 4, 5), "59");
    // The row was read as 03 and is written back from the box, which holds the number without its
    // leading zero.
    EXPECT_EQ(cell(w, 4, 1), "3");
    EXPECT_FALSE(red(w, 3));
    EXPECT_EQ(w.miEditorRow, 3);
}

TEST_P(frmEntitlementsTest, EscapeAfterARecalculationSavesWhatTheRowShows) {
    frmEntitlements w;
    open(w);
    w.flxEntitlements_Click(4, 4);
    type(w, w.txtEntitlement_Hours, "80");
    w.cmdUpdateEntitlements_GotFocus();  // Vacation written back in red with 80 hours
    ASSERT_TRUE(red(w, 4));
    w.flxEntitlements_Click(4, 4);
    // A second round of changes on a row that is already red: new hours and the other sign.
    type(w, w.txtEntitlement_Hours, "99");
    w.cmdPositiveNegative_Click();
    w.EscapeEditor();
    // Escape goes back to what the grid held when the editor opened, the 80 of the first round,
    // not to the 70 in the database.
    EXPECT_EQ(cell(w, 4, 4), "80");
    w.cmdUpdateEntitlements_Click();
    EXPECT_EQ(prompter.messages.back().text, "All modifications have been recorded.");
    EXPECT_FLOAT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {vacation}).toFloat(), 80);
    // The change of sign was dropped with the 99, so the debt stays a debt.
    EXPECT_FLOAT_EQ(value("SELECT CarriedOver FROM Entitlements WHERE RecordID = ?", {vacation}).toFloat(), -3.25f);
}

TEST_P(frmEntitlementsTest, OnlyRedRowsAreSavedEachAfterACopyOfItself) {
    // The same two changes in each language, because the grid shows the flag as a word that the
    // save has to turn back into 1 or 0.
    for (int english : {-1, 0}) {
        gblnEnglish = qint16(english);
        frmEntitlements w;
        open(w);
        w.flxEntitlements_Click(2, 7);
        w.chkCarryOver->setChecked(true);
        w.chkCarryOver_Click();
        // Leaving the row writes it back; for the last row the focus on Update does the same.
        w.EditorKeyDown(Qt::Key_Down);
        EXPECT_EQ(cell(w, 2, 7), english ? "YES" : "OUI");
        w.flxEntitlements_Click(4, 7);
        w.chkCarryOver->setChecked(false);
        w.chkCarryOver_Click();
        w.cmdUpdateEntitlements_GotFocus();
        EXPECT_EQ(cell(w, 4, 7), english ? "NO" : "NON");
        w.cmdUpdateEntitlements_Click();
        EXPECT_EQ(value("SELECT MayBeCarriedOver FROM Entitlements WHERE RecordID = ?", {banked}).toInt(), 1);
        EXPECT_EQ(value("SELECT MayBeCarriedOver FROM Entitlements WHERE RecordID = ?", {vacation}).toInt(), 0);
        // A completed save leaves the grid with no employee's rows.
        EXPECT_EQ(w.flxEntitlements->rows(), 3) << "back to choosing";
        // Reset for the other language.
        db.Execute("UPDATE Entitlements SET MayBeCarriedOver = 0 WHERE RecordID = ?", {banked});
        // Both flags go back to their first values, or the second round would find nothing to
        // change.
        db.Execute("UPDATE Entitlements SET MayBeCarriedOver = 1 WHERE RecordID = ?", {vacation});
    }
    // Sick was shown but not changed, so it was neither written nor copied. Vacation was saved
    // once per language and has two copies.
    EXPECT_EQ(count("Entitlements_Modifications WHERE RecordID = ?", {sickRow}), 0);
    EXPECT_EQ(count("Entitlements_Modifications WHERE RecordID = ?", {vacation}), 2);
    // The copy keeps the sign of the carried hours.
    EXPECT_DOUBLE_EQ(value("SELECT MIN(CarriedOver) FROM Entitlements_Modifications WHERE RecordID = ?", {vacation})
                         .toDouble(), -3.25);
    EXPECT_EQ(value("SELECT MIN(ModifiedBy) FROM Entitlements_Modifications WHERE RecordID = ?", {vacation})
                  .toString(), "");

    // No red row: still asked and reported.
    gblnEnglish = -1;
    frmEntitlements w;
    open(w);
    // The messages of opening the window are dropped, leaving the question and the report of the
    // save.
    prompter.messages.clear();
    w.cmdUpdateEntitlements_Click();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, "Record the changes?");
    EXPECT_EQ(prompter.messages[1].text, "All modifications have been recorded.");
}

TEST_P(frmEntitlementsTest, AFailureAtTheSecondRowSavesNoneAndKeepsTheRowsRed) {
    frmEntitlements w;
    open(w);
    // Going to the next row writes the one before it back in red; the last is written by the focus
    // on Update below.
    for (int r : {2, 3, 4}) {
        w.flxEntitlements_Click(r, 1);
        type(w, w.txtCarriedOver_Hours, "1");
    }
    w.cmdUpdateEntitlements_GotFocus();
    int copies = 0;
    // Called for each column written to a copy. RecordID comes once per row, so counting it counts
    // rows, and the second one fails as a locked record would, when the first has already been
    // copied.
    history::setColumnWriteHook([&](const QString&, const QString& column) {
        if (column == QLatin1String("RecordID") && ++copies == 2) throw dao::DaoError(3260, "Record is locked");
    });
    w.cmdUpdateEntitlements_Click();
    EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
    EXPECT_NE(prompter.messages.back().text.indexOf("3260: Record is locked"), -1);
    EXPECT_NE(prompter.messages.back().text.indexOf("The database is busy"), -1) << "the red rows are kept";
    // The copy of the first row was undone with the rest: all three rows are in one transaction.
    EXPECT_EQ(count("Entitlements_Modifications"), 0);
    EXPECT_EQ(count("Entitlements WHERE ModifiedBy = 'ADMIN'"), 0);
    // The changes are still in the grid and the button is enabled, so the user can try the save
    // again.
    EXPECT_TRUE(red(w, 2) && red(w, 3) && red(w, 4));
    EXPECT_TRUE(w.cmdUpdateEntitlements->isEnabled());
}

TEST_P(frmEntitlementsTest, AForgedIdOfAnotherEmployeesRowChangesNothing) {
    frmEntitlements w;
    open(w);
    w.flxEntitlements_Click(4, 4);
    type(w, w.txtEntitlement_Hours, "1");
    w.cmdUpdateEntitlements_GotFocus();
    // Column 8 holds the id of the record behind the row. It now names Bob's row, while the window
    // still has Ann chosen.
    w.flxEntitlements->setTextMatrix(4, 8, QString::number(bobs));
    w.cmdUpdateEntitlements_Click();
    // The id alone is not enough to write: a row that does not belong to the chosen employee stays
    // as it was and leaves no copy.
    EXPECT_DOUBLE_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {bobs}).toDouble(), 20.0);
    EXPECT_EQ(count("Entitlements_Modifications"), 0);
}

TEST_P(frmEntitlementsTest, CancelAsksOnlyAfterAChangeWithNoAsTheDefault) {
    frmEntitlements w;
    open(w);
    prompter.messages.clear();
    // Nothing was changed, so there is no question, and the window goes back to choosing. That is
    // why it is opened again below.
    w.cmdCancelOperation_Click();
    EXPECT_TRUE(prompter.messages.empty());
    open(w);
    w.flxEntitlements_Click(2, 1);
    type(w, w.txtCarriedOver_Hours, "5");
    // No keeps the rows and the change. Buttons are counted from 1 here and from 0 in
    // defaultButton, so 2 and 1 are the same button.
    prompter.answerButton(2);
    w.cmdCancelOperation_Click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].defaultButton, 1);
    EXPECT_EQ(w.flxEntitlements->rows(), 6);
    w.cmdCancelOperation_Click();  // Yes
    EXPECT_EQ(w.flxEntitlements->rows(), 3);
    // The default is a global that the question sets, so it must be back at 0 or the next message
    // would inherit it.
    EXPECT_EQ(giMessageDefaultButton, 0);
}

// More rows than the grid shows: the editor is always over the row it
// edits, below the fixed headings; a scroll under it writes the row back
// as leaving it does, and takes the editor away.
TEST_P(frmEntitlementsTest, TheEditorNeverStandsOverARowItDoesNotEdit) {
    // Z00 to Z29, with two digits so that they sort in order, and all after Vacation. With Ann's
    // three rows and the three others the grid has 36. The shared open is not used, as it expects
    // 6.
    for (int i = 0; i < 30; ++i) addEntitlement(addCategory(QStringLiteral("Z%1").arg(i, 2, 10, QLatin1Char('0'))), ann, 1);
    frmEntitlements w;
    ASSERT_TRUE(w.Form_Load());
    ASSERT_TRUE(w.Form_Activate());
    // Shown, so that the grid has a size and a scroll range to work with.
    w.show();
    w.cboRecords->setCurrentIndex(w.cboRecords->findData(ann));
    w.cboRecords_Click(w.cboRecords->currentIndex());
    ui::FlexGrid* g = w.flxEntitlements;
    ASSERT_EQ(g->rows(), 36);
    QScrollBar* bar = g->view()->verticalScrollBar();
    // The cell that lies under the middle of the carried hours box, as column and row. It compares
    // the place on the screen with the row the editor should be on, not with the row the window
    // believes it edits.
    auto rowUnderEditor = [&] {
        const QPoint centre = w.txtCarriedOver_Hours->geometry().center();
        return g->cellAt(g->view()->viewport()->mapFrom(&w, centre));
    };
    w.flxEntitlements_Click(2, 1);
    for (int row = 3; row <= 34; ++row) {
        w.EditorKeyDown(Qt::Key_Down);
        ASSERT_TRUE(w.EditorOpen()) << row;
        EXPECT_EQ(rowUnderEditor(), QPoint(1, row)) << "down to " << row;
    }
    // The last rows did not fit, so the grid had to scroll under the moving editor, and the loop
    // above checked each step of it.
    EXPECT_GT(bar->value(), 0);
    for (int row = 33; row >= 2; --row) {
        w.EditorKeyDown(Qt::Key_Up);
        EXPECT_EQ(rowUnderEditor(), QPoint(1, row)) << "up to " << row;
    }
    // Back at row 2 the grid is at its top again, with the first entitlement just below the
    // headings.
    EXPECT_EQ(bar->value(), 0);

    // A change, then the grid scrolls: the row keeps the change, in red.
    w.flxEntitlements_Click(3, 1);
    type(w, w.txtCarriedOver_Hours, "5");
    // Moves the grid without a key or a click in it, as a user does with the scroll bar.
    bar->setValue(bar->value() + 2);
    EXPECT_FALSE(w.EditorOpen());
    EXPECT_TRUE(red(w, 3));
    EXPECT_EQ(cell(w, 3, 1), "5");
    // 4 hours less 5: the sign of the row stayed a minus when the hours changed.
    EXPECT_EQ(cell(w, 3, 6), "-(01:00)");
    // Saved without a focus on Update first: the scroll had already written the row back.
    w.cmdUpdateEntitlements_Click();
    EXPECT_FLOAT_EQ(value("SELECT CarriedOver FROM Entitlements WHERE RecordID = ?", {sickRow}).toFloat(), -5);
}

// Another workstation saves Ann's rows while they are shown here: this
// save records nothing, says why in the user's language, and shows the
// rows as they are now.
TEST_P(frmEntitlementsTest, RowsSavedMeanwhileElsewhereAreNotOverwritten) {
    // A workspace and a connection of its own, so that its writes reach the window only through
    // the database.
    auto otherWs = dao::DBEngine::CreateWorkspace();
    dao::Database elsewhere = openMain(otherWs);
    for (int english : {-1, 0}) {
        gblnEnglish = qint16(english);
        frmEntitlements w;
        open(w);
        w.flxEntitlements_Click(2, 4);
        type(w, w.txtEntitlement_Hours, "11");
        w.cmdUpdateEntitlements_GotFocus();
        w.flxEntitlements_Click(4, 4);
        type(w, w.txtEntitlement_Hours, "71");
        w.cmdUpdateEntitlements_GotFocus();
        // A different value in each round, and one that is neither the 11 typed here nor the one
        // stored before.
        const int stored = english ? 12 : 13;
        // Taken before the save, since the end of the first round adds a copy of its own.
        const int copies = count("Entitlements_Modifications");
        elsewhere.Execute("UPDATE Entitlements SET AnnualEntitlement = ?, ModifiedBy = 'BOSS' WHERE RecordID = ?",
                          {stored, banked});
        w.cmdUpdateEntitlements_Click();
        EXPECT_EQ(prompter.messages.back().title, english ? "OPERATION DENIED:" : "OPÉRATION REFUSÉE:");
        EXPECT_TRUE(prompter.messages.back().text.contains(english ? "Another workstation" : "Un autre poste"));
        // Only Banked was changed elsewhere, yet Vacation is not written either: one row that
        // differs stops the whole save.
        EXPECT_FLOAT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {vacation}).toFloat(), 70);
        EXPECT_FLOAT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {banked}).toFloat(),
                        float(stored));
        EXPECT_EQ(count("Entitlements_Modifications"), copies);
        // Shown again as stored, nothing red, the same employee still chosen.
        EXPECT_EQ(cell(w, 2, 4), QString::number(stored));
        EXPECT_EQ(cell(w, 4, 4), "70");
        EXPECT_FALSE(red(w, 2) || red(w, 4));
        EXPECT_FALSE(w.cmdUpdateEntitlements->isEnabled());
        EXPECT_EQ(w.mlRecordID, ann);
        // A change made on what is shown now is saved.
        w.flxEntitlements_Click(2, 4);
        type(w, w.txtEntitlement_Hours, "20");
        // The editor is still open at this click, and the save takes in what it holds. It succeeds
        // because the rows were read after the other workstation's change.
        w.cmdUpdateEntitlements_Click();
        EXPECT_FLOAT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {banked}).toFloat(), 20);
    }
    otherWs.Close();
}

// Both hours boxes of the row editor refuse what their column cannot hold,
// with a message; the total shown and the row saved keep the last number
// the box took.
TEST_P(frmEntitlementsTest, TheHoursBoxesRefuseNumbersTheirColumnsCannotHold) {
    frmEntitlements w;
    open(w);
    w.flxEntitlements_Click(4, 4);
    // From the first number over the limit of 99999 to one that no double can hold.
    const QString tooLarge[] = {"100000", "12345678901234567890", "1" + QString(60, '0'), QString(401, '9')};
    for (QLineEdit* box : {w.txtCarriedOver_Hours, w.txtEntitlement_Hours}) {
        for (const QString& pasted : tooLarge) {
            type(w, box, "12");
            prompter.messages.clear();
            w.Box_GotFocus(box);
            // Whether it goes after the 12 or in its place, the result is over 99999 and the box
            // must fall back to 12.
            box->insert(pasted);
            w.Box_LostFocus(box);
            EXPECT_EQ(box->text(), "12") << box->objectName().toStdString() << " " << pasted.size();
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].title, "ERROR:");
        }
    }
    EXPECT_EQ(w.txtTotalEntitlement->text(), "-(00:15)");  // 12:00 less 12:15 carried
    // The greatest number accepted, stored in full. The carried hours are saved with it as 12
    // hours 15 minutes of debt, -12.25.
    type(w, w.txtEntitlement_Hours, "99999");
    w.cmdUpdateEntitlements_Click();
    EXPECT_EQ(prompter.messages.back().text, "All modifications have been recorded.");
    EXPECT_FLOAT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {vacation}).toFloat(), 99999);
    EXPECT_FLOAT_EQ(value("SELECT CarriedOver FROM Entitlements WHERE RecordID = ?", {vacation}).toFloat(), -12.25f);
}

// Two workstations: the right to hidden categories is withdrawn at the
// other one while the editor shows Ann's hidden row. A save that changed
// that row records nothing and shows the rows he may now see; a save of
// the other rows alone goes through.
TEST_P(frmEntitlementsTest, AHiddenRowIsNotSavedOnceTheRightToSeeItIsWithdrawn) {
    db.Execute("UPDATE Categories SET Restricted = 1 WHERE CategoryEnglishName = 'Sick'");
    struct Case {
        const char* name;
        int row;  // the edited row: Sick (3) is hidden, Vacation (4) is not
        bool refused;
    };
    // The order matters: the refused case comes first, while Vacation is still at 70. The second
    // case then leaves it at 50.
    const Case cases[] = {{"hidden row changed", 3, true}, {"shown row changed", 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given again for each case, because the case before has withdrawn it, and before the
        // window is built, so that it lists the hidden row.
        giAccessToRestrictedCategory = 1;
        storeSession();
        frmEntitlements w;
        open(w);
        w.flxEntitlements_Click(c.row, 4);
        type(w, w.txtEntitlement_Hours, "50");
        w.cmdUpdateEntitlements_GotFocus();
        // Withdrawn in the database alone: the global of this run still says 1, so the save has to
        // look at the stored right.
        db.Execute("UPDATE Employees SET AccessToRestrictedCategory = 0 WHERE RecordID = ?", {glUserID});
        const int copies = count("Entitlements_Modifications");
        prompter.messages.clear();
        w.cmdUpdateEntitlements_Click();
        EXPECT_EQ(prompter.messages.back().title, c.refused ? "OPERATION DENIED:" : "OPERATION COMPLETED:");
        EXPECT_EQ(prompter.messages.back().text.contains("Your right to see the hidden categories has been withdrawn"),
                  c.refused);
        EXPECT_FLOAT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {sickRow}).toFloat(), 4);
        // In the second case the hidden row is still in the grid but not red, so it does not stand
        // in the way of Vacation.
        EXPECT_FLOAT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {vacation}).toFloat(),
                        c.refused ? 70 : 50);
        EXPECT_EQ(count("Entitlements_Modifications"), copies + (c.refused ? 0 : 1));
        if (c.refused) {
            // Shown again without the hidden row, nothing red.
            EXPECT_EQ(w.flxEntitlements->rows(), 5);
            EXPECT_EQ(w.mlRecordID, ann);
            EXPECT_FALSE(w.cmdUpdateEntitlements->isEnabled());
        }
    }
}

// On the server, the save's commit answer lost and not read back: the
// save pressed again finds its own rows (never "another workstation"), and
// rows changed since are not written over them.
TEST_P(frmEntitlementsTest, ASavePressedAgainAfterALostAnswerFindsItsOwnRows) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    // From here the program talks to the server through the relay, which can drop an answer on its
    // way back.
    pointProgramAtServer(relay.app(serverDatabase()));
    for (const bool editedSince : {false, true}) {
        SCOPED_TRACE(editedSince ? "edited since" : "the same save");
        frmEntitlements w;
        open(w);
        w.flxEntitlements_Click(4, 4);
        // The second round types 90, as the first has left 80 in the database and the row must
        // change again.
        type(w, w.txtEntitlement_Hours, editedSince ? "90" : "80");
        w.cmdUpdateEntitlements_GotFocus();
        // The commit reaches the server but its answer does not come back, and new connections are
        // refused as well, so the program cannot read what became of the save.
        relay.loseNextCommitAnswer(true);
        w.cmdUpdateEntitlements_Click();
        // Connections are accepted again, so the next save can look.
        relay.refuseNewConnections(false);
        EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
        EXPECT_TRUE(prompter.messages.back().text.contains("may have been saved"));
        if (editedSince) {
            // A change made after the lost save, on a row that was not part of it.
            w.flxEntitlements_Click(2, 4);
            type(w, w.txtEntitlement_Hours, "15");
            w.cmdUpdateEntitlements_GotFocus();
        }
        w.cmdUpdateEntitlements_Click();
        EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
        // The second press finds the first save in the database and reports it. It does not write
        // again, and it says so if the window has changed in the meantime.
        EXPECT_TRUE(prompter.messages.back().text.contains(
            editedSince ? "What was changed in the window since was not written"
                        : "the database shows that the change was saved"))
            << prompter.messages.back().text.toStdString();
        for (const auto& m : prompter.messages) EXPECT_FALSE(m.text.contains("Another workstation"));
        EXPECT_FLOAT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {vacation}).toFloat(),
                        editedSince ? 90 : 80);
        // The 15 typed for Banked was not written, so the row keeps the 10 it had from SetUp.
        EXPECT_FLOAT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {banked}).toFloat(), 10);
        prompter.messages.clear();
        if (editedSince) {
            // Shown as stored: the Banked change made since is not red.
            EXPECT_EQ(cell(w, 2, 4), "10");
            EXPECT_FALSE(red(w, 2));
        }
        w.cmdCancelOperation_Click();
    }
    // One answer was lost in each round; otherwise the test would have passed without the case it
    // is for.
    EXPECT_EQ(relay.cuts(), 2);
}

// Closed at another workstation while the editor was open: nothing saved.
TEST_P(frmEntitlementsTest, AYearClosedElsewhereRefusesTheSave) {
    frmEntitlements w;
    open(w);
    w.flxEntitlements_Click(4, 4);
    type(w, w.txtEntitlement_Hours, "80");
    w.cmdUpdateEntitlements_GotFocus();
    // Changed in the table only, after the row has turned red: the window learns of it from the
    // database at the save.
    db.Execute("UPDATE FiscalYears SET ClosedDate = 46000 WHERE RecordID = ?", {year});
    prompter.messages.clear();
    w.cmdUpdateEntitlements_Click();
    // The question is asked before the year is checked, so the refusal is the second message.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "OPERATION DENIED:");
    EXPECT_EQ(prompter.messages[1].text, "Fiscal year 2025 is closed: its list of entitlements can no longer be updated!");
    EXPECT_FLOAT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {vacation}).toFloat(), 70);
}

// Close holds the focus when the window opens.
TEST_P(frmEntitlementsTest, TheWindowOpensWithTheFocusOnClose) {
    frmEntitlements w;
    ASSERT_TRUE(w.Form_Load());
    ASSERT_TRUE(w.Form_Activate());
    w.show();
    QApplication::setActiveWindow(&w);
    // Showing and activating a window take effect through events, so they are processed before the
    // focus is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.focusWidget(), w.cmdQuit) << (w.focusWidget() ? w.focusWidget()->objectName().toStdString() : "none");
}

TALLYRA_ON_BOTH_ENGINES(frmEntitlementsTest);

} // namespace
