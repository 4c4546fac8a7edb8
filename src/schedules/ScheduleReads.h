#pragma once
// What a schedule reads from the main database: the chosen categories'
// names, the employees of a scope, and the marks of the cells. Every value
// goes to the database as a parameter; a failed read raises the engine's
// error, never an empty answer.
#include "db/Dao.h"
#include "schedules/ScheduleScopes.h"

#include <QString>
#include <unordered_map>
#include <vector>

namespace schedules {

// The names of the categories, in the language's name order, joined by ", ".
// `hidden` tells whether one of them is a hidden category.
QString CategoriesText(dao::DataControl& control, const std::vector<qint32>& categories, bool english,
                       bool* hidden = nullptr);

struct ScheduleEntry {
    qint16 organizationId = 0;
    qint32 departmentId = 0;
    qint32 groupId = 0;
    qint32 employeeId = 0;
    QString organization, department, group;  // in the language
    QString name;                              // "Family, First"
    QString eMail;
};

// The scope's employees of the year's cached list, in the scope's order.
std::vector<ScheduleEntry> ReadScheduleEmployees(dao::DataControl& control, const ScopeDefinition& scope,
                                                 qint32 unit, qint16 fiscalYear, bool english);

// A day's mark from its deciding record's WholeDay: "X", "O" or "".
QString MarkOf(const QVariant& wholeDay);

// Whether a record (its duration, if it has one, and its id) decides a day
// before another: the longer duration, then the lower id; a record without
// a duration after every one with a duration.
bool Decides(bool timed, double duration, qint64 id, bool otherTimed, double otherDuration, qint64 otherId);

// The mark of every listed employee on every day of the period: the
// effective record of the chosen categories with the longest duration
// decides (the lowest RecordID among equals). The employees are named by
// the ids the list gave, never by the scope's filter run again, so one
// moved or deactivated at another workstation since keeps his marks; the
// global scope reads every employee row of the year. One statement per few
// hundred employees, in no order.
class ScheduleMarks {
public:
    QString mark(qint32 employee, qint32 day) const;
    void read(dao::DataControl& control, const ScopeDefinition& scope, const std::vector<ScheduleEntry>& entries,
              qint16 fiscalYear, qint32 start, qint32 end, const std::vector<qint32>& categories);

    // The deciding record of each employee and day so far.
    struct Decider {
        bool timed = false;
        double duration = 0;
        qint64 id = 0;
        char mark = ' ';
    };

private:
    static void collect(dao::Recordset& rs, std::unordered_map<quint64, Decider>& deciders);
    // Each employee's and day's deciding record.
    std::unordered_map<quint64, Decider> marks_;
};

// The same mark read for one cell alone.
QString ReadDayMark(dao::Database db, qint32 employee, qint32 day, const std::vector<qint32>& categories);

} // namespace schedules
