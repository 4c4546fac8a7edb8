#include "employees/BatchUpdateRun.h"
#include "db/BoundArray.h"
#include "db/BoundList.h"

#include "core/EmployeesListCache.h"
#include "core/NumberText.h"
#include "core/RecordCosts.h"
#include "core/TimeConversion.h"
#include "core/modCommon.h"
#include "db/ErrorKinds.h"
#include "employees/ActiveApprovers.h"
#include "employees/BatchRetiming.h"
#include "employees/BatchTexts.h"
#include "employees/BatchUpdateWrites.h"
#include "employees/BatchViews.h"
#include "employees/EmployeeModify.h"
#include "ui/MessageBox.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

using namespace modCommon;

namespace batch {

namespace {

RunStepHook& batchRunStepHook() {
    static RunStepHook hook;
    return hook;
}

void batchRunStep(const char* step, qint64 target) {
    if (batchRunStepHook()) batchRunStepHook()(QLatin1String(step), target);
}

QVariant batchSingle(float value) { return double(value); }

// One attendance record as the re-timing reads it.
struct BatchRetimeRow {
    qint64 id = 0;
    qint32 date = 0;
    RecordTiming timing;
    float rate = 0;
};

// Targets, or ids, one statement binds: the file takes at most 999 values.
constexpr size_t kBatchIdsPerRead = 900;

// "First Family" of an employee's row, as the window's messages name him.
QString BatchNameOf(const dao::Recordset& rs) {
    return rs.Fields(QStringLiteral("FirstName")).toString() + QLatin1Char(' ') +
           rs.Fields(QStringLiteral("FamilyName")).toString();
}
// Targets a server read of their records takes. The server compiles a
// statement it weighs as costly to machine code before running it (by
// default the records of some 200 targets): 45 ms for the 500 of a run,
// every time, which an index read never repays. A hundred stay below it.
constexpr size_t kBatchTargetsPerServerRead = 100;

// The live records from `fromDay` on of every target, by target, each's in id order.
//
// A slice of the targets a statement, so that the rows held at once stay
// bounded (the server's come whole). On the server the slice's ids go in
// one bound array, each target's records read by the employees' index: the
// lateral subquery, kept apart from the join by its OFFSET 0, keeps the
// planner from walking and hashing the whole table for them, as it did
// for a list of hundreds of bound values and for the plain lateral join
// (ten times the index's time in an office of 2,000).
std::map<qint64, std::vector<BatchRetimeRow>> BatchRetimeRows(dao::Database db, const std::vector<qint64>& targets,
                                                             qint32 fromDay) {
    std::map<qint64, std::vector<BatchRetimeRow>> rows;
    const bool server = db.IsServer();
    const auto read = [&](const std::vector<qint64>& slice) {
        const QString columns = QStringLiteral("RecordID, EmployeeID, RecordDate, WholeDay, Duration, StartTime, "
                                               "EndTime, TimeMultiplicator, HourlyRate");
        QVariantList params;
        QString sql;
        if (server) {
            params << dao::NumbersArray(slice) << fromDay;
            sql = QStringLiteral("SELECT r.* FROM unnest(CAST(? AS INTEGER ARRAY)) AS t (id), LATERAL (SELECT %1 FROM "
                                 "Attendance WHERE EmployeeID = t.id AND RecordDate >= ? AND CancelledDate = 0 OFFSET 0) AS r")
                      .arg(columns);
        } else {
            sql = QStringLiteral("SELECT %1 FROM Attendance WHERE EmployeeID IN (%2) AND RecordDate >= ? AND "
                                 "CancelledDate = 0")
                      .arg(columns, dao::BindList(slice, params));
            params << fromDay;
        }
        const auto rate = [](const QString& text) {
            return float(numbertext::LeadingNumber(text, numbertext::kWithDecimalPoint));
        };
        if (server) {
            // Typed, by the columns' places: a quarter of a year's records,
            // whose texts would cost more to write and read than the work.
            db.ReadTyped(sql, params, [&](const dao::TypedRow& v) {
                const auto single = [&v](int column) -> std::optional<float> {
                    if (v.isNull(column)) return std::nullopt;
                    return float(v.number(column));
                };
                BatchRetimeRow r;
                r.id = v.whole(0);
                r.date = qint32(v.whole(2));
                if (!v.isNull(3)) r.timing.wholeDay = int(v.whole(3));
                r.timing.duration = single(4);
                r.timing.startTime = single(5);
                r.timing.endTime = single(6);
                r.timing.multiplier = float(v.number(7));
                r.rate = rate(v.text(8));
                rows[v.whole(1)].push_back(r);
            });
            return;
        }
        // Read forward, each column found once.
        dao::Recordset rs = db.OpenRecordset(sql, params, dao::dbOpenForwardOnly);
        const dao::Field id = rs.Fields(QStringLiteral("RecordID")), employee = rs.Fields(QStringLiteral("EmployeeID")),
                         date = rs.Fields(QStringLiteral("RecordDate")), wholeDay = rs.Fields(QStringLiteral("WholeDay")),
                         duration = rs.Fields(QStringLiteral("Duration")), start = rs.Fields(QStringLiteral("StartTime")),
                         end = rs.Fields(QStringLiteral("EndTime")),
                         multiplier = rs.Fields(QStringLiteral("TimeMultiplicator")),
                         hourlyRate = rs.Fields(QStringLiteral("HourlyRate"));
        const auto single = [](const dao::Field& f) -> std::optional<float> {
            const QVariant v = f.Value();
            if (v.isNull()) return std::nullopt;
            return float(v.toDouble());
        };
        for (; !rs.isEOF(); rs.MoveNext()) {
            BatchRetimeRow r;
            r.id = id.toLongLong();
            r.date = date.toInt();
            const QVariant whole = wholeDay.Value();
            if (!whole.isNull()) r.timing.wholeDay = whole.toInt();
            r.timing.duration = single(duration);
            r.timing.startTime = single(start);
            r.timing.endTime = single(end);
            r.timing.multiplier = float(multiplier.toDouble());
            r.rate = rate(hourlyRate.toString());
            rows[employee.toLongLong()].push_back(r);
        }
    };
    if (server) {
        // Each target once, as a list of ids names him.
        std::vector<qint64> distinct = targets;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        dao::ForEachSlice(distinct, kBatchTargetsPerServerRead, read);
    } else {
        dao::ForEachSlice(targets, kBatchIdsPerRead, read);
    }
    // Put in id order here: on the server, ordering a quarter of the year's
    // records in the statement spilled its sort to disk.
    for (auto& [employee, own] : rows)
        std::sort(own.begin(), own.end(), [](const BatchRetimeRow& a, const BatchRetimeRow& b) { return a.id < b.id; });
    return rows;
}

// The target's records that the new schedule re-times.
void BatchRetimeEmployee(qint64 employee, const std::vector<BatchRetimeRow>& rows,
                         const history::WorkSchedule& oldSchedule, const history::WorkSchedule& newSchedule,
                         std::vector<RetimedRecord>& retimed) {
    for (const BatchRetimeRow& r : rows) {
        const int weekday = WeekdayIndex(r.date);
        const std::optional<Retimed> n = RetimeRecord(DayOf(oldSchedule, weekday), DayOf(newSchedule, weekday), r.timing);
        if (!n) continue;
        // The cost follows the new total at the record's own rate.
        const costs::StoredCosts c = costs::StoredCostsOf(r.rate, n->totalDuration);
        retimed.push_back({r.id, employee, *n, r.rate == 0 ? 0 : c.extendedCost});
    }
}

struct BatchEntitlement {
    qint64 id = 0;
    qint64 category = 0;
    float before = 0;
    float after = 0;
};

// Examines every target's eligible entitlements, then writes the revised
// ones; fills the two summaries. The entitlements and the category names
// are read for many targets at once, the revised rows written a batch to
// an UPDATE.
void BatchRescale(dao::Database db, const RunRequest& request, const history::BatchRunSnapshots& snapshots, float newDay,
             RunResult& result) {
    std::map<qint64, std::vector<BatchEntitlement>> eligible;
    dao::ForEachSlice(request.targets, kBatchIdsPerRead, [&](const std::vector<qint64>& slice) {
        QVariantList params;
        const QString in = dao::BindList(slice, params);
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT RecordID, EmployeeID, CategoryID, AnnualEntitlement FROM Entitlements WHERE "
                           "EmployeeID IN (%1) AND Active = 1 AND AnnualEntitlement > 0 ORDER BY RecordID")
                .arg(in),
            params);
        for (; !rs.isEOF(); rs.MoveNext()) {
            BatchEntitlement e;
            e.id = rs.Fields(QStringLiteral("RecordID")).toLongLong();
            e.category = rs.Fields(QStringLiteral("CategoryID")).toLongLong();
            e.before = e.after = float(rs.Fields(QStringLiteral("AnnualEntitlement")).toDouble());
            eligible[rs.Fields(QStringLiteral("EmployeeID")).toLongLong()].push_back(e);
        }
    });
    std::vector<BatchEntitlement> revised, unrevised;
    for (qint64 target : request.targets) {
        const auto rows = eligible.find(target);
        if (rows == eligible.end()) continue;
        const std::optional<history::WorkSchedule> old = snapshots.PreviousSchedule(db, target);
        const float oldDay = old ? old->hoursWorkedDaily : 0.0f;
        for (BatchEntitlement e : rows->second) {
            if (const std::optional<float> days = RescaledEntitlement(e.before, oldDay, newDay)) {
                e.after = *days;
                revised.push_back(e);
            } else {
                unrevised.push_back(e);
            }
        }
    }
    // Three values a row: its id twice and its hours.
    constexpr size_t kRevisedPerUpdate = 300;
    for (size_t first = 0; first < revised.size(); first += kRevisedPerUpdate) {
        const size_t last = std::min(revised.size(), first + kRevisedPerUpdate);
        QString cases;
        QVariantList params;
        std::vector<qint64> ids;
        for (size_t i = first; i < last; ++i) {
            cases += QStringLiteral(" WHEN ? THEN CAST(? AS REAL)");
            params << revised[i].id << batchSingle(revised[i].after);
            ids.push_back(revised[i].id);
        }
        params << QLatin1String(kBatchUpdatesStamp) << request.today;
        const QString in = dao::BindList(ids, params);
        db.Execute(QStringLiteral("UPDATE Entitlements SET AnnualEntitlement = CASE RecordID") + cases +
                       QStringLiteral(" END, ModifiedBy = ?, ModifiedDate = ? WHERE RecordID IN (") + in +
                       QLatin1Char(')'),
                   params);
    }

