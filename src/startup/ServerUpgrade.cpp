#include "startup/ServerUpgrade.h"

#include "db/ServerDatabase.h"
#include "startup/DatabaseUpgrades.h"
#include "startup/FiscalYearChoice.h"
#include "startup/UpgradeFrame.h"

namespace serverupgrade {

namespace {

using Years = startup::FiscalYearChoice;

struct Upgrade {
    const char* probe;  // reads the upgrade's mark
    const char* level;
    const char* backup;
    void (*changes)(UpgradeSteps&, const Years&, std::vector<LoginNameChange>& loginNames);
};

constexpr Upgrade kUpgrades[] = {
    {"SELECT * FROM BlockedDays WHERE 1 = 0", "1.06", "TALLYRA_Before_106",
     [](UpgradeSteps& s, const Years&, std::vector<LoginNameChange>&) { ChangesOf1_06(s); }},
    {"SELECT LoggedIn FROM Employees WHERE 1 = 0", "1.10", "TALLYRA_106",
     [](UpgradeSteps& s, const Years& years, std::vector<LoginNameChange>&) {
         ChangesOf1_10(s, years.year.id, years.next.id);
     }},
    {"SELECT SentTo FROM Messages WHERE 1 = 0", "1.20", "TALLYRA_11",
     [](UpgradeSteps& s, const Years&, std::vector<LoginNameChange>& loginNames) { loginNames = ChangesOf1_20(s); }},
};

// Whether the upgrade's mark is missing; any other failure to read it
// says nothing about the level and stops the tool.
bool markMissing(dao::Database db, const Upgrade& upgrade) {
    try {
        db.OpenRecordset(QLatin1String(upgrade.probe));
        return false;
    } catch (const dao::DaoError& e) {
        if (e.number() == dao::errTableNotFound || e.number() == dao::errTooFewParameters) return true;
        throw;
    }
}

QString backupInto(dao::Database db, const QString& name) {
    constexpr int kMostCopies = 1000;
    for (int n = 1; n <= kMostCopies; ++n) {
        const QString schema = n == 1 ? name : name + QLatin1Char('_') + QString::number(n);
        try {
            db.BackupTo(schema);
            return schema.toLower();
        } catch (const dao::DaoError& e) {
            if (e.number() != dao::errDatabaseExists) throw;
        }
    }
    dao::raise(dao::errDatabaseExists, name);
}

} // namespace

QStringList UpgradeServerDatabase(dao::Database db, qint32 today, QString* backup, QStringList* rewritten,
                                  std::vector<LoginNameChange>* loginNames) {
    const Years years = startup::ChooseFiscalYear(db, today);
    dao::Transaction transaction(db, true);
    // First, so that the upgrades' fills find room on the pages and
    // update in place; the rewrite also leaves no old row version behind.
    const QStringList roomy = serverdb::keepRoomForUpdates(db);
    QStringList brought;
    UpgradeSteps steps(db);
    std::vector<LoginNameChange> changedNames;
    for (const Upgrade& upgrade : kUpgrades) {
        if (!markMissing(db, upgrade)) continue;
        if (brought.isEmpty()) {
            const QString schema = backupInto(db, QLatin1String(upgrade.backup));
            if (backup) *backup = schema;
        }
        upgrade.changes(steps, years, changedNames);
        brought << QLatin1String(upgrade.level);
    }
    // The workstations read and write the tables the upgrades made.
    if (!brought.isEmpty()) {
        serverdb::watchWrites(db);
        serverdb::renewDataRights(db);
    }
    if (rewritten) *rewritten = roomy;
    if (loginNames) *loginNames = changedNames;
    try {
        // Read back by the commit's own mark: the levels' marks could be
        // another run's of the tool.
        lostanswer::Commit(transaction, db, {});
    } catch (const lostanswer::Settled& lost) {
        throw CommitAnswerLost(lost, brought);
    }
    return brought;
}

} // namespace serverupgrade
