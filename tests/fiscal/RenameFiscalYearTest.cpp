// Renaming a fiscal year: the names refused, the name stored, the shared
// names and the main window's label brought up to date, a failed write and
// two workstations choosing one name at once.
#include "core/modCommon.h"
#include "fiscal/FiscalYearRenaming.h"
#include "fiscal/frmRenameFiscalYear.h"
#include "support/CommitRelay.h"
#include "support/EngineTest.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

using namespace modCommon;

namespace {

// The years of the fixture, oldest first.
const char* const kNames[] = {"Old Year", "Previous Year", "Current Year", "Next Year", "Été"};
// Each value indexes kNames and ids alike and is also the year's row in the dialog's list, which
// goes by first day. Next is 3: kNames[3], ids[3] and row 3. A year added to kNames has to keep
// the order of the dates.
enum { Old, Previous, Current, Next, Summer };

// `year` is an index of the enum, not a RecordID. A null `stored` also decides which messages,
// which dialog result and which text in the name box the table test expects.
struct RenameCase {
    const char* name;
    int year;
    const char* typed;
    const char* stored;  // nullptr: refused, nothing stored
};

} // namespace

class RenameFiscalYearTest : public MainDatabaseTest {
protected:
    void SetUp() override {
        MainDatabaseTest::SetUp();
        if (IsSkipped()) return;
        // The tests compare messages with their English wording, and -1 is the value that selects
        // English.
        gblnEnglish = -1;
        // Year i runs from 45000 + 365 * i to 45364 + 365 * i, so each begins the day after the
        // one before it ends: Old ends on 45364 and Previous begins on 45365. Old alone has a
        // ClosedDate other than 0, which makes it the closed year of the renaming table.
        for (int i = 0; i < 5; ++i)
            ids.push_back(qint16(onMain("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate, "
                                        "ClosedDate) VALUES (?, ?, ?, ?)",
                                        {kNames[i], 45000 + 365 * i, 45364 + 365 * i, i == Old ? 45400 : 0})
                                     .toInt()));
    }
    // Puts the program's shared state as if the main window showed Current, with its neighbours on
    // either side. These names are globals that outlast a rename, so a test that checks them calls
    // this first, and the table test calls it again for each case.
    void displayCurrent() {
        giFiscalYear = ids[Current];
        gsFiscalYear = kNames[Current];
        giPreviousFiscalYear = ids[Previous];
        gsPreviousFiscalYear = kNames[Previous];
        giNextFiscalYear = ids[Next];
        gsNextFiscalYear = kNames[Next];
        label.setText(gsFiscalYear);
    }
    // Reads by id rather than in table order, so entry i is still year i after a rename and the
    // result compares directly with defaultNames() changed at one index.
    QStringList storedNames() const {
        QStringList out;
        for (qint16 id : ids)
            out << onMain("SELECT FiscalYearName FROM FiscalYears WHERE RecordID = ?", {id}).toString();
        return out;
    }
    QStringList defaultNames() const {
        QStringList out;
        for (const char* n : kNames) out << QString::fromUtf8(n);
        return out;
    }
    // A dialog with `year` picked and `typed` in the name box, typed key by
    // key (the test keyboard has ASCII keys only: other letters and control
    // characters are pasted).
    std::unique_ptr<frmRenameFiscalYear> pick(int year, const QString& typed) {
        auto dialog = std::make_unique<frmRenameFiscalYear>(&label);
        dialog->Form_Load();
        // Picking a row fills the name box with that year's name, so the box is cleared after the
        // pick. In the other order the picked name would replace what was typed.
        dialog->lstFiscalYear->setCurrentRow(year);
        dialog->txtNewName->clear();
        bool ascii = true;
        // Codes 32 to 127 are pressed as keys. "Up\tcoming\r\n" fails on its TAB (9) and "éTÉ" on
        // its accented letters, so each is inserted whole. An empty text passes and presses
        // nothing.
        for (QChar c : typed) ascii = ascii && c.unicode() < 128 && c.unicode() >= 32;
        if (ascii) QTest::keyClicks(dialog->txtNewName, typed);
        else dialog->txtNewName->insert(typed);
        return dialog;
    }
    // The tests compare the whole sequence of titles, so an extra message, a missing one or a
    // changed order fails as well.
    QStringList titles() const {
        QStringList out;
        for (const auto& m : prompter.messages) out << m.title;
        return out;
    }

