#include "startup/FolderInstallation.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/SecretText.h"
#include "db/Dao.h"
#include "db/DaoError.h"
#include "db/DatabaseSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace install {

namespace {

const QString kConfig = QStringLiteral("Config.mdb");
const QString kMain = QStringLiteral("Tallyra.mdb");
const QString kKey = QStringLiteral("Tallyra.key");

// Where a file is made before it takes its name (hidden, beside it).
QString TemporaryFor(const QString& name) { return programFile(QLatin1Char('.') + name + QStringLiteral(".installing")); }

[[noreturn]] void RaiseFileError(const QString& what) {
    dao::raise(dao::errFileAccess, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
}

// Held for the whole run, on the folder itself: a second installation of
// the folder waits for the first, and a temporary found under it is a dead
// run's.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) RaiseFileError(folder);
        while (::flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR) RaiseFileError(folder);
    }
    ~FolderLock() { ::close(fd_); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

void SyncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        errno = error;
        RaiseFileError(path);
    }
    ::close(fd);
}

void RemoveLeftovers(QStringList& mended) {
    const QDir folder(programFolder());
    for (const QString& name : {kMain, kKey, kConfig}) {
        const QString temporary = QFileInfo(TemporaryFor(name)).fileName();
        // The file and the engine's journal beside it.
        for (const QString& leftover : folder.entryList({temporary, temporary + QStringLiteral("-*")},
                                                        QDir::Files | QDir::Hidden | QDir::System)) {
            if (!QFile::remove(folder.filePath(leftover))) RaiseFileError(folder.filePath(leftover));
            mended << QStringLiteral("%1 was left by an installation stopped part-way: it was removed.").arg(leftover);
        }
    }
}

// Gives a whole temporary its file's name: over the file in place only
// when `replace` (one this run found holding nothing), else never over
// another file.
void PutInPlace(const FolderLock& lock, const QString& name, bool replace) {
    const QString temporary = TemporaryFor(name), file = programFile(name);
    QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner);
    SyncFile(temporary);
    const QByteArray from = QFile::encodeName(temporary), to = QFile::encodeName(file);
    int done = replace ? ::rename(from.constData(), to.constData())
                       : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (done != 0 && !replace && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
        // A file system without that rename: a hard link never replaces a
        // file either.
        done = ::link(from.constData(), to.constData());
        if (done == 0) ::unlink(from.constData());
    }
    if (done != 0) RaiseFileError(file);
    ::fsync(lock.fd());  // the new name itself on the disk
}

void MakeDatabase(const FolderLock& lock, const QString& name, bool replace) {
    const QString temporary = TemporaryFor(name);
    if (name == kMain) schema::createMainDatabase(temporary, settings().mainPassword);
    else schema::createConfigDatabase(temporary, settings().configPassword);
    PutInPlace(lock, name, replace);
}

void MakeKey(const FolderLock& lock, bool replace) {
    secrets::WriteInstallationKey(TemporaryFor(kKey));
    PutInPlace(lock, kKey, replace);
}

// A database file in place, as the start-up would find it.
struct DatabaseState {
    enum Kind { Missing, Tableless, Sound, Unusable } kind = Missing;
    QString why;     // Unusable: what is wrong with it
    qint64 rows = 0;  // Sound: rows of its table that tells it
};

DatabaseState LookAt(const QString& name, const QString& password, const QString& table) {
    DatabaseState state;
    const QString file = programFile(name);
    if (!QFileInfo::exists(file)) return state;
    try {
        auto ws = dao::DBEngine::CreateWorkspace();
        // Writable: a transaction a killed run left open is rolled back.
        auto db = ws.OpenDatabase(file, false, false, QStringLiteral(";PWD=") + password);
        const int tables = db.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt();
        if (tables == 0) {
            state.kind = DatabaseState::Tableless;
        } else if (!db.TableExists(table)) {
            state.kind = DatabaseState::Unusable;
            state.why = QStringLiteral("it has no table %1").arg(table);
        } else {
            state.kind = DatabaseState::Sound;
            state.rows = db.Scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
        }
        ws.Close();
    } catch (const dao::DaoError& e) {
        state.kind = DatabaseState::Unusable;
        state.why = e.text();
    }
    return state;
}

QString Tableless(const QString& name) {
    return QStringLiteral("%1 held no table (an installation stopped part-way had made it): it was made again.")
        .arg(name);
}

QString Left(const QString& name, const QString& why) {
    return QStringLiteral("%1 cannot be used (%2); it was left as it is.").arg(name, why);
}

} // namespace

FolderInstallation InstallProgramFolder() {
    FolderInstallation out;
    const FolderLock lock(programFolder());
    RemoveLeftovers(out.mended);

    const DatabaseState config = LookAt(kConfig, settings().configPassword, QStringLiteral("Configuration"));
    // Nothing is sealed before the set-up wizard has written its row; a
    // Config.mdb that cannot be read may have been.
    const bool configured = config.kind == DatabaseState::Unusable ||
                            (config.kind == DatabaseState::Sound && config.rows > 0);

    // With a Config.mdb, a main database that is missing was moved on
    // purpose, or lies elsewhere: only an unconfigured folder gets one.
    const DatabaseState main = LookAt(kMain, settings().mainPassword, QStringLiteral("FiscalYears"));
    if (main.kind == DatabaseState::Missing && config.kind == DatabaseState::Missing) {
        MakeDatabase(lock, kMain, false);
    } else if (main.kind == DatabaseState::Tableless) {
        MakeDatabase(lock, kMain, true);
        out.mended << Tableless(kMain);
    } else if (main.kind == DatabaseState::Unusable) {
        out.left << Left(kMain, main.why);
    }

    const QString key = programFile(kKey);
    const QFileInfo keyFile(key);
    if (!keyFile.exists() && !configured) {
        MakeKey(lock, false);
        if (config.kind != DatabaseState::Missing) out.mended << QStringLiteral("%1 was missing: it was made.").arg(kKey);
    } else if (!keyFile.exists()) {
        out.left << Left(kKey, QStringLiteral("it is missing, and values sealed with it are stored: put it back "
                                              "from a copy of the folder"));
    } else if (!secrets::HoldsInstallationKey(key)) {
        if (keyFile.size() == 0 && !configured) {
            MakeKey(lock, true);
            out.mended << QStringLiteral("%1 was empty (an installation stopped part-way had made it): it was made "
                                         "again.")
                              .arg(kKey);
        } else {
            out.left << Left(kKey, QStringLiteral("it does not hold a key of the right size"));
        }
    }

    switch (config.kind) {
    case DatabaseState::Missing:
        MakeDatabase(lock, kConfig, false);
        out.made = true;
        break;
    case DatabaseState::Tableless:
        MakeDatabase(lock, kConfig, true);
        out.mended << Tableless(kConfig);
        break;
    case DatabaseState::Unusable: out.left << Left(kConfig, config.why); break;
    case DatabaseState::Sound: break;
    }
    return out;
}

} // namespace install
