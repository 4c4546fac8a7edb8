#pragma once
// A number box refuses a value its column cannot hold: the text that makes
// the number larger than `largest` is put back to what the box held before,
// with a message in the user's language.
#include "core/NumberText.h"

class QLineEdit;

namespace ui {

void InstallNumberLimit(QLineEdit* box, double largest,
                        numbertext::LeadingNumberRules rules = numbertext::LeadingNumberRules{});

// "The number ... is too large ...", in the current language.
QString NumberTooLargeText(double largest);

} // namespace ui
