/*
 * Starts a local SMTP sink process and writes the settings that lead mail to it. The sink stores
 * each message as a JSON file in its folder, and received() reads those files back.
 * StartMailParts() must start the sink first, because its port goes into the msmtp configuration
 * and the relay settings. MailTest ties these together for each test.
 */
#include "support/MailFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

namespace {
constexpr int kMailStartMs = 15000;
}

SmtpSink::SmtpSink(QString folder) : folder_(std::move(folder)) {}

SmtpSink::~SmtpSink() { stop(); }

bool SmtpSink::start(int dropAnswerTo, const QString& refused) {
    QDir().mkpath(folder_);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral(TALLYRA_TEST_SUPPORT_DIR "/smtp_sink.py"), folder_};
    // The sink counts messages from 1, so 0 leaves the option out and no answer is dropped.
    if (dropAnswerTo > 0) arguments << QStringLiteral("--drop-answer") << QString::number(dropAnswerTo);
    if (!refused.isEmpty()) arguments << QStringLiteral("--refuse") << refused;
    process_.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process_.waitForStarted(kMailStartMs)) return false;
    // Waits for the complete line that holds the port; a sink that exits or stays silent past the
    // limit makes start() fail. Text that is not a number reads as port 0, which fails too.
    while (!process_.canReadLine())
        if (!process_.waitForReadyRead(kMailStartMs)) return false;
    port_ = quint16(process_.readLine().trimmed().toUInt());
    return port_ != 0;
}

void SmtpSink::stop() {
    // Makes a second call harmless, as when a test stops the sink itself and the destructor
    // follows.
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(kMailStartMs);
}

QList<ReceivedMail> SmtpSink::received() const {
    QList<ReceivedMail> mails;
    const QDir folder(folder_);
    // Sorting by name gives the order of arrival, so it rests on the names the sink chooses. A
    // file that cannot be opened is left out of the result.
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        ReceivedMail mail;
        mail.mailFrom = o.value(QStringLiteral("mail_from")).toString();
        for (const QJsonValue& r : o.value(QStringLiteral("rcpt_tos")).toArray()) mail.recipients << r.toString();
        mail.to = o.value(QStringLiteral("to")).toString();
        mail.subject = o.value(QStringLiteral("subject")).toString();
        // Mail travels with CRLF line ends; tests compare against plain LF.
        mail.body = o.value(QStringLiteral("body")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QJsonValue& a : o.value(QStringLiteral("attachments")).toArray()) {
            const QJsonObject ao = a.toObject();
            mail.attachments.append({ao.value(QStringLiteral("filename")).toString(),
                                     ao.value(QStringLiteral("content_type")).toString(),
                                     QByteArray::fromBase64(ao.value(QStringLiteral("data")).toString().toLatin1())});
        }
        mails << mail;
    }
    return mails;
}

quint16 unusedPort() {
    QTcpServer probe;
    // Port 0 lets the system pick a free port. It is released again before returning, so nothing
    // reserves it for the caller.
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

std::unique_ptr<SmtpSink> StartMailParts(const QString& folder) {
    auto sink = std::make_unique<SmtpSink>(folder + QStringLiteral("/sink"));
    // On this and the next early return the unique_ptr destroys the sink, which also stops its
    // process.
    if (!sink->start()) return nullptr;
    QFile rc(folder + QStringLiteral("/msmtprc"));
    if (!rc.open(QIODevice::WriteOnly)) return nullptr;
    rc.write(QStringLiteral("defaults\nauth off\ntls off\nsyslog off\n"
                            "account default\nhost 127.0.0.1\nport %1\nfrom clerk@tallyra.test\n")
                 .arg(sink->port())
                 .toUtf8());
    rc.close();
    rc.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return sink;
}

QList<QPair<QString, QString>> RelaySettings(const SmtpSink& sink) {
    return {{QStringLiteral("Smtp/Host"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("Smtp/Port"), QString::number(sink.port())},
            {QStringLiteral("Smtp/Security"), QStringLiteral("none")},
            {QStringLiteral("Smtp/From"), QStringLiteral("tallyra@tallyra.test")}};
}

QList<QPair<QString, QString>> MailSettings(const QString& folder, const SmtpSink& sink,
                                            const QList<QPair<QString, QString>>& changes) {
    QList<QPair<QString, QString>> values{
        {QStringLiteral("Mail/Sendmail"), QStringLiteral("msmtp -C \"%1/msmtprc\" -t").arg(folder)}};
    values << RelaySettings(sink);
    values << qMakePair(QStringLiteral("Support/Address"), QStringLiteral("help@tallyra.test"));
    // A change whose key is present overwrites that value in place, so Smtp/Port set to 1 replaces
    // the sink's port; a key not yet in the list is appended.
    for (const auto& change : changes) {
        bool replaced = false;
        for (auto& value : values)
            if (value.first == change.first) value.second = change.second, replaced = true;
        if (!replaced) values << change;
    }
    return values;
}

void MailTest::SetUp() {
    // The base set-up comes first because it makes the temporary folder the program folder, which
    // the settings are then written to.
    TallyraTest::SetUp();
    sink = StartMailParts(dir.path());
    ASSERT_TRUE(sink) << "the SMTP sink did not start";
    writeMailSettings();
}

void MailTest::TearDown() {
    // The sink process is stopped while its folder still exists.
    sink.reset();
    TallyraTest::TearDown();
}

void MailTest::writeMailSettings(const QList<QPair<QString, QString>>& changes) {
    writeSettings(MailSettings(dir.path(), *sink, changes));
}

QStringList MailTest::mailErrorLines() const {
    const QString text = QString::fromUtf8(fileBytes(QStringLiteral("EMailErrors.log")));
    // The log uses CRLF line ends. A missing file reads as empty bytes and so gives an empty list.
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
