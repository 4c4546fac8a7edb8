/*
 * Fills a main database with the rows of an invented organisation, in a local file or on a
 * PostgreSQL server, and runs the benchmarks that read it. Both ways work under a temporary name
 * and take the final name last, so finding the final name means the fill had finished and its ids
 * can be read back instead. Filling and reading back return the same structure, with ids in
 * insertion order, because callers pick employees and categories by position. Server databases are
 * created, dropped and renamed from a separate maintenance connection. Setups and cleanups wait in
 * two lists until the run starts and ends.
 */
#include "OrganisationGenerator.h"

#include "core/Environment.h"
#include "core/InstallationSettings.h"
#include "db/DatabaseSchema.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <random>

namespace bench {

namespace {

// Raised whenever the generated rows change.
constexpr int kGeneratorVersion = 5;

// Table and column names are joined into the statement and the values are bound, so `values` must
// follow the order and number of `columns`. The id comes from the same connection straight after
// the insert.
qint32 insert(dao::Database db, const QString& table, const QStringList& columns, const QVariantList& values) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")),
                                                                     marks.join(QStringLiteral(", "))),
               values);
    return qint32(db.LastInsertId());
}

// Attendance rows go in batches of several rows per statement.
class AttendanceWriter {
public:
    explicit AttendanceWriter(dao::Database db) : db_(db) {}
    // Rows still waiting are not written on destruction, so the owner must call flush() after the
    // last add().
    ~AttendanceWriter() = default;
    void add(const QVariantList& row) {
        // Appends the row's values one by one, not as a nested list. A row must carry 24 values in
        // the column order of flush().
        params_ += row;
        if (++rows_ == kBatch) flush();
    }
    // Writes the waiting rows, be it a full batch or a remainder. With 3 employees of 250 rows, 18
    // batches take 720 rows and the closing call writes the last 30.
    void flush() {
        // Without rows the statement would end at VALUES, which is not valid SQL. This happens
        // when the total is a multiple of 40, as with the default 500,000.
        if (rows_ == 0) return;
        QStringList tuples;
        // One mark for each of the 24 columns named below; a new column needs a mark here, a value
        // in add()'s caller and a new look at the batch size.
        const QString tuple =
            QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < rows_; ++i) tuples << tuple;
        db_.Execute(QStringLiteral("INSERT INTO Attendance (FiscalYear, EmployeeID, GroupID, DepartmentID, "
                                   "OrganizationID, CategoryID, RecordDate, Duration, StartTime, EndTime, "
                                   "TotalDuration, WholeDay, Submitted, SubmittedBy, CancelledDate, "
                                   "SubmittedDateTime, RequestStatus, ApprovedDateTime, ApprovedBy, DeniedDateTime, "
                                   "DeniedBy, CancelledBy, EnteredBy, EnteredDate) VALUES ") +
                        tuples.join(QStringLiteral(", ")),
                    params_);
        // Values and row count are reset together, keeping params_ at 24 values per counted row.
        params_.clear();
        rows_ = 0;
    }

private:
    // One more row adds 24 bound parameters, and databases cap how many a statement may have; 960
    // stays under 999, long SQLite's default limit.
    static constexpr int kBatch = 40;  // 24 columns: 960 parameters
    dao::Database db_;
    QVariantList params_;
    int rows_ = 0;
};

}  // namespace