    // The names of the categories still there, in the user's language.
    std::vector<qint64> categories;
    for (const auto* list : {&revised, &unrevised})
        for (const BatchEntitlement& e : *list) categories.push_back(e.category);
    std::sort(categories.begin(), categories.end());
    categories.erase(std::unique(categories.begin(), categories.end()), categories.end());
    std::map<qint64, QString> names;
    const QString nameColumn =
        gblnEnglish == -1 ? QStringLiteral("CategoryEnglishName") : QStringLiteral("CategoryFrenchName");
    dao::ForEachSlice(categories, kBatchIdsPerRead, [&](const std::vector<qint64>& slice) {
        QVariantList params;
        const QString in = dao::BindList(slice, params);
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT RecordID, %1 AS Name FROM Categories WHERE RecordID IN (%2)").arg(nameColumn, in),
            params);
        for (; !rs.isEOF(); rs.MoveNext()) {
            const QVariant name = rs.Fields(QStringLiteral("Name")).Value();
            names[rs.Fields(QStringLiteral("RecordID")).toLongLong()] = name.isNull() ? QString() : name.toString();
        }
    });

    const QString crlf = QStringLiteral("\r\n");
    const QString tab = QStringLiteral("\t");
    QString lines;
    for (const BatchEntitlement& e : revised)
        if (const auto name = names.find(e.category); name != names.end())
            lines += HoursText(e.before) + tab + HoursText(e.after) + tab + name->second + crlf;
    if (!lines.isEmpty()) result.revisedSummary = RevisedHeader() + crlf + lines;
    lines.clear();
    for (const BatchEntitlement& e : unrevised)
        if (const auto name = names.find(e.category); name != names.end())
            lines += HoursText(e.before) + tab + name->second + crlf;
    if (!lines.isEmpty()) result.unrevisedSummary = UnrevisedHeader() + crlf + lines;
}

