#pragma once
// Tests that touch the main database run once per engine: the database file
// and the database server. A suite derives from MainDatabaseTest and is
// instantiated with TALLYRA_ON_BOTH_ENGINES(Suite); the engine's name is part
// of every test's name.
#include "db/Dao.h"
#include "support/TallyraTest.h"

#include <string>
#include <vector>

enum class Engine { File, Server };

// The engines this run covers.
std::vector<Engine> testEngines();
std::string engineName(const ::testing::TestParamInfo<Engine>& info);

class MainDatabaseTest : public TallyraTest, public ::testing::WithParamInterface<Engine> {
protected:
    // A fresh main database at the current schema level for this engine,
    // with the shared state pointing at it as the configuration would.
    void SetUp() override;
    void TearDown() override;

    Engine engine() const { return GetParam(); }
    // The main database opened in a workspace of its own: another
    // workstation, or a look at what was committed.
    dao::Database openMain(dao::Workspace ws) const;
    // Connects the program's default workspace as a window does
    // (gwsWorkspace, gdbDatabase).
    void connectProgram();
    // Runs one statement on the main database in a session of its own: a
    // SELECT gives its single value, anything else the new row's id.
    QVariant onMain(const QString& sql, const QVariantList& params = {}) const;
    QString mainFile() const { return path(QStringLiteral("Data/Tallyra.mdb")); }
};

#define TALLYRA_ON_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(testEngines()), engineName)