// Parents are inserted before children, because the children store the ids just returned. The rows
// depend on the order of the draws: one draw more or less from `random` shifts what follows, and
// the generator version must then be raised.
GeneratedOrganisation FillOrganisation(dao::Database db, const GeneratorOptions& o) {
    GeneratedOrganisation g;
    // The C++ standard fixes this engine's output but not that of the distribution classes, so the
    // code takes remainders of raw draws to get the same rows with different standard libraries.
    std::mt19937 random(o.seed);
    // Uses up one draw whatever the answer; chance(6) is true for the remainders 0 to 5.
    auto chance = [&random](int percent) { return int(random() % 100) < percent; };
    g.firstDay = dayNumber(QDate(2004, 1, 1));
    g.lastDay = dayNumber(QDate(2004, 12, 31));

    dao::Transaction transaction(db);
    g.fiscalYear = qint16(insert(db, QStringLiteral("FiscalYears"),
                                 {"FiscalYearName", "CommencingDate", "EndingDate", "ClosedDate", "ReloadEmployeesList"},
                                 {QStringLiteral("2004"), g.firstDay, g.lastDay, 0, 1}));
    g.organization = qint16(insert(db, QStringLiteral("Organizations"),
                                   {"FiscalYear", "OrganizationEnglishName", "OrganizationFrenchName", "Active"},
                                   {g.fiscalYear, QStringLiteral("Generated"), QStringLiteral("Générée"), 1}));
    // The system categories carry the program's own system names (the
    // name itself); Training is an ordinary, removable one.
    // Vacation, sick and personal time carry entitlements (monitored).
    struct Cat { const char* en; bool system; const char* colour; int timeBank; int monitored; };
    // The order is relied on below by index: 0 to 2 get entitlements, 0 to 4 are drawn for
    // ordinary absences and 5 to 8 for time-bank rows. A category put in between would shift those
    // ranges.
    const Cat cats[] = {{"Vacation", true, "12632256", 0, 1},       {"Sick", true, "255", 0, 1},
                        {"Personal time", true, "65280", 0, 1},     {"Doctor appointments", true, "16711680", 0, 0},
                        {"Training", false, "8421504", 0, 0},       {"Time accumulated", true, "", 1, 0},
                        {"Time claimed", true, "", 1, 0},           {"Time paid", true, "", 1, 0},
                        {"Time borrowed", true, "", 1, 0}};
    for (const Cat& c : cats)
        g.categories.push_back(insert(db, QStringLiteral("Categories"),
                                      {"FiscalYear", "CategoryEnglishName", "CategoryFrenchName", "SystemName",
                                       "CategoryColorCode", "TimeBankRelated", "Active", "IsPublic", "Restricted",
                                       "RequiresMonitoring"},
                                      {g.fiscalYear, QString::fromLatin1(c.en), QString::fromLatin1(c.en),
                                       QString::fromLatin1(c.system ? c.en : ""), QString::fromLatin1(c.colour),
                                       c.timeBank, 1, 1, 0, c.monitored}));
    for (int d = 0; d < o.departments; ++d) {
        const qint32 dept = insert(db, QStringLiteral("Departments"),
                                   {"FiscalYear", "OrganizationID", "DepartmentEnglishName", "DepartmentFrenchName", "Active"},
                                   {g.fiscalYear, g.organization, QStringLiteral("Department %1").arg(d + 1),
                                    QStringLiteral("Département %1").arg(d + 1), 1});
        g.departments.push_back(dept);
        // The department is linked to each of the nine categories, which makes 180 links for 20
        // departments.
        for (qint32 cat : g.categories)
            insert(db, QStringLiteral("CategoriesDepartments"), {"FiscalYear", "CategoryID", "DepartmentID", "IsUsed"},
                   {g.fiscalYear, cat, dept, 1});
        // Groups are stored department by department, so a group's index divided by the groups per
        // department gives its department's index.
        for (int k = 0; k < o.groupsPerDepartment; ++k)
            g.groups.push_back(insert(db, QStringLiteral("Groups"),
                                      {"FiscalYear", "OrganizationID", "DepartmentID", "GroupEnglishName",
                                       "GroupFrenchName", "Active"},
                                      {g.fiscalYear, g.organization, dept, QStringLiteral("Group %1-%2").arg(d + 1).arg(k + 1),
                                       QStringLiteral("Groupe %1-%2").arg(d + 1).arg(k + 1), 1}));
    }
    for (const QDate& h : {QDate(2004, 1, 1), QDate(2004, 4, 9), QDate(2004, 5, 24), QDate(2004, 7, 1),
                           QDate(2004, 9, 6), QDate(2004, 10, 11), QDate(2004, 12, 25)})
        insert(db, QStringLiteral("Holidays"), {"HolidayDate", "HolidayName", "CancelledDate"},
               {dayNumber(h), QStringLiteral("Holiday"), 0});

    // What the requests and cancellations carry comes from a generator of
    // its own, so the rows drawn from the first stay as they were.
    std::mt19937 requests(o.seed + 1);
    // Called on some branches only, so how far this generator advances depends on the row;
    // `random` is not touched by it.
    auto requestChance = [&requests](int percent) { return int(requests() % 100) < percent; };
    AttendanceWriter writer(db);
    // Both ends count, and 2004 is a leap year: 366 days.
    const int days = g.lastDay - g.firstDay + 1;
    for (int e = 0; e < o.employees; ++e) {
        // Employees are dealt round the groups in turn, so at least one group must exist. With 100
        // groups in fives, employee 107 gets group index 7 and department index 1.
        const size_t groupIndex = size_t(e) % g.groups.size();
        const qint32 grp = g.groups[groupIndex];
        const qint32 dept = g.departments[groupIndex / size_t(o.groupsPerDepartment)];
        // The family name is padded to four digits, so text order follows number order up to 9999.
        // Rates run from 15.75 to 44.25: employee 13 gets 15 + 13 * 0.75 = 24.75, while employee
        // 10 gets 0.
        const qint32 emp = insert(db, QStringLiteral("Employees"),
                                  {"FiscalYear", "OrganizationID", "DepartmentID", "GroupID", "FamilyName", "FirstName",
                                   "HoursWorkedDaily", "DeactivatedDate", "LoginID", "HourlyRate"},
                                  {g.fiscalYear, g.organization, dept, grp, QStringLiteral("Family%1").arg(e, 4, 10, QLatin1Char('0')),
                                   QStringLiteral("First%1").arg(e), 7.5, 0, QStringLiteral("USER%1").arg(e),
                                   // Most employees have an hourly rate; every tenth has none.
                                   e % 10 == 0 ? 0.0 : 15.0 + double(e % 40) * 0.75});
        // The position in this list equals the number in the login, so employees[1000] is
        // USER1000.
        g.employees.push_back(emp);
        // Entitlements of the monitored categories, drawn from the employee's
        // number so the attendance rows stay as they were.
        for (size_t c = 0; c < 3; ++c)
            insert(db, QStringLiteral("Entitlements"),
                   {"FiscalYear", "CategoryID", "EmployeeID", "AnnualEntitlement", "CarriedOver", "Active"},
                   {g.fiscalYear, g.categories[c], emp, 75.0 + 7.5 * double((e + int(c)) % 4),
                    double((e % 7) - 3) * 3.75, 1});
        for (int r = 0; r < o.rowsPerEmployee; ++r) {
            // The offset runs from 0 to 365, so the date stays within the fiscal year. Days are
            // drawn independently: an employee can have several rows on one day, and weekends and
            // holidays are not skipped.
            const qint32 date = g.firstDay + int(random() % unsigned(days));
            const bool timeBank = chance(6);
            qint32 category;
            double hours;
            if (timeBank) {
                // Gives index 5 to 8, the four time-bank categories.
                const size_t which = 5 + random() % 4;
                category = g.categories[which];
                // Accumulated time (index 5) is positive and the other three negative, in half
                // hours from 0.5 to 4. A remainder of 3 gives 2.0 for time accumulated and -2.0
                // for time claimed.
                hours = (which == 5 ? 1.0 : -1.0) * double(1 + random() % 8) / 2.0;
            } else {
                category = g.categories[random() % 5];
                // About 70 percent are full days of 7.5 hours; the rest run from 0.5 to 7.0, so a
                // part day cannot come out as 7.5.
                hours = chance(70) ? 7.5 : double(1 + random() % 14) / 2.0;
            }
            const int submitted = chance(8) ? 1 : 0;
            // Drawn independently of `submitted`, so a row can be both. The cancellation falls on
            // the day after the absence, which for 31 December lies outside the fiscal year.
            const qint32 cancelled = chance(6) ? date + 1 : 0;
            // Pending requests (status 0 or 1), approved ones (2, or 4 once
            // reported), denied ones (3, cancelled) and removed rows.
            int status = 0;
            // Stays 0 for a row that was not requested. Status 0 alone does not tell such a row
            // from a pending request; this date and `submitted` do.
            qint32 asked = 0;
            double approved = 0, denied = 0;
            QString approvedBy, deniedBy, cancelledBy;
            // The branches are tried in this order, so a row both submitted and cancelled stays a
            // pending request with a cancellation date. The date tests stand before
            // requestChance() and skip its draw when they fail; swapping the operands would change
            // the later request rows.
            if (submitted) {
                asked = date - 10;
                status = int(requests() % 2);
            } else if (cancelled && requestChance(40)) {
                asked = date - 10;
                status = 3;
                // The fraction puts the denial half a day into the date of the absence; the
                // approval below falls 4.75 days before it.
                denied = date + 0.5;
                deniedBy = QStringLiteral("BOSS");
            } else if (!cancelled && requestChance(10)) {
                asked = date - 10;
                status = requestChance(50) ? 2 : 4;
                approved = date - 5 + 0.25;
                approvedBy = QStringLiteral("BOSS");
            }
            // A denied request is cancelled by the one who denied it, another cancelled row by the
            // employee.
            if (cancelled) cancelledBy = status == 3 ? QStringLiteral("BOSS") : QStringLiteral("USER%1").arg(e);
            // The values follow the column list in flush(). The hours fill both Duration and
            // TotalDuration, and comparing with 7.5 is exact because the hours are multiples of
            // one half. The entry date lies ten days before any request date.
            writer.add({g.fiscalYear, emp, grp, dept, g.organization, category, date, hours, 0.0, 0.0, hours,
                        hours == 7.5 ? 1 : 0, submitted, submitted ? emp : 0, cancelled, asked, status, approved,
                        approvedBy, denied, deniedBy, cancelledBy, QStringLiteral("USER%1").arg(e), date - 20});
            ++g.attendanceRows;
        }
    }
    // Must come before the commit, or up to 39 rows of the last batch would be missing.
    writer.flush();
    transaction.Commit();
    return g;
}

