#pragma once
// The configuration file ("Config.mdb") could not be read or written: the
// message in both languages at once (the file may hold the language), then
// the program ends.
#include "db/DaoError.h"

[[noreturn]] void ConfigurationFailed(const dao::DaoError& error);
