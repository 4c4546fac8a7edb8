#pragma once
// What a report or schedule menu item does for the logged-in user: refuse
// with a text, or run a report command with its presets. Where the user's
// read rights end at his own unit, the preset is his own unit, so the
// calendar's selection never carries him into another unit's report.
#include "main/MainWindowHooks.h"

#include <QString>
#include <optional>

namespace mainwin {

struct Refusal {
    QString title;
    QString text;
};

struct ReportDecision {
    std::optional<Refusal> refusal;  // set: refused, nothing runs
    ReportPresets presets;
};

// The item's family and scope, or false for a name that is no scope item.
bool IsReportScopeItem(const QString& item);
// Whether the report window has a method for the scope item's command: an
// item of a report family not built is not offered.
bool ReportItemHasMethod(const QString& scopeItem);
ReportDecision DecideReport(const QString& scopeItem);
// The HTML file name of a family item in the current language.
QString ReportFileName(const QString& familyItem);

struct ScheduleDecision {
    std::optional<Refusal> refusal;
    SchedulePresets presets;
};
bool IsScheduleItem(const QString& item);
ScheduleDecision DecideSchedule(const QString& item);

} // namespace mainwin
