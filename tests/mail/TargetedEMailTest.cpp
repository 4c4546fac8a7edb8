// The targeted e-mail window at a real SMTP server, on both engines: the
// prepared texts of each mode, the list of recipients with its ticks, the
// "+" address test, the sending (one message per ticked line, the pause
// after each system mailer message, a refused address stopping the loop),
// the address book and the closing-notice question.
#include "support/CommitRelay.h"
#include "support/MailFixture.h"
#include "support/MainRows.h"

#include "core/modCommon.h"
#include "db/SchemaAdmission.h"
#include "fiscal/CloseCommand.h"
#include "mail/TargetedEMailTexts.h"
#include "mail/frmTargettedEMail.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace modCommon;

namespace {

// Owner of the address book under test. A row for kUser + 1 is stored as well, to show that
// another user's entries stay out.
constexpr qint32 kUser = 7;

class TargetedEMailTest : public MainSessionTest {
protected:
    void SetUp() override {
        MainSessionTest::SetUp();
        // A skip in the base SetUp returns from that function only. Without this check the code
        // below would go on with a session that was not set up.
        if (IsSkipped()) return;
        sink = StartMailParts(dir.path());
        ASSERT_TRUE(sink) << "the SMTP sink did not start";
        // Written after the sink has started, because the settings are made from the running sink.
        writeSettings(MailSettings(dir.path(), *sink));
        gblnUseMailComponent = -1;
        gblnEnglish = -1;
        giFiscalYear = 2004;
        glUserID = kUser;
        gsUserName = QStringLiteral("CLERK");
        gsAdministratorName = QStringLiteral("Ada Boss");
        gsWebAddress = QStringLiteral("http://schedules.test/week.htm");
        // These rows differ so that a filter can be seen at work: Zed is in department 100 and
        // group 1000, Yan in department 200 without that group, Nomail shares Zed's group but has
        // no address, and Later belongs to 2005 while the displayed year is 2004.
        cached(2004, 10, 100, 1000, "Zed", "zed@tallyra.test");
        cached(2004, 10, 200, 0, "Yan", "yan@tallyra.test");
        cached(2004, 10, 100, 1000, "Nomail", "");
        cached(2005, 30, 300, 3000, "Later", "later@tallyra.test");
        stored(kUser, "Book", "book@tallyra.test");
        stored(kUser + 1, "Not mine", "other@tallyra.test");
    }
    void TearDown() override {
        // The sink was started on the directory inherited from the base class, so it is stopped
        // before the base tears down.
        sink.reset();
        gsScheduleType.clear();
        MainSessionTest::TearDown();
    }
    void cached(qint16 year, qint16 org, qint32 dept, qint32 grp, const char* family, const char* address) {
        insertRow(db, "Employees_List", {{"FiscalYear", year}, {"OrgID", org}, {"DeptID", dept}, {"GroupID", grp},
                                         {"FamilyName", family}, {"FirstName", "Al"}, {"EMail", address}});
    }
    void stored(qint32 owner, const char* name, const char* address) {
        insertRow(db, "AddressBook", {{"EmployeeID", owner}, {"Name", name}, {"EMailAddress", address}});
    }
    // The window in closing-notice mode, loaded and first activated.
    std::unique_ptr<frmTargettedEMail> closingNotice() {
        auto window = std::make_unique<frmTargettedEMail>();
        window->mlFYClosingDate = dayNumber(QDate(2005, 4, 1));
        window->msFiscalYear = QStringLiteral("2004-2005");
        // The window gets a pointer to the fixture's own member and writes through it when the
        // closing is called off, so a window must not outlive its test.
        window->mlScheduledClosingDate = &scheduledClosingDate;
        window->Form_Load();
        window->Form_Activate();
        return window;
    }
    // Calls the click handler directly, so it does not depend on the button being enabled. The
    // boxes are filled with setText, which sends no key events.
    static void add(frmTargettedEMail& w, const QString& name, const QString& address) {
        w.txtNewName->setText(name);
        w.txtNewEMail->setText(address);
        w.cmdAdd_Click();
    }
    static QStringList lines(const frmTargettedEMail& w, bool tickedOnly = false) {
        QStringList found;
        for (int i = 0; i < w.lstEmailAddresses->count(); ++i)
            if (!tickedOnly || w.lstEmailAddresses->item(i)->checkState() == Qt::Checked)
                found << w.lstEmailAddresses->item(i)->text();
        return found;
    }
    // A line that is not in the list changes nothing and raises no failure; a misspelt one shows
    // up only in later checks. Identical lines are all changed together.
    static void tick(frmTargettedEMail& w, const QString& line, bool ticked) {
        for (QListWidgetItem* item : w.lstEmailAddresses->findItems(line, Qt::MatchExactly))
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    // Covers everything the present sink has received, in order, so after a second Send the
    // expected list still begins with the addresses of the first.
    QStringList receivedBy() const {
        QStringList to;
        for (const ReceivedMail& mail : sink->received()) to << mail.to;
        return to;
    }
    QStringList addressBook() {
        QStringList entries;
        dao::Recordset rs = db.OpenRecordset(
            "SELECT Name, EMailAddress FROM AddressBook WHERE EmployeeID = ? ORDER BY Name, EMailAddress", {kUser});
        for (; !rs.isEOF(); rs.MoveNext())
            entries << rs.Fields("Name").toString() + "=" + rs.Fields("EMailAddress").toString();
        return entries;
    }

    std::unique_ptr<SmtpSink> sink;
    // Starts at a value other than 0, because 0 is what the window leaves when the user calls the
    // closing off.
    qint32 scheduledClosingDate = 38443;
};

TEST_P(TargetedEMailTest, EachModeShowsItsOwnTextsAndNothingOfTheLastOpening) {
    struct Seen {
        QString title, subject, body, instructions;
    };
    std::vector<Seen> seen;
    // Stands in for the user while the window is modal: it copies the texts, then cancels. The
    // cast holds because the windows opened in this test are of this one type.
    auto record = [&](QDialog& dialog) {
        auto& w = static_cast<frmTargettedEMail&>(dialog);
        seen.push_back({w.windowTitle(), w.txtSubject->text(), w.txtMessage->toPlainText(), w.lblInstructions->text()});
        return w.cmdCancel_Click() ? 1 : 0;
    };
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "French");
        gblnEnglish = english ? -1 : 0;
        seen.clear();
        // Cancelling a closing notice asks a question, so a button answer is queued behind the
        // modal one. The schedule link below queues none, since cancelling there asks nothing.
        prompter.answerModal(record).answerButton(1);  // the closing question: Yes, go on
        // Through the fiscal-year close's link to the window.
        fiscal::closingWindows().closingNotice(nullptr, dayNumber(QDate(2005, 4, 1)), "2004-2005", scheduledClosingDate);
        gsScheduleType = QStringLiteral("Group");
        prompter.answerModal(record);
        frmTargettedEMail::SendScheduleLink(10, 100, 1000);
        gsScheduleType.clear();
        // Stops the test here if a window did not open, as seen[0] and seen[1] are read below.
        ASSERT_EQ(seen.size(), 2u);

