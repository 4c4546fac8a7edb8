#pragma once
// What a login name or password may hold so that it can always be typed at
// the login: a value set by paste in another window must not keep a
// character the login window's boxes refuse or change as they are typed.
#include <QString>

namespace ui {

// Whether every character of the text can be typed into the login window
// and arrives there unchanged: no blank, no control character, none of the
// signs the login filter refuses, and no apostrophe (typed, it arrives as a
// back-quote).
bool TypeableAtLogin(const QString& text);

// The refusal of a value that is not, in either language.
QString NotTypeableAtLoginText(bool english, bool password);

} // namespace ui