void BatchCopyProfile(dao::Database db, const RunRequest& request, const std::vector<qint64>& profile, RunResult& result) {
    const QStringList& columns = ProfileColumns();
    const qint64 mainApprover = profile[1];
    const qint64 backupApprover = profile[2];
    for (qint64 target : request.targets) {
        batchRunStep("Profile", target);
        QStringList sets;
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i) {
            // Nobody becomes his own approver: he keeps his own.
            if ((i == 1 && target == mainApprover) || (i == 2 && target == backupApprover)) continue;
            sets << columns[i] + QStringLiteral(" = ?");
            values << profile[size_t(i)];
        }
        if (target == mainApprover || target == backupApprover) result.keptApprover << EmployeeName(db, target);
        sets << QStringLiteral("ModifiedBy = ?") << QStringLiteral("ModifiedDate = ?");
        values << QLatin1String(kBatchUpdatesStamp) << request.today << target;
        db.Execute(QStringLiteral("UPDATE Employees SET ") + sets.join(QStringLiteral(", ")) +
                       QStringLiteral(" WHERE RecordID = ?"),
                   values);
        if (db.RecordsAffected() == 0) dao::raise(dao::errNoCurrentRecord);
    }
}

// The schedule written to a batch of targets by one UPDATE: every target
// takes the same values. `reached` hears of each target before the write.
void BatchCopySchedule(dao::Database db, const RunRequest& request, const history::WorkSchedule& schedule,
                       const std::function<void(qint64 target)>& reached) {
    QStringList sets;
    for (const QString& column : history::ScheduleColumns()) sets << column + QStringLiteral(" = ?");
    sets << QStringLiteral("ModifiedBy = ?") << QStringLiteral("ModifiedDate = ?");
    QVariantList values;
    for (float v : ScheduleValues(schedule)) values << batchSingle(v);
    values << QLatin1String(kBatchUpdatesStamp) << request.today;
    // 38 values and the targets' ids.
    constexpr size_t kTargetsPerUpdate = 900;
    dao::ForEachSlice(request.targets, kTargetsPerUpdate, [&](const std::vector<qint64>& slice) {
        for (qint64 target : slice) {
            reached(target);
            batchRunStep("Schedule", target);
        }
        reached(slice.front());
        QVariantList params = values;
        const QString in = dao::BindList(slice, params);
        db.Execute(QStringLiteral("UPDATE Employees SET ") + sets.join(QStringLiteral(", ")) +
                       QStringLiteral(" WHERE RecordID IN (") + in + QLatin1Char(')'),
                   params);
        const std::set<qint64> distinct(slice.begin(), slice.end());
        if (db.RecordsAffected() == qint64(distinct.size())) return;
        // The first target without a row names the failure.
        QVariantList found;
        const QString again = dao::BindList(slice, found);
        std::set<qint64> present;
        for (dao::Recordset rs = db.OpenRecordset(
                 QStringLiteral("SELECT RecordID FROM Employees WHERE RecordID IN (") + again + QLatin1Char(')'), found);
             !rs.isEOF(); rs.MoveNext())
            present.insert(rs.Fields(QStringLiteral("RecordID")).toLongLong());
        for (qint64 target : slice)
            if (!present.count(target)) {
                reached(target);
                break;
            }
        dao::raise(dao::errNoCurrentRecord);
    });
}

} // namespace

