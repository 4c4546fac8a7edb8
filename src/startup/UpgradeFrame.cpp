/*
 * Carries out a database upgrade at login as one all-or-nothing change. RunUpgrade checks the free
 * disk space, opens the main database, copies it beside itself and opens a transaction in which
 * the caller's function works through UpgradeSteps. A data-version reading taken before the copy
 * and repeated inside the transaction shows whether the copy still matches the database. A
 * DaoError on the way is kept until the hourglass and the progress text are gone; UpgradeFailed
 * then shows it and ends the program.
 */
#include "startup/UpgradeFrame.h"

#include "ui/DataWindow.h"
#include "core/EndProgram.h"
#include "core/InstallationSettings.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"
#include "core/modCommon.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QWidget>
#include <optional>

using namespace modCommon;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString quoted(const QString& identifier) { return QLatin1Char('"') + identifier + QLatin1Char('"'); }

// A name the schema does not know raises errTableNotFound, so callers get a reference without
// testing for null. It refers to the schema's own entry, not to a copy.
const schema::Table& schemaTable(const QString& name) {
    const schema::Table* table = schema::findMainTable(name);
    if (!table) dao::raise(dao::errTableNotFound, name);
    return *table;
}

// Runs one structure statement; false when what it makes exists already.
template <class F>
bool unlessExisting(F&& statement) {
    try {
        statement();
        return true;
    } catch (const dao::DaoError& e) {
        // Only these two errors mean that the object was made before. Anything else goes on to
        // RunUpgrade and fails the upgrade.
        if (e.number() == dao::errTableExists || e.number() == dao::errFieldExists) return false;
        throw;
    }
}

// The login's progress box, when the window has one.
QWidget* progressBox(DataWindow& login) {
    // The cast goes across from DataWindow to the QWidget side of a form that inherits from both.
    // A window that is no widget yields null, and the progress calls then do nothing.
    auto* window = dynamic_cast<QWidget*>(&login);
    return window ? window->findChild<QWidget*>(QStringLiteral("txtProgress")) : nullptr;
}

void showProgress(DataWindow& login, const QString& text) {
    QWidget* box = progressBox(login);
    if (!box || text.isEmpty()) return;
    const bool plain = box->metaObject()->indexOfProperty("plainText") >= 0;
    box->setProperty(plain ? "plainText" : "text", text);
    box->setVisible(true);
    // The upgrade holds the thread until it ends: the text is painted now,
    // or the user would never see it.
    box->repaint();
    // Keys and clicks stay queued here, so the user cannot start something else in the login while
    // the upgrade runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void hideProgress(DataWindow& login) {
    if (QWidget* box = progressBox(login)) box->setVisible(false);
}

// Opens the main database for the upgrade as the connection routine does,
// without a line in the connection log.
dao::Database connectForUpgrade(DataWindow& login) {
    login.datAbsence.DatabaseName = MainDatabaseFile();
    login.datAbsence.setRecordSource(QStringLiteral("Holidays"));
    gwsWorkspace = dao::DBEngine::Workspaces(0);
    // Opened neither exclusively nor read-only; the exclusive hold comes only with the transaction
    // in RunUpgrade.
    gdbDatabase = gwsWorkspace.OpenDatabase(login.datAbsence.DatabaseName, false, false,
                                            QStringLiteral(";PWD=") + settings().mainPassword);
    login.datAbsence.Refresh();
    return gdbDatabase;
}

