#pragma once
// What the export file of an employee holds, read from the main database:
// his row, his entitlement rows whose category is active in the year
// (whatever the row's own Active), the year's time-bank categories by
// SystemName, and every record whose category row exists (time-bank
// categories named by SystemName), each list in RecordID order.
#include "db/Dao.h"
#include "employees/ExportFile.h"

#include <QString>
#include <exception>
#include <vector>

namespace employees {

// A value the file cannot carry (a "®", a line break, a character outside
// the code page, a number beyond its form): the export is refused before
// anything is written.
class ExportValueRefused : public std::exception {
public:
    ExportValueRefused(QString table, qint64 record, QString field)
        : table(std::move(table)), record(record), field(std::move(field)) {}
    const char* what() const noexcept override { return "export value refused"; }
    QString table;
    qint64 record;
    QString field;
};

// The reads of the rows, in this order: his row of the year, his
// entitlements, the year's time-bank categories, his records; read
// together (one trip on the server), with others of the caller's before
// them when it has some.
std::vector<dao::Database::Read> ExportRowReads(qint32 employee, qint16 fiscalYear);
// What the file holds, from the recordsets of those reads, in their order.
// Throws dao::DaoError 3021 when the employee has no row in the year,
// ExportValueRefused on a value the file cannot carry.
exportfile::EmployeeExport ExportRowsOf(std::vector<dao::Recordset>& rows, qint32 employee);

// Both at once. Throws dao::DaoError on a failed read, as above.
exportfile::EmployeeExport ReadExportRows(dao::Database db, qint32 employee, qint16 fiscalYear);

} // namespace employees
