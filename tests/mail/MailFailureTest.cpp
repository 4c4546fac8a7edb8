// A system mailer failure moves the run to the relay without storing it; a
// relay failure is logged, shown and ends the sending.
#include "mail/Mail.h"
#include "mail/SystemMailer.h"
#include "core/modCommon.h"
#include "db/DatabaseSchema.h"
#include "support/MailFixture.h"

#include "core/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace modCommon;

namespace {

// Distinctive text, so that finding it in a dialog or in the log can only come from the relay
// password.
const QString kSecret = QStringLiteral("Pa55-w0rd-s3cret");

// Builds a message without attachment; the "smtp:" prefix belongs to the address form that Send
// takes and does not show up among the recipients received.
mail::Message notice(const QString& who) {
    return {QStringLiteral("smtp:") + who, QStringLiteral("Request approved"),
            QStringLiteral("Your request was approved."), {}};
}

// Creates a configuration database with a single row, giving the test a real file in which a
// stored change of transport would show. The workspace is closed before the caller reads the
// file's bytes.
void createConfiguration(const QString& file) {
    schema::createConfigDatabase(file, {});
    auto ws = dao::DBEngine::CreateWorkspace();
    ws.OpenDatabase(file).Execute(QStringLiteral(
        "INSERT INTO Configuration (English, DatabasePath, Configured, LastUpgradeDate) VALUES (-1, '/data', 0, 666)"));
    ws.Close();
}

TEST_F(MailTest, MissingSystemMailerSwitchesTheRunToTheRelayWithoutStoringIt) {
    createConfiguration(path(QStringLiteral("Config.mdb")));
    // Taken before any sending and compared at the end: switching to the relay holds for the run
    // only and must leave the stored configuration identical to the byte.
    const QByteArray configuration = fileBytes(QStringLiteral("Config.mdb"));
    writeMailSettings({{QStringLiteral("Mail/Sendmail"), path(QStringLiteral("no-such-mailer")) + QStringLiteral(" -t")}});
    gblnUseMailComponent = 0;
    const int signOnsBefore = mail::SystemMailerSignOns();

    // The sign-on fails during construction because the program does not exist, so the session
    // stays 0. The Send that follows still succeeds, over the relay.
    mail::Sending first(QStringLiteral("frmApproval"));
    EXPECT_EQ(glMAPISession, 0);
    EXPECT_TRUE(first.Send(notice(QStringLiteral("ann@tallyra.test"))));

    const QStringList lines = mailErrorLines();
    ASSERT_EQ(lines.size(), 1);
    // A log line holds the window name, True or False for the relay, then the error number and
    // text, parted by tabs. False here means that the system mailer failed.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("frmApproval\tFalse\t32053: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("no-such-mailer")));
    EXPECT_EQ(gblnUseMailComponent, -1);
    ASSERT_EQ(sink->received().size(), 1);
    EXPECT_EQ(sink->received()[0].recipients, QStringList{QStringLiteral("ann@tallyra.test")});

    // The flag is now -1, so this sending goes straight to the relay: the missing mailer is not
    // tried again and the log keeps its single line.
    mail::Sending later(QStringLiteral("frmMain"));
    EXPECT_TRUE(later.Send(notice(QStringLiteral("bob@tallyra.test"))));
    ASSERT_EQ(sink->received().size(), 2);
    EXPECT_EQ(sink->received()[1].recipients, QStringList{QStringLiteral("bob@tallyra.test")});
    EXPECT_EQ(mailErrorLines().size(), 1);
    EXPECT_EQ(mail::SystemMailerSignOns(), signOnsBefore);
    EXPECT_EQ(glMAPISession, 0);
    // The message got through, so the fallback is logged but not shown to the user.
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(fileBytes(QStringLiteral("Config.mdb")), configuration);
}

TEST_F(MailTest, RelayDownIsLoggedShownInTheUsersLanguageAndEndsTheSending) {
    // Nothing listens on the unused port, so the connection itself fails. The user and password
    // are set so that the checks below can show that neither dialog nor log repeats the password.
    writeMailSettings({{QStringLiteral("Smtp/Port"), QString::number(unusedPort())},
                       {QStringLiteral("Smtp/User"), QStringLiteral("clerk")},
                       {QStringLiteral("Smtp/Password"), kSecret}});
    const struct {
        qint16 english;
        QString title, opening, closing;
    } languages[] = {
        {-1, QStringLiteral("Unable to proceed!..."),
         QStringLiteral("Tallyra was unable to activate your mailing program due to the following error:\r\n\r\n"),
         QStringLiteral("\r\n\r\nPlease try again  and if the problem persists, contact the software distributor "
                        "at the following e-mail address: help@tallyra.test")},
        {0, QStringLiteral("Cette opération ne peut être complétée!..."),
         QStringLiteral("Tallyra est incapable d'activer votre programme d'envoi de courrier électronique pour la "
                        "raison suivante:\r\n\r\n"),
         QStringLiteral("\r\n\r\nVeuillez essayer à nouveau et si le problème persiste, contactez le distributeur "
                        "du logiciel à l'adresse suivante: help@tallyra.test")},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.english);
        // The log and the recorded prompts are emptied for each language, so the counts of one
        // below belong to this pass alone.
        QFile::remove(path(QStringLiteral("EMailErrors.log")));
        prompter.messages.clear();
        gblnEnglish = language.english;
        gblnUseMailComponent = -1;

        mail::Sending sending(QStringLiteral("frmReports"), true);
        EXPECT_FALSE(sending.Send(notice(QStringLiteral("ann@tallyra.test"))));
        // The first failure ended the sending, so this call returns false without another attempt;
        // that is why one log line and one dialog are expected for two messages.
        EXPECT_FALSE(sending.Send(notice(QStringLiteral("bob@tallyra.test"))));
        EXPECT_TRUE(sending.Ended());

        const QStringList lines = mailErrorLines();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("frmReports\tTrue\t33007: "))) << lines[0].toStdString();
        // Takes everything from the third tab-separated field on: "frmReports, True, 33007: text"
        // yields "33007: text". The dialog must therefore show the same number and wording as the
        // log, between the opening and closing of the user's language.
        const QString errorText = lines[0].section(QLatin1Char('\t'), 2);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, language.title);
        EXPECT_EQ(prompter.messages[0].text, language.opening + errorText + language.closing);
        EXPECT_EQ(prompter.messages[0].captions, QStringList{QStringLiteral("OK")});
        EXPECT_FALSE(prompter.messages[0].text.contains(kSecret));
        EXPECT_FALSE(fileBytes(QStringLiteral("EMailErrors.log")).contains(kSecret.toUtf8()));
        // The fallback runs one way only: a relay failure does not move the run to the system
        // mailer.
        EXPECT_EQ(gblnUseMailComponent, -1);
    }
    EXPECT_TRUE(sink->received().isEmpty());
}

