/*
 * Turns the database rows of one employee into the in-memory form of his export file, and stops at
 * a value the file could not carry. ExportRowReads gives four queries, and ExportRowsOf takes
 * their recordsets in that same order: the employee's row, his entitlements, the time-bank
 * categories, his attendance. Values pass through RowValues, which checks texts, fractional
 * numbers and the employee's dates, and throws ExportValueRefused with the table, the row and the
 * column. The lists are walked forward to their end, so one set of recordsets serves for one
 * conversion.
 */
#include "employees/ExportRows.h"

#include "core/PasswordDigest.h"
#include "employees/EmployeeRecord.h"

#include <cfloat>
#include <cmath>

namespace employees {

namespace {

// A column of a recordset, found once: it reads the row at hand. `field`
// names it where a value is refused.
struct Column {
    // Without `refusedAs` the column is reported under the name it is read by; a column read under
    // an SQL alias can pass the name it has in its table.
    Column(const dao::Recordset& rs, const QString& name, const QString& refusedAs = {})
        : value(rs.Fields(name)), field(refusedAs.isEmpty() ? name : refusedAs) {}
    dao::Field value;
    QString field;
};

// One row's values, each checked against what the file can carry; by a
// column's name, or by a column found once for every row.
class RowValues {
public:
    // `record` serves only to name the row in a refusal and does not position the recordset. The
    // recordset is held by reference, so it must outlive this object and stay on the row meant.
    RowValues(const dao::Recordset& rs, QString table, qint64 record)
        : rs_(rs), table_(std::move(table)), record_(record) {}
    // The overloads taking a name look the column up on each call, while those taking a Column
    // reuse one already found, which suits a loop over many rows.
    QString text(const QString& column) const { return text(Column(rs_, column)); }
    // The address and a comment may hold a tab.
    QString freeText(const QString& column) const { return freeText(Column(rs_, column)); }
    float single(const QString& column) const { return single(Column(rs_, column)); }
    double real(const QString& column) const { return real(Column(rs_, column)); }
    qint32 whole(const QString& column) const { return whole(Column(rs_, column)); }
    qint32 date(const QString& column) const { return date(Column(rs_, column)); }

