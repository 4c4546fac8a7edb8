/*
 * Supplies the clock, waits, beep and locale through a replaceable object that the caller keeps
 * owning, and converts dates to day numbers and back.
 */
#include "core/Environment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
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

void Environment::sleep(int milliseconds) {
    // The windows stay painted while the program waits; what the user types
    // meanwhile is not taken.
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Naps last at most 10 ms so painting goes on; the lower bound keeps a negative remaining
        // time from becoming a huge unsigned sleep.
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(10, qMax<qint64>(0, deadline.remainingTime()))));
    }
}

void Environment::beep() { QApplication::beep(); }

QLocale Environment::systemLocale() const { return QLocale::system(); }

Environment& environment() { return gEnvironment ? *gEnvironment : realEnvironment(); }

void setEnvironment(Environment* replacement) { gEnvironment = replacement; }

qint32 dayNumber(const QDate& date) { return date.isValid() ? qint32(kDayZero.daysTo(date)) : 0; }

QDate dateFromDayNumber(qint32 day) { return kDayZero.addDays(day); }

// The time adds its share of 86400000 ms: 31 December 1899 at 18:00 gives 1 + 0.75 = 1.75.
double dayNumberWithFraction(const QDateTime& moment) {
    const QTime t = moment.time();
    return dayNumber(moment.date()) + t.msecsSinceStartOfDay() / 86400000.0;
}
