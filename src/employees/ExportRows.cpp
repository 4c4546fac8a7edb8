#include "employees/ExportRows.h"

#include "core/PasswordDigest.h"
#include "employees/EmployeeRecord.h"

#include <cfloat>
#include <cmath>

namespace employees {

namespace {

// One row's values, each checked against what the file can carry.
class RowValues {
public:
    RowValues(const dao::Recordset& rs, QString table, qint64 record)
        : rs_(rs), table_(std::move(table)), record_(record) {}
    QString text(const QString& column, const QString& field = {}) const { return checkedText(column, field, false); }
    // The address and a comment may hold a tab.
    QString freeText(const QString& column, const QString& field = {}) const {
        return checkedText(column, field, true);
    }
    float single(const QString& column, const QString& field = {}) const {
        const double value = rs_.Fields(column).toDouble();
        if (!std::isfinite(value) || std::fabs(value) > double(FLT_MAX)) refuse(field.isEmpty() ? column : field);
        return float(value);
    }
    double real(const QString& column) const {
        const double value = rs_.Fields(column).toDouble();
        if (!std::isfinite(value)) refuse(column);
        return value;
    }
    qint32 whole(const QString& column) const { return qint32(rs_.Fields(column).toLongLong()); }
    qint32 date(const QString& column) const {
        const qint32 day = whole(column);
        if (!exportfile::CarriableDate(day)) refuse(column);
        return day;
    }

private:
    QString checkedText(const QString& column, const QString& field, bool free) const {
        const QString value = rs_.Fields(column).toString();
        if (!exportfile::Carriable(value, free)) refuse(field.isEmpty() ? column : field);
        return value;
    }
    [[noreturn]] void refuse(const QString& field) const { throw ExportValueRefused(table_, record_, field); }
    const dao::Recordset& rs_;
    QString table_;
    qint64 record_;
};

exportfile::ExportedEmployee EmployeeLine(dao::Database db, qint32 employee, qint16 fiscalYear) {
    // An employee of the displayed year only (never the administrator's row).
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT * FROM Employees WHERE RecordID = ? AND FiscalYear = ?"), {employee, fiscalYear});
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
        for (int h = 0; h < 4; ++h) e.schedule[std::size_t(4 * d + h)] = v.single(HalfTimeColumn(d, h));
    }
    e.loginId = v.text(QStringLiteral("LoginID"));
    // Only a digest travels: a password still stored in the clear would
    // be usable as it stands by whoever holds the file.
    const QString stored = rs.Fields(QStringLiteral("Password")).toString();
    e.password = passwords::IsDigest(stored) ? v.text(QStringLiteral("Password")) : QString();
    e.email = v.text(QStringLiteral("EMailAddress"));
    e.hoursWorkedDaily = v.single(QStringLiteral("HoursWorkedDaily"));
    return e;
}

void EntitlementLines(dao::Database db, qint32 employee, qint16 fiscalYear, exportfile::EmployeeExport& out) {
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Categories.RecordID AS CategoryRecord, CategoryEnglishName, CategoryFrenchName, "
                       "AnnualEntitlement, CarriedOver, Entitlements.RecordID AS EntitlementRecord "
                       "FROM Categories INNER JOIN Entitlements ON Categories.RecordID = Entitlements.CategoryID "
                       "WHERE Categories.Active = 1 AND Categories.FiscalYear = ? AND Entitlements.EmployeeID = ? "
                       "ORDER BY Entitlements.RecordID"),
        {fiscalYear, employee});
    for (; !rs.isEOF(); rs.MoveNext()) {
        const RowValues category(rs, QStringLiteral("Categories"), rs.Fields(QStringLiteral("CategoryRecord")).toLongLong());
        const RowValues entitlement(rs, QStringLiteral("Entitlements"),
                                    rs.Fields(QStringLiteral("EntitlementRecord")).toLongLong());
        out.entitlements.push_back({category.text(QStringLiteral("CategoryEnglishName")),
                                    category.text(QStringLiteral("CategoryFrenchName")),
                                    entitlement.single(QStringLiteral("AnnualEntitlement")),
                                    entitlement.single(QStringLiteral("CarriedOver"))});
    }
    rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, SystemName FROM Categories WHERE TimeBankRelated = 1 "
                                         "AND FiscalYear = ? ORDER BY SystemName, RecordID"),
                          {fiscalYear});
    for (; !rs.isEOF(); rs.MoveNext()) {
        const RowValues category(rs, QStringLiteral("Categories"), rs.Fields(QStringLiteral("RecordID")).toLongLong());
        const QString name = category.text(QStringLiteral("SystemName"));
        out.entitlements.push_back({name, name, 0, 0});
    }
}

void AttendanceLines(dao::Database db, qint32 employee, exportfile::EmployeeExport& out) {
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Attendance.RecordID AS AttendanceRecord, Categories.RecordID AS CategoryRecord, "
                       "RecordDate, CategoryEnglishName, CategoryFrenchName, Duration, StartTime, EndTime, "
                       "TimeMultiplicator, TotalDuration, WholeDay, Attendance.Comment AS RecordComment, Justified, "
                       "TimeBankRelated, SystemName, Attendance.EnteredDate AS RecordEnteredDate, CancelledDate "
                       "FROM Attendance INNER JOIN Categories ON Attendance.CategoryID = Categories.RecordID "
                       "WHERE Attendance.EmployeeID = ? ORDER BY Attendance.RecordID"),
        {employee});
    for (; !rs.isEOF(); rs.MoveNext()) {
        const RowValues record(rs, QStringLiteral("Attendance"), rs.Fields(QStringLiteral("AttendanceRecord")).toLongLong());
        const RowValues category(rs, QStringLiteral("Categories"), rs.Fields(QStringLiteral("CategoryRecord")).toLongLong());
        exportfile::ExportedRecord a;
        a.recordDate = record.whole(QStringLiteral("RecordDate"));
        // A time-bank category travels under its system name.
        if (rs.Fields(QStringLiteral("TimeBankRelated")).toInt() != 0) {
            a.englishName = a.frenchName = category.text(QStringLiteral("SystemName"));
        } else {
            a.englishName = category.text(QStringLiteral("CategoryEnglishName"));
            a.frenchName = category.text(QStringLiteral("CategoryFrenchName"));
        }
        a.duration = record.single(QStringLiteral("Duration"));
        a.startTime = record.single(QStringLiteral("StartTime"));
        a.endTime = record.single(QStringLiteral("EndTime"));
        a.timeMultiplicator = record.single(QStringLiteral("TimeMultiplicator"));
        a.totalDuration = record.single(QStringLiteral("TotalDuration"));
        a.wholeDay = qint16(record.whole(QStringLiteral("WholeDay")));
        a.comment = record.freeText(QStringLiteral("RecordComment"), QStringLiteral("Comment"));
        a.justified = qint16(record.whole(QStringLiteral("Justified")));
        a.enteredDate = record.whole(QStringLiteral("RecordEnteredDate"));
        a.cancelledDate = record.whole(QStringLiteral("CancelledDate"));
        out.records.push_back(std::move(a));
    }
}

} // namespace

exportfile::EmployeeExport ReadExportRows(dao::Database db, qint32 employee, qint16 fiscalYear) {
    exportfile::EmployeeExport out;
    out.employee = EmployeeLine(db, employee, fiscalYear);
    EntitlementLines(db, employee, fiscalYear, out);
    AttendanceLines(db, employee, out);
    return out;
}

} // namespace employees
