// The report window's save and mailing: the save dialog and the overwrite
// question, a write failure, the mailing's question, the message dialog,
// each section mailed with its page at the test sink, the pauses, the
// fallback from the system mailer to SMTP and the end of a failed mailing.
#include "support/MailFixture.h"

#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "reports/ReportMailing.h"
#include "reports/frmMail.h"
#include "reports/frmReports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <ctime>
#include <sys/time.h>

using namespace modCommon;
using namespace reports;

namespace {

struct Employee {
    const char* name;
    const char* address;
};

// The fixture joins the mail test's sink and prompter with a clock that moves by itself, so a
// mailing runs to its end without real waiting. Each test queues its answers on the prompter
// before it clicks a button, because the dialogs are answered from there during the click.
class ReportOutputsTest : public MailTest {
protected:
    void SetUp() override {
        // The base goes first, so that the clock and the globals set below stand over anything it
        // sets.
        MailTest::SetUp();
        setEnvironment(&ticking);
        // The language flag is -1 for English and 0 for French, and the tests switch it with these
        // numbers.
        gblnEnglish = -1;
        gsUserName = "BOSS";
        gsReportCommand = "YTD STATS GLOBAL";
        // This name is used for the mail subject, the attachment and the page file.
        gsReportFileName = "Year-to-date statistical report.html";
    }

    // Builds a window with a finished report without running a report method. It fills the grid,
    // the employee count and the heading fields by hand, and then lets the window set its buttons
    // as it would after a real run.
    std::unique_ptr<frmReports> window(std::initializer_list<Employee> employees) {
        auto w = std::make_unique<frmReports>();
        w->grid().setHeader({{"Category", 19, CellAlign::LeftCentre}, {"Taken", 11, CellAlign::RightBottom}}, 100);
        for (const Employee& e : employees) {
            w->grid().addSection({"Acme", "", "", e.name, e.address}, 7, true);
            w->grid().addDetailRow({"Vacation", "07:30"});
            w->grid().addTotalRow("TOTAL TIME BANKED:", "07:30", 0, false);
            // The count has to match the sections added, since the button rules take it along with
            // the grid.
            ++w->mlEmployeesInReport;
        }
        w->lblReportTitle->setText("Report name:");
        w->txtReportTitle->setText("Year-to-date statistics");
        w->lblReportSubtitle->setText("Fiscal year:");
        w->txtReportSubtitle->setText("2026");
        // The report is marked as completed before the buttons are set, so that they are worked
        // out for a finished report.
        w->mblnReportCompleted = true;
        w->SetButtonsAfterReport();
        return w;
    }

    // The message dialog answered with OK on its default text.
    void answerDefaultMessage() {
        // The handler presses OK on the dialog itself, so the text is stored by the real code, and
        // then reports the dialog as accepted. The cast is unchecked and holds as long as the next
        // modal form is the message dialog.
        prompter.answerModal([](QDialog& d) {
            static_cast<frmMail&>(d).cmdOK_Click();
            return int(QDialog::Accepted);
        });
    }

    static bool buttonsBack(const frmReports& w) {
        return w.cmdPrint->isEnabled() && w.cmdExport->isEnabled() && w.cmdQuit->isEnabled() &&
               w.cmdEMail->isEnabled();
    }

    MovingClock ticking;  // the pauses between messages pass
};

TEST_F(ReportOutputsTest, SaveAsksForTheFileInTheReportsFolderAndWritesTheExport) {
    auto w = window({{"Doe, Ann", ""}});
    w->cmdExport_Click();  // cancelled
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    const ui::FileDialogRequest& asked = prompter.fileDialogs[0];
    EXPECT_TRUE(asked.save);
    // The file dialog must not ask about overwriting, because the window puts that question
    // itself, as the next test shows.
    EXPECT_FALSE(asked.confirmOverwrite);
    EXPECT_EQ(asked.caption, "Save in");
    EXPECT_EQ(asked.filter, "txt(*.txt)");
    // The suggested name is the report title with .txt added, inside the Reports folder. That
    // folder exists afterwards although the dialog was cancelled.
    EXPECT_EQ(asked.folder, QDir(programFolder()).filePath("Reports/Year-to-date statistics.txt"));
    EXPECT_TRUE(QDir(programFolder()).exists("Reports"));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(buttonsBack(*w));

    const QString file = path("Reports/mine");  // no extension is added
    prompter.answerFile(file);
    w->cmdExport_Click();
    EXPECT_TRUE(prompter.messages.empty());
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved bytes must equal an export made directly from the same grid. The department pair
    // is empty because the helper does not fill those fields, and the date comes from the test's
    // clock.
    EXPECT_EQ(saved.readAll(), reportTextExport(w->grid(), {"Report name:", "Year-to-date statistics", "", "",
                                                            "Fiscal year:", "2026"},
                                                true, ticking.today()));
    EXPECT_TRUE(buttonsBack(*w));
    EXPECT_FALSE(w->txtProgress->isVisible());
}

TEST_F(ReportOutputsTest, AnExistingFileIsReplacedOnlyOnYesAndAWriteFailureIsShown) {
    auto w = window({{"Doe, Ann", ""}});
    const QString file = path("old.txt");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep me");
    old.close();

    gblnEnglish = 0;
    // The file dialog is answered first and the overwrite question second, in the order the window
    // asks them.
    prompter.answerFile(file).answerButton(2);  // Non
    w->cmdExport_Click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "ATTENTION:");
    EXPECT_EQ(prompter.messages[0].buttonSet, 9);
    EXPECT_EQ(prompter.messages[0].text, file + "\r\n\r\nCe fichier existe déjà!\r\n\r\nSouhaitez-vous le remplacer?");
    EXPECT_EQ(fileBytes("old.txt"), "keep me");

