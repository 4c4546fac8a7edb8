/*
 * Takes the user through the choices behind a schedule and turns the answers into a filled grid
 * and its title texts. Run drives it: the rights check, the employee list's refresh, the pickers
 * in turn, SetGrid for the columns, then Fill for the rows. Pickers return nothing; each step
 * starts with its picker's shared answer at zero and takes a value still zero afterwards as a
 * cancellation. A step that fails has already gone through Cancel, so Run just returns. Fill
 * finishes its reading before it touches the grid.
 */
#include "schedules/ScheduleBuilder.h"
#include "ui/ErrorGuard.h"

#include "core/Environment.h"
#include "core/Rights.h"
#include "db/ResumeNext.h"
#include "reports/frmReports.h"
#include "reports/frmSelectPeriod.h"
#include "reports/frmSelectReportCriteria.h"
#include "schedules/ScheduleReads.h"
#include "schedules/frmSelectWeekdays.h"
#include "ui/DataWindow.h"
#include "ui/EmployeesListRefresh.h"
#include "ui/FlexGrid.h"
#include "ui/MessageBox.h"

#include <QStringList>

using namespace modCommon;

namespace schedules {

namespace {

constexpr int kHeadingRowHeight = 250;

// Sets a picker mode for as long as its picker runs; it is 0 again on
// every way out.
class ModeOn {
public:
    explicit ModeOn(Flag* mode) : mode_(mode) {
        if (mode_) *mode_ = -1;
    }
    ~ModeOn() {
        if (mode_) *mode_ = 0;
    }
    ModeOn(const ModeOn&) = delete;
    ModeOn& operator=(const ModeOn&) = delete;

private:
    Flag* mode_;
};

// A widget's drawing off for as long as it lives, then as it was.
class UpdatesOff {
public:
    explicit UpdatesOff(QWidget& widget) : widget_(widget), was_(widget.updatesEnabled()) {
        widget_.setUpdatesEnabled(false);
    }
    ~UpdatesOff() { widget_.setUpdatesEnabled(was_); }
    UpdatesOff(const UpdatesOff&) = delete;
    UpdatesOff& operator=(const UpdatesOff&) = delete;

private:
    QWidget& widget_;
    bool was_;
};

} // namespace

// Both spellings begin with "ORG", which LastOrganizationRow searches for, so a changed wording
// must keep those three letters.
QString OrganizationHeading(const QString& name, bool english) {
    return (english ? QStringLiteral("ORGANIZATION (DIVISION):  ") : QStringLiteral("ORGANISATION (DIVISION):  ")) + name;
}

QString DepartmentHeading(const QString& name, bool english) {
    return (english ? QStringLiteral("DEPARTMENT:  ") : QStringLiteral("DÉPARTEMENT:  ")) + name;
}

QString GroupHeading(const QString& name, bool english) {
    return (english ? QStringLiteral("GROUP:  ") : QStringLiteral("GROUPE:  ")) + name;
}

QString ProgressText(const QString& name, bool english) {
    return english ? QStringLiteral("Compiling schedule for ") + name + QStringLiteral("...")
                   : QStringLiteral("Compilation de l'horaire de ") + name + QStringLiteral(" en cours...");
}

QString ScheduleDayText(qint32 day) {
    return environment().systemLocale().toString(dateFromDayNumber(day), QStringLiteral("ddd dd-MMM-yyyy"));
}

// Sets just the four pickers; the other steps keep their defaults. A picker left unset acts as a
// cancelled one, since its answer stays zero.
ScheduleSteps ProgramSteps(QWidget* parent) {
    ScheduleSteps s;
    s.askUnit = [parent] { frmSelectReportCriteria::Ask(parent); };
    s.askCategories = [parent] { frmSelectReportCriteria::Ask(parent); };
    s.askPeriod = [parent] { frmSelectPeriod::Ask(parent); };
    s.askWeekdays = [parent] { frmSelectWeekdays::Ask(parent); };
    return s;
}

ScheduleBuilder::ScheduleBuilder(const ScopeDefinition& scope, DataWindow& window, pickers::ScheduleMembers& members,
                                 ScheduleFlags& flags, ui::GridWidget& grid, ScheduleSteps steps)
    : scope_(scope), window_(window), members_(members), flags_(flags), grid_(grid), steps_(std::move(steps)) {}

bool ScheduleBuilder::Cancel() {
    flags_.mblnCancelled = true;
    return false;
}

void ScheduleBuilder::ReadFailed(const QString& errorText) {
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), errorText, 0, 0);
    Cancel();
}

