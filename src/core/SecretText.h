#pragma once
// Password columns whose values must be sent on (the server login of the
// configuration, the FTP passwords) are stored encrypted, never as plain
// text. The key is derived from the password of the database file that
// holds the column, a setting of the installation shared by every
// workstation of that installation.
#include <QString>

namespace secrets {

// "enc1:" followed by the nonce and the sealed text in base 64.
QString Seal(const QString& plain, const QString& databasePassword);
// The plain text of a sealed value; a value stored before sealing existed
// comes back as it is. A value sealed under another key gives empty text.
QString Open(const QString& stored, const QString& databasePassword);
bool IsSealed(const QString& stored);

} // namespace secrets
