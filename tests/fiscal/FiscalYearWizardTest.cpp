// The creation wizard as the administrator drives it: the steps, the lists,
// the grid's editors, the summary and FINISH.
#include "CreationFixture.h"

#include "core/modCommon.h"
#include "fiscal/frmFiscalYearWizard.h"
#include "main/MainWindowHooks.h"
#include "main/frmMain.h"
#include "support/CommitRelay.h"
#include "support/PdfWords.h"
#include "ui/FlexGrid.h"

#include <QTableView>

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

using fiscal::CreationOutcome;

// Each test starts on a wizard that has been loaded, shown and activated, and drives it through
// its own widgets. miStep counts the steps from 1 to 8 while fraStep is indexed from 0, so step 2
// is fraStep[1].
class FiscalYearWizardTest : public CreationTest {
protected:
    void SetUp() override {
        CreationTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be asked
        // for here, or a wizard would be built for a test that is not going to run.
        if (IsSkipped()) return;
        wizard = std::make_unique<frmFiscalYearWizard>();
        wizard->Form_Load();
        wizard->show();
        // A fatal failure here keeps the test body from running on a wizard that refused to open.
        ASSERT_TRUE(wizard->Form_Activate());
    }
    void TearDown() override {
        // The wizard goes first, the reverse of SetUp, while what the base fixture set up is still
        // in place.
        wizard.reset();
        CreationTest::TearDown();
    }
    // The real button is pressed, and click() does nothing on a disabled button. A step that holds
    // the wizard back therefore leaves miStep behind without an error here, which is why callers
    // check miStep after a run of presses.
    void next(int times = 1) {
        for (int i = 0; i < times; ++i) wizard->cmdNext->click();
    }
    // Sets the state of the whole list, not just of the names given: what is not in `unticked`
    // becomes ticked. An empty list ticks everything, and passing ticked(list) clears everything.
    static void setTicks(QListWidget* list, const QStringList& unticked) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(unticked.contains(list->item(i)->text()) ? Qt::Unchecked : Qt::Checked);
    }
    // The names come out in the list's own order, so a comparison with a QStringList checks the
    // order as well.
    static QStringList ticked(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
        return out;
    }
    // The grid row showing this employee and category.
    int gridRow(const QString& employee, const QString& category) {
        // Row 0 holds the headings and the last row is no entitlement, so the figures lie in rows
        // 1 to rows() - 2. With rows() at 2 the loop does not run at all. Rows hidden by a height
        // of 0 are found like the others.
        for (int r = 1; r < wizard->flxEntitlements->rows() - 1; ++r)
            if (wizard->flxEntitlements->textMatrix(r, 1) == employee && wizard->flxEntitlements->textMatrix(r, 2) == category)
                return r;
        // Callers assert a result above 0 where a missing row would make the checks that follow
        // meaningless.
        return -1;
    }
    // FINISH with the answer to the creation's COMMIT lost, the server then
    // out of reach a moment: the wizard cannot tell whether the year was
    // created, and stays at step 8.
    void finishWithTheAnswerLost(CommitRelay& relay, CommitRelay::Cut cut) {
        // SetUp's wizard is dropped before the program is pointed at the relay, and a new one is
        // built afterwards, so that its creation goes through the relay.
        wizard.reset();
        pointProgramAtServer(relay.app(serverDatabase()));
        wizard = std::make_unique<frmFiscalYearWizard>();
        wizard->Form_Load();
        wizard->show();
        ASSERT_TRUE(wizard->Form_Activate());
        // Cleared so that the check for 0 further down shows that an uncertain FINISH announced no
        // year, and so that a value above 0 later on can come from the read-back alone.
        modCommon::giNextFiscalYear = 0;
        wizard->txtFiscalYearName->setText("2027");
        next(7);
        ASSERT_EQ(wizard->miStep, 8);
        // The two cuts look the same to the wizard but leave different databases: after the commit
        // the year exists and just the answer is missing, before it there is no year. Both tell
        // the user that the change may have been saved.
        if (cut == CommitRelay::Cut::AfterCommit) relay.loseNextCommitAnswer(true);
        else relay.dropNextCommit(true);
        next();
        // The server is let back within reach before the caller presses anything, since reading
        // the year back needs a connection.
        relay.refuseNewConnections(false);
        // A count of 0 would mean that the commit went through undisturbed and that the tests
        // built on this helper proved nothing.
        EXPECT_EQ(relay.cuts(), 1);
        EXPECT_EQ(wizard->miStep, 8);
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_TRUE(prompter.messages.back().text.contains("the change may have been saved"))
            << prompter.messages.back().text.toStdString();
        EXPECT_EQ(modCommon::giNextFiscalYear, 0);
        // Emptied so that front() in expectEndedAsACreation is the first message of the next press
        // and not this one.
        prompter.messages.clear();
    }
    // `press` reads the year back: it ends as a completed creation.
    void expectEndedAsACreation(const std::function<void()>& press) {
        bool enabled = false;
        // The hook holds a reference to a local variable. It is taken off right after the press,
        // ahead of the ASSERT that may leave this function early, so that it cannot be called once
        // `enabled` is gone.
        fiscal::setNextYearButtonEnabler([&enabled] { enabled = true; });
        press();
        fiscal::setNextYearButtonEnabler({});
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.front().title, "OPERATION COMPLETED:");
        EXPECT_TRUE(prompter.messages.front().text.contains("the database shows that the change was saved"))
            << prompter.messages.front().text.toStdString();
        EXPECT_FALSE(wizard->isVisible());
        EXPECT_TRUE(enabled);
        EXPECT_GT(modCommon::giNextFiscalYear, 0);
        EXPECT_EQ(modCommon::gsNextFiscalYear, "2027");
        // Exactly one: reading the year back must find the one already made and not create it a
        // second time.
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM FiscalYears WHERE FiscalYearName = '2027'").toInt(), 1);
    }
    std::unique_ptr<frmFiscalYearWizard> wizard;
};

