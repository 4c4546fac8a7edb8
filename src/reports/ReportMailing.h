#pragma once
// What the report mailing decides without its window: which addresses it
// can mail, how many employees lack one, and the pause between messages.
#include "reports/ReportGrid.h"

#include <QString>

namespace reports {

// An address the mail layer accepts (exactly one address, no line break,
// comma or semicolon) of more than 5 characters.
bool UsableAddress(const QString& address);

// The e-mail rows of the grid whose address is usable.
int MailableSections(const ReportGrid& grid);

// The grid's employee sections (its organisation headings).
int SectionCount(const ReportGrid& grid);

// Waits, letting window events run, until the clock (read to the whole
// second) has passed the second of the call by more than 2 seconds: more
// than 2 and at most 3 seconds.
void PauseBetweenMessages();

// The end of a mailing told: how many employees were sent the report and,
// after a mailing that went through, those without a usable address (one
// name and CR LF each). A mailing that failed at its first message has
// told its failure already.
void ShowMailingEnded(int sent, bool failed, const QString& missing, bool english);

}  // namespace reports
