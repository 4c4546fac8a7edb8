// The schedule's web page saved from the window and published, on both
// engines: the name proposed and the name it is saved under, the replace
// question, a failed write, and the publishing dialogue after the upload
// dialog as a table, down to the mailed link arriving at a real SMTP sink,
// through the real upload dialog and a real FTP server.
#include "ScheduleFixture.h"

#include "mail/frmTargettedEMail.h"
#include "schedules/frmConnect.h"
#include "support/FtpFixture.h"
#include "support/MailFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace modCommon;

namespace {

// Saves a built Sales schedule as a web page by calling the window's own click handler, with the
// answer to each dialog queued beforehand on the shared prompter. The prompter also records the
// title of each message and the name of each modal window, and the tests compare those lists with
// the sequence they expect. The answers must be queued in the order the dialogs come up, before
// the click that opens them. The upload dialog is either imitated by setting the upload globals
// and the flag the dialog points to, or really filled in and run against an FTP server. Mail is
// read back from an SMTP sink that the fixture owns.
class PublishingTest : public ScheduleTest {
public:
    void SetUp() override {
        ScheduleTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the rows
        // below would be written for a test that is not to run.
        if (IsSkipped()) return;
        const qint16 acme = organization("Acme");
        sales = department(acme, "Sales");
        vacation = category("Vacation");
        secret = category("Secret", "Secret", 1);
        // Set before any schedule is opened, so that the last test can tick Secret in the category
        // picker.
        giAccessToRestrictedCategory = 1;
        employee(acme, sales, 0, "Doe", "Ann", "ann@example.org");
        employee(acme, sales, 0, "Roe", "Bo", "bo@example.org");
        // Cy has no department: he is outside the Sales schedule, so his name must be missing from
        // the page and his address from the mailing.
        employee(acme, 0, 0, "Poe", "Cy", "cy@example.org");
    }
    void TearDown() override {
        // The sink was started on the fixture's folder, so it goes before the base fixture is torn
        // down. For a test that started none, the reset does nothing.
        sink.reset();
        ScheduleTest::TearDown();
    }
    // A department schedule of Sales, built.
    std::unique_ptr<frmSchedules> built(std::vector<qint32> categories = {}) {
        // The pickers run while the window opens, so their answers are queued first. An empty list
        // of categories means Vacation alone.
        answerAll(categories.empty() ? std::vector<qint32>{vacation} : categories, day(2027, 3, 1), day(2027, 3, 5));
        auto w = open("DEPARTMENTAL", 0, sales);
        // An ASSERT cannot stand here, as it returns without a value and this function returns the
        // window.
        EXPECT_TRUE(w->mblnCompiled);
        // What the build itself recorded is dropped, so a test counts messages and modal windows
        // from its first save on.
        prompter.messages.clear();
        prompter.modalForms.clear();
        return w;
    }
    // The case table's functions get the fixture as a PublishingTest& and queue their answers
    // through this reference, on the same prompter the test body uses.
    ui::ScriptedPrompter& script() { return prompter; }
    QStringList titles() const {
        QStringList t;
        for (const auto& m : prompter.messages) t << m.title;
        return t;
    }
    // The upload dialog as a run of it leaves things.
    void uploadDialog(const QString& address, const QString& url, bool verified) {
        // Captured by copy, because the handler runs when the dialog opens, long after the strings
        // passed by the caller may be gone.
        prompter.answerModal([=](QDialog& d) {
            // The cast to a reference throws if another window than the upload dialog comes up at
            // this point.
            auto& c = dynamic_cast<frmConnect&>(d);
            EXPECT_TRUE(c.uploadMode());
            EXPECT_TRUE(c.msFileName.endsWith("/june_schedule.html"));
            gsUploadAddress = address;
            gsUploadURL = url;
            // An upload that is not verified leaves the web address and the flag untouched. With
            // an empty url the web address still becomes "/june_schedule.html", so only
            // gsUploadURL tells that the server has no address.
            if (verified) {
                gsWebAddress = url + "/june_schedule.html";
                *c.mblnFileWasUploaded = true;
            }
            // Accepted even for a failed transfer or no server: the outcome travels in the globals
            // and the flag, not in the dialog's result.
            return int(QDialog::Accepted);
        });
    }