void setRunStepHook(RunStepHook hook) { batchRunStepHook() = std::move(hook); }

const QStringList& ProfileColumns() {
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("IsAuthorizedToApprove"), QStringLiteral("AttendanceApprovedBy_Main"),
                      QStringLiteral("AttendanceApprovedBy_Backup"), QStringLiteral("AccessToRestrictedCategory")};
        for (const char* level : {"Group", "Department", "Organization", "Global", "Self"})
            for (const char* right : {"Read", "Create", "Modify"})
                c << QLatin1String(level) + QStringLiteral("Level") + QLatin1String(right);
        for (const char* module : {"Organizations", "Departments", "Groups", "Categories", "Entitlements", "Employees"})
            c << QStringLiteral("AccessTo") + QLatin1String(module) + QStringLiteral("Module");
        c << QStringLiteral("CanGenerateReports") << QStringLiteral("CanViewComments");
        return c;
    }();
    return columns;
}

std::optional<std::vector<qint64>> ReadTemplateProfile(dao::Database db, qint64 templateId) {
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT %1 FROM Employees WHERE RecordID = ?").arg(ProfileColumns().join(QStringLiteral(", "))),
        {templateId});
    if (rs.isEOF()) return std::nullopt;
    std::vector<qint64> values;
    for (const QString& column : ProfileColumns()) values.push_back(rs.Fields(column).toLongLong());
    return values;
}

