// The schedule's web page saved from the window and published, on both
// engines: the name it is saved under, the replace question, a failed
// write, and the publishing dialogue after the upload dialog as a table,
// down to the mailed link arriving at a real SMTP sink.
#include "ScheduleFixture.h"

#include "mail/frmTargettedEMail.h"
#include "schedules/frmConnect.h"
#include "support/MailFixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace {

class PublishingTest : public ScheduleTest {
public:
    void SetUp() override {
        ScheduleTest::SetUp();
        if (IsSkipped()) return;
        const qint16 acme = organization("Acme");
        sales = department(acme, "Sales");
        vacation = category("Vacation");
        secret = category("Secret", "Secret", 1);
        giAccessToRestrictedCategory = 1;
        employee(acme, sales, 0, "Doe", "Ann", "ann@example.org");
        employee(acme, sales, 0, "Roe", "Bo", "bo@example.org");
        employee(acme, 0, 0, "Poe", "Cy", "cy@example.org");
    }
    void TearDown() override {
        sink.reset();
        ScheduleTest::TearDown();
    }
    // A department schedule of Sales, built.
    std::unique_ptr<frmSchedules> built(std::vector<qint32> categories = {}) {
        answerAll(categories.empty() ? std::vector<qint32>{vacation} : categories, day(2027, 3, 1), day(2027, 3, 5));
        auto w = open("DEPARTMENTAL", 0, sales);
        EXPECT_TRUE(w->mblnCompiled);
        prompter.messages.clear();
        prompter.modalForms.clear();
        return w;
    }
    ui::ScriptedPrompter& script() { return prompter; }
    QStringList titles() const {
        QStringList t;
        for (const auto& m : prompter.messages) t << m.title;
        return t;
    }
    // The upload dialog as a run of it leaves things.
    void uploadDialog(const QString& address, const QString& url, bool verified) {
        prompter.answerModal([=](QDialog& d) {
            auto& c = dynamic_cast<frmConnect&>(d);
            EXPECT_TRUE(c.uploadMode());
            EXPECT_TRUE(c.msFileName.endsWith("/june_schedule.html"));
            gsUploadAddress = address;
            gsUploadURL = url;
            if (verified) {
                gsWebAddress = url + "/june_schedule.html";
                *c.mblnFileWasUploaded = true;
            }
            return int(QDialog::Accepted);
        });
    }

    qint32 sales = 0, vacation = 0, secret = 0;
    std::unique_ptr<SmtpSink> sink;
};

TEST_P(PublishingTest, ThePageIsSavedUnderItsCleanedNameAndAnOldOneIsReplacedOnlyOnYes) {
    const auto w = built();
    ASSERT_TRUE(w->cmdSaveAsHTML->isEnabled());
    const QString folder = path("Schedule");
    // Cancel, and a name that leaves nothing: no page, no question.
    for (const QString& answer : {QString(), folder + "/.html"}) {
        prompter.answerFile(answer);
        w->cmdSaveAsHTML_Click();
        EXPECT_TRUE(prompter.messages.empty());
    }
    EXPECT_EQ(prompter.fileDialogs.at(0).folder, folder + "/.html");
    EXPECT_EQ(prompter.fileDialogs.at(0).caption, "Save in");
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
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
    EXPECT_FALSE(written.contains("Poe"));
    EXPECT_TRUE(w->cmdPrint->isEnabled() && w->cmdQuit->isEnabled() && w->cmdSaveAsHTML->isEnabled());
    // The replace question names the cleaned file; No keeps the old page.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old page");
    f.close();
    prompter.messages.clear();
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
    prompter.answerFile(folder + "/busy.html.html").answerButton(1);
    w->cmdSaveAsHTML_Click();
    EXPECT_EQ(titles(), (QStringList{"WARNING:", "UNABLE TO PROCEED:"}));
    EXPECT_TRUE(QDir(folder + "/busy_html.html/inside").exists());
    EXPECT_TRUE(w->cmdSaveAsHTML->isEnabled());
}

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
             t.uploadDialog("h", "www.a.com/s", true);
             t.script().answerButton(2).answerButton(2);
         },
         {upload, "UPLOAD COMPLETED!", "E-MAIL SCHEDULE HYPERLINK:"},
         {"frmConnect"}},
        {"No to the confirmation: the warning and no mail question",
         [](PublishingTest& t) {
             t.uploadDialog("h", "www.a.com/s", true);
             t.script().answerButton(1).answerButton(2);
         },
         {upload, "UPLOAD COMPLETED!", "CONFIRM:", "WARNING:"},
         {"frmConnect", "frmWebAccess"}},
        {"a server without a web address: no mail question",
         [](PublishingTest& t) {
             t.uploadDialog("h", "", true);
             t.script().answerButton(2);
         },
         {upload, "UPLOAD COMPLETED!"},
         {"frmConnect"}},
    };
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
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_TRUE(w->cmdSaveAsHTML->isEnabled());
    }
}

TEST_P(PublishingTest, TheMailedLinkReachesTheUnitsEmployees) {
    sink = StartMailParts(dir.path());
    ASSERT_TRUE(sink) << "the SMTP sink did not start";
    writeSettings(MailSettings(dir.path(), *sink));
    gblnUseMailComponent = -1;
    gsUserName = "CLERK";
    const auto w = built();
    prompter.answerFile(path("Schedule/june_schedule.html")).answerButton(1);
    uploadDialog("h", "www.a.com/s", true);
    prompter.answerButton(2).answerButton(1);  // not seen; mail it
    QStringList listed;
    prompter.answerModal([&](QDialog& d) {
        auto& mail = dynamic_cast<frmTargettedEMail&>(d);
        mail.Form_Activate();
        for (int i = 0; i < mail.lstEmailAddresses->count(); ++i)
            if (mail.lstEmailAddresses->item(i)->checkState() == Qt::Checked)
                listed << mail.lstEmailAddresses->item(i)->text();
        prompter.answerButton(1);  // send
        mail.cmdSend_Click();
        return int(QDialog::Accepted);
    });
    w->cmdSaveAsHTML_Click();
    EXPECT_EQ(listed, (QStringList{"Doe, Ann ...... ann@example.org", "Roe, Bo ...... bo@example.org"}));
    const auto received = sink->received();
    ASSERT_EQ(received.size(), 2);
    for (const auto& m : received) EXPECT_TRUE(m.body.contains("www.a.com/s/june_schedule.html"));
}

TEST_P(PublishingTest, AScheduleWithAHiddenCategoryIsSavedButNeitherUploadedNorMailed) {
    const auto w = built({vacation, secret});
    prompter.answerFile(path("Schedule/june_schedule.html"));
    w->cmdSaveAsHTML_Click();
    EXPECT_TRUE(QFile::exists(path("Schedule/june_schedule.html")));
    EXPECT_EQ(titles(), QStringList{"WARNING!"});
    EXPECT_TRUE(prompter.modalForms.empty());
    EXPECT_TRUE(w->cmdSaveAsHTML->isEnabled());
}

TALLYRA_ON_BOTH_ENGINES(PublishingTest);

} // namespace
