/*
 * Checks and rewrites the text typed for an upload server and supplies the messages shown when an
 * entry is refused. A web address goes through NormaliseWebAddress when it is entered and through
 * OpenableWebAddress when a reader's link is made; both rely on SchemeLength to find or mend the
 * scheme. RefusedField tests a whole set of entries before a transfer, and RefusedFieldMessage
 * puts its answer into words. FtpAddress then builds the target of the page, while HostOfAddress
 * reduces a typed address to the host that PlainTransferAllowed looks up. The functions work on
 * their arguments alone and share no state.
 */
#include "schedules/UploadEntries.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace schedules {

namespace {

QString EntryText(bool english, const char* en, const char* fr) {
    return english ? QString::fromUtf8(en) : QString::fromUtf8(fr);
}

// The line and paragraph separators (U+2028, U+2029) have Unicode categories of their own, so the
// test for Other_Control would let them through; they are named one by one.
bool HasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

// Takes its own copy of the text, because the port and then the brackets are cut away before the
// rest is tested. An empty text matches neither the name pattern nor an address, so it is refused.
bool IsHost(QString host) {
    // A port may follow the host, as in an address.
    static const QRegularExpression port(QStringLiteral(R"(:[0-9]{1,5}$)"));
    // A bracketed address loses its port only when "]:" shows that one follows the bracket:
    // "[::1]:21" becomes "[::1]", and "ftp.example.com:21" becomes "ftp.example.com".
    if (const auto m = port.match(host); m.hasMatch() && (!host.startsWith(QLatin1Char('[')) || host.contains(QStringLiteral("]:"))))
        host.chop(m.capturedLength());
    // Labels of 1 to 63 characters (one, up to 61 and one), joined by single dots, with no hyphen
    // at either end of a label. A dotted IPv4 address fits this pattern too, so the QHostAddress
    // test below matters for IPv6.
    static const QRegularExpression name(
        QStringLiteral(R"(^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$)"));
    if (name.match(host).hasMatch()) return true;
    QString literal = host;
    if (literal.startsWith(QLatin1Char('[')) && literal.endsWith(QLatin1Char(']'))) literal = literal.mid(1, literal.size() - 2);
    return !QHostAddress(literal).isNull();
}

// The length of a leading "http://" or "https://" (any case), mending a
// mangled "http//" or "https//" in place; 0 when there is none.
qsizetype SchemeLength(QString& url) {
    for (const QLatin1String scheme : {QLatin1String("https"), QLatin1String("http")}) {
        if (!url.startsWith(scheme, Qt::CaseInsensitive)) continue;
        const QStringView rest = QStringView(url).mid(scheme.size());
        if (rest.startsWith(QLatin1String("://"))) return scheme.size() + 3;
        if (rest.startsWith(QLatin1String("//"))) {
            url.insert(scheme.size(), QLatin1Char(':'));
            return scheme.size() + 3;
        }
    }
    return 0;
}

} // namespace

std::optional<QString> NormaliseWebAddress(const QString& text) {
    if (text.isEmpty()) return QString();
    QString url = text.toLower();
    const qsizetype scheme = SchemeLength(url);
    if (url.endsWith(QLatin1String(".html"))) {
        const qsizetype slash = url.lastIndexOf(QLatin1Char('/'));
        if (slash < scheme) return std::nullopt;
        url.truncate(slash + 1);
    }
    // Tested after the page is cut off, so the dot of ".html" cannot stand in for the one a host
    // needs: "server/page.html" is refused.
    if (!url.mid(scheme).contains(QLatin1Char('.'))) return std::nullopt;
    if (url.endsWith(QLatin1Char('/'))) url.chop(1);
    return url;
}

QString OpenableWebAddress(const QString& address) {
    if (address.isEmpty()) return {};
    QString url = address;
    // The call may also change url: it puts the colon into a mangled scheme, which is why it works
    // on a copy of the address.
    if (SchemeLength(url) > 0) return url;
    return QStringLiteral("https://") + url;
}

