#pragma once
// The frame of the sectioned list reports: one run from the report method's
// call to its end, shared by every family. A report method is this run with
// one row of the scope table and one family plugged in:
//
//   RunListReport(host, family, scope)
//
//   1. mblnBuildingReport; the scope check at once when the scope is known
//      on entry (global, or a member preset by the menu);
//   2. ReportPreparation (the employee list brought up to date);
//   3. the scope picker when the member is 0, then the scope check;
//   4. the family's category step, where it has one; the period step;
//      a picker left without an answer cancels (mblnReportCancelled), and
//      the window closes without a message;
//   5. the employee list of the scope read into slots (counters and flags);
//   6. the header texts and the grid's header row and columns;
//   7. one section per employee: separator row, headings and the e-mail row
//      through AddMergedRow, the family's detail rows, then its closing row
//      or the empty-section row;
//   8. mblnReportCompleted, mblnBuildingReport back to 0.
//
// A read that fails (after its one reconnect) stops the report: the host
// shows the error and the run returns with mblnBuildingReport still set, so
// the window offers nothing to print, save or mail.
//
// Every value reaches SQL as a bound parameter; names sort with the locale
// collation and the record id last, on both engines.
//
// A new family (a list, a year-to-date or an absenteeism report with
// sections) is a ListFamily value and a registration of its five commands
// (RegisterListFamily); it writes no run of its own.
#include "reports/CriteriaLists.h"
#include "reports/ReportGrid.h"
#include "reports/ReportTextExport.h"

#include <QString>
#include <QVariantList>
#include <QVector>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DataWindow;
class ResumeNext;
namespace dao {
class Recordset;
}
namespace pickers {
struct ReportMembers;
}

namespace reports {

struct ReportRun;
class ReportRegistry;

// What the run is handed by the report window: its data control, grid and
// members, and the steps that show something. A test or a benchmark runs a
// report through the real window without showing it.
class ListReportHost {
public:
    virtual ~ListReportHost() = default;
    virtual DataWindow& Data() = 0;  // datAbsence and ConnectToDatabase
    virtual ReportGrid& Grid() = 0;
    virtual ReportRun& Run() = 0;
    virtual pickers::ReportMembers& Members() = 0;
    // False (cancelled, the error shown) when a read failed.
    virtual bool ReportPreparation() = 0;
    // The scope member within the user's read reach; false: refused and cancelled.
    virtual bool ScopeInReach() = 0;
    // The criteria picker, modal, in the mode the caller set in the shared state.
    virtual void AskCriteria() = 0;
    // The period picker, modal, in its report mode.
    virtual void AskPeriod() = 0;
    virtual void AddMergedRow(RowKind kind) = 0;
    virtual void WriteHeadings(const ReportHeadings& headings) = 0;
    // Shows the progress text and lets pending events run once; an empty
    // text hides it.
    virtual void Progress(const QString& text) = 0;
    // The width of "X" in the window's font, in twips.
    virtual int XWidth() = 0;
    // "UNABLE TO PROCEED:" with the error's number and description.
    virtual void ShowFailure(const QString& errorText) = 0;
};

// ---- The scope table -------------------------------------------------------

enum class ListScope { Global, Organization, Department, Group, Employee };

struct ListScopeRow {
    ListScope scope;
    const char* commandWord;          // the command's last word: "GLOBAL", ..., "EMPLOYEE"
    qint16* pickerFlag;               // the criteria picker's mode flag; null: no picker
    const char* listColumn;           // the Employees_List column of the member; null: every row
    QStringList englishOrder;         // Employees_List keys, ascending
    QStringList frenchOrder;
    const char* labelEnglish;
    const char* labelFrench;
};

const std::array<ListScopeRow, 5>& listScopes();
const ListScopeRow& listScope(ListScope scope);

// The scope's member of the report window (0: not chosen; the global scope has none).
qint32 ScopeMember(ListScope scope, const pickers::ReportMembers& members);

// ---- One employee of the report (a slot) -----------------------------------

struct EmployeeSlot {
    QString organization, department, group;
    QString employee;  // "FamilyName, FirstName"
    QString eMail;
    qint32 departmentId = 0, groupId = 0, employeeId = 0;
    float dailyHours = 0;
    float hourlyRate = 0;
    int canViewHidden = 0, canViewComments = 0;
};

// ---- A family --------------------------------------------------------------

// How the records are read: one statement per employee, as the families
// were first written, or the scope's records a chunk of employees at a time
// (one statement each), cut into sections by employee id. Both build the
// same grid.
enum class RecordReading { PerEmployee, WholeScope };


struct ListColumn {
    const char* english;
    const char* french;
    double factor;  // times the width of "X"
    CellAlign align;
};

// What a family's row builders see of the run.
struct SectionContext {
    const EmployeeSlot& employee;
    ReportRun& run;
    pickers::ReportMembers& members;
    bool english;
    int records = 0;     // detail rows of the section so far
    double total = 0;    // what a family sums over its section
};

// A family's record statement over Attendance, whose EmployeeID ties a
// record to its employee: "SELECT <columns> FROM Attendance <joins> WHERE
// <the employee, or the scope's employees> AND <dateColumn> BETWEEN ? AND ?
// AND <conditions> ORDER BY <the employees' order,> <order>". `conditions`
// may append bound values after the two days; it never pastes a value into
// the text.
struct RecordQuery {
    QString columns;
    QString joins;       // " INNER JOIN Categories ON ..."
    QString dateColumn;  // "Attendance.RecordDate"
    QString order;       // the records of one employee, its last key unique
    std::function<QString(QVariantList& params)> conditions;
};

// What a family whose rows are figures of its own (the year-to-date
// reports) is handed once the employees are read.
struct FigureInputs {
    DataWindow& data;
    const std::vector<EmployeeSlot>& employees;
    ListScope scope;
    ReportRun& run;
    pickers::ReportMembers& members;
    bool english;
    RecordReading reading;
};

// The figures of such a family for one run: read before the first section,
// for the whole scope at once or section by section as `reading` says.
class SectionFigures {
public:
    virtual ~SectionFigures() = default;
    // Titles that replace the family's own leading column titles; the
    // columns beyond them keep their own.
    virtual QStringList columnTitles() const { return {}; }
    // The section's rows after its e-mail row; false (err holds why) when a read failed.
    virtual bool addRows(ReportGrid& grid, SectionContext& section, ResumeNext& err) = 0;
    // Of figures made before the employee list (ListFamily::figuresBeforeEmployees):
    // a read that needs no list, run in the list's own trip, so that on the
    // server it is worked out while the list comes back; its rows are
    // handed to takeBesideEmployees once the list is read.
    virtual std::optional<dao::Database::Read> readBesideEmployees() const { return std::nullopt; }
    virtual bool takeBesideEmployees(dao::Recordset& rows, ResumeNext& err) {
        (void)rows;
        (void)err;
        return true;
    }
};

struct ListFamily {
    QString commandPrefix;  // "CANCELLED RECORDS LIST": the scope's word follows
    const char* titleEnglish;
    const char* titleFrench;
    QVector<ListColumn> columns;  // the visible ones; every later column is hidden
    const char* emptyEnglish;     // the empty-section sentence
    const char* emptyFrench;
    // The French organisation scope label, where the family's own differs
    // from the scope table's.
    const char* frenchOrganizationLabel = nullptr;
    bool asksCategories = false;   // the category step before the period
    bool keepsComments = false;    // may-view-comments kept and its flag set
    bool ratedEmployeesOnly = false;  // only employees whose cached hourly rate is above 0
    // Run once the scope is known and within reach, before the category
    // step; false when it refused the report (cancelled, its message shown).
    std::function<bool(ListReportHost& host)> scopeChecked;
    RecordQuery records;
    // The detail row of the current record: its sixteen cells; it may set
    // the run's flags and add to the section's total.
    std::function<QStringList(const dao::Recordset& record, SectionContext& section)> detailRow;
    // Set before the header row is built (the comment column flags).
    std::function<void(ReportRun& run)> beforeSections;
    // Added after the detail rows of a section that has some.
    std::function<void(ReportGrid& grid, const SectionContext& section)> closingRow;