int PositiveFromEnvironment(const char* name, int fallback) {
    // A variable set to an empty text counts as set and stops the run below instead of giving the
    // fallback.
    if (!qEnvironmentVariableIsSet(name)) return fallback;
    bool ok = false;
    const int value = qEnvironmentVariable(name).trimmed().toInt(&ok);
    // Text such as "2k", "0" or "-5" ends the process here; spaces around a number were trimmed
    // before.
    if (!ok || value <= 0) qFatal("%s must be a positive whole number", name);
    return value;
}

GeneratorOptions BenchGeneratorOptions() {
    GeneratorOptions o;
    // The count becomes part of the database's name, so runs of different sizes keep separate
    // databases.
    o.employees = PositiveFromEnvironment("TALLYRA_BENCH_EMPLOYEES", o.employees);
    return o;
}

GeneratedDatabase GeneratedFileDatabase(const QString& folder, const GeneratorOptions& o) {
    GeneratedDatabase out;
    // $TALLYRA_BENCH_KEY encrypts the file with that key, as an office's is.
    out.key = qEnvironmentVariable("TALLYRA_BENCH_KEY", settings().mainPassword);
    QDir().mkpath(folder);
    // The version in the name retires files an older generator made.
    out.file = QDir(folder).filePath(QStringLiteral("Generated-v%1-%2x%3-%4%5.mdb")
                                         .arg(kGeneratorVersion)
                                         .arg(o.employees)
                                         .arg(o.rowsPerEmployee)
                                         .arg(o.seed)
                                         .arg(out.key.isEmpty() ? QString() : QStringLiteral("-encrypted")));
    // Kept from before the part file is made, since both the creation and the fill below depend on
    // it.
    const bool exists = QFileInfo::exists(out.file);
    const QString part = out.file + QStringLiteral(".part");
    if (!exists) {
        // What a stopped fill left (the file and its journal) goes first.
        for (const QString& leftover : {part, part + QStringLiteral("-journal"), part + QStringLiteral("-wal"),
                                        part + QStringLiteral("-shm")})
            QFile::remove(leftover);
        schema::createMainDatabase(part, out.key);
    }
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const QString connect = QStringLiteral(";PWD=") + out.key;
    if (!exists) {
        dao::Database db = ws.OpenDatabase(part, false, false, connect);
        out.organisation = FillOrganisation(db, o);
        // The connection is closed before the rename, so the file is no longer open under its part
        // name.
        ws.Close();
        // QFile::rename does not overwrite: if the final name has appeared meanwhile, the run
        // stops here and leaves that file as it is.
        if (!QFile::rename(part, out.file)) qFatal("cannot name %s", qPrintable(out.file));
        return out;
    }
    // Reused: read back what the fill made.
    out.organisation = ReadBackOrganisation(ws.OpenDatabase(out.file, false, false, connect));
    ws.Close();
    return out;
}