TEST_P(FiscalYearWizardTest, NextFollowsTheNameAndAUsedNameKeepsStepOne) {
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    wizard->txtFiscalYearName->setText("   ");
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    // Blanks around a name are no difference: " 2026 " enables Next but is refused as the name
    // 2026 already in use.
    wizard->txtFiscalYearName->setText(" 2026 ");
    ASSERT_TRUE(wizard->cmdNext->isEnabled());
    next();
    EXPECT_EQ(wizard->miStep, 1);
    EXPECT_EQ(prompter.messages.back().text, "This fiscal year name has already been used!");
    wizard->txtFiscalYearName->setText("2027");
    next();
    EXPECT_EQ(wizard->miStep, 2);
    // The step shown is the only one that can take the focus.
    for (int s = 0; s < 8; ++s) EXPECT_EQ(wizard->fraStep[size_t(s)]->isVisible(), s == 1) << s;
    int reachable = 0;
    for (QWidget* w : wizard->findChildren<QWidget*>()) {
        // The test is on the TabFocus bit, so widgets that take the focus by TAB and by click are
        // counted too. Children of a hidden frame are not visible and drop out here.
        if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        ++reachable;
        for (int s = 0; s < 8; ++s)
            if (s != 1) {
                EXPECT_FALSE(wizard->fraStep[size_t(s)]->isAncestorOf(w)) << w->objectName().toStdString();
            }
    }
    // Guards the loop above: had no widget been reachable, its checks would have passed without
    // looking at anything.
    EXPECT_GT(reachable, 2);
    // A second activation repeats nothing.
    const size_t shown = prompter.messages.size();
    // Activation can come again while the window is open, so it must succeed again without
    // repeating its messages.
    EXPECT_TRUE(wizard->Form_Activate());
    EXPECT_EQ(prompter.messages.size(), shown);
}

TEST_P(FiscalYearWizardTest, ListsAreRebuiltOnlyAfterAClickBeforeThem) {
    wizard->txtFiscalYearName->setText("2027");
    next(2);
    ASSERT_EQ(wizard->miStep, 3);
    // Audit is unticked as a mark: it stays unticked as long as the department list is kept and
    // comes back ticked when the list is rebuilt.
    setTicks(wizard->lstDepartments, {"Audit"});
    next(3);  // groups, employees, categories
    ASSERT_EQ(wizard->miStep, 6);
    // Four presses lead from step 6 back to step 2, past the lists, and the next four return to
    // step 6. Nothing is clicked in any list on the way, so none may be rebuilt.
    for (int i = 0; i < 4; ++i) wizard->cmdPrevious->click();
    next(4);
    EXPECT_EQ(ticked(wizard->lstDepartments), (QStringList{"Depot", "Sales"}));  // back and forth keeps ticks

    for (int i = 0; i < 4; ++i) wizard->cmdPrevious->click();
    ASSERT_EQ(wizard->miStep, 2);
    // Both names are given as unticked, which leaves no organization chosen and must turn Next
    // off.
    setTicks(wizard->lstOrganizations, {"North", "South"});
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    // The organizations end as they began, yet they were clicked on the way. That is enough for
    // the departments to be rebuilt at the next step, and Audit returns ticked.
    setTicks(wizard->lstOrganizations, {});
    EXPECT_TRUE(wizard->cmdNext->isEnabled());
    next();
    EXPECT_EQ(ticked(wizard->lstDepartments), (QStringList{"Audit", "Depot", "Sales"}));
}

