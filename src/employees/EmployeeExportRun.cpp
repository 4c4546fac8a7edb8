#include "employees/EmployeeExportRun.h"

#include "core/Environment.h"
#include "core/LostAnswer.h"
#include "core/ProgramFolder.h"
#include "db/ErrorKinds.h"
#include "employees/ExportDeactivation.h"
#include "employees/ExportFile.h"
#include "employees/ExportRows.h"
#include "employees/PendingExports.h"
#include "employees/WriteSteps.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace employees {

namespace {

WriteSteps exportStep;

using Outcome = ExportRunResult::Outcome;

// A failure of the file's side, with its number and description.
struct FileFailure {
    long number;
    QString description;
};

[[noreturn]] void FailFile(const QString& description) { throw FileFailure{dao::errFileAccess, description}; }

QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString PickText(bool english, const char* en, const char* fr) {
    return english ? QString::fromUtf8(en) : QString::fromUtf8(fr);
}

// The user is the administrator by his own row, with the employees module,
// and the year is open: read inside the write's transaction (the year's
// closing comes with the user's row).
dao::Database::Read RefusalRead(const ExportRunRequest& r) {
    return {QStringLiteral("SELECT FiscalYear, LoginID, AccessToEmployeesModule, (SELECT ClosedDate FROM FiscalYears "
                           "WHERE FiscalYears.RecordID = ?) AS YearClosed FROM Employees WHERE RecordID = ?"),
            {r.fiscalYear, r.userId}};
}

// Of the user's row as RefusalRead reads it: empty when allowed, else
// whether he is not the administrator.
std::optional<bool> ExportRefusal(const dao::Recordset& user) {
    if (user.isEOF() || user.Fields(QStringLiteral("FiscalYear")).toInt() != 0 ||
        user.Fields(QStringLiteral("LoginID")).toString().toUpper() != QLatin1String("ADMIN"))
        return true;
    const QVariant closed = user.Fields(QStringLiteral("YearClosed")).Value();
    if (user.Fields(QStringLiteral("AccessToEmployeesModule")).toInt() != 1 || closed.isNull() || closed.toInt() != 0)
        return false;
    return std::nullopt;
}

// The export's file on its way to the chosen name: written and proven
// without a name, named as pending just before the commit, and renamed to
// the chosen name just after it. Locked from its creation until it is
// closed; the pending name removed before, unless kept.
class ExportFileOnDisk {
public:
    ExportFileOnDisk(QString target, const QString& mark, qint32 employee, const dao::CommitMark& commit, bool replace,
                     bool english)
        : target_(std::move(target)), pending_(PendingExportFile(target_, mark, employee, commit)), replace_(replace),
          english_(english) {}
    ExportFileOnDisk(const ExportFileOnDisk&) = delete;
    ExportFileOnDisk& operator=(const ExportFileOnDisk&) = delete;
    ~ExportFileOnDisk() {
        if (named_ && !keep_) RemoveIfNamed(pending_, fd_);
        if (fd_ >= 0) ::close(fd_);
    }

