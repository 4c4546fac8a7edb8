#include "core/PasswordDigest.h"

#include <sodium.h>
#include <stdexcept>

namespace passwords {

namespace {
void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString Digest(const QString& typed) {
    ensureSodium();
    const QByteArray password = typed.toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.constData(), static_cast<unsigned long long>(password.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while computing a password digest");
    return QString::fromLatin1(out);
}

bool IsDigest(const QString& stored) { return stored.startsWith(QLatin1String("$argon2id$")); }

bool Matches(const QString& stored, const QString& typed) {
    if (!IsDigest(stored)) return !stored.isEmpty() && stored == typed.toUpper();
    ensureSodium();
    const QByteArray digest = stored.toLatin1();
    const QByteArray password = typed.toUpper().toUtf8();
    return crypto_pwhash_str_verify(digest.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

} // namespace passwords
