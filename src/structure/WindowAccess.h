#pragma once
// The maintenance windows of the year's structure ask the rights function
// when they open and again at each save; a refusal is shown as
// "OPERATION DENIED:".
#include <QString>

namespace structure {

// Shows the refusal and returns false unless `allowed`. `what` names the
// work in both languages ("update the list of categories").
bool AllowedOrRefused(bool allowed, const char* englishWhat, const char* frenchWhat);
// The text of that refusal.
QString RefusalText(const char* englishWhat, const char* frenchWhat);

// A read's failure: the lead-in, "number: description" and, when another
// workstation holds the database or it cannot be reached, what to do.
void ShowReadError(const QString& leadIn, long number, const QString& description);

// The error box of a failed write: "AN ERROR HAS OCCURRED:", the Part's
// lead-in, the error, and the closing request.
void ShowWriteError(const QString& leadIn, long number, const QString& description);
// The same for a save whose window keeps what the user typed: a database
// held by another workstation is said to be busy, the entry kept.
void ShowSaveError(const QString& leadIn, long number, const QString& description);

} // namespace structure
