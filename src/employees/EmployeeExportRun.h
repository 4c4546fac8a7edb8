#pragma once
// The export of one employee as one piece of work: the file is written
// whole or not at all, the employee is deactivated only once the file is
// proven, and the file is seen under its chosen name only once the
// deactivation is committed.
//  1. In one transaction: the user is checked again (the administrator's
//     own row of fiscal year 0, the employees module, the year open), the
//     leftovers of an earlier export to the same name are settled (below),
//     the rows are read and every value checked against what the file
//     carries.
//  2. The file is written without a name in the chosen folder (mode 0600),
//     so that a process killed meanwhile leaves nothing; every write
//     checked, then read back with the reader and compared with what was
//     meant.
//  3. The employee, his next-year copy and his entitlements are
//     deactivated and the lists marked stale, in the same transaction.
//  4. The file is named "<chosen name>.pending-<database mark>-<employee's
//     RecordID>", on the server with the mark of the transaction after it
//     (PendingExports.h), the transaction commits, and the file
//     takes the chosen name, replacing what stood there in one step (only
//     when the user agreed to replace a file there). A
//     failed commit removes the pending file; a rename that fails after the
//     commit keeps it and says so. A commit whose answer was lost keeps it
//     until the server, asked by the transaction's mark, tells whether the
//     commit was done.
// From its creation to its rename or removal the file is locked, so that
// no other workstation settles it meanwhile; the commit is sent only once
// the pending name is seen to still hold it.
// Any failure before the commit leaves the employee active and the chosen
// name as it was.
//
// Settling an earlier export of this database to the same name: see
// SettleEarlierExports; when it names a committed one, the new export
// stops there and says so.
#include "db/Dao.h"
#include "employees/PendingExports.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace employees {

struct ExportRunRequest {
    qint32 employee = 0;
    qint16 fiscalYear = 0;
    QString file;  // the chosen full path
    // Whether a file at that name may be replaced: false when the name was
    // free as the user chose it.
    bool replaceExisting = true;
    qint32 userId = 0;
    QString user;  // gsUserName
    QDate today;
    QLocale regional;
    bool english = true;
};

struct ExportRunResult {
    enum class Outcome {
        Exported,
        Denied,        // not the administrator with the employees module, or the year is closed
        ValueRefused,  // a value the file cannot carry; nothing written
        FileFailed,    // reading, writing, proving or naming the file failed
        RecordFailed,  // the deactivation (or its commit) failed
        // The employee is deactivated, but his file could not take its
        // name: it is kept as `keptFile`; `description` says why.
        NamingFailed,
        // An earlier export to this name had lost its rename: its file now
        // has the name, and nothing else was done (`earlierEmployee`).
        EarlierExportNamed,
        // ... or could not, a file holding the name: it is left as it is,
        // under its pending name (`keptFile`), and nothing was done.
        EarlierExportLeft,
        // The commit's answer was lost (`number`, `description`); read
        // again on a new session, the deactivation was saved and the file
        // took its name ...
        AnswerLostExported,
        // ... or it was not saved: the employee stays active and the file
        // is removed ...
        AnswerLostUndone,
        // ... or the row could not be read: the file is kept under its
        // pending name (`keptFile`), which the next export settles.
        AnswerLostUnknown,
    };
    Outcome outcome = Outcome::Exported;
    long number = 0;
    QString description;
    // Denied: the user is not the administrator by his own row (else his
    // profile or the year does not allow it).
    bool notAdministrator = false;
    // ValueRefused: where the value stands.
    QString table, field;
    qint64 record = 0;
    QString keptFile;         // NamingFailed, EarlierExportLeft, AnswerLostUnknown
    QString earlierEmployee;  // EarlierExport...: first name, a blank, family name
};

ExportRunResult RunEmployeeExport(dao::Database db, const ExportRunRequest& request);

// The folder of this workstation's last export (remembered in the program
// folder as soon as the file is chosen), empty when there was none.
QString LastExportFolder();
void RememberExportFolder(const QString& folder);

// Tests make a step fail or end the process there: the hook runs before
// each step ("Line 1", "Line 2", ... for every line written, "Verify",
// "Deactivate", "Pending", "Commit", "Rename") and may throw dao::DaoError.
void setExportStepHook(std::function<void(const QString& step)> hook);

} // namespace employees