TEST_P(FiscalYearWizardTest, EditorsWriteBackTheirRowInRed) {
    wizard->txtFiscalYearName->setText("2027");
    next(6);
    ASSERT_EQ(wizard->miStep, 7);
    ui::FlexGrid& g = *wizard->flxEntitlements;
    const int sick = gridRow("Clerk, Ann", "Sick");
    const int vacation = gridRow("Clerk, Ann", "Vacation");
    ASSERT_GT(sick, 0);
    EXPECT_EQ(g.textMatrix(sick, 3), "37");
    EXPECT_EQ(g.textMatrix(sick, 4), "30");
    EXPECT_EQ(g.rowHeight(gridRow("Boss, Ann", "Training")), 0);  // inactive: present, hidden

    struct Case {
        const char* name;
        int col;
        const char* keys;
        bool escape;
        const char *wantHours, *wantMinutes, *wantDecimal;
        bool red;
    };
    // The cases run in turn on the same row, each from what the one before left. From 37 h 30,
    // typing 8 gives 8 h 30, or 8.5. Then 75 in the minutes is not turned into 1 h 15: the minutes
    // become 0 and the hours stay 8. Leading zeros go, so 007 is 7. Typing nothing, or 12 followed
    // by Escape, leaves 7.
    const Case cases[] = {
        {"8 typed over 37 hours 30", 3, "8", false, "8", "30", "8.5", true},
        {"75 minutes", 4, "75", false, "8", "0", "8", true},
        {"007 hours", 3, "007", false, "7", "0", "7", true},
        {"nothing typed", 3, "", false, "7", "0", "7", true},
        {"escape", 3, "12", true, "7", "0", "7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is called directly with row and column, so the test does not depend on where
        // the cell is drawn. Column 3 holds the hours and column 4 the minutes.
        wizard->flxEntitlements_Click(sick, c.col);
        QLineEdit* editor = c.col == 3 ? wizard->txtEntitlement_Hours : wizard->txtEntitlement_Minutes;
        ASSERT_TRUE(editor->isVisible());
        // The text is selected so that the first key replaces it. With no key typed the selection
        // alone must change nothing.
        editor->selectAll();
        if (*c.keys) QTest::keyClicks(editor, c.keys);
        if (c.escape) QTest::keyClick(editor, Qt::Key_Escape);
        wizard->flxEntitlements_Click(vacation, 3);  // another row
        EXPECT_EQ(g.textMatrix(sick, 3), c.wantHours);
        EXPECT_EQ(g.textMatrix(sick, 4), c.wantMinutes);
        // Column 9 carries hours and minutes together as one decimal figure, and must follow a
        // change in either editor.
        EXPECT_EQ(g.textMatrix(sick, 9), c.wantDecimal);
        EXPECT_EQ(g.cellForeColor(sick, 0) == 255, c.red);
        // The click on the vacation row opened the editors there. Escape closes them with nothing
        // to write, so that row must still have its plain colour after all the cases.
        QTest::keyClick(wizard->txtEntitlement_Hours, Qt::Key_Escape);
    }
    EXPECT_EQ(g.cellForeColor(vacation, 0), 0u);
    // Down on the last row and Up on row 2 leave the editors open.
    wizard->flxEntitlements_Click(g.rows() - 2, 3);
    QTest::keyClick(wizard->txtEntitlement_Hours, Qt::Key_Down);
    EXPECT_TRUE(wizard->txtEntitlement_Hours->isVisible());
    wizard->flxEntitlements_Click(2, 3);
    QTest::keyClick(wizard->txtEntitlement_Hours, Qt::Key_Up);
    EXPECT_TRUE(wizard->txtEntitlement_Hours->isVisible());
    QTest::keyClick(wizard->txtEntitlement_Hours, Qt::Key_Down);
    EXPECT_FALSE(wizard->txtEntitlement_Hours->isVisible());
}

TEST_P(FiscalYearWizardTest, FinishCreatesTheYearWithAChangeStillInTheEditors) {
    bool enabled = false;
    fiscal::setNextYearButtonEnabler([&enabled] { enabled = true; });
    wizard->txtFiscalYearName->setText("2027");
    next(6);
    const int sick = gridRow("Clerk, Ann", "Sick");
    // No other row is clicked after the typing, so the 9 is still in the editor and not yet in the
    // grid when Next is pressed.
    wizard->flxEntitlements_Click(sick, 3);
    wizard->txtEntitlement_Hours->selectAll();
    QTest::keyClicks(wizard->txtEntitlement_Hours, "9");
    next();  // still pending when Next is pressed
    ASSERT_EQ(wizard->miStep, 8);
    EXPECT_TRUE(wizard->txtSummary->toPlainText().endsWith(" - 1 annual entitlements were modified"));
    EXPECT_TRUE(wizard->txtSummary->toPlainText().contains(" - 4 employee(s) will be reproduced in fiscal year 2027"));
    EXPECT_EQ(wizard->cmdNext->text(), "FINISH");
    EXPECT_TRUE(wizard->cmdPrintReport->isVisible());

    // A failing creation gives step 8 back with every choice.
    onMain("DELETE FROM SAC");
    // With the SAC row gone the creation fails. The window must stay open on step 8, with the
    // progress text hidden again and the edited 9 still in the grid, so that FINISH can be pressed
    // a second time.
    next();
    EXPECT_EQ(wizard->miStep, 8);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(wizard->cmdNext->isEnabled());
    EXPECT_FALSE(wizard->txtProgress->isVisible());
    EXPECT_EQ(wizard->flxEntitlements->textMatrix(sick, 3), "9");
    // The status row is put back as the fixture had it, and the same wizard can now finish without
    // a choice being made again.
    onMain("INSERT INTO SAC (Status) VALUES ('U-NR-NOCP')");

    next();
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_TRUE(enabled);
    // Taken off before the first ASSERT below, since the hook refers to a local variable of this
    // test.
    fiscal::setNextYearButtonEnabler({});
    const qint16 y = modCommon::giNextFiscalYear;
    ASSERT_GT(y, 0);
    // The 9 was typed over 37 while the row's 30 minutes stayed, so 9 + 30/60 = 9.5 is stored.
    EXPECT_EQ(onMain("SELECT n.AnnualEntitlement FROM Entitlements n INNER JOIN Employees e ON e.RecordID = n.EmployeeID "
                     "INNER JOIN Categories c ON c.RecordID = n.CategoryID WHERE n.FiscalYear = ? AND e.FamilyName = 'Clerk' "
                     "AND c.SystemName = 'Sick'",
                     {y})
                  .toDouble(),
              9.5);
}

// A name pasted from a spreadsheet brings its TAB or line break along: the
// year is created under the name on one line, as every page shows it.
TEST_P(FiscalYearWizardTest, APastedTabOrLineBreakInTheNameIsStoredAsABlank) {
    QApplication::clipboard()->setText(QStringLiteral("Year\t2027\r\nNext"));
    wizard->txtFiscalYearName->setFocus();
    wizard->txtFiscalYearName->paste();
    ASSERT_EQ(wizard->txtFiscalYearName->text(), "Year\t2027\r\nNext");  // the paste took it in
    next();
    // The name is put on one line when Next takes it, not when it is pasted. Each character
    // becomes a blank of its own: the TAB gives one, the carriage return and line feed give two.
    EXPECT_EQ(wizard->txtFiscalYearName->text(), "Year 2027  Next");
    next(6);
    ASSERT_EQ(wizard->miStep, 8);
    EXPECT_TRUE(wizard->txtSummary->toPlainText().contains("fiscal year Year 2027  Next"));
    next();
    ASSERT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(onMain("SELECT FiscalYearName FROM FiscalYears WHERE RecordID = ?", {modCommon::giNextFiscalYear}).toString(),
              "Year 2027  Next");
}

// Hours of any length typed or pasted into the grid's editor stop at the
// largest entitlement a window takes, with a message; FINISH stores what the
// rows then hold, never a wrapped or endless figure.
TEST_P(FiscalYearWizardTest, EditedHoursStopAtTheLargestEntitlementAndAreStoredAsShown) {
    wizard->txtFiscalYearName->setText("2027");
    next(6);
    ASSERT_EQ(wizard->miStep, 7);
    ui::FlexGrid& g = *wizard->flxEntitlements;
    // `kept` is the text left in the hours editor, and `stored` is the figure found in the
    // database after FINISH, minutes included.
    struct Case {
        const char* employee;
        const char* category;
        QString typed;
        bool pasted;
        const char* minutes;
        const char* kept;
        double stored;
    };
    // Typed digits are taken until the next one would pass the limit: nineteen nines leave 99999,
    // and 12345678901234567890 leaves 12345, which with 30 minutes is 12345.5. A paste is refused
    // as a whole, so the emptied editor stays empty and counts as 0. The last row sits exactly on
    // the limit and may still have its 59 minutes.
    const Case cases[] = {
        {"Boss, Ann", "Vacation", QString(19, QLatin1Char('9')), false, "", "99999", 99999},
        {"Clerk, Ann", "Vacation", QStringLiteral("12345678901234567890"), false, "30", "12345", 12345.5},
        {"Clerk, Ann", "Sick", QString(400, QLatin1Char('9')), true, "", "", 0},
        {"Porter, Ann", "Union", QStringLiteral("99999"), false, "59", "99999", 99999 + 59.0 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.employee) + " " + c.category);
        const int row = gridRow(c.employee, c.category);
        ASSERT_GT(row, 0);
        wizard->flxEntitlements_Click(row, 3);
        QLineEdit* hours = wizard->txtEntitlement_Hours;
        hours->selectAll();
        // The editor is emptied first, so that what it holds afterwards comes from this case's
        // input alone.
        hours->del();
        prompter.messages.clear();
        if (c.pasted) {
            // The unit after the figure makes it a text as it might be copied from elsewhere, and
            // not digits alone.
            QApplication::clipboard()->setText(c.typed + QStringLiteral(" h"));
            hours->paste();
        } else {
            QTest::keyClicks(hours, c.typed);
        }
        EXPECT_EQ(hours->text(), c.kept);
        // Messages are expected exactly when there are more than five digits: 99999 passes without
        // one, and the three longer figures must each bring at least one.
        ASSERT_EQ(prompter.messages.empty(), c.typed.size() <= 5);
        for (const auto& m : prompter.messages) {
            EXPECT_EQ(m.title, "ERROR:");
            EXPECT_EQ(m.text, "This number is too large: the largest accepted here is 99999.");
        }
        QLineEdit* minutes = wizard->txtEntitlement_Minutes;
        minutes->setFocus();
        minutes->selectAll();
        minutes->del();
        QTest::keyClicks(minutes, c.minutes);
        // Another row clicked writes this one back; Escape closes the editors there.
        wizard->flxEntitlements_Click(gridRow("Boss, Ann", "Training"), 3);
        QTest::keyClick(hours, Qt::Key_Escape);
        // An editor left empty reads as 0 here, because toLongLong() gives 0 for text that is no
        // number. The refused paste must therefore show "0" in the grid and not a blank cell.
        EXPECT_EQ(g.textMatrix(row, 3), QString::number(QString::fromLatin1(c.kept).toLongLong()));
        EXPECT_EQ(g.cellForeColor(row, 0), 255u);
    }
    next();
    ASSERT_EQ(wizard->miStep, 8);
    next();
    ASSERT_EQ(wizard->result(), QDialog::Accepted);
    const qint16 y = modCommon::giNextFiscalYear;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.employee) + " " + c.category);
        // The grid shows family and first name together, so the part before the comma is taken for
        // the query: "Clerk, Ann" gives "Clerk".
        const double stored =
            onMain("SELECT n.AnnualEntitlement FROM Entitlements n INNER JOIN Employees e ON e.RecordID = n.EmployeeID "
                   "INNER JOIN Categories c ON c.RecordID = n.CategoryID WHERE n.FiscalYear = ? AND e.FamilyName = ? "
                   "AND c.CategoryEnglishName = ?",
                   {y, QString::fromLatin1(c.employee).section(',', 0, 0), QString::fromLatin1(c.category)})
                .toDouble();
        // 59 minutes have no exact decimal form: 99999 + 59/60 is about 99999.983. The tolerance
        // of 0.01 allows for that and still tells the figure from both 99999 and 100000.
        EXPECT_NEAR(stored, c.stored, 0.01);
    }
}

