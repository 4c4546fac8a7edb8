// The employee import on both engines: the new row by its column table, the
// login and password rules, the entitlements of the new place, the
// attendance lines of the year, the category match, the duplicate check,
// all or nothing, and a round trip from one engine to the other.
#include "ExportFixture.h"

#include "core/InstallationSettings.h"
#include "core/PasswordDigest.h"
#include "db/DatabaseSchema.h"
#include "employees/EmployeeChecks.h"
#include "employees/EmployeeImport.h"
#include "startup/frmLogin.h"
#include "support/CoreTestHelpers.h"
#include "support/TestCosts.h"

#include <QDialog>
#include <QLineEdit>

namespace {

using employees::ImportResult;
using ImportOutcome = ImportResult::Outcome;

// Gives each test an organisation, a department and a group of the year, and a ready request that
// it alters before calling RunEmployeeImport. A request holds the file's content, the values
// reviewed by the user, the chosen place and the category match, and these must agree: whoever
// changes the lines, the place or the language has to match again.
class EmployeeImportTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        if (IsSkipped()) return;
        // Organisation ids are kept in 16 bits and the others in 32, as the request takes them.
        organization = qint16(insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Head"},
                                                              {"OrganizationFrenchName", "Siège"}, {"Active", 1}}));
        otherOrganization = qint16(insertRow(db, "Organizations", {{"FiscalYear", year},
                                                                   {"OrganizationEnglishName", "Branch"},
                                                                   {"OrganizationFrenchName", "Succursale"},
                                                                   {"Active", 1}}));
        department = qint32(insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", organization},
                                                          {"DepartmentEnglishName", "Sales"},
                                                          {"DepartmentFrenchName", "Ventes"}, {"Active", 1}}));
        // The group belongs to the department and the department to the organisation; the import
        // checks this chain again before it writes.
        group = qint32(insertRow(db, "Groups", {{"FiscalYear", year}, {"OrganizationID", organization},
                                                {"DepartmentID", department}, {"GroupEnglishName", "East"},
                                                {"GroupFrenchName", "Est"}, {"Active", 1}}));
    }

    // Takes the columns by value so that it can complete them. Year and names are set whatever the
    // caller passes, while Active is filled in only when absent, so a test can ask for an inactive
    // category.
    qint64 newCategory(const QString& name, std::map<QString, QVariant> more = {}) {
        more["FiscalYear"] = year;
        more["CategoryEnglishName"] = name;
        more["CategoryFrenchName"] = name + QStringLiteral(" (fr)");
        if (!more.count("Active")) more["Active"] = 1;
        return insertRow(db, "Categories", more);
    }
    // A link row and its IsUsed are two different facts: a category can be linked to the
    // department and still be marked unused there, which gives an inactive entitlement where a
    // missing link gives none.
    void link(qint64 category, int isUsed) {
        insertRow(db, "CategoriesDepartments",
                  {{"CategoryID", category}, {"DepartmentID", department}, {"IsUsed", isUsed}});
    }

    // Uses the same French suffix as newCategory, so a line and a category of one name agree in
    // both languages.
    static exportfile::ExportedEntitlement line(const QString& name, float annual, float carried) {
        return {name, name + QStringLiteral(" (fr)"), annual, carried};
    }
    // The total is separate from the duration so that a test can pass a negative one, as time
    // claimed has. EnteredDate is a fixed number that the import must carry over unchanged.
    static exportfile::ExportedRecord recordLine(qint32 day, const QString& category, float total = 7.5f) {
        exportfile::ExportedRecord r;
        r.recordDate = day;
        r.englishName = category;
        r.frenchName = category + QStringLiteral(" (fr)");
        r.duration = 7.5f;
        r.timeMultiplicator = 1;
        r.totalDuration = total;
        r.enteredDate = 46000;
        return r;
    }

    // A request for a new employee "Zoé Roy" of the given file parts.
    employees::ImportRequest request(std::vector<exportfile::ExportedEntitlement> lines = {},
                                     std::vector<exportfile::ExportedRecord> records = {}) {
        employees::ImportRequest r;
        r.file.employee.familyName = QStringLiteral("Roy");
        r.file.employee.firstName = QStringLiteral("Zoé");
        r.file.employee.loginId = QStringLiteral("ZROY");
        r.file.employee.password = QString::fromLatin1(kDigest);
        r.file.employee.dateOfBirth = 36526;
        r.file.employee.hoursWorkedDaily = 7.5f;
        // Index 1 is Monday here: the test of the row finds this value in HoursWorkedMonday.
        r.file.employee.hoursWorked[1] = 7.5f;
        // The schedule holds four values a day, so 4 + 0 is the first of Monday and 4 + 3 its
        // last. The tiny value and the one above 24 have to survive as they are, neither rounded
        // to 0 nor cut to a day's length.
        r.file.employee.schedule[4 + 0] = 0.0000001f;
        r.file.employee.schedule[4 + 3] = 25.5f;
        r.file.entitlements = std::move(lines);
        r.file.records = std::move(records);
        r.review.familyName = QStringLiteral("Roy");
        r.review.firstName = QStringLiteral("Zoé");
        // The reviewed values are the text of the wizard's boxes. The currency sign and the blanks
        // around the address below are there for the import to take off.
        r.review.hourlyRate = QStringLiteral("25.50$");
        r.review.email = QStringLiteral("  z.roy@example.org ");
        r.review.postalCode = QStringLiteral("H2X 1Y4");
        r.organization = organization;
        r.department = department;
        r.group = group;
        r.fiscalYear = year;
        // First and last day of the year, both included when attendance lines are chosen.
        r.yearStart = 46023;
        r.yearEnd = 46387;
        r.userId = qint32(admin);
        // A fixed day and locale make the dated comment of the new row predictable.
        r.today = QDate(2026, 3, 9);
        r.regional = QLocale(QLocale::English, QLocale::Canada);
        r.english = true;
        // Done last, since the match depends on the lines, the department and the language set
        // above.
        rematch(r);
        return r;
    }
    // Replaces the whole match, manual choices included. Call it after changing the department, or
    // the request keeps categories of the old place.
    void rematch(employees::ImportRequest& r) {
        r.match = employees::AutomaticMatch(
            r.file.entitlements, r.english,
            employees::LoadImportCategories(db, year, r.department, r.english, true));
    }
    // For imports that must succeed. The check does not stop the test, so a test that cannot go on
    // without the new row asserts that for itself.
    ImportResult import(const employees::ImportRequest& r) {
        const ImportResult result = employees::RunEmployeeImport(db, r);
        EXPECT_EQ(result.outcome, ImportOutcome::Imported) << result.number << ": " << result.description.toStdString();
        return result;
    }
    int count(const QString& sql, const QVariantList& params = {}) { return db.Scalar(sql, params).toInt(); }

    qint16 organization = 0, otherOrganization = 0;
    qint32 department = 0, group = 0;
};

