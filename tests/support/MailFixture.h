#pragma once
// Real mail parts on 127.0.0.1 for the mail tests: an SMTP sink that keeps
// every message it receives, and msmtp as the system mailer pointed at it.
#include "support/TallyraTest.h"

#include "core/modCommon.h"

#include <QList>
#include <QProcess>
#include <QStringList>
#include <memory>

struct ReceivedMail {
    struct Attachment {
        QString fileName;
        QString contentType;
        QByteArray data;
    };
    QString mailFrom;
    QStringList recipients;  // of the SMTP envelope
    QString to;
    QString subject;         // decoded
    QString body;            // decoded, LF line ends
    QList<Attachment> attachments;
};

// The sink (tests/support/smtp_sink.py) on a free port; stopped when
// destroyed.
class SmtpSink {
public:
    explicit SmtpSink(QString folder);
    ~SmtpSink();
    // With `dropAnswerTo` (1 the first), the answer to that message's end
    // is lost: stored, then the connection closed instead of "250 OK".
    // With `refused`, that recipient is refused with "550".
    bool start(int dropAnswerTo = 0, const QString& refused = {});
    void stop();
    quint16 port() const { return port_; }
    // Every message received so far, in order.
    QList<ReceivedMail> received() const;

private:
    QString folder_;
    QProcess process_;
    quint16 port_ = 0;
};

// A port of 127.0.0.1 on which nothing listens.
quint16 unusedPort();

// A running sink in `folder`/sink and an msmtp configuration in `folder`
// pointing at it; nullptr when the sink did not start.
std::unique_ptr<SmtpSink> StartMailParts(const QString& folder);
// The relay (security none) and system mailer settings of those parts,
// with some values replaced.
QList<QPair<QString, QString>> MailSettings(const QString& folder, const SmtpSink& sink,
                                            const QList<QPair<QString, QString>>& changes = {});

// The relay settings alone (security none) pointing at the sink.
QList<QPair<QString, QString>> RelaySettings(const SmtpSink& sink);

// Any fixture with a running sink in its folder's "sink", the relay
// settings pointing at it, and mail sent through the relay.
template <class Base>
class WithRelaySink : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped()) return;
        sink = std::make_unique<SmtpSink>(this->path(QStringLiteral("sink")));
        ASSERT_TRUE(sink->start());
        this->writeSettings(RelaySettings(*sink));
        modCommon::gblnUseMailComponent = -1;
    }
    void TearDown() override {
        sink.reset();
        Base::TearDown();
    }
    // Whether the fixture's set-up stopped short (skipped or failed).
    bool SetUpStopped() const { return this->IsSkipped() || this->HasFatalFailure(); }

    std::unique_ptr<SmtpSink> sink;
};

// TallyraTest with a running sink, the relay settings pointing at it
// (security none) and msmtp as the system mailer.
class MailTest : public TallyraTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The relay and mailer settings, with some values replaced.
    void writeMailSettings(const QList<QPair<QString, QString>>& changes = {});
    // Lines of EMailErrors.log (empty when it does not exist).
    QStringList mailErrorLines() const;

    std::unique_ptr<SmtpSink> sink;
};
