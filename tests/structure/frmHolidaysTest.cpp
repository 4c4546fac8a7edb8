// The statutory holidays window: who may open it, its lines, an addition
// with its checks and confirmation, and a removal.
#include "CategoryFixture.h"

#include "structure/frmHolidays.h"

#include "core/Environment.h"
#include "support/CommitRelay.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace modCommon;

namespace {

// Drives the window by calling its click handlers directly, while the prompter records the
// messages. The confirmation comes first and the outcome after it, so the number of messages tells
// how far an operation got. Adding and removing both take two presses: the first opens the entry,
// the second carries it out.
class frmHolidaysTest : public CategoryFixture {
protected:
    void SetUp() override {
        CategoryFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it is tested again here
        // before anything else is prepared.
        if (IsSkipped()) return;
        gsUserName = "ADMIN";
        storeSession();
        glFiscalYearStartDate = dayNumber(QDate(2004, 1, 1));
        glFiscalYearEndDate = dayNumber(QDate(2004, 12, 31));
    }
    // Turns a day of 2004 into its row in lstHolidayDates, which is also its index in
    // mlSelectedDates and glHolidayDates. 25 December is day 360 of that leap year, so it gives
    // 359.
    int line(int month, int day) { return dayNumber(QDate(2004, month, day)) - glFiscalYearStartDate; }
    // Setting the state from code emits the same itemChanged signal as a click on the box. item()
    // gives null outside the list, so the lines must be filled first.
    void tick(frmHolidays& w, int index) { w.lstHolidayDates->item(index)->setCheckState(Qt::Checked); }
};

TEST_P(frmHolidaysTest, OnlyTheAdministratorInAnOpenYear) {
    struct Case {
        const char* user;
        int closed;
        bool opens;
    };
    // Both conditions must hold: a clerk is refused although the year is open (closed date 0), and
    // ADMIN is refused once there is a closed date.
    for (const Case& c : {Case{"CLERK", 0, false}, Case{"ADMIN", 46000, false}, Case{"ADMIN", 0, true}}) {
        gsUserName = c.user;
        glFiscalYearClosedDate = c.closed;
        // Emptied for each case, so that at(0) below is this case's refusal and not an earlier
        // one.
        prompter.messages.clear();
        frmHolidays w;
        EXPECT_EQ(w.Form_Load(), c.opens) << c.user;
        if (!c.opens) {
            EXPECT_EQ(prompter.messages.at(0).title, "OPERATION DENIED:");
        }
        if (c.opens) w.cmdQuit_Click();
    }
}

TEST_P(frmHolidaysTest, AddingChecksConfirmsInDayOrderAndWritesOneRowPerDay) {
    frmHolidays w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    ASSERT_EQ(w.lstHolidayDates->count(), 366);
    w.cmdAdd_Click();
    EXPECT_EQ(w.cmdAdd->text(), "SAVE");

    struct Refusal {
        const char* name;
        bool withTick;
        const char* message;
    };
    // A single message means the refusal came before the confirmation. The order of the cases
    // matters: the last one unticks 20 December, which keeps that day out of the confirmation
    // checked further down.
    for (const Refusal& r : {Refusal{"", true, "You must specify a name for the statutory holiday!"},
                             Refusal{"   ", true, "You must specify a name for the statutory holiday!"},
                             Refusal{"Christmas", false, "You must specify a date for the statutory holiday!"}}) {
        w.txtHolidayName->setText(r.name);
        w.lstHolidayDates->item(line(12, 20))->setCheckState(r.withTick ? Qt::Checked : Qt::Unchecked);
        prompter.messages.clear();
        w.cmdAdd_Click();
        ASSERT_EQ(prompter.messages.size(), 1u) << r.name;
        EXPECT_EQ(prompter.messages[0].text, r.message);
    }
    w.txtHolidayName->setText(" Christmas ");
    // The ticks go 26, 24, 25 while the confirmation lists 24, 25, 26: the order follows the
    // calendar, not the clicks.
    tick(w, line(12, 26));
    tick(w, line(12, 24));
    tick(w, line(12, 25));
    prompter.messages.clear();
    w.cmdAdd_Click();
    ASSERT_GE(prompter.messages.size(), 2u);
    // The name still has its outer blanks here; the row and the day's line checked below hold it
    // trimmed.
    EXPECT_EQ(prompter.messages[0].text, "Add the following statutory holiday to your database?\r\n\r\n"
                                         "Holiday name:    \t Christmas \r\nHoliday date(s): \t"
                                         "Fri 24-Dec, Sat 25-Dec, Sun 26-Dec");
    EXPECT_EQ(prompter.messages[1].title, "OPERATION COMPLETED:");
    EXPECT_EQ(count("Holidays WHERE HolidayName = 'Christmas' AND CancelledDate = 0"), 3);
    EXPECT_TRUE(w.mblnReloadHolidays);
    EXPECT_EQ(glHolidayDates[size_t(line(12, 25))], dayNumber(QDate(2004, 12, 25)));
    EXPECT_EQ(w.lstHolidayDates->item(line(12, 25))->text(), "Sat 25-Dec-2004  (Christmas)");
    // A holiday line is never taken into an addition.
    w.cmdAdd_Click();
    tick(w, line(12, 25));
    EXPECT_EQ(w.mlSelectedDates[size_t(line(12, 25))], 0);
}

// A name pasted with a TAB or line break is saved on one line, and the
// day's line shows it whole.
TEST_P(frmHolidaysTest, APastedTabOrLineBreakInTheNameIsSavedAsABlank) {
    frmHolidays w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.show();
    w.cmdAdd_Click();
    QApplication::clipboard()->setText("Boxing\tDay\r\n");
    w.txtHolidayName->setFocus();
    w.txtHolidayName->paste();
    // The field keeps the pasted control characters, so turning them into blanks is the work of
    // the save.
    ASSERT_EQ(w.txtHolidayName->text(), "Boxing\tDay\r\n");
    tick(w, line(12, 27));
    prompter.messages.clear();
    w.cmdAdd_Click();
    ASSERT_GE(prompter.messages.size(), 2u);
    // TAB, CR and LF each become one blank, which leaves two at the end of the name. The day's
    // line below shows that they are trimmed afterwards.
    EXPECT_TRUE(prompter.messages[0].text.contains("Holiday name:    \tBoxing Day  \r\n"));
    EXPECT_EQ(prompter.messages[1].title, "OPERATION COMPLETED:");
    EXPECT_EQ(count("Holidays WHERE HolidayName = 'Boxing Day' AND CancelledDate = 0"), 1);
    EXPECT_EQ(w.lstHolidayDates->item(line(12, 27))->text(), "Mon 27-Dec-2004  (Boxing Day)");
}

TEST_P(frmHolidaysTest, ADayTakenMeanwhileElsewhereIsRefusedAndNothingIsWritten) {
    gblnEnglish = 0;
    frmHolidays w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.cmdAdd_Click();
    w.txtHolidayName->setText("Fête");
    tick(w, line(6, 24));
    tick(w, line(7, 1));
    // This second workspace plays the other workstation. It takes 1 July after the window has read
    // its lines, so the ticked line still looks free and only a look at the database during the
    // save finds the clash.
    auto other = dao::DBEngine::CreateWorkspace();
    openMain(other).Execute("INSERT INTO Holidays (HolidayDate, HolidayName, EnteredBy, EnteredDate, CancelledBy, "
                            "CancelledDate) VALUES (?, 'Canada', 'X', 1, '', 0)",
                            {dayNumber(QDate(2004, 7, 1))});
    other.Close();
    prompter.messages.clear();
    w.cmdAdd_Click();
    // The confirmation, then the refusal: the clash is found after Yes.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "VEUILLEZ CONFIRMER:");
    EXPECT_EQ(prompter.messages[1].text, "Il existe déjà un congé férié sous l'une des dates sélectionnées!");
    // 24 June was free, yet it is not written either: the days of one addition are saved together
    // or not at all.
    EXPECT_EQ(count("Holidays WHERE HolidayName = 'Fête'"), 0);
    EXPECT_FALSE(w.mblnReloadHolidays);
    EXPECT_EQ(w.cmdAdd->text(), "Sauvegarder");
}

// On the server, an addition's and a removal's commit answer lost and not
// read back: pressed again, each finds its own change ("already a holiday"
// or "no current record" never), and writes nothing twice.
TEST_P(frmHolidaysTest, AnAdditionOrRemovalPressedAgainAfterALostAnswerFindsItsOwnChange) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    frmHolidays w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.cmdAdd_Click();
    w.txtHolidayName->setText("Boxing Day");
    tick(w, line(12, 26));
    tick(w, line(12, 27));
    // The commit reaches the server but its answer is lost, and new connections are refused, so
    // the program cannot look up the result. The rows exist while the user is only told that they
    // may have been saved.
    relay.loseNextCommitAnswer(true);
    w.cmdAdd_Click();
    // Connections are let through again before the second press, which needs the server to find
    // the rows of the first.
    relay.refuseNewConnections(false);
    EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages.back().text.contains("may have been saved"));
    EXPECT_EQ(w.cmdAdd->text(), "SAVE");
    w.cmdAdd_Click();
    EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
    EXPECT_TRUE(prompter.messages.back().text.startsWith("The new statutory holiday has been added"));
    EXPECT_TRUE(prompter.messages.back().text.contains("the database shows that the change was saved"));
    EXPECT_EQ(count("Holidays WHERE HolidayName = 'Boxing Day' AND CancelledDate = 0"), 2);

    w.cmdRemove_Click();
    // The box has one entry per day, so the date in the text is what picks the 26th and not the
    // 27th. findText gives -1 when nothing matches.
    const int entry = w.cboHolidayName->findText("Boxing Day  (Sun 26-Dec-2004)");
    ASSERT_GE(entry, 0);
    w.cboHolidayName->setCurrentIndex(entry);
    w.cboHolidayName_Click(entry);
    relay.loseNextCommitAnswer(true);
    w.cmdRemove_Click();
    relay.refuseNewConnections(false);
    EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
    w.cmdRemove_Click();
    EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
    EXPECT_TRUE(prompter.messages.back().text.contains("the database shows that the change was saved"));
    // The messages are not cleared anywhere in this test, so the loop covers both operations from
    // the first press on.
    for (const auto& m : prompter.messages) {
        EXPECT_FALSE(m.text.contains("There already is a statutory holiday")) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains("3021")) << m.text.toStdString();
    }
    EXPECT_EQ(count("Holidays WHERE HolidayName = 'Boxing Day' AND CancelledDate = 0"), 1);
    // One cut for the addition and one for the removal: without this check the test could pass
    // with no answer lost.
    EXPECT_EQ(relay.cuts(), 2);
}

