#pragma once
// One batch run of the batch updates window, without widgets: the
// template's security profile and/or work schedule copied to the targets,
// the targets' attendance records re-timed from the effective date and
// their whole-day entitlements rescaled. The questions come first (the
// effective date, the no-date question, the rescale question); then
// everything is written in one transaction, so a failure leaves nothing
// half written.
#include "core/LostAnswer.h"
#include "core/History.h"
#include "db/Dao.h"
#include "employees/BatchUpdateWrites.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace batch {

inline constexpr const char* kBatchUpdatesStamp = "BATCH-UPDATES";

// The 27 columns of the security profile, in their order.
const QStringList& ProfileColumns();

struct RunRequest {
    qint64 templateId = 0;
    std::vector<qint64> targets;  // in list order
    bool profile = false;
    bool schedule = false;
    qint16 fiscalYear = 0;
    qint32 fiscalYearStart = 0;
    qint32 today = 0;
    qint32 userId = 0;  // the acting user, who must be the administrator
    bool operator==(const RunRequest&) const = default;
};

// The template's profile (Null read as 0); none when his row is missing.
std::optional<std::vector<qint64>> ReadTemplateProfile(dao::Database db, qint64 templateId);
// The template's schedule; none when his row is missing.
std::optional<history::WorkSchedule> ReadTemplateSchedule(dao::Database db, qint64 templateId);
// The 36 values of a schedule in the column order of history::ScheduleColumns().
std::array<float, 36> ScheduleValues(const history::WorkSchedule& schedule);
history::WorkSchedule ScheduleFromValues(const std::array<float, 36>& values);

// The live attendance records of the targets (all dates).
int CountLiveRecords(dao::Database db, const std::vector<qint64>& targets);

// Why the acting user may not run a batch now, read in `db`: not the
// administrator's own row of year 0, no employees module right, or the
// year closed.
enum class Refusal { None, NotAdministrator, NoEmployeesRight, YearClosed };
Refusal BatchRefusal(dao::Database db, qint32 userId, qint16 fiscalYear);

// The answers given before the first write.
struct RunAnswers {
    qint32 effectiveDate = 0;  // 0: no record re-timed
    bool rescale = false;
    // The effective date was not asked: the targets had no live record then.
    bool targetsHadNoRecords = false;
};

// Asks the run's questions in order, through the message box and
// `askEffectiveDate` (the period picker: the chosen day, 0 on Cancel).
// None when the template cannot be read (its message was shown: the
// window closes).
std::optional<RunAnswers> AskRunQuestions(dao::Database db, const RunRequest& request,
                                          const std::function<qint32()>& askEffectiveDate);

struct RunResult {
    // ApproverInactive: an approver of the template's profile is no longer
    // an active employee of the year; nothing was written.
    // TargetsChanged: a target was deactivated at another workstation since
    // the window listed him; nothing was written.
    // RecordsAdded: no effective date was asked, the targets having no
    // record, and another workstation has given them records since; nothing
    // was written (the next run asks for the date).
    enum class Outcome { Done, TemplateMissing, Refused, ApproverInactive, TargetsChanged, RecordsAdded, Failed };
    Outcome outcome = Outcome::Done;
    Refusal refusal = Refusal::None;
    QString errorText;         // "number: description"
    qint64 failedTarget = 0;   // the target the run stopped at, 0 for none
    bool outcomeUnknown = false;  // Failed at a commit whose answer was lost
    QStringList keptApprover;  // targets who kept their own approver, by name
    QString inactiveApprover;  // with ApproverInactive, by name
    QStringList changedTargets;  // with TargetsChanged, by name
    int retimedRecords = 0;
    QString revisedSummary;
    QString unrevisedSummary;
    qint64 firstSnapshot = 0;  // the history copy of the first target, by its ID
    // The commit's answer was lost: what reading back found (Saved: Done,
    // with the rest of this result).
    std::optional<lostanswer::Settled> lostAnswer;
};

// Writes the run in one transaction on `db`, asking the rights, the year
// and the template again inside it.
RunResult WriteRun(dao::Database db, const RunRequest& request, const RunAnswers& answers);

// The run's writes on `db`, in the caller's transaction (the benchmark's,
// which rolls them back); a failure throws dao::DaoError with
// result.failedTarget naming the target it stopped at. `runs` cuts the
// server's writes of re-timed records (tests try other cuttings).
void WriteRunSteps(dao::Database db, const RunRequest& request, const RunAnswers& answers, RunResult& result,
                   const RetimeRuns& runs = {});

// Tests make a step fail: the hook runs before each target's write of a
// step ("Profile", "Schedule", "Retime") and may throw dao::DaoError.
using RunStepHook = std::function<void(const QString& step, qint64 target)>;
void setRunStepHook(RunStepHook hook);

// "First Family" of an employee, for messages; empty when unknown.
QString EmployeeName(dao::Database db, qint64 employee);

} // namespace batch
