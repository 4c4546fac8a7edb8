#pragma once
// Password columns whose values must be sent on (the server login of the
// configuration, the FTP passwords) are stored sealed, never as plain text.
// The key is random per installation: the installation step writes it into
// a file of the program folder that only its owner may read. Nothing of it
// can be derived from the program or its settings, so a copied Config.mdb
// without that file gives no password back.
#include <QString>

namespace secrets {

// The key file of the program folder.
QString KeyFile();
// Writes a new random key file unless one exists (mode 0600). Throws
// DaoError when it cannot be written.
void CreateInstallationKey();
// Writes a new random key into `file`, which must not exist yet (mode
// 0600), and flushes it to the disk. Throws DaoError when it cannot.
void WriteInstallationKey(const QString& file);
// Whether `file` holds a key of the right size (its bytes are not read).
bool HoldsInstallationKey(const QString& file);

// "enc2:" followed by the nonce and the sealed text in base 64. Throws
// DaoError (3024) when the key file is missing.
QString Seal(const QString& plain);
// The plain text of a sealed value; a value stored before sealing existed
// comes back as it is, and one sealed the old way ("enc1:", a key derived
// from the database password) is still opened with `databasePassword`.
// A value sealed under another key gives empty text. Throws DaoError
// (3024) when a value needs the key file and it is missing.
QString Open(const QString& stored, const QString& databasePassword = {});
bool IsSealed(const QString& stored);
// Whether a stored value should be sealed again with the installation key.
bool NeedsResealing(const QString& stored);

} // namespace secrets
