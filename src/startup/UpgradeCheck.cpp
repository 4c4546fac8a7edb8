#include "startup/UpgradeCheck.h"

#include "ui/DataWindow.h"
#include "core/EndProgram.h"
#include "core/modCommon.h"
#include "ui/MessageBox.h"
#include "startup/DatabaseUpgrades.h"
#include "startup/UpgradeFrame.h"
#include "db/ErrorKinds.h"

namespace {

enum class Mark { Present, Missing, Unreadable };

// Reads the mark through the login's data source. An empty table still
// carries its mark; only a missing table or column means the upgrade has
// not run. Anything else (a lock, a lost file) says nothing about it.
Mark probe(DataWindow& login, const QString& sql, ResumeNext& err) {
    err.Clear();
    login.datAbsence.setRecordSource(sql);
    // Moving in a recordset that the failed refresh left behind would hide
    // the refresh's error.
    if (err.PassOver([&] { login.datAbsence.Refresh(); }))
        err.PassOver([&] { login.datAbsence.recordset().MoveFirst(); });
    switch (err.Number()) {
    case 0:
    case dao::errNoCurrentRecord:
        return Mark::Present;
    case dao::errTableNotFound:
    case dao::errTooFewParameters:
        return Mark::Missing;
    default:
        return Mark::Unreadable;
    }
}

struct UpgradeStep {
    const char* probe;
    void (*upgrade)(DataWindow&);
};

constexpr UpgradeStep kUpgradeSteps[] = {
    {"Select * FROM BlockedDays", UpgradeTo1_06},
    {"SELECT LoggedIn FROM Employees", UpgradeTo1_10},
    {"SELECT SentTo FROM Messages", UpgradeTo1_20},
};

// Workstations never change a server database's structure: its owner
// brings it up to date with the installation tool.
[[noreturn]] void ServerDatabaseTooOld() {
    const bool english = modCommon::gblnEnglish == -1;
    modCommon::ShowMessage(
        english ? QStringLiteral("DATABASE UPGRADE REQUIRED:") : QStringLiteral("MISE À JOUR REQUISE:"),
        english ? QStringLiteral("The database on the server is of an older version than this TALLYRA.\r\n\r\n"
                                 "Please ask your database administrator to bring it up to date.\r\n\r\n"
                                 "The system will now be shut down!")
                : QStringLiteral("La banque de données du serveur est d'une version antérieure à celle de TALLYRA."
                                 "\r\n\r\nDemandez à votre administrateur de banque de données de la mettre à jour."
                                 "\r\n\r\nLe système sera maintenant interrompu!"),
        0, 4);
    EndProgram();
}

} // namespace

void CheckDatabaseUpgrades(DataWindow& loginWindow) {
    for (const UpgradeStep& step : kUpgradeSteps) {
        ResumeNext err;
        switch (probe(loginWindow, QString::fromLatin1(step.probe), err)) {
        case Mark::Present:
            continue;
        case Mark::Unreadable: {
            // Upgrading on a guess could damage a current database. A
            // database another workstation holds, or one that cannot be
            // reached, says nothing of its marks: the login tells it and
            // the user tries again.
            const dao::DaoError error(err.Number(), err.Description());
            if (dao::isRetryable(error.number())) throw error;
            UpgradeFailed(error);
        }
        case Mark::Missing:
            break;
        }
        if (modCommon::gblnSQLServer == -1) ServerDatabaseTooOld();
        // Nothing of this workstation holds the file while it is upgraded.
        DisconnectPassingOver(loginWindow);
        step.upgrade(loginWindow);
        loginWindow.ConnectToDatabase();
    }
}
