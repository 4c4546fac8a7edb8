#pragma once
// A number box refuses a value its column cannot hold: the text that makes
// the number larger than `largest` is put back to what the box held before,
// with a message in the user's language. The limit acts on what the user
// types, pastes or drops; a value the program itself shows stays as it is.
#include "core/NumberText.h"

#include <functional>

class QLineEdit;

namespace ui {

// `showRefusal`, when given, shows the window's own message instead of
// the standard one.
void InstallNumberLimit(QLineEdit* box, double largest,
                        numbertext::LeadingNumberRules rules = numbertext::LeadingNumberRules{},
                        std::function<void()> showRefusal = {});

// "The number ... is too large ...", in the current language or the one given.
QString NumberTooLargeText(double largest);
QString NumberTooLargeText(double largest, bool english);

} // namespace ui
