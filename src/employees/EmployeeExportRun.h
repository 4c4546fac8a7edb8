#pragma once
// The export of one employee as one piece of work: the file is written
// whole or not at all, and the employee is deactivated only once the file
// is proven.
//  1. In one transaction: the user is checked again (the administrator's
//     own row of fiscal year 0, the employees module, the year open), the
//     rows are read and every value checked against what the file carries.
//  2. The file is written to a temporary file beside the chosen name (mode
//     0600), every write and the close checked, then read back with the
//     reader and compared with what was meant.
//  3. The employee, his next-year copy and his entitlements are
//     deactivated and the lists marked stale, in the same transaction.
//  4. The file takes the chosen name as the transaction commits; if the
//     commit fails, the name gets back what stood there (or nothing).
// Any failure leaves the employee active and the chosen name as it was.
#include "db/Dao.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <functional>

namespace employees {

struct ExportRunRequest {
    qint32 employee = 0;
    qint16 fiscalYear = 0;
    QString file;  // the chosen full path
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
};

ExportRunResult RunEmployeeExport(dao::Database db, const ExportRunRequest& request);

// Tests make a step fail: the hook runs before each step ("Line 1",
// "Line 2", ... for every line written, "Verify", "Deactivate", "Rename",
// "Commit") and may throw dao::DaoError.
void setExportStepHook(std::function<void(const QString& step)> hook);

} // namespace employees
