// The content of two printed documents for the generated organisation, each
// beside the single statement that reads the same rows (its floor), and the
// drawing of the preparation report to PDF in pages per second.
//   - the request-for-leave form of one employee with 20 categories chosen;
//   - the new fiscal year preparation report with everything kept.
// On the database file and on the database server.
#include "BenchSupport.h"

#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "fiscal/FiscalYearReports.h"
#include "fiscal/WizardEntitlements.h"
#include "fiscal/WizardLists.h"
#include "reports/PrintedCalendar.h"
#include "ui/PrintSurface.h"
#include "ui/Prompter.h"

#include <QDir>

namespace {

constexpr int kChosenCategories = 20;

// The generated organisation with enough categories to choose 20, each
// monitored one with an entitlement for the employee of the form.
struct Fixture {
    bench::GeneratedDatabase data;
    QString prepared;
    QTemporaryDir home;
    std::vector<qint32> chosen;
    qint32 employee = 0;

    explicit Fixture(const bench::GeneratedDatabase& generated) {
        data = generated;
        setProgramFolder(home.path());
        const auto& g = data.organisation;
        employee = g.employees[g.employees.size() / 2];
        prepared = bench::PreparedCopy(data, data.file, QStringLiteral("Printing-"), [&g](dao::Database db) {
            dao::Transaction transaction(db);
            for (int i = int(g.categories.size()); i < kChosenCategories; ++i)
                db.Execute(QStringLiteral("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, "
                                          "RequiresMonitoring, Active) VALUES (?, ?, ?, 1, 1)"),
                           {g.fiscalYear, QStringLiteral("Extra %1").arg(i), QStringLiteral("Extra %1").arg(i)});
            db.Execute(QStringLiteral("UPDATE Categories SET RequiresMonitoring = 1 WHERE FiscalYear = ?"), {g.fiscalYear});
            transaction.Commit();
        });
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = bench::OpenGenerated(ws, data, true, prepared);
        for (auto rs = db.OpenRecordset(QStringLiteral("SELECT RecordID FROM Categories WHERE FiscalYear = ? ORDER BY RecordID"),
                                        {g.fiscalYear});
             !rs.isEOF() && int(chosen.size()) < kChosenCategories; rs.MoveNext())
            chosen.push_back(rs.Fields(QStringLiteral("RecordID")).toInt());
        ws.Close();
    }
};

void BM_RequestFormContent(benchmark::State& state, const bench::GeneratedDatabase& data) {
    const Fixture& f = bench::FixtureOf<Fixture>(data);
    bench::TimeReading(state, f.data, f.prepared, [&f](dao::Database db) {
        double total = 0;
        for (const auto& c : printing::ReadRequestCategories(db, f.employee, f.chosen, true))
            total += printing::RequestFigures(c, 7.5f).size() + double(c.used);
        return total;
    });
}
BENCHMARK_ON_BOTH_ENGINES(BM_RequestFormContent, ->Unit(benchmark::kMillisecond));

// The same figures in one statement: the chosen categories with their
// entitlement and the sum of their effective records.
void BM_RequestFormFloor(benchmark::State& state, const bench::GeneratedDatabase& data) {
    const Fixture& f = bench::FixtureOf<Fixture>(data);
    QVariantList params{f.employee, f.employee};
    QStringList marks;
    for (qint32 id : f.chosen) {
        marks << QStringLiteral("?");
        params << id;
    }
    const QString sql =
        QStringLiteral("SELECT c.RecordID, c.CategoryEnglishName, c.RequiresMonitoring, n.AnnualEntitlement, n.CarriedOver, "
                       "u.Used FROM Categories c LEFT JOIN Entitlements n ON n.CategoryID = c.RecordID AND n.EmployeeID = ? "
                       "LEFT JOIN (SELECT CategoryID, SUM(TotalDuration) AS Used FROM Attendance WHERE EmployeeID = ? AND "
                       "CancelledDate = 0 AND Submitted = 0 GROUP BY CategoryID) AS u ON u.CategoryID = c.RecordID "
                       "WHERE c.RecordID IN (%1) ORDER BY c.CategoryEnglishName, c.RecordID")
            .arg(marks.join(QStringLiteral(", ")));
    bench::TimeReading(state, f.data, f.prepared, [&](dao::Database db) {
        return bench::SumOfColumn(db, sql, params, QStringLiteral("Used"));
    });
}
BENCHMARK_ON_BOTH_ENGINES(BM_RequestFormFloor, ->Unit(benchmark::kMillisecond));

std::vector<fiscal::PrintedItem> printed(const fiscal::TickList& list) {
    std::vector<fiscal::PrintedItem> items;
    items.reserve(list.size());
    for (const fiscal::ListItem& i : list) items.push_back({i.text, i.ticked});
    return items;
}

// What the wizard's lists and grid hold at step 8 when everything is kept,
// as the report reads them.
fiscal::PreparationReport KeepEverything(dao::Database db, qint16 year) {
    fiscal::PreparationReport report;
    report.displayedYear = QStringLiteral("2004");
    report.newYear = QStringLiteral("2005");
    const fiscal::TickList organizations = fiscal::LoadOrganizations(db, year);
    const fiscal::TickList departments = fiscal::LoadDepartments(db, organizations);
    report.organizations = printed(organizations);
    report.departments = printed(departments);
    report.groups = printed(fiscal::LoadGroups(db, departments));
    report.employees = printed(fiscal::LoadEmployees(db, year, {}, {}, {}));
    report.categories = printed(fiscal::LoadCategories(db, year));
    const std::vector<fiscal::GridRow> rows = fiscal::LoadWorkRows(db, year, {});
    report.entitlements.reserve(rows.size());
    for (const fiscal::GridRow& row : rows) {
        const fiscal::HoursMinutes shown = fiscal::SplitHours(row.work.entitlement);
        report.entitlements.push_back({row.deptOrg, row.employee, row.category, QString::number(shown.hours),
                                       QString::number(shown.minutes), row.work.active == 0});
    }
    return report;
}

void BM_PreparationReportContent(benchmark::State& state, const bench::GeneratedDatabase& data) {
    const Fixture& f = bench::FixtureOf<Fixture>(data);
    const qint16 year = f.data.organisation.fiscalYear;
    bench::TimeReading(state, f.data, f.prepared,
                       [year](dao::Database db) { return KeepEverything(db, year).entitlements.size(); });
}
BENCHMARK_ON_BOTH_ENGINES(BM_PreparationReportContent, ->Unit(benchmark::kMillisecond));

// The rows the report reads most of: the employees and the entitlements,
// each by its one statement.
void BM_PreparationReportFloor(benchmark::State& state, const bench::GeneratedDatabase& data) {
    const Fixture& f = bench::FixtureOf<Fixture>(data);
    const qint16 year = f.data.organisation.fiscalYear;
    bench::TimeReading(state, f.data, f.prepared, [year](dao::Database db) {
        return bench::SumOfColumn(db, fiscal::EmployeeListStatement(), {year}, QStringLiteral("RecordID")) +
               bench::SumOfColumn(db, fiscal::WorkRowsStatement(), {year}, QStringLiteral("AnnualEntitlement"));
    });
}
BENCHMARK_ON_BOTH_ENGINES(BM_PreparationReportFloor, ->Unit(benchmark::kMillisecond));

// Drawing the whole preparation report to a PDF file.
void BM_PreparationReportToPdf(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = bench::OpenGenerated(ws, f.data, false, f.prepared);
    const fiscal::PreparationReport report = KeepEverything(db, f.data.organisation.fiscalYear);
    QTemporaryDir out;
    ui::ScriptedPrompter prompter;
    ui::setPrompter(&prompter);
    double pages = 0;
    for (auto _ : state) {
        prompter.answerPrintToPdf(QDir(out.path()).filePath(QStringLiteral("report.pdf")));
        auto surface = ui::PrintSurface::Open();
        pages += fiscal::DrawPreparationReport(*surface, report, true);
    }
    ui::setPrompter(nullptr);
    state.counters["pages"] = pages / double(state.iterations());
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    ws.Close();
}
BENCHMARK_ON_BOTH_ENGINES(BM_PreparationReportToPdf, ->Unit(benchmark::kSecond)->Iterations(1));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