TEST_P(frmHolidaysTest, RemovingCancelsTheChosenHoliday) {
    db.Execute("INSERT INTO Holidays (HolidayDate, HolidayName, EnteredBy, EnteredDate, CancelledBy, CancelledDate) "
               "VALUES (?, 'Boxing Day', 'ADMIN', 1, '', 0)", {dayNumber(QDate(2004, 12, 26))});
    frmHolidays w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.cmdRemove_Click();
    ASSERT_EQ(w.cboHolidayName->count(), 1);
    EXPECT_EQ(w.cboHolidayName->itemText(0), "Boxing Day  (Sun 26-Dec-2004)");
    w.cboHolidayName->setCurrentIndex(0);
    w.cboHolidayName_Click(0);
    ASSERT_TRUE(w.cmdRemove->isEnabled());
    w.cmdRemove_Click();
    EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
    // A removal keeps the row and marks it with the user who cancelled it, so live holidays have
    // to be asked for with CancelledDate = 0.
    EXPECT_EQ(value("SELECT CancelledBy FROM Holidays").toString(), "ADMIN");
    EXPECT_EQ(w.lstHolidayDates->item(line(12, 26))->text(), "Sun 26-Dec-2004");
    EXPECT_TRUE(w.mblnReloadHolidays);
    w.cmdQuit_Click();

    // An addition opened and then cancelled must leave the flag false, even though the window
    // before this one set its own to true.
    frmHolidays untouched;
    ASSERT_TRUE(untouched.Form_Load());
    untouched.Form_Activate();
    untouched.cmdAdd_Click();
    untouched.cmdCancelOperation_Click();
    untouched.cmdQuit_Click();
    EXPECT_FALSE(untouched.mblnReloadHolidays);
}

