#pragma once
// The import of one employee from an export file into the displayed fiscal
// year, without widgets: the local categories offered for the chosen
// place, the category match, the duplicate question's check, and the
// import itself, which writes the employee row, his entitlements, his
// attendance records of the year and the stale mark in one transaction.
#include "core/LostAnswer.h"
#include "db/Dao.h"
#include "employees/ExportFile.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace employees {

// A local category the chooser offers (never a time-bank category).
struct ImportCategory {
    QString name;  // trimmed, in the current language
    qint32 id = 0;
};

// The four time-bank categories, by SystemName.
enum class TimeBank { Accumulated, Claimed, Paid, Borrowed };
constexpr int kTimeBankCount = 4;
// "Time accumulated", "Time claimed", "Time paid", "Time borrowed".
const QString& TimeBankSystemName(TimeBank bank);

struct ImportCategories {
    std::vector<ImportCategory> offered;                    // in the order of their names
    std::array<ImportCategory, kTimeBankCount> timeBank{};  // id 0 and "" when the place has none
};

// The categories available at the place: with a department, the year's
// active categories it uses (IsUsed 1); without, the year's active public
// ones; hidden ones only with the right.
ImportCategories LoadImportCategories(dao::Database db, qint16 fiscalYear, qint32 department, bool english,
                                      bool restrictedAccess);

// One row of the category match: a source entitlement line and its local
// category (id 0 = unmatched).
struct MatchRow {
    QString sourceName;  // as the file gives it in the user's language
    float annual = 0, carried = 0;
    QString localName;
    qint32 localId = 0;
    bool timeBank = false;  // a time-bank line of the file: matched by its name only
    bool toTimeBank = false;  // matched by a time-bank name: its hours go to no entitlement
    bool manual = false;    // set by the user's choice
    bool operator==(const MatchRow&) const = default;
};

// A file's time-bank line carries one of the four system names in both
// name positions.
bool IsTimeBankLine(const exportfile::ExportedEntitlement& line);

// The rows of the file's entitlement lines with the automatic match: the
// time-bank names (upper-cased) to the local time-bank categories, any
// other name to the first offered category whose upper-cased name equals it.
// An empty name matches nothing.
std::vector<MatchRow> AutomaticMatch(const std::vector<exportfile::ExportedEntitlement>& lines, bool english,
                                     const ImportCategories& local);
// The match again for other local categories (another place): every
// manual match whose category is still offered is kept.
std::vector<MatchRow> RebuildMatch(const std::vector<MatchRow>& previous,
                                   const std::vector<exportfile::ExportedEntitlement>& lines, bool english,
                                   const ImportCategories& local);
// The source names of the unmatched rows, in order.
QStringList UnmatchedNames(const std::vector<MatchRow>& rows);

// The local category of an attendance line's category name: the first row
// whose source name equals it exactly (with case) and that has a local id.
qint32 LocalCategoryOf(const std::vector<MatchRow>& rows, const QString& category);

// An active employee of these names (compared upper-cased) in the
// organisation and year.
bool DoesEmployeeAlreadyExist(dao::Database db, qint16 fiscalYear, qint16 organization, const QString& familyName,
                              const QString& firstName);

// What the review page holds when the import runs.
struct ReviewValues {
    QString familyName, firstName, staffNumber, addressLine1, postalCode, city, provinceState, country, phoneHome,
        phoneOffice, hourlyRate, email;
    bool operator==(const ReviewValues&) const = default;
};

struct ImportRequest {
    exportfile::EmployeeExport file;
    ReviewValues review;
    qint16 organization = 0;
    qint32 department = 0, group = 0;
    std::vector<MatchRow> match;
    qint16 fiscalYear = 0;
    qint32 yearStart = 0, yearEnd = 0;  // day numbers of the displayed year
    qint32 userId = 0;
    // The user was told of an active employee of these names in the
    // organisation and chose to go on. Without it, one found under the
    // import's lock (imported or added at another workstation since the
    // check) writes nothing: DuplicateFound.
    bool duplicateAccepted = false;
    QDate today;
    QLocale regional;
    bool english = true;
};

// The attendance lines the import leaves out: outside the year, or of a
// category without a local match.
int LinesLeftOut(const ImportRequest& request);

// Empty when the user may import: the administrator by his own row of
// fiscal year 0, with the employees module, in an open year; else whether
// he is not the administrator.
std::optional<bool> ImportRefused(dao::Database db, qint32 userId, qint16 fiscalYear);

struct ImportResult {
    enum class Outcome {
        Imported,
        Denied,   // not the administrator with the employees module, or the year is closed
        NoPlace,  // no organisation chosen
        // The place chosen is no longer one: a unit deactivated, or a group
        // or department moved, at another workstation since it was chosen.
        PlaceChanged,
        // A matched local category (`unusableCategory`) is no longer one the
        // chosen place may use; nothing written.
        CategoryUnusable,
        // An active employee of these names is in the organisation now,
        // though none was when the user was asked; nothing written.
        DuplicateFound,
        Failed,   // the database refused a step; nothing written
        // The commit's answer was lost (`number`, `description`, and
        // `lostAnswer` with how to read it back again); `newEmployee` is the
        // row the run wrote. Read again on a new session: he arrived ...
        Arrived,
        // ... he did not, nothing was written: the import may run again ...
        NotArrived,
        // ... or the database could not be read again.
        ArrivalUnknown,
    };
    Outcome outcome = Outcome::Imported;
    bool notAdministrator = false;  // Denied: by his own row
    QString unusableCategory;
    long number = 0;
    QString description;
    qint32 newEmployee = 0;
    bool loginDropped = false;  // the file's login was not written
    int entitlements = 0, records = 0;
    std::optional<lostanswer::Settled> lostAnswer;
};

// One import as the wizard held it when it ran, and what it wrote, for
// what follows it. The same import is the same file, review values,
// place and matches, whatever the run wrote.
struct ImportSave {
    QString file;
    ReviewValues review;
    qint16 organization = 0;
    qint32 department = 0, group = 0;
    std::vector<MatchRow> match;
    qint32 newEmployee = 0;
    bool loginDropped = false;
};
bool operator==(const ImportSave& a, const ImportSave& b);

ImportResult RunEmployeeImport(dao::Database db, const ImportRequest& request);

// Whether the row `employee` is the one this import wrote: the id its
// insert was given (never given again on either engine), with the marks
// the import writes (EnteredBy "IMPORTED", the year), not the names. The
// read back of an engine that keeps no commit marks.
bool ImportArrived(dao::Database db, const ImportRequest& request, qint32 employee);

// The leading number of the rate box (blanks passed over, full stop as the
// decimal point; 0 when it starts with none).
double RateFromText(const QString& text);
// The comment the new row carries, dated `today` in the regional names.
QString ImportComment(const QDate& today, const QLocale& regional, bool english);

// Tests make a step fail or act between steps: the hook runs before each
// ("Employee", "Entitlements", "Record 1", "Record 2", ..., "Stale",
// "Commit") and may throw dao::DaoError.
void setImportStepHook(std::function<void(const QString& step)> hook);

} // namespace employees