    // Writes the bytes into a new private file without a name
    // (where the file system has none, under the pending name at once).
    void Write(const QByteArray& bytes) {
        const QString folder = QFileInfo(target_).absolutePath();
        fd_ = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            fd_ = ::open(QFile::encodeName(pending_).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW,
                         0600);
            if (fd_ < 0)
                FailFile(PickText(english_, "The file cannot be created: ", "Le fichier ne peut être créé: ") +
                         SystemError());
            named_ = true;
        }
        // The mark of a running export, for every workstation that finds
        // the file under its pending name: taken before the name exists.
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0)
            FailFile(PickText(english_, "The file cannot be locked: ", "Le fichier ne peut être verrouillé: ") +
                     SystemError());
        if (named_) StillPending();
        const auto write = [this, &bytes](qsizetype from, qsizetype to) {
            for (qsizetype at = from; at < to;) {
                const ssize_t n = ::write(fd_, bytes.constData() + at, std::size_t(to - at));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0)
                    FailFile(PickText(english_, "The file cannot be written: ", "Le fichier ne peut être écrit: ") +
                             SystemError());
                at += n;
            }
        };
        // Line by line only where a test stops the writing at a line.
        if (!exportStep.hooked()) {
            write(0, bytes.size());
        } else {
            int line = 0;
            for (qsizetype pos = 0; pos < bytes.size();) {
                const qsizetype end = bytes.indexOf('\n', pos) + 1;
                const qsizetype next = end > 0 ? end : bytes.size();
                exportStep(QStringLiteral("Line %1").arg(++line).toLatin1().constData());
                write(pos, next);
                pos = next;
            }
        }
        if (::fsync(fd_) != 0)
            FailFile(PickText(english_, "The file cannot be written: ", "Le fichier ne peut être écrit: ") +
                     SystemError());
    }

    // The written file read back: the same bytes, and the reader finds in
    // them every value that was meant.
    void Verify(const QByteArray& meant) {
        exportStep("Verify");
        QByteArray back(meant.size() + 1, Qt::Uninitialized);
        qsizetype got = 0;
        while (got < back.size()) {
            const ssize_t n = ::pread(fd_, back.data() + got, std::size_t(back.size() - got), off_t(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
        back.truncate(got);
        const exportfile::ExportReadResult read = exportfile::ReadExport(back);
        if (back == meant && read.ok() && exportfile::WriteExport(*read.data) == meant) return;
        QString text = PickText(english_, "The written file does not read back as it was written.",
                                "Le fichier écrit ne se relit pas tel qu'il a été écrit.");
        if (!read.ok()) text += QStringLiteral(" ") + read.error.description(english_);
        FailFile(text);
    }

    // The proven file takes the pending name, still inside the transaction.
    void NamePending() {
        exportStep("Pending");
        if (named_) return;
        const QByteArray pending = QFile::encodeName(pending_);
        const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd_);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, pending.constData(), AT_SYMLINK_FOLLOW) != 0 &&
            ::linkat(fd_, "", AT_FDCWD, pending.constData(), AT_EMPTY_PATH) != 0)
            FailFile(PickText(english_, "The file cannot be named: ", "Le fichier ne peut être nommé: ") +
                     SystemError());
        named_ = true;
        SyncFolder(QFileInfo(target_).absolutePath());
    }

    // Just before the commit: the pending name still holds this file.
    void StillPending() {
        if (!NamesFile(pending_, fd_))
            FailFile(PickText(english_, "The file was removed or replaced by another program: ",
                              "Le fichier a été supprimé ou remplacé par un autre programme: ") +
                     pending_);
    }

    // After the commit: the chosen name, replacing what stood there in one
    // step when the user agreed to replace it; a file that took a name
    // still free when he chose it is not replaced. On failure the pending
    // file stays, and the reason is given.
    std::optional<QString> TakeName() {
        keep_ = true;
        try {
            exportStep("Rename");
        } catch (const dao::DaoError& e) {
            return e.description();
        }
        if (replace_) {
            if (::rename(QFile::encodeName(pending_).constData(), QFile::encodeName(target_).constData()) != 0)
                return SystemError();
        } else if (const int error = NameWithoutReplacing(pending_, target_)) {
            if (error != EEXIST) return QString::fromLocal8Bit(std::strerror(error));
            return PickText(english_, "Another file has taken this name meanwhile; it is not replaced.",
                            "Un autre fichier a pris ce nom entre-temps; il n'est pas remplacé.");
        }
        named_ = false;
        SyncFolder(QFileInfo(target_).absolutePath());
        return std::nullopt;
    }

    // The pending file stays whatever happens next, until Discard().
    void Keep() { keep_ = true; }
    void Discard() { keep_ = false; }

    const QString& pending() const { return pending_; }

private:
    QString target_, pending_;
    bool replace_, english_;
    int fd_ = -1;
    bool named_ = false;  // the pending name exists
    bool keep_ = false;
};

// The employee's row, read on a new session after the commit's answer was
// lost: deactivated by this very export (its day and reason), or not; empty
// when it cannot be read.
std::optional<bool> DeactivatedByThisExport(dao::Database db, const ExportDeactivationValues& v) {
    try {
        dao::Recordset row = db.OpenRecordset(
            QStringLiteral("SELECT DeactivatedDate, ReasonForDeactivation FROM Employees WHERE RecordID = ?"),
            {v.employee});
        return !row.isEOF() && row.Fields(QStringLiteral("DeactivatedDate")).toInt() == v.today &&
               row.Fields(QStringLiteral("ReasonForDeactivation")).toString() == v.reason;
    } catch (const dao::DaoError&) {
        return std::nullopt;
    }
}

// The commit was sent and its answer lost: the file keeps its pending name
// until the row tells whether the deactivation was saved.
ExportRunResult SettleLostCommit(dao::Database db, ExportFileOnDisk& file, const ExportDeactivationValues& v,
                                 const dao::DaoError& lost) {
    ExportRunResult result;
    result.number = lost.number();
    result.description = lost.description();
    file.Keep();
    const lostanswer::Found found = lostanswer::ReadBack(db, lostanswer::ThisCommit(db, [v](dao::Database session) {
        if (const std::optional<bool> deactivated = DeactivatedByThisExport(session, v)) return *deactivated;
        throw dao::DaoError(dao::errCommitOutcomeUnknown, QString());
    }));
    const std::optional<bool> saved =
        found == lostanswer::Found::Unknown ? std::nullopt : std::optional<bool>(found == lostanswer::Found::Saved);
    if (!saved) {
        result.outcome = Outcome::AnswerLostUnknown;
        result.keptFile = file.pending();
        return result;
    }
    if (!*saved) {
        file.Discard();
        result.outcome = Outcome::AnswerLostUndone;
        return result;
    }
    if (const std::optional<QString> reason = file.TakeName()) {
        result.outcome = Outcome::NamingFailed;
        result.number = dao::errFileAccess;
        result.description = *reason;
        result.keptFile = file.pending();
        return result;
    }
    result.outcome = Outcome::AnswerLostExported;
    return result;
}

} // namespace

