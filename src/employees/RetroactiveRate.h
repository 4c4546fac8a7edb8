#pragma once
// A changed hourly rate applied to the attendance records already entered:
// the question, the day from which the new rate counts, and the rate and
// both costs rewritten on every record of the employee from that day on.
#include "db/Dao.h"

#include <QString>

namespace employees {

// The rate as the records store it: a plain number with a full stop and no
// trailing zeros (15.50 gives "15.5", nothing gives "0").
QString RateText(double rate);

// Rewrites HourlyRate, UnitCost and ExtendedCost of every attendance row of
// the employee dated on or after `fromDay` (cancelled records and requests
// included), on `db` inside the caller's transaction. The number of rows.
// Throws DaoError; a cost beyond the column's range is the overflow error.
qint64 ApplyRetroactiveRate(dao::Database db, qint32 employeeId, qint32 fromDay, double rate);

struct RateChange {
    qint32 employeeId = 0;
    float previousRate = 0;  // as the row held it when loaded
    QString typedRate;       // the rate box's text, shown as typed
    double newRate = 0;      // the box read as a number
};

// Asks whether the new rate applies to the year's records and, on Yes, the
// day it counts from (the year's first day offered). 0: No, a closed box or
// a cancelled picker. Writes nothing, so it runs before the save's
// transaction opens.
qint32 AskRateStartDay(const RateChange& change);

// Asks whether the new rate applies to the year's records, lets the user
// pick the day it counts from (the year's first day offered), then applies
// it. Nothing is written on No or Cancel. Throws DaoError.
void UpdateHourlyRate(dao::Database db, const RateChange& change);

} // namespace employees