    qint32 sales = 0, vacation = 0, secret = 0;
    // Null until a test starts it; the tests that mail nothing leave it so.
    std::unique_ptr<SmtpSink> sink;
};

// Six saves on one window and one folder, each starting from what the one before left: cancel, an
// empty name, the proposed name, a name to clean, the same name again, and a target that cannot be
// written. Their order matters, as the replace question of the fifth needs the page of the fourth.
TEST_P(PublishingTest, ThePageIsSavedUnderItsCleanedNameAndAnOldOneIsReplacedOnlyOnYes) {
    const auto w = built();
    ASSERT_TRUE(w->cmdSaveAsHTML->isEnabled());
    const QString folder = path("Schedule");
    // Cancel: no page, no question.
    prompter.answerFile(QString());
    w->cmdSaveAsHTML_Click();
    EXPECT_TRUE(prompter.messages.empty());
    // A name that leaves nothing once ".html" is off is said, and nothing is written.
    prompter.answerFile(folder + "/.html");
    w->cmdSaveAsHTML_Click();
    // Fatal on a mismatch, since the next line reads the first message. The cancel before left the
    // list empty, so no clearing was needed.
    ASSERT_EQ(titles(), QStringList{"ERROR:"});
    EXPECT_TRUE(prompter.messages[0].text.contains("\".html\"")) << prompter.messages[0].text.toStdString();
    // The dialog proposes a name made of the schedule's title and period.
    const QString proposed = folder + "/sales_2027-03-01_2027-03-05.html";
    // Entry 0 is the dialog of the cancelled save. The name is the title Sales in lower case with
    // the first and last day of the period built() chose.
    EXPECT_EQ(prompter.fileDialogs.at(0).folder, proposed);
    EXPECT_EQ(prompter.fileDialogs.at(0).caption, "Save in");
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    // Kept as proposed (Return in the dialog), the page is saved under it.
    prompter.messages.clear();
    // No file of that name exists yet, so there is no replace question and button 2 is the No to
    // the upload.
    prompter.answerFile(proposed).answerButton(2);
    w->cmdSaveAsHTML_Click();
    EXPECT_TRUE(QFile::exists(proposed));
    EXPECT_EQ(titles(), QStringList{"PUBLISHING YOUR SCHEDULE ON THE INTERNET"});
    prompter.messages.clear();
    // "June schedule" becomes june_schedule.html; No to the upload.
    prompter.answerFile(folder + "/June schedule.html").answerButton(2);
    w->cmdSaveAsHTML_Click();
    const QString page = folder + "/june_schedule.html";
    ASSERT_TRUE(QFile::exists(page));
    EXPECT_EQ(titles(), QStringList{"PUBLISHING YOUR SCHEDULE ON THE INTERNET"});
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    f.close();
    EXPECT_TRUE(written.contains("<TD Align=Center><font size=-3>Doe, Ann</font></TD>"));
    // Poe belongs to no department, so his name here would mean that the page covers more than the
    // schedule's unit.
    EXPECT_FALSE(written.contains("Poe"));
    EXPECT_TRUE(w->cmdPrint->isEnabled() && w->cmdQuit->isEnabled() && w->cmdSaveAsHTML->isEnabled());
    // The replace question names the cleaned file; No keeps the old page.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Opening for writing emptied the file, so it holds exactly these eight bytes and any
    // rewriting by the next save would show.
    f.write("old page");
    f.close();
    prompter.messages.clear();
    // Typed without ".html" this time: the cleaned name gets the ending and meets the page just
    // overwritten. Button 2 is the No to replacing it.
    prompter.answerFile(folder + "/June schedule").answerButton(2);
    w->cmdSaveAsHTML_Click();
    ASSERT_EQ(titles(), QStringList{"WARNING:"});
    EXPECT_TRUE(prompter.messages[0].text.startsWith(page + "\r\n\r\nThis file already exists!"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old page");
    f.close();
    // A write that fails shows its error and leaves what was there.
    QDir().mkpath(folder + "/busy_html.html/inside");
    prompter.messages.clear();
    // One ".html" comes off and the dot left in "busy.html" becomes an underscore, which gives
    // busy_html.html, the folder just made. Button 1 agrees to replace it, but a folder that holds
    // another cannot give way to a file.
    prompter.answerFile(folder + "/busy.html.html").answerButton(1);
    w->cmdSaveAsHTML_Click();
    EXPECT_EQ(titles(), (QStringList{"WARNING:", "UNABLE TO PROCEED:"}));
    EXPECT_TRUE(QDir(folder + "/busy_html.html/inside").exists());
    EXPECT_TRUE(w->cmdSaveAsHTML->isEnabled());
}

// Each case saves the same page and says Yes to the upload; its script queues the answers from
// there on. The order of titles shows how far the dialogue went, and the list of forms which
// windows it opened.
TEST_P(PublishingTest, ThePublishingDialogueFollowsTheUploadAndTheAnswers) {
    struct Case {
        const char* what;
        std::function<void(PublishingTest&)> script;
        QStringList titles;
        QStringList forms;  // the modal windows after the save dialog
    };
    const QString upload = "PUBLISHING YOUR SCHEDULE ON THE INTERNET";
    const Case cases[] = {
        {"no server chosen", [](PublishingTest& t) { t.uploadDialog("", "", false); }, {upload}, {"frmConnect"}},
        {"a transfer that failed", [](PublishingTest& t) { t.uploadDialog("h", "www.a.com/s", false); }, {upload},
         {"frmConnect"}},
        {"No to seeing it: straight to the mail question",
         [](PublishingTest& t) {
             // The first 2 answers "UPLOAD COMPLETED!" and declines to see the page, the second
             // declines the mail.
             t.uploadDialog("h", "www.a.com/s", true);
             t.script().answerButton(2).answerButton(2);
         },
         {upload, "UPLOAD COMPLETED!", "E-MAIL SCHEDULE HYPERLINK:"},
         {"frmConnect"}},
        {"No to the confirmation: the warning and no mail question",
         [](PublishingTest& t) {
             // Button 1 opens the page in frmWebAccess; the 2 then answers "CONFIRM:", which
             // brings the warning and ends the dialogue.
             t.uploadDialog("h", "www.a.com/s", true);
             t.script().answerButton(1).answerButton(2);
         },
         {upload, "UPLOAD COMPLETED!", "CONFIRM:", "WARNING:"},
         {"frmConnect", "frmWebAccess"}},
        {"a server without a web address: no mail question",
         [](PublishingTest& t) {
             // Verified but without an address: the page is up, yet there is no link to mail, so
             // one answer is enough.
             t.uploadDialog("h", "", true);
             t.script().answerButton(2);
         },
         {upload, "UPLOAD COMPLETED!"},
         {"frmConnect"}},
    };
    // One window serves all the cases, so each also shows that the former dialogue left the window
    // able to save again.
    const auto w = built();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.messages.clear();
        prompter.modalForms.clear();
        QFile::remove(path("Schedule/june_schedule.html"));  // no replace question
        prompter.answerFile(path("Schedule/june_schedule.html")).answerButton(1);
        c.script(*this);
        w->cmdSaveAsHTML_Click();
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(QStringList(prompter.modalForms.begin(), prompter.modalForms.end()), c.forms);
        // An answer left over would mean that a question was skipped, and it would be taken by the
        // next case.
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_TRUE(w->cmdSaveAsHTML->isEnabled());
    }
}

TEST_P(PublishingTest, TheMailedLinkReachesTheUnitsEmployees) {
    sink = StartMailParts(dir.path());
    ASSERT_TRUE(sink) << "the SMTP sink did not start";
    // The settings are made from the running sink, so it has to be started first, and they must be
    // written before the mail window sends.
    writeSettings(MailSettings(dir.path(), *sink));
    gblnUseMailComponent = -1;
    gsUserName = "CLERK";
    const auto w = built();
    prompter.answerFile(path("Schedule/june_schedule.html")).answerButton(1);
    uploadDialog("h", "www.a.com/s", true);
    prompter.answerButton(2).answerButton(1);  // not seen; mail it
    QStringList listed;
    // Capturing by reference is sound here, as the handler runs inside the click below, while the
    // list still exists.
    prompter.answerModal([&](QDialog& d) {
        auto& mail = dynamic_cast<frmTargettedEMail&>(d);
        // The handler activates the form itself before it reads the list of addresses.
        mail.Form_Activate();
        for (int i = 0; i < mail.lstEmailAddresses->count(); ++i)
            if (mail.lstEmailAddresses->item(i)->checkState() == Qt::Checked)
                listed << mail.lstEmailAddresses->item(i)->text();
        // Queued right before the click, so that it answers the question the sending asks.
        prompter.answerButton(1);  // send
        mail.cmdSend_Click();
        return int(QDialog::Accepted);
    });
    w->cmdSaveAsHTML_Click();
    // Only ticked entries were collected: the two Sales employees, without Cy Poe.
    EXPECT_EQ(listed, (QStringList{"Doe, Ann ...... ann@example.org", "Roe, Bo ...... bo@example.org"}));
    const auto received = sink->received();
    // One message for each employee, both with the address that uploadDialog composed from the url
    // and the page's name.
    ASSERT_EQ(received.size(), 2);
    for (const auto& m : received) EXPECT_TRUE(m.body.contains("www.a.com/s/june_schedule.html"));
}

// Nothing of the upload is imitated here: the dialog is filled in, its row is read back from
// WebSites, and the link is looked for in the mails that arrived.
TEST_P(PublishingTest, TheWebAddressTypedOrPastedIsStoredAndMailedAsALinkThatOpens) {
    FtpServer ftp(path("ftp-root"));
    ASSERT_TRUE(ftp.start());
    QDir().mkpath(path("ftp-root/pub"));
    sink = StartMailParts(dir.path());
    ASSERT_TRUE(sink) << "the SMTP sink did not start";
    writeSettings(MailSettings(dir.path(), *sink));
    gblnUseMailComponent = -1;
    gsUserName = "CLERK";
    struct Case {
        const char* url;
        bool pasted;
        const char* stored;
        const char* link;
    };
    const Case cases[] = {
        {"http://127.0.0.1/pub", false, "http://127.0.0.1/pub", "http://127.0.0.1/pub/june_schedule.html"},
        {"HTTPS://www.a.com/S/", true, "https://www.a.com/s", "https://www.a.com/s/june_schedule.html"},
        {"www.a.com/s", false, "www.a.com/s", "https://www.a.com/s/june_schedule.html"},
    };
    const auto w = built();
    // The sink keeps the messages of all the cases, so this counts those already checked: 0, 2,
    // then 4 before the third case.
    int mailed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        prompter.messages.clear();
        // With the table emptied, the one URL read after the save can only be this case's.
        onMain("DELETE FROM WebSites");
        QFile::remove(path("Schedule/june_schedule.html"));
        prompter.answerFile(path("Schedule/june_schedule.html")).answerButton(1);
        prompter.answerModal([&](QDialog& d) {
            auto& upload = dynamic_cast<frmConnect&>(d);
            upload.cmdAdd_Click();
            QTest::keyClicks(upload.txtServerName, "Office");
            // The server's port goes into the address field after a colon.
            upload.txtIPAddress->setText(QStringLiteral("127.0.0.1:%1").arg(ftp.port()));
            QTest::keyClicks(upload.txtUsername, "clerk");
            QTest::keyClicks(upload.txtPassword, "s3cret");
            QTest::keyClicks(upload.txtFolderName, "pub");
            if (c.pasted) {
                // Pasting brings the whole address in one step, where typing brings it key by key;
                // the field has to cope with both.
                QApplication::clipboard()->setText(c.url);
                QTest::keyClick(upload.txtURL, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(upload.txtURL, c.url);
            }
            // Called directly, as the handler does not move the focus out of the field.
            upload.txtURL_LostFocus();
            // Without the tick there would be no stored row for the query below to read.
            upload.chkSaveInfo->setChecked(true);
            upload.cmdUpload_Click();
            // The dialog's own result after the real upload, not a forced Accepted.
            return upload.result();
        });
        prompter.answerButton(2).answerButton(1);  // not seen; mail it
        prompter.answerModal([&](QDialog& d) {
            auto& mail = dynamic_cast<frmTargettedEMail&>(d);
            mail.Form_Activate();
            prompter.answerButton(1);  // send
            mail.cmdSend_Click();
            return int(QDialog::Accepted);
        });
        w->cmdSaveAsHTML_Click();
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(onMain("SELECT URL FROM WebSites").toString(), c.stored);
        const auto received = sink->received();
        ASSERT_EQ(received.size(), mailed + 2);
        // Starts after the messages of the earlier cases, which carry other links.
        for (qsizetype i = mailed; i < received.size(); ++i) {
            EXPECT_TRUE(received[i].body.contains(c.link)) << received[i].body.toStdString();
            EXPECT_FALSE(received[i].body.contains("http//")) << received[i].body.toStdString();
        }
        mailed = int(received.size());
    }
}

// Only the file name is queued, since no question may follow it: the page is written, one warning
// is shown and no upload dialog opens.
TEST_P(PublishingTest, AScheduleWithAHiddenCategoryIsSavedButNeitherUploadedNorMailed) {
    const auto w = built({vacation, secret});
    prompter.answerFile(path("Schedule/june_schedule.html"));
    w->cmdSaveAsHTML_Click();
    EXPECT_TRUE(QFile::exists(path("Schedule/june_schedule.html")));
    EXPECT_EQ(titles(), QStringList{"WARNING!"});
    EXPECT_TRUE(prompter.modalForms.empty());
    EXPECT_TRUE(w->cmdSaveAsHTML->isEnabled());
}

// TEST_P only defines the tests; this line instantiates them, so without it none of them would run
// on an engine.
TALLYRA_ON_BOTH_ENGINES(PublishingTest);

} // namespace