// Expects a single fiscal year and organisation, as the fill makes them, and takes the lowest id
// of each.
GeneratedOrganisation ReadBackOrganisation(dao::Database db) {
    GeneratedOrganisation g;
    g.fiscalYear = qint16(db.Scalar(QStringLiteral("SELECT MIN(RecordID) FROM FiscalYears")).toInt());
    g.firstDay = db.Scalar(QStringLiteral("SELECT CommencingDate FROM FiscalYears WHERE RecordID = ?"), {g.fiscalYear}).toInt();
    g.lastDay = db.Scalar(QStringLiteral("SELECT EndingDate FROM FiscalYears WHERE RecordID = ?"), {g.fiscalYear}).toInt();
    g.organization = qint16(db.Scalar(QStringLiteral("SELECT MIN(RecordID) FROM Organizations")).toInt());
    // The statement must select RecordID and order by it. That restores insertion order, without
    // which the positions of categories and employees would lose their meaning.
    auto ids = [&db](const QString& sql) {
        std::vector<qint32> v;
        for (dao::Recordset rs = db.OpenRecordset(sql); !rs.isEOF(); rs.MoveNext()) v.push_back(rs.Fields(QStringLiteral("RecordID")).toInt());
        return v;
    };
    g.departments = ids(QStringLiteral("SELECT RecordID FROM Departments ORDER BY RecordID"));
    g.groups = ids(QStringLiteral("SELECT RecordID FROM Groups ORDER BY RecordID"));
    g.employees = ids(QStringLiteral("SELECT RecordID FROM Employees ORDER BY RecordID"));
    g.categories = ids(QStringLiteral("SELECT RecordID FROM Categories ORDER BY RecordID"));
    g.attendanceRows = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance")).toLongLong();
    return g;
}

