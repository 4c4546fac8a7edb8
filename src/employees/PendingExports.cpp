#include "employees/PendingExports.h"

#include "db/DatabaseIdentity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace employees {

namespace {

const QString kExportedReason = QStringLiteral("This employee was exported to another database by ");

struct PendingName {
    QString path;
    QString target;  // the chosen name, in the same folder
    QString mark;    // empty: the former form, whose database cannot be told
    qint32 employee = 0;
    dao::CommitMark commit;  // none: the file's, or an earlier version's
};

std::vector<PendingName> PendingNames(const QString& folder) {
    static const QRegularExpression pendingName(
        QStringLiteral("^(.+\\.exp)\\.pending-(?:([0-9a-f]{16})-)?([1-9][0-9]{0,9})"
                       "(?:-t([1-9][0-9]{0,18})-s([1-9][0-9]{0,9}))?$"));
    const QDir dir(folder);
    std::vector<PendingName> out;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QRegularExpressionMatch m = pendingName.match(name);
        if (!m.hasMatch()) continue;
        bool number = false, transaction = true, session = true;
        PendingName p{dir.filePath(name), dir.filePath(m.captured(1)), m.captured(2), m.captured(3).toInt(&number), {}};
        if (m.hasCaptured(4)) {
            p.commit.transaction = m.captured(4).toLongLong(&transaction);
            p.commit.session = m.captured(5).toLongLong(&session);
        }
        if (number && transaction && session) out.push_back(std::move(p));
    }
    return out;
}

// The employee's row as the settling reads it: his name (first name, a
// blank, family name), and whether an export deactivated him.
struct EmployeeOfExport {
    QString name;
    bool exported = false;
};
EmployeeOfExport ReadEmployeeOfExport(dao::Database db, qint32 employee) {
    dao::Recordset row = db.OpenRecordset(
        QStringLiteral("SELECT FirstName, FamilyName, DeactivatedDate, ReasonForDeactivation FROM Employees "
                       "WHERE RecordID = ?"),
        {employee});
    if (row.isEOF()) return {};
    return {row.Fields(QStringLiteral("FirstName")).toString() + QLatin1Char(' ') +
                row.Fields(QStringLiteral("FamilyName")).toString(),
            row.Fields(QStringLiteral("DeactivatedDate")).toInt() != 0 &&
                row.Fields(QStringLiteral("ReasonForDeactivation")).toString().startsWith(kExportedReason)};
}

// What became of the export that left `p`: `committed` holds the name of
// its employee when it was committed, nothing when it was not; `running`
// while its transaction is still under way on the server (the file is left
// for a later settle). A name that carries its transaction's mark is asked
// of the server by that mark, which only that transaction leaves: another
// export of the same employee, committed since at another workstation,
// never passes for this one. The mark is read from a file's name, which
// anyone who may write to the folder can make: it is asked once, never
// waited for, and no session is ended for it. Without it (the file's
// names, those of earlier versions), or when the server can no longer tell
// (a transaction too old for it), the employee's row decides: deactivated
// by an export.
struct ExportOutcome {
    std::optional<QString> committed;
    bool running = false;
};
ExportOutcome CommittedExport(dao::Database db, const PendingName& p) {
    if (p.commit.isSet()) {
        std::optional<dao::CommitOutcome> outcome = dao::CommitOutcome::Unknown;
        try {
            outcome = db.OutcomeNow(p.commit);
        } catch (const dao::DaoError&) {
            // A number the server refuses (a name made by hand): the row
            // decides, and its read fails in turn when the server is away.
        }
        if (!outcome) return {std::nullopt, true};
        if (*outcome == dao::CommitOutcome::Committed) return {ReadEmployeeOfExport(db, p.employee).name};
        if (*outcome == dao::CommitOutcome::RolledBack) return {};
    }
    const EmployeeOfExport row = ReadEmployeeOfExport(db, p.employee);
    if (!row.exported) return {};
    return {row.name};
}

enum class Settled { Finished, Removed, Blocked, Unnamed, Left };

// One pending file of this database. Its lock is taken first, without
// waiting, and kept until the file is removed or named: a running export
// holds it until then, so a file whose lock is refused is left alone. A
// committed export's file that cannot be opened or named is Unnamed, with
// the system's error number in `error`.
Settled SettleOne(dao::Database db, const PendingName& p, QString& employeeName, int& error) {
    const QByteArray name = QFile::encodeName(p.path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        if (error == ENOENT) return Settled::Left;  // settled meanwhile at another workstation
        const ExportOutcome found = CommittedExport(db, p);
        if (!found.committed) return Settled::Left;
        employeeName = *found.committed;
        return Settled::Unnamed;
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 || !NamesFile(p.path, fd)) return Settled::Left;
    const ExportOutcome found = CommittedExport(db, p);
    if (found.running) return Settled::Left;
    if (!found.committed) return ::unlink(name.constData()) == 0 ? Settled::Removed : Settled::Left;
    employeeName = *found.committed;
    error = NameWithoutReplacing(p.path, p.target);
    if (error == 0) return Settled::Finished;
    return error == EEXIST ? Settled::Blocked : Settled::Unnamed;
}