void ScheduleBuilder::Run() {
    flags_.mblnCompiling = true;
    english_ = gblnEnglish == -1;
    // A preset unit (or the whole base) is checked before anything is read.
    const bool unitKnown = !scope_.pickerMode || UnitMember(scope_, members_) != 0;
    // With the unit still unknown this check is put off to AskUnit, which makes it as soon as the
    // picker has answered.
    if (unitKnown && !ScopeAllowed()) return;
    if (!SchedulePreparation()) return;
    if (!unitKnown && !AskUnit()) return;
    if (!AskCategories() || !AskPeriod() || !AskWeekdays()) return;
    if (!SetGrid(grid_, members_.mlStartDate, members_.mlEndDate, giSelectedWeekdays, english_,
                 steps_.charWidthTwips)) {
        const ScheduleMessage m = NoShownDayMessage(members_.mlStartDate, members_.mlEndDate, english_);
        ShowMessage(m.title, m.text, 0, 2);
        Cancel();
        return;
    }
    // The same arguments as in SetGrid give the same list, so the marks Fill writes for days_ line
    // up with the day columns, one cell each after the name.
    days_ = ShownDays(members_.mlStartDate, members_.mlEndDate, giSelectedWeekdays);
    Fill();
}

// The early return inside the lambda still counts as a read that worked, so a missing right ends
// in the refusal message, while a database error ends in ReadFailed. The global scope has no unit
// to look up and asks for the report right alone; the others must find their unit in the list the
// user is offered.
bool ScheduleBuilder::ScopeAllowed() {
    bool allowed = false;
    ResumeNext err;
    const bool read = err.PassOver([&] {
        if (giCanGenerateReports != 1 || *scope_.readRight == 0) return;
        if (scope_.scope == Scope::Global)
            allowed = rights::May(rights::Operation::Report, rights::Target{});
        else
            allowed = pickers::ListOffers(window_.datAbsence, scope_.unitList, UnitMember(scope_, members_));
    });
    if (!read) {
        ReadFailed(FailedReadText(err));
        return false;
    }
    if (allowed) return true;
    const reports::RefusalText refusal = reports::ReportDenied();
    ShowMessage(refusal.title, refusal.text, 0, 2);
    return Cancel();
}

bool ScheduleBuilder::SchedulePreparation() {
    flags_.mlEmployeeCount = 0;
    if (!RefreshEmployeesList({window_, steps_.rebuildNotice, false, false}, giFiscalYear)) return Cancel();
    ResumeNext err;
    err.PassOver([&] {
        window_.datAbsence.setRecordSource(
            QStringLiteral("SELECT COUNT(EmplID) AS Empl FROM Employees_List WHERE FiscalYear = ?"), {giFiscalYear});
        window_.datAbsence.Refresh();
        flags_.mlEmployeeCount = window_.datAbsence.recordset().Fields(QStringLiteral("Empl")).toInt();
    });
    if (err.Number() == 0) return true;
    ReadFailed(FailedReadText(err));
    return false;
}

bool ScheduleBuilder::AskUnit() {
    {
        ModeOn mode(scope_.pickerMode);
        if (steps_.askUnit) steps_.askUnit();
    }
    // Closing the picker without a choice leaves the member at 0. Only now is there a unit to
    // check, hence the call of ScopeAllowed, which Run skipped.
    if (UnitMember(scope_, members_) == 0) return Cancel();
    return ScopeAllowed();
}

bool ScheduleBuilder::AskCategories() {
    // The list ends at its first 0, so clearing the first slot empties it, and a 0 still there
    // afterwards means that nothing was chosen.
    glSelectedCategories[0] = 0;
    gblnScheduleCategories = -1;
    if (steps_.askCategories) steps_.askCategories();
    if (glSelectedCategories[0] == 0) {
        gblnScheduleCategories = 0;
        return Cancel();
    }
    categories_.clear();
    // Copies up to the first 0 or the array's end: 4, 9, 0, 7 gives the categories 4 and 9.
    for (qint32 id : glSelectedCategories) {
        if (id == 0) break;
        categories_.push_back(id);
    }
    return true;
}

bool ScheduleBuilder::AskPeriod() {
    // The categories' mode stays on: it is the period picker's schedule mode.
    {
        ModeOn mode(&gblnScheduleCategories);
        members_.mlStartDate = members_.mlEndDate = 0;
        if (steps_.askPeriod) steps_.askPeriod();
    }
    if (members_.mlStartDate == 0) return Cancel();
    return true;
}

bool ScheduleBuilder::AskWeekdays() {
    giSelectedWeekdays.fill(0);
    if (steps_.askWeekdays) steps_.askWeekdays();
    for (int slot = 0; slot < 7; ++slot)
        if (giSelectedWeekdays[size_t(slot)] != 0) return true;
    return Cancel();
}