TEST_P(EmployeeImportTest, WritesTheEmployeeRowByItsColumnTable) {
    const ImportResult r = import(request());
    dao::Recordset row = db.OpenRecordset(QStringLiteral("SELECT * FROM Employees WHERE RecordID = ?"), {r.newEmployee});
    ASSERT_FALSE(row.isEOF());
    // Reads any column of the row as a QVariant; each check then converts it to the type it
    // compares.
    auto f = [&](const char* column) { return row.Fields(QLatin1String(column)).Value(); };
    EXPECT_EQ(f("FiscalYear").toInt(), year);
    EXPECT_EQ(f("OrganizationID").toInt(), organization);
    EXPECT_EQ(f("DepartmentID").toInt(), department);
    EXPECT_EQ(f("GroupID").toInt(), group);
    EXPECT_EQ(f("EnteredBy").toString(), "IMPORTED");
    // A single blank, not an empty text, stands in these two columns for an employee who was not
    // deactivated.
    EXPECT_EQ(f("DeactivatedBy").toString(), " ");
    EXPECT_EQ(f("ReasonForDeactivation").toString(), " ");
    EXPECT_EQ(f("DeactivatedDate").toInt(), 0);
    EXPECT_EQ(f("DateEntered").toInt(), dayNumber(QDate(2026, 3, 9)));
    EXPECT_EQ(f("LoginID").toString(), "ZROY");
    // The login of the file fills both columns; the login check looks in both as well.
    EXPECT_EQ(f("Username").toString(), "ZROY");
    EXPECT_EQ(f("Password").toString(), QString::fromLatin1(kDigest));
    EXPECT_DOUBLE_EQ(f("HourlyRate").toDouble(), 25.5);
    EXPECT_EQ(f("EMailAddress").toString(), "z.roy@example.org");
    // The postal code has no column of its own name here: it is expected in AddressLine2.
    EXPECT_EQ(f("AddressLine2").toString(), "H2X 1Y4");
    EXPECT_EQ(f("DateOfBirth").toInt(), 36526);
    // The request sets no date of hire, and an unset date is stored as 0, not as null.
    EXPECT_EQ(f("DateOfHire").toInt(), 0);
    EXPECT_FLOAT_EQ(f("HoursWorkedMonday").toFloat(), 7.5f);
    EXPECT_FLOAT_EQ(f("MONDAY_FirstHalfStart").toFloat(), 0.0000001f);
    EXPECT_FLOAT_EQ(f("MONDAY_SecondHalfEnd").toFloat(), 25.5f);
    EXPECT_FLOAT_EQ(f("HoursWorkedDaily").toFloat(), 7.5f);
    EXPECT_EQ(f("Comment").toString(), "This employee record was imported from another database on Mon 09-Mar-2026.");
    // The smallest profile: his own records to read, nothing else.
    EXPECT_EQ(f("SelfLevelRead").toInt(), 1);
    // Rights and approvers of the other database mean nothing here, so each of these starts at 0.
    // The column name is printed with a failure, as the loop would not show which one it was.
    for (const char* zero : {"SelfLevelCreate", "SelfLevelModify", "GroupLevelRead", "DepartmentLevelRead",
                             "OrganizationLevelRead", "GlobalLevelRead", "GlobalLevelModify", "AccessToEmployeesModule",
                             "AccessToRestrictedCategory", "IsAuthorizedToApprove", "AttendanceApprovedBy_Main",
                             "AttendanceApprovedBy_Backup", "CanGenerateReports", "CanViewComments", "PreviousID",
                             "IsAllowedToCarryOverVacation", "EmployeeType"})
        EXPECT_EQ(f(zero).toInt(), 0) << zero;
    EXPECT_FALSE(r.loginDropped);
    // The new row makes the year's employee list stale, and the import marks it for reloading.
    EXPECT_EQ(count("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}), 1);
}

TEST_P(EmployeeImportTest, TheCommentFollowsTheLanguageOfTheImport) {
    employees::ImportRequest r = request();
    r.english = false;
    r.regional = QLocale(QLocale::French, QLocale::Canada);
    const qint32 id = import(r).newEmployee;
    // The expected date is built with QLocale rather than written out, because the short French
    // day and month names come from Qt's locale data. The sentence holds a backquote where an
    // apostrophe would stand.
    EXPECT_EQ(db.Scalar("SELECT Comment FROM Employees WHERE RecordID = ?", {id}).toString(),
              QStringLiteral("Cet(te) employé(e) a été importé(e) d`une autre banque de données le ") +
                  QLocale(QLocale::French, QLocale::Canada).toString(QDate(2026, 3, 9), "ddd dd-MMM-yyyy") + ".");
}

TEST_P(EmployeeImportTest, ALoginAlreadyHeldOrAdminOrUntypeableAndAPasswordInTheClearAreNotWritten) {
    struct Case {
        const char* login;
        const char* password;
        const char* storedLogin;
        bool dropped;
        // Login and password are judged apart. A refused login leaves the digest in place, and a
        // password in the clear is left blank while its login is kept. An empty login counts as
        // not dropped, there being nothing to drop.
        bool passwordKept;
    } cases[] = {
        {"admin", kDigest, "", true, true},     {"HBoeuf", kDigest, "", true, true},
        {"NEWONE", "SECRET", "NEWONE", false, false}, {"", kDigest, "", false, true},
        // Written by a window that let a paste through: it could never be typed.
        {"jane doe", kDigest, "", true, true},       {"p@ul", kDigest, "", true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        employees::ImportRequest r = request();
        // A new family name each round, or the second import would be stopped as a duplicate of
        // the first.
        r.review.familyName = QStringLiteral("Roy%1").arg(++n);
        r.file.employee.loginId = QLatin1String(c.login);
        r.file.employee.password = QLatin1String(c.password);
        const ImportResult result = import(r);
        EXPECT_EQ(result.loginDropped, c.dropped);
        EXPECT_EQ(db.Scalar("SELECT LoginID FROM Employees WHERE RecordID = ?", {result.newEmployee}).toString(),
                  QLatin1String(c.storedLogin));
        EXPECT_EQ(db.Scalar("SELECT Password FROM Employees WHERE RecordID = ?", {result.newEmployee}).toString(),
                  c.passwordKept ? QLatin1String(c.password) : QString());
    }
}

// A file keeps the login as the other database held it: here it is stored
// as the login window receives what is typed, so the employee logs in by
// typing it, and the name stays his alone in the year whatever its case.
TEST_P(EmployeeImportTest, AnAccentedLoginLogsInAsTypedAndIsHeldOnceInTheYear) {
    employees::ImportRequest r = request();
    r.file.employee.loginId = QStringLiteral("josée");
    // The digest is made of the capitals although the test types pw below: the login window
    // compares what is typed in upper case.
    r.file.employee.password = FixtureDigest("PW");
    const qint32 josee = import(r).newEmployee;
    for (const char* column : {"LoginID", "Username"})
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT %1 FROM Employees WHERE RecordID = ?").arg(column), {josee}).toString(),
                  "JOSÉE");

    frmLogin dialog;
    // The year comes before Load, and the slots are called directly, so the dialog goes through a
    // login without being shown.
    dialog.miFiscalYear = year;
    dialog.Load();
    typeKeys(dialog.txtUserName, QStringLiteral("josée"));
    QTest::keyClicks(dialog.txtPassword, "pw");
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(modCommon::glUserID, josee);

    // Another employee of the year given the name in capitals, then in the
    // case an older version stored.
    r.review.familyName = QStringLiteral("Roy-Two");
    // The family name was changed above so that the employee passes the duplicate check and the
    // login alone is refused; he is imported without one.
    r.file.employee.loginId = QStringLiteral("JOSÉE");
    EXPECT_TRUE(import(r).loginDropped);
    // Puts the lower-case spelling in LoginID by hand, since an import would now store capitals.
    db.Execute("UPDATE Employees SET LoginID = 'josée' WHERE RecordID = ?", {josee});
    for (const char* name : {"JOSÉE", "Josée"}) EXPECT_TRUE(employees::LoginNameTaken(db, year, 0, name)) << name;
    // The third argument is the employee to leave out, so his own login does not count as taken
    // when he is the one asking. Without its accent, JOSEE is another name and is free.
    EXPECT_FALSE(employees::LoginNameTaken(db, year, josee, "JOSÉE"));
    EXPECT_FALSE(employees::LoginNameTaken(db, year, 0, "JOSEE"));
}

// Only the rows that may hold the name are read: a name held in a spelling
// the engines do not fold to it (lower case of an older version, a long s
// or a sharp s that upper case makes ASCII, in either column, or in the
// administrator's row) is found all the same.
TEST_P(EmployeeImportTest, ALoginHeldInAnySpellingThatUpperCaseMakesItIsNotTakenAgain) {
    const struct {
        const char* column;
        const char* held;
        // Year 0 is where the administrator's row lives; a name held there blocks the login in the
        // current year too.
        qint16 fiscalYear;
    } held[] = {{"LoginID", "zoe", year},   {"Username", "ſam", year}, {"LoginID", "straße", year},
                {"Username", "Kim", 0},     {"LoginID", "lé", year}};
    // Written straight into the table, one column each, because the import would have raised these
    // names to upper case.
    for (const auto& h : held)
        insertRow(db, "Employees", {{"FiscalYear", h.fiscalYear}, {"FamilyName", "Held"}, {h.column, QString::fromUtf8(h.held)}});
    const struct {
        const char* login;
        // Upper case can change the length of a name: straße becomes STRASSE and blocks it. SAMUEL
        // and STRAS only share a beginning with a held name and stay free, so the search must
        // compare whole names.
        bool dropped;
    } cases[] = {{"ZOE", true},  {"Sam", true},      {"STRASSE", true}, {"kim", true},
                 {"LÉ", true},   {"SAMUEL", false}, {"STRAS", false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        employees::ImportRequest r = request();
        r.review.familyName = QStringLiteral("Spelled%1").arg(++n);
        r.file.employee.loginId = QString::fromUtf8(c.login);
        const ImportResult result = import(r);
        // The import helper does not stop on failure, and without a new row the dropped flag would
        // say nothing.
        ASSERT_GT(result.newEmployee, 0);
        EXPECT_EQ(result.loginDropped, c.dropped);
    }
}

TEST_P(EmployeeImportTest, EntitlementsGoToEveryCategoryOfTheNewPlaceWithTheMatchedHours) {
    // Name, RequiresMonitoring, Active, IsPublic, link (-1 none, else IsUsed); the row's Active.
    struct Case {
        const char* name;
        int monitoring, active, isPublic, link;
        int rowActive;         // with the department; -1 no row
        int rowActiveNoDept;   // without a department
    } cases[] = {
        {"Used", 1, 1, 0, 1, 1, 0},       {"Linked unused", 1, 1, 1, 0, 0, 1},
        {"Not linked", 1, 1, 1, -1, -1, 1}, {"Not monitored", 0, 1, 1, 1, 0, 0},
        {"Inactive", 1, 0, 1, 1, 0, 0},
    };
    std::map<QString, qint64> ids;
    for (const Case& c : cases) {
        // CarryOverAtYearEnd is given the monitoring value, so the MayBeCarriedOver check below
        // can compare with that one number.
        ids[c.name] = newCategory(c.name, {{"RequiresMonitoring", c.monitoring}, {"Active", c.active},
                                           {"IsPublic", c.isPublic}, {"CarryOverAtYearEnd", c.monitoring}});
        if (c.link >= 0) link(ids[c.name], c.link);
    }
    // Two source rows matched to "Used" are summed; time-bank lines add nothing.
    std::vector<exportfile::ExportedEntitlement> lines = {
        line("Used", 70, -7.5f), line("Vacances", 0, 0), line("used", 35, 0),
        {"Time claimed", "Time claimed", 0, 0}, {"Time paid", "Time paid", 0, 0}};
    for (bool withDepartment : {true, false}) {
        SCOPED_TRACE(withDepartment);
        employees::ImportRequest r = request(lines);
        r.review.familyName = withDepartment ? QStringLiteral("WithDept") : QStringLiteral("NoDept");
        // A group cannot stand without its department, so both are taken away, and the match is
        // made again for the categories then offered.
        if (!withDepartment) r.department = r.group = 0;
        rematch(r);
        const qint32 id = import(r).newEmployee;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto rs = db.OpenRecordset("SELECT * FROM Entitlements WHERE EmployeeID = ? AND CategoryID = ?",
                                       {id, ids[c.name]});
            const int expected = withDepartment ? c.rowActive : c.rowActiveNoDept;
            // The absent row is itself the expected result for a category that is not linked; the
            // columns are read only where a row is due.
            ASSERT_EQ(rs.isEOF(), expected < 0);
            if (expected < 0) continue;
            EXPECT_EQ(rs.Fields("Active").toInt(), expected);
            EXPECT_EQ(rs.Fields("MayBeCarriedOver").toInt(), c.monitoring);
            EXPECT_EQ(rs.Fields("EnteredBy").toString(), "IMPORTED");
            EXPECT_EQ(rs.Fields("Comment").toString(), "SYSTEM GENERATED");
            EXPECT_EQ(rs.Fields("ModifiedDate").toInt(), 0);
            // Without a department the category Used is not offered, as it is not public, so its
            // lines match nothing and the row has no hours.
            const bool matched = withDepartment && QLatin1String(c.name) == QLatin1String("Used");
            // 70 and 35 make 105, and -7.5 and 0 make -7.5. The second line is spelled used, so
            // names match whatever their case.
            EXPECT_FLOAT_EQ(rs.Fields("AnnualEntitlement").Value().toFloat(), matched ? 105.0f : 0.0f);
            EXPECT_FLOAT_EQ(rs.Fields("CarriedOver").Value().toFloat(), matched ? -7.5f : 0.0f);
        }
        // No time-bank category gets a row.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Entitlements e INNER JOIN Categories c ON c.RecordID = e.CategoryID "
                        "WHERE e.EmployeeID = ? AND c.TimeBankRelated = 1",
                        {id}),
                  0);
        // Without a department every category of the year that is not a time-bank one has a row.
        if (!withDepartment) {
            // Counting the whole year also covers the fixture's own categories, which the table
            // above does not name.
            EXPECT_EQ(count("SELECT COUNT(*) FROM Entitlements WHERE EmployeeID = ?", {id}),
                      count("SELECT COUNT(*) FROM Categories WHERE FiscalYear = ? AND TimeBankRelated = 0", {year}));
        }
    }
}