std::array<float, 36> ScheduleValues(const history::WorkSchedule& s) {
    std::array<float, 36> v{};
    size_t i = 0;
    for (int day = 0; day < 7; ++day) v[i++] = s.hoursWorked[size_t(day)];
    for (int day : {1, 2, 3, 4, 5, 6, 0}) {
        v[i++] = s.firstHalfStart[size_t(day)];
        v[i++] = s.firstHalfEnd[size_t(day)];
        v[i++] = s.secondHalfStart[size_t(day)];
        v[i++] = s.secondHalfEnd[size_t(day)];
    }
    v[i] = s.hoursWorkedDaily;
    return v;
}

history::WorkSchedule ScheduleFromValues(const std::array<float, 36>& v) {
    history::WorkSchedule s;
    size_t i = 0;
    for (int day = 0; day < 7; ++day) s.hoursWorked[size_t(day)] = v[i++];
    for (int day : {1, 2, 3, 4, 5, 6, 0}) {
        s.firstHalfStart[size_t(day)] = v[i++];
        s.firstHalfEnd[size_t(day)] = v[i++];
        s.secondHalfStart[size_t(day)] = v[i++];
        s.secondHalfEnd[size_t(day)] = v[i++];
    }
    s.hoursWorkedDaily = v[i];
    return s;
}

std::optional<history::WorkSchedule> ReadTemplateSchedule(dao::Database db, qint64 templateId) {
    const QStringList& columns = history::ScheduleColumns();
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT %1 FROM Employees WHERE RecordID = ?").arg(columns.join(QStringLiteral(", "))),
        {templateId});
    if (rs.isEOF()) return std::nullopt;
    std::array<float, 36> values{};
    for (int i = 0; i < 36; ++i) values[size_t(i)] = float(rs.Fields(columns[i]).toDouble());
    return ScheduleFromValues(values);
}

int CountLiveRecords(dao::Database db, const std::vector<qint64>& targets) {
    // In slices: the file engine takes at most 999 bound values a statement.
    constexpr size_t kCountSlice = 500;
    int count = 0;
    for (size_t from = 0; from < targets.size(); from += kCountSlice) {
        const std::vector<qint64> slice(targets.begin() + qsizetype(from),
                                        targets.begin() + qsizetype(std::min(targets.size(), from + kCountSlice)));
        QVariantList params;
        const QString marks = dao::BindList(slice, params);
        count += db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE CancelledDate = 0 AND EmployeeID IN (") +
                               marks + QLatin1Char(')'),
                           params)
                     .toInt();
    }
    return count;
}

Refusal BatchRefusal(dao::Database db, qint32 userId, qint16 fiscalYear) {
    dao::Recordset user = db.OpenRecordset(
        QStringLiteral("SELECT FiscalYear, LoginID, DeactivatedDate, AccessToEmployeesModule FROM Employees "
                       "WHERE RecordID = ?"),
        {userId});
    if (user.isEOF() || user.Fields(QStringLiteral("FiscalYear")).toInt() != 0 ||
        user.Fields(QStringLiteral("LoginID")).toString().toUpper() != QLatin1String("ADMIN") ||
        gsUserName != QLatin1String("ADMIN"))
        return Refusal::NotAdministrator;
    if (user.Fields(QStringLiteral("AccessToEmployeesModule")).toInt() != 1) return Refusal::NoEmployeesRight;
    const QVariant closed = db.Scalar(QStringLiteral("SELECT ClosedDate FROM FiscalYears WHERE RecordID = ?"), {fiscalYear});
    if (closed.isNull() || closed.toInt() != 0) return Refusal::YearClosed;
    return Refusal::None;
}

