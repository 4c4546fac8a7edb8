// The relay password never crosses the network in clear: with Smtp/User set,
// a relay that is not on this machine is spoken to over TLS whatever
// Smtp/Security says.
#include "mail/SmtpMailer.h"
#include "mail/Mail.h"
#include "support/MailFixture.h"

#include <QTcpServer>

namespace {

using mail::RelayTransport;

TEST(RelayTransportTest, CredentialsGoToARelayOffThisMachineOnlyOverTls) {
    struct Case {
        const char* host;
        const char* security;
        bool credentials;
        RelayTransport expected;
    };
    const Case cases[] = {
        // Off this machine: a password forces STARTTLS; without one the setting holds.
        {"mail.example.org", "none", true, RelayTransport::StartTls},
        {"mail.example.org", "none", false, RelayTransport::Plain},
        {"mail.example.org", "starttls", true, RelayTransport::StartTls},
        {"mail.example.org", "starttls", false, RelayTransport::StartTls},
        {"mail.example.org", "tls", true, RelayTransport::Tls},
        {"mail.example.org", "tls", false, RelayTransport::Tls},
        {"192.0.2.10", "none", true, RelayTransport::StartTls},
        {"2001:db8::25", "none", true, RelayTransport::StartTls},
        {"localhost.example.org", "none", true, RelayTransport::StartTls},
        // On this machine: the setting holds, password or not.
        {"localhost", "none", true, RelayTransport::Plain},
        {"LocalHost", "none", true, RelayTransport::Plain},
        {"127.0.0.1", "none", true, RelayTransport::Plain},
        {"127.10.0.1", "none", true, RelayTransport::Plain},
        {"::1", "none", true, RelayTransport::Plain},
        {"127.0.0.1", "none", false, RelayTransport::Plain},
        {"127.0.0.1", "starttls", true, RelayTransport::StartTls},
        {"::1", "tls", false, RelayTransport::Tls},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mail::TransportFor(QString::fromLatin1(c.host), QString::fromLatin1(c.security), c.credentials),
                  c.expected)
            << c.host << " " << c.security << (c.credentials ? " with" : " without") << " a password";
}

using RelayOnThisMachineTest = WithRelaySink<TallyraTest>;

TEST_F(RelayOnThisMachineTest, ARelayOnLoopbackTakesTheMessageWithoutTls) {
    if (SetUpStopped()) return;
    auto settings = RelaySettings(*sink);
    settings << qMakePair(QStringLiteral("Smtp/User"), QStringLiteral("tallyra"))
             << qMakePair(QStringLiteral("Smtp/Password"), QStringLiteral("relay-s3cret"));
    writeSettings(settings);
    mail::Sending sending(QStringLiteral("frmMain"));
    EXPECT_TRUE(sending.Send({QStringLiteral("smtp:ann@tallyra.test"), QStringLiteral("Notice"),
                              QStringLiteral("Hello."), {}}));
    EXPECT_EQ(sink->received().size(), 1);
}

// A proxy named in the environment is not used: the relay on this machine
// takes the message, and the proxy's listener is never reached.
TEST_F(RelayOnThisMachineTest, NoProxyNamedByTheEnvironmentStandsBetweenTheProgramAndItsRelay) {
    if (SetUpStopped()) return;
    QTcpServer proxy;
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(proxy.serverPort());
    const QByteArray noProxy = qgetenv("no_proxy"), noProxyUpper = qgetenv("NO_PROXY");
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    writeSettings(RelaySettings(*sink));
    int sent = 0;
    for (const char* variable : {"all_proxy", "ALL_PROXY", "http_proxy", "https_proxy"}) {
        SCOPED_TRACE(variable);
        qputenv(variable, address);
        mail::Sending sending(QStringLiteral("frmMain"));
        EXPECT_TRUE(sending.Send({QStringLiteral("smtp:ann@tallyra.test"), QStringLiteral("Notice"),
                                  QStringLiteral("Hello."), {}}));
        qunsetenv(variable);
        EXPECT_EQ(sink->received().size(), ++sent);
        EXPECT_FALSE(proxy.waitForNewConnection(0)) << "the proxy was reached";
    }
    if (!noProxy.isNull()) qputenv("no_proxy", noProxy);
    if (!noProxyUpper.isNull()) qputenv("NO_PROXY", noProxyUpper);
}

} // namespace