namespace {

// PostgreSQL cannot drop or rename the database a session is connected to, so these statements run
// from another database, with the owner's role.
dao::Database maintenanceOf(dao::Workspace ws, const GeneratedDatabase& data) {
    dao::ServerAddress maintenance = data.owner;
    maintenance.database = QStringLiteral("tallyra_test");
    return ws.OpenServerDatabase(maintenance);
}

// Names of the benchmark's own making only, never outside input.
void onMaintenance(const GeneratedDatabase& data, const QString& sql) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    maintenanceOf(ws, data).Execute(sql);
    ws.Close();
}

}  // namespace

// The comparison is case-sensitive, while PostgreSQL folds the unquoted names in the statements
// below to lower case; names must therefore be lower case to be found again.
bool ServerDatabaseExists(const GeneratedDatabase& data, const QString& name) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const bool exists =
        maintenanceOf(ws, data).Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {name}).toInt() > 0;
    ws.Close();
    return exists;
}

void CopyServerDatabase(const GeneratedDatabase& data, const QString& source, const QString& copy) {
    // Database names cannot be bound as parameters, so they are joined into the text. PostgreSQL
    // refuses the copy while other sessions are connected to the source.
    onMaintenance(data, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(copy, source));
}

void DropServerDatabase(const GeneratedDatabase& data, const QString& name) {
    // FORCE ends sessions still connected to the database, and a missing database is no error.
    onMaintenance(data, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

void RenameServerDatabase(const GeneratedDatabase& data, const QString& from, const QString& to) {
    // Fails while a session is connected to `from`, so its connections must be closed first.
    onMaintenance(data, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(from, to));
}

void AnalyseServerDatabase(const GeneratedDatabase& data, const QString& name) {
    dao::ServerAddress owner = data.owner;
    // ANALYZE covers the connected database only, hence a connection to `name` itself and not to
    // the maintenance database.
    owner.database = name;
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    ws.OpenServerDatabase(owner).Execute(QStringLiteral("ANALYZE"));
    ws.Close();
}

std::optional<GeneratedDatabase> GeneratedOnServer(const GeneratorOptions& o) {
    const QString server = qEnvironmentVariable("TALLYRA_TEST_PG");
    if (server.isEmpty()) return std::nullopt;
    GeneratedDatabase out;
    out.engine = Engine::Server;
    dao::ServerAddress& owner = out.owner;
    // The setting reads as host, colon, port. Without a colon the port section is empty and
    // becomes 0.
    owner.host = server.section(QLatin1Char(':'), 0, 0);
    owner.port = server.section(QLatin1Char(':'), 1, 1).toInt();
    owner.user = qEnvironmentVariable("TALLYRA_TEST_PG_OWNER");
    owner.password = qEnvironmentVariable("TALLYRA_TEST_PG_OWNER_PASSWORD");
    owner.sslMode = QStringLiteral("disable");
    // Lower case, digits and underscores let the name stand unquoted in SQL. The defaults give
    // tallyra_bench_v5_2000x250_2004.
    out.file = QStringLiteral("tallyra_bench_v%1_%2x%3_%4")
                   .arg(kGeneratorVersion)
                   .arg(o.employees)
                   .arg(o.rowsPerEmployee)
                   .arg(o.seed);
    owner.database = out.file;
    // Copied once host, port, SSL mode and database are set, so the two roles differ in user and
    // password alone.
    out.app = owner;
    out.app.user = qEnvironmentVariable("TALLYRA_TEST_PG_APP");
    out.app.password = qEnvironmentVariable("TALLYRA_TEST_PG_APP_PASSWORD");
    if (ServerDatabaseExists(out, out.file)) {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        out.organisation = ReadBackOrganisation(ws.OpenServerDatabase(out.app));
        ws.Close();
        return out;
    }
    // Filled under another name, which the database takes once complete.
    const QString part = out.file + QStringLiteral("_part");
    // A part database left by a stopped run would make the copy below fail, as its name would be
    // taken.
    DropServerDatabase(out, part);
    CopyServerDatabase(out, QStringLiteral("tallyra_template"), part);
    // A separate copy of the address, so that out.app keeps pointing at the final name.
    dao::ServerAddress filling = out.app;
    filling.database = part;
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    out.organisation = FillOrganisation(ws.OpenServerDatabase(filling), o);
    ws.Close();
    // Done before the rename, so a database found under the final name has its statistics too. The
    // filling connection is closed by now, which the rename needs.
    AnalyseServerDatabase(out, part);
    RenameServerDatabase(out, part, out.file);
    return out;
}

void CheckSameOrganisation(const GeneratedDatabase& file, const GeneratedDatabase& server) {
    const GeneratedOrganisation& a = file.organisation;
    const GeneratedOrganisation& b = server.organisation;
    QStringList differences;
    // Collects the differences instead of stopping at the first, so the final message names them
    // together.
    const auto differ = [&differences](bool same, const char* what) {
        if (!same) differences << QString::fromLatin1(what);
    };
    differ(a.fiscalYear == b.fiscalYear && a.firstDay == b.firstDay && a.lastDay == b.lastDay, "the fiscal year");
    differ(a.organization == b.organization, "the organisation's id");
    // Compares the order of the ids as well as their values, since benchmarks pick by position.
    differ(a.departments == b.departments, "the departments' ids");
    differ(a.groups == b.groups, "the groups' ids");
    differ(a.employees == b.employees, "the employees' ids");
    differ(a.categories == b.categories, "the categories' ids");
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database f = ws.OpenDatabase(file.file, false, true, QStringLiteral(";PWD=") + file.key);
    dao::Database s = ws.OpenServerDatabase(server.app);
    // The generator's tables; the program's own (the employees' list it
    // rebuilds, the logs) change as the benchmarks run.
    for (const char* table : {"FiscalYears", "Organizations", "Categories", "Departments", "CategoriesDepartments",
                              "Groups", "Holidays", "Employees", "Attendance"}) {
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table));
        // Equal ids do not show that the other rows arrived, so the counts are read afresh from
        // both databases.
        const qint64 onFile = f.Scalar(count).toLongLong(), onServer = s.Scalar(count).toLongLong();
        if (onFile != onServer)
            differences << QStringLiteral("%1 rows of %2 (%3 on the file)").arg(onServer).arg(QLatin1String(table)).arg(onFile);
    }
    // Closed before the check, because qFatal ends the process without running destructors.
    ws.Close();
    if (!differences.isEmpty())
        qFatal("the server's organisation differs from the file's: %s", qPrintable(differences.join(QStringLiteral("; "))));
}

