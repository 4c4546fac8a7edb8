#pragma once
// The database server: PostgreSQL through libpq.
#include "db/Dao.h"
#include "db/DaoEngine.h"

#include <memory>

namespace dao::engine {

// Connects with the address's entries passed one by one (never as a
// connection string, so a database name cannot carry other settings);
// raises 3031, 3151 or E_FAIL when the connection fails.
std::unique_ptr<Engine> openServer(const ServerAddress& address);

} // namespace dao::engine
