#include "core/SecretText.h"

#include <sodium.h>
#include <stdexcept>

namespace secrets {

namespace {

const QLatin1String kPrefix("enc1:");

QByteArray keyFor(const QString& databasePassword) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    const QByteArray context = "Tallyra stored secret:" + databasePassword.toUtf8();
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(key.data()), size_t(key.size()),
                       reinterpret_cast<const unsigned char*>(context.constData()), size_t(context.size()),
                       nullptr, 0);
    return key;
}

} // namespace

bool IsSealed(const QString& stored) { return stored.startsWith(kPrefix); }

QString Seal(const QString& plain, const QString& databasePassword) {
    if (plain.isEmpty()) return QString();
    const QByteArray key = keyFor(databasePassword);
    const QByteArray message = plain.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return kPrefix + QString::fromLatin1(box.toBase64());
}

QString Open(const QString& stored, const QString& databasePassword) {
    if (!IsSealed(stored)) return stored;
    const QByteArray box = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    const int overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (box.size() < overhead) return QString();
    const QByteArray key = keyFor(databasePassword);
    QByteArray message(box.size() - overhead, '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(box.size() - crypto_secretbox_NONCEBYTES),
                                   nonce, reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return QString();
    return QString::fromUtf8(message);
}

} // namespace secrets