QString failureText(const dao::DaoError& error) {
    const QString version = QStringLiteral(TALLYRA_VERSION);
    const QString support = settings().supportAddress;
    if (gblnEnglish == -1)
        return QStringLiteral("You have just upgraded to version ") + version +
               QStringLiteral(" of TALLYRA from a previous version. This upgrade requires that some minor "
                              "modifications to the structure of your database be performed.") +
               kCrLf + kCrLf +
               QStringLiteral("The following error has occurred as the structure of your database was being altered:") +
               kCrLf + kCrLf + error.text() + kCrLf + kCrLf +
               QStringLiteral("Please ask all other users of TALLYRA to log out of the system and try again. If the "
                              "problem persists, contact your software distributor at the following address: ") +
               support;
    return QStringLiteral("Vous venez d'implanter la version ") + version +
           QStringLiteral(" de TALLYRA. Cette mise à jour implique des modifications mineures à la structure de "
                          "votre banque de données.") +
           kCrLf + kCrLf +
           QStringLiteral("L'erreur suivante est survenue au moment où TALLYRA tentait de modifier la structure de "
                          "votre banque de données:") +
           kCrLf + kCrLf + error.text() + kCrLf + kCrLf +
           QStringLiteral("Veuillez demander à tous les utilisateurs de TALLYRA de sortir du système et essayez à "
                          "nouveau. Si le problème persiste, contactez le distributeur du logiciel à l'adresse "
                          "suivante: ") +
           support;
}

// Changes whenever another connection has committed to the file.
QVariant dataVersion(dao::Database db) { return db.Scalar(QStringLiteral("PRAGMA data_version")); }

} // namespace

bool UpgradeSteps::CreateTable(const QString& table, schema::Level level) {
    // The first statement decides: if the table exists, the rest are skipped and its indexes are
    // left to AddMissingIndexes. If the table is new, the rest run without that tolerance, and an
    // error in one of them fails the upgrade.
    const QStringList statements = schema::createStatements(schemaTable(table), level, schema::dialectOf(db));
    if (statements.isEmpty() || !unlessExisting([&] { db.Execute(statements.first()); })) return false;
    for (const QString& sql : statements.mid(1)) db.Execute(sql);
    return true;
}

QStringList UpgradeSteps::AddColumns(const QString& table, const QStringList& columns) {
    const schema::Table& t = schemaTable(table);
    QStringList added;
    for (const QString& name : columns) {
        const schema::Column* column = t.column(name);
        if (!column) dao::raise(dao::errItemNotFound, table + QLatin1Char('.') + name);
        const QString sql =
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(t.name), schema::columnDefinition(*column, schema::dialectOf(db)));
        // One statement per column, so that a column already there does not keep the next from
        // being added. With A present and B missing, asking for A and B returns only B.
        if (unlessExisting([&] { db.Execute(sql); })) added << name;
    }
    return added;
}

void UpgradeSteps::Fill(const QString& table, const QStringList& added,
                        const std::vector<std::pair<QString, QString>>& firstValues) {
    // Only columns that AddColumns reported are filled, so values already held in an older column
    // survive: given B as added and first values for A and B, the statement sets B alone. The
    // match is case-sensitive, so both calls must spell a name alike. An expression enters the SQL
    // as it stands, so a text value must bring its own quotes.
    QStringList assignments;
    for (const auto& [column, expression] : firstValues)
        if (added.contains(column)) assignments << quoted(column) + QStringLiteral(" = ") + expression;
    if (!assignments.isEmpty())
        db.Execute(QStringLiteral("UPDATE %1 SET %2").arg(quoted(table), assignments.join(QLatin1String(", "))));
}

void UpgradeSteps::AddMissingIndexes(const QString& table, schema::Level level) {
    for (const QString& sql : schema::indexStatements(schemaTable(table), level, schema::dialectOf(db)))
        db.Execute(sql);
}

QString BackupBesideDatabase(dao::Database db, const QString& name) {
    const QFileInfo plain(gsDatabasePath + QLatin1Char('/') + name);
    const QString numberedStem = gsDatabasePath + QLatin1Char('/') + plain.completeBaseName() + QLatin1Char('_');
    const QString suffix = plain.suffix().isEmpty() ? QString() : QLatin1Char('.') + plain.suffix();
    constexpr int kMostCopies = 1000;
    for (int n = 1; n <= kMostCopies; ++n) {
        // For X.mdb the tries are X.mdb, X_2.mdb and so on up to X_1000.mdb; when all are taken,
        // errDatabaseExists is raised with the unnumbered name.
        const QString path = n == 1 ? plain.filePath() : numberedStem + QString::number(n) + suffix;
        if (QFileInfo::exists(path)) continue;
        try {
            db.BackupTo(path);
            return path;
        } catch (const dao::DaoError& e) {
            // Another workstation took this name meanwhile: try the next.
            if (e.number() != dao::errDatabaseExists) throw;
        }
    }
    dao::raise(dao::errDatabaseExists, plain.filePath());
}

