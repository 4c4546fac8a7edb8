#include "core/Environment.h"

#include <QApplication>
#include <QThread>

namespace {
Environment& realEnvironment() {
    static Environment real;
    return real;
}
Environment* gEnvironment = nullptr;
const QDate kDayZero(1899, 12, 30);
} // namespace

QDateTime Environment::now() const { return QDateTime::currentDateTime(); }

void Environment::sleep(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

void Environment::beep() { QApplication::beep(); }

Environment& environment() { return gEnvironment ? *gEnvironment : realEnvironment(); }

void setEnvironment(Environment* replacement) { gEnvironment = replacement; }

qint32 dayNumber(const QDate& date) { return date.isValid() ? qint32(kDayZero.daysTo(date)) : 0; }

QDate dateFromDayNumber(qint32 day) { return kDayZero.addDays(day); }

double dayNumberWithFraction(const QDateTime& moment) {
    const QTime t = moment.time();
    return dayNumber(moment.date()) + t.msecsSinceStartOfDay() / 86400000.0;
}