    std::vector<qint16> ids;
    // Stands in for the main window's label. The dialogs get its address, so it is a member of the
    // fixture and outlives the dialogs made inside the tests.
    QLabel label;
};

TEST_P(RenameFiscalYearTest, ListsTheYearsByTheirFirstDayWithOkWaitingForAPick) {
    frmRenameFiscalYear dialog(&label);
    dialog.Form_Load();
    ASSERT_EQ(dialog.lstFiscalYear->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dialog.lstFiscalYear->item(i)->text(), QString::fromUtf8(kNames[i]));
        EXPECT_EQ(dialog.lstFiscalYear->item(i)->data(Qt::UserRole).toInt(), ids[i]);
    }
    // The list gets the focus as the dialog opens: nothing is picked yet.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    // Sent straight to the list, so the focus event arrives without the dialog being shown or
    // active. It must not pick a row by itself, which the next checks prove: OK stays off although
    // a name has been typed.
    QApplication::sendEvent(dialog.lstFiscalYear, &focus);
    QTest::keyClicks(dialog.txtNewName, "New");
    EXPECT_FALSE(dialog.cmdOK->isEnabled()) << "no year picked";
    EXPECT_EQ(dialog.txtNewName->text(), "New");
    // The pick replaces the typed "New" with the year's own name, and as a row and a name are then
    // both present, OK comes on.
    dialog.lstFiscalYear->setCurrentRow(Next);
    EXPECT_EQ(dialog.txtNewName->text(), "Next Year");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    dialog.txtNewName->clear();
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    QTest::keyClicks(dialog.txtNewName, "   ");
    EXPECT_FALSE(dialog.cmdOK->isEnabled()) << "a name of blanks";
    QTest::keyClicks(dialog.txtNewName, "x");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    EXPECT_EQ(dialog.txtNewName->maxLength(), 35);
}

TEST_P(RenameFiscalYearTest, RenamingTable) {
    const RenameCase cases[] = {
        {"the year's own name", Current, "Current Year", "Current Year"},
        {"another year's name in other letter case", Current, "next YEAR", nullptr},
        {"accented letters in other case", Previous, "éTÉ", nullptr},
        {"another year's name between blanks", Next, "  Old Year  ", nullptr},
        {"an apostrophe becomes a back-quote", Current, "Year's end", "Year`s end"},
        {"the previous year, trimmed", Previous, "  Prior  ", "Prior"},
        {"the next year", Next, "Upcoming", "Upcoming"},
        {"a pasted TAB and line break become blanks", Next, "Up\tcoming\r\n", "Up coming"},
        {"an unrelated year", Summer, "Summer", "Summer"},
        {"a closed year", Old, "Archive", "Archive"},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All five names are put back, since a rename stored by one case would otherwise count as
        // a used name in the next, or be missing where a case expects a clash.
        for (int i = 0; i < 5; ++i)
            onMain("UPDATE FiscalYears SET FiscalYearName = ? WHERE RecordID = ?", {kNames[i], ids[i]});
        displayCurrent();
        // A new prompter drops the messages and any unused answer of the case before. A refused
        // name never reaches the question, so its queued Yes would otherwise be left over.
        prompter = ui::ScriptedPrompter();
        prompter.answerButton(1);  // Yes to the confirmation

        auto dialog = pick(c.year, QString::fromUtf8(c.typed));
        dialog->cmdOK->click();

        QStringList expectedNames = defaultNames();
        // Of the five years just three have a shared name. Renaming Summer or Old changes the
        // table and leaves all three globals and the label as they were.
        QStringList shared = {kNames[Current], kNames[Previous], kNames[Next]};
        if (c.stored) {
            expectedNames[c.year] = QString::fromUtf8(c.stored);
            if (c.year == Current) shared[0] = c.stored;
            if (c.year == Previous) shared[1] = c.stored;
            if (c.year == Next) shared[2] = c.stored;
            EXPECT_EQ(titles(), QStringList({"CONFIRM:", "OPERATION COMPLETED:"}));
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
        } else {
            // The name is checked before the question is asked, so the error is the sole message.
            // ASSERT stops the test here because the next line reads messages[0].
            ASSERT_EQ(titles(), QStringList({"ERROR!"}));
            EXPECT_EQ(prompter.messages[0].text, "The name you specified for the fiscal year has already been used!");
            EXPECT_EQ(dialog->result(), 0) << "the dialog stays open";
            EXPECT_EQ(dialog->txtNewName->text(), QString::fromUtf8(c.typed)) << "nothing typed is lost";
        }
        EXPECT_EQ(storedNames(), expectedNames);
        EXPECT_EQ(QStringList({gsFiscalYear, gsPreviousFiscalYear, gsNextFiscalYear}), shared);
        // The label shows the displayed year, so it changes in the Current cases alone, while a
        // rename of Previous or Next has to leave it as it is.
        EXPECT_EQ(label.text(), shared[0]);
    }
}

