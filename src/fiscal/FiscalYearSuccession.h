#pragma once
// What the creation of a year reads of the existing years: their dates,
// which are open, where the next year starts and ends, and whether a name is
// taken. Shared by the wizard's admission and the creation run, which checks
// again under its lock.
#include "db/Dao.h"

#include <QString>
#include <vector>

namespace fiscal {

struct FiscalYearRow {
    qint16 id = 0;
    QString name;
    qint32 commencing = 0;
    qint32 ending = 0;
    qint32 closed = 0;
};

// Every year, by first day (ties by id). A failed read raises.
std::vector<FiscalYearRow> ReadFiscalYears(dao::Database db);

struct NextYear {
    qint32 startDate = 0;  // the day after the year that starts last ends
    qint32 endDate = 0;
    int openYears = 0;
    QString oldestOpenYear;  // trimmed name of the open year that starts first
};
NextYear NextYearAfter(const std::vector<FiscalYearRow>& years);

// The last day of a year that starts on `startDate`: the day before the
// first day of the start's month one year later.
qint32 NewYearEndDate(qint32 startDate);

// Names are compared without surrounding blanks and without letter case,
// accented letters included, the same whatever the engine.
bool SameYearName(const QString& a, const QString& b);
const FiscalYearRow* FindYearNamed(const std::vector<FiscalYearRow>& years, const QString& name);
const FiscalYearRow* FindYearStarting(const std::vector<FiscalYearRow>& years, qint32 day);

} // namespace fiscal