    gblnEnglish = -1;
    prompter.answerFile(file).answerButton(1);  // Yes
    w->cmdExport_Click();
    EXPECT_TRUE(fileBytes("old.txt").startsWith("\xEF\xBB\xBFReport name:\t"));

    prompter.messages.clear();
    // The folder in this path does not exist, so no overwrite question comes and the single
    // message is the failure itself.
    prompter.answerFile(path("no-such-folder/report.txt"));
    w->cmdExport_Click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "UNABLE TO PROCEED:");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("The following error has occurred:\r\n\r\n75: "));
    // The buttons must come back after a failure as well, or the user could neither try again nor
    // quit.
    EXPECT_TRUE(buttonsBack(*w));
}

TEST_F(ReportOutputsTest, TheMessageDialogOffersTheDefaultTextAndOkOnlyWithText) {
    for (const bool english : {true, false}) {
        gblnEnglish = english ? -1 : 0;
        // The dialog keeps a reference to this string, and the test follows it to see when the
        // text is handed back: not on Cancel, even after an edit, but on OK.
        QString message = "untouched";
        frmMail dialog(message);
        dialog.Form_Load();
        EXPECT_EQ(dialog.windowTitle(), english ? "Sending e-mail messages" : "Envoi de courriels");
        EXPECT_TRUE(dialog.txtMessage->toPlainText().contains("«BOSS»"));
        // The default text is selected as a whole, so typing replaces it at once.
        EXPECT_EQ(dialog.txtMessage->textCursor().selectedText(), dialog.txtMessage->toPlainText());
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
        dialog.txtMessage->clear();
        EXPECT_FALSE(dialog.cmdOK->isEnabled());
        dialog.txtMessage->setPlainText("Hello\nthere");
        dialog.cmdCancel_Click();
        EXPECT_EQ(message, "untouched");
        dialog.cmdOK_Click();
        // The line break typed in the dialog is handed back as carriage return and line feed.
        EXPECT_EQ(message, "Hello\r\nthere");
    }
}

