/*
 * Delivers one message per libcurl handle to the configured relay. SmtpMailItem::Send checks its
 * message and passes it to the relay it shares ownership of; SmtpRelay::Send then checks the
 * settings, sets up connection, envelope, headers and MIME parts, and performs the transfer. The
 * settings are read again for each message, so no connection or login carries over. Result codes
 * from libcurl become DaoErrors in check, apart from a lost answer, which has its own number.
 */
#include "mail/SmtpMailer.h"

#include "core/InstallationSettings.h"
#include "ui/LocalHost.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace mail {

namespace {

// The transfer limit covers the whole operation, connecting included, so the connect limit is
// spent out of the 300 seconds.
constexpr long kConnectSeconds = 20;
constexpr long kTransferSeconds = 300;

// One overload per libcurl type lets the same deleter serve every CurlPtr.
struct CurlCleanup {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
template <class T>
using CurlPtr = std::unique_ptr<T, CurlCleanup>;

// On failure libcurl leaves the old list intact and the CurlPtr still frees it. The text is
// copied, so callers may pass temporaries.
void append(CurlPtr<curl_slist>& list, const QByteArray& line) {
    curl_slist* longer = curl_slist_append(list.get(), line.constData());
    if (!longer) Raise(long(errSmtpBase) + CURLE_OUT_OF_MEMORY, QStringLiteral("Out of memory."));
    (void)list.release();
    // For a list that was not empty, the returned head is the old pointer. Ownership therefore has
    // to be released before this reset, which would otherwise free the list it is about to hold.
    list.reset(longer);
}

// The error number is the base plus libcurl's code: a refused connection, code 7, is raised as
// 33007.
void check(CURLcode code, const char* detail = "") {
    if (code == CURLE_OK) return;
    QString description = QString::fromUtf8(curl_easy_strerror(code));
    if (*detail) description += QStringLiteral(": ") + QString::fromUtf8(detail);
    // No relay message is expected to echo the password; never let one through.
    const QString& password = settings().smtpPassword;
    // Replacing an empty string would insert the asterisks between all characters, hence the test.
    if (!password.isEmpty()) description.replace(password, QStringLiteral("********"));
    Raise(long(errSmtpBase) + code, description);
}

QByteArray relayUrl() {
    const InstallationSettings& s = settings();
    const QString host = s.smtpHost.contains(QLatin1Char(':')) ? QLatin1Char('[') + s.smtpHost + QLatin1Char(']')
                                                                : s.smtpHost;
    const QString scheme = s.smtpSecurity == QLatin1String("tls") ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(s.smtpPort).toUtf8();
}

// The body, and the attachment as a part of its own.
CurlPtr<curl_mime> buildMime(CURL* handle, const CheckedMessage& message) {
    CurlPtr<curl_mime> mime(curl_mime_init(handle));
    curl_mimepart* body = curl_mime_addpart(mime.get());
    const QByteArray text = CanonicalBody(message.body);
    // libcurl copies these bytes, so the local text need not outlive this function.
    check(curl_mime_data(body, text.constData(), size_t(text.size())));
    check(curl_mime_type(body, "text/plain; charset=UTF-8"));
    check(curl_mime_encoder(body, "base64"));
    if (!message.attachment.isEmpty()) {
        curl_mimepart* file = curl_mime_addpart(mime.get());
        // Only the name is stored here; the file is read during the transfer, so it must still be
        // there then.
        check(curl_mime_filedata(file, message.attachment.toLocal8Bit().constData()));
        check(curl_mime_type(file, AttachmentType(message.attachment).constData()));
        check(curl_mime_encoder(file, "base64"));
        CurlPtr<curl_slist> headers;
        append(headers, "Content-Disposition: " + AttachmentDisposition(message.attachment));
        // The last argument hands the header list to the part, which frees it; that is why the
        // CurlPtr releases it. The Content-Disposition given here takes the place of the one
        // libcurl would write.
        check(curl_mime_headers(file, headers.release(), 1));
    }
    return mime;
}

} // namespace

// An explicit "tls" or "starttls" is taken as it stands. Under "none", credentials for a remote
// host give StartTls, while no credentials or a loopback host give Plain.
RelayTransport TransportFor(const QString& host, const QString& security, bool credentials) {
    if (security == QLatin1String("tls")) return RelayTransport::Tls;
    if (security == QLatin1String("starttls")) return RelayTransport::StartTls;
    // A password never crosses the network in clear.
    return credentials && !IsLoopbackHost(host) ? RelayTransport::StartTls : RelayTransport::Plain;
}

std::shared_ptr<SmtpRelay> SmtpRelay::FromSettings() {
    static std::once_flag curlReady;
    // libcurl's global set-up has to come before its other calls, and must run once however many
    // relays are created.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return std::make_shared<SmtpRelay>();
}

// Makes no connection: only the settings are judged. Send calls it again, so settings changed
// since the first check are caught too.
void SmtpRelay::Logon() const {
    const InstallationSettings& s = settings();
    const auto refuse = [](const QString& why) {
        Raise(errRelaySettings, QStringLiteral("The mail relay of the installation cannot be used: ") + why + QLatin1Char('.'));
    };
    // These characters would change how the URL is read; text before an @, for example, would
    // count as a user name.
    if (s.smtpHost.isEmpty() || s.smtpHost.contains(QLatin1Char('/')) || s.smtpHost.contains(QLatin1Char('@')) ||
        s.smtpHost.contains(QLatin1Char(' ')))
        refuse(QStringLiteral("the host \"%1\" is not valid").arg(s.smtpHost));
    if (s.smtpPort <= 0 || s.smtpPort > 65535) refuse(QStringLiteral("the port %1 is not valid").arg(s.smtpPort));
    // The comparison is case-sensitive, so "TLS" is refused.
    if (s.smtpSecurity != QLatin1String("none") && s.smtpSecurity != QLatin1String("starttls") &&
        s.smtpSecurity != QLatin1String("tls"))
        refuse(QStringLiteral("the security \"%1\" is not none, starttls or tls").arg(s.smtpSecurity));
    // PlainAddress raises errInvalidRecipient, which IsRefusal would blame on the message. A bad
    // sender is a fault of the settings, so the number is replaced.
    try {
        PlainAddress(s.smtpFrom);
    } catch (const dao::DaoError&) {
        refuse(QStringLiteral("the sender address \"%1\" is not one plain address").arg(s.smtpFrom.simplified()));
    }
}

// shared_from_this needs a relay already owned by a shared_ptr, as FromSettings creates it.
std::shared_ptr<SmtpMailItem> SmtpRelay::CreateItem() { return std::make_shared<SmtpMailItem>(shared_from_this()); }

void SmtpRelay::Send(const CheckedMessage& message) const {
    Logon();
    const InstallationSettings& s = settings();
    const QByteArray from = PlainAddress(s.smtpFrom).toLatin1();
    CurlPtr<CURL> handle(curl_easy_init());
    if (!handle) check(CURLE_FAILED_INIT);
    CURL* h = handle.get();
    char error[CURL_ERROR_SIZE] = {};
    check(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error));
    // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    check(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    check(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectSeconds));
    check(curl_easy_setopt(h, CURLOPT_TIMEOUT, kTransferSeconds));
    const QByteArray url = relayUrl();
    check(curl_easy_setopt(h, CURLOPT_URL, url.constData()));
    // No proxy from the environment: the relay named is the one spoken to
    // (through a proxy, "localhost" would be the proxy's own machine).
    check(curl_easy_setopt(h, CURLOPT_PROXY, ""));
    const QByteArray user = s.smtpUser.toUtf8();
    const RelayTransport transport = TransportFor(s.smtpHost, s.smtpSecurity, !user.isEmpty());
    // TLS is demanded, not just tried: if the relay does not offer it, the transfer fails before
    // the login.
    if (transport == RelayTransport::StartTls) check(curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL)));
    const QByteArray password = s.smtpPassword.toUtf8();
    // Without a user no login is attempted, even if a password is set.
    if (!user.isEmpty()) {
        check(curl_easy_setopt(h, CURLOPT_USERNAME, user.constData()));
        check(curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData()));
    }
    const QByteArray envelopeFrom = '<' + from + '>';
    check(curl_easy_setopt(h, CURLOPT_MAIL_FROM, envelopeFrom.constData()));
    // libcurl copies string options but keeps only the pointer to a list, so both lists must live
    // until the transfer has ended.
    CurlPtr<curl_slist> recipients;
    append(recipients, '<' + message.recipient.toLatin1() + '>');
    check(curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get()));
    CurlPtr<curl_slist> headers;
    append(headers, "Date: " + DateHeader());
    append(headers, "From: " + from);
    append(headers, "To: " + message.recipient.toLatin1());
    append(headers, "Subject: " + EncodedSubject(message.subject));
    check(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()));
    const CurlPtr<curl_mime> mime = buildMime(h, message);
    check(curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get()));
    const CURLcode result = curl_easy_perform(h);
    // The whole message went out and the connection failed while its answer
    // was awaited: the relay may well have taken it, so it must not pass
    // for a message that can simply be sent again.
    curl_off_t expected = -1;
    // With 4000 bytes expected and 4000 handed over, a timeout raises errAnswerLost; with 2500
    // handed over it stays an ordinary timeout, code 28, raised as 33028. An unknown size leaves
    // the expected value at or below 0 and also counts as an ordinary failure.
    curl_off_t handedOver = 0;
    curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &expected);
    curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &handedOver);
    if ((result == CURLE_RECV_ERROR || result == CURLE_GOT_NOTHING || result == CURLE_OPERATION_TIMEDOUT) &&
        expected > 0 && handedOver >= expected)
        Raise(errAnswerLost, QStringLiteral("The mail relay received the whole message, but its answer was lost (%1).")
                                 .arg(QString::fromUtf8(error[0] ? error : curl_easy_strerror(result))));
    // A recipient the relay refuses is named: the user then knows whose
    // address to mend.
    if (result == CURLE_SEND_ERROR && QByteArray(error).startsWith("RCPT failed"))
        check(result, ("the relay refused the recipient " + message.recipient.toUtf8() + " (" + error + ")").constData());
    // Applies only where TransportFor raised "none" to StartTls; a user who set "starttls" gets
    // libcurl's own text.
    if (result == CURLE_USE_SSL_FAILED && transport == RelayTransport::StartTls && s.smtpSecurity == QLatin1String("none"))
        check(result, "the relay offers no TLS, and the password of Smtp/User is sent to a relay off this machine "
                      "only over TLS (Smtp/Security starttls or tls)");
    check(result, error);
}

void SmtpMailItem::Send() const {
    // Checking before looking at the relay lets a faulty message be reported as such even when no
    // relay is set.
    const CheckedMessage checked = Checked(message);
    if (!relay_) dao::raise(dao::errObjectNotSet);
    relay_->Send(checked);
}

// Needs no relay, since the desktop's mail program takes over the message.
void SmtpMailItem::Display() const { ShowForEditing(Checked(message)); }

} // namespace mail