        EXPECT_EQ(seen[0].title, english ? "Sending a «Notice of fiscal year closing»"
                                         : "Envoi d'un «Avis de fermeture d'année fiscale»");
        EXPECT_EQ(seen[0].subject, english ? "TALLYRA VERSION " TALLYRA_VERSION "  -  Notice of fiscal year closing"
                                           : "TALLYRA VERSION " TALLYRA_VERSION "  -  Avis de fermeture d'année fiscale");
        EXPECT_TRUE(seen[0].body.contains(english ? "administrator, Ada Boss, and" : "TALLYRA, Ada Boss, et"));
        // The date reads "Fri 01-Apr-2005" in the French text too; it does not follow gblnEnglish.
        EXPECT_TRUE(seen[0].body.contains(english ? "effective Fri 01-Apr-2005, fiscal year «2004-2005» will be closed."
                                                  : "en date du Fri 01-Apr-2005, l'année fiscale «2004-2005» sera fermée."))
            << seen[0].body.toStdString();
        EXPECT_TRUE(seen[0].instructions.contains(english ? "«Notice of fiscal year closing»" : "l'avis de fermeture"));

        EXPECT_EQ(seen[1].title, english ? "E-Mailing schedule hyperlink" : "Envoi de l'hyperlien de votre horaire");
        EXPECT_EQ(seen[1].subject, english ? "TALLYRA VERSION " TALLYRA_VERSION "  -  New schedule"
                                           : "TALLYRA VERSION " TALLYRA_VERSION "  -  Nouvel horaire");
        EXPECT_TRUE(seen[1].body.contains(english ? "generated by «CLERK» and" : "généré par «CLERK» et"));
        EXPECT_TRUE(seen[1].body.contains("\n\nhttp://schedules.test/week.htm\n\n"));
        // The schedule window is opened second on purpose: a fiscal year left over from the
        // closing notice would show up in its body.
        EXPECT_FALSE(seen[1].body.contains("2004-2005"));
        EXPECT_EQ(scheduledClosingDate, 38443);
    }
}

