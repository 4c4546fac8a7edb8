/*
 * Turns a message into something a transport or the desktop can use. Checked comes first: it
 * validates a Message and returns a CheckedMessage, the type that MessageText and ShowForEditing
 * ask for, so neither repeats the address and subject checks. MessageText then joins headers, body
 * and attachment into one MIME text, while the encoding helpers also serve senders that build
 * their parts themselves. Failures leave through Raise as a DaoError with a mail error number.
 */
#include "mail/MailMessage.h"

#include "db/DaoError.h"
#include "core/Environment.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

namespace mail {

namespace {

// An address as a description may quote it: line breaks made visible.
QString visible(QString text) {
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

bool isPlainAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

// Cuts the base64 text at 76 characters, the longest line MIME allows. 100 bytes become 136
// characters, so one line of 76 and one of 60; empty data gives no line at all.
QByteArray base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76) lines += encoded.mid(i, 76) + '\n';
    return lines;
}

// The file is opened again when the message is composed, so one that vanished after Checked still
// ends in errAttachmentNotFound, which IsRefusal counts as a fault of the message.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Raise(errAttachmentNotFound, QStringLiteral("The attachment '%1' cannot be read.").arg(path));
    return file.readAll();
}

} // namespace

void Raise(long number, const QString& description) { throw dao::DaoError(number, description); }

bool IsRefusal(long number) {
    return number == errInvalidRecipient || number == errInvalidSubject || number == errAttachmentNotFound;
}

QString PlainAddress(const QString& address) {
    // Raise does not return, so each test below may rely on the earlier ones having passed.
    const auto refuse = [&](const char* why) {
        Raise(errInvalidRecipient, QStringLiteral("The recipient \"%1\" %2.").arg(visible(address), QLatin1String(why)));
    };
    // Tested before trimming, because trimmed() would strip a line break at either end and let the
    // address pass.
    if (address.contains(QLatin1Char('\r')) || address.contains(QLatin1Char('\n'))) refuse("contains a line break");
    QString plain = address.trimmed();
    if (plain.startsWith(QLatin1String("smtp:"), Qt::CaseInsensitive)) plain = plain.mid(5);
    if (plain.contains(QLatin1Char(','))) refuse("contains a comma");
    if (plain.contains(QLatin1Char(';'))) refuse("contains a semicolon");
    if (plain.isEmpty()) refuse("has no address");
    // The colon in this list also stops a doubled type: "smtp:smtp:x" loses one prefix and is
    // refused for the colon that remains.
    static const QString specials = QStringLiteral("<>\"()[]\\:");
    for (QChar c : plain)
        if (c.unicode() <= 0x20 || c.unicode() > 0x7E || specials.contains(c)) refuse("is not one plain address");
    const qsizetype at = plain.indexOf(QLatin1Char('@'));
    // A position of -1 means no @ and 0 means nothing before it; differing first and last
    // positions mean two of them. A leading hyphen is refused because ShowForEditing passes the
    // address as a program argument, where it would read as an option.
    if (at <= 0 || at != plain.lastIndexOf(QLatin1Char('@')) || at == plain.size() - 1 ||
        plain.startsWith(QLatin1Char('-')))
        refuse("is not one plain address");
    return plain;
}

CheckedMessage Checked(const Message& message) {
    CheckedMessage checked{PlainAddress(message.recipient), message.subject, message.body, message.attachment};
    if (message.subject.contains(QLatin1Char('\r')) || message.subject.contains(QLatin1Char('\n')))
        Raise(errInvalidSubject, QStringLiteral("The subject \"%1\" contains a line break.").arg(visible(message.subject)));
    if (!message.attachment.isEmpty()) {
        const QFileInfo file(message.attachment);
        if (!file.isFile() || !file.isReadable())
            Raise(errAttachmentNotFound, QStringLiteral("The attachment '%1' cannot be read.").arg(message.attachment));
    }
    return checked;
}

QByteArray EncodedSubject(const QString& subject) {
    // Plain text containing "=?" is encoded too, since a mail reader could take it for an encoded
    // word and decode it.
    if (subject.size() <= 70 && isPlainAscii(subject) && !subject.contains(QLatin1String("=?")))
        return subject.toLatin1();
    // Encoded words of at most 75 characters, never splitting a character.
    const QByteArray utf8 = subject.toUtf8();
    QByteArrayList words;
    for (qsizetype i = 0; i < utf8.size();) {
        // 45 bytes make 60 base64 characters, 72 with the 12 around them. If the cut falls on a
        // UTF-8 continuation byte, the end moves back to the start of that character: for a
        // two-byte character at bytes 44 and 45, the end goes from 45 to 44 and the next word
        // begins with it.
        qsizetype end = qMin(i + 45, utf8.size());
        while (end < utf8.size() && (uchar(utf8.at(end)) & 0xC0) == 0x80) --end;
        words << "=?UTF-8?B?" + utf8.mid(i, end - i).toBase64() + "?=";
        i = end;
    }
    // Readers drop the space between neighbouring encoded words, so the subject comes out
    // unbroken.
    return words.join(' ');
}

QByteArray CanonicalBody(const QString& body) {
    QString text = body;
    // CR LF pairs must shrink to LF first; otherwise the next step would turn each pair into two
    // line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toUtf8();
}

QByteArray AttachmentType(const QString& path) {
    // The type is judged from the file name alone, without reading the content.
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
}

QByteArray AttachmentDisposition(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // A quote or backslash would break the quoted form, so such names, like non-ASCII ones, take
    // the percent-encoded UTF-8 form.
    if (isPlainAscii(name) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\\')))
        return "attachment; filename=\"" + name.toLatin1() + '"';
    return "attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(name);
}

QByteArray DateHeader() { return environment().now().toString(Qt::RFC2822Date).toLatin1(); }

QByteArray MessageText(const CheckedMessage& message) {
    QByteArray text = "To: " + message.recipient.toLatin1() + "\nSubject: " + EncodedSubject(message.subject) +
                      "\nDate: " + DateHeader() + "\nMIME-Version: 1.0\n";
    // This part carries its own headers, so it can either complete a simple message or stand as
    // the first part of a multipart one.
    const QByteArray bodyPart = "Content-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: base64\n\n" +
                                base64Lines(CanonicalBody(message.body));
    if (message.attachment.isEmpty()) return text + bodyPart;
    // The underscore is not in the base64 alphabet, so the boundary cannot occur inside an encoded
    // part.
    const QByteArray boundary = "=_" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
    text += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\n\n";
    text += "--" + boundary + '\n' + bodyPart;
    text += "--" + boundary + "\nContent-Type: " + AttachmentType(message.attachment) +
            "\nContent-Transfer-Encoding: base64\nContent-Disposition: " + AttachmentDisposition(message.attachment) +
            "\n\n" + base64Lines(fileBytes(message.attachment));
    return text + "--" + boundary + "--\n";
}

void ShowForEditing(const CheckedMessage& message) {
    // The arguments go to the program as a list, without a shell, so quotes or spaces in subject
    // and body need no escaping.
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), message.subject,
                          QStringLiteral("--body"), message.body};
    if (!message.attachment.isEmpty()) arguments << QStringLiteral("--attach") << message.attachment;
    arguments << message.recipient;
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (launcher.isEmpty() || !QProcess::startDetached(launcher, arguments))
        Raise(errNoMailProgram, QStringLiteral("The mail program could not be started (xdg-email)."));
}

} // namespace mail