TEST_P(EmployeeImportTest, AttendanceLinesOfTheYearWhoseCategoryIsMatchedArrive) {
    const qint64 used = newCategory("Used", {{"IsPublic", 1}});
    link(used, 1);
    // A time-bank category gets no entitlement row, but attendance lines may still go to it, so it
    // is linked and matched like the others.
    link(timeClaimed, 1);
    std::vector<exportfile::ExportedEntitlement> lines = {line("Unmatched", 1, 0), line("Used", 0, 0),
                                                          {"Time claimed", "Time claimed", 0, 0}};
    // What was pending in the other database arrives as not submitted and with status 0, while the
    // cancelled line keeps its cancellation date, as the checks below show.
    exportfile::ExportedRecord pending = recordLine(46100, "Used");
    pending.comment = QStringLiteral("was pending");
    exportfile::ExportedRecord cancelled = recordLine(46101, "Used");
    cancelled.cancelledDate = 46102;
    std::vector<exportfile::ExportedRecord> records = {
        recordLine(46023, "Used"),   recordLine(46387, "Used"),          recordLine(46022, "Used"),
        recordLine(46388, "Used"),   recordLine(46050, "used"),          recordLine(46051, "Unmatched"),
        recordLine(46052, "Time claimed", -7.5f), pending, cancelled};
    employees::ImportRequest r = request(lines, records);
    // Match rows stand in the order of the entitlement lines, so this is the line Unmatched; a
    // local id of 0 means no category.
    r.match[0].localId = 0;
    // Left out are the day before the year, the day after it, the name used and the name
    // Unmatched. An attendance name must equal the file's entitlement name to the letter, although
    // those names find their local category whatever the case.
    EXPECT_EQ(employees::LinesLeftOut(r), 4);
    const qint32 id = import(r).newEmployee;
    QStringList got;
    // By RecordID, which follows the order of writing: the lines come out as they stood in the
    // file, 46387 before 46052.
    for (auto rs = db.OpenRecordset("SELECT * FROM Attendance WHERE EmployeeID = ? ORDER BY RecordID", {id});
         !rs.isEOF(); rs.MoveNext()) {
        got << QStringLiteral("%1 %2 %3 c%4").arg(rs.Fields("RecordDate").toInt()).arg(rs.Fields("CategoryID").toInt())
                   .arg(rs.Fields("TotalDuration").toDouble()).arg(rs.Fields("CancelledDate").toInt());
        EXPECT_EQ(rs.Fields("EnteredBy").toString(), "IMPORTED");
        EXPECT_EQ(rs.Fields("EnteredDate").toInt(), 46000);
        EXPECT_EQ(rs.Fields("Submitted").toInt(), 0);
        EXPECT_EQ(rs.Fields("RequestStatus").toInt(), 0);
        EXPECT_EQ(rs.Fields("CancelledBy").toString(), "");
        EXPECT_EQ(rs.Fields("OrganizationID").toInt(), organization);
        EXPECT_EQ(rs.Fields("DepartmentID").toInt(), department);
        EXPECT_EQ(rs.Fields("GroupID").toInt(), group);
    }
    const QString u = QString::number(used), claimed = QString::number(timeClaimed);
    EXPECT_EQ(got, (QStringList{"46023 " + u + " 7.5 c0", "46387 " + u + " 7.5 c0", "46052 " + claimed + " -7.5 c0",
                                "46100 " + u + " 7.5 c0", "46101 " + u + " 7.5 c46102"}));
}

