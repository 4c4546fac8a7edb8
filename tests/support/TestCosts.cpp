#include "support/TestCosts.h"

#include <sodium.h>
#include <stdexcept>

QString FixtureDigest(const QString& typed) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    const QByteArray password = typed.toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.constData(), static_cast<unsigned long long>(password.size()),
                              crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while computing a password digest");
    return QString::fromLatin1(out);
}
