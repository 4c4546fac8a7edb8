#include "db/RunLockFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dao::engine {

namespace {

// The codes are a few letters; whatever else the file holds is cut here.
constexpr int kMostRead = 32;

QByteArray lockFileName(const QString& databasePath) {
    return QFile::encodeName(databasePath + QStringLiteral("-run"));
}

} // namespace

int takeRunLockFile(const QString& databasePath, const QByteArray& run) {
    const int fd = ::open(lockFileName(databasePath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    // A previous run's code goes first; the lock is held whether or not the
    // code could be written (the other workstations are then told less).
    // Flushed, so that a workstation reading the file on a shared folder
    // sees it.
    if (::ftruncate(fd, 0) == 0 && !run.isEmpty() && ::pwrite(fd, run.constData(), size_t(run.size()), 0) >= 0)
        ::fdatasync(fd);
    return fd;
}

QByteArray runLockFileHolder(const QString& databasePath) {
    const int fd = ::open(lockFileName(databasePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray run;
    // A shared lock taken says no run holds it: its code, if any, is a
    // past run's.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        run.resize(kMostRead);
        const ssize_t read = ::pread(fd, run.data(), size_t(run.size()), 0);
        run.resize(read > 0 ? int(read) : 0);
    }
    ::close(fd);
    return run;
}

} // namespace dao::engine