// Without a test watching the steps the records go in many to a statement
// (more than one statement's worth here): every value as one by one.
TEST_P(EmployeeImportTest, RecordsWrittenManyToAStatementHoldWhatOneByOneWrites) {
    const qint64 used = newCategory("Used", {{"IsPublic", 1}});
    link(used, 1);
    std::vector<exportfile::ExportedRecord> records;
    for (int i = 0; i < 40; ++i) {
        // The steps 2, 3, 5 and 7 mix the fields differently from row to row, so a value put in a
        // neighbouring row or column shows. Record 21, for example, has a comment, is justified
        // and cancelled, but is not a whole day.
        exportfile::ExportedRecord rec = recordLine(46100 + i, "Used", 0.25f * float(i));
        rec.comment = i % 3 ? QString() : QStringLiteral("l'été %1").arg(i);
        rec.justified = i % 2;
        rec.wholeDay = i % 5 == 0;
        rec.cancelledDate = i % 7 ? 0 : 46300;
        records.push_back(rec);
    }
    const employees::ImportRequest r = request({line("Used", 0, 0)}, records);
    // Turns each row into name=type:value texts. The type and the word null are included because a
    // null, an empty text and a 0 must not pass for one another.
    const auto written = [&](qint32 employee) {
        QStringList rows;
        for (auto rs = db.OpenRecordset("SELECT * FROM Attendance WHERE EmployeeID = ? ORDER BY RecordID", {employee});
             !rs.isEOF(); rs.MoveNext()) {
            QStringList values;
            for (const QString& name : rs.FieldNames()) {
                // The two columns that must differ between two employees.
                if (name == QLatin1String("RecordID") || name == QLatin1String("EmployeeID")) continue;
                const QVariant v = rs.Fields(name).Value();
                values << name + "=" +
                              (v.isNull() ? QStringLiteral("null") : QString::fromLatin1(v.typeName()) + ":" + v.toString());
            }
            rows << values.join(QLatin1String(" "));
        }
        return rows;
    };
    // A hook that does nothing is enough to make the import write record by record; taking it off
    // lets the next import write many to a statement.
    employees::setImportStepHook([](const QString&) {});
    const ImportResult oneByOne = import(r);
    employees::setImportStepHook({});
    employees::ImportRequest again = r;
    // Another name, or the second import would end as a duplicate.
    again.review.familyName = QStringLiteral("Again");
    const ImportResult many = import(again);
    // Both counts are checked first, since two empty lists would compare equal below.
    ASSERT_EQ(oneByOne.records, 40);
    EXPECT_EQ(many.records, 40);
    EXPECT_EQ(written(many.newEmployee), written(oneByOne.newEmployee));
}

