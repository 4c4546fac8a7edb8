#pragma once
// A small organisation in fiscal year "2026" (1 January to 31 December
// 2026) from which the tests create the next year: two organisations (one
// inactive), three departments (one without groups), two groups, four active
// employees and a deactivated one (one without a department, a main and
// backup approver chain), the eight system categories and two others (one
// inactive), entitlements (one inactive, one that may be carried over) and
// three category links.
#include "core/Environment.h"
#include "fiscal/CreationOrder.h"
#include "fiscal/FiscalYearCreation.h"
#include "support/EngineTest.h"

#include <QDate>
#include <QVariantMap>
#include <map>

// The day number of a date.
inline qint32 day(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }

class CreationTest : public MainDatabaseTest {
protected:
    void SetUp() override;

    // Inserts one row with these columns; the new row's id.
    static qint64 insertRow(dao::Database db, const QString& table, const QVariantMap& values);
    qint64 insert(const QString& table, const QVariantMap& values) { return insertRow(setupDb, table, values); }

    // The order that keeps everything, as the wizard would build it.
    fiscal::CreationOrder keepEverything() const;
    // Work rows of the displayed year's entitlements of these employees.
    std::vector<fiscal::EntitlementWorkRow> workRowsOf(const std::vector<qint32>& employees) const;

    // Runs the creation on the program's connection.
    fiscal::CreationResult create(const fiscal::CreationOrder& order,
                                  std::function<void(fiscal::FiscalYearCreation&)> prepare = {});

    // Rows of the years after the displayed one, in every table a creation
    // writes to, and the status row.
    qint64 rowsBeyondDisplayedYear() const;
    QString sacStatus() const { return onMain(QStringLiteral("SELECT Status FROM SAC")).toString(); }
    // Titles of the message boxes shown so far.
    QStringList messageTitles() const;

    dao::Workspace setupWs;
    dao::Database setupDb;
    qint32 today = 0;
    std::map<QString, qint32> id;  // fixture rows by a short name
    std::vector<qint32> systemCategories;
};

// The same organisation with its next year already created (everything
// kept): the year the closing tests close.
class ClosingYearTest : public CreationTest {
protected:
    void SetUp() override;

    qint16 next = 0;  // the created year
};