TEST_P(TargetedEMailTest, TheListHoldsTheScopesEmployeesTickedThenTheUsersOwnBookUnticked) {
    frmTargettedEMail w;
    // Department 200 is Yan's and group 1000 is Zed's. If the department counted, Yan would be
    // listed or the two filters together would find nobody; Zed alone shows that the group wins.
    w.mlDepartment = 200;
    w.mlGroup = 1000;  // the group decides
    w.Form_Load();
    w.Form_Activate();
    // Nomail is in the same group but is dropped for its empty address, and the entry owned by the
    // other user does not appear.
    EXPECT_EQ(lines(w), (QStringList{"Zed, Al ...... zed@tallyra.test", "Book ...... book@tallyra.test"}));
    EXPECT_EQ(lines(w, true), QStringList{"Zed, Al ...... zed@tallyra.test"});
    EXPECT_TRUE(w.cmdSend->isEnabled());
    EXPECT_TRUE(w.cmdCancel->isEnabled());

    // Send follows the ticks: it goes off when the last one is removed and comes back as soon as a
    // single line is ticked, whether by hand or through the option buttons.
    w.optDeselectAll->click();
    EXPECT_FALSE(w.cmdSend->isEnabled());
    tick(w, "Book ...... book@tallyra.test", true);
    EXPECT_TRUE(w.cmdSend->isEnabled());
    w.optSelectAll->click();
    EXPECT_EQ(lines(w, true).size(), 2);
    EXPECT_TRUE(w.cmdSend->isEnabled());

    // Closing notice: everyone of the displayed year with an address.
    auto all = closingNotice();
    // Employees are sorted by name, not by insertion, so Yan precedes Zed. Later is left out
    // because that row belongs to 2005, and the user's own book follows the employees.
    EXPECT_EQ(lines(*all), (QStringList{"Yan, Al ...... yan@tallyra.test", "Zed, Al ...... zed@tallyra.test",
                                        "Book ...... book@tallyra.test"}));
}