TEST_P(EmployeeImportTest, TheFirstMatchedRowOfANameGivesTheCategory) {
    const qint64 used = newCategory("Used", {{"IsPublic", 1}});
    link(used, 1);
    employees::ImportRequest r = request({line("Used", 0, 0), line("Used", 0, 0)}, {recordLine(46100, "Used")});
    // Two file lines share one name. The first is left unmatched, so the records of that name must
    // take the category of the second rather than be left out.
    r.match[0].localId = 0;
    r.match[1].localId = qint32(used);
    const qint32 id = import(r).newEmployee;
    EXPECT_EQ(count("SELECT CategoryID FROM Attendance WHERE EmployeeID = ?", {id}), used);
}

TEST_P(EmployeeImportTest, TheAutomaticMatchAsATable) {
    // Two categories that differ only by case, both linked: the line sick leave fits either one,
    // and the first created is expected.
    const qint64 lower = newCategory("Sick leave", {{"IsPublic", 1}});
    newCategory("SICK LEAVE", {{"IsPublic", 1}});
    link(lower, 1);
    // Where an engine compares text without regard to case, the name alone would find both
    // categories; the second condition leaves out the one already linked.
    insertRow(db, "CategoriesDepartments",
              {{"CategoryID", db.Scalar("SELECT RecordID FROM Categories WHERE CategoryEnglishName = 'SICK LEAVE' "
                                        "AND RecordID <> ?", {lower})},
               {"DepartmentID", department}, {"IsUsed", 1}});
    link(vacation, 1);
    const qint64 accumulated =
        db.Scalar("SELECT RecordID FROM Categories WHERE SystemName = 'Time accumulated'").toLongLong();
    // Time accumulated is linked and Time paid is not, which gives one time-bank row with a
    // category and one without.
    link(accumulated, 1);
    const std::vector<exportfile::ExportedEntitlement> lines = {
        line("VACATION", 1, 0), line("Vacation ", 1, 0), line("sick leave", 1, 0),
        {"Time accumulated", "Time accumulated", 0, 0}, {"Time paid", "Time paid", 0, 0}};
    const auto local = employees::LoadImportCategories(db, year, department, true, true);
    const auto rows = employees::AutomaticMatch(lines, true, local);
    struct Expect {
        qint64 id;
        bool timeBank;
    } expected[] = {{vacation, false}, {0, false}, {lower, false}, {accumulated, true}, {0, true}};
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].sourceName.toStdString());
        EXPECT_EQ(rows[i].localId, expected[i].id);
        EXPECT_EQ(rows[i].timeBank, expected[i].timeBank);
    }
    // Names come back as the file spells them, trailing blank included, and an unmatched time-bank
    // row is among them.
    EXPECT_EQ(employees::UnmatchedNames(rows), (QStringList{"Vacation ", "Time paid"}));
    // Another place: the manual match stays while its category is still offered.
    auto manual = rows;
    // Row 1 gets by hand what the automatic match could not find, and row 2 gets a category other
    // than its automatic one, so the two fall back differently later.
    manual[1].localId = qint32(vacation);
    manual[1].manual = true;
    manual[2].localId = qint32(vacation);
    manual[2].manual = true;
    // In the same place the category is still offered, so the manual choice outlives the rebuild.
    const auto same = employees::RebuildMatch(manual, lines, true, local);
    EXPECT_EQ(same[1].localId, vacation);
    const auto elsewhere = employees::RebuildMatch(
        manual, lines, true, employees::LoadImportCategories(db, year, 0, true, true));
    // Vacation is not public: the manual matches to it are dropped, and the
    // rows take their automatic match again.
    EXPECT_EQ(elsewhere[1].localId, 0);
    EXPECT_EQ(elsewhere[2].localId, lower);
    // The row has to lose its manual mark along with the category, or the next rebuild would hold
    // on to an automatic choice as if the user had made it.
    EXPECT_FALSE(elsewhere[2].manual);
}