// A scroll of the grid either way writes the edited row back and closes
// both editors: they would no longer lie over their cells.
TEST_P(FiscalYearWizardTest, EitherScrollBarWritesTheRowBackAndClosesTheEditors) {
    wizard->txtFiscalYearName->setText("2027");
    next(6);
    ui::FlexGrid& g = *wizard->flxEntitlements;
    // Wide columns and few rows shown, so that both bars can move.
    g.setColWidth(0, 40000);
    g.setRowHeight(1, 4000);
    // The new sizes are laid out before the bars are used, as a scroll bar gets its range from the
    // layout.
    QCoreApplication::processEvents();
    for (Qt::Orientation way : {Qt::Horizontal, Qt::Vertical}) {
        SCOPED_TRACE(way == Qt::Horizontal ? "sideways" : "up and down");
        QScrollBar* bar = way == Qt::Horizontal ? g.view()->horizontalScrollBar() : g.view()->verticalScrollBar();
        // A bar without a range could not move: setting its value would change nothing, no scroll
        // would happen and the editors would rightly stay open.
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(0);
        const int row = gridRow("Clerk, Ann", "Sick");
        wizard->flxEntitlements_Click(row, 3);
        wizard->txtEntitlement_Hours->selectAll();
        // Each direction types hours of its own, so the second pass cannot succeed on the 12 left
        // by the first. The 30 minutes stay, which gives 12.5 and then 13.5.
        QTest::keyClicks(wizard->txtEntitlement_Hours, way == Qt::Horizontal ? "12" : "13");
        bar->setValue(bar->maximum());
        EXPECT_FALSE(wizard->txtEntitlement_Hours->isVisible());
        EXPECT_FALSE(wizard->txtEntitlement_Minutes->isVisible());
        EXPECT_EQ(g.textMatrix(row, 3), way == Qt::Horizontal ? "12" : "13");
        EXPECT_EQ(g.textMatrix(row, 9), way == Qt::Horizontal ? "12.5" : "13.5");
        EXPECT_EQ(g.cellForeColor(row, 0), 255u);
    }
}

