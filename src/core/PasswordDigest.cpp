#include "core/PasswordDigest.h"

#include <QRegularExpression>

#include <sodium.h>
#include <stdexcept>

namespace passwords {

namespace {
void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}
// In upper case, each accented letter as one character: a password pasted
// with its accents apart is the one a keyboard types.
QString comparedForm(const QString& typed) { return typed.toUpper().normalized(QString::NormalizationForm_C); }
} // namespace

QString Digest(const QString& typed) {
    ensureSodium();
    const QByteArray password = comparedForm(typed).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.constData(), static_cast<unsigned long long>(password.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while computing a password digest");
    return QString::fromLatin1(out);
}

bool IsDigest(const QString& stored) { return stored.startsWith(QLatin1String("$argon2id$")); }

bool IsAffordableDigest(const QString& stored) {
    if (!IsDigest(stored)) return false;
    ensureSodium();
    const QByteArray digest = stored.toLatin1();
    if (QString::fromLatin1(digest) != stored) return false;
    // 0: the program's memory and passes; 1: others; -1: no valid digest.
    // The lanes it does not compare.
    if (crypto_pwhash_str_needs_rehash(digest.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_MEMLIMIT_INTERACTIVE) < 0)
        return false;
    // The program's own cost, or one lower in every respect.
    static const QRegularExpression parameters(
        QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d{1,10}),t=(\\d{1,10}),p=(\\d{1,10})\\$"));
    const QRegularExpressionMatch m = parameters.match(stored);
    if (!m.hasMatch()) return false;
    const qulonglong memoryKiB = m.captured(1).toULongLong(), passes = m.captured(2).toULongLong(),
                     lanes = m.captured(3).toULongLong();
    return memoryKiB <= crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 && passes <= crypto_pwhash_OPSLIMIT_INTERACTIVE &&
           lanes == 1;
}

bool Matches(const QString& stored, const QString& typed) {
    if (!IsDigest(stored))
        return !stored.isEmpty() && stored.normalized(QString::NormalizationForm_C) == comparedForm(typed);
    ensureSodium();
    const QByteArray digest = stored.toLatin1();
    auto verifies = [&](const QString& form) {
        const QByteArray password = form.toUtf8();
        return crypto_pwhash_str_verify(digest.constData(), password.constData(),
                                        static_cast<unsigned long long>(password.size())) == 0;
    };
    // A digest stored before passwords were kept in one form was made of the
    // text as pasted: pasted so again, it still opens.
    const QString compared = comparedForm(typed), asBefore = typed.toUpper();
    return verifies(compared) || (asBefore != compared && verifies(asBefore));
}

} // namespace passwords
