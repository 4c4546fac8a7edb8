#pragma once
// The questions and messages of the close command, the closing date
// dialog, the closing reminder and the renaming of a year, each in the
// language of gblnEnglish.
#include "fiscal/CreationTexts.h"

namespace fiscal {

// The close command.
CreationMessage NoYearDueMessage();
CreationMessage SuccessorNeededMessage(const QString& yearName);
CreationMessage AnnounceClosingQuestion(const QString& yearName);
CreationMessage EarlyClosingQuestion(const QString& yearName, qint32 scheduledDate);
// The announced date could not be stored (the notice may have gone out).
CreationMessage ClosingDateNotStoredMessage(const QString& yearName, long number, const QString& description);
// The connection was lost as the date was being stored, and the database
// could not be read again to learn whether it was (`lost`: its error's
// text, which says so).
CreationMessage ClosingDateNotKnownMessage(const QString& yearName, const QString& lost);
// A read failed: the error, never taken for "nothing found".
CreationMessage ReadFailedMessage(long number, const QString& description);

// The closing date dialog.
QString ClosingDateCaption();
QString ClosingDateInstructions(const QString& yearName);
QString ClosingDateLabel(const QString& yearName);
CreationMessage CancelClosingQuestion(const QString& yearName);

// The reminder at the main window's timer.
CreationMessage ClosingReminderMessage(const QString& yearName, qint32 date);

// The renaming dialog.
QString RenameCaption();
QString RenameStep1();
QString RenameStep2();
CreationMessage RenameNameUsedMessage();
CreationMessage RenameQuestion(const QString& oldName, const QString& newName);
CreationMessage RenamedMessage();
CreationMessage RenameFailedMessage(long number, const QString& description);
// A year renamed at another workstation since the list was read.
CreationMessage RenamedMeanwhileMessage();
// The rename's commit lost its answer and could not be read back: `lostText`
// says it may have been saved and to look first.
CreationMessage RenameUnknownMessage(const QString& lostText);

// "OK" and "Cancel" / "Annuler".
QString OkCaption();
QString CancelCaption();

} // namespace fiscal
