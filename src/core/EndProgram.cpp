#include "core/EndProgram.h"

#include "db/Dao.h"

#include <cstdlib>

namespace {
bool gThrows = false;
}

void setEndProgramThrows(bool throws) { gThrows = throws; }

void EndProgram() {
    try {
        dao::DBEngine::Workspaces(0).Close();
    } catch (const dao::DaoError&) {
        // Ending anyway.
    }
    if (gThrows) throw ProgramEnded();
    std::exit(0);
}
