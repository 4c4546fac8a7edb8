#pragma once
// A small organisation for the attendance dialog's tests: one fiscal year
// (2004), a department with its categories, an employee with a weekly
// schedule and a rate, his main and backup approvers, and the logged-in
// user with global rights.
#include "attendance/frmAttendance.h"
#include "core/Environment.h"
#include "core/modCommon.h"
#include "support/EngineTest.h"
#include "support/MainRows.h"

#include <QComboBox>
#include <QLineEdit>

class AttendanceTest : public MainDatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static qint32 day(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }
    qint64 insert(const QString& table, const std::map<QString, QVariant>& values);
    // Rights at one level (create, modify and read alike).
    void grant(const char* level);
    // The dialog for the mode, loaded and activated over these dates.
    std::unique_ptr<frmAttendance> open(const char* mode, const std::vector<qint32>& dates);
    static void choose(QComboBox* box, const QString& text);
    static void typeDuration(frmAttendance& dialog, const QString& hours, const QString& minutes);
    // The rows of a table (ordered by RecordID) with these columns.
    QList<QVariantMap> rows(const QString& table, const QStringList& columns, const QString& where = {});

    qint64 org = 0, dept = 0, group = 0;
    qint64 user = 0, ann = 0, approver = 0, backup = 0;
    qint64 vacation = 0, sick = 0, claimed = 0, accumulated = 0, borrowed = 0;
    AttendanceOpener opener;
    QString shownSelection;
    bool reload = false;
};
