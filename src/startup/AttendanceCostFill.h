#pragma once
// The costs that the upgrade to 1.10 gives the attendance records of the
// displayed and the next fiscal year, from their employees' hourly rates.
#include "db/Dao.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// An hourly rate as the cost fill reads it: the number a stored value
// begins with (a full stop as decimal separator), 0 when none, in single
// precision.
float RateOf(const QVariant& storedRate);
// The rate as HourlyRate text: a full stop whatever the locale ("12.5").
QString RateText(float rate);
// Hundredths, computed in single precision, to the nearest whole number.
qint64 UnitCostOf(float rate);
qint64 ExtendedCostOf(float rate, float totalDuration);

// Fills the given cost columns (those the upgrade added) of the records of
// each year on its own; year 0 is passed over.
void FillAttendanceCosts(dao::Database db, const QStringList& columns, int fiscalYear, int nextFiscalYear);
