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

namespace dao {
// The requests this process sent to database servers and had answered so
// far (statements, transaction steps, catalog reads); the benchmarks read
// the trips per operation from it.
qint64 serverRoundTrips();
// The SCRAM verifier of a role's password, as the server stores it: a
// role's password never travels or lands in a log in clear.
QString scramVerifier(const QString& role, const QString& password);
} // namespace dao