TEST_F(ReportOutputsTest, EachUsableAddressGetsItsSectionAndTheOthersAreListedAtTheEnd) {
    // Two of the five can be mailed: the first, and the last once its SMTP: prefix is taken off.
    // The other three fail in different ways: no address, one that is too short, and two addresses
    // in one field.
    auto w = window({{"Doe, Ann", "ann@example.org"},
                     {"Roe, Bo", ""},
                     {"Poe, Cy", "cy@ab"},             // 5 characters
                     {"Moe, Di", "di@example.org, x@y.org"},  // refused by the mail layer
                     {"Zoe, Ed", "SMTP:ed@example.org"}});
    ASSERT_TRUE(w->cmdEMail->isEnabled());

    prompter.answerButton(2);  // No to the question
    w->cmdEMail_Click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith("3 of the employees included in this grid do not have"));
    EXPECT_TRUE(prompter.modalForms.empty());

    // No answer is queued for the message dialog, so it counts as cancelled. Nothing may be sent
    // and the buttons must come back.
    prompter.answerButton(1);  // Yes; then Cancel in the dialog
    w->cmdEMail_Click();
    EXPECT_EQ(prompter.modalForms.size(), 1u);
    EXPECT_TRUE(sink->received().isEmpty());
    EXPECT_TRUE(buttonsBack(*w));

    prompter.messages.clear();
    prompter.answerButton(1);
    answerDefaultMessage();
    const int sleptBefore = ticking.sleptMs;
    w->cmdEMail_Click();

    const QList<ReceivedMail> mails = sink->received();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[0].recipients, QStringList{"ann@example.org"});
    EXPECT_EQ(mails[1].recipients, QStringList{"ed@example.org"});
    for (const ReceivedMail& m : mails) {
        // Subject and attachment name both come from gsReportFileName, with its extension.
        EXPECT_EQ(m.subject, "Year-to-date statistical report.html");
        ASSERT_EQ(m.attachments.size(), 1);
        EXPECT_EQ(m.attachments[0].fileName, m.subject);
        EXPECT_TRUE(m.body.startsWith("The attached report has been generated and sent to you by «BOSS»."));
    }
    EXPECT_TRUE(mails[0].attachments[0].data.contains("Doe, Ann"));
    // Each employee must get their own section and nobody else's, so the page is checked for the
    // other name too.
    EXPECT_FALSE(mails[0].attachments[0].data.contains("Zoe"));
    EXPECT_TRUE(mails[1].attachments[0].data.contains("Zoe, Ed"));
    // Two messages give two pauses, so there is also one after the last message. Each is longer
    // than two seconds and at most three, which puts the sum above 4000 and no higher than 6000
    // milliseconds.
    const int slept = ticking.sleptMs - sleptBefore;
    EXPECT_GT(slept, 2 * 2000);
    EXPECT_LE(slept, 2 * 3000);
    EXPECT_FALSE(QFile::exists(QDir(programFolder()).filePath(gsReportFileName)));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[1].text.startsWith(
        "The mailing has ended: the report was sent by e-mail to 2 employee(s).\r\n\r\n"));
    // Those who were not mailed are listed by name in grid order, one per line, including the one
    // whose address the mail layer refused. That refusal writes nothing to the error log.
    EXPECT_TRUE(prompter.messages[1].text.endsWith("\r\n\r\nRoe, Bo\r\nPoe, Cy\r\nMoe, Di\r\n"));
    EXPECT_TRUE(buttonsBack(*w));
    EXPECT_TRUE(mailErrorLines().isEmpty());
}

