/*
 * Builds the 2004 office that the attendance tests run against and gives them the tools to drive
 * the dialog. SetUp writes the rows first, because their ids feed both later rows and the session
 * globals, and then grants rights and wires up the dialog's callbacks. Tests change a few globals,
 * call open, act through choose and typeDuration, and check the outcome with rows. Database work
 * goes through onHelperSession, apart from the dialog's own connection. The globals and the form's
 * static members are shared state, so order matters: whatever the form reads on loading must be
 * set before open.
 */
#include "AttendanceFixture.h"

#include "core/Rights.h"

#include <QListWidget>

using namespace modCommon;

void AttendanceTest::SetUp() {
    MainDatabaseTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be tested again
    // before touching the database.
    if (IsSkipped()) return;
    // The returned id is not kept: the rows below and giFiscalYear name this year as 1 outright.
    insert("FiscalYears", {{"FiscalYearName", "2004"}, {"CommencingDate", day(2004, 1, 1)}, {"EndingDate", day(2004, 12, 31)}});
    org = insert("Organizations", {{"FiscalYear", 1}, {"OrganizationEnglishName", "Head office"}, {"OrganizationFrenchName", "Siège"}, {"Active", 1}});
    dept = insert("Departments", {{"FiscalYear", 1}, {"OrganizationID", org}, {"DepartmentEnglishName", "Sales"}, {"DepartmentFrenchName", "Ventes"}, {"Active", 1}});
    group = insert("Groups", {{"FiscalYear", 1}, {"OrganizationID", org}, {"DepartmentID", dept}, {"GroupEnglishName", "Counter"}, {"GroupFrenchName", "Comptoir"}, {"Active", 1}});
    auto person = [&](const char* first, const char* family, const char* mail, std::map<QString, QVariant> more = {}) {
        // emplace leaves an existing key alone, so a value passed in more wins over these
        // defaults.
        more.emplace("FiscalYear", 1);
        more.emplace("OrganizationID", org);
        more.emplace("DepartmentID", dept);
        more.emplace("GroupID", group);
        more.emplace("FirstName", first);
        more.emplace("FamilyName", family);
        more.emplace("EMailAddress", mail);
        return insert("Employees", more);
    };
    approver = person("Bo", "Lee", "bo@tallyra.test", {{"IsAuthorizedToApprove", 1}});
    backup = person("Cy", "Dan", "cy@tallyra.test", {{"IsAuthorizedToApprove", 1}});
    // Both approvers must already be inserted, since their ids go into this row.
    std::map<QString, QVariant> schedule{{"HourlyRate", 12.5}, {"HoursWorkedDaily", 8.0},
                                         {"AttendanceApprovedBy_Main", approver}, {"AttendanceApprovedBy_Backup", backup}};
    // The two halves agree with HoursWorkedDaily: 12 - 8 plus 17 - 13 gives 8 hours. Saturday and
    // Sunday get no values.
    for (const char* d : {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY"}) {
        schedule[QString::fromLatin1(d) + "_FirstHalfStart"] = 8.0;
        schedule[QString::fromLatin1(d) + "_FirstHalfEnd"] = 12.0;
        schedule[QString::fromLatin1(d) + "_SecondHalfStart"] = 13.0;
        schedule[QString::fromLatin1(d) + "_SecondHalfEnd"] = 17.0;
    }
    for (const char* d : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"})
        schedule[QStringLiteral("HoursWorked") + d] = 8.0;
    ann = person("Ann", "Roy", "ann@tallyra.test", schedule);
    user = person("Ula", "Boss", "ula@tallyra.test");
    auto category = [&](const char* en, const char* fr, const char* system, int timeBank, int monitored) {
        const qint64 id = insert("Categories", {{"FiscalYear", 1}, {"CategoryEnglishName", en}, {"CategoryFrenchName", fr},
                                                {"SystemName", system}, {"TimeBankRelated", timeBank},
                                                {"RequiresMonitoring", monitored}, {"Active", 1}});
        // The category is tied to the department as well, with IsUsed set.
        insert("CategoriesDepartments", {{"FiscalYear", 1}, {"CategoryID", id}, {"DepartmentID", dept}, {"IsUsed", 1}});
        return id;
    };
    vacation = category("Vacation", "Vacances", "Vacation", 0, 1);
    sick = category("Sick", "Maladie", "Sick", 0, 0);
    claimed = category("Time claimed", "Temps réclamé", "Time claimed", 1, 0);
    accumulated = category("Time accumulated", "Temps accumulé", "Time accumulated", 1, 0);
    borrowed = category("Time borrowed", "Temps emprunté", "Time borrowed", 1, 0);
    insert("Entitlements", {{"FiscalYear", 1}, {"CategoryID", vacation}, {"EmployeeID", ann}, {"AnnualEntitlement", 10.0}, {"Active", 1}});

    gblnEnglish = -1;
    giFiscalYear = 1;
    glFiscalYearStartDate = day(2004, 1, 1);
    glFiscalYearEndDate = day(2004, 12, 31);
    glUserID = qint32(user);
    gsUserName = QStringLiteral("ULA");
    giUserOrganization = qint16(org);
    glUserDepartment = qint32(dept);
    glUserGroup = qint32(group);
    giAccessToEmployeesModule = 1;
    // Comes after the session globals, because grant stores the session user and hands over
    // nothing but the database.
    grant("Global");
    glEmployee = qint32(ann);
    // A fixed Monday inside the fiscal year, so results don't depend on the day the tests run.
    clock.moment = QDateTime(QDate(2004, 3, 1), QTime(9, 0));
    opener.showSelection = [this](const QString& name) { shownSelection = name; };
    opener.reloadCalendar = [this] { reload = true; };
    connectProgram();
}

void AttendanceTest::TearDown() {
    // The hook and the form's members outlive a test; left set, they would leak into the next one.
    attendance::setRowWriteHook(nullptr);
    frmAttendance::members() = {};
    MainDatabaseTest::TearDown();
}

qint64 AttendanceTest::insert(const QString& table, const std::map<QString, QVariant>& values) {
    qint64 id = 0;
    onHelperSession([&](dao::Database db) { id = insertRow(db, table, values); });
    return id;
}

void AttendanceTest::grant(const char* level) {
    // Clearing first makes a grant replace the last one: "Self" after "Global" leaves only the
    // SelfLevel rights.
    for (const auto& right : Rights()) *right.value = 0;
    for (const char* r : {"Read", "Create", "Modify"}) {
        const QString column = QString::fromLatin1(level) + QStringLiteral("Level") + QLatin1String(r);
        for (const auto& right : Rights())
            if (QLatin1String(right.column) == column) *right.value = 1;
    }
    giAccessToEmployeesModule = 1;
    // Writes take the rights of the user's row as it stands now.
    onHelperSession([](dao::Database db) { storeSessionUser(db); });
}

std::unique_ptr<frmAttendance> AttendanceTest::open(const char* mode, const std::vector<qint32>& dates) {
    // -1 stands for true. A mode other than the three leaves all flags at 0.
    gblnCreateMode = gblnSubmitMode = gblnModifyMode = 0;
    if (QLatin1String(mode) == QLatin1String("create")) gblnCreateMode = -1;
    if (QLatin1String(mode) == QLatin1String("submit")) gblnSubmitMode = -1;
    if (QLatin1String(mode) == QLatin1String("modify")) gblnModifyMode = -1;
    // Clears dates left by an earlier open; the new ones must fit in the array.
    glSelectedDates.fill(0);
    for (size_t i = 0; i < dates.size(); ++i) glSelectedDates[i] = dates[i];
    auto dialog = std::make_unique<frmAttendance>(opener);
    dialog->Form_Load();
    dialog->Form_Activate();
    return dialog;
}

void AttendanceTest::choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    // A missing text gives -1. The assertion leaves only this function, so the calling test goes
    // on.
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    // Qt emits activated for a user's choice, not for setCurrentIndex, so it is sent by hand.
    emit box->activated(index);
}

void AttendanceTest::typeDuration(frmAttendance& dialog, const QString& hours, const QString& minutes) {
    dialog.txtDurationInHours->setText(hours);
    dialog.txtDurationInMinutes->setText(minutes);
    // Called once both fields are filled, so "7" and "30" are seen together.
    dialog.txtDuration_Change();
    dialog.txtDuration_LostFocus(dialog.txtDurationInMinutes);
}

QList<QVariantMap> AttendanceTest::rows(const QString& table, const QStringList& columns, const QString& where) {
    QList<QVariantMap> out;
    // where carries its own WHERE keyword or is empty. The order puts the lowest RecordID at index
    // 0.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY RecordID").arg(columns.join(", "), table, where);
    onHelperSession([&](dao::Database db) {
        // Starts afresh if the callback is run again, so no row is listed twice.
        out.clear();
        for (dao::Recordset rs = db.OpenRecordset(sql); !rs.isEOF(); rs.MoveNext()) {
            QVariantMap row;
            for (const QString& f : columns) row[f] = rs.Fields(f).Value();
            out << row;
        }
    });
    return out;
}
