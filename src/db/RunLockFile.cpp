#include "db/RunLockFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao::engine {

namespace {

// The codes are a few letters; whatever else the file holds is cut here.
constexpr int kMostRead = 32;

QByteArray lockFileName(const QString& databasePath) {
    return QFile::encodeName(databasePath + QStringLiteral("-run"));
}

// The file beside the database, opened only as a plain file: a link or a
// pipe planted in its place is neither followed nor waited on.
int openPlain(const QByteArray& name, int flags) {
    const int fd = ::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int takeRunLockFile(const QString& databasePath, const QByteArray& run) {
    const QByteArray name = lockFileName(databasePath);
    int fd = openPlain(name, O_RDWR | O_CREAT);
    const bool writable = fd >= 0;
    if (writable) {
        // Whoever may write the database may take the lock, as with its
        // journal: the file gets the database's permissions (its owner's
        // change only; another user's change is refused and harmless).
        struct stat database {};
        if (::stat(QFile::encodeName(databasePath).constData(), &database) == 0)
            ::fchmod(fd, database.st_mode & 0666);
    } else {
        // Made by another user without the right for us to write it: the
        // lock still holds on a descriptor opened for reading.
        fd = openPlain(name, O_RDONLY);
    }
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    // A previous run's code goes first; the lock is held whether or not the
    // code could be written (the other workstations are then told less).
    // Flushed, so that a workstation reading the file on a shared folder
    // sees it.
    if (writable && ::ftruncate(fd, 0) == 0 && !run.isEmpty() && ::pwrite(fd, run.constData(), size_t(run.size()), 0) >= 0)
        ::fdatasync(fd);
    return fd;
}

QByteArray runLockFileHolder(const QString& databasePath) {
    const int fd = openPlain(lockFileName(databasePath), O_RDONLY);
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
