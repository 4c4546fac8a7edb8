#pragma once
// How a lost connection reaches the user: as "the database cannot be
// reached", with where it is, and never as the end of the program.
#include "db/DaoError.h"

// The error a lost connection reaches the user as: the engine's own, or on
// the file a missing database folder turned into the disk-or-network error
// naming the folder. Other errors are returned as they are.
dao::DaoError AsUnreachable(const dao::DaoError& error);
// Shows (and logs) a lost connection; the program goes on.
void ShowUnreachable(const dao::DaoError& error);
