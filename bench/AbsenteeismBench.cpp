// The global absenteeism report by date and the global absenteeism cost
// report over the whole generated year with every regular category chosen,
// each built into the report window's grid on the database file and on the
// database server, beside its floor: the one statement that reads the same
// rows in the report's order. Goal: each report within 1.5 times its floor
// on each engine, and the whole process under 300 MB (maxRSS_MB; the
// floor's own statement holds every row at once, so reportRSS_MB gives the
// peak while the report alone is built). The program's readings are the
// OneStatement ones: the report by date over the whole period (a month to
// a statement on the file), the cost report over the whole scope (on the
// file 50 employees to a statement, on the server one statement). One
// statement per day (PerDay) and one per rated employee (PerEmployee),
// which the program no longer uses, are shown beside them.
#include "BenchSupport.h"
#include "ScriptedReports.h"

#include "reports/AbsenteeismReports.h"
#include "reports/ReportRun.h"
#include "reports/frmReports.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace reports;

// The regular categories of the generated year (the first five), as the
// picker's every-regular-category answer binds them.
QString regularMarks(const bench::GeneratedOrganisation& g, QVariantList& params) {
    QStringList marks;
    for (size_t i = 0; i < 5 && i < g.categories.size(); ++i) {
        marks << QStringLiteral("?");
        params << g.categories[i];
    }
    return marks.join(QStringLiteral(", "));
}

// The floor: the report's rows in one statement, each field touched.
double floorMs(dao::Database db, bool cost, const bench::GeneratedOrganisation& g) {
    QVariantList params;
    QString sql;
    const QString names = QStringLiteral(
        "Employees_List.OrgEnglishName COLLATE LOCALE, Employees_List.DeptEnglishName COLLATE LOCALE, "
        "Employees_List.GroupEnglishName COLLATE LOCALE, Employees_List.FamilyName COLLATE LOCALE, "
        "Employees_List.FirstName COLLATE LOCALE");
    if (cost) {
        params << g.fiscalYear << g.firstDay << g.lastDay;
        sql = QStringLiteral(
                  "SELECT Employees_List.EmplID, Employees_List.FamilyName, Employees_List.FirstName, "
                  "Employees_List.EMail, Employees_List.HourlyRate, Attendance.RecordDate, Attendance.StartTime, "
                  "Attendance.EndTime, Attendance.TotalDuration, Attendance.Justified, Attendance.Submitted, "
                  "Categories.CategoryEnglishName, Categories.Restricted FROM Employees_List INNER JOIN Attendance "
                  "ON Attendance.EmployeeID = Employees_List.EmplID INNER JOIN Categories ON Attendance.CategoryID "
                  "= Categories.RecordID WHERE Employees_List.FiscalYear = ? AND Employees_List.HourlyRate > 0 AND "
                  "Attendance.RecordDate BETWEEN ? AND ? AND Categories.TimeBankRelated = 0 AND "
                  "Attendance.CancelledDate = 0 AND Attendance.CategoryID IN (") +
              regularMarks(g, params) + QStringLiteral(") ORDER BY ") + names +
              QStringLiteral(", Employees_List.EmplID, Attendance.RecordDate, Attendance.StartTime, "
                             "Attendance.RecordID");
    } else {
        params << g.firstDay << g.lastDay;
        sql = QStringLiteral(
                  "SELECT Attendance.RecordDate, Attendance.StartTime, Attendance.EndTime, Attendance.TotalDuration, "
                  "Categories.Restricted, Employees_List.OrgEnglishName AS Org, Employees_List.DeptEnglishName AS "
                  "Dept, Employees_List.GroupEnglishName AS Grp, Employees_List.FamilyName, Employees_List.FirstName, "
                  "Categories.CategoryEnglishName AS Catg FROM Attendance INNER JOIN Employees_List ON "
                  "Attendance.EmployeeID = Employees_List.EmplID INNER JOIN Categories ON Attendance.CategoryID = "
                  "Categories.RecordID WHERE Attendance.RecordDate BETWEEN ? AND ? AND Attendance.CancelledDate = 0 "
                  "AND Attendance.Submitted = 0 AND Attendance.CategoryID IN (") +
              regularMarks(g, params) + QStringLiteral(") ORDER BY Attendance.RecordDate, ") + names +
              QStringLiteral(", Attendance.RecordID");
    }
    return bench::TouchEveryFieldMs(db, sql, params);
}

// The peak resident size since the last reset (Linux: VmHWM, reset by
// writing 5 to clear_refs); 0 where it cannot be read.
void resetPeakRss() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

double peakRssMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

enum class Reading { PerUnit, OneStatement };

void BM_Absenteeism(benchmark::State& state, const bench::GeneratedDatabase& data, bool cost, Reading reading) {
    bench::ScriptedReports program(data);
    for (auto _ : state) {
        const auto window = program.openGlobal(
            cost ? QStringLiteral("ABSENTEEISM COST GLOBAL") : QStringLiteral("ABSENTEEISM REPORT GLOBAL"), true, true);
        resetPeakRss();
        const double ms = bench::TimedMs(state, [&] {
            if (cost)
                RunListReport(*window, AbsenteeismCostReport(ListScope::Global), ListScope::Global,
                              reading == Reading::PerUnit ? RecordReading::PerEmployee : RecordReading::WholeScope);
            else
                RunAbsenteeismByDate(*window, ListScope::Global,
                                     reading == Reading::PerUnit ? DayReading::PerDay : DayReading::WholePeriod);
        });
        state.counters["reportRSS_MB"] = peakRssMB();
        const double floor = floorMs(window->datAbsence.database(), cost, data.organisation);
        bench::CountReportAndClose(state, *window, ms, floor);
    }
}

[[maybe_unused]] const bool registeredAbsenteeism = [] {
    for (const auto& [cost, name] : {std::pair{false, "ByDate"}, std::pair{true, "Cost"}})
        for (const auto& [reading, how] : {std::pair{Reading::PerUnit, cost ? "PerEmployee" : "PerDay"},
                                           std::pair{Reading::OneStatement, "OneStatement"}})
            bench::OnBothEnginesOnce(std::string("BM_Absenteeism/") + name + '/' + how, BM_Absenteeism, cost, reading);
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