// The preparation report prints the choices as they stand at step 8, the
// edited hours among them, and gives the wizard its buttons back.
TEST_P(FiscalYearWizardTest, PrintReportShowsTheChoicesAndGivesTheButtonsBack) {
    wizard->txtFiscalYearName->setText("2027");
    next(5);
    ASSERT_EQ(wizard->miStep, 6);
    // One category is left out so that the report has a choice to show as NO beside those
    // reproduced.
    setTicks(wizard->lstCategories, {"Training"});
    next();
    const int sick = gridRow("Clerk, Ann", "Sick");
    wizard->flxEntitlements_Click(sick, 3);
    wizard->txtEntitlement_Hours->selectAll();
    QTest::keyClicks(wizard->txtEntitlement_Hours, "93");
    // The 93 is still in the editor here, so the report can show it only if Next writes it to the
    // grid.
    next();
    ASSERT_EQ(wizard->miStep, 8);

    const QString pdf = path("preparation.pdf");
    prompter.answerPrintDialogWithPdf(pdf);
    wizard->cmdPrintReport->click();
    const auto pages = PdfWords(pdf);
    ASSERT_FALSE(pages.empty());
    QStringList words;
    // The words of all pages are put together, so the checks do not depend on where the report
    // breaks its pages.
    for (const PdfPage& page : pages)
        for (const Word& w : page) words << w.text;
    EXPECT_TRUE(words.contains("93"));
    EXPECT_TRUE(words.contains("NO"));
    EXPECT_TRUE(words.contains("2027"));
    EXPECT_EQ(wizard->miStep, 8);
    // fraStep[7] is the frame of step 8. It is checked with the buttons, since a frame left
    // disabled would block the summary even with the buttons back.
    for (QWidget* w : {static_cast<QWidget*>(wizard->cmdCancel), static_cast<QWidget*>(wizard->cmdNext),
                       static_cast<QWidget*>(wizard->cmdPrevious), static_cast<QWidget*>(wizard->cmdPrintReport),
                       static_cast<QWidget*>(wizard->fraStep[7])})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(prompter.messages.empty() || prompter.messages.back().title != "UNABLE TO PROCEED:");
    EXPECT_EQ(wizard->flxEntitlements->textMatrix(sick, 3), "93");
}

