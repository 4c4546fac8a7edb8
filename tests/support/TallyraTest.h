#pragma once
// The fixture most tests start from: a temporary program folder with its
// own settings, the shared state at its start values, a scripted prompter
// and a fixed clock.
#include "db/Dao.h"
#include "core/Environment.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class FixedEnvironment : public Environment {
public:
    QDateTime moment{QDate(2026, 12, 16), QTime(9, 30, 0)};
    int sleptMs = 0;
    int beeps = 0;
    QDateTime now() const override { return moment; }
    void sleep(int milliseconds) override { sleptMs += milliseconds; }
    void beep() override { ++beeps; }
    QLocale regionalSetting{QLocale::English, QLocale::UnitedStates};
    QLocale systemLocale() const override { return regionalSetting; }
};

// A fixed clock that moves on as the program waits (sleeps) on it.
class MovingClock : public FixedEnvironment {
public:
    void sleep(int milliseconds) override {
        sleptMs += milliseconds;
        moment = moment.addMSecs(milliseconds);
    }
};

class TallyraTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in the temporary program folder.
    QString path(const QString& name) const;
    // Writes tallyra.ini of the program folder and reads it again.
    void writeSettings(const QList<QPair<QString, QString>>& values);
    // The text of a file of the program folder ("" when missing).
    QByteArray fileBytes(const QString& name) const;

    QTemporaryDir dir;
    ui::ScriptedPrompter prompter;
    FixedEnvironment clock;

private:
    // The program makes its folder the working one; a test's folder goes
    // away at its end, and the next test of the process starts where this
    // one did.
    QString workingFolder_ = QDir::currentPath();
};

// Creates a database file with one statement script (no key: plain file).
void createDatabase(const QString& file, const QString& script, const QString& key = {});

// Readable failure output for Qt text.
#include <ostream>
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << '"' << bytes.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}
