#pragma once
// Who holds the main database when a save found it busy.
#include <QString>

// The administrator's work the status row announces (see
// atwork::Notice), read in a session of its own; empty when nothing is
// announced or the row cannot be read.
QString AdministratorAtWorkNow();