// The relay refuses one recipient of a sending, an address it does not
// know: the failure names that address, so the user knows whose address to
// mend; the messages before it went out.
TEST_F(MailTest, ARecipientTheRelayRefusesIsNamedInTheFailure) {
    // Replaces the fixture's server with one that refuses bob's address and accepts others, such
    // as ann's.
    sink = std::make_unique<SmtpSink>(path(QStringLiteral("refusing")));
    ASSERT_TRUE(sink->start(0, QStringLiteral("bob@tallyra.test")));
    // Written again once the new server is listening, because the mail below has to reach that
    // one.
    writeMailSettings();
    gblnUseMailComponent = -1;
    mail::Sending sending(QStringLiteral("frmReports"), true);
    EXPECT_TRUE(sending.Send(notice(QStringLiteral("ann@tallyra.test"))));
    EXPECT_FALSE(sending.Send(notice(QStringLiteral("bob@tallyra.test"))));
    // A refusal is a definite answer, so the message certainly did not go out, unlike one whose
    // answer was lost.
    EXPECT_FALSE(sending.MayHaveGone());
    EXPECT_TRUE(sending.Ended());
    ASSERT_EQ(sink->received().size(), 1);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("bob@tallyra.test")))
        << prompter.messages[0].text.toStdString();
    ASSERT_EQ(mailErrorLines().size(), 1);
    EXPECT_TRUE(mailErrorLines()[0].contains(QStringLiteral("bob@tallyra.test"))) << mailErrorLines()[0].toStdString();
}

