#pragma once
// Today, now, sleeping, beeping and the system's regional setting go
// through one object, so tests can fix the clock, skip the waits and
// choose the date setting.
#include <QDate>
#include <QDateTime>
#include <QLocale>

class Environment {
public:
    virtual ~Environment() = default;
    virtual QDateTime now() const;
    QDate today() const { return now().date(); }
    virtual void sleep(int milliseconds);
    virtual void beep();
    // The system's regional setting, which dates shown to the user follow.
    virtual QLocale systemLocale() const;
};

// The environment in use (the real one unless a test installed another).
Environment& environment();
// Installs another environment; nullptr restores the real one.
void setEnvironment(Environment* replacement);

// Day numbers count days from 30 December 1899; 0 means no date.
qint32 dayNumber(const QDate& date);
QDate dateFromDayNumber(qint32 day);
// The moment as a day number with its fraction of a day.
double dayNumberWithFraction(const QDateTime& moment);
