/*
 * Writes an employee read from an export file, with his entitlements and attendance records, into
 * the database in one transaction, and builds the category matching this needs.
 * LoadImportCategories reads the local categories, AutomaticMatch or RebuildMatch pairs the file's
 * entitlement lines with them, and those rows travel in the ImportRequest to RunEmployeeImport.
 * There the checks run first, then the employee, the entitlements and the records are inserted in
 * that order, because the later rows carry the new employee's id. A DaoError ends as a Failed
 * result, except that a commit whose answer was lost goes to AfterLostAnswer. The request's
 * language must be the one its match was built with, since records find their category by its name
 * in that language.
 */
#include "employees/EmployeeImport.h"

#include "core/EmployeesListCache.h"
#include "core/Environment.h"
#include "core/LoginNames.h"
#include "core/LostAnswer.h"
#include "core/PasswordDigest.h"
#include "db/BatchInsert.h"
#include "db/ErrorKinds.h"
#include "employees/EmployeeTransfer.h"
#include "employees/LoginRows.h"
#include "employees/WriteSteps.h"
#include "structure/CategoryAvailability.h"
#include "ui/LoginCharacters.h"

#include <map>
#include <tuple>
#include <optional>

namespace employees {

namespace {

// Shared by every import in the process. Besides running the hook before each step, it decides
// through hooked() whether records are inserted singly or in one batch.
WriteSteps importStep;

// The position in this array is the bank's index everywhere: TimeBankOfName returns it,
// TimeBankSystemName takes it, and ImportCategories::timeBank is filled by it. The texts are
// compared with the SystemName column and with names in the file, so translating or rewording one
// breaks the match.
const std::array<QString, kTimeBankCount>& TimeBankNames() {
    static const std::array<QString, kTimeBankCount> names{
        QStringLiteral("Time accumulated"), QStringLiteral("Time claimed"), QStringLiteral("Time paid"),
        QStringLiteral("Time borrowed")};
    return names;
}

// The time bank a name stands for, compared upper-cased.
std::optional<int> TimeBankOfName(const QString& name) {
    const QString upper = name.toUpper();
    for (int i = 0; i < kTimeBankCount; ++i)
        if (upper == TimeBankNames()[size_t(i)].toUpper()) return i;
    return std::nullopt;
}

} // namespace

// Three answers in one value: true means the user is not the administrator by his own row, false
// means he is but his profile or the year forbids the import, and nullopt means it may go on.
// Callers must test whether a value is present, not the value itself, because false is a refusal
// too.
std::optional<bool> ImportRefused(dao::Database db, qint32 userId, qint16 fiscalYear) {
    dao::Recordset user = db.OpenRecordset(
        QStringLiteral("SELECT FiscalYear, LoginID, AccessToEmployeesModule FROM Employees WHERE RecordID = ?"),
        {userId});
    // A missing user row counts as not being the administrator. So does an ADMIN login in a row of
    // a real fiscal year, because only the row of year 0 qualifies.
    if (user.isEOF() || user.Fields(QStringLiteral("FiscalYear")).toInt() != 0 ||
        user.Fields(QStringLiteral("LoginID")).toString().toUpper() != QLatin1String("ADMIN"))
        return true;
    const QVariant closed =
        db.Scalar(QStringLiteral("SELECT ClosedDate FROM FiscalYears WHERE RecordID = ?"), {fiscalYear});
    // The year is open only when ClosedDate is present and 0. A null answer refuses the import
    // rather than passing for an open year.
    if (user.Fields(QStringLiteral("AccessToEmployeesModule")).toInt() != 1 || closed.isNull() || closed.toInt() != 0)
        return false;
    return std::nullopt;
}

namespace {

// The file's login, unless it is "ADMIN" or already held in the year or by
// the administrator's row (compared as the login compares names).
bool LoginAvailable(dao::Database db, const QString& login, qint16 fiscalYear) {
    if (logins::Same(login, QStringLiteral("ADMIN"))) return false;
    // The query only narrows the candidates; logins::Same decides below, so the rule for equal
    // names stays in one place. Both LoginID and Username are compared, since a new employee gets
    // his login in both columns.
    const LoginRowsQuery q = LoginRowsThatMayHold(
        db, QStringLiteral("SELECT LoginID, Username FROM Employees WHERE (FiscalYear = ? OR FiscalYear = 0)"),
        {fiscalYear}, login);
    for (auto rs = db.OpenRecordset(q.sql, q.params); !rs.isEOF(); rs.MoveNext()) {
        if (logins::Same(rs.Fields(QStringLiteral("LoginID")).toString(), login) ||
            logins::Same(rs.Fields(QStringLiteral("Username")).toString(), login))
            return false;
    }
    return true;
}

// Inserts the employee's row and returns its id. Personal data come from the reviewed values,
// while the dates of birth and hire, the working hours and the schedule come straight from the
// file. The place and the year come from the request, and links to other rows, such as the
// approvers and PreviousID, start at 0 because the source's ids mean nothing here.
qint32 InsertImportedEmployee(dao::Database db, const ImportRequest& r, const QString& login, const QString& password) {
    const exportfile::ExportedEmployee& e = r.file.employee;
    const ReviewValues& v = r.review;
    std::vector<std::pair<QString, QVariant>> columns = {
        {QStringLiteral("FiscalYear"), r.fiscalYear},
        {QStringLiteral("OrganizationID"), r.organization},
        {QStringLiteral("DepartmentID"), r.department},
        {QStringLiteral("GroupID"), r.group},
        {QStringLiteral("FamilyName"), v.familyName},
        {QStringLiteral("FirstName"), v.firstName},
        {QStringLiteral("EmployeeID"), v.staffNumber},
        {QStringLiteral("AddressLine1"), v.addressLine1},
        {QStringLiteral("AddressLine2"), v.postalCode},
        {QStringLiteral("City"), v.city},
        {QStringLiteral("ProvinceState"), v.provinceState},
        {QStringLiteral("Country"), v.country},
        {QStringLiteral("PhoneHome"), v.phoneHome},
        {QStringLiteral("PhoneOffice"), v.phoneOffice},
        {QStringLiteral("DateOfBirth"), e.dateOfBirth},
        {QStringLiteral("DateOfHire"), e.dateOfHire},
        {QStringLiteral("DateEntered"), dayNumber(r.today)},
        {QStringLiteral("EnteredBy"), QStringLiteral("IMPORTED")},
        {QStringLiteral("DeactivatedDate"), 0},
        {QStringLiteral("DeactivatedBy"), QStringLiteral(" ")},
        {QStringLiteral("ReasonForDeactivation"), QStringLiteral(" ")},
        {QStringLiteral("EmployeeType"), 0},
        {QStringLiteral("HourlyRate"), RateFromText(v.hourlyRate)},
        {QStringLiteral("IsAuthorizedToApprove"), 0},
        {QStringLiteral("AttendanceApprovedBy_Main"), 0},
        {QStringLiteral("AttendanceApprovedBy_Backup"), 0},
        {QStringLiteral("HoursWorkedDaily"), double(e.hoursWorkedDaily)},
        {QStringLiteral("AccessToRestrictedCategory"), 0},
        {QStringLiteral("SelfLevelRead"), 1},
        {QStringLiteral("PreviousID"), 0},
        {QStringLiteral("IsAllowedToCarryOverVacation"), 0},
        {QStringLiteral("IsAllowedToCarryOverTimeBanked"), 0},
        {QStringLiteral("CanGenerateReports"), 0},
        {QStringLiteral("CanViewComments"), 0},
        {QStringLiteral("Comment"), ImportComment(r.today, r.regional, r.english)},
        {QStringLiteral("EMailAddress"), v.email.trimmed()},
        {QStringLiteral("LoginID"), login},
        {QStringLiteral("Username"), login},
        {QStringLiteral("Password"), password},
    };
    static const char* const kImportDays[7] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY",
                                               "SATURDAY"};
    static const char* const kImportWeekHours[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
    static const char* const kImportHalves[4] = {"_FirstHalfStart", "_FirstHalfEnd", "_SecondHalfStart",
                                                 "_SecondHalfEnd"};
    // The schedule is one flat array with four times per day, Sunday first. For example d = 1 and
    // h = 2 read schedule[6] into MONDAY_SecondHalfStart. The order of the three name tables above
    // must therefore follow the file's order.
    for (int d = 0; d < 7; ++d) {
        columns.emplace_back(QStringLiteral("HoursWorked") + QLatin1String(kImportWeekHours[d]),
                             double(e.hoursWorked[size_t(d)]));
        for (int h = 0; h < 4; ++h)
            columns.emplace_back(QLatin1String(kImportDays[d]) + QLatin1String(kImportHalves[h]),
                                 double(e.schedule[size_t(4 * d + h)]));
    }
    // These rights start at 0 whatever the employee held in the source database, so an import
    // grants none of them; SelfLevelRead above is the one level right set to 1.
    for (const char* right : {"GroupLevelRead", "GroupLevelCreate", "GroupLevelModify", "DepartmentLevelRead",
                              "DepartmentLevelCreate", "DepartmentLevelModify", "OrganizationLevelRead",
                              "OrganizationLevelCreate", "OrganizationLevelModify", "GlobalLevelRead",
                              "GlobalLevelCreate", "GlobalLevelModify", "SelfLevelCreate", "SelfLevelModify",
                              "AccessToOrganizationsModule", "AccessToDepartmentsModule", "AccessToGroupsModule",
                              "AccessToCategoriesModule", "AccessToEntitlementsModule", "AccessToEmployeesModule"})
        columns.emplace_back(QLatin1String(right), 0);

    // The three lists grow together in one loop, so the n-th name, mark and value belong to each
    // other. Column names come from literals in this method, and the values are bound.
    QStringList names, marks;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    db.Execute(QStringLiteral("INSERT INTO Employees (") + names.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
               values);
    // The id this insert returned: another workstation's insert cannot change it.
    return qint32(db.LastInsertId());
}

// One category as the query found it, with its flags reduced to 0 or 1 as they are stored in the
// entitlement.
struct ImportEntitlementEntry {
    qint32 category = 0;
    int active = 0;
    int carryOver = 0;
};

// One row per category of the new place (time-bank categories aside),
// carrying the matched source hours; a matched category without a row
// fails the import.
int WriteImportedEntitlements(dao::Database db, const ImportRequest& r, qint32 employee) {
    // With a department, its link row tells whether a category is usable there; without one,
    // IsPublic does. Both queries name the answer Usable, so the loop below need not know which
    // one ran.
    const bool withDepartment = r.department > 0;
    QString sql = QStringLiteral("SELECT c.RecordID, c.RequiresMonitoring, c.Active, c.CarryOverAtYearEnd, ");
    QVariantList params{r.fiscalYear};
    // The used link of a category sorts before an unused one. Should a category be linked twice,
    // the hours go to the row that came from the used link, because the first row takes them.
    if (withDepartment) {
        sql += QStringLiteral("l.IsUsed AS Usable FROM Categories c INNER JOIN CategoriesDepartments l "
                              "ON l.CategoryID = c.RecordID WHERE c.FiscalYear = ? AND c.TimeBankRelated = 0 "
                              "AND l.DepartmentID = ? ORDER BY c.RecordID, l.IsUsed DESC");
        params << r.department;
    } else {
        sql += QStringLiteral("c.IsPublic AS Usable FROM Categories c WHERE c.FiscalYear = ? "
                              "AND c.TimeBankRelated = 0 ORDER BY c.RecordID");
    }
    // The categories are collected before the first insert, so no recordset is being read while
    // the entitlements are written.
    std::vector<ImportEntitlementEntry> entries;
    for (auto rs = db.OpenRecordset(sql, params); !rs.isEOF(); rs.MoveNext()) {
        ImportEntitlementEntry e;
        e.category = rs.Fields(QStringLiteral("RecordID")).toInt();
        // An entitlement is active only if its category requires monitoring, is active itself and
        // is usable in the place. Failing one of these does not skip the category: its row is
        // still written, with Active 0.
        e.active = rs.Fields(QStringLiteral("RequiresMonitoring")).toInt() != 0 ? 1 : 0;
        if (rs.Fields(QStringLiteral("Active")).toInt() == 0 || rs.Fields(QStringLiteral("Usable")).toInt() == 0)
            e.active = 0;
        e.carryOver = rs.Fields(QStringLiteral("CarryOverAtYearEnd")).toInt() != 0 ? 1 : 0;
        entries.push_back(e);
    }
    // The matched hours, summed per local category in single precision.
    std::map<qint32, std::pair<float, float>> hours;
    for (const MatchRow& row : r.match) {
        // Hours of time banks are not carried over, since the query above leaves time-bank
        // categories out and their hours would find no row. Lines without a local category have
        // nowhere to go.
        if (row.timeBank || row.toTimeBank || row.localId <= 0) continue;
        // Several source lines may be matched to one local category, and their hours add up. Lines
        // of 10 and 5.5 annual hours both matched to category 7 give it 15.5.
        auto& sum = hours[row.localId];
        sum.first += row.annual;
        sum.second += row.carried;
    }
    const qint32 today = dayNumber(r.today);
    int written = 0;
    for (const ImportEntitlementEntry& e : entries) {
        float annual = 0, carried = 0;
        // Taking the hours out of the map prevents a second row of the same category from
        // receiving them again. It also leaves in the map just those categories that had no row,
        // which the check after the loop relies on.
        if (auto it = hours.find(e.category); it != hours.end()) {
            // The first row of the category takes the hours.
            annual = it->second.first;
            carried = it->second.second;
            hours.erase(it);
        }
        db.Execute(QStringLiteral("INSERT INTO Entitlements (FiscalYear, CategoryID, EmployeeID, CarriedOver, "
                                  "AnnualEntitlement, MayBeCarriedOver, EnteredBy, EnteredDate, ModifiedBy, "
                                  "ModifiedDate, Active, Comment) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {r.fiscalYear, e.category, employee, double(carried), double(annual), e.carryOver,
                    QStringLiteral("IMPORTED"), today, QString(), 0, e.active, QStringLiteral("SYSTEM GENERATED")});
        ++written;
    }
    // Throwing here, before the commit, turns the whole import into a Failed result instead of
    // losing matched hours silently. The message names the lowest category id left, as the map is
    // ordered by id.
    if (!hours.empty())
        throw dao::DaoError(dao::errNoCurrentRecord,
                            QStringLiteral("No entitlement row of category %1 for the new employee.")
                                .arg(hours.begin()->first));
    return written;
}

// The record columns of Attendance an import writes, in the order of each
// row's values.
const QString& ImportedRecordsHead() {
    // The 32 columns here and the 32 values built in WriteImportedRecords are paired by position
    // alone, so a column added or moved must be changed in both places.
    static const QString head = QStringLiteral(
        "INSERT INTO Attendance (FiscalYear, EmployeeID, GroupID, DepartmentID, OrganizationID, CategoryID, "
        "RecordDate, Duration, StartTime, EndTime, TimeMultiplicator, TotalDuration, WholeDay, Comment, Justified, "
        "Submitted, SubmittedDateTime, SubmittedBy, SubmittedTo_First, SubmittedTo_Second, RequestStatus, "
        "ApprovedDateTime, ApprovedBy, DeniedDateTime, DeniedBy, ApprovalRefusalMessage, EnteredBy, EnteredDate, "
        "ModifiedBy, ModifiedDate, CancelledBy, CancelledDate)");
    return head;
}

// Inserts the file's attendance records that fall in the year and have a local category, and
// returns how many. LinesLeftOut applies the same two conditions in reverse, so the two counts add
// up to the number of records in the file; change them together.
int WriteImportedRecords(dao::Database db, const ImportRequest& r, qint32 employee) {
    std::vector<QVariantList> rows;
    int line = 0;
    for (const exportfile::ExportedRecord& rec : r.file.records) {
        // Counted before the records are filtered, so the step "Record 3" is the third record of
        // the file even when the first two were left out.
        ++line;
        // Both ends of the year are included: a record dated on yearStart or yearEnd is imported.
        if (rec.recordDate < r.yearStart || rec.recordDate > r.yearEnd) continue;
        const qint32 category = LocalCategoryOf(r.match, rec.category(r.english));
        if (category <= 0) continue;
        // Submission, approval and refusal start blank or 0, as the people they name belong to the
        // source database. The entry date and the cancellation date are kept from the file, so a
        // cancelled record stays cancelled.
        QVariantList row{r.fiscalYear, employee, r.group, r.department, r.organization, category, rec.recordDate,
                         double(rec.duration), double(rec.startTime), double(rec.endTime),
                         double(rec.timeMultiplicator), double(rec.totalDuration), rec.wholeDay, rec.comment,
                         rec.justified, 0, 0, 0, 0, 0, 0, 0, QString(), 0, QString(), QString(),
                         QStringLiteral("IMPORTED"), rec.enteredDate, QString(), 0, QString(), rec.cancelledDate};
        // One by one only where a test stops the writing at a record.
        if (importStep.hooked()) {
            // The hook runs before the insert, so a test that throws at record 3 has the earlier
            // imported records already sent in the open transaction.
            importStep(QStringLiteral("Record %1").arg(line).toLatin1().constData());
            dao::InsertRows(db, ImportedRecordsHead(), {row});
        }
        // Must follow the insert above, which still reads the row. Rows are gathered in hooked
        // mode too, because the returned count is the size of this list.
        rows.push_back(std::move(row));
    }
    if (!importStep.hooked()) dao::InsertRows(db, ImportedRecordsHead(), rows);
    return int(rows.size());
}

} // namespace

// The enum's value is used as an index without a check, so TimeBank must keep the order of
// TimeBankNames.
const QString& TimeBankSystemName(TimeBank bank) { return TimeBankNames()[size_t(bank)]; }

// Reads the active categories of the year that the place can use: those linked as used to the
// department, or the public ones when the department is 0. Ordinary categories go into the list
// offered for matching; the time banks are found by SystemName and kept apart, whatever they are
// called on screen.
ImportCategories LoadImportCategories(dao::Database db, qint16 fiscalYear, qint32 department, bool english,
                                      bool restrictedAccess) {
    const QString name = english ? QStringLiteral("CategoryEnglishName") : QStringLiteral("CategoryFrenchName");
    QString sql = QStringLiteral("SELECT c.RecordID, c.CategoryEnglishName, c.CategoryFrenchName, c.SystemName, "
                                 "c.TimeBankRelated FROM Categories c ");
    QVariantList params;
    if (department != 0) {
        sql += QStringLiteral("INNER JOIN CategoriesDepartments l ON l.CategoryID = c.RecordID "
                              "WHERE l.IsUsed = 1 AND l.DepartmentID = ? AND c.FiscalYear = ? AND c.Active = 1");
        // Bound in the order of the question marks: the department stands before the year here,
        // unlike in WriteImportedEntitlements.
        params << department << fiscalYear;
    } else {
        sql += QStringLiteral("WHERE c.FiscalYear = ? AND c.Active = 1 AND c.IsPublic = 1");
        params << fiscalYear;
    }
    if (!restrictedAccess) sql += QStringLiteral(" AND c.Restricted = 0");
    // A column name cannot be bound, so it is put into the text; it is one of the two literals
    // above. RecordID settles equal names, which gives AutomaticMatch a stable first choice.
    sql += QStringLiteral(" ORDER BY c.%1 COLLATE LOCALE, c.RecordID").arg(name);
    ImportCategories result;
    for (auto rs = db.OpenRecordset(sql, params); !rs.isEOF(); rs.MoveNext()) {
        const qint32 id = rs.Fields(QStringLiteral("RecordID")).toInt();
        const QString shown = rs.Fields(name).toString().trimmed();
        if (rs.Fields(QStringLiteral("TimeBankRelated")).toInt() == 0) result.offered.push_back({shown, id});
        const QString system = rs.Fields(QStringLiteral("SystemName")).toString().trimmed();
        // A bank that is inactive, restricted from this user or not usable in the place does not
        // reach this loop, and its entry stays as it was initialised.
        for (int i = 0; i < kTimeBankCount; ++i)
            if (system == TimeBankNames()[size_t(i)]) result.timeBank[size_t(i)] = {shown, id};
    }
    return result;
}

// A line is a time bank only if both its names are exactly the bank's name. A category that merely
// shares the name in one language is not, although AutomaticMatch may still propose the bank for
// it.
bool IsTimeBankLine(const exportfile::ExportedEntitlement& line) {
    for (const QString& name : TimeBankNames())
        if (line.englishName == name && line.frenchName == name) return true;
    return false;
}

// Gives one row for each line, in the same order; RebuildMatch depends on that to pair rows by
// position. Names are compared without regard to case, and a line that finds nothing is still
// returned, without a local category.
std::vector<MatchRow> AutomaticMatch(const std::vector<exportfile::ExportedEntitlement>& lines, bool english,
                                     const ImportCategories& local) {
    std::vector<MatchRow> rows;
    rows.reserve(lines.size());
    for (const exportfile::ExportedEntitlement& line : lines) {
        MatchRow row;
        row.sourceName = line.name(english);
        row.annual = line.annualEntitlement;
        row.carried = line.carriedOver;
        row.timeBank = IsTimeBankLine(line);
        // Time banks are tried before the offered categories, so a line called "time paid" goes to
        // the bank even if an ordinary category has that name. The row is marked toTimeBank even
        // when the place has no such bank, which keeps its hours out of the entitlements.
        if (const auto bank = TimeBankOfName(row.sourceName)) {
            row.localName = local.timeBank[size_t(*bank)].name;
            row.localId = local.timeBank[size_t(*bank)].id;
            row.toTimeBank = true;
        } else if (!row.sourceName.isEmpty()) {
            // A line without a name in this language is matched by hand only.
            const QString upper = row.sourceName.toUpper();
            for (const ImportCategory& c : local.offered) {
                if (c.name.toUpper() != upper) continue;
                row.localName = c.name;
                row.localId = c.id;
                break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Matches afresh after the language or the local categories changed, then puts the user's manual
// choices back. Rows are paired by index, so both lists must come from the same file lines; a
// shorter or empty previous list simply restores less.
std::vector<MatchRow> RebuildMatch(const std::vector<MatchRow>& previous,
                                   const std::vector<exportfile::ExportedEntitlement>& lines, bool english,
                                   const ImportCategories& local) {
    std::vector<MatchRow> rows = AutomaticMatch(lines, english, local);
    for (size_t i = 0; i < rows.size() && i < previous.size(); ++i) {
        if (!previous[i].manual || rows[i].timeBank) continue;
        // A manual choice is found again by id, since its name may differ in the other language.
        // If the category is no longer offered, the automatic match stands and the row is no
        // longer manual.
        for (const ImportCategory& c : local.offered) {
            if (c.id != previous[i].localId) continue;
            rows[i].localName = c.name;
            rows[i].localId = c.id;
            rows[i].manual = true;
            // The automatic pass may have taken this line for a time bank by its name. Left set,
            // the flag would make WriteImportedEntitlements skip the hours the user assigned by
            // hand.
            rows[i].toTimeBank = false;
            break;
        }
    }
    return rows;
}

QStringList UnmatchedNames(const std::vector<MatchRow>& rows) {
    QStringList names;
    for (const MatchRow& row : rows)
        if (row.localId == 0) names << row.sourceName;
    return names;
}

// Compares names exactly, case included, because both sides come from the same file. Rows without
// a local category are passed over, so a later line of the same name can still answer; 0 means
// none did.
qint32 LocalCategoryOf(const std::vector<MatchRow>& rows, const QString& category) {
    for (const MatchRow& row : rows)
        if (row.sourceName == category && row.localId > 0) return row.localId;
    return 0;
}

// Looks for an active employee of the same name in the organization and the year. Deactivated ones
// do not count, so a person who left can be imported again without a question.
bool DoesEmployeeAlreadyExist(dao::Database db, qint16 fiscalYear, qint16 organization, const QString& familyName,
                              const QString& firstName) {
    // Upper-cased here: the engines upper-case accented letters differently.
    const QString family = familyName.toUpper(), first = firstName.toUpper();
    for (auto rs = db.OpenRecordset(QStringLiteral("SELECT FamilyName, FirstName FROM Employees WHERE FiscalYear = ? "
                                                   "AND OrganizationID = ? AND DeactivatedDate = 0"),
                                    {fiscalYear, organization});
         !rs.isEOF(); rs.MoveNext()) {
        if (rs.Fields(QStringLiteral("FamilyName")).toString().toUpper() == family &&
            rs.Fields(QStringLiteral("FirstName")).toString().toUpper() == first)
            return true;
    }
    return false;
}

// Tells how many attendance records an import of this request would skip, without touching the
// database.
int LinesLeftOut(const ImportRequest& request) {
    int left = 0;
    for (const exportfile::ExportedRecord& rec : request.file.records)
        if (rec.recordDate < request.yearStart || rec.recordDate > request.yearEnd ||
            LocalCategoryOf(request.match, rec.category(request.english)) <= 0)
            ++left;
    return left;
}

// The id alone is not enough: the row must also be marked IMPORTED and belong to the requested
// year. An id of 0, when nothing was inserted, answers false without a query.
bool ImportArrived(dao::Database db, const ImportRequest& request, qint32 employee) {
    return employee > 0 &&
           db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE RecordID = ? AND EnteredBy = ? AND "
                                    "FiscalYear = ?"),
                     {employee, QStringLiteral("IMPORTED"), request.fiscalYear})
                   .toInt() > 0;
}

namespace {

// The commit's answer was lost: whether the server committed this very
// transaction, asked on a new session, tells whether the import was saved.
ImportResult AfterLostAnswer(dao::Database db, const ImportRequest& request, const ImportResult& written,
                             const dao::DaoError& lost) {
    // Starts from what was written, so the new id and the counts are still there if the import
    // turns out to be saved.
    ImportResult result = written;
    result.number = lost.number();
    result.description = lost.description();
    const qint32 employee = written.newEmployee;
    // The request is captured by value because this check is also handed to result.lostAnswer,
    // which goes back to the caller and must not depend on the caller's request still existing.
    const lostanswer::WasSaved thisCommit = lostanswer::ThisCommit(db, [request, employee](dao::Database session) {
        return ImportArrived(session, request, employee);
    });
    const lostanswer::Found found = lostanswer::ReadBack(db, thisCommit);
    result.lostAnswer.emplace(lost, found, thisCommit);
    switch (found) {
    case lostanswer::Found::Saved: result.outcome = ImportResult::Outcome::Arrived; break;
    case lostanswer::Found::NotSaved: result.outcome = ImportResult::Outcome::NotArrived; break;
    case lostanswer::Found::Unknown: result.outcome = ImportResult::Outcome::ArrivalUnknown; break;
    }
    return result;
}

} // namespace

// A field added to ImportSave takes part in the comparison only once it is listed on both sides,
// in the same position.
bool operator==(const ImportSave& a, const ImportSave& b) {
    return std::tie(a.file, a.review, a.organization, a.department, a.group, a.match) ==
           std::tie(b.file, b.review, b.organization, b.department, b.group, b.match);
}

// Every check runs inside the transaction that does the writing, and every refusal returns before
// the first insert. On success the outcome is left at its default.
ImportResult RunEmployeeImport(dao::Database db, const ImportRequest& request) {
    ImportResult result;
    try {
        dao::Transaction transaction(db);
        // Tests whether there is a refusal at all; its value, which may be false, then says which
        // kind it was.
        if (const auto refusal = ImportRefused(db, request.userId, request.fiscalYear)) {
            result.outcome = ImportResult::Outcome::Denied;
            result.notAdministrator = *refusal;
            return result;
        }
        if (request.organization <= 0) {
            result.outcome = ImportResult::Outcome::NoPlace;
            return result;
        }
        // The place as it stands now: the employee, his entitlements and
        // his records would otherwise carry units that are no longer one
        // another's.
        transfer::Move place;
        place.to = {request.organization, request.department, request.group};
        place.fiscalYear = request.fiscalYear;
        if (transfer::ChangedDestination(db, place)) {
            result.outcome = ImportResult::Outcome::PlaceChanged;
            return result;
        }
        // The user's earlier consent to a namesake skips this check; otherwise the caller gets
        // DuplicateFound and can ask, then run again with duplicateAccepted set.
        if (!request.duplicateAccepted &&
            DoesEmployeeAlreadyExist(db, request.fiscalYear, request.organization, request.review.familyName,
                                     request.review.firstName)) {
            result.outcome = ImportResult::Outcome::DuplicateFound;
            return result;
        }
        // The wizard matched the file's categories to those it listed: one
        // deactivated or taken from the department at another workstation
        // since would hold records that no list shows.
        for (const MatchRow& row : request.match) {
            // Time banks matched to a local id are checked as well, because records can be written
            // under them too.
            if (row.localId > 0 && !::categories::IsAvailableNow(db, request.fiscalYear, request.department, row.localId)) {
                result.outcome = ImportResult::Outcome::CategoryUnusable;
                result.unusableCategory = row.localName;
                return result;
            }
        }
        const QString fileLogin = request.file.employee.loginId;
        QString login;
        // An empty login in the file is not reported as dropped: loginDropped is set only when
        // there was one that could not be kept.
        if (!fileLogin.isEmpty()) {
            // A login the login window could not receive, or too long in
            // upper case for its column, is no login at all.
            // Stored as the login window receives what is typed.
            if (ui::TypeableAtLogin(fileLogin) && logins::Fits(fileLogin) &&
                LoginAvailable(db, fileLogin, request.fiscalYear))
                login = logins::Stored(fileLogin);
            else result.loginDropped = true;
        }
        const QString& password = request.file.employee.password;
        // The employee comes first because the entitlements and records need the id his insert
        // returns. Each named step runs before its work, so a hook that throws at "Entitlements"
        // leaves just the employee inserted in the open transaction.
        importStep("Employee");
        result.newEmployee =
            InsertImportedEmployee(db, request, login, passwords::IsAffordableDigest(password) ? password : QString());
        importStep("Entitlements");
        result.entitlements = WriteImportedEntitlements(db, request, result.newEmployee);
        result.records = WriteImportedRecords(db, request, result.newEmployee);
        importStep("Stale");
        // Done before the commit, so the stale mark is saved together with the new employee or not
        // at all.
        employeeslist::EmployeesListToBeReloaded(db, request.fiscalYear);
        importStep("Commit");
        // A separate try, because only a commit can fail with its outcome unknown. Any other
        // commit error is thrown on to the handler below and reported as Failed.
        try {
            transaction.Commit();
        } catch (const dao::DaoError& error) {
            if (!dao::isOutcomeUnknown(error.number())) throw;
            return AfterLostAnswer(db, request, result, error);
        }
    } catch (const dao::DaoError& error) {
        // Begins again from an empty result, since the id and the counts gathered so far describe
        // rows that were not committed.
        result = ImportResult{};
        result.outcome = ImportResult::Outcome::Failed;
        result.number = error.number();
        result.description = error.description();
    }
    return result;
}

// Drops plain blanks used to group digits, so "1 250.5" reaches ReadNumber as "1250.5". Other
// kinds of space, such as a no-break space, are not removed here.
double RateFromText(const QString& text) {
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    return exportfile::ReadNumber(compact);
}

// The sentence follows the program's language, but the names of the day and month follow the
// regional settings, so the two can differ in language.
QString ImportComment(const QDate& today, const QLocale& regional, bool english) {
    const QString date = regional.toString(today, QStringLiteral("ddd dd-MMM-yyyy"));
    if (english) return QStringLiteral("This employee record was imported from another database on ") + date + ".";
    return QStringLiteral("Cet(te) employé(e) a été importé(e) d`une autre banque de données le ") + date + ".";
}

// The hook stays in force for later imports until it is replaced, so a test should clear it when
// done.
void setImportStepHook(std::function<void(const QString& step)> hook) { importStep.setHook(std::move(hook)); }

} // namespace employees
