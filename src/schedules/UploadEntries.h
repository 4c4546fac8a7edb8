#pragma once
// The entries of an upload server, without the dialog: the web address
// check, the tests of the fields before an upload, and the FTP address a
// page goes to.
#include <QString>
#include <optional>

namespace schedules {

// The web address as the URL box keeps it: lower case, a trailing ".html"
// page cut back to its folder, one trailing "/" removed. Nothing when it
// is invalid (no "/" before a page, or no "." at all); an empty text stays
// empty.
std::optional<QString> NormaliseWebAddress(const QString& text);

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

// "ftp://host/folder/page.html", the folder's segments and the page name
// percent-encoded; the login travels apart, never in the address.
QString FtpAddress(const QString& host, const QString& folder, const QString& fileName);

} // namespace schedules