TEST_P(FiscalYearWizardTest, NothingToReproduceLeavesTheGridEmptyAndToBeRebuilt) {
    // These entitlements are removed beforehand so that, once the employees listed at step 5 are
    // all unticked, no row is left to show.
    onMain("DELETE FROM Entitlements WHERE EmployeeID = ?", {id["gone"]});
    wizard->txtFiscalYearName->setText("2027");
    next(4);
    ASSERT_EQ(wizard->miStep, 5);
    // The names now ticked are handed over as those to untick, which clears the whole list.
    setTicks(wizard->lstEmployees, ticked(wizard->lstEmployees));
    next(2);
    ASSERT_EQ(wizard->miStep, 7);
    // The heading row and the last row remain, with no entitlement between them: the same bounds
    // that gridRow searches within.
    EXPECT_EQ(wizard->flxEntitlements->rows(), 2);
    // The flag stays set (-1 is true), so an empty grid is not taken for one already built and the
    // rows are read again next time.
    EXPECT_EQ(wizard->mblnReloadEntitlements, -1);
}

// Another wizard rebuilding its rows meanwhile leaves this one's grid and
// its edits alone.
TEST_P(FiscalYearWizardTest, AnotherWizardsRowsAreItsOwn) {
    wizard->txtFiscalYearName->setText("2027");
    next(6);
    const int sick = gridRow("Clerk, Ann", "Sick");
    wizard->flxEntitlements_Click(sick, 3);
    wizard->txtEntitlement_Hours->selectAll();
    QTest::keyClicks(wizard->txtEntitlement_Hours, "9");
    // Clicking another row writes the 9 into the grid, so the edit is held there and not just in
    // the editor when the second wizard starts.
    wizard->flxEntitlements_Click(gridRow("Clerk, Ann", "Vacation"), 3);
    const int rows = wizard->flxEntitlements->rows();

    frmFiscalYearWizard other;
    other.Form_Load();
    ASSERT_TRUE(other.Form_Activate());
    other.txtFiscalYearName->setText("2027");
    for (int i = 0; i < 4; ++i) other.cmdNext->click();
    // The second wizard keeps a single employee, so its grid must be shorter. Rows shared between
    // the two would then show in the first one's row count.
    for (int i = 0; i < other.lstEmployees->count(); ++i) other.lstEmployees->item(i)->setCheckState(Qt::Unchecked);
    other.lstEmployees->item(0)->setCheckState(Qt::Checked);
    for (int i = 0; i < 2; ++i) other.cmdNext->click();
    ASSERT_EQ(other.miStep, 7);
    EXPECT_LT(other.flxEntitlements->rows(), rows);

    EXPECT_EQ(wizard->flxEntitlements->rows(), rows);
    EXPECT_EQ(wizard->flxEntitlements->textMatrix(sick, 3), "9");
    EXPECT_EQ(wizard->flxEntitlements->cellForeColor(sick, 0), 255u);
    // The order is built from the grid's entitlements without the heading and the last row, hence
    // two fewer than rows().
    EXPECT_EQ(wizard->CreationOrderOfChoices().entitlements.size(), size_t(rows - 2));
}

TEST_P(FiscalYearWizardTest, CancelAtAnyStepWritesNothing) {
    wizard->txtFiscalYearName->setText("2027");
    next(4);
    wizard->cmdCancel->click();
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_EQ(wizard->miStep, 0);
    EXPECT_EQ(rowsBeyondDisplayedYear(), 0);
    EXPECT_EQ(sacStatus(), "U-NR-NOCP");
}

TEST_P(FiscalYearWizardTest, TheWindowRefusesAnotherUserAndAClosedYear) {
    for (auto arrange : {std::function<void()>([] { modCommon::gsUserName = "MARY"; }),
                         std::function<void()>([] { modCommon::glFiscalYearClosedDate = 46000; })}) {
        // Both settings are made good before each arrangement, so that the second refusal is due
        // to the closed year and not to the user name left by the first.
        modCommon::gsUserName = "ADMIN";
        modCommon::glFiscalYearClosedDate = 0;
        arrange();
        prompter.messages.clear();
        frmFiscalYearWizard other;
        other.Form_Load();
        EXPECT_FALSE(other.Form_Activate());
        // One message and no more: the window stops at the first reason for refusing.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED!");
    }
}