    QString text(const Column& c) const { return checkedText(c, false); }
    QString freeText(const Column& c) const { return checkedText(c, true); }
    // The range is tested while the value is still a double, because converting one beyond the
    // float range is undefined. So 1e39 is refused, while 0.1 passes and is merely rounded to the
    // nearest float.
    float single(const Column& c) const {
        const double value = c.value.toDouble();
        if (!std::isfinite(value) || std::fabs(value) > double(FLT_MAX)) refuse(c.field);
        return float(value);
    }
    double real(const Column& c) const {
        const double value = c.value.toDouble();
        if (!std::isfinite(value)) refuse(c.field);
        return value;
    }
    qint32 whole(const Column& c) const { return qint32(c.value.toLongLong()); }
    // Day 0 passes as "no date", but days 1 to 9 are refused: written as a single character, they
    // would be read back as no date at all.
    qint32 date(const Column& c) const {
        const qint32 day = whole(c);
        if (!exportfile::CarriableDate(day)) refuse(c.field);
        return day;
    }

private:
    QString checkedText(const Column& c, bool free) const {
        const QString value = c.value.toString();
        if (!exportfile::Carriable(value, free)) refuse(c.field);
        return value;
    }
    // Throws out of the whole conversion, so one refused value means no export at all, never a
    // partial one.
    [[noreturn]] void refuse(const QString& field) const { throw ExportValueRefused(table_, record_, field); }
    const dao::Recordset& rs_;
    QString table_;
    qint64 record_;
};

// Fails with the "no current record" error when the query found no row, before any column is read.
// The columns are fetched by name, so their order in the table does not matter.
exportfile::ExportedEmployee EmployeeLine(const dao::Recordset& rs, qint32 employee) {
    if (rs.isEOF()) dao::raise(dao::errNoCurrentRecord);
    const RowValues v(rs, QStringLiteral("Employees"), employee);
    exportfile::ExportedEmployee e;
    e.familyName = v.text(QStringLiteral("FamilyName"));
    e.firstName = v.text(QStringLiteral("FirstName"));
    e.staffNumber = v.text(QStringLiteral("EmployeeID"));
    e.addressLine1 = v.freeText(QStringLiteral("AddressLine1"));
    e.city = v.text(QStringLiteral("City"));
    e.provinceState = v.text(QStringLiteral("ProvinceState"));
    e.country = v.text(QStringLiteral("Country"));
    e.phoneHome = v.text(QStringLiteral("PhoneHome"));
    e.phoneOffice = v.text(QStringLiteral("PhoneOffice"));
    e.dateOfBirth = v.date(QStringLiteral("DateOfBirth"));
    e.dateOfHire = v.date(QStringLiteral("DateOfHire"));
    e.hourlyRate = v.real(QStringLiteral("HourlyRate"));
    for (int d = 0; d < 7; ++d) {
        e.hoursWorked[std::size_t(d)] = v.single(HoursWorkedColumn(d));
        // Four values per day, Sunday first: for Tuesday (d = 2) the start of the second half (h =
        // 2) lands at index 4 * 2 + 2 = 10.
        for (int h = 0; h < 4; ++h) e.schedule[std::size_t(4 * d + h)] = v.single(HalfTimeColumn(d, h));
    }
    e.loginId = v.text(QStringLiteral("LoginID"));
    // Only a digest travels: a password still stored in the clear would
    // be usable as it stands by whoever holds the file.
    const QString stored = rs.Fields(QStringLiteral("Password")).toString();
    // A password that is no digest leaves as an empty string without refusing the export; a digest
    // still goes through the text check.
    e.password = passwords::IsDigest(stored) ? v.text(QStringLiteral("Password")) : QString();
    e.email = v.text(QStringLiteral("EMailAddress"));
    e.hoursWorkedDaily = v.single(QStringLiteral("HoursWorkedDaily"));
    return e;
}

// The entitlements must be added before the time-bank categories, since the file's layout puts the
// latter last.
void EntitlementLines(dao::Recordset& rs, dao::Recordset& timeBank, exportfile::EmployeeExport& out) {
    for (; !rs.isEOF(); rs.MoveNext()) {
        // The joined row comes from two tables, so it gets two readers: a refused name points to
        // the category's row, refused hours to the entitlement's.
        const RowValues category(rs, QStringLiteral("Categories"), rs.Fields(QStringLiteral("CategoryRecord")).toLongLong());
        const RowValues entitlement(rs, QStringLiteral("Entitlements"),
                                    rs.Fields(QStringLiteral("EntitlementRecord")).toLongLong());
        out.entitlements.push_back({category.text(QStringLiteral("CategoryEnglishName")),
                                    category.text(QStringLiteral("CategoryFrenchName")),
                                    entitlement.single(QStringLiteral("AnnualEntitlement")),
                                    entitlement.single(QStringLiteral("CarriedOver"))});
    }
    for (; !timeBank.isEOF(); timeBank.MoveNext()) {
        const RowValues category(timeBank, QStringLiteral("Categories"),
                                 timeBank.Fields(QStringLiteral("RecordID")).toLongLong());
        const QString name = category.text(QStringLiteral("SystemName"));
        out.entitlements.push_back({name, name, 0, 0});
    }
}

void AttendanceLines(dao::Recordset& rs, exportfile::EmployeeExport& out) {
    // The query returns the comment as RecordComment, to keep it apart in the join, but a refusal
    // reports it as Comment, the name it has in the Attendance table.
    const auto column = [&rs](const char* name, const char* refusedAs = "") {
        return Column(rs, QString::fromLatin1(name), QString::fromLatin1(refusedAs));
    };
    const Column recordId = column("AttendanceRecord"), categoryId = column("CategoryRecord"),
                 date = column("RecordDate"), timeBank = column("TimeBankRelated"), system = column("SystemName"),
                 english = column("CategoryEnglishName"), french = column("CategoryFrenchName"),
                 duration = column("Duration"), start = column("StartTime"), end = column("EndTime"),
                 multiplicator = column("TimeMultiplicator"), total = column("TotalDuration"),
                 wholeDay = column("WholeDay"), comment = column("RecordComment", "Comment"),
                 justified = column("Justified"), entered = column("RecordEnteredDate"),
                 cancelled = column("CancelledDate");
    const QString records = QStringLiteral("Attendance"), categories = QStringLiteral("Categories");
    // The columns found above follow the recordset, so the same objects give the new row's values
    // after each MoveNext.
    for (; !rs.isEOF(); rs.MoveNext()) {
        const RowValues record(rs, records, recordId.value.toLongLong());
        const RowValues category(rs, categories, categoryId.value.toLongLong());
        exportfile::ExportedRecord a;
        // Record dates are read as plain whole numbers: the rule against days 1 to 9 concerns the
        // employee line only.
        a.recordDate = record.whole(date);
        // A time-bank category travels under its system name.
        if (timeBank.value.toInt() != 0) {
            a.englishName = a.frenchName = category.text(system);
        } else {
            a.englishName = category.text(english);
            a.frenchName = category.text(french);
        }
        a.duration = record.single(duration);
        a.startTime = record.single(start);
        a.endTime = record.single(end);
        a.timeMultiplicator = record.single(multiplicator);
        a.totalDuration = record.single(total);
        a.wholeDay = qint16(record.whole(wholeDay));
        a.comment = record.freeText(comment);
        a.justified = qint16(record.whole(justified));
        a.enteredDate = record.whole(entered);
        a.cancelledDate = record.whole(cancelled);
        out.records.push_back(std::move(a));
    }
}

} // namespace

// The order of the four reads is a contract with ExportRowsOf, which picks them by position. The
// parameters follow the question marks, so the entitlement read takes the year first and the
// employee second. Inactive time-bank categories are read too, as that query does not test Active.
std::vector<dao::Database::Read> ExportRowReads(qint32 employee, qint16 fiscalYear) {
    return {
        // An employee of the displayed year only (never the administrator's row).
        {QStringLiteral("SELECT * FROM Employees WHERE RecordID = ? AND FiscalYear = ?"), {employee, fiscalYear}},
        {QStringLiteral("SELECT Categories.RecordID AS CategoryRecord, CategoryEnglishName, CategoryFrenchName, "
                        "AnnualEntitlement, CarriedOver, Entitlements.RecordID AS EntitlementRecord "
                        "FROM Categories INNER JOIN Entitlements ON Categories.RecordID = Entitlements.CategoryID "
                        "WHERE Categories.Active = 1 AND Categories.FiscalYear = ? AND Entitlements.EmployeeID = ? "
                        "ORDER BY Entitlements.RecordID"),
         {fiscalYear, employee}},
        {QStringLiteral("SELECT RecordID, SystemName FROM Categories WHERE TimeBankRelated = 1 "
                        "AND FiscalYear = ? ORDER BY SystemName, RecordID"),
         {fiscalYear}},
        {QStringLiteral("SELECT Attendance.RecordID AS AttendanceRecord, Categories.RecordID AS CategoryRecord, "
                        "RecordDate, CategoryEnglishName, CategoryFrenchName, Duration, StartTime, EndTime, "
                        "TimeMultiplicator, TotalDuration, WholeDay, Attendance.Comment AS RecordComment, Justified, "
                        "TimeBankRelated, SystemName, Attendance.EnteredDate AS RecordEnteredDate, CancelledDate "
                        "FROM Attendance INNER JOIN Categories ON Attendance.CategoryID = Categories.RecordID "
                        "WHERE Attendance.EmployeeID = ? ORDER BY Attendance.RecordID"),
         {employee}},
    };
}

// `rows` must hold these four recordsets from index 0, so a caller that put reads of its own in
// front has to take theirs off first; with fewer than four, at() throws. The employee comes first,
// so a missing row raises its error before the lists are walked.
exportfile::EmployeeExport ExportRowsOf(std::vector<dao::Recordset>& rows, qint32 employee) {
    exportfile::EmployeeExport out;
    out.employee = EmployeeLine(rows.at(0), employee);
    EntitlementLines(rows.at(1), rows.at(2), out);
    AttendanceLines(rows.at(3), out);
    return out;
}

exportfile::EmployeeExport ReadExportRows(dao::Database db, qint32 employee, qint16 fiscalYear) {
    std::vector<dao::Recordset> rows = db.OpenRecordsets(ExportRowReads(employee, fiscalYear));
    return ExportRowsOf(rows, employee);
}

} // namespace employees
