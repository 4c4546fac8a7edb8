/*
 * Settles where the main database file lies: path rules worked out on text, a check that opens a
 * chosen file and looks for a fiscal year, a copy that is opened in its new place, and the row
 * that records the folder. The check and the copy go through modCommon's shared workspace and
 * close it before they return, so gdbDatabase is no open database for the caller to go on with.
 * Moves of the identity use workspaces of their own. A DaoError becomes result fields or false,
 * except in AddConfigurationRow, which lets it through.
 */
#include "startup/SetUpDatabaseLocation.h"
#include "db/ErrorKinds.h"

#include "core/PrivateFiles.h"
#include "core/ConfigurationFile.h"
#include "db/Dao.h"
#include "db/DatabaseIdentity.h"
#include "ui/DataWindow.h"
#include "core/Environment.h"
#include "core/InstallationSettings.h"
#include "db/ResumeNext.h"
#include "core/modCommon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace setupdb {

namespace {
// The password travels in the connect string that OpenDatabase takes as its last argument.
QString key(const QString& password) { return QStringLiteral(";PWD=") + password; }
} // namespace

QString MainFileIn(const QString& folder) { return folder + QLatin1Char('/') + QLatin1String(kMainFileName); }

bool IsMainFileName(const QString& file) {
    // On Windows backslashes are turned first, so C:\Data\TALLYRA.MDB yields TALLYRA.MDB, which
    // matches in spite of its case.
    return QFileInfo(QDir::fromNativeSeparators(file)).fileName().compare(QLatin1String(kMainFileName),
                                                                          Qt::CaseInsensitive) == 0;
}

// The file name in `chosen` is dropped: what counts is its folder and the main file found there.
QString CanonicalMainFile(const QString& chosen) { return MainDatabaseFileIn(FolderOf(chosen)); }

QString FolderOf(const QString& location) {
    const QString path = QDir::fromNativeSeparators(location);
    // C:/Data/Tallyra.mdb is cut at index 7 and gives C:/Data. A bare file name has no separator
    // and gives an empty folder.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

CheckResult CheckExistingDatabase(const QString& file) {
    using namespace modCommon;
    // Starts as NotOpened, which therefore stays for an opening error that is not retryable.
    CheckResult result;
    try {
        gwsWorkspace = dao::DBEngine::Workspaces(0);
        gdbDatabase = gwsWorkspace.OpenDatabase(file, false, false, key(settings().mainPassword));
    } catch (const dao::DaoError& e) {
        // The opening reads the file: held by another workstation, it is
        // not read, and that is no failure to open it.
        if (dao::isRetryable(e.number())) result.outcome = Outcome::Unread;
        result.number = e.number();
        result.description = e.description();
        dao::DBEngine::Workspaces(0).Close();
        return result;
    }
    // The file did open, so from here on the outcome is Passed, Empty or Unread.
    try {
        dao::Recordset years = gdbDatabase.OpenRecordset(QStringLiteral("SELECT RecordID FROM FiscalYears"));
        // An empty table leaves `number` at 0, whereas a missing one is Empty with the error's
        // number and text.
        result.outcome = years.isEOF() ? Outcome::Empty : Outcome::Passed;
    } catch (const dao::DaoError& e) {
        // No table of fiscal years is an empty database; one that another
        // workstation holds, or that cannot be reached, was not read.
        result.outcome = dao::isRetryable(e.number()) ? Outcome::Unread : Outcome::Empty;
        result.number = e.number();
        result.description = e.description();
    }
    gwsWorkspace.Close();
    return result;
}

namespace {
// A plain copy into a file that must not exist yet: the target is created
// exclusively, so no existing file is ever overwritten.
bool copyToNewFile(const QString& from, const QString& to, bool& created, QString& error) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
        return false;
    }
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly, privatefiles::kFileMode)) {
        error = target.errorString();
        return false;
    }
    // Set before the first byte is written, so that a later failure tells the caller of a partial
    // file to remove.
    created = true;
    while (!source.atEnd()) {
        // Blocks of 1 MiB (1 << 20 = 1,048,576 bytes) keep a large database from being held in
        // memory whole.
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFile::NoError) {
            error = source.errorString();
            return false;
        }
        if (target.write(block) != block.size()) {
            error = target.errorString();
            return false;
        }
    }
    // Written bytes may still sit in the buffer, so a full disk can first show itself here.
    if (!target.flush()) {
        error = target.errorString();
        return false;
    }
    return true;
}
} // namespace

RelocationResult RelocateDatabase(const QString& from, const QString& to, int secondsToTry) {
    using namespace modCommon;
    RelocationResult result;
    QString copyError;
    if (!copyToNewFile(from, to, result.created, copyError)) {
        // A partial copy is ours to remove; an existing file was never touched.
        if (result.created) result.created = !QFile::remove(to);
        // The copy reports its errors as text, so they share this one number.
        result.number = dao::errFileAccess;
        result.description = copyError;
        dao::DBEngine::Workspaces(0).Close();
        return result;
    }
    const QDateTime started = environment().now();
    ResumeNext err;
    // The first attempt is made even with no time to try. Whole seconds are compared, so with 30 a
    // last attempt can still begin when 30 have passed.
    do {
        const bool opened = err.PassOver([&] {
            gwsWorkspace = dao::DBEngine::Workspaces(0);
            gdbDatabase = gwsWorkspace.OpenDatabase(to, false, false, key(settings().mainPassword));
            gdbDatabase.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM FiscalYears"));
            // The copy is the database from now on: the files its exports
            // left pending stay its own, and the file left behind becomes
            // another database.
            auto sourceWs = dao::DBEngine::CreateWorkspace();
            // Closes the source after a throw as well, so a failed attempt does not hold it open
            // into the next one.
            const auto closeSource = qScopeGuard([&sourceWs] { sourceWs.Close(); });
            dao::CarryIdentity(sourceWs.OpenDatabase(from, false, false, key(settings().mainPassword)), gdbDatabase);
        });
        if (opened) {
            result.reached = true;
            gwsWorkspace.Close();
            return result;
        }
    } while (started.secsTo(environment().now()) <= secondsToTry);
    // The copy stays on the disk and `created` stays true: what becomes of the file is the
    // caller's decision.
    result.number = err.Number();
    result.description = err.Description();
    dao::DBEngine::Workspaces(0).Close();
    return result;
}

bool ReturnIdentity(const QString& holder, const QString& origin) {
    auto ws = dao::DBEngine::CreateWorkspace();
    const auto close = qScopeGuard([&ws] { ws.Close(); });
    try {
        const QString password = key(settings().mainPassword);
        dao::CarryIdentity(ws.OpenDatabase(holder, false, false, password),
                           ws.OpenDatabase(origin, false, false, password));
        return true;
    } catch (const dao::DaoError&) {
        return false;
    }
}

qint64 AddConfigurationRow(bool english, const QString& databaseFolder) {
    dao::Database config = config::OpenConfiguration();
    dao::Recordset rows = config.OpenRecordset(QStringLiteral("Configuration"));
    rows.AddNew();
    // Access keeps a true Yes/No value as -1.
    rows.Fields(QStringLiteral("English")) = english ? -1 : 0;
    config::WriteAccessLocation(rows, databaseFolder);
    rows.Update();
    // Read on the connection that inserted the row, after Update and before Close.
    const qint64 id = config.LastInsertId();
    config.Close();
    return id;
}

} // namespace setupdb
