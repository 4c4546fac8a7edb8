/*
 * Words the notices shown once a lost commit answer has been looked into, and joins a note to a
 * completion message. The texts about the save come from lostanswer; the functions here add the
 * title and, where it applies, a sentence on what was typed, in the language given.
 */
#include "ui/PendingSave.h"

#include "ui/MessageBox.h"

namespace ui {

namespace {
QString pick(bool english, const char* en, const char* fr) { return QString::fromUtf8(english ? en : fr); }
QString errorTitle(bool english) { return pick(english, "AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"); }
} // namespace

void TellNotSaved(const dao::DaoError& lost, bool english, bool typedKept) {
    const QString text = lostanswer::FoundText(lost, lostanswer::Found::NotSaved, english);
    modCommon::ShowMessage(errorTitle(english),
                           typedKept ? text + QLatin1Char(' ') +
                                           pick(english, "What you typed is kept.", "Ce que vous avez tapé est conservé.")
                                     : text,
                           0, 0);
}

void TellForgottenUnknown(const dao::DaoError& lost, bool english) {
    modCommon::ShowMessage(errorTitle(english), lostanswer::ForgottenUnknownText(lost, english), 0, 0);
}

// Repeats the text of the lost answer itself, since this press wrote nothing that could have a
// result of its own.
void TellStillUnknown(const lostanswer::Settled& lost, bool english) {
    modCommon::ShowMessage(errorTitle(english),
                           lost.text() + QStringLiteral("\r\n\r\n") +
                               pick(english, "Nothing was written now; what you typed is kept.",
                                    "Rien n'a été écrit cette fois-ci; ce que vous avez tapé est conservé."),
                           0, 0);
}

void TellEarlierSaved(bool english) {
    modCommon::ShowMessage(pick(english, "OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                           lostanswer::EarlierSavedText(english), 0, 0);
}

// An empty note gives the text back alone, so a message with nothing to add does not end in blank
// lines.
QString WithNote(const QString& text, const QString& note) {
    return note.isEmpty() ? text : text + QStringLiteral("\r\n\r\n") + note;
}

} // namespace ui