TEST_P(TargetedEMailTest, ThePlusButtonFollowsTheAddressTestAndRemembersAHundred) {
    auto w = closingNotice();
    // The test wants an @ and a dot that is not the last character, but the dot may stand before
    // the @: "k.im@example" passes while "kim@example" and "kim@example." fail. A name of three
    // spaces passes too, since trimming happens only when the entry is added.
    struct Case {
        const char* name;
        const char* address;
        bool enabled;
    } cases[] = {
        {"Kim", "kim@example.", false},   {"Kim", "kim.example.org", false}, {"Kim", "kim@example", false},
        {"Kim", "k.im@example", true},    {"", "kim@example.org", false},    {"Kim", "", false},
        {"   ", "kim@example.org", true},
    };
    for (const Case& c : cases) {
        w->txtNewEMail->setText(c.address);
        w->txtNewName->setText(c.name);
        EXPECT_EQ(w->cmdAdd->isEnabled(), c.enabled) << c.name << " / " << c.address;
        w->txtNewName->clear();
        w->txtNewEMail->clear();
    }
    // Typed text passes the boxes' filters.
    QTest::keyClicks(w->txtNewName, "O'Neil 2nd");
    QTest::keyClicks(w->txtNewEMail, "o neil@example.org");
    // While typing, the apostrophe turns into a backquote and the digit is dropped from the name;
    // the space is dropped from the address.
    EXPECT_EQ(w->txtNewName->text(), "O`Neil nd");
    EXPECT_EQ(w->txtNewEMail->text(), "oneil@example.org");
    EXPECT_TRUE(w->cmdAdd->isEnabled());
    w->txtNewName->clear();
    w->txtNewEMail->clear();

    // The outer spaces of the name are trimmed. The new line goes to the end of the list,
    // unticked, so the user must still choose to mail it.
    add(*w, "  Kim Lo  ", "kim@example.org");
    EXPECT_EQ(lines(*w).last(), "Kim Lo ...... kim@example.org");
    EXPECT_EQ(w->lstEmailAddresses->item(w->lstEmailAddresses->count() - 1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    EXPECT_TRUE(w->txtNewName->text().isEmpty() && w->txtNewEMail->text().isEmpty());

    // Kim Lo is the first remembered address, so x1 to x99 fill the hundred and x100 is one too
    // many. It still gets its line in the list, but newEMails() ends at x99.
    for (int i = 1; i <= frmTargettedEMail::kRememberedRecipients; ++i)
        add(*w, "Extra", QStringLiteral("x%1@example.org").arg(i));
    EXPECT_EQ(w->newEMails().size(), frmTargettedEMail::kRememberedRecipients);
    EXPECT_EQ(w->newEMails().last(), "x99@example.org");
    EXPECT_EQ(lines(*w).last(), "Extra ...... x100@example.org");  // listed, not remembered
}

TEST_P(TargetedEMailTest, EveryTickedLineIsMailedOnceWithTheModesTextsAndPausesOnlyAfterTheSystemMailer) {
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English, relay" : "French, system mailer");
        gblnEnglish = english ? -1 : 0;
        // Language and transport change together, so two rounds cover both texts and both mailers.
        gblnUseMailComponent = english ? -1 : 0;
        clock.sleptMs = 0;
        // The sink keeps the first round's three messages, so the second round looks only at what
        // came after this count.
        const qsizetype before = sink->received().size();
        auto w = closingNotice();
        // Yan is unticked while Book and New One are ticked, which leaves three recipients that
        // differ from the default choice and come from all three sources.
        tick(*w, "Yan, Al ...... yan@tallyra.test", false);
        tick(*w, "Book ...... book@tallyra.test", true);
        add(*w, "New One", "new@tallyra.test");
        tick(*w, "New One ...... new@tallyra.test", true);
        prompter.answerButton(1).answerButton(2);  // send: Yes; the address book: No
        w->cmdSend_Click();

        const QList<ReceivedMail> mails = sink->received().mid(before);
        ASSERT_EQ(mails.size(), 3);
        QStringList to;
        for (const ReceivedMail& m : mails) {
            to << m.to;
            EXPECT_EQ(m.subject, english ? "TALLYRA VERSION " TALLYRA_VERSION "  -  Notice of fiscal year closing"
                                         : "TALLYRA VERSION " TALLYRA_VERSION "  -  Avis de fermeture d'année fiscale");
            EXPECT_TRUE(m.body.contains(english ? "fiscal year «2004-2005» will be closed." : "«2004-2005» sera fermée."));
        }
        EXPECT_EQ(to, (QStringList{"zed@tallyra.test", "book@tallyra.test", "new@tallyra.test"}));
        // The pause also follows the last message: three messages must add up to at least 6000 ms.
        // The relay round must not pause at all.
        if (english)
            EXPECT_EQ(clock.sleptMs, 0);
        else
            EXPECT_GE(clock.sleptMs, 3 * 2000);
        EXPECT_TRUE(w->closed());
        EXPECT_EQ(scheduledClosingDate, 38443);  // a notice went out: no question
        // New One was mailed but is not in the book, because the second question was answered No.
        EXPECT_EQ(addressBook(), QStringList{"Book=book@tallyra.test"});
    }
}

TEST_P(TargetedEMailTest, ARefusedAddressStopsTheLoopBeforeAnyTransportAndASecondSendMailsTheRest) {
    gblnUseMailComponent = 0;
    auto w = closingNotice();
    for (const char* name : {"Bad", "Last", "More"}) {
        add(*w, name, QString(name).toLower() + (QString(name) == "Bad" ? ",one@tallyra.test" : "@tallyra.test"));
        tick(*w, lines(*w).last(), true);
    }
    ASSERT_EQ(lines(*w, true).size(), 5);
    prompter.answerButton(1).answerButton(1);  // Yes; OK to the failure
    w->cmdSend_Click();

    // The two lines ahead of the refused address have gone out; Last and More, behind it, were not
    // tried.
    EXPECT_EQ(receivedBy(), (QStringList{"yan@tallyra.test", "zed@tallyra.test"}));
    EXPECT_TRUE(prompter.messages.back().text.contains("contains a comma")) << prompter.messages.back().text.toStdString();
    EXPECT_TRUE(prompter.messages.back().text.contains("help@tallyra.test"));
    EXPECT_EQ(gblnUseMailComponent, 0);  // the transport choice is kept
    // A mailed line loses its tick at once, while the refused line and those after it keep theirs.
    // That is what lets the next Send go on without mailing Yan and Zed again.
    EXPECT_EQ(lines(*w, true), (QStringList{"Bad ...... bad,one@tallyra.test", "Last ...... last@tallyra.test",
                                            "More ...... more@tallyra.test"}));
    EXPECT_FALSE(w->closed());
    EXPECT_TRUE(w->cmdSend->isEnabled() && w->cmdCancel->isEnabled());

    tick(*w, "Bad ...... bad,one@tallyra.test", false);
    prompter.answerButton(1).answerButton(1);  // Yes; add the new recipients: Yes
    w->cmdSend_Click();
    EXPECT_EQ(receivedBy(), (QStringList{"yan@tallyra.test", "zed@tallyra.test", "last@tallyra.test",
                                         "more@tallyra.test"}));
    EXPECT_TRUE(w->closed());
    // The book takes the added recipients whether or not they were mailed: Bad is stored although
    // its address was refused and its line unticked.
    EXPECT_EQ(addressBook(), (QStringList{"Bad=bad,one@tallyra.test", "Book=book@tallyra.test",
                                          "Last=last@tallyra.test", "More=more@tallyra.test"}));
}

// The relay's answer to the first message is lost after it stored it: that
// line is told as maybe delivered and no longer ticked, so the second Send
// mails the rest and nobody twice.
TEST_P(TargetedEMailTest, AMessageWhoseRelayAnswerWasLostIsNotMailedAgainBySendingTheRest) {
    // This sink replaces the one from SetUp, so the settings have to be written again to point the
    // program at it.
    sink = std::make_unique<SmtpSink>(path("sink-lost"));
    ASSERT_TRUE(sink->start(1));
    writeSettings(MailSettings(dir.path(), *sink));
    gblnUseMailComponent = -1;
    auto w = closingNotice();
    ASSERT_EQ(lines(*w, true), (QStringList{"Yan, Al ...... yan@tallyra.test", "Zed, Al ...... zed@tallyra.test"}));
    prompter.answerButton(1).answerButton(1);  // Yes; OK to the warning
    w->cmdSend_Click();
    EXPECT_EQ(receivedBy(), QStringList{"yan@tallyra.test"});
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.back().text.contains("may have been delivered")) << prompter.messages.back().text.toStdString();
    EXPECT_FALSE(prompter.messages.back().text.contains("try again"));
    // Unlike a refused address, a message of unknown fate loses its tick. Keeping it would risk
    // mailing Yan twice on the next Send.
    EXPECT_EQ(lines(*w, true), QStringList{"Zed, Al ...... zed@tallyra.test"});
    EXPECT_FALSE(w->closed());

    // One answer is enough here: no recipient was added, so the address book question does not
    // come up.
    prompter.answerButton(1);  // Yes
    w->cmdSend_Click();
    EXPECT_EQ(receivedBy(), (QStringList{"yan@tallyra.test", "zed@tallyra.test"}));
    EXPECT_TRUE(w->closed());
}

