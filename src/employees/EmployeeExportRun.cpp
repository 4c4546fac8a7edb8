#include "employees/EmployeeExportRun.h"

#include "core/Environment.h"
#include "employees/ExportDeactivation.h"
#include "employees/ExportFile.h"
#include "employees/ExportRows.h"
#include "employees/WriteSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>

#include <cerrno>
#include <cstring>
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
// and the year is open: read inside the write's transaction. Empty when
// allowed, else whether he is not the administrator.
std::optional<bool> ExportRefusal(dao::Database db, const ExportRunRequest& r) {
    dao::Recordset user = db.OpenRecordset(
        QStringLiteral("SELECT FiscalYear, LoginID, AccessToEmployeesModule FROM Employees WHERE RecordID = ?"),
        {r.userId});
    if (user.isEOF() || user.Fields(QStringLiteral("FiscalYear")).toInt() != 0 ||
        user.Fields(QStringLiteral("LoginID")).toString().toUpper() != QLatin1String("ADMIN"))
        return true;
    const QVariant closed =
        db.Scalar(QStringLiteral("SELECT ClosedDate FROM FiscalYears WHERE RecordID = ?"), {r.fiscalYear});
    if (user.Fields(QStringLiteral("AccessToEmployeesModule")).toInt() != 1 || closed.isNull() || closed.toInt() != 0)
        return false;
    return std::nullopt;
}

// Writes the bytes line by line into a new private file beside `target`;
// the temporary file is removed again unless released.
void WriteTemporary(QTemporaryFile& file, const QByteArray& bytes, bool english) {
    if (!file.open())
        FailFile(PickText(english, "The file cannot be created: ", "Le fichier ne peut être créé: ") + file.errorString());
    qsizetype pos = 0;
    int line = 0;
    while (pos < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', pos) + 1;
        const qsizetype next = end > 0 ? end : bytes.size();
        exportStep(QStringLiteral("Line %1").arg(++line).toLatin1().constData());
        if (file.write(bytes.constData() + pos, next - pos) != next - pos)
            FailFile(PickText(english, "The file cannot be written: ", "Le fichier ne peut être écrit: ") +
                     file.errorString());
        pos = next;
    }
    if (!file.flush() || ::fsync(file.handle()) != 0)
        FailFile(PickText(english, "The file cannot be written: ", "Le fichier ne peut être écrit: ") + SystemError());
    file.close();
    if (file.error() != QFileDevice::NoError)
        FailFile(PickText(english, "The file cannot be closed: ", "Le fichier ne peut être fermé: ") + file.errorString());
}

// The written file read back: the same bytes, and the reader finds in them
// every value that was meant.
void Verify(const QString& path, const QByteArray& meant, bool english) {
    exportStep("Verify");
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray back = opened ? file.readAll() : QByteArray();
    const exportfile::ExportReadResult read = exportfile::ReadExport(back);
    if (!opened || back != meant || !read.ok() || exportfile::WriteExport(*read.data) != meant)
        FailFile(PickText(english, "The written file does not read back as it was written.",
                      "Le fichier écrit ne se relit pas tel qu'il a été écrit."));
}

// Gives the chosen name the new file, keeping what stood there under a
// second name until the transaction has committed.
class Naming {
public:
    Naming(QString temporary, QString target, bool english)
        : temporary_(std::move(temporary)), target_(std::move(target)), english_(english) {}
    void Take() {
        exportStep("Rename");
        const QByteArray target = QFile::encodeName(target_);
        if (QFileInfo::exists(target_)) {
            backup_ = target_ + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".bak");
            const QByteArray backup = QFile::encodeName(backup_);
            if (::link(target.constData(), backup.constData()) != 0 && !QFile::copy(target_, backup_)) {
                backup_.clear();
                FailFile(PickText(english_, "The existing file cannot be kept aside: ",
                              "Le fichier existant ne peut être mis de côté: ") + SystemError());
            }
        }
        if (::rename(QFile::encodeName(temporary_).constData(), target.constData()) != 0) {
            const QString reason = SystemError();
            Drop();
            FailFile(PickText(english_, "The file cannot be named: ", "Le fichier ne peut être nommé: ") + reason);
        }
        taken_ = true;
    }
    // After the commit: the old file goes.
    void Drop() {
        if (!backup_.isEmpty()) QFile::remove(backup_);
        backup_.clear();
    }
    // The commit failed: the name gets back what stood there.
    void Undo() {
        if (!taken_) return;
        if (!backup_.isEmpty()) {
            ::rename(QFile::encodeName(backup_).constData(), QFile::encodeName(target_).constData());
            backup_.clear();
        } else {
            QFile::remove(target_);
        }
        taken_ = false;
    }

private:
    QString temporary_, target_;
    bool english_;
    QString backup_;
    bool taken_ = false;
};

} // namespace

void setExportStepHook(std::function<void(const QString& step)> hook) { exportStep.setHook(std::move(hook)); }

ExportRunResult RunEmployeeExport(dao::Database db, const ExportRunRequest& r) {
    ExportRunResult result;
    auto failed = [&](Outcome outcome, long number, const QString& description) {
        result.outcome = outcome;
        result.number = number;
        result.description = description;
        return result;
    };
    std::optional<dao::Transaction> transaction;
    try {
        transaction.emplace(db);
    } catch (const dao::DaoError& e) {
        return failed(Outcome::RecordFailed, e.number(), e.description());
    }

    QByteArray bytes;
    try {
        if (const std::optional<bool> refusal = ExportRefusal(db, r)) {
            result.notAdministrator = *refusal;
            return failed(Outcome::Denied, 0, {});
        }
        const std::optional<QByteArray> written = exportfile::WriteExport(ReadExportRows(db, r.employee, r.fiscalYear));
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

    const QFileInfo target(r.file);
    QTemporaryFile temporary(target.dir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    Naming naming(QString(), r.file, r.english);
    try {
        WriteTemporary(temporary, bytes, r.english);
        Verify(temporary.fileName(), bytes, r.english);
        naming = Naming(temporary.fileName(), r.file, r.english);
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
        naming.Take();
        temporary.setAutoRemove(false);
    } catch (const FileFailure& f) {
        return failed(Outcome::FileFailed, f.number, f.description);
    } catch (const dao::DaoError& e) {
        return failed(Outcome::FileFailed, e.number(), e.description());
    }
    try {
        exportStep("Commit");
        transaction->Commit();
    } catch (const dao::DaoError& e) {
        naming.Undo();
        return failed(Outcome::RecordFailed, e.number(), e.description());
    }
    naming.Drop();
    return result;
}

} // namespace employees