namespace {

// Built on the first call, so registrations made during static initialisation in another source
// file find the list ready, whatever the order of initialisation.
std::vector<std::function<void()>>& benchmarksEndCleanups() {
    static std::vector<std::function<void()>> cleanups;
    return cleanups;
}

std::vector<std::function<void()>>& benchmarksStartSetups() {
    static std::vector<std::function<void()>> setups;
    return setups;
}

}  // namespace

// A cleanup must not register another one: the list is being walked by then, and growing it could
// invalidate the iterator.
void AtBenchmarksEnd(std::function<void()> cleanup) { benchmarksEndCleanups().push_back(std::move(cleanup)); }

// Has an effect only before RunBenchmarks() starts its setups, and must not be called from a
// setup, for the same reason.
void BeforeBenchmarks(std::function<void()> setup) { benchmarksStartSetups().push_back(std::move(setup)); }

int RunBenchmarks(int argc, char** argv) {
    // Qt reads the platform when the application is constructed, so this must come first; no
    // display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Setups may register benchmarks, so they run before the registered ones are chosen and
    // started, and they can already use the application.
    for (const auto& setup : benchmarksStartSetups()) setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto& cleanups = benchmarksEndCleanups();
    // Last registered goes first, so a fixture built on an earlier one is gone before it.
    for (auto it = cleanups.rbegin(); it != cleanups.rend(); ++it) (*it)();
    // Destroys the stored functions and what they captured while the application still exists, not
    // during static destruction after main().
    cleanups.clear();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