// Another workstation removed the chosen holiday and gave its day to
// another one between the pick and Yes: the confirmed removal of «Boxing
// Day» does not take the other holiday; it is told as not found.
TEST_P(frmHolidaysTest, TheRemovalTakesOnlyTheHolidayItConfirmed) {
    const qint32 day = dayNumber(QDate(2004, 12, 26));
    db.Execute("INSERT INTO Holidays (HolidayDate, HolidayName, EnteredBy, EnteredDate, CancelledBy, CancelledDate) "
               "VALUES (?, 'Boxing Day', 'ADMIN', 1, '', 0)", {day});
    frmHolidays w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.cmdRemove_Click();
    w.cboHolidayName->setCurrentIndex(0);
    w.cboHolidayName_Click(0);
    {
        auto other = dao::DBEngine::CreateWorkspace();
        dao::Database there = openMain(other);
        // The day now belongs to a different holiday, so a removal that looked for the date alone
        // would cancel Plant closing. The window still holds the entry picked before.
        there.Execute("UPDATE Holidays SET CancelledBy = 'ADMIN', CancelledDate = 2 WHERE HolidayName = 'Boxing Day'");
        there.Execute("INSERT INTO Holidays (HolidayDate, HolidayName, EnteredBy, EnteredDate, CancelledBy, "
                      "CancelledDate) VALUES (?, 'Plant closing', 'ADMIN', 2, '', 0)", {day});
        other.Close();
    }
    prompter.messages.clear();
    prompter.answerButton(1);  // Yes
    w.cmdRemove_Click();
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.front().text.contains("Boxing Day"));
    EXPECT_NE(prompter.messages.back().title, "OPERATION COMPLETED:");
    EXPECT_EQ(value("SELECT CancelledDate FROM Holidays WHERE HolidayName = 'Plant closing'").toInt(), 0);
    w.cmdCancelOperation_Click();
    w.cmdQuit_Click();
}