TEST_P(EmployeeImportTest, TheDuplicateCheckLooksAtActiveEmployeesOfTheOrganisationAndYear) {
    struct Case {
        const char* name;
        std::map<QString, QVariant> row;
        bool duplicate;
    } cases[] = {
        {"same organisation, other case", {{"OrganizationID", 0}}, true},
        {"another organisation", {{"OrganizationID", 1}}, false},
        {"another year", {{"OrganizationID", 0}, {"FiscalYear", 0}}, false},
        {"deactivated", {{"OrganizationID", 0}, {"DeactivatedDate", 46100}}, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round must see only its own row, or the duplicate of the first round would answer
        // for the others.
        db.Execute("DELETE FROM Employees WHERE FamilyName = 'DUPONT'");
        std::map<QString, QVariant> row = c.row;
        // Columns a case leaves out become the current year and an employee in service, so each
        // case differs from a duplicate in one thing.
        row["OrganizationID"] = row["OrganizationID"].toInt() == 0 ? organization : otherOrganization;
        if (!row.count("FiscalYear")) row["FiscalYear"] = year;
        if (!row.count("DeactivatedDate")) row["DeactivatedDate"] = 0;
        row["FamilyName"] = "DUPONT";
        row["FirstName"] = "ANNE";
        insertRow(db, "Employees", row);
        // Stored in capitals and asked for in mixed case, so the names are compared without regard
        // to case.
        EXPECT_EQ(employees::DoesEmployeeAlreadyExist(db, year, organization, "Dupont", "Anne"), c.duplicate);
    }
}

// The check before the confirmation is made again under the import's lock:
// the same file imported at another workstation meanwhile (or an employee
// of these names added there) is not imported a second time unasked.
TEST_P(EmployeeImportTest, AnEmployeeOfTheSameNamesAddedElsewhereMeanwhileIsNotImportedTwice) {
    const int before = count("SELECT COUNT(*) FROM Employees");
    // Built before the other row exists, as the wizard's request would be; the duplicate appears
    // between the choice and the import.
    const employees::ImportRequest r = request();
    // The other workstation imports the same file first.
    onMain("INSERT INTO Employees (FiscalYear, OrganizationID, FamilyName, FirstName, DeactivatedDate) "
           "VALUES (?, ?, 'ROY', 'ZOÉ', 0)",
           {year, organization});
    const ImportResult twice = employees::RunEmployeeImport(db, r);
    EXPECT_EQ(twice.outcome, ImportOutcome::DuplicateFound);
    EXPECT_EQ(twice.newEmployee, 0);
    // The one extra row is the other workstation's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Employees"), before + 1) << "nothing written";
    // Asked and answered Yes, the user imports him all the same.
    employees::ImportRequest accepted = r;
    // The answer travels in the request, so the import under the lock can tell a confirmed
    // duplicate from one nobody was asked about.
    accepted.duplicateAccepted = true;
    import(accepted);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Employees"), before + 2);
    // An employee of these names in another organisation is no duplicate.
    employees::ImportRequest elsewhere = request();
    // The department and group belong to the first organisation and are taken away with it, and
    // the categories are matched again for a place without a department.
    elsewhere.organization = otherOrganization;
    elsewhere.department = elsewhere.group = 0;
    rematch(elsewhere);
    import(elsewhere);
}

TEST_P(EmployeeImportTest, RefusedOrFailedImportsWriteNothing) {
    const qint64 used = newCategory("Used", {{"IsPublic", 1}});
    link(used, 1);
    const int employeesBefore = count("SELECT COUNT(*) FROM Employees");
    const int entitlementsBefore = count("SELECT COUNT(*) FROM Entitlements");
    const int recordsBefore = count("SELECT COUNT(*) FROM Attendance");
    // The counts are compared with those taken at the start, and the reload flag must still be 0:
    // marking the list stale is part of what a failed import takes back.
    auto nothingWritten = [&] {
        EXPECT_EQ(count("SELECT COUNT(*) FROM Employees"), employeesBefore);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Entitlements"), entitlementsBefore);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Attendance"), recordsBefore);
        EXPECT_EQ(count("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}), 0);
    };
    employees::ImportRequest r =
        request({line("Used", 10, 0)}, {recordLine(46100, "Used"), recordLine(46101, "Used"), recordLine(46102, "Used")});

    // A failure at an attendance row in the middle.
    employees::setImportStepHook([](const QString& step) {
        // The hook breaks off at a record, a point at which rows for the employee have been
        // written and must disappear again.
        if (step == QLatin1String("Record 2")) throw dao::DaoError(3022, QStringLiteral("injected"));
    });
    ImportResult failed = employees::RunEmployeeImport(db, r);
    employees::setImportStepHook({});
    EXPECT_EQ(failed.outcome, ImportOutcome::Failed);
    // The import returns the database error as an outcome with its number and text; it does not
    // let the exception out.
    EXPECT_EQ(failed.number, 3022);
    nothingWritten();

    // A text longer than its column (255 characters).
    employees::ImportRequest tooLong = r;
    // One character more than the column holds. Both engines have to refuse it with the same
    // number rather than cut the text short.
    tooLong.review.staffNumber = QString(256, QLatin1Char('9'));
    const ImportResult refused = employees::RunEmployeeImport(db, tooLong);
    EXPECT_EQ(refused.outcome, ImportOutcome::Failed);
    EXPECT_EQ(refused.number, 3163);
    nothingWritten();

    // No organisation; a closed year; not the administrator's own row.
    employees::ImportRequest noPlace = r;
    noPlace.organization = 0;
    // An import needs an organisation at least; a department and a group may be missing, as other
    // tests show.
    EXPECT_EQ(employees::RunEmployeeImport(db, noPlace).outcome, ImportOutcome::NoPlace);
    // A ClosedDate other than 0 closes the year. It is put back at once, since the next case is
    // also expected to be denied and must be denied for its own reason.
    db.Execute("UPDATE FiscalYears SET ClosedDate = 46300 WHERE RecordID = ?", {year});
    EXPECT_EQ(employees::RunEmployeeImport(db, r).outcome, ImportOutcome::Denied);
    db.Execute("UPDATE FiscalYears SET ClosedDate = 0 WHERE RecordID = ?", {year});
    employees::ImportRequest notAdmin = r;
    notAdmin.userId = qint32(ann);
    const ImportResult denied = employees::RunEmployeeImport(db, notAdmin);
    EXPECT_EQ(denied.outcome, ImportOutcome::Denied);
    // Denied is also the answer for a closed year; this flag names the user as the reason.
    EXPECT_TRUE(denied.notAdministrator);
    nothingWritten();

    // A matched category deactivated, or taken from the department, at
    // another workstation since the wizard listed it.
    for (const char* meanwhile : {"UPDATE Categories SET Active = 0 WHERE RecordID = ?",
                                  "UPDATE CategoriesDepartments SET IsUsed = 0 WHERE CategoryID = ?"}) {
        SCOPED_TRACE(meanwhile);
        onMain(QString::fromLatin1(meanwhile), {used});
        const ImportResult gone = employees::RunEmployeeImport(db, r);
        EXPECT_EQ(gone.outcome, ImportOutcome::CategoryUnusable);
        // The name is returned with the refusal, so the user can be told which category to choose
        // again.
        EXPECT_EQ(gone.unusableCategory, "Used");
        nothingWritten();
        // Both columns are restored after either change, so the second round starts with a usable
        // category and fails only through its own change.
        onMain("UPDATE Categories SET Active = 1 WHERE RecordID = ?", {used});
        onMain("UPDATE CategoriesDepartments SET IsUsed = 1 WHERE CategoryID = ?", {used});
    }
}

// The work location chosen on the wizard's page is changed at another
// workstation before the import: its group moved to another department,
// its department or organisation deactivated. Nothing is imported into a
// place that no longer is what was chosen; the place as it stands then is
// imported into.
TEST_P(EmployeeImportTest, AWorkLocationChangedElsewhereSinceItWasChosenReceivesNobody) {
    const qint64 used = newCategory("Used", {{"IsPublic", 1}});
    link(used, 1);
    // A second department of the same organisation, for the group to move to while everything
    // stays active.
    const qint32 north = qint32(insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", organization},
                                                              {"DepartmentEnglishName", "North"},
                                                              {"DepartmentFrenchName", "Nord"}, {"Active", 1}}));
    const employees::ImportRequest r = request({line("Used", 10, 0)}, {recordLine(46100, "Used")});
    const int employeesBefore = count("SELECT COUNT(*) FROM Employees");
    const struct {
        const char* what;
        const char* change;
        const char* undo;
    } changes[] = {
        {"the group moved", "UPDATE \"Groups\" SET DepartmentID = %1 WHERE RecordID = %2",
         "UPDATE \"Groups\" SET DepartmentID = %3 WHERE RecordID = %2"},
        {"the group deactivated", "UPDATE \"Groups\" SET Active = 0 WHERE RecordID = %2",
         "UPDATE \"Groups\" SET Active = 1 WHERE RecordID = %2"},
        {"the department deactivated", "UPDATE Departments SET Active = 0 WHERE RecordID = %3",
         "UPDATE Departments SET Active = 1 WHERE RecordID = %3"},
        {"the organisation deactivated", "UPDATE Organizations SET Active = 0 WHERE RecordID = %4",
         "UPDATE Organizations SET Active = 1 WHERE RecordID = %4"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // The marks are replaced by name, not with arg(), which fills the lowest mark present: in
        // a statement holding only %2, the first arg() would put the id of north where the group's
        // belongs.
        const auto sql = [&](const char* text) {
            QString statement = QString::fromLatin1(text);
            // The organisation is cast to the type of the others, as every pair in the list must
            // have one type.
            for (const auto& [mark, id] : {std::pair{"%1", north}, std::pair{"%2", group},
                                           std::pair{"%3", department}, std::pair{"%4", qint32(organization)}})
                statement.replace(QLatin1String(mark), QString::number(id));
            return statement;
        };
        onMain(sql(c.change));
        EXPECT_EQ(employees::RunEmployeeImport(db, r).outcome, ImportOutcome::PlaceChanged);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Employees"), employeesBefore);
        // Undone in the same round, so each refusal comes from one change alone.
        onMain(sql(c.undo));
    }
    // The same request now goes through, which shows that the refusals depended on the place as it
    // stood and left nothing behind.
    const ImportResult imported = import(r);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Employees WHERE RecordID = ? AND DepartmentID = ? AND GroupID = ?",
                    {imported.newEmployee, department, group}),
              1);
}