// Everything left of the cursor must be the scheme word, so "http" with the cursor at 4 passes and
// "xhttp" at 5 does not. What stands right of the cursor plays no part.
bool SchemeColonAt(const QString& text, int cursor) {
    const QString before = text.left(cursor);
    return before.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           before.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

UploadMessage InvalidUrlMessage(bool english) {
    return {EntryText(english, "INVALID URL:", "URL INVALIDE:"),
            EntryText(english, "The Web address (URL) you specified for your schedule is invalid!",
                 "L'adresse Internet (URL) que vous avez spécifiée pour l'affichage de votre horaire est invalide!") +
                QStringLiteral("\r\n\r\n") +
                EntryText(english, "Please use the following format as an example: www.example.com/schedules",
                     "Veuillez utiliser le format suivant comme un exemple: www.exemple.ca/horaires")};
}

// Returns the first field at fault, in the order of the UploadField values. The control character
// test comes before the host test because "$" in a pattern also matches just before a final line
// break.
UploadField RefusedField(const UploadFields& f) {
    const std::pair<UploadField, const QString*> order[] = {
        {UploadField::ServerName, &f.serverName}, {UploadField::Address, &f.address},
        {UploadField::Username, &f.username},     {UploadField::Password, &f.password},
        {UploadField::Folder, &f.folder},         {UploadField::Url, &f.url},
    };
    for (const auto& [field, text] : order) {
        if (HasControlCharacter(*text)) return field;
        if (field == UploadField::Address && !IsHost(*text)) return field;
    }
    return UploadField::None;
}

UploadMessage RefusedFieldMessage(UploadField field, bool english) {
    const UploadMessage control{EntryText(english, "ERROR:", "ERREUR:"),
                                EntryText(english, "This entry holds a line break or another control character, which a "
                                              "server entry cannot hold!",
                                     "Cette entrée contient un saut de ligne ou un autre caractère de contrôle, "
                                     "ce qu'une entrée de serveur ne peut contenir!")};
    // An address gets the host wording for either fault, since RefusedField returns the same value
    // for a control character in it and for a bad host.
    if (field != UploadField::Address) return control;
    return {control.title,
            EntryText(english, "The server's IP address must be a host name (such as ftp.example.com) or an IP address!",
                 "L'adresse IP du serveur doit être un nom d'hôte (tel ftp.exemple.ca) ou une adresse IP!")};
}

QString NoEncryptionReason(const QString& server, bool english) {
    return EntryText(english,
                     "The server %1 offers no encrypted connection (TLS). Neither your schedule nor your username and "
                     "password were sent to it: they go to a server off this machine only over an encrypted "
                     "connection, unless your system administrator allows that server without one.",
                     "Le serveur %1 n'offre aucune connexion chiffrée (TLS). Ni votre horaire ni votre nom d'usager et "
                     "votre mot-clé ne lui ont été transmis: ceux-ci ne sont transmis à un serveur situé hors de ce "
                     "poste que par une connexion chiffrée, à moins que votre administrateur de système ne permette ce "
                     "serveur sans elle.")
        .arg(server);
}

QString FtpAddress(const QString& host, const QString& folder, const QString& fileName) {
    QString address = QStringLiteral("ftp://") + host + QLatin1Char('/');
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // libcurl reads a path from the login's folder; an encoded "/" first
    // starts it at the server's root.
    if (path.startsWith(QLatin1Char('/'))) address += QStringLiteral("%2F");
    // Empty parts are skipped, so doubled or trailing slashes add no empty folder. Segments are
    // encoded one at a time to keep the "/" between them as a separator.
    for (const QString& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        address += QString::fromLatin1(QUrl::toPercentEncoding(segment)) + QLatin1Char('/');
    return address + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

// The host is compared whole and in lower case, so the list must be lower case too. A port does
// not matter: "FTP.Example.com:2121" is looked up as "ftp.example.com".
bool PlainTransferAllowed(const QString& address, const QStringList& plainHosts) {
    return plainHosts.contains(HostOfAddress(address).toLower());
}

QString HostOfAddress(const QString& address) {
    if (address.startsWith(QLatin1Char('['))) {
        const qsizetype close = address.indexOf(QLatin1Char(']'));
        return close < 0 ? address : address.mid(1, close - 1);
    }
    // One colon means a port follows. Two or more without brackets can only be a bare IPv6
    // address, which is returned whole, as is a text with an unclosed bracket.
    if (address.count(QLatin1Char(':')) == 1) return address.left(address.indexOf(QLatin1Char(':')));
    return address;
}

} // namespace schedules