TEST_F(MailTest, SystemMailerFailureThenRelayFailureLogsBothAndShowsOnce) {
    // /bin/false exists but exits with a failure status, so the sign-on succeeds and the error
    // comes only when a message is sent. A missing program, by contrast, already fails at the
    // sign-on.
    writeMailSettings({{QStringLiteral("Mail/Sendmail"), QStringLiteral("/bin/false")},
                       {QStringLiteral("Smtp/Port"), QString::number(unusedPort())}});
    gblnEnglish = -1;
    gblnUseMailComponent = 0;

    mail::Sending sending(QStringLiteral("frmTargettedEMail"));
    EXPECT_EQ(glMAPISession, 1);
    // One call tries both transports: the system mailer fails with 32002, the same message is
    // tried over the relay, and that fails with 33007. The log gets both lines in that order,
    // while the user sees a single dialog for the final failure.
    EXPECT_FALSE(sending.Send(notice(QStringLiteral("ann@tallyra.test"))));

    const QStringList lines = mailErrorLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("frmTargettedEMail\tFalse\t32002: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("frmTargettedEMail\tTrue\t33007: "))) << lines[1].toStdString();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Unable to proceed!..."));
    EXPECT_EQ(gblnUseMailComponent, -1);
}

// The relay stores the whole message and its "250 OK" never arrives: the
// message may well be in the recipient's box, so it is told as such, never
// as one to try again, and the sending sends nothing more.
TEST_F(MailTest, ARelayAnswerLostAfterTheWholeMessageIsToldAsMaybeDeliveredNeverAsOneToTryAgain) {
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "French");
        gblnEnglish = english ? -1 : 0;
        prompter.messages.clear();
        // A new server with its own folder for each language, so that received() counts only this
        // pass.
        sink = std::make_unique<SmtpSink>(path(english ? QStringLiteral("lost-en") : QStringLiteral("lost-fr")));
        ASSERT_TRUE(sink->start(1));
        writeMailSettings();
        gblnUseMailComponent = -1;

        mail::Sending sending(QStringLiteral("frmApproval"));
        EXPECT_FALSE(sending.Send(notice(QStringLiteral("ann@tallyra.test"))));
        // Send returns false here just as for a plain failure; MayHaveGone is what tells a caller
        // that sending the message again could deliver it twice.
        EXPECT_TRUE(sending.MayHaveGone());
        EXPECT_TRUE(sending.Ended());
        // The sending has ended, so bob's message is not attempted; the server still holds only
        // ann's.
        EXPECT_FALSE(sending.Send(notice(QStringLiteral("bob@tallyra.test"))));
        ASSERT_EQ(sink->received().size(), 1);
        EXPECT_EQ(sink->received()[0].recipients, QStringList{QStringLiteral("ann@tallyra.test")});

        ASSERT_EQ(prompter.messages.size(), 1u);
        const auto& told = prompter.messages[0];
        EXPECT_EQ(told.title, english ? QStringLiteral("WARNING:") : QStringLiteral("ATTENTION:"));
        EXPECT_TRUE(told.text.contains(english ? QStringLiteral("may have been delivered")
                                               : QStringLiteral("a peut-être été livré")))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QStringLiteral("ann@tallyra.test")));
        EXPECT_FALSE(told.text.contains(english ? QStringLiteral("try again") : QStringLiteral("essayer à nouveau")));
        // The log is not emptied between the languages, so the last line is the one of this pass.
        // The number 33101 sets a lost answer apart from 33007, a relay that could not be reached.
        EXPECT_TRUE(mailErrorLines().last().startsWith(QStringLiteral("frmApproval\tTrue\t33101: ")))
            << mailErrorLines().last().toStdString();
    }
}

} // namespace