TEST_P(EmployeeImportTest, AnEmployeeAddedByAnotherWorkstationMeanwhileReceivesNothing) {
    const qint64 used = newCategory("Used", {{"IsPublic", 1}});
    link(used, 1);
    employees::ImportRequest r = request({line("Used", 10, 0)}, {recordLine(46100, "Used")});
    qint64 other = 0;
    const int busyTimeout = dao::DBEngine::busyTimeout();
    // The hook runs inside the import, which cannot finish and free its lock until the hook
    // returns, so a blocked insert can only time out. The short wait keeps that brief; the old
    // value is put back below because the setting is shared by the tests that follow.
    dao::DBEngine::setBusyTimeout(200);
    employees::setImportStepHook([&](const QString& step) {
        // At this step the employee is written and the rows that refer to him are not, which is
        // when another new id could be mistaken for his.
        if (step != QLatin1String("Entitlements")) return;
        // The file engine holds its writers' lock: the other insert waits
        // out; the server takes it at once.
        try {
            other = onMain("INSERT INTO Employees (FiscalYear, FamilyName, DeactivatedDate) VALUES (?, 'Other', 0)",
                           {year}).toLongLong();
        } catch (const dao::DaoError&) {
        }
    });
    const ImportResult result = import(r);
    employees::setImportStepHook({});
    dao::DBEngine::setBusyTimeout(busyTimeout);
    // One row for each category linked to the department, here just the one, and all under the new
    // employee's id.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entitlements WHERE EmployeeID = ?", {result.newEmployee}),
              count("SELECT COUNT(*) FROM CategoriesDepartments WHERE DepartmentID = ?", {department}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ?", {result.newEmployee}), 1);
    // Stays 0 where the other insert was locked out, and there is then nobody to compare with.
    if (other > 0) {
        // The other employee has the higher id, so an import that looked for the newest row
        // instead of keeping its own id would have given him the entitlement and the record.
        EXPECT_GT(other, result.newEmployee);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Entitlements WHERE EmployeeID = ?", {other}), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ?", {other}), 0);
    }
}

