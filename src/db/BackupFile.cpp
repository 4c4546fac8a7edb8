#include "db/BackupFile.h"

#include "db/DaoError.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

BackupStepHook& stepHook() {
    static BackupStepHook hook;
    return hook;
}

const QString kPartial = QStringLiteral(".partial-");

[[noreturn]] void raiseFileError(int error, const QString& path) {
    if (error == ENOSPC || error == EDQUOT) raise(errDiskFull);
    if (error == EEXIST) raise(errDatabaseExists, path);
    raise(errCannotOpenFile, path);
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A temporary file that no writer holds locked is the leftover of a copy
// that was killed or failed.
void removeDeadLeftovers(const QString& destination) {
    const QFileInfo target(destination);
    const QDir folder = target.dir();
    const QStringList leftovers =
        folder.entryList({target.fileName() + kPartial + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& name : leftovers) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace

BackupFile::BackupFile(const QString& destination) : destination_(destination) {
    if (QFileInfo::exists(destination)) raise(errDatabaseExists, destination);
    removeDeadLeftovers(destination);
    QByteArray name = QFile::encodeName(destination + kPartial) + "XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);  // exclusive, readable by its owner only
    if (fd_ < 0) raiseFileError(errno, destination);
    temporary_ = QFile::decodeName(name);
    // Held while the copy is written: the mark of a living copy.
    ::flock(fd_, LOCK_EX);
}

BackupFile::~BackupFile() {
    if (!published_ && !temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    if (fd_ >= 0) ::close(fd_);
}

void BackupFile::publish() {
    if (::fsync(fd_) != 0) raiseFileError(errno, destination_);
    const QByteArray from = QFile::encodeName(temporary_);
    const QByteArray to = QFile::encodeName(destination_);
    // A hard link never replaces a file: the name is taken whole or not at
    // all. File systems without links get the rename, checked just before.
    if (::link(from.constData(), to.constData()) != 0) {
        const int error = errno;
        if (error != EPERM && error != ENOTSUP && error != EXDEV && error != EMLINK) raiseFileError(error, destination_);
        if (QFileInfo::exists(destination_)) raise(errDatabaseExists, destination_);
        if (::rename(from.constData(), to.constData()) != 0) raiseFileError(errno, destination_);
    }
    published_ = true;
    ::unlink(from.constData());
    syncFolder(QFileInfo(destination_).absolutePath());
}

void setBackupStepHook(BackupStepHook hook) { stepHook() = std::move(hook); }

void backupStepDone(int remainingPages) {
    if (stepHook()) stepHook()(remainingPages);
}

} // namespace dao