namespace {

TEST_F(MailTest, UnusableRelaySettingsAreNamedInTheFailure) {
    // A value that the relay settings do not accept. The failure has its own number, 33100, and
    // quotes the value, so the log shows which setting to correct; nothing reaches the server.
    writeMailSettings({{QStringLiteral("Smtp/Security"), QStringLiteral("ssl")}});
    gblnUseMailComponent = -1;
    mail::Sending sending(QStringLiteral("frmMain"));
    EXPECT_FALSE(sending.Send(notice(QStringLiteral("ann@tallyra.test"))));
    const QStringList lines = mailErrorLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("frmMain\tTrue\t33100: ")) && lines[0].contains(QStringLiteral("\"ssl\"")))
        << lines[0].toStdString();
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(sink->received().isEmpty());
}

} // namespace

namespace {

// A PATH that finds the system mailer and no launcher of a mail program.
class MailWithoutLauncherPath {
public:
    // The order matters: the old PATH is saved and msmtp is looked up through it before PATH is
    // narrowed to the folder. On the second pass the link already exists; QFile::link does not
    // overwrite it, and the first link serves again.
    explicit MailWithoutLauncherPath(const QString& folder) : saved_(qgetenv("PATH")) {
        QDir().mkpath(folder);
        QFile::link(QStandardPaths::findExecutable(QStringLiteral("msmtp")), folder + QStringLiteral("/msmtp"));
        qputenv("PATH", folder.toLocal8Bit());
    }
    // PATH belongs to the whole process, so it is put back for the tests that follow.
    ~MailWithoutLauncherPath() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

}  // namespace

// Contact us on a desktop without xdg-email: the user is told that no mail
// program can be opened, in his language, and the run keeps the system
// mailer for the notices that follow.
TEST_F(MailTest, AMissingMailProgramLauncherIsNoMailerFailure) {
    // With no relay host, a wrong switch to the relay could not go unnoticed: the notice sent
    // later in the pass would fail.
    writeMailSettings({{QStringLiteral("Smtp/Host"), QString()}});  // no relay to fall back on
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "French");
        gblnEnglish = english ? -1 : 0;
        gblnUseMailComponent = 0;
        prompter.messages.clear();
        // Lives until the end of the pass, so the notice below is also sent with the narrowed PATH
        // and finds the system mailer through the link.
        const MailWithoutLauncherPath noLauncher(path(QStringLiteral("bin")));
        mail::Sending contact(QStringLiteral("frmMain"));
        // The closing true asks for the message to be opened in the user's mail program, which
        // needs xdg-email. Its absence makes Send return false with one dialog, but does not count
        // against the system mailer.
        EXPECT_FALSE(contact.Send({settings().supportAddress, QStringLiteral("Assistance needed for TALLYRA"), {}, {}},
                                  true));
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("xdg-email")));
        EXPECT_TRUE(prompter.messages[0].text.contains(english ? QStringLiteral("is not installed")
                                                               : QStringLiteral("n'est pas installé")))
            << prompter.messages[0].text.toStdString();
        EXPECT_TRUE(prompter.messages[0].text.endsWith(settings().supportAddress));
        EXPECT_EQ(gblnUseMailComponent, 0);

        // The server is shared by both passes, so its count goes from 0 to 1 in the first and from
        // 1 to 2 in the second; the check compares with the count just before sending.
        const auto received = sink->received().size();
        mail::Sending notices(QStringLiteral("frmApproval"));
        EXPECT_TRUE(notices.Send(notice(QStringLiteral("ann@tallyra.test"))));
        ASSERT_EQ(sink->received().size(), received + 1);
        EXPECT_EQ(gblnUseMailComponent, 0);
    }
}
