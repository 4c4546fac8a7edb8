/*
 * Validates what was typed for an employee and looks for clashes with stored rows. The first five
 * functions work without the database; TimesSpan alone among them reads shared state, the global
 * start and end times. The two queries let SQL narrow the rows and then decide the match in code,
 * stopping at the first hit.
 */
#include "employees/EmployeeChecks.h"

#include "core/Environment.h"
#include "core/LoginNames.h"
#include "core/modCommon.h"
#include "employees/LoginRows.h"

#include <QDate>

using namespace modCommon;

namespace employees {

std::optional<qint32> TypedDate(const QString& year, const QString& month, const QString& day) {
    // An empty box wins over a bad one: "abc" with an empty month gives 0, not nullopt.
    if (year.isEmpty() || month.isEmpty() || day.isEmpty()) return 0;
    bool y = false, m = false, d = false;
    const QDate date(year.toInt(&y), month.toInt(&m), day.toInt(&d));
    // Years below 100 are refused although QDate accepts them, so "24" is not stored as the year
    // 24. "2023", "2", "29" fails as no calendar date.
    if (!y || !m || !d || !date.isValid() || date.year() < 100) return std::nullopt;
    return dayNumber(date);
}

HalfProblem CheckHalf(float start, float end) {
    // Tested first, because an end of 0 would also pass for an end before the start: 8 and 0 is
    // Incomplete, 13 and 13 is EndNotAfterStart, 0 and 0 is fine.
    if ((start > 0 && end == 0) || (start == 0 && end != 0)) return HalfProblem::Incomplete;
    // Two times set: a half of no or negative length would count wrongly.
    if (start > 0 && end <= start) return HalfProblem::EndNotAfterStart;
    return HalfProblem::None;
}

std::optional<float> DailyHours(const std::array<float, 8>& hoursWorked) {
    std::optional<float> daily;
    // Only the first seven of the eight slots count. Five days of 7.5 and two of 0 give 7.5; one
    // day of 8 among them gives 0.
    for (size_t d = 0; d < 7; ++d) {
        if (!(hoursWorked[d] > 0)) continue;
        if (!daily) daily = hoursWorked[d];
        else if (*daily != hoursWorked[d]) return 0.0f;
    }
    return daily;
}

float TimesSpan(int day) {
    const size_t d = size_t(day);
    // 8 to 12 and 13 to 16.5 give 4 + 3.5 = 7.5; a half left at 0 and 0 adds nothing. The day must
    // be a valid index into all four arrays.
    const float span = (gsngFirstHalfEnd[d] - gsngFirstHalfStart[d]) + (gsngSecondHalfEnd[d] - gsngSecondHalfStart[d]);
    return QString::number(double(span), 'g', 7).toFloat();
}

bool IsSingleAddress(const QString& address) {
    for (const QChar c : address)
        if (c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';') || c.category() == QChar::Other_Control)
            return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // A missing @ gives -1 and a leading one 0, so both fail the first test; "a@b@c" fails because
    // the first and last positions, 1 and 3, differ.
    return at > 0 && at == address.lastIndexOf(QLatin1Char('@')) && at < address.size() - 1;
}

bool LoginNameTaken(dao::Database db, qint16 fiscalYear, qint32 self, const QString& loginName) {
    const QString name = logins::Stored(loginName.trimmed());
    if (name == QLatin1String("ADMIN")) return true;
    // Compared here, as the login compares them: the engines fold case
    // differently.
    const LoginRowsQuery q = LoginRowsThatMayHold(
        db, QStringLiteral("SELECT LoginID FROM Employees WHERE RecordID <> ? AND FiscalYear = ?"), {self, fiscalYear},
        name);
    for (dao::Recordset rs = db.OpenRecordset(q.sql, q.params); !rs.isEOF(); rs.MoveNext())
        if (logins::Same(rs.Fields(QStringLiteral("LoginID")).toString(), name)) return true;
    return false;
}

bool SameNamesExist(dao::Database db, const NamesQuery& q) {
    QString sql = QStringLiteral(
        "SELECT FamilyName, FirstName FROM Employees WHERE FiscalYear = ? AND OrganizationID = ? "
        "AND DeactivatedDate = 0 AND RecordID <> ?");
    QVariantList params{q.fiscalYear, q.organization, q.self};
    // The extra condition and its parameter are appended together, keeping the values in the order
    // of the question marks.
    if (q.department != 0) {
        sql += QStringLiteral(" AND DepartmentID = ?");
        params << q.department;
    }
    // Names are compared in upper case here, accents included.
    const QString family = q.familyName.toUpper(), first = q.firstName.toUpper();
    for (dao::Recordset rs = db.OpenRecordset(sql, params); !rs.isEOF(); rs.MoveNext())
        if (rs.Fields(QStringLiteral("FamilyName")).toString().toUpper() == family &&
            rs.Fields(QStringLiteral("FirstName")).toString().toUpper() == first)
            return true;
    return false;
}

} // namespace employees
