/*
 * Computes costs in single precision, rounds them to 64-bit hundredths and, for storage, narrows
 * them to 32 bits. StoredCostsOf goes through CostsOf, so both give the same figures.
 */
#include "core/RecordCosts.h"

#include "db/DaoError.h"

#include <cmath>
#include <limits>

namespace costs {

namespace {

qint64 wholeHundredths(float hundredths) {
    // NaN fails the comparison and takes the maximum; either extreme is then refused by stored().
    if (!std::isfinite(hundredths)) return hundredths < 0 ? std::numeric_limits<qint64>::min()
                                                          : std::numeric_limits<qint64>::max();
    const double rounded = std::nearbyint(double(hundredths));
    // The bound lies just under the 64-bit limit, since casting a double beyond that limit is
    // undefined.
    if (std::fabs(rounded) >= 9.2e18) return rounded < 0 ? std::numeric_limits<qint64>::min()
                                                         : std::numeric_limits<qint64>::max();
    return qint64(rounded);
}

qint32 stored(qint64 value) {
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw dao::DaoError(6, QStringLiteral("Overflow"));
    return qint32(value);
}

} // namespace

RecordCosts CostsOf(float rate, float total) {
    RecordCosts c;
    c.hourlyRate = QString::number(double(rate), 'g', 7);
    // Each step is held in a float, so it rounds to single precision: rate 12.5 and total 7.5 give
    // 1250, 93.75, then 9375.
    const float unit = rate * 100.0f;
    const float cost = rate * total;
    const float extended = cost * 100.0f;
    c.unitCost = wholeHundredths(unit);
    c.extendedCost = wholeHundredths(extended);
    return c;
}

StoredCosts StoredCostsOf(float rate, float total) {
    const RecordCosts c = CostsOf(rate, total);
    return {c.hourlyRate, stored(c.unitCost), stored(c.extendedCost)};
}

} // namespace costs