void setExportStepHook(std::function<void(const QString& step)> hook) { exportStep.setHook(std::move(hook)); }

QString LastExportFolder() {
    QFile f(programFile(QStringLiteral("ExportFolder.txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

void RememberExportFolder(const QString& folder) {
    // Written beside and renamed over the old one: a run stopped meanwhile
    // never leaves it empty, which would forget the folder to settle.
    QSaveFile f(programFile(QStringLiteral("ExportFolder.txt")));
    if (f.open(QIODevice::WriteOnly) && f.write(folder.toUtf8() + '\n') > 0) f.commit();
}

ExportRunResult RunEmployeeExport(dao::Database db, const ExportRunRequest& r) {
    ExportRunResult result;
    auto failed = [&](Outcome outcome, long number, const QString& description) {
        result.outcome = outcome;
        result.number = number;
        result.description = description;
        return result;
    };
    // The database's mark, made first if need be: it names the pending file
    // and tells this database's earlier files.
    QString mark;
    std::optional<dao::Transaction> transaction;
    try {
        mark = ExportMark(db, true);
        transaction.emplace(db);
    } catch (const dao::DaoError& e) {
        return failed(Outcome::RecordFailed, e.number(), e.description());
    }

    QByteArray bytes;
    try {
        // The user's check and the rows in one go (one trip on the server).
        // Should a read fail, the check is read again alone and still comes
        // first, then the settling of earlier files; the failure after them.
        std::vector<dao::Database::Read> reads{RefusalRead(r)};
        for (dao::Database::Read& read : ExportRowReads(r.employee, r.fiscalYear)) reads.push_back(std::move(read));
        std::vector<dao::Recordset> rows;
        std::optional<dao::DaoError> readFailed;
        try {
            rows = db.OpenRecordsets(reads);
        } catch (const dao::DaoError& e) {
            readFailed = e;
            rows = db.OpenRecordsets({reads.front()});
        }
        if (const std::optional<bool> refusal = ExportRefusal(rows.front())) {
            result.notAdministrator = *refusal;
            return failed(Outcome::Denied, 0, {});
        }
        if (const std::optional<EarlierExport> earlier = SettleEarlierExports(db, r.file, mark)) {
            result.earlierEmployee = earlier->employee;
            result.keptFile = earlier->keptFile;
            return failed(earlier->keptFile.isEmpty() ? Outcome::EarlierExportNamed : Outcome::EarlierExportLeft, 0,
                          {});
        }
        if (readFailed) throw *readFailed;
        rows.erase(rows.begin());
        const std::optional<QByteArray> written = exportfile::WriteExport(ExportRowsOf(rows, r.employee));
        if (!written) throw ExportValueRefused(QStringLiteral("Employees"), r.employee, QString());
        bytes = *written;
    } catch (const ExportValueRefused& v) {
        result.outcome = Outcome::ValueRefused;
        result.table = v.table;
        result.field = v.field;
        result.record = v.record;
        return result;
    } catch (const dao::DaoError& e) {
        return failed(Outcome::FileFailed, e.number(), e.description());
    }

    // The pending name carries the transaction's mark (the server's), by
    // which a later settling asks whether this very export was committed.
    ExportFileOnDisk file(r.file, mark, r.employee, db.CurrentCommitMark(), r.replaceExisting, r.english);
    try {
        file.Write(bytes);
        file.Verify(bytes);
    } catch (const FileFailure& f) {
        return failed(Outcome::FileFailed, f.number, f.description);
    } catch (const dao::DaoError& e) {
        return failed(Outcome::FileFailed, e.number(), e.description());
    }

    ExportDeactivationValues values;
    values.employee = r.employee;
    values.fiscalYear = r.fiscalYear;
    values.today = dayNumber(r.today);
    values.user = r.user;
    values.reason = ExportReason(r.user, r.today, r.regional);
    values.english = r.english;
    try {
        exportStep("Deactivate");
        DeactivateEmployee(db, values);
    } catch (const dao::DaoError& e) {
        return failed(Outcome::RecordFailed, e.number(), e.description());
    }

    try {
        file.NamePending();
    } catch (const FileFailure& f) {
        return failed(Outcome::FileFailed, f.number, f.description);
    } catch (const dao::DaoError& e) {
        return failed(Outcome::FileFailed, e.number(), e.description());
    }
    try {
        exportStep("Commit");
        file.StillPending();
        transaction->Commit();
    } catch (const FileFailure& f) {
        return failed(Outcome::FileFailed, f.number, f.description);
    } catch (const dao::DaoError& e) {
        if (!dao::isOutcomeUnknown(e.number())) return failed(Outcome::RecordFailed, e.number(), e.description());
        transaction.reset();
        return SettleLostCommit(db, file, values, e);
    }
    if (const std::optional<QString> reason = file.TakeName()) {
        result.keptFile = file.pending();
        return failed(Outcome::NamingFailed, dao::errFileAccess, *reason);
    }
    return result;
}

} // namespace employees