std::optional<RunAnswers> AskRunQuestions(dao::Database db, const RunRequest& request,
                                          const std::function<qint32()>& askEffectiveDate) {
    auto readable = [](auto read) {
        try {
            return read();
        } catch (const dao::DaoError& e) {
            // A template that could not be read is not a missing one.
            if (dao::isRetryable(e.number())) throw;
            return decltype(read())();
        }
    };
    auto stop = [](const Message& m) {
        ShowMessage(m.title, m.text, 0, 0);
        return std::nullopt;
    };
    if (request.profile && !readable([&] { return ReadTemplateProfile(db, request.templateId); }))
        return stop(ProfileTemplateMissing());
    RunAnswers answers;
    if (!request.schedule) return answers;
    const std::optional<history::WorkSchedule> schedule =
        readable([&] { return ReadTemplateSchedule(db, request.templateId); });
    if (!schedule) return stop(ScheduleTemplateMissing());

    if (schedule->hoursWorkedDaily == 0) {
        const Message notice = EntitlementNotice();
        gblnOutlineMessage = -1;
        ShowMessage(notice.title, notice.text, 0, 2);
        gblnOutlineMessage = 0;
    }
    if (CountLiveRecords(db, request.targets) > 0) {
        gblnScheduleChangeDate = -1;
        glEffectiveDate = request.fiscalYearStart;
        qint32 date = askEffectiveDate();
        gblnScheduleChangeDate = 0;
        if (date == 0) {
            const Message q = NoDateQuestion();
            gsMessageTitle = q.title;
            gsMessageText = q.text;
            ShowMessageBox(gsMessageText, gsMessageTitle, 13, 0, NoDateCaption(0), NoDateCaption(1), NoDateCaption(2));
            if (giMessageResult == 8) date = request.fiscalYearStart;
            else if (giMessageResult == 9) date = request.today;
        }
        glEffectiveDate = date;
        answers.effectiveDate = date;
    } else {
        answers.targetsHadNoRecords = true;
    }
    if (schedule->hoursWorkedDaily != 0) {
        const Message q = RescaleQuestion();
        gblnOutlineMessage = -1;
        const int answer = ShowMessage(q.title, q.text, gblnEnglish == -1 ? 4 : 9, 2);
        gblnOutlineMessage = 0;
        answers.rescale = answer != 7;
    }
    return answers;
}

