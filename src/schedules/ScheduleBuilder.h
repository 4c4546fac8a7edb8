#pragma once
// Builds a schedule in one of its four scopes: asks for the unit (unless
// preset), the categories, the period and the weekdays, lays out the grid
// and fills it with one block per unit and two rows per employee. The
// pickers and the progress notice are steps the caller supplies; the real
// ones are the program's pickers.
#include "reports/PickerCallers.h"
#include "schedules/ScheduleGrid.h"
#include "schedules/ScheduleReads.h"
#include "schedules/ScheduleScopes.h"

#include <QString>
#include <functional>
#include <vector>

class DataWindow;
class QWidget;

namespace ui {
class GridWidget;
}

namespace schedules {

// The three flags of one opening of the schedule window and the employee
// count of its preparation.
struct ScheduleFlags {
    bool mblnCancelled = false;
    bool mblnCompiling = false;
    bool mblnCompiled = false;
    qint32 mlEmployeeCount = 0;
};

// The title area: three labels and their texts.
struct ScheduleTitles {
    QString titleLabel, title;
    QString scopeLabel, scope;
    QString subtitleLabel, subtitle;
    // A chosen category is hidden (Restricted 1).
    bool hiddenCategory = false;
};

// The heading rows' texts ("ORGANIZATION (DIVISION):  " + name ...).
QString OrganizationHeading(const QString& name, bool english);
QString DepartmentHeading(const QString& name, bool english);
QString GroupHeading(const QString& name, bool english);
QString ProgressText(const QString& name, bool english);
// "ddd dd-mmm-yyyy" with the names of the system's regional settings.
QString ScheduleDayText(qint32 day);

struct ScheduleSteps {
    // The pickers, shown modally; their answers land in the members and the
    // shared state.
    std::function<void()> askUnit, askCategories, askPeriod, askWeekdays;
    // Shows the progress text and lets pending events run; an empty text
    // hides the notice.
    std::function<void(const QString&)> progress;
    // The box that shows the employee list rebuild's notice (may be null).
    QWidget* rebuildNotice = nullptr;
    // The width of "X" in the window's font, in twips.
    double charWidthTwips = 120;
};

// The real pickers, over `parent`.
ScheduleSteps ProgramSteps(QWidget* parent);

class ScheduleBuilder {
public:
    ScheduleBuilder(const ScopeDefinition& scope, DataWindow& window, pickers::ScheduleMembers& members,
                    ScheduleFlags& flags, ui::GridWidget& grid, ScheduleSteps steps);

    // One run, as the window's first activation calls it. On return either
    // the run was cancelled (mblnCancelled) or the grid and titles are
    // complete (mblnCompiled).
    void Run();

    const ScheduleTitles& titles() const { return titles_; }

    // The employee list brought up to date and counted; false (with the
    // error shown) when it cannot be read.
    bool SchedulePreparation();

private:
    bool Cancel();
    // The report right, the read right of the scope's level and the unit
    // in the user's reach; false (refused, with the message) otherwise.
    bool ScopeAllowed();
    bool AskUnit();
    bool AskCategories();
    bool AskPeriod();
    bool AskWeekdays();
    void Fill();
    void OpenBlock(const ScheduleEntry& entry);
    // A read that failed: shown, and the run ends as cancelled.
    void ReadFailed(const QString& errorText);

    const ScopeDefinition& scope_;
    DataWindow& window_;
    pickers::ScheduleMembers& members_;
    ScheduleFlags& flags_;
    ui::GridWidget& grid_;
    ScheduleSteps steps_;
    ScheduleTitles titles_;
    std::vector<qint32> categories_;
    std::vector<qint32> days_;
    bool english_ = true;
};

} // namespace schedules