TEST_P(TargetedEMailTest, OnlyAPlainYesSendsAndAFailingAddressBookStoresNoneAndSaysSo) {
    auto w = closingNotice();
    // Closing the box counts as No. Neither this nor button 2 sends anything, and the ticks stay
    // as they were.
    prompter.answerClose();
    w->cmdSend_Click();
    prompter.answerButton(2);
    w->cmdSend_Click();
    EXPECT_TRUE(sink->received().isEmpty());
    EXPECT_EQ(lines(*w, true).size(), 2);
    EXPECT_FALSE(w->closed());

    // The second entry breaks a rule of the table: the first is not kept.
    // An index the program never makes: admitted for the test.
    const QString unique = QStringLiteral("CREATE UNIQUE INDEX OneAddressEach ON AddressBook (EMailAddress)");
    dao::testing::AdmitIndex(unique);
    structureOnMain(unique);
    add(*w, "Twin", "twin@tallyra.test");
    add(*w, "Twin again", "twin@tallyra.test");
    prompter.answerButton(1).answerButton(1).answerButton(1);  // Yes; Yes to the book; OK to the error
    w->cmdSend_Click();
    // The two messages are Yan's and Zed's; the twins were added but not ticked.
    EXPECT_EQ(sink->received().size(), 2);
    EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
    // Neither twin is stored, although the first alone would have fitted the index. The window
    // still closes, as the mail has already gone out.
    EXPECT_EQ(addressBook(), QStringList{"Book=book@tallyra.test"});
    EXPECT_TRUE(w->closed());
}

