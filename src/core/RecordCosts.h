#pragma once
// The costs of an attendance record, computed by this one function wherever
// a record is written (a new record, a modification, a retroactive rate, the
// upgrade's fill): the rate as decimal text, the rate and the rate times the
// record's total in whole hundredths, all in single precision like the
// hours, so that one record gives the same figures on every road.
#include <QString>

namespace costs {

struct RecordCosts {
    QString hourlyRate;
    qint64 unitCost = 0;
    qint64 extendedCost = 0;
};

RecordCosts CostsOf(float rate, float total);

// The same, for the 32-bit cost columns: a cost they cannot hold raises the
// overflow error (dao::DaoError 6).
struct StoredCosts {
    QString hourlyRate;
    qint32 unitCost = 0;
    qint32 extendedCost = 0;
};
StoredCosts StoredCostsOf(float rate, float total);

} // namespace costs
