/*
 * Closes workspace 0, ignoring a database error, then throws ProgramEnded under test or exits the
 * process with the status.
 */
#include "core/EndProgram.h"

#include "db/Dao.h"

#include <cstdlib>

namespace {
bool gThrows = false;
}

void setEndProgramThrows(bool throws) { gThrows = throws; }

void EndProgram(int exitStatus) {
    try {
        dao::DBEngine::Workspaces(0).Close();
    } catch (const dao::DaoError&) {
        // Ending anyway.
    }
    if (gThrows) throw ProgramEnded(exitStatus);
    std::exit(exitStatus);
}
