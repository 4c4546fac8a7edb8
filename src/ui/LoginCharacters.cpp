/*
 * Judges a login value by passing its ASCII characters through the key filter the login uses, and
 * words the refusal in English or French.
 */
#include "ui/LoginCharacters.h"

#include "ui/KeyFilters.h"

#include <QList>

namespace ui {

bool TypeableAtLogin(const QString& text) {
    // Whole code points, so a character beyond 16 bits is judged once, not as two surrogates.
    for (const char32_t c : text.toUcs4()) {
        if (c < 128) {
            // A key the filter changes fails the text just as a dropped one does.
            if (c < 32 || c == 127 || FilterKey(KeyFilter::BackquoteLogin, int(c)) != int(c)) return false;
        } else if (!QChar::isPrint(c) || QChar::isSpace(c)) {
            return false;
        }
    }
    // An empty text passes.
    return true;
}

QString NotTypeableAtLoginText(bool english, bool password) {
    if (english)
        return (password ? QStringLiteral("This password") : QStringLiteral("This username")) +
               QStringLiteral(" cannot be typed at the login: it may hold letters, digits, the comma, the full stop, "
                              "the hyphen and the back-quote (`) only.");
    return (password ? QStringLiteral("Ce mot-clé") : QStringLiteral("Ce nom d'utilisateur")) +
           QStringLiteral(" ne peut pas être tapé à l'ouverture de session: il ne peut contenir que des lettres, des "
                          "chiffres, la virgule, le point, le trait d'union et l'accent grave (`).");
}

} // namespace ui