// On the server, the rename's commit answer lost: read back, a rename
// found saved ends as a rename does (the main window shows the new name);
// not known (the server away a moment), it is never told "left unchanged",
// and OK pressed again or Cancel reads it back first.
TEST_P(RenameFiscalYearTest, ARenameWhoseAnswerIsLostIsReadBackAndShown) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    enum class Then { Nothing, OkAgain, Cancel };
    const struct {
        const char* name;
        bool away;
        Then then;
    } cases[] = {{"read back at once", false, Then::Nothing},
                 {"not known, OK again", true, Then::OkAgain},
                 {"not known, cancelled", true, Then::Cancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("UPDATE FiscalYears SET FiscalYearName = ? WHERE RecordID = ?", {kNames[Current], ids[Current]});
        displayCurrent();
        gdbDatabase = dao::Database();  // the dialog connects through the relay
        prompter = ui::ScriptedPrompter();
        auto dialog = pick(Current, "Renamed Year");
        // Armed after the dialog has loaded and the name is typed, so that the next commit is the
        // one OK makes. With `away` set the server also stays out of reach, and the dialog cannot
        // find out at once whether the rename was saved.
        relay.loseNextCommitAnswer(c.away);
        dialog->cmdOK->click();
        // Connections are let through again before OK or Cancel is pressed a second time, as both
        // have to read the name back from the server.
        relay.refuseNewConnections(false);
        if (c.away) {
            ASSERT_EQ(titles(), QStringList({"CONFIRM:", "AN ERROR HAS OCCURRED:"}));
            EXPECT_TRUE(prompter.messages.back().text.contains("may have been saved"))
                << prompter.messages.back().text.toStdString();
            EXPECT_FALSE(prompter.messages.back().text.contains("left unchanged"));
            // While the outcome is unknown the main window keeps the old name; it changes once the
            // read-back has found the new one.
            EXPECT_EQ(label.text(), kNames[Current]);
            // Emptied so that the last message checked below comes from the second press and not
            // from the first.
            prompter.messages.clear();
            if (c.then == Then::OkAgain) dialog->cmdOK->click();
            else dialog->cmdCancel->click();
        }
        EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
        EXPECT_TRUE(prompter.messages.back().text.startsWith("The selected fiscal year has been renamed."));
        EXPECT_TRUE(prompter.messages.back().text.contains("the database shows that the change was saved"))
            << prompter.messages.back().text.toStdString();
        EXPECT_EQ(storedNames()[Current], "Renamed Year");
        EXPECT_EQ(gsFiscalYear, "Renamed Year");
        EXPECT_EQ(label.text(), "Renamed Year");
    }
    // One lost answer for each of the three cases. Without this count a relay that cut nothing
    // would let the first case be taken for an ordinary rename.
    EXPECT_EQ(relay.cuts(), 3);
}

// The question shows the new name as typed, blanks included, although the renaming table shows
// that "  Prior  " is stored as "Prior".
TEST_P(RenameFiscalYearTest, TheQuestionShowsBothNamesAndNoWritesNothing) {
    displayCurrent();
    prompter.answerButton(2);
    auto dialog = pick(Previous, "  Prior  ");
    dialog->cmdOK->click();
    ASSERT_EQ(titles(), QStringList({"CONFIRM:"}));
    EXPECT_EQ(prompter.messages[0].text,
              "Rename the selected fiscal year as follows:\r\n\r\nOld name:\tPrevious Year\r\nNew name:\t  Prior  ");
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(storedNames(), defaultNames());
    EXPECT_EQ(gsPreviousFiscalYear, "Previous Year");
}