// A category named with a TAB and a first name with a line break: every
// cell of step 7 keeps its value, so FINISH writes each employee's hours
// under his own category, once.
TEST_P(FiscalYearWizardTest, ATabOrLineBreakInANameLeavesEveryEntitlementOnItsRow) {
    onMain("UPDATE Categories SET CategoryEnglishName = ? WHERE RecordID = ?", {"Training\tCourse", id["training"]});
    onMain("UPDATE Employees SET FirstName = ? WHERE RecordID = ?", {"Ann\r\nMarie", id["porter"]});
    insert("Entitlements", {{"FiscalYear", 2026}, {"EmployeeID", id["clerk"]}, {"CategoryID", id["training"]},
                            {"AnnualEntitlement", 21.5}, {"CarriedOver", 0.0}, {"MayBeCarriedOver", 0}, {"Active", 1},
                            {"EnteredBy", "MARY"}});
    // SetUp's wizard opened before these names were changed, so a new one is built that reads them
    // as they now are.
    wizard = std::make_unique<frmFiscalYearWizard>();
    wizard->Form_Load();
    wizard->show();
    ASSERT_TRUE(wizard->Form_Activate());
    wizard->txtFiscalYearName->setText("2027");
    next(6);
    ASSERT_EQ(wizard->miStep, 7);

    const ui::FlexGrid& g = *wizard->flxEntitlements;
    // The grid shows the TAB as one blank, and the carriage return and line feed in the porter's
    // first name as two. The stored names keep their characters.
    const int training = gridRow("Clerk, Ann", "Training Course");
    ASSERT_GT(training, 0);
    EXPECT_EQ(g.textMatrix(training, 3), "21");
    EXPECT_EQ(g.textMatrix(training, 4), "30");
    ASSERT_GT(gridRow("Porter, Ann  Marie", "Union"), 0);
    // Were a TAB taken as the border between two cells, the cells after it would move one column
    // along. The hours would then no longer read as a number, and column 5 would not hold r - 1.
    for (int r = 1; r < g.rows() - 1; ++r) {
        SCOPED_TRACE(g.textMatrix(r, 1).toStdString() + " / " + g.textMatrix(r, 2).toStdString());
        bool number = false;
        g.textMatrix(r, 3).toInt(&number);
        EXPECT_TRUE(number);
        EXPECT_EQ(g.textMatrix(r, 5), QString::number(r - 1));  // the hidden row index
    }

    next(2);  // the summary, then FINISH
    ASSERT_EQ(wizard->result(), QDialog::Accepted);
    const qint16 y = modCommon::giNextFiscalYear;
    ASSERT_GT(y, 0);
    // The figures are gathered in a list for each employee and category, so an entitlement written
    // twice shows as a second figure instead of replacing the first.
    std::map<std::pair<QString, QString>, std::vector<double>> written;
    onHelperSession([&](dao::Database db) {
        for (auto rs = db.OpenRecordset(
                 "SELECT e.FamilyName, c.CategoryEnglishName, n.AnnualEntitlement FROM Entitlements n INNER JOIN "
                 "Employees e ON e.RecordID = n.EmployeeID INNER JOIN Categories c ON c.RecordID = n.CategoryID "
                 "WHERE n.FiscalYear = ?",
                 {y});
             !rs.isEOF(); rs.MoveNext())
            written[{rs.Fields("FamilyName").toString(), rs.Fields("CategoryEnglishName").toString()}].push_back(
                rs.Fields("AnnualEntitlement").toDouble());
    });
    // Comparing whole maps also catches a row too many or missing. The figures, such as 7.25 and
    // 37.5, are exact in binary, so plain equality is enough.
    const std::map<std::pair<QString, QString>, std::vector<double>> expected{
        {{"Boss", "Vacation"}, {140}},        {{"Boss", "Training\tCourse"}, {14}},
        {{"Clerk", "Vacation"}, {105}},       {{"Clerk", "Sick"}, {37.5}},
        {{"Clerk", "Training\tCourse"}, {21.5}}, {{"Porter", "Union"}, {7.25}}};
    EXPECT_EQ(written, expected);
}

// A year created though the wizard could not tell: FINISH pressed again, or
// Cancel, reads it back first and ends as a creation does, with the new
// year announced to the windows that remind of it and the next-year button
// enabled, never as a year "created in the meantime" by someone else.
TEST_P(FiscalYearWizardTest, ACreationNotKnownIsReadBackAtFinishAndEndsAsACreation) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    // The relay belongs to the test and not to the helper, because the wizard still works through
    // it when the last button is pressed.
    CommitRelay relay;
    finishWithTheAnswerLost(relay, CommitRelay::Cut::AfterCommit);
    expectEndedAsACreation([this] { next(); });
}

TEST_P(FiscalYearWizardTest, ACreationNotKnownIsReadBackAtCancelAndEndsAsACreation) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    finishWithTheAnswerLost(relay, CommitRelay::Cut::AfterCommit);
    // Cancel must not simply close the window here: the year exists, so leaving without reading it
    // back would keep it from being announced.
    expectEndedAsACreation([this] { wizard->cmdCancel->click(); });
}

// Entitlements edited since, FINISH reads the year back: made as it was
// ordered then, and told that the edit since was not written.
TEST_P(FiscalYearWizardTest, ACreationNotKnownAndEditedSinceIsReadBackAndTheEditToldNotWritten) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    finishWithTheAnswerLost(relay, CommitRelay::Cut::AfterCommit);
    wizard->cmdPrevious->click();
    ASSERT_EQ(wizard->miStep, 7);
    const int sick = gridRow("Clerk, Ann", "Sick");
    wizard->flxEntitlements_Click(sick, 3);
    wizard->txtEntitlement_Hours->selectAll();
    QTest::keyClicks(wizard->txtEntitlement_Hours, "9");
    // Next writes the pending 9 to the grid and returns to step 8, so the choices now differ from
    // the order sent before the answer was lost.
    next();
    ASSERT_EQ(wizard->miStep, 8);
    expectEndedAsACreation([this] { next(); });
    // The helper leaves the messages of its press in place, so front() is still the one that
    // reports the completed creation.
    EXPECT_TRUE(prompter.messages.front().text.contains("What was changed in the window since was not written"))
        << prompter.messages.front().text.toStdString();
}

