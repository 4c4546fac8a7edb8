#pragma once
// Small helpers of the core tests: QString streamed into gtest messages,
// and waiting for the event loop to bring a condition about.
#include "support/TallyraTest.h"

#include <QString>
#include <QTest>
#include <functional>
#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }

// Lets events run until the condition holds or `ms` have passed.
inline bool waitFor(const std::function<bool()>& condition, int ms = 10000) {
    for (int waited = 0; waited < ms && !condition(); waited += 10) QTest::qWait(10);
    return condition();
}

// Types the text key by key as a keyboard does, accented letters included
// (QTest::keyClicks takes ASCII only).
inline void typeKeys(QWidget* box, const QString& text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