// Rows go in just before the grid's last row, so the empty row that PrepareScheduleGrid left stays
// at the bottom. The blank row added first sets the block apart from the one above. Department and
// group get a heading only when their id is 1 or more, so a block opens with one to three heading
// rows.
void ScheduleBuilder::OpenBlock(const ScheduleEntry& entry) {
    grid_.addRow({}, grid_.rows() - 1);
    AddMergedRow(grid_, OrganizationHeading(entry.organization, english_), kHeadingRowHeight);
    if (entry.departmentId >= 1) AddMergedRow(grid_, DepartmentHeading(entry.department, english_), kHeadingRowHeight);
    if (entry.groupId >= 1) AddMergedRow(grid_, GroupHeading(entry.group, english_), kHeadingRowHeight);
}

void ScheduleBuilder::Fill() {
    const qint32 unit = UnitMember(scope_, members_);
    std::vector<ScheduleEntry> entries;
    ScheduleMarks marks;
    QString categoryNames;
    ResumeNext err;
    const bool read = err.PassOver([&] {
        categoryNames = CategoriesText(window_.datAbsence, categories_, english_, &titles_.hiddenCategory);
        entries = ReadScheduleEmployees(window_.datAbsence, scope_, unit, giFiscalYear, english_);
        marks.read(window_.datAbsence, scope_, entries, giFiscalYear, members_.mlStartDate, members_.mlEndDate,
                   categories_);
    });
    if (!read) {
        ReadFailed(FailedReadText(err));
        return;
    }

    titles_.titleLabel = Tr(scope_.titleLabelEnglish, scope_.titleLabelFrench);
    if (scope_.titleEnglish) {
        titles_.title = Tr(scope_.titleEnglish, scope_.titleFrench);
    } else if (!entries.empty()) {
        const ScheduleEntry& first = entries.front();
        const QString names[] = {first.organization, first.department, first.group};
        // firstSortLevel has to be 1 to 3 here: 2 picks the department's name. Without entries the
        // title stays as it was.
        titles_.title = names[scope_.firstSortLevel - 1];
    }
    titles_.scopeLabel = Tr("Categories:", "Catégorie(s):");
    titles_.scope = categoryNames;
    titles_.subtitleLabel = Tr("Period covered:", "Période couverte:");
    titles_.subtitle = Tr("From ", "Du ") + ScheduleDayText(members_.mlStartDate) + Tr(" to ", " au ") +
                       ScheduleDayText(members_.mlEndDate);

    // The grid is not redrawn while the rows go in: a shown grid would
    // place every changed row among all the rows above it.
    const UpdatesOff updatesOff(grid_);
    // The employees' rows go in together, a block (or a thousand rows) at
    // a time: each insertion makes the view and its panes lay out anew.
    constexpr size_t kRowsAtOnce = 1000;
    std::vector<QStringList> rows;
    const auto putIn = [&] {
        if (rows.empty()) return;
        // The rows come in pairs, name then address, so odd offsets are addresses: with 5 rows in
        // the grid and 4 waiting, they go in from row 4, and rows 5 and 7 get height 0.
        // SchedulePage skips them by that height.
        const int at = grid_.rows() - 1;
        grid_.addRows(rows, at);
        // Each employee's second row, his address, is kept out of sight.
        for (int k = 1; k < int(rows.size()); k += 2) grid_.setRowHeight(at + k, 0);
        rows.clear();
    };
    qint16 organization = 0;
    qint32 department = 0, group = 0;
    for (const ScheduleEntry& entry : entries) {
        // Compares with the previous entry only, so the entries must arrive grouped by unit; a
        // unit that came back later would open a second block.
        if (entry.organizationId != organization || entry.departmentId != department || entry.groupId != group) {
            // Rows still waiting belong to the previous unit and must go in before the new
            // headings, or they would land beneath them.
            putIn();
            OpenBlock(entry);
            organization = entry.organizationId;
            department = entry.departmentId;
            group = entry.groupId;
        }
        QStringList cells;
        cells.reserve(qsizetype(days_.size()) + 1);
        cells << entry.name;
        for (qint32 day : days_) cells << marks.mark(entry.employeeId, day);
        rows.push_back(std::move(cells));
        rows.push_back({entry.eMail});
        // Tested after a whole pair, so a batch holds 500 employees at most and never parts a name
        // from its address.
        if (rows.size() >= kRowsAtOnce) putIn();
        if (steps_.progress) steps_.progress(ProgressText(entry.name, english_));
    }
    putIn();
    if (steps_.progress) steps_.progress(QString());
    flags_.mblnCompiling = false;
    flags_.mblnCompiled = true;
}

} // namespace schedules
