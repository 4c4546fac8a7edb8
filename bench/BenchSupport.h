#pragma once
// What every benchmark program shares: the generated organisation kept in
// the benchmark data folder, opened with its key, the process's resident
// memory.
#include "OrganisationGenerator.h"

#include <QString>

namespace bench {

// $TALLYRA_BENCH_DATA, or tallyra-bench in the temporary folder.
QString BenchDataFolder();
// The generated organisation of the benchmark data folder (made on first use).
GeneratedDatabase SharedGeneratedDatabase();
// `file` (by default the generated one itself, else a copy of it) opened
// with the generated database's key.
dao::Database OpenGenerated(dao::Workspace ws, const GeneratedDatabase& data, bool readOnly,
                            const QString& file = {});
// Resident memory of this process in bytes (0 when unknown).
double ResidentBytes();

}  // namespace bench