// The removal shows the chosen entry whole, however long (the typed name
// stops at 50 characters); Enter in the name box saves nothing, since the
// window has no default button; an addition then takes 50 again.
TEST_P(frmHolidaysTest, TheRemovalShowsTheWholeEntryAndEnterStartsNoSave) {
    const QString longName(50, 'N');
    db.Execute("INSERT INTO Holidays (HolidayDate, HolidayName, EnteredBy, EnteredDate, CancelledBy, CancelledDate) "
               "VALUES (?, ?, 'ADMIN', 1, '', 0)", {dayNumber(QDate(2004, 12, 26)), longName});
    frmHolidays w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    // In Qt a push button in a dialog is autoDefault unless this is turned off, and Enter in a
    // field could then press it.
    for (QPushButton* b : {w.cmdAdd, w.cmdRemove, w.cmdQuit, w.cmdCancelOperation})
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->objectName().toStdString();
    w.cmdRemove_Click();
    w.cboHolidayName->setCurrentIndex(0);
    w.cboHolidayName_Click(0);
    // 50 characters of name, two blanks and 17 of date make 69, so the limit of 50 must not apply
    // during a removal. It must be back for the addition, where 60 typed characters leave 50.
    EXPECT_EQ(w.txtHolidayName->text(), longName + "  (Sun 26-Dec-2004)");
    w.cmdCancelOperation_Click();

    w.show();
    w.cmdAdd_Click();
    QTest::keyClicks(w.txtHolidayName, QString(60, 'x'));
    EXPECT_EQ(w.txtHolidayName->text(), QString(50, 'x'));
    tick(w, line(1, 1));
    prompter.messages.clear();
    // The name and the tick make the entry complete, so a save started by Enter would at least
    // have asked for confirmation.
    QTest::keyClick(w.txtHolidayName, Qt::Key_Return);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(count("Holidays"), 1);
    EXPECT_EQ(w.cmdAdd->text(), "SAVE");
    w.cmdCancelOperation_Click();
}

// Closed at another workstation: the database says so inside the write,
// whatever this workstation remembers.
TEST_P(frmHolidaysTest, AYearClosedAtAnotherWorkstationTakesNoHoliday) {
    frmHolidays w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.cmdAdd_Click();
    w.txtHolidayName->setText("New Year");
    tick(w, line(1, 1));
    // Only the table changes; glFiscalYearClosedDate stays as it was, so the window still asks for
    // confirmation and the refusal follows from the database.
    db.Execute("UPDATE FiscalYears SET ClosedDate = 46000 WHERE RecordID = ?", {year});
    prompter.messages.clear();
    w.cmdAdd_Click();  // Yes to the confirmation
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "OPERATION DENIED:");
    EXPECT_EQ(prompter.messages[1].text,
              "Fiscal year 2025 is closed: its list of statutory holidays can no longer be updated!");
    EXPECT_EQ(count("Holidays"), 0);
}

// The year closed by another workstation while the window is open: neither
// an addition nor a removal goes through.
TEST_P(frmHolidaysTest, AYearClosedMeanwhileRefusesAddingAndRemoving) {
    db.Execute("INSERT INTO Holidays (HolidayDate, HolidayName, EnteredBy, EnteredDate, CancelledBy, CancelledDate) "
               "VALUES (?, 'Boxing Day', 'ADMIN', 1, '', 0)", {dayNumber(QDate(2004, 12, 26))});
    frmHolidays w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.cmdAdd_Click();
    w.txtHolidayName->setText("New Year");
    tick(w, line(1, 1));
    // Here the global itself changes, and the refusal comes before any confirmation: one message,
    // against two when only the database knows of the closing.
    glFiscalYearClosedDate = dayNumber(QDate(2005, 1, 5));
    prompter.messages.clear();
    w.cmdAdd_Click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED:");
    // The refused addition is still open and is cancelled first, so that the next press of Remove
    // starts a removal.
    w.cmdCancelOperation_Click();

    w.cmdRemove_Click();
    w.cboHolidayName->setCurrentIndex(0);
    w.cboHolidayName_Click(0);
    prompter.messages.clear();
    w.cmdRemove_Click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED:");
    EXPECT_EQ(count("Holidays WHERE CancelledDate = 0"), 1);
    // With the count above, one live row and one row in all: Boxing Day was not cancelled and New
    // Year was not written.
    EXPECT_EQ(count("Holidays"), 1);
    EXPECT_FALSE(w.mblnReloadHolidays);
    // The date is a global that outlives the window, so it is put back to open.
    glFiscalYearClosedDate = 0;
}

// TEST_P tests run only once their suite is instantiated for its parameters, here the engines.
TALLYRA_ON_BOTH_ENGINES(frmHolidaysTest);

} // namespace
