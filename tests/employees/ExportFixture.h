/*
 * Builds a small database for each test, runs an employee export against it and reads back what
 * the export left on disk. SetUp inserts the rows and keeps their numbers in the fields, which the
 * helpers and the tests then use. An export goes from request() through run() to
 * RunEmployeeExport, and its result is judged by the file's bytes, the names in the output folder
 * and the employee's row. The year must be inserted first, then the categories, then the
 * entitlements and records that refer to them.
 */
#pragma once
// A year for the export tests: the administrator's own row (fiscal year 0),
// the year and the next one, a category of each kind, and two employees:
// Hélène Bœuf with entitlements and records of every kind the file takes or
// leaves out, and Ann Ng with neither. The files their exports must give
// are the golden files of the reader's seed corpus.
#include "support/MainRows.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "employees/EmployeeExportRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

class ExportFixture : public MainSessionTest {
protected:
    void SetUp() override {
        MainSessionTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself before it inserts rows.
        if (IsSkipped()) return;
        using namespace modCommon;
        // Both end days belong to the year: 46023 to 46387 is 365 days, and the next year begins
        // at 46388, the day after.
        year = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2026"}, {"CommencingDate", 46023},
                                                    {"EndingDate", 46387}, {"ClosedDate", 0}}));
        nextYear = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2027"}, {"CommencingDate", 46388},
                                                        {"EndingDate", 46752}, {"ClosedDate", 0}}));
        admin = insertRow(db, "Employees", {{"FiscalYear", 0}, {"LoginID", "ADMIN"}, {"FamilyName", "Administrator"},
                                            {"AccessToEmployeesModule", 1}, {"GlobalLevelRead", 1},
                                            {"GlobalLevelModify", 1}, {"GlobalLevelCreate", 1}});
        // The globals must agree with the rows above: giFiscalYear takes the number insertRow
        // returned, while gsFiscalYear takes the year's name.
        giFiscalYear = year;
        gsFiscalYear = "2026";
        giNextFiscalYear = nextYear;
        glFiscalYearStartDate = 46023;
        glFiscalYearEndDate = 46387;
        gsUserName = "ADMIN";
        glUserID = qint32(admin);
        giAccessToEmployeesModule = 1;
        gblnEnglish = -1;

        vacation = category("Vacation", "Vacances", 1);
        oldLeave = category("Old leave", "Ancien congé", 0);
        // Inactive, and with a system name that differs from its English name. Its number is not
        // kept, since no row below refers to it.
        category("Banked time", "Temps payé", 0, "Time paid");
        category("Time accumulated", "Temps accumulé", 1, "Time accumulated");
        timeClaimed = category("Time claimed", "Temps réclamé", 1, "Time claimed");
        category("Time borrowed", "Temps emprunté", 1, "Time borrowed");

        // Several values are awkward to write as text: quotes and a comma in the address, accented
        // letters and a ligature, an empty phone number, and a start time as small as 0.0000001.
        // Changing a value the export writes makes its output differ from the golden file.
        helene = insertRow(db, "Employees",
                           {{"FiscalYear", year}, {"FamilyName", "Bœuf"}, {"FirstName", "Hélène"},
                            {"EmployeeID", "E-042"}, {"AddressLine1", "12, rue \"Principale\""},
                            {"AddressLine2", "G1A 1A1"}, {"City", "Québec"}, {"ProvinceState", "QC"},
                            {"Country", "Canada"}, {"PhoneHome", ""}, {"PhoneOffice", "418-555-0100"},
                            {"DateOfBirth", 36526}, {"DateOfHire", 45000}, {"HourlyRate", 25.5},
                            {"HoursWorkedMonday", 7.5}, {"HoursWorkedTuesday", 7.5}, {"HoursWorkedWednesday", 7.5},
                            {"HoursWorkedThursday", 7.5}, {"HoursWorkedFriday", 7.5},
                            {"MONDAY_FirstHalfStart", 0.0000001}, {"MONDAY_FirstHalfEnd", 4},
                            {"MONDAY_SecondHalfStart", 5}, {"MONDAY_SecondHalfEnd", 8.5},
                            {"TUESDAY_FirstHalfStart", 8.5}, {"TUESDAY_FirstHalfEnd", 12},
                            {"TUESDAY_SecondHalfStart", 13}, {"TUESDAY_SecondHalfEnd", 16}, {"LoginID", "HBOEUF"},
                            {"Password", kDigest}, {"EMailAddress", "h.boeuf@example.org"},
                            {"HoursWorkedDaily", 7.5}, {"DeactivatedDate", 0}});
        entitlement(helene, vacation, 150, 7.5, 1);
        entitlement(helene, vacation, 0.1, -10, 0);  // inactive row of an active category: in
        entitlement(helene, oldLeave, 35, 0, 1);      // inactive category: out
        entitlement(helene, timeClaimed, 0, 12.25, 1);
        record(helene, vacation, 46023, {{"Duration", 7.5}, {"StartTime", 8.5}, {"EndTime", 16},
                                          {"TimeMultiplicator", 1}, {"TotalDuration", 7.5}, {"WholeDay", 1},
                                          {"Comment", "Trip, \"north\""}, {"Justified", 1}, {"EnteredDate", 46000}});
        // Unusual numbers on purpose of coverage: 2 at a multiplicator of 1.5 makes 3 but the
        // total is stored as -3, and the end time lies past 24.
        record(helene, timeClaimed, 46024, {{"Duration", 2}, {"StartTime", 0.0000001}, {"EndTime", 25.5},
                                             {"TimeMultiplicator", 1.5}, {"TotalDuration", -3}, {"EnteredDate", 46001}});
        // Cancelled, in an inactive category: in.
        record(helene, oldLeave, 46025, {{"Duration", 3.75}, {"TimeMultiplicator", 1}, {"TotalDuration", 3.75},
                                          {"Comment", "Œuvre"}, {"EnteredDate", 46002}, {"CancelledDate", 46010}});
        record(helene, 999999, 46026, {{"Duration", 1}});  // its category row is missing: out
        // A pending request: in, like any record.
        record(helene, vacation, 46027, {{"Duration", 7.5}, {"TimeMultiplicator", 1}, {"TotalDuration", 7.5},
                                          {"WholeDay", 1}, {"EnteredDate", 46003}, {"Submitted", 1},
                                          {"RequestStatus", 0}});
        ann = insertRow(db, "Employees", {{"FiscalYear", year}, {"FamilyName", "Ng"}, {"FirstName", "Ann"},
                                          {"Password", "SECRET"}, {"DeactivatedDate", 0}});
        record(424242, vacation, 46030, {{"Duration", 1}});  // another employee's record: out of both files
        // Opening a file for writing does not create its folder, so the folder must exist before a
        // test writes there.
        QDir().mkpath(path("out"));
    }

    // TimeBankRelated follows from the system name: "Vacation" has none and gets 0, "Time claimed"
    // has one and gets 1.
    qint64 category(const QString& english, const QString& french, int active, const QString& systemName = {}) {
        return insertRow(db, "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", english},
                                            {"CategoryFrenchName", french}, {"Active", active},
                                            {"SystemName", systemName}, {"TimeBankRelated", systemName.isEmpty() ? 0 : 1}});
    }
    qint64 entitlement(qint64 employee, qint64 category, double annual, double carried, int active) {
        return insertRow(db, "Entitlements", {{"FiscalYear", year}, {"EmployeeID", employee}, {"CategoryID", category},
                                              {"AnnualEntitlement", annual}, {"CarriedOver", carried},
                                              {"Active", active}});
    }
    // The map is taken by value and completed here. The four columns set below replace the same
    // keys if the caller gave them.
    qint64 record(qint64 employee, qint64 category, int day, std::map<QString, QVariant> more) {
        more["FiscalYear"] = year;
        more["EmployeeID"] = employee;
        more["CategoryID"] = category;
        more["RecordDate"] = day;
        return insertRow(db, "Attendance", more);
    }

    // exportKilledAtStep fills in its own request in a child process, and its file is compared
    // with a golden file too, so a change here may be needed there.
    employees::ExportRunRequest request(qint64 employee, const QString& file) const {
        employees::ExportRunRequest r;
        r.employee = qint32(employee);
        r.fiscalYear = year;
        r.file = file;
        r.userId = qint32(admin);
        r.user = QStringLiteral("ADMIN");
        r.today = clock.today();
        r.regional = clock.regionalSetting;
        r.english = true;
        return r;
    }
    // Runs in the test's own process, so a step hook set by the test applies. A committed export
    // also deactivates the employee.
    employees::ExportRunResult run(qint64 employee, const QString& file) {
        return employees::RunEmployeeExport(db, request(employee, file));
    }

    // An unreadable file gives "missing" and its name instead of nothing; otherwise it would equal
    // the empty result bytesOf gives for an absent export.
    static QByteArray corpusFile(const QString& name) {
        QFile f(QStringLiteral(TALLYRA_TEST_SUPPORT_DIR "/../../fuzz/export-reader-corpus/") + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing ") + name.toUtf8();
    }
    // Empty both for an absent file and for an empty one; outFolder() tells them apart.
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The names in the output folder (hidden ones included).
    QStringList outFolder() const {
        // Sorted by name, so an expected list must be in that order too. Subfolders are not
        // listed.
        return QDir(path("out")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The pending file an export of `employee` to `file` left beside it,
    // empty when there is none: on the server its name ends with the mark
    // of the export's transaction, which a test cannot know beforehand; on
    // the file it carries none.
    QString pendingFileOf(const QString& file, qint64 employee) {
        const QString stem = QFileInfo(employees::PendingExportFile(file, employees::ExportMark(db), qint32(employee)))
                                 .fileName();
        // The name is escaped because its dots would match any character. It is anchored because,
        // on the file engine, the stem for employee 4 would otherwise also match the pending file
        // of employee 42.
        const QRegularExpression form(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(stem) + (engine() == Engine::Server ? "-t[1-9][0-9]*-s[1-9][0-9]*" : "")));
        const QDir folder = QFileInfo(file).dir();
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            if (form.match(name).hasMatch()) return folder.filePath(name);
        return {};
    }
    // Queries the row at each call, so it also sees what a child process has committed.
    bool active(qint64 employee) { return db.Scalar("SELECT DeactivatedDate FROM Employees WHERE RecordID = ?", {employee}).toInt() == 0; }

    // Inserted as it stands; the fixture does no hashing.
    static constexpr const char* kDigest = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNoaGFzaA";
    // Zero until SetUp fills them. A helper called before year is set would file its rows under
    // fiscal year 0, where the administrator's row is.
    qint16 year = 0, nextYear = 0;
    qint64 admin = 0, vacation = 0, oldLeave = 0, timeClaimed = 0, helene = 0, ann = 0;
};