// On the server, the address book's commit answer lost: read back by that
// commit's own mark, never by entries an earlier send stored, and told for
// what it found as the window closes.
TEST_P(TargetedEMailTest, NewEntriesWhoseCommitAnswerIsLostAreToldForWhatReadingBackFound) {
    // The cut is made on the connection to a server, which the file engine does not have.
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    // With AnswerLost the server does commit and just its reply goes missing; with CommitDropped
    // the commit does not take effect. To the program both look like a commit without an answer.
    enum class Cut { AnswerLost, CommitDropped };
    const struct {
        const char* what;
        Cut cut;
        const char* title;
        const char* says;
        bool stored;
    } cases[] = {
        {"saved", Cut::AnswerLost, "OPERATION COMPLETED:", "the database shows that the change was saved", true},
        {"never committed", Cut::CommitDropped, "AN ERROR HAS OCCURRED:", "the change was not saved", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.Execute("DELETE FROM AddressBook WHERE Name = 'Again'");
        gdbDatabase = dao::Database();  // the window connects through the relay
        // A fresh prompter, so answers left unused and messages from the case before cannot be
        // taken for this one's.
        prompter = ui::ScriptedPrompter();
        auto w = closingNotice();
        // The same entry, stored meanwhile by a send at another workstation.
        stored(kUser, "Again", "again@tallyra.test");
        add(*w, "Again", "again@tallyra.test");
        prompter.answerButton(1).answerButton(1).answerButton(1);  // Yes; Yes to the book; OK
        // Armed last, after the row of the other workstation is stored, so that the cut falls on
        // the commit made by this Send.
        if (c.cut == Cut::CommitDropped) relay.dropNextCommit();
        else relay.loseNextCommitAnswer();
        w->cmdSend_Click();
        EXPECT_TRUE(w->closed());
        EXPECT_EQ(prompter.messages.back().title, c.title);
        EXPECT_TRUE(prompter.messages.back().text.contains(c.says)) << prompter.messages.back().text.toStdString();
        // One row was there already, so a saved entry makes two and a dropped one leaves one.
        // Looking for the name and address alone would find that earlier row and wrongly report
        // the dropped entry as saved.
        EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AddressBook WHERE Name = 'Again'").toInt(), c.stored ? 2 : 1);
    }
    // Both cuts must really have happened; otherwise the cases would have run over an undisturbed
    // connection.
    EXPECT_EQ(relay.cuts(), 2);
}

TEST_P(TargetedEMailTest, TheClosingQuestionDecidesWhetherTheCallerGoesOn) {
    // Yes closes the window and leaves the date, so the caller goes on. No closes it and sets the
    // date to 0. Cancel and a closed box keep the window open with the date untouched.
    struct Case {
        int button;  // 1 Yes, 2 No, 3 Cancel, 0 the box closed
        bool closed;
        qint32 left;
    } cases[] = {{1, true, 38443}, {2, true, 0}, {3, false, 38443}, {0, false, 38443}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Set again for each case, because the No case leaves 0 behind.
        scheduledClosingDate = 38443;
        auto w = closingNotice();
        if (c.button == 0)
            prompter.answerClose();
        else
            prompter.answerButton(c.button);
        EXPECT_EQ(w->cmdCancel_Click(), c.closed);
        EXPECT_EQ(w->closed(), c.closed);
        EXPECT_EQ(scheduledClosingDate, c.left);
        EXPECT_EQ(prompter.messages.back().title, "WARNING:");
        EXPECT_TRUE(prompter.messages.back().text.contains("closing of fiscal year 2004-2005 without notifying"));
    }
}

// The TEST_P bodies above run only through this instantiation, once for each engine.
TALLYRA_ON_BOTH_ENGINES(TargetedEMailTest);

} // namespace