QString MarkOf(const QString& identity) {
    if (identity.isEmpty()) return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

QString ExportMark(dao::Database db, bool create) { return MarkOf(dao::DatabaseIdentity(db, create)); }

int NameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return 0;
    int error = errno;
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
        // A file system without that rename: a hard link never replaces a
        // file either.
        if (::link(source.constData(), target.constData()) == 0) return ::unlink(source.constData()) == 0 ? 0 : errno;
        error = errno;
    }
    // Both names already lead to the one file (a run ended between the
    // link and the unlink): the pending one goes.
    struct stat a {}, b {};
    if (error == EEXIST && ::lstat(source.constData(), &a) == 0 && ::lstat(target.constData(), &b) == 0 &&
        a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return ::unlink(source.constData()) == 0 ? 0 : errno;
    return error;
}

QString PendingExportFile(const QString& file, const QString& mark, qint32 employee, const dao::CommitMark& commit) {
    QString name = file + QStringLiteral(".pending-") + mark + QLatin1Char('-') + QString::number(employee);
    if (commit.isSet() && commit.transaction > 0 && commit.session > 0)
        name += QStringLiteral("-t%1-s%2").arg(commit.transaction).arg(commit.session);
    return name;
}

bool NamesFile(const QString& path, int fd) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) &&
           ::lstat(QFile::encodeName(path).constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

void RemoveIfNamed(const QString& path, int fd) {
    if (NamesFile(path, fd)) ::unlink(QFile::encodeName(path).constData());
}

void SyncFolder(const QString& folder) {
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

std::optional<EarlierExport> SettleEarlierExports(dao::Database db, const QString& file) {
    return SettleEarlierExports(db, file, ExportMark(db));
}

std::optional<EarlierExport> SettleEarlierExports(dao::Database db, const QString& file, const QString& mark) {
    // The hidden temporaries of the former way of writing (".NAME.XXXXXX"):
    // such a file was never renamed, so its export was never committed.
    const QFileInfo target(file);
    const QRegularExpression former(QStringLiteral("^\\.") + QRegularExpression::escape(target.fileName()) +
                                    QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    for (const QString& name : QDir(target.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (former.match(name).hasMatch()) QFile::remove(target.dir().filePath(name));
    if (mark.isEmpty()) return std::nullopt;
    for (PendingName& p : PendingNames(target.absolutePath())) {
        if (p.mark != mark || QFileInfo(p.target).fileName() != target.fileName()) continue;
        p.target = file;
        QString name;
        int error = 0;
        switch (SettleOne(db, p, name, error)) {
        case Settled::Finished: SyncFolder(target.absolutePath()); return EarlierExport{name, {}};
        case Settled::Blocked: return EarlierExport{name, p.path};
        case Settled::Unnamed:
        case Settled::Removed:
        case Settled::Left: break;
        }
    }
    return std::nullopt;
}

SettledExports SettlePendingExports(dao::Database db, const QString& folder) {
    SettledExports settled;
    if (folder.isEmpty()) return settled;
    const QString mark = ExportMark(db);
    // The mark earlier versions gave this file, which its copies carry too:
    // whether such a file is this one's or a copy's cannot be told.
    const QString numberOnly = MarkOf(dao::NumberOnlyIdentity(db));
    for (const PendingName& p : PendingNames(folder)) {
        if (p.mark.isEmpty() || (p.mark == numberOnly && p.mark != mark)) {
            settled.undetermined << p.path;
            continue;
        }
        if (p.mark != mark) continue;  // another database's
        QString name;
        int error = 0;
        switch (SettleOne(db, p, name, error)) {
        case Settled::Finished: settled.finished.push_back({p.target, name}); break;
        case Settled::Removed: settled.removed << p.path; break;
        case Settled::Blocked: settled.blocked.push_back({p.path, p.target}); break;
        case Settled::Unnamed:
            settled.unnamed.push_back({p.path, p.target, QString::fromLocal8Bit(std::strerror(error))});
            break;
        case Settled::Left: break;
        }
    }
    if (!settled.finished.empty()) SyncFolder(folder);
    return settled;
}

} // namespace employees
