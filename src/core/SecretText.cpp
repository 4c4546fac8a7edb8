/*
 * Encrypts short texts with libsodium's secretbox and decrypts them again. The prefix of a stored
 * value decides its path: Open picks the key by it, Seal writes only the current one, and a value
 * with neither prefix passes through Open as plain text. The key file is read anew on each call
 * that needs it, so it has to exist before the first Seal.
 */
#include "core/SecretText.h"

#include "core/ProgramFolder.h"
#include "db/DaoError.h"

#include <QFile>
#include <QFileInfo>
#include <sodium.h>
#include <stdexcept>
#include <unistd.h>

namespace secrets {

namespace {

const QLatin1String kPrefix("enc2:");
const QLatin1String kOldPrefix("enc1:");

void initSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

// The key of values sealed before the installation key existed.
QByteArray oldKeyFor(const QString& databasePassword) {
    initSodium();
    // These bytes are the whole input of the unkeyed hash below: any change to them gives another
    // key, and values under the old prefix would no longer open.
    const QByteArray context = "Tallyra stored secret:" + databasePassword.toUtf8();
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(key.data()), size_t(key.size()),
                       reinterpret_cast<const unsigned char*>(context.constData()), size_t(context.size()),
                       nullptr, 0);
    return key;
}

QByteArray installationKey() {
    initSodium();
    QFile file(KeyFile());
    if (!file.open(QIODevice::ReadOnly)) dao::raise(dao::errFileNotFound, KeyFile());
    const QByteArray key = file.readAll();
    // secretbox reads exactly crypto_secretbox_KEYBYTES bytes through a bare pointer, so a shorter
    // key would have it read past the buffer.
    if (key.size() != crypto_secretbox_KEYBYTES) dao::raise(dao::errUnrecognizedFormat, KeyFile());
    return key;
}

QString sealWith(const QString& plain, const QByteArray& key) {
    const QByteArray message = plain.toUtf8();
    // The nonce travels in front of the sealed bytes, where openWith finds it: 24 bytes of nonce,
    // 16 of MAC and 8 of text make a box of 48, or 64 characters in base 64.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return QString::fromLatin1(box.toBase64());
}

QString openWith(const QString& sealed, const QByteArray& key) {
    const QByteArray box = QByteArray::fromBase64(sealed.toLatin1());
    const int overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // A box shorter than nonce and MAC together would give the message below a negative size.
    if (box.size() < overhead) return QString();
    QByteArray message(box.size() - overhead, '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    // Nonzero means the MAC did not match, through a different key or altered bytes; the caller
    // then gets empty text, not an error.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(box.size() - crypto_secretbox_NONCEBYTES),
                                   nonce, reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return QString();
    return QString::fromUtf8(message);
}

} // namespace

QString KeyFile() { return programFile(QStringLiteral("Tallyra.key")); }

void WriteInstallationKey(const QString& path) {
    initSodium();
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    QFile file(path);
    // Created readable by its owner alone before the key is written into it.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner) &&
                         file.write(key) == key.size() && file.flush() && ::fsync(file.handle()) == 0;
    // Runs before the raise, so this buffer is cleared whether or not the write succeeded.
    sodium_memzero(key.data(), size_t(key.size()));
    if (!written) dao::raise(dao::errFileAccess, path);
}

void CreateInstallationKey() {
    if (QFileInfo::exists(KeyFile())) return;
    WriteInstallationKey(KeyFile());
}

bool HoldsInstallationKey(const QString& file) {
    const QFileInfo info(file);
    return info.isFile() && info.size() == qint64(crypto_secretbox_KEYBYTES);
}

bool IsSealed(const QString& stored) { return stored.startsWith(kPrefix) || stored.startsWith(kOldPrefix); }

// True for the old prefix and for plain text alike; empty text is left out because Seal would only
// give it back empty.
bool NeedsResealing(const QString& stored) { return !stored.isEmpty() && !stored.startsWith(kPrefix); }

QString Seal(const QString& plain) {
    if (plain.isEmpty()) return QString();
    return kPrefix + sealWith(plain, installationKey());
}

QString Open(const QString& stored, const QString& databasePassword) {
    if (stored.startsWith(kPrefix)) return openWith(stored.mid(kPrefix.size()), installationKey());
    if (stored.startsWith(kOldPrefix)) return openWith(stored.mid(kOldPrefix.size()), oldKeyFor(databasePassword));
    return stored;
}

} // namespace secrets
