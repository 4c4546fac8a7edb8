// Messages sent on each transport arrive whole at a real SMTP server, and
// the system mailer signs on once per run.
#include "mail/Mail.h"
#include "mail/SmtpMailer.h"
#include "mail/SystemMailer.h"
#include "core/modCommon.h"
#include "support/MailFixture.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QTest>
#include <QWidget>

using namespace modCommon;

namespace {

// The parameter is the value written to gblnUseMailComponent: 0 sends through the system mailer,
// -1 through the SMTP relay, so one test body covers both transports.
class MailDelivery : public MailTest, public ::testing::WithParamInterface<qint16> {};

TEST_P(MailDelivery, MessageArrivesWithRecipientSubjectBodyAndAttachment) {
    gblnUseMailComponent = GetParam();
    const QString page = path(QStringLiteral("Relevé Éloïse.html"));
    // The accents, the dash and the closing CRLF are compared byte for byte on arrival, so a
    // transport that re-encodes text or rewrites line ends in an attachment fails here.
    const QByteArray pageBytes = QStringLiteral("<html><body>Heures d'été — 7,5</body></html>\r\n").toUtf8();
    {
        // The inner scope closes the file, which flushes it to disk before Send reads it.
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pageBytes);
    }
    // At 77 characters, many of them accented, the subject cannot fit in one encoded word of a
    // mail header (75 at most), so it arrives intact only if it is split and joined correctly.
    const QString subject =
        QStringLiteral("Rapport des heures d'été de l'employée Éloïse Lévesque-Gagnon — décembre 2026");
    mail::Sending sending(QStringLiteral("frmReports"), true);
    ASSERT_TRUE(sending.Send({QStringLiteral("SMTP:eloise@tallyra.test"), subject,
                              QStringLiteral("Bonjour,\r\nVoici votre relevé.\n\n— L'équipe"), page}));

    const QList<ReceivedMail> mails = sink->received();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList{QStringLiteral("eloise@tallyra.test")});
    EXPECT_EQ(mails[0].to, QStringLiteral("eloise@tallyra.test"));
    EXPECT_EQ(mails[0].subject, subject);
    // The body was sent with both CRLF and LF line ends; the text is expected back with LF alone.
    EXPECT_EQ(mails[0].body, QStringLiteral("Bonjour,\nVoici votre relevé.\n\n— L'équipe"));
    ASSERT_EQ(mails[0].attachments.size(), 1);
    EXPECT_EQ(mails[0].attachments[0].fileName, QStringLiteral("Relevé Éloïse.html"));
    EXPECT_EQ(mails[0].attachments[0].contentType, QStringLiteral("text/html"));
    EXPECT_EQ(mails[0].attachments[0].data, pageBytes);
    // A failing system mailer would set the flag to -1 and the relay would still deliver the
    // message. An unchanged flag shows that the transport under test did the work.
    EXPECT_EQ(gblnUseMailComponent, GetParam());
    EXPECT_TRUE(mailErrorLines().isEmpty());
    EXPECT_TRUE(prompter.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Transports, MailDelivery, ::testing::Values(qint16(0), qint16(-1)),
                         [](const auto& info) { return info.param == 0 ? "SystemMailer" : "SmtpRelay"; });

TEST_F(MailTest, SystemMailerSignsOnOncePerRunUntilSignedOff) {
    gblnUseMailComponent = 0;
    // The counter runs for the whole process, so the checks use the difference from this starting
    // value.
    const int signOnsBefore = mail::SystemMailerSignOns();
    // Each pass destroys its Sending, yet the session stays at 1 and the second window signs on no
    // more: the session outlives the object that opened it.
    for (const QString& window : {QStringLiteral("frmApproval"), QStringLiteral("frmMain")}) {
        mail::Sending sending(window);
        EXPECT_TRUE(sending.Send({QStringLiteral("smtp:ann@tallyra.test"), QStringLiteral("Request approved"),
                                  QStringLiteral("Your request was approved."), {}}));
        EXPECT_EQ(glMAPISession, 1);
    }
    EXPECT_EQ(mail::SystemMailerSignOns() - signOnsBefore, 1);
    EXPECT_EQ(sink->received().size(), 2);
    EXPECT_FALSE(gvMailItem);

    mail::SignOffSystemMailer();
    EXPECT_EQ(glMAPISession, 0);
    // Constructing a Sending is enough to sign on again; no message has to be sent.
    mail::Sending after(QStringLiteral("frmMain"));
    EXPECT_EQ(glMAPISession, 1);
    EXPECT_EQ(mail::SystemMailerSignOns() - signOnsBefore, 2);
}

TEST_F(MailTest, RelayUsesAFreshMailItemForEveryMessage) {
    gblnUseMailComponent = -1;
    mail::Sending sending(QStringLiteral("frmAttendance"));
    const mail::Message message{QStringLiteral("smtp:ann@tallyra.test"), QStringLiteral("Leave request"),
                                QStringLiteral("Please approve."), {}};
    ASSERT_TRUE(sending.Send(message));
    // Kept because the second Send replaces gvMailItem, and the two have to be compared.
    const AutomationObject first = gvMailItem;
    ASSERT_TRUE(sending.Send(message));
    EXPECT_TRUE(gvMailItem);
    EXPECT_NE(gvMailItem, first);
    EXPECT_EQ(gvOutlookMailItem, gvMailItem);
    EXPECT_EQ(gvOutlookNamespace, gvOutlook);
    EXPECT_EQ(glMAPISession, 0);
    EXPECT_EQ(sink->received().size(), 2);
}

} // namespace

namespace {

// A clock that notes, at each wait, what the user sees.
class WatchedClock : public FixedEnvironment {
public:
    void sleep(int milliseconds) override {
        FixedEnvironment::sleep(milliseconds);
        moment = moment.addMSecs(milliseconds);
        const QCursor* cursor = QApplication::overrideCursor();
        // Once one wait passes without the wait cursor, the flag stays false. overrideCursor() is
        // null when no override is set, hence the check before shape().
        hourglass = hourglass && cursor && cursor->shape() == Qt::WaitCursor;
        if (window) titles << window->windowTitle();
    }
    // Starts true, so it proves something only if sleep() ran; the test's check of sleptMs covers
    // that.
    bool hourglass = true;
    QWidget* window = nullptr;
    QStringList titles;
};

// The pause between two messages holds the window for two seconds: the
// hourglass is up and the window's title says that mail is going out,
// in the user's language; both are gone afterwards.
TEST_F(MailTest, ThePauseBetweenMessagesShowsTheHourglassAndTheWaitText) {
    for (const bool english : {true, false}) {
        gblnEnglish = english ? -1 : 0;
        QWidget window;
        window.setWindowTitle("Request for leave");
        window.show();
        window.activateWindow();
        // PauseBetweenMessages takes no window, so this one has to be the active window before the
        // pause starts.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        WatchedClock watched;
        watched.window = &window;
        setEnvironment(&watched);
        mail::PauseBetweenMessages();
        // The watched clock is a local of this pass, so the fixture's clock goes back in before it
        // is destroyed.
        setEnvironment(&clock);
        EXPECT_GE(watched.sleptMs, 2000);
        EXPECT_TRUE(watched.hourglass);
        ASSERT_FALSE(watched.titles.isEmpty());
        EXPECT_EQ(watched.titles.first(), english ? "Request for leave - Sending e-mail, please wait..."
                                                  : "Request for leave - Envoi du courriel, veuillez patienter...");
        EXPECT_EQ(window.windowTitle(), "Request for leave");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

} // namespace
