#pragma once
// A generated organisation for benchmarks: one fiscal year, 2,000 employees
// in departments and groups, about 250 attendance rows each (records,
// requests in every state, denied and removed rows and time-bank rows),
// holidays and the usual categories. The same seed gives the same rows.
#include "db/Dao.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace bench {

struct GeneratorOptions {
    int employees = 2000;
    int rowsPerEmployee = 250;
    int departments = 20;
    int groupsPerDepartment = 5;
    unsigned seed = 2004;
};

// The options of a benchmark run: the defaults, with the employee count
// of $TALLYRA_BENCH_EMPLOYEES where it is set (e.g. 8000).
GeneratorOptions BenchGeneratorOptions();
// A positive whole number from the environment variable `name`, or
// `fallback` when it is not set; anything else stops the run, naming it.
int PositiveFromEnvironment(const char* name, int fallback);

struct GeneratedOrganisation {
    qint16 fiscalYear = 0;
    qint32 firstDay = 0;
    qint32 lastDay = 0;
    qint16 organization = 0;
    std::vector<qint32> departments;
    std::vector<qint32> groups;
    std::vector<qint32> employees;
    std::vector<qint32> categories;  // vacation, sick, personal, doctor, training, accumulated, claimed, paid, borrowed
    long attendanceRows = 0;
};

// Fills an empty main database (current schema) in one transaction.
GeneratedOrganisation FillOrganisation(dao::Database db, const GeneratorOptions& options = {});

// A main database file in `folder`, created and filled once and reused by
// later runs with the same options (the fill takes a while); its name tells
// the options. A fill that was stopped leaves only a part file behind,
// which the next run removes and fills again.
enum class Engine { File, Server };

struct GeneratedDatabase {
    Engine engine = Engine::File;
    QString file;  // the file, or the server database's name
    QString key;
    dao::ServerAddress app;    // the server: the workstations' role
    dao::ServerAddress owner;  // the server: the owner's role
    GeneratedOrganisation organisation;
};
GeneratedDatabase GeneratedFileDatabase(const QString& folder, const GeneratorOptions& options = {});

// What a filled database holds, read back.
GeneratedOrganisation ReadBackOrganisation(dao::Database db);

// The same organisation in a database of the throwaway server that
// scripts/pg-test-server started (its environment), copied from the
// administrator tool's empty database (tallyra_template), filled on first
// use and analysed; nothing when no server is running.
std::optional<GeneratedDatabase> GeneratedOnServer(const GeneratorOptions& options = {});

// Stops the run when `server` does not hold what `file` holds: the same
// ids and the same number of rows in every table the generator fills.
void CheckSameOrganisation(const GeneratedDatabase& file, const GeneratedDatabase& server);

// A server database of `data`'s server: copied from `source`, dropped.
void CopyServerDatabase(const GeneratedDatabase& data, const QString& source, const QString& copy);
void DropServerDatabase(const GeneratedDatabase& data, const QString& name);
bool ServerDatabaseExists(const GeneratedDatabase& data, const QString& name);
void RenameServerDatabase(const GeneratedDatabase& data, const QString& from, const QString& to);
// ANALYZE of every table, as the owner (the planner's statistics).
void AnalyseServerDatabase(const GeneratedDatabase& data, const QString& name);

// A benchmark program's main: the offscreen application, then every
// benchmark registered in it, then the cleanups given below (last first).
int RunBenchmarks(int argc, char** argv);
// Runs `cleanup` once the benchmarks are done, while the application and
// the database layer still stand (fixtures with connections or windows).
void AtBenchmarksEnd(std::function<void()> cleanup);
// Runs `setup` before the benchmarks are read from the command line
// (registrations made late, in an order of their own).
void BeforeBenchmarks(std::function<void()> setup);

}  // namespace bench