QString UpgradeProgressText(const char* english, const char* french) {
    return Tr("WAIT!...", "VEUILLEZ PATIENTER!...") + kCrLf + Tr(english, french);
}

void CheckRoomForUpgrade(const QString& databaseFile) {
    const qint64 size = QFileInfo(databaseFile).size();
    // The backup and the upgrade's own writing together need about 2.2 times
    // the database's size.
    const qint64 needed = size * 22 / 10;
    QStorageInfo storage(QFileInfo(databaseFile).absolutePath());
    storage.refresh();
    // A volume whose space cannot be read lets the upgrade go on; only a known shortage refuses
    // it.
    if (!storage.isValid() || storage.bytesAvailable() >= needed) return;
    // A file of 100,000,000 bytes needs 220,000,000, shown as 209.8 because a megabyte is counted
    // here as 1024 times 1024 bytes.
    const QString megabytes = QString::number(double(needed) / (1024.0 * 1024.0), 'f', 1);
    const QString folder = QFileInfo(databaseFile).absolutePath();
    throw dao::DaoError(dao::errDiskFull,
                        dao::errorDescription(dao::errDiskFull) + QLatin1Char(' ') +
                            (gblnEnglish == -1
                                 ? QStringLiteral("The upgrade needs %1 MB free in %2; nothing was changed.")
                                 : QStringLiteral("La mise à niveau requiert %1 Mo libres dans %2; rien n'a été modifié."))
                                .arg(megabytes, folder));
}

void RunUpgrade(DataWindow& login, const UpgradeDescription& upgrade,
                const std::function<void(UpgradeSteps&)>& work, const std::function<void()>& afterCommit) {
    std::optional<dao::DaoError> failure;
    {
        WaitCursor hourglass;
        try {
            CheckRoomForUpgrade(MainDatabaseFile());
            dao::Database db = connectForUpgrade(login);
            showProgress(login, upgrade.progressText);
            // The engine copies no database that its connection is writing,
            // so the copy comes first; a change committed by another
            // workstation before the lock below would make it a copy of
            // something else than what this upgrade starts from.
            const QVariant version = dataVersion(db);
            const QString copy = BackupBesideDatabase(db, upgrade.backupName);
            dao::Transaction transaction(db, true);
            // Both readings must come from this connection, as SQLite's data_version can be
            // compared only within one connection. The second is taken under the exclusive
            // transaction, when no other workstation can commit. If they differ, the outdated copy
            // is deleted, and the lock error leads to the message that asks the other users to log
            // out.
            if (dataVersion(db) != version) {
                QFile::remove(copy);
                dao::raise(dao::errTableLocked);
            }
            UpgradeSteps steps(db);
            // A DaoError thrown by the work skips Commit, while the copy made above stays in the
            // folder.
            work(steps);
            transaction.Commit();
        } catch (const dao::DaoError& e) {
            failure = e;
        }
        hideProgress(login);
    }
    // Reported only after the block has ended, so that the message does not wait under an
    // hourglass or inside the transaction. UpgradeFailed does not return, so afterCommit runs only
    // after a commit.
    if (failure) UpgradeFailed(*failure);
    // Outside the try block: the upgrade is already committed, so an error thrown here goes to the
    // caller and not to the failure message.
    if (afterCommit) afterCommit();
}

void UpgradeFailed(const dao::DaoError& error) {
    ShowMessage(Tr("AN ERROR HAS OCCURRED!", "UNE ERREUR EST SURVENUE!"), failureText(error), 0, 4);
    EndProgramAfterError();
}
