#pragma once
// The entries of an upload server, without the dialog: the web address
// check, the tests of the fields before an upload, and the FTP address a
// page goes to.
#include <QString>
#include <QStringList>
#include <optional>

namespace schedules {

// The web address as the URL box keeps it: lower case, a trailing ".html"
// page cut back to its folder, one trailing "/" removed. A leading
// "http://" or "https://" is kept (and "http//", as a colon refused by the
// typing filter once left it, mended). Nothing when it is invalid (no "/"
// before a page, or no "." at all); an empty text stays empty.
std::optional<QString> NormaliseWebAddress(const QString& text);

// The address a reader's mail program or browser opens: its own "http://"
// or "https://" kept (a mangled "http//" mended), else "https://" in front,
// as the page viewer opens it. An empty address stays empty.
QString OpenableWebAddress(const QString& address);

// Whether a colon typed at `cursor` in the URL box ends a leading "http"
// or "https": the one colon the box takes from the keyboard.
bool SchemeColonAt(const QString& text, int cursor);

struct UploadMessage {
    QString title;
    QString text;
};
UploadMessage InvalidUrlMessage(bool english);

// The fields of a server entry, as typed.
struct UploadFields {
    QString serverName, address, username, password, folder, url;
};

// A field that cannot go into a transfer (a line break or another control
// character, typed or pasted; a host that is no host name or address, with
// or without a port).
enum class UploadField { None, ServerName, Address, Username, Password, Folder, Url };
UploadField RefusedField(const UploadFields& fields);
UploadMessage RefusedFieldMessage(UploadField field, bool english);

// Why an upload stopped before anything was sent: the server, off this
// machine, offers no encrypted connection.
QString NoEncryptionReason(const QString& server, bool english);

// Whether the installation's list of servers allowed without TLS (lower
// case) names the host of this server address.
bool PlainTransferAllowed(const QString& address, const QStringList& plainHosts);

// "ftp://host/folder/page.html", the folder's segments and the page name
// percent-encoded; the login travels apart, never in the address. A folder
// written from the server's root ("/" or a backslash first) is that folder on the
// server ("ftp://host/%2Ffolder/..."); any other is read from the login's
// own folder.
QString FtpAddress(const QString& host, const QString& folder, const QString& fileName);

// The host of a server address as typed: without a port, an IPv6 address
// without its brackets.
QString HostOfAddress(const QString& address);

} // namespace schedules