    // The year-to-date families: no period (the displayed fiscal year, the
    // subtitle "Fiscal year:"), their own figures instead of records.
    bool coversFiscalYear = false;
    std::function<std::unique_ptr<SectionFigures>(const FigureInputs& in, ResumeNext& err)> figures;
    // The figures are made before the employee list, whose slots they do
    // not read when made.
    bool figuresBeforeEmployees = false;
    int mergedColumns = 7;  // the width of the section heading rows
    // The department and group headings of the narrower scopes stand even
    // without a unit: the department from the department scope down, the
    // group from the group scope down.
    bool scopeUnitHeadings = false;
    // English scope labels where the family's own differ from the scope table's.
    const char* englishGlobalLabel = nullptr;
    const char* englishOrganizationLabel = nullptr;
};

// ---- The run ---------------------------------------------------------------

void RunListReport(ListReportHost& host, const ListFamily& family, ListScope scope,
                   RecordReading reading = RecordReading::WholeScope);

// Registers the family's five commands (its prefix and each scope's word).
void RegisterListFamily(ReportRegistry& registry, const ListFamily& family);

// The families of this frame, registered with the report window at start.
void RegisterListReports(ReportRegistry& registry);

// ---- Pieces the families share ---------------------------------------------

// A day number in a date format of the workstation's regional settings;
// each day's text is made once per format and setting (a year of rows
// repeats 365 of them).
QString CachedDayText(qint32 day, const QString& format);
// A day number as "dd-mmm-yyyy" in the workstation's regional settings.
QString DayText(qint32 day);
// A moment (day number and fraction) as its day's "dd-mmm-yyyy"; empty for 0.
QString MomentDayText(double moment);
// Decimal hours as the time conversion writes them without days: "07:30",
// "26:30", "-(07:30)". gsngHoursWorkedDaily is left as it was.
QString HoursText(double hours);

// The scope's employees over Employees_List (its columns prefixed by
// `table`): the condition with the fiscal year and the member bound.
struct ScopeEmployees {
    QString where;
    QVariantList params;
};
ScopeEmployees ScopeEmployeesCondition(ListScope scope, const pickers::ReportMembers& members, const QString& table);

// A test seam: runs after each employee row is stored (its index from 0).
void setEmployeeRowHook(std::function<void(int row)> hook);
// Test seams of the scope's record reading: how many employees' records one
// statement reads (0: the program's own number), and a hook run between two
// statements, once the earlier one's read has ended.
void setEmployeesPerRead(int employees);
// That number, 0 when the program's own.
int EmployeesPerReadSetting();
void setBetweenReadsHook(std::function<void(int readsDone)> hook);
// Runs that hook, where set (a report that reads in several statements).
void NoteBetweenReads(int readsDone);

}  // namespace reports
