/*
 * Turns a name found in use into an exception and later shows it to the user.
 */
#include "structure/NameInUse.h"

#include "core/modCommon.h"
#include "ui/MessageBox.h"

#include <QWidget>

namespace structure {

void RefuseTaken(TakenNames taken, const std::function<QString(bool englishName)>& text) {
    if (!taken.any()) return;
    throw NameInUse(taken.english, text(taken.english));
}

void TellNameInUse(const NameInUse& refusal, QWidget* englishBox, QWidget* frenchBox, bool focusFirst) {
    QWidget* box = refusal.englishName() ? englishBox : frenchBox;
    // The focus moves on one side of the message only, as the calling window asks.
    if (focusFirst) box->setFocus();
    modCommon::ShowMessage(modCommon::Tr("ERROR:", "ERREUR:"), refusal.text(), 0, 0);
    if (!focusFirst) box->setFocus();
}

} // namespace structure