// Two runs of the program in one program folder (two windows here) mail at
// once: each page stays its own until its run has sent it, and a mailing's
// end takes away its own pages only.
TEST_F(ReportOutputsTest, TwoMailingsInOneProgramFolderSendEachItsOwnPages) {
    auto other = window({{"Roe, Bo", "bo@example.org"}});
    // Points the window at its e-mail row as a mailing would. With one employee that is row 4,
    // after the header, the blank row and two headings.
    for (int i = 2; i < other->grid().rowCount(); ++i)
        if (other->grid().kind(i) == RowKind::EMail) other->mlEMailRow = i;
    other->msEMailEmployee = "Roe, Bo";
    other->WriteHTMLReport();  // written, about to be sent
    const QString otherPage = other->msHTMLFilePath;
    ASSERT_TRUE(QFile::exists(otherPage));
    // Both mailings use the same file name for their pages, so it is the folder around the page
    // that has to keep them apart.
    EXPECT_EQ(QFileInfo(otherPage).fileName(), gsReportFileName);

    auto w = window({{"Doe, Ann", "ann@example.org"}, {"Zoe, Ed", "ed@example.org"}});
    // Both employees have an address, so no question comes first and the message dialog is the one
    // thing to answer.
    answerDefaultMessage();
    w->cmdEMail_Click();
    const QList<ReceivedMail> mails = sink->received();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_TRUE(mails[0].attachments[0].data.contains("Doe, Ann"));
    EXPECT_TRUE(mails[1].attachments[0].data.contains("Zoe, Ed"));
    EXPECT_EQ(mails[1].attachments[0].fileName, gsReportFileName);

    QFile page(otherPage);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << "the other mailing's page was taken away";
    const QByteArray kept = page.readAll();
    EXPECT_TRUE(kept.contains("Roe, Bo"));
    EXPECT_FALSE(kept.contains("Doe, Ann") || kept.contains("Zoe, Ed"));
    page.close();
    // Each mailing leaves nothing of its own behind.
    other.reset();
    EXPECT_FALSE(QFile::exists(otherPage));
    // The folder names begin with a dot, so the listing would miss them without the Hidden filter.
    EXPECT_EQ(QDir(programFolder()).entryList({"*.html", ".mailing-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

// A run killed while mailing left its folder and page: the next mailing
// removes them, but not a folder just made, whose run may lock it next.
TEST_F(ReportOutputsTest, TheFolderOfAMailingKilledEarlierGoesWithTheNextMailing) {
    const QDir folder(programFolder());
    // Two leftover folders, each with a page in it. Neither belongs to a running mailing, so their
    // age is the one difference between them.
    for (const char* name : {".mailing-dead01", ".mailing-young1"}) {
        ASSERT_TRUE(folder.mkpath(QString::fromLatin1(name)));
        QFile page(folder.filePath(QString::fromLatin1(name) + "/" + gsReportFileName));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("Doe, Ann");
    }
    const QByteArray dead = QFile::encodeName(folder.filePath(".mailing-dead01"));
    // The folder's time is set back two minutes after the page has been written, because creating
    // a file in a folder renews the folder's own time.
    const struct timeval twoMinutesAgo[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimes(dead.constData(), twoMinutesAgo), 0);

    auto w = window({{"Zoe, Ed", "ed@example.org"}});
    answerDefaultMessage();
    w->cmdEMail_Click();
    ASSERT_EQ(sink->received().size(), 1);
    EXPECT_EQ(folder.entryList({".mailing-*"}, QDir::AllEntries | QDir::Hidden), QStringList{".mailing-young1"});
}

TEST_F(ReportOutputsTest, EveryPauseLastsMoreThanTwoAndAtMostThreeSeconds) {
    for (const int ms : {0, 1, 500, 999}) {
        // The start is moved to different points within a second, since the length of the pause
        // may depend on where in the second it begins.
        ticking.moment = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 0, ms));
        const QDateTime start = ticking.moment;
        PauseBetweenMessages();
        const qint64 lasted = start.msecsTo(ticking.moment);
        EXPECT_GT(lasted, 2000) << ms;
        EXPECT_LE(lasted, 3050) << ms;  // the last wait step may pass the mark by one step
    }
}

TEST_F(ReportOutputsTest, ASystemMailerFailureIsLoggedAndTheSameSectionGoesThroughSmtp) {
    // This program does nothing but exit with a failure, so every attempt through the system
    // mailer fails.
    writeMailSettings({{"Mail/Sendmail", "/bin/false"}});
    gblnUseMailComponent = 0;
    auto w = window({{"Doe, Ann", "ann@example.org"}, {"Roe, Bo", "bo@example.org"}});
    answerDefaultMessage();
    w->cmdEMail_Click();
    const QStringList lines = mailErrorLines();
    ASSERT_EQ(lines.size(), 1);
    // The second field of the log line tells whether the mail component was in use: False here,
    // for the system mailer.
    EXPECT_TRUE(lines[0].startsWith("frmReports\tFalse\t32002: ")) << lines[0].toStdString();
    // The switch to SMTP lasts for the rest of the mailing. The second employee goes straight
    // through the relay, which is why the log holds one line and not two.
    EXPECT_EQ(gblnUseMailComponent, -1);
    const QList<ReceivedMail> mails = sink->received();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[0].recipients, QStringList{"ann@example.org"});
    EXPECT_EQ(mails[1].recipients, QStringList{"bo@example.org"});
    // The section sent again through the relay counts once.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "MAILING COMPLETED:");
    EXPECT_EQ(prompter.messages[0].text, "The mailing has ended: the report was sent by e-mail to 2 employee(s).");
}

TEST_F(ReportOutputsTest, AnSmtpFailureEndsTheMailingWithTheMessageAndLeavesNoPage) {
    // Nothing listens on this port, so the connection to the relay fails.
    writeMailSettings({{"Smtp/Port", QString::number(unusedPort())}});
    // The mailing starts on SMTP already, so there is no other way left to fall back on.
    gblnUseMailComponent = -1;
    auto w = window({{"Doe, Ann", "ann@example.org"}, {"Roe, Bo", ""}, {"Poe, Cy", "cy@example.org"}});
    prompter.answerButton(1);
    answerDefaultMessage();
    w->cmdEMail_Click();
    ASSERT_EQ(prompter.messages.size(), 2u);  // the question, then the failure; no list
    EXPECT_EQ(prompter.messages[1].title, "Unable to proceed!...");
    EXPECT_TRUE(sink->received().isEmpty());
    const QStringList lines = mailErrorLines();
    // Two employees have usable addresses but one error is logged: the mailing stops at the first
    // failure and does not try the next.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("frmReports\tTrue\t")) << lines[0].toStdString();
    EXPECT_FALSE(QFile::exists(QDir(programFolder()).filePath(gsReportFileName)));
    EXPECT_TRUE(buttonsBack(*w));
}

} // namespace
