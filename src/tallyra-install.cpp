// The installation step: gives a new program folder its empty Config.mdb,
// whose empty Configuration table makes the first start run the set-up
// wizard, and an empty main database beside it for the wizard to fill.
// Run again on an installed folder (one with a Config.mdb), it says and
// mends what a run stopped part-way left, and says any other fault it
// finds in the folder's files (status 1 then); a sound folder is left as it
// is, silently.
//
// The administrator's server options, run with the database owner's role:
//   --create-server-database --host H --port P --database D --owner O
//       [--app-role R] [--from-file PATH] [--sslmode M] [--sslrootcert F]
// creates database D (the owner needs CREATEDB), its tables, and the
// workstations' role R with data rights only; --from-file fills it from an
// existing database file.
//   --upgrade-server-database --host H --port P --database D --owner O
//       [--sslmode M] [--sslrootcert F]
// brings database D up to the current version with the upgrades it lacks
// (workstations refuse an older server database), after copying its tables
// into a backup schema, and gives the tables updated in bulk the room on
// their pages a new database has. Passwords are read from the environment
// (TALLYRA_OWNER_PASSWORD, TALLYRA_APP_PASSWORD) or, when absent, the
// owner's from libpq's password file; never from the command line.
#include "core/IniFile.h"
#include "core/LostAnswer.h"
#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "db/DatabaseSchema.h"
#include "db/ErrorKinds.h"
#include "db/ServerDatabase.h"
#include "core/Environment.h"
#include "startup/FolderInstallation.h"
#include "startup/ServerUpgrade.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

// An installed folder is looked at again: what an earlier run stopped
// part-way left is told, with what was done with it.
int installFolder() {
    install::FolderInstallation done;
    try {
        done = install::InstallProgramFolder();
    } catch (const dao::DaoError& e) {
        std::fprintf(stderr, "The program folder could not be installed: %s\n", e.what());
        return 1;
    }
    for (const QString& line : done.mended) std::printf("%s\n", qPrintable(line));
    if (done.made) std::printf("Installed %s\n", qPrintable(programFolder()));
    for (const QString& line : done.left) std::fprintf(stderr, "%s\n", qPrintable(line));
    return done.left.isEmpty() ? 0 : 1;
}

// The owner's address from the command line; empty host when incomplete.
dao::ServerAddress ownerAddress(const QCommandLineParser& args) {
    dao::ServerAddress owner;
    owner.host = args.value(QStringLiteral("host"));
    owner.port = args.value(QStringLiteral("port")).toInt();
    owner.user = args.value(QStringLiteral("owner"));
    owner.password = qEnvironmentVariable("TALLYRA_OWNER_PASSWORD");
    owner.sslMode = args.value(QStringLiteral("sslmode"));
    owner.sslRootCert = args.value(QStringLiteral("sslrootcert"));
    owner.database = args.value(QStringLiteral("database"));
    if (owner.user.isEmpty() || owner.database.isEmpty()) owner.host.clear();
    if (owner.host.isEmpty()) std::fprintf(stderr, "--host, --owner and --database are needed\n");
    return owner;
}

int upgradeServerDatabase(const QCommandLineParser& args) {
    const dao::ServerAddress owner = ownerAddress(args);
    if (owner.host.isEmpty()) return 2;
    try {
        auto ws = dao::DBEngine::CreateWorkspace();
        QString backup;
        QStringList roomy;
        std::vector<LoginNameChange> loginNames;
        const auto upgraded = [&](const QStringList& brought) {
            if (!roomy.isEmpty())
                std::printf("The tables %s were rewritten with room on their pages for updates in place.\n",
                            qPrintable(roomy.join(", ")));
            if (brought.isEmpty()) {
                std::printf("The server database %s is up to date.\n", qPrintable(owner.database));
            } else {
                std::printf("The server database %s was brought to version %s (upgrades %s); its tables before the "
                            "upgrade are kept in the schema %s.\n",
                            qPrintable(owner.database), qPrintable(brought.last()), qPrintable(brought.join(", ")),
                            qPrintable(backup));
            }
            if (!loginNames.empty())
                std::printf("%s\n",
                            qPrintable(LoginNameChangesText(loginNames).replace(QStringLiteral("\r\n"), "\n")));
        };
        try {
            const QStringList brought = serverupgrade::UpgradeServerDatabase(
                ws.OpenServerDatabase(owner), dayNumber(QDate::currentDate()), &backup, &roomy, &loginNames);
            ws.Close();
            upgraded(brought);
        } catch (const serverupgrade::CommitAnswerLost& lost) {
            ws.Close();
            // Read back on a new session: told for what it found, never as
            // a change that was not made.
            switch (lost.found()) {
            case lostanswer::Found::Saved:
                upgraded(lost.brought());
                std::printf("%s\n", qPrintable(lostanswer::FoundText(lost, lost.found(), true)));
                return 0;
            case lostanswer::Found::NotSaved:
                std::fprintf(stderr, "The server database could not be brought up to date; nothing was changed: %s\n",
                             qPrintable(lostanswer::FoundText(lost, lost.found(), true)));
                return 1;
            case lostanswer::Found::Unknown: break;
            }
            std::fprintf(stderr,
                         "The connection to the server was lost as the upgrade was being committed, and the database "
                         "cannot be read again to learn whether it was: it may have been brought up to date%s. Run "
                         "this command again once the server can be reached: it tells whether the database is up to "
                         "date, and brings it there if not.\n",
                         backup.isEmpty() ? ""
                                          : qPrintable(QStringLiteral(" (its tables before the upgrade then kept in the "
                                                                      "schema %1)")
                                                           .arg(backup)));
            return 1;
        }
    } catch (const dao::DaoError& e) {
        std::fprintf(stderr, "The server database could not be brought up to date; nothing was changed: %s\n",
                     e.what());
        return 1;
    }
    return 0;
}