TEST_P(RenameFiscalYearTest, AFailedWriteIsReportedAndChangesNothing) {
    displayCurrent();
    const int busy = dao::DBEngine::busyTimeout();
    // Shortened so that the rename gives up quickly on the lock held below. The timeout belongs to
    // the engine as a whole, hence the old value is kept and put back at the end.
    dao::DBEngine::setBusyTimeout(200);
    auto other = dao::DBEngine::CreateWorkspace();
    dao::Database db = openMain(other);
    db.BeginTrans();  // another workstation writing
    // Setting the column to itself changes no data but holds a write open in a second workspace.
    // The row is Summer's, not the one being renamed, so the rename has to give way to a write on
    // another year too.
    db.Execute("UPDATE FiscalYears SET ClosedDate = ClosedDate WHERE RecordID = ?", {ids[Summer]});
    prompter.answerButton(1);
    auto dialog = pick(Current, "Renamed");
    dialog->cmdOK->click();
    // Rolled back after OK has returned, so the lock lasts for the whole attempt, and before
    // storedNames() reads the table.
    db.Rollback();
    other.Close();
    dao::DBEngine::setBusyTimeout(busy);

    ASSERT_EQ(titles(), QStringList({"CONFIRM:", "AN ERROR HAS OCCURRED:"}));
    const QString text = prompter.messages[1].text;
    EXPECT_TRUE(text.contains("3260: ") || text.contains("3211: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("The database is busy")) << text.toStdString();
    EXPECT_EQ(dialog->txtNewName->text(), "Renamed") << "the typed name is kept";
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(storedNames(), defaultNames());
    EXPECT_EQ(gsFiscalYear, "Current Year");
    EXPECT_EQ(label.text(), "Current Year");
}

// Renamed at another workstation since the list was read: the question
// named the old name, so nothing is written over the other name; the list
// is read again and shows it.
TEST_P(RenameFiscalYearTest, AYearRenamedElsewhereSinceItWasShownIsNotRenamedAgain) {
    displayCurrent();
    auto dialog = pick(Current, "Renamed");
    // Comes after pick(), so the dialog still holds "Current Year" while the table says
    // "Elsewhere". Done earlier, the list would have read the new name and there would be no
    // conflict.
    onMain("UPDATE FiscalYears SET FiscalYearName = 'Elsewhere' WHERE RecordID = ?", {ids[Current]});
    prompter.answerButton(1);  // Yes
    dialog->cmdOK->click();
    ASSERT_EQ(titles(), QStringList({"CONFIRM:", "OPERATION DENIED:"}));
    EXPECT_EQ(dialog->result(), 0);
    QStringList expected = defaultNames();
    expected[Current] = "Elsewhere";
    EXPECT_EQ(storedNames(), expected);
    EXPECT_EQ(label.text(), "Current Year");
    EXPECT_EQ(dialog->lstFiscalYear->item(Current)->text(), "Elsewhere");
    // Reading the list again leaves OK off, so the year has to be picked anew, under its present
    // name, before another try.
    EXPECT_FALSE(dialog->cmdOK->isEnabled());
}

TEST_P(RenameFiscalYearTest, OfTwoWorkstationsGivingTwoYearsOneNameOneIsRefused) {
    const int busy = dao::DBEngine::busyTimeout();
    dao::DBEngine::setBusyTimeout(200);
    auto firstWs = dao::DBEngine::CreateWorkspace();
    auto secondWs = dao::DBEngine::CreateWorkspace();
    dao::Database second = openMain(secondWs);
    QString secondError;
    // The callback runs inside the first rename, after its check and before it ends, so both
    // attempts overlap on one thread. The first cannot finish while the second waits, so the
    // second can end by its timeout alone, which is why that is set to 200 above.
    const auto first = fiscal::RenameFiscalYear(openMain(firstWs), ids[Previous], "Shared", [&] {
        // The first has checked the name; the second tries the same name now.
        try {
            fiscal::RenameFiscalYear(second, ids[Next], "SHARED");
        } catch (const dao::DaoError& e) {
            // Caught inside the callback so that the second's failure does not pass up through the
            // first rename and end it too.
            secondError = e.text();
        }
    });
    EXPECT_EQ(first, fiscal::RenameOutcome::Renamed);
    EXPECT_FALSE(secondError.isEmpty()) << "the second waited for the first and gave up";
    // Tried again, the second is told the name is taken.
    EXPECT_EQ(fiscal::RenameFiscalYear(second, ids[Next], "SHARED"), fiscal::RenameOutcome::NameUsed);
    firstWs.Close();
    secondWs.Close();
    dao::DBEngine::setBusyTimeout(busy);
    QStringList expected = defaultNames();
    // The two spellings tell the attempts apart: "Shared" in the table is the first's, "SHARED"
    // would be the second's.
    expected[Previous] = "Shared";
    EXPECT_EQ(storedNames(), expected);
}

TALLYRA_ON_BOTH_ENGINES(RenameFiscalYearTest);