// Not created: FINISH pressed again reads that back and creates it, once.
TEST_P(FiscalYearWizardTest, ACreationNotKnownAndNotMadeIsMadeOnceByFinishAgain) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    finishWithTheAnswerLost(relay, CommitRelay::Cut::BeforeCommit);
    // Shows that the commit really did not take effect, so the single year counted at the end was
    // made by the second FINISH.
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM FiscalYears WHERE FiscalYearName = '2027'").toInt(), 0);
    next();
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_GT(modCommon::giNextFiscalYear, 0);
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM FiscalYears WHERE FiscalYearName = '2027'").toInt(), 1);
}

// A TEST_P runs only once it is instantiated, so a new parameterised fixture needs a line like
// this one.
TALLYRA_ON_BOTH_ENGINES(FiscalYearWizardTest);

// The wizard as the administrator opens it from the main window's menu,
// with the program's own wiring.
class WizardFromMenuTest : public CreationTest {};

// A year with no organisation would let nobody but the administrator log
// in to it: whatever way step 2 is reached, Next waits for an organisation,
// and FINISH refuses an order without one.
TEST_P(WizardFromMenuTest, NoWayLeadsToAYearWithoutAnOrganization) {
    mainwin::resetHooks();
    frmMain main;
    main.msEmployee = QStringLiteral("Ada Admin");
    main.Load();
    // Both timers are stopped so that neither can fire and open something of its own while the
    // wizard is being driven.
    main.timAbsence->stop();
    main.timTimeOut->stop();
    prompter.messages.clear();  // the fixture's administrator has no calendar of his own
    QStringList seen;
    // The function stands in for the user while the wizard is open as a modal window, and what it
    // returns is the dialog's result. The cast to a reference throws if some other dialog was
    // opened.
    prompter.answerModal([&](QDialog& d) {
        auto& w = dynamic_cast<frmFiscalYearWizard&>(d);
        // Each note records the step and whether Next is enabled, as in "next: 2 off", so the
        // whole path is compared in one go after the menu command returns.
        auto note = [&](const char* what) {
            seen << QStringLiteral("%1: %2 %3").arg(QLatin1String(what)).arg(w.miStep).arg(w.cmdNext->isEnabled() ? "on" : "off");
        };
        auto tickAll = [&](bool on) {
            for (int i = 0; i < w.lstOrganizations->count(); ++i)
                w.lstOrganizations->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        };
        w.txtFiscalYearName->setText("2027");
        w.cmdNext->click();
        tickAll(false);
        note("none ticked");
        w.cmdPrevious->click();
        note("previous");
        w.cmdNext->click();
        note("next");
        w.cmdNext->click();
        note("next again");
        w.lstOrganizations->item(0)->setCheckState(Qt::Checked);
        note("one ticked");
        w.cmdNext->click();
        w.cmdPrevious->click();
        note("back from 3");
        // Six presses lead from step 2 to step 8.
        for (int s = 2; s < 8; ++s) w.cmdNext->click();
        note("summary");
        // The list lies on a step no longer shown, yet clearing it must turn FINISH off at once.
        tickAll(false);
        note("none ticked at 8");
        // FINISH's own handler, reached all the same (a click queued before
        // the button went off): refused in either language, nothing written.
        for (const qint16 language : {qint16(-1), qint16(0)}) {
            modCommon::gblnEnglish = language;
            // The handler is called directly, since click() would do nothing on the disabled
            // button. A refusal leaves the wizard at step 8 and the button enabled, as the two
            // "finish: 8 on" entries expect.
            w.cmdNext_Click();
            note("finish");
        }
        return int(QDialog::Rejected);
    });
    main.RunMenuCommand("mnuSpecialFiscalYearCreate");
    EXPECT_EQ(seen, (QStringList{"none ticked: 2 off", "previous: 1 on", "next: 2 off", "next again: 2 off",
                                 "one ticked: 2 on", "back from 3: 2 on", "summary: 8 on", "none ticked at 8: 8 off",
                                 "finish: 8 on", "finish: 8 on"}));
    ASSERT_EQ(prompter.modalForms, std::vector<QString>{"frmFiscalYearWizard"});
    // One message for each direct call of the handler: the presses on a disabled Next earlier in
    // the path must bring none.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "ERROR:");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("A new fiscal year must reproduce at least one organization"));
    EXPECT_EQ(prompter.messages[1].title, "ERREUR:");
    EXPECT_TRUE(prompter.messages[1].text.startsWith(
        QString::fromUtf8("Une nouvelle année fiscale doit reproduire au moins une organisation")));
    // Neither refusal may leave a trace: no row outside the displayed year, and the status as the
    // fixture set it.
    EXPECT_EQ(rowsBeyondDisplayedYear(), 0);
    EXPECT_EQ(sacStatus(), "U-NR-NOCP");
}

TALLYRA_ON_BOTH_ENGINES(WizardFromMenuTest);