// A database this run made and could not finish goes again, so that a
// second run starts anew rather than finding it there. False when it could
// not be removed.
bool removeUnfinishedDatabase(dao::ServerAddress owner, const QString& maintenance, const QString& name) {
    try {
        auto ws = dao::DBEngine::CreateWorkspace();
        owner.database = maintenance;
        auto db = ws.OpenServerDatabase(owner);
        db.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        ws.Close();
        return true;
    } catch (const dao::DaoError&) {
        return false;
    }
}

int createServerDatabase(const QCommandLineParser& args) {
    dao::ServerAddress owner = ownerAddress(args);
    if (owner.host.isEmpty()) return 2;
    const QString database = owner.database;
    const QString maintenance = args.value(QStringLiteral("maintenance-database"));
    const QString name = database.toLower();
    bool created = false;
    // Told when a failure comes after the database was made, once this
    // run's sessions on it are closed.
    const auto unfinished = [&] {
        if (!created) return;
        if (removeUnfinishedDatabase(ownerAddress(args), maintenance, name))
            std::fprintf(stderr, "The database %s this run had made was removed.\n", qPrintable(name));
        else
            std::fprintf(stderr, "The database %s this run had made could not be removed: remove it (DROP DATABASE "
                                 "%s) before running again.\n", qPrintable(name), qPrintable(name));
    };
    try {
        {
            // Any database of the owner serves to create the new one.
            auto ws = dao::DBEngine::CreateWorkspace();
            owner.database = maintenance;
            auto db = ws.OpenServerDatabase(owner);
            if (db.Scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {name}).toInt() > 0)
                dao::raise(dao::errDatabaseExists, name);
            for (const QChar c : name)
                if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
                    dao::raise(dao::errReserved, QStringLiteral("not a valid database name: ") + name);
            db.Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                      "LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'").arg(name));
            created = true;
            ws.Close();
        }
        auto ws = dao::DBEngine::CreateWorkspace();
        owner.database = database;
        auto db = ws.OpenServerDatabase(owner);
        serverdb::createServerSchema(db);
        if (args.isSet(QStringLiteral("app-role")))
            serverdb::grantApplicationRole(db, database, args.value(QStringLiteral("app-role")),
                                           qEnvironmentVariable("TALLYRA_APP_PASSWORD"));
        if (args.isSet(QStringLiteral("from-file"))) {
            auto fileWs = dao::DBEngine::CreateWorkspace();
            auto file = fileWs.OpenDatabase(args.value(QStringLiteral("from-file")), false, true,
                                            QStringLiteral(";PWD=") + settings().mainPassword);
            const QStringList refused = serverdb::copyFromFile(file, db);
            fileWs.Close();
            if (!refused.isEmpty()) {
                std::fprintf(stderr, "Nothing was copied; the server refuses these values:\n");
                for (const QString& line : refused) std::fprintf(stderr, "  %s\n", qPrintable(line));
                ws.Close();
                unfinished();
                return 1;
            }
        }
        ws.Close();
    } catch (const dao::DaoError& e) {
        std::fprintf(stderr, "The server database could not be created: %s\n", e.what());
        unfinished();
        return 1;
    }
    std::printf("Created the server database %s\n", qPrintable(database));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tallyra"));
    // The tool speaks English: the database's errors it tells too.
    dao::setFrenchTexts([] { return false; });
    QCommandLineParser args;
    args.addHelpOption();
    args.addOptions({
        {QStringLiteral("home"), QStringLiteral("The program folder."), QStringLiteral("folder")},
        {QStringLiteral("create-server-database"), QStringLiteral("Create a server database.")},
        {QStringLiteral("upgrade-server-database"), QStringLiteral("Bring a server database up to date.")},
        {QStringLiteral("host"), QStringLiteral("Database server."), QStringLiteral("host")},
        {QStringLiteral("port"), QStringLiteral("Its port."), QStringLiteral("port"), QStringLiteral("5432")},
        {QStringLiteral("database"), QStringLiteral("The database."), QStringLiteral("name")},
        {QStringLiteral("maintenance-database"), QStringLiteral("A database to connect to while creating."),
         QStringLiteral("name"), QStringLiteral("postgres")},
        {QStringLiteral("owner"), QStringLiteral("The owner's role."), QStringLiteral("role")},
        {QStringLiteral("app-role"), QStringLiteral("The workstations' role."), QStringLiteral("role")},
        {QStringLiteral("from-file"), QStringLiteral("A database file to copy."), QStringLiteral("file")},
        {QStringLiteral("sslmode"), QStringLiteral("TLS mode."), QStringLiteral("mode"), QStringLiteral("verify-full")},
        {QStringLiteral("sslrootcert"), QStringLiteral("CA certificate."), QStringLiteral("file")},
    });
    args.process(app);
    setProgramFolderFromArguments(QCoreApplication::arguments());
    try {
        if (args.isSet(QStringLiteral("create-server-database"))) return createServerDatabase(args);
        if (args.isSet(QStringLiteral("upgrade-server-database"))) return upgradeServerDatabase(args);
        return installFolder();
    } catch (const ini::Refused& refused) {
        std::fprintf(stderr, "%s\n", refused.what());
        return 1;
    }
}
