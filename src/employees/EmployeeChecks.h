#pragma once
// The checks before an employee is saved that need no window: typed dates,
// half days, the daily hours, the e-mail address, and the two queries
// (login name taken, namesake in the unit). The queries throw
// dao::DaoError on failure; nothing passes for "not found".
#include "db/Dao.h"

#include <QString>
#include <array>
#include <optional>

namespace employees {

// A date typed in three boxes: 0 when any box is empty, nullopt when the
// three do not form a calendar date, else its day number.
std::optional<qint32> TypedDate(const QString& year, const QString& month, const QString& day);

enum class HalfProblem { None, Incomplete, EndNotAfterStart };
// A half day of two times (0 = not set, midnight held above 0).
HalfProblem CheckHalf(float start, float end);

// The length of the working day: the total shared by every weekday that
// has hours, 0 when they differ; nullopt when no weekday has hours.
std::optional<float> DailyHours(const std::array<float, 8>& hoursWorked);

// The span of a day's times, rounded to seven significant digits as the
// typed total is compared with it.
float TimesSpan(int day);

// One address: something@domain, without space, comma, semicolon or
// control character.
bool IsSingleAddress(const QString& address);

// Whether another row of the year holds the login name (deactivated ones
// included), or the name is the administrator's.
bool LoginNameTaken(dao::Database db, qint16 fiscalYear, qint32 self, const QString& loginName);

struct NamesQuery {
    qint16 fiscalYear = 0;
    qint16 organization = 0;
    qint32 department = 0;  // 0: the whole organisation
    qint32 self = 0;        // left out (0 while adding)
    QString familyName, firstName;
};
// An active employee with both names (compared in upper case) in the unit.
bool SameNamesExist(dao::Database db, const NamesQuery& query);

} // namespace employees
