/*
 * Uses an flock on each mailing's folder to tell live folders from dead ones. The constructor
 * first clears the leftovers, then makes and locks a folder under a unique name; the open
 * descriptor holds the lock and doubles as the mark of validity. The destructor deletes the folder
 * first and closes the descriptor last, so the lock covers the deletion.
 */
#include "reports/MailingFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace reports {

namespace {

const QString kPrefix = QStringLiteral(".mailing-");

// A folder just made is locked at once after; one younger than this is
// left alone, so that its lock is never taken between the two.
constexpr int kYoungSeconds = 60;

int openLocked(const QString& folder, int how) {
    // O_CLOEXEC keeps a program started from this one from inheriting the lock; O_NOFOLLOW makes
    // the open fail when the folder's name is a symbolic link.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    int rc;
    do rc = ::flock(fd, how);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return fd;
    ::close(fd);
    return -1;
}

void removeDeadFolders(const QString& programFolder) {
    const QDateTime young = QDateTime::currentDateTimeUtc().addSecs(-kYoungSeconds);
    const QFileInfoList found = QDir(programFolder).entryInfoList(
        {MailingFolder::namePattern()}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& folder : found) {
        if (folder.lastModified().toUTC() > young) continue;
        // LOCK_NB returns at once when the lock is held, rather than waiting for that mailing to
        // end.
        const int fd = openLocked(folder.absoluteFilePath(), LOCK_EX | LOCK_NB);
        if (fd < 0) continue;  // a live mailing holds it
        QDir(folder.absoluteFilePath()).removeRecursively();
        ::close(fd);
    }
}

}  // namespace

QString MailingFolder::namePattern() { return kPrefix + QLatin1Char('*'); }

MailingFolder::MailingFolder(const QString& programFolder) {
    removeDeadFolders(programFolder);
    const QByteArray pattern = QFile::encodeName(QDir(programFolder).filePath(kPrefix + QStringLiteral("XXXXXX")));
    QByteArray name = pattern;
    // mkdtemp writes the final name over the six X in place; on failure fd_ is still -1, so
    // valid() is false.
    if (!::mkdtemp(name.data())) return;
    path_ = QFile::decodeName(name);
    fd_ = openLocked(path_, LOCK_EX);
    // The destructor does nothing while fd_ is negative, so a folder that could not be locked has
    // to go here.
    if (fd_ < 0) QDir(path_).removeRecursively();
}

MailingFolder::~MailingFolder() {
    if (fd_ < 0) return;
    QDir(path_).removeRecursively();
    ::close(fd_);
}

QString MailingFolder::filePath(const QString& name) const { return valid() ? QDir(path_).filePath(name) : QString(); }

}  // namespace reports