void WriteRunSteps(dao::Database db, const RunRequest& request, const RunAnswers& answers, RunResult& result,
                   const RetimeRuns& runs) {
    std::optional<std::vector<qint64>> profile;
    std::optional<history::WorkSchedule> schedule;
    if ((request.profile && !(profile = ReadTemplateProfile(db, request.templateId))) ||
        (request.schedule && !(schedule = ReadTemplateSchedule(db, request.templateId)))) {
        result.outcome = RunResult::Outcome::TemplateMissing;
        return;
    }
    // The template's approvers are copied as they stand now.
    if (profile)
        if (auto inactive = employees::FindInactiveApprover(db, request.fiscalYear, qint32((*profile)[1]),
                                                            qint32((*profile)[2]))) {
            result.outcome = RunResult::Outcome::ApproverInactive;
            result.inactiveApprover = inactive->name;
            return;
        }
    // The targets as their rows stand now: one deactivated at another
    // workstation since the window listed him is not written into.
    dao::ForEachSlice(request.targets, kBatchIdsPerRead, [&](const std::vector<qint64>& slice) {
        QVariantList params;
        const QString in = dao::BindList(slice, params);
        params << request.fiscalYear;
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT FirstName, FamilyName FROM Employees WHERE RecordID IN (%1) AND "
                           "(DeactivatedDate <> 0 OR FiscalYear <> ?) ORDER BY FamilyName, FirstName, RecordID")
                .arg(in),
            params);
        for (; !rs.isEOF(); rs.MoveNext())
            result.changedTargets << BatchNameOf(rs);
    });
    if (!result.changedTargets.isEmpty()) {
        result.outcome = RunResult::Outcome::TargetsChanged;
        return;
    }
    // Records given to the targets since the questions would keep the old
    // schedule's timing, the user never asked from when the new one holds.
    if (schedule && answers.targetsHadNoRecords && CountLiveRecords(db, request.targets) > 0) {
        result.outcome = RunResult::Outcome::RecordsAdded;
        return;
    }
    // Each step walks the targets; failedTarget names the one a failure stops at.
    auto each = [&](const std::function<void(qint64)>& step) {
        for (qint64 target : request.targets) {
            result.failedTarget = target;
            step(target);
        }
        result.failedTarget = 0;
    };
    // One snapshot per target, every one before the first change.
    const auto reached = [&result](qint64 target) { result.failedTarget = target; };
    history::BatchRunSnapshots snapshots;
    const history::SnapshotOutcome taken = snapshots.TakeAll(db, request.targets, reached);
    if (!taken.ok()) throw dao::DaoError(taken.errorNumber, taken.errorDescription);
    result.failedTarget = 0;
    if (!request.targets.empty()) result.firstSnapshot = snapshots.SnapshotOf(request.targets.front());
    RunRequest one = request;
    if (profile)
        each([&](qint64 target) {
            one.targets = {target};
            BatchCopyProfile(db, one, *profile, result);
        });
    if (schedule) {
        BatchCopySchedule(db, request, *schedule, reached);
        result.failedTarget = 0;
    }
    employeeslist::EmployeesListToBeReloaded(db, request.fiscalYear);
    // The schedules from before the run, for the re-timing and the rescale.
    if (schedule && (answers.effectiveDate > 0 || answers.rescale)) snapshots.ReadPreviousSchedules(db);
    if (schedule && answers.effectiveDate > 0) {
        // Every target's records read in a few statements, re-timed here and
        // written a batch to an UPDATE.
        const auto rows = BatchRetimeRows(db, request.targets, answers.effectiveDate);
        std::vector<RetimedRecord> retimed;
        std::set<qint64> done;
        each([&](qint64 target) {
            batchRunStep("Retime", target);
            if (!done.insert(target).second) return;
            const auto own = rows.find(target);
            if (own == rows.end()) return;
            if (const std::optional<history::WorkSchedule> old = snapshots.PreviousSchedule(db, target))
                BatchRetimeEmployee(target, own->second, *old, *schedule, retimed);
        });
        WriteRetimedRecords(db, retimed, request.today, reached, runs);
        result.failedTarget = 0;
        result.retimedRecords += int(retimed.size());
    }
    if (schedule && answers.rescale && schedule->hoursWorkedDaily != 0)
        BatchRescale(db, request, snapshots, schedule->hoursWorkedDaily, result);
}

RunResult WriteRun(dao::Database db, const RunRequest& request, const RunAnswers& answers) {
    RunResult result;
    try {
        dao::Transaction transaction(db);
        result.refusal = BatchRefusal(db, request.userId, request.fiscalYear);
        if (result.refusal != Refusal::None) {
            result.outcome = RunResult::Outcome::Refused;
            return result;
        }
        WriteRunSteps(db, request, answers, result);
        if (result.outcome != RunResult::Outcome::Done) return result;
        lostanswer::Commit(transaction, db, employees::EmployeeSnapshotIsThere(result.firstSnapshot));
    } catch (const lostanswer::Settled& settled) {
        // Read back: done as written, or failed as the database tells.
        // The rest of the result is kept: the run may be found written later.
        if (settled.found() != lostanswer::Found::Saved) {
            result.outcome = RunResult::Outcome::Failed;
            result.errorText = settled.text();
            result.outcomeUnknown = settled.found() == lostanswer::Found::Unknown;
        }
        result.lostAnswer.emplace(settled);
    } catch (const dao::DaoError& e) {
        const qint64 target = result.failedTarget;
        result = RunResult();
        result.outcome = RunResult::Outcome::Failed;
        result.errorText = e.text();
        result.failedTarget = target;
        result.outcomeUnknown = dao::isOutcomeUnknown(e.number());
    }
    return result;
}

QString EmployeeName(dao::Database db, qint64 employee) {
    dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT FirstName, FamilyName FROM Employees WHERE RecordID = ?"), {employee});
    return rs.isEOF() ? QString() : BatchNameOf(rs);
}

} // namespace batch
