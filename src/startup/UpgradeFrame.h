#pragma once
// The frame every database upgrade of the login runs in: the hourglass, a
// backup copy beside the main database, one exclusive transaction over all
// of the upgrade's changes, and the failure message that ends the program.
#include "db/Dao.h"
#include "db/DatabaseSchema.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class DataWindow;

// The structure statements of an upgrade, run in its transaction. A table
// or column that exists already is passed over; any other failure throws
// and so fails the whole upgrade.
class UpgradeSteps {
public:
    explicit UpgradeSteps(dao::Database database) : db(std::move(database)) {}

    // Creates a table of the schema with its columns at `level`; false when
    // it existed already.
    bool CreateTable(const QString& table, schema::Level level);
    // Adds columns of the schema one by one; the names of those this run
    // added (the others existed already).
    QStringList AddColumns(const QString& table, const QStringList& columns);
    // Gives the columns this run added their first value in every row:
    // pairs of column and SQL expression.
    void Fill(const QString& table, const QStringList& added,
              const std::vector<std::pair<QString, QString>>& firstValues);
    // Creates the schema's indexes of the table that are missing.
    void AddMissingIndexes(const QString& table, schema::Level level);

    dao::Database db;
};

struct UpgradeDescription {
    QString backupName;   // file name of the copy, in the database's folder
    QString progressText;  // shown in the login's progress box; empty: none
};

// Runs `work` in the frame and commits, then runs `afterCommit`. On any
// failure nothing of the upgrade stays; the failure message follows and the
// program ends.
void RunUpgrade(DataWindow& login, const UpgradeDescription& upgrade,
                const std::function<void(UpgradeSteps&)>& work,
                const std::function<void()>& afterCommit = {});

// Refuses (3026, with the room needed) an upgrade that the free space of
// the database's folder could not hold with its backup.
void CheckRoomForUpgrade(const QString& databaseFile);

// The upgrades' failure message for this error, then the end of the program.
[[noreturn]] void UpgradeFailed(const dao::DaoError& error);

// Copies the open database by the engine's backup into the folder of the
// main database under `name`; an existing file is kept and the copy takes
// the first free numbered name ("X_2.mdb", "X_3.mdb", ...). The copy's path.
QString BackupBesideDatabase(dao::Database db, const QString& name);

// "WAIT!..." and the upgrade's line, in the current language.
QString UpgradeProgressText(const char* english, const char* french);