// An employee exported from this database arrives in a database of the
// other engine with his row, his entitlements and his records of the year.
TEST_P(EmployeeImportTest, ARoundTripFromOneEngineToTheOther) {
    // A file source needs a server as its target; a server source creates a file and needs nothing
    // more.
    if (engine() == Engine::File && !TestServer::available()) GTEST_SKIP() << "no database server";
    const QString file = path("out/h.exp");
    ASSERT_EQ(run(helene, file).outcome, employees::ExportRunResult::Outcome::Exported);
    const exportfile::ExportReadResult read = exportfile::ReadExportFile(file);
    ASSERT_TRUE(read.ok());

    dao::Workspace targetWs = dao::DBEngine::CreateWorkspace();
    dao::Database target;
    QString serverTarget;
    if (engine() == Engine::File) {
        serverTarget = TestServer::createDatabase();
        target = targetWs.OpenServerDatabase(TestServer::app(serverTarget));
    } else {
        schema::createMainDatabase(path("Target.mdb"), settings().mainPassword);
        target = targetWs.OpenDatabase(path("Target.mdb"), false, false, QStringLiteral(";PWD=") + settings().mainPassword);
    }
    // Removes the target however the test ends, a failed ASSERT included. It is declared before
    // the recordsets read later, so they are destroyed first, and it closes the workspace before
    // dropping the server database, which could otherwise still be in use.
    struct DropTarget {
        dao::Workspace ws;
        QString server;
        ~DropTarget() {
            ws.Close();
            if (!server.isEmpty()) TestServer::dropDatabase(server);
        }
    } dropTarget{targetWs, serverTarget};

    // The same year and categories on the target side, and its administrator.
    const qint16 tYear = qint16(insertRow(target, "FiscalYears", {{"FiscalYearName", "2026"}, {"CommencingDate", 46023},
                                                                  {"EndingDate", 46387}, {"ClosedDate", 0}}));
    // The import accepts only the administrator of the database it writes to, so the target needs
    // one of its own.
    const qint64 tAdmin = insertRow(target, "Employees", {{"FiscalYear", 0}, {"LoginID", "ADMIN"},
                                                          {"AccessToEmployeesModule", 1}});
    const qint16 tOrg = qint16(insertRow(target, "Organizations", {{"FiscalYear", tYear},
                                                                   {"OrganizationEnglishName", "Target"},
                                                                   {"Active", 1}}));
    // The time-bank flag follows from the system name, an empty one making an ordinary category.
    // All are public, since the import below goes to an organisation without a department.
    auto tCategory = [&](const char* name, const char* system, int monitoring) {
        return insertRow(target, "Categories",
                         {{"FiscalYear", tYear}, {"CategoryEnglishName", name}, {"CategoryFrenchName", name},
                          {"SystemName", system}, {"TimeBankRelated", QByteArray(system).isEmpty() ? 0 : 1},
                          {"Active", 1}, {"IsPublic", 1}, {"RequiresMonitoring", monitoring}});
    };
    const qint64 tVacation = tCategory("Vacation", "", 1);
    const qint64 tLeave = tCategory("Old leave", "", 0);
    tCategory("Time accumulated", "Time accumulated", 1);
    const qint64 tClaimed = tCategory("Time claimed", "Time claimed", 1);
    tCategory("Time paid", "Time paid", 1);
    tCategory("Time borrowed", "Time borrowed", 1);

    employees::ImportRequest r;
    r.file = *read.data;
    const auto& e = r.file.employee;
    // Filled by position, all of them texts, so a changed order of the members would still compile
    // and put values in the wrong columns. The empty one is the postal code, and the rate is given
    // as its box would show it.
    r.review = {e.familyName, e.firstName, e.staffNumber, e.addressLine1, QString(), e.city, e.provinceState,
                e.country, e.phoneHome, e.phoneOffice, QStringLiteral("25.50"), e.email};
    r.organization = tOrg;
    r.fiscalYear = tYear;
    r.yearStart = 46023;
    r.yearEnd = 46387;
    r.userId = qint32(tAdmin);
    r.today = QDate(2026, 6, 1);
    r.regional = QLocale(QLocale::English, QLocale::Canada);
    // The ids are those of the target: the match goes by name, as an id of the source means
    // nothing there.
    r.match = employees::AutomaticMatch(r.file.entitlements, true,
                                        employees::LoadImportCategories(target, tYear, 0, true, true));
    // "Old leave" had no entitlement line in the file: its record finds no row.
    EXPECT_EQ(employees::LinesLeftOut(r), 1);
    const ImportResult result = employees::RunEmployeeImport(target, r);
    ASSERT_EQ(result.outcome, ImportOutcome::Imported) << result.number << ": " << result.description.toStdString();

    // His row as the source held it.
    auto src = db.OpenRecordset("SELECT * FROM Employees WHERE RecordID = ?", {helene});
    auto dst = target.OpenRecordset("SELECT * FROM Employees WHERE RecordID = ?", {result.newEmployee});
    for (const char* column : {"FamilyName", "FirstName", "EmployeeID", "AddressLine1", "City", "ProvinceState",
                               "Country", "PhoneOffice", "LoginID", "Password", "EMailAddress"})
        EXPECT_EQ(dst.Fields(QLatin1String(column)).toString(), src.Fields(QLatin1String(column)).toString()) << column;
    // Compared as float, so that a difference in how the two engines hold a number does not count
    // as a change.
    for (const char* column : {"DateOfBirth", "DateOfHire", "HourlyRate", "HoursWorkedDaily", "HoursWorkedMonday",
                               "MONDAY_FirstHalfStart", "MONDAY_SecondHalfEnd", "TUESDAY_FirstHalfStart"})
        EXPECT_FLOAT_EQ(float(dst.Fields(QLatin1String(column)).toDouble()),
                        float(src.Fields(QLatin1String(column)).toDouble())) << column;
    // Vacation's two rows summed (150 + 0.1, 7.5 - 10); the inactive source
    // category was not exported; time-bank lines add nothing.
    auto ent = target.OpenRecordset("SELECT AnnualEntitlement, CarriedOver FROM Entitlements WHERE EmployeeID = ? "
                                    "AND CategoryID = ?", {result.newEmployee, tVacation});
    ASSERT_FALSE(ent.isEOF());
    EXPECT_FLOAT_EQ(ent.Fields("AnnualEntitlement").Value().toFloat(), 150.1f);
    EXPECT_FLOAT_EQ(ent.Fields("CarriedOver").Value().toFloat(), -2.5f);
    // Vacation and Old leave: without a department each ordinary category of the year gets a row,
    // matched or not, and the four time-bank ones get none.
    EXPECT_EQ(target.Scalar("SELECT COUNT(*) FROM Entitlements WHERE EmployeeID = ?", {result.newEmployee}).toInt(), 2);
    // His records, each under its local category.
    QStringList records;
    for (auto rs = target.OpenRecordset("SELECT RecordDate, CategoryID, TotalDuration, StartTime, EndTime, Comment, "
                                        "CancelledDate FROM Attendance WHERE EmployeeID = ? ORDER BY RecordDate",
                                        {result.newEmployee});
         !rs.isEOF(); rs.MoveNext())
        records << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(rs.Fields("RecordDate").toInt())
                       .arg(rs.Fields("CategoryID").toLongLong())
                       .arg(rs.Fields("TotalDuration").Value().toFloat())
                       .arg(rs.Fields("StartTime").Value().toFloat())
                       .arg(rs.Fields("EndTime").Value().toFloat())
                       .arg(rs.Fields("Comment").toString())
                       .arg(rs.Fields("CancelledDate").toInt());
    // The source ids would pass only by chance: each record must carry the id the target gave the
    // category.
    const QString v = QString::number(tVacation), c = QString::number(tClaimed);
    // Old leave does exist in the target, yet its record is missing from the list below, for it
    // was the entitlement line that the file lacked.
    EXPECT_GT(tLeave, 0);
    // The comment's comma and quotation marks have come through the file unchanged, and the tiny
    // start time is still there as 1e-07 and not 0. The two blanks before the last number are an
    // empty comment.
    EXPECT_EQ(records, (QStringList{"46023 " + v + " 7.5 8.5 16 Trip, \"north\" 0",
                                    "46024 " + c + " -3 1e-07 25.5  0",
                                    "46027 " + v + " 7.5 0 0  0"}));
}

TALLYRA_ON_BOTH_ENGINES(EmployeeImportTest);

// A plain TEST, as reading the rate needs no database and so no engine to run on.
TEST(EmployeeImportValues, TheRateBoxReadsItsLeadingNumber) {
    struct Case {
        const char* text;
        double rate;
    } cases[] = {{"25.50$", 25.5}, {"", 0}, {"0.00", 0}, {" 08.00", 8}, {"abc", 0}, {"12.5x3", 12.5}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(employees::RateFromText(QLatin1String(c.text)), c.rate) << c.text;
}

} // namespace
