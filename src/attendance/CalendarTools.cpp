/*
 * Runs the attendance tools that work by clicking days on the calendar: create, submit, modify and
 * remove, plus the consecutive-days and approval dialogs. FirstClick checks the preconditions and
 * arms a mode, CalendarClick passes a click on a day to the armed tool's handler, and SecondClick
 * carries out the tools that collect several days. The armed tool is not stored as such: state()
 * derives it from two host flags and the modCommon globals, so an armed run ends in EndTool, which
 * resets them together. A removal whose database answer was lost is kept and settled later by
 * reading back.
 */
#include "attendance/CalendarTools.h"

#include "attendance/HoursText.h"

#include "core/Environment.h"
#include "core/InactiveApprover.h"
#include "core/Logs.h"
#include "core/Rights.h"
#include "core/RightsNow.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "mail/Mail.h"
#include "ui/ErrorGuard.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"

using namespace modCommon;

namespace attendance {

namespace {

constexpr quint32 kMarkFore = 255;
// Doubles as the sign of a holiday: Unmark writes it and CalendarClick compares a cell's colour
// with it before asking the holiday question.
constexpr quint32 kHolidayFore = 0xFF0000;
// One blank between the mark and the day, in the day's own size: five
// blanks in a type four points larger pushed the day number out of a day
// column. Red and bold set the marked days apart.
const QString kMark = QStringLiteral(" X ");
// Answers of ShowMessage. The questions about a day compare with kNo, so another answer takes the
// day; the removal compares with kYes, so another answer cancels nothing.
constexpr int kYes = 6;
constexpr int kNo = 7;

// The button set given to ShowMessage follows the interface language; the answers are compared
// with kYes and kNo in both cases.
int yesNoSet() { return gblnEnglish == -1 ? 4 : 9; }

void refuse(const char* titleEn, const char* titleFr, const QString& text) { ShowMessage(Tr(titleEn, titleFr), text, 0, 0); }

// Holds a flag at true for one scope, so that early returns and exceptions lower it too. The
// destructor writes false instead of the former value, so two scopes on the same flag must follow
// each other and not nest. Copying is deleted because a second destructor would lower the flag too
// early.
class Raised {
public:
    explicit Raised(bool* flag) : flag_(flag) { *flag_ = true; }
    ~Raised() { *flag_ = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool* flag_;
};

// Index 0 is Sunday, as in the weekday computed by DayOffAccepted. The exclamation mark belongs to
// the text because the day name ends the sentence there.
const char* const kWeekdaysEn[] = {"Sundays!", "Mondays!", "Tuesdays!", "Wednesdays!", "Thursdays!", "Fridays!", "Saturdays!"};
const char* const kWeekdaysFr[] = {"dimanche!", "lundi!", "mardi!", "mercredi!", "jeudi!", "vendredi!", "samedi!"};


}  // namespace

// The two grids run in parallel: the cell of storeDates at a given row and column holds the day
// number of the day that calendar shows there.
CalendarTools::CalendarTools(ui::GridWidget& calendar, ui::GridWidget& storeDates, ToolHost host)
    : grid_(calendar), dates_(storeDates), host_(std::move(host)) {}

// The globals are integers used as booleans, -1 for true and 0 for false. Single mode is looked at
// first, and creating is what remains when no narrower mode is set: multiple dates with neither
// submit nor remove at -1 means CreateMultipleArmed.
ToolState CalendarTools::state() const {
    if (*host_.singleDateMode) return gblnModifyMode == -1 ? ToolState::ModifyArmed : ToolState::CreateSingleArmed;
    if (*host_.multipleDatesMode) {
        if (gblnSubmitMode == -1) return ToolState::SubmitArmed;
        if (gblnRemoveMode == -1) return ToolState::RemoveArmed;
        return ToolState::CreateMultipleArmed;
    }
    return ToolState::Idle;
}

// Callers set the mode flags themselves; this does the visible part. EndTool is its counterpart
// and gives the controls back.
void CalendarTools::Arm(const QString& prompt) {
    *host_.promptFollowsMouse = true;
    host_.showPrompt(prompt);
    host_.deactivateAllControls();
}

// Returns to Idle from whatever tool is armed. It leaves the grid alone, so callers with marked
// days run ClearDayMarks first, and it leaves gblnCreateMode alone, which the callers lower right
// after the dialog.
void CalendarTools::EndTool() {
    ForgetConflictAnswer();
    *host_.singleDateMode = false;
    *host_.multipleDatesMode = false;
    gblnModifyMode = 0;
    gblnSubmitMode = 0;
    gblnRemoveMode = 0;
    *host_.promptFollowsMouse = false;
    host_.hidePrompt();
    host_.activateAllowedControls();
    *host_.suspendTimer = false;
}

// A Yes to "other records on that day" holds for the marking of one tool
// run only: later runs and the dialogs they open ask again.
void CalendarTools::ForgetConflictAnswer() {
    mblnIgnoreConflictingRecords = false;
    mlIgnoreConflictsEmployee = 0;
}

// ---- First clicks ----

void CalendarTools::FirstClick(Tool tool) {
    // Another tool's first click while one is armed changes nothing; the armed one has to finish
    // or be escaped first.
    if (state() != ToolState::Idle) return;
    // A removal not known after a lost answer is read back as each tool
    // run begins: found saved, what follows a removal is done then.
    SettleKeptRemoval();
    ForgetConflictAnswer();
    *host_.suspendTimer = true;
    // Lets the timer run again on the ways out that arm nothing: a refusal, a failed read, or a
    // tool that is complete when its dialog closes. Once a mode flag is set, the timer stays
    // suspended until EndTool.
    struct EndUnlessArmed {
        CalendarTools& t;
        ~EndUnlessArmed() {
            if (!*t.host_.singleDateMode && !*t.host_.multipleDatesMode) *t.host_.suspendTimer = false;
        }
    } end{*this};
    auto employeeChecked = [] {
        if (glEmployee != 0) return true;
        refuse("ERROR:", "ERREUR:", Tr("You must first select an employee!", "Vous devez d'abord sélectionner un(e) employé(e)!"));
        return false;
    };
    // Tells the administrator by the caption of the current selection, not by an employee number.
    auto notAdministrator = [this] {
        if (host_.selectionCaption() != QLatin1String("ADMIN")) return true;
        refuse("ERROR:", "ERREUR:",
               Tr("The system administrator is not considered as an employee! You can only enter / submit attendance records for employees within your organization.",
                  "L'administrateur du système, n'est pas considéré comme un employé! Vous ne pouvez enregistrer ou soumettre des absences que pour les employés de votre entreprise."));
        return false;
    };
    // Both arrays go together. glMarkedDates has one slot per day of the fiscal year, and a
    // leftover from an escaped run would be taken along by the next SecondClick.
    auto clearDates = [] {
        for (int i = 0; i < 366; ++i) glMarkedDates[size_t(i)] = glSelectedDates[size_t(i)] = 0;
    };
    switch (tool) {
    case Tool::CreateSingle:
        if (!employeeChecked() || !notAdministrator()) return;
        *host_.singleDateMode = true;
        Arm(Tr("Click on the date where you want to create an attendance record. Press «Escape» to abort the procedure.",
               "Cliquez sur la date où vous souhaitez enregistrer une absence. Appuyez sur «Échap» pour annuler la procédure."));
        return;
    case Tool::CreateMultiple:
    case Tool::Submit:
        if (!employeeChecked()) return;
        // No approver as the login read him: his row of now may name one,
        // given at another workstation since.
        if (tool == Tool::Submit && glUserApprover == 0 && glUserID > 0) {
            // Filled by the read below. A read that fails and is told ends the click here; one
            // that finds nobody leaves 0, and the refusal that follows explains it.
            qint32 now = 0;
            if (!ReadOrTell([&] { host_.withDatabase([&](dao::Database db) { now = approvers::ApproversOf(db, glUserID).main; }); }))
                return;
            glUserApprover = now;
        }
        if (tool == Tool::Submit && glUserApprover == 0) {
            refuse("OPERATION DENIED:", "OPÉRATION REFUSÉE:",
                   Tr("Before you can submit a request for leave, TALLYRA needs to know who will be approving it! See your system administrator (",
                      "Avant que vous ne puissiez soumettre une demande de congé, TALLYRA doit d'abord savoir qui la traitera. Veuillez consulter votre administrateur du système (") +
                       gsAdministratorName +
                       Tr(") for more details.", ") pour plus d'information.!"));
            return;
        }
        if (!notAdministrator()) return;
        *host_.multipleDatesMode = true;
        if (tool == Tool::Submit) gblnSubmitMode = -1;
        clearDates();
        Arm(Tr("Click on the dates where you want to create attendance records and then click on the active icon again. Press «Escape» to abort the procedure.",
               "Cliquez sur les dates où vous souhaitez enregistrer des absences et cliquez ensuite sur l'icône active. Appuyez sur «Échap» pour annuler la procédure."));
        return;
    case Tool::Remove:
    case Tool::Modify: {
        const bool remove = tool == Tool::Remove;
        // Category 0 stands for no single category chosen. Removing and modifying look up the
        // clicked day's records by employee and category, so both are needed before arming.
        if (glEmployee == 0 || glCategory == 0) {
            refuse("UNABLE TO PROCEED:", "ERREUR:",
                   remove ? Tr("Before you can remove attendance records, you must first select an employee and a category of attendance!",
                               "Avant que vous ne puissiez supprimer des enregistrements, vous devez d'abord sélectionner un employé et une catégorie d'absentéisme!")
                          : Tr("Before you can modify attendance records, you must first select an employee and a category of attendance!",
                               "Avant que vous ne puissiez modifier des enregistrements, vous devez d'abord sélectionner un employé et une catégorie d'absentéisme!"));
            return;
        }
        // With a year total of zero, no day could be picked, so the tool is not armed at all.
        if (host_.yearTotal() == 0) {
            refuse("UNABLE TO PROCEED:", "ERREUR:",
                   remove ? Tr("There are no attendance records to be removed!", "Il n'y a aucun enregistrement à supprimer!")
                          : Tr("There are no attendance records to be modified!", "Il n'y a aucun enregistrement à modifier!"));
            return;
        }
        if (remove) {
            *host_.multipleDatesMode = true;
            gblnRemoveMode = -1;
            // Neither Escape nor EndTool empties these two, so a fresh run has to: a record marked
            // in an abandoned run would otherwise be cancelled with the new ones.
            mlRecordsToCancel.fill(0);
            mMarkedStamps.clear();
            Arm(Tr("Click on the attendance records you wish to remove and then click on the active icon again. Press «Escape» to abort the procedure.",
                   "Cliquez sur les enregistrements que vous souhaitez supprimer et cliquez ensuite sur l'icône active. Appuyez sur «Échap» pour annuler la procédure."));
        } else {
            *host_.singleDateMode = true;
            gblnModifyMode = -1;
            Arm(Tr("Click on the attendance record you wish to modify. Press «Escape» to abort the procedure.",
                   "Cliquez sur l'enregistrement que vous souhaitez modifier. Appuyez sur «Échap» pour annuler la procédure."));
        }
        return;
    }
    case Tool::CreateConsecutive:
        // This tool never sets a mode flag. It runs to its end within the first click, so no
        // second click is expected and state() stays Idle throughout.
        if (!employeeChecked() || !notAdministrator()) return;
        if (host_.consecutiveDays) host_.consecutiveDays();
        // The day list ends at its first zero, so a zero in the first slot means that no day was
        // chosen.
        if (glSelectedDates[0] == 0) return;
        gblnCreateMode = -1;
        // Raised only around the dialog, so that it opens for the employee whose days were just
        // chosen; lowered again before the calendar is redrawn.
        gblnLockEmployee = -1;
        if (host_.attendanceDialog) host_.attendanceDialog();
        gblnLockEmployee = 0;
        gblnCreateMode = 0;
        // The dialog raises this flag when the calendar has to be redrawn. Without it there is
        // nothing to redraw, and the controls were not deactivated yet.
        if (!*host_.reloadCalendar) return;
        host_.deactivateAllControls();
        host_.covered(host_.rebuildCalendar);
        *host_.reloadCalendar = false;
        host_.activateAllowedControls();
        return;
    case Tool::Approve:
        if (host_.approvalWindow) host_.approvalWindow();
        return;
    }
}

// ---- Calendar clicks ----

bool CalendarTools::CalendarClick(int row, int col) {
    // False tells the caller that no tool wanted the click; true means it was used up here, even
    // when the cell was refused.
    if (state() == ToolState::Idle) return false;
    // A handler is still busy, for instance with a question on the screen. Clicks that arrive
    // meanwhile are swallowed, so that no second handler starts on the same arrays.
    if (*host_.exitSub) return true;
    const QString text = grid_.textMatrix(row, col);
    // The day number is read from the last two characters, marked or not: " X 14" gives 14, " X 5"
    // gives \" 5\" and so 5. A cell without a number there gives 0 and is no day.
    if (text.right(2).trimmed().toInt() == 0) return true;
    // A marked day is at most five characters long, the three of kMark and two digits. Longer text
    // that doesn't begin with the mark is not a day cell.
    if (text.size() > 5 && !text.startsWith(QStringLiteral(" X"))) return true;
    const bool coloured = grid_.cellBackColor(row, col) != 0;
    // A day's records show as a background colour. The tools that work on existing records pass
    // over uncoloured days, while the creating tools take both kinds.
    if (!coloured && (gblnRemoveMode == -1 || gblnModifyMode == -1)) return true;
    // A marked holiday has the colour of the mark, so the click that unmarks it doesn't ask this
    // question again.
    if (grid_.cellForeColor(row, col) == kHolidayFore && host_.promptVisible()) {
        const int answer = ShowMessage(Tr("WARNING!", "ATTENTION!"),
                                       Tr("This is a statutory holiday! Select this date anyway?",
                                          "Cette date est un congé férié! Souhaitez-vous tout-de-même la sélectionner?"),
                                       yesNoSet(), 2);
        if (answer == kNo) return true;
    }
    switch (state()) {
    case ToolState::CreateMultipleArmed:
    case ToolState::SubmitArmed: SelectMultipleDates(row, col); break;
    case ToolState::CreateSingleArmed: SelectSingleDate(row, col); break;
    case ToolState::RemoveArmed: SelectRecordsToCancel(row, col); break;
    case ToolState::ModifyArmed: SelectRecordToModify(row, col); break;
    case ToolState::Idle: break;
    }
    return true;
}

qint32 CalendarTools::CheckedEmployee() const {
    // A request is always the user's own: its checks are his.
    return gblnSubmitMode == -1 ? glUserID : glEmployee;
}

// Returns whether the day may be taken, asking the user only when the employee has a schedule and
// it shows zero hours for that weekday. An employee without hours on any weekday counts as having
// no schedule, so nothing is asked.
bool CalendarTools::DayOffAccepted(qint32 day, qint32 employee) {
    if (employee <= 0) return true;
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and keeps the rest, so
    // Wednesday stays 3. This matches the order of the hours array, the column names and the
    // weekday texts.
    const int weekday = dateFromDayNumber(day).dayOfWeek() % 7;
    bool hasSchedule = gblnShownHasSchedule == -1;
    float hours = gsngShownHoursWorked[size_t(weekday)];
    QString name = host_.shownEmployee();
    // The cached hours are used only if they were read for this very employee. While submitting,
    // the employee is the user, who may differ from the one shown on the calendar.
    if (employee != glEmployee || glShownScheduleOf != employee) {
        // The requester's own schedule, when the calendar shows someone else
        // or the shown employee's could not be read.
        static const char* const columns[] = {"HoursWorkedSunday", "HoursWorkedMonday", "HoursWorkedTuesday",
                                              "HoursWorkedWednesday", "HoursWorkedThursday", "HoursWorkedFriday",
                                              "HoursWorkedSaturday"};
        hasSchedule = false;
        // A failed read asks nothing: the day is taken; one that another
        // workstation or the network stopped is told, and the day is not.
        if (!ReadOrTell([&] { host_.withDatabase([&](dao::Database db) {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Employees WHERE RecordID = ?"), {employee});
            // No row leaves hasSchedule false, so the day is taken without a question.
            if (rs.isEOF()) return;
            // All seven columns are looked at, not just the clicked weekday: a zero on Saturday
            // means a day off only if some other day has hours.
            for (const char* c : columns) hasSchedule = hasSchedule || rs.Fields(QLatin1String(c)).toDouble() > 0;
            hours = float(rs.Fields(QLatin1String(columns[weekday])).toDouble());
            name = rs.Fields(QStringLiteral("FirstName")).toString().trimmed() + QLatin1Char(' ') +
                   rs.Fields(QStringLiteral("FamilyName")).toString().trimmed();
            rs.Close();
        }); }))
            return false;
    }
    if (!hasSchedule || hours != 0) return true;
    host_.hidePrompt();
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    const QString text = gblnEnglish == -1
                             ? QStringLiteral("According to your database, ") + name + QStringLiteral(" doesn't work on ") +
                                   QLatin1String(kWeekdaysEn[weekday]) + crlf2 + QStringLiteral("Do you still wish to make an entry on that day?")
                             : QStringLiteral("Selon votre banque de données ") + name + QStringLiteral(" ne travaille pas le ") +
                                   QString::fromUtf8(kWeekdaysFr[weekday]) + crlf2 +
                                   QStringLiteral("Souhaitez-vous tout-de-même enregistrer une absence ce jour là?");
    return ShowMessage(Tr("WARNING:", "ATTENTION:"), text, yesNoSet(), 0) != kNo;
}

// Returns whether the day may be taken, listing the employee's uncancelled records of that day and
// asking if there are any. The answer is written to the mblnIgnoreConflictingRecords member, but
// this function doesn't read it back: each further day with records is asked about again.
bool CalendarTools::AreThereConflictingRecords(qint32 day, qint32 employee) {
    if (employee <= 0) return true;
    // An earlier answer holds for that employee only.
    if (employee != mlIgnoreConflictsEmployee) {
        mblnIgnoreConflictingRecords = false;
        mlIgnoreConflictsEmployee = employee;
    }
    const bool english = gblnEnglish == -1;
    QString lines;
    // A failed read builds no line: nothing is asked and the day is taken;
    // one that another workstation or the network stopped is told, and the
    // day is not.
    if (!ReadOrTell([&] { host_.withDatabase([&](dao::Database db) {
        // The join gives the category names in both languages. Rows with a CancelledDate are left
        // out, so a day whose records were all cancelled counts as free.
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Categories.CategoryEnglishName, Categories.CategoryFrenchName, Attendance.StartTime, "
                           "Attendance.EndTime, Attendance.Duration, Attendance.Submitted FROM Attendance, Categories "
                           "WHERE Attendance.CategoryID = Categories.RecordID AND Attendance.RecordDate = ? "
                           "AND Attendance.EmployeeID = ? AND Attendance.CancelledDate = 0 ORDER BY Attendance.RecordID"),
            {day, employee});
        for (; !rs.isEOF(); rs.MoveNext()) {
            lines += rs.Fields(english ? QStringLiteral("CategoryEnglishName") : QStringLiteral("CategoryFrenchName")).toString().trimmed() +
                     QLatin1Char('\t');
            const double start = rs.Fields(QStringLiteral("StartTime")).toDouble();
            // A start time of 0 means that no hours were given, so the line then shows the
            // duration without From and To.
            if (start != 0)
                lines += (english ? QStringLiteral("From:") : QStringLiteral("De:")) + HoursText(float(start)) + QLatin1Char('\t') +
                         (english ? QStringLiteral("To:") : QStringLiteral("À:")) +
                         HoursText(float(rs.Fields(QStringLiteral("EndTime")).toDouble())) + QLatin1Char('\t');
            lines += (english ? QStringLiteral("Duration: ") : QStringLiteral("Durée: ")) +
                     HoursText(float(rs.Fields(QStringLiteral("Duration")).toDouble()));
            if (rs.Fields(QStringLiteral("Submitted")).toInt() == 1)
                lines += english ? QStringLiteral("  (TO BE APPROVED)") : QStringLiteral("  (NON APPROUVÉE)");
            lines += QStringLiteral("\r\n");
        }
        rs.Close();
    }); }))
        return false;
    if (lines.isEmpty()) return true;
    const QString who = host_.selectionCaption();
    const QString text = english ? QStringLiteral("There are other attendance records for ") + who +
                                       QStringLiteral(" on that date!\r\n\r\n") + lines + QStringLiteral("\r\nProceed anyway?")
                                 : QStringLiteral("Il y a d'autres absences au nom de ") + who +
                                       QStringLiteral(" cette journée là!\r\n\r\n") + lines +
                                       QStringLiteral("\r\nSouhaitez-vous tout-de-même continuer?");
    if (ShowMessage(Tr("WARNING:", "ATTENTION:"), text, yesNoSet(), 0) == kNo) {
        // A No also withdraws an earlier Yes, so the last answer is the one that holds.
        mblnIgnoreConflictingRecords = false;
        return false;
    }
    mblnIgnoreConflictingRecords = true;
    return true;
}

// Takes the bare day number out first, so marking twice gives the same text: \"5\" becomes \" X
// 5\", and \" X 5\" stays so. The leading \" X\" is what the other methods test to know that a day
// is marked.
void CalendarTools::Mark(int row, int col) {
    const QString day = grid_.textMatrix(row, col).right(2).trimmed();
    grid_.setTextMatrix(row, col, kMark + day);
    grid_.setCellForeColor(row, col, kMarkFore);
    grid_.setCellFontBold(row, col, true);
}

void CalendarTools::Unmark(int row, int col) {
    grid_.setTextMatrix(row, col, grid_.textMatrix(row, col).right(2).trimmed());
    // A statutory holiday gets its own look back, not a plain day's.
    const qint32 day = dates_.textMatrix(row, col).toInt();
    // glHolidayDates is indexed by days since the start of the fiscal year, and a holiday's slot
    // holds its own day number. For the eleventh day the offset is 10, and it is a holiday if slot
    // 10 equals the start date plus 10. The range test comes first because the grid may show days
    // outside that year.
    const qint32 offset = day - glFiscalYearStartDate;
    const bool holiday = offset >= 0 && offset < qint32(glHolidayDates.size()) && glHolidayDates[size_t(offset)] == day;
    grid_.setCellForeColor(row, col, holiday ? kHolidayFore : 0);
    grid_.setCellFontBold(row, col, holiday);
}

// Goes by the text of the cells, not by the arrays of marked days, so it also works when those are
// already emptied. The days begin at row 2. The arrays are left as they are.
void CalendarTools::ClearDayMarks() {
    for (int r = 2; r < grid_.rows(); ++r)
        for (int c = 0; c < grid_.cols(); ++c)
            if (grid_.textMatrix(r, c).startsWith(QStringLiteral(" X"))) Unmark(r, c);
}

// Handles the one click that the single-date tool waits for: checks the day, opens the dialog for
// it and ends the tool. If a question is answered No, the tool stays armed.
void CalendarTools::SelectSingleDate(int row, int col) {
    *host_.suspendTimer = true;
    const qint32 day = dates_.textMatrix(row, col).toInt();
    {
        // The flag covers the checks and their questions only; it is lowered again before the
        // attendance dialog opens.
        Raised busy(host_.exitSub);
        for (int i = 0; i < 366; ++i) glSelectedDates[size_t(i)] = 0;
        glSelectedDates[0] = day;
        const qint32 employee = CheckedEmployee();
        if (!DayOffAccepted(day, employee) || !AreThereConflictingRecords(day, employee)) {
            glSelectedDates[0] = 0;
            return;  // the tool waits for another day
        }
    }
    *host_.promptFollowsMouse = false;
    host_.hidePrompt();
    // Tells the dialog that a new record is made. It is set only around the call, so no later
    // dialog takes itself for a creation.
    gblnCreateMode = -1;
    if (host_.attendanceDialog) host_.attendanceDialog();
    gblnCreateMode = 0;
    *host_.singleDateMode = false;
    // The mode flag is already lowered, so state() is Idle while the calendar is rebuilt.
    if (*host_.reloadCalendar) {
        host_.covered(host_.rebuildCalendar);
        *host_.reloadCalendar = false;
    }
    EndTool();
}

// Toggles one day of a create or submit run. Nothing is written to the database here; the days
// wait in glMarkedDates until SecondClick.
void CalendarTools::SelectMultipleDates(int row, int col) {
    Raised busy(host_.exitSub);
    const qint32 day = dates_.textMatrix(row, col).toInt();
    const qint32 offset = day - glFiscalYearStartDate;
    // The arrays have one slot per day of the fiscal year, 0 to 365, enough for a leap year. A day
    // outside of it can't be stored and is ignored.
    if (offset < 0 || offset > 365) return;
    // Taking a mark off needs no checks, so it comes before the questions about days off and other
    // records.
    if (grid_.textMatrix(row, col).startsWith(QStringLiteral(" X"))) {
        Unmark(row, col);
        glMarkedDates[size_t(offset)] = 0;
        return;
    }
    const qint32 employee = CheckedEmployee();
    if (!DayOffAccepted(day, employee) || !AreThereConflictingRecords(day, employee)) return;
    // The slot is found by the offset but holds the day number itself, so zero can stand for not
    // marked.
    glMarkedDates[size_t(offset)] = day;
    Mark(row, col);
}

// Tells the user why if the answer is no. gblnShowApproved at 0 means that the calendar shows
// pending requests; removing these goes by ownership and an open year instead of by the security
// profile. The other cases ask the rights for the present calendar selection.
bool CalendarTools::MayChangeRecordsOfShownEmployee(bool removing) {
    // Withdrawing one's own pending requests needs no other right.
    if (removing && gblnShowApproved == 0) {
        if (glEmployee == glUserID && rights::YearOpen()) return true;
        refuse("ERROR!", "ERREUR!", Tr("You may only withdraw your own requests for leave!",
                                       "Vous ne pouvez retirer que vos propres demandes de congé!"));
        return false;
    }
    if (rights::May(removing ? rights::Operation::Remove : rights::Operation::Modify, rights::CalendarSelection()))
        return true;
    if (glEmployee == glUserID)
        refuse("ERROR!", "ERREUR!",
               removing ? Tr("You are not authorized to remove your own attendance records!",
                             "Votre profil de sécurité ne vous autorise pas à supprimer vos propres absences!")
                        : Tr("You are not authorized to modify your own attendance records!",
                             "Votre profil de sécurité ne vous autorise pas à modifier vos propres absences!"));
    else
        refuse("OPERATION DENIED!", "OPÉRATION REFUSÉE!",
               removing ? Tr("You are not authorized to remove the attendance records of this employee!",
                             "Votre profil de sécurité ne vous autorise pas à supprimer les absences de cet(te) employé(e)!")
                        : Tr("You are not authorized to modify the attendance records of this employee!",
                             "Votre profil de sécurité ne vous autorise pas à modifier les absences de cet(te) employé(e)!"));
    return false;
}

// Returns the record to work on, 0 if the day has none or none was picked, and -1 if the read
// failed. Callers treat the last two differently: 0 ends the tool, while -1 leaves it armed so
// that the click can be repeated. Also leaves the record's stamp in mChosenStamp for the caller.
qint32 CalendarTools::ChooseRecord(qint32 day, bool requests) {
    std::vector<DayRecord> records;
    try {
        host_.withDatabase([&](dao::Database db) {
            records = RecordsOfDay(db, day, glEmployee, glCategory, requests, gblnEnglish == -1);
        });
    } catch (const dao::DaoError& e) {
        ShowRecoverableError(e);
        return -1;  // a failed read is not a day without records
    }
    mChosenStamp.clear();
    if (records.empty()) return 0;
    // A single record is taken without asking; the list is shown only when there is a choice to
    // make.
    const qint32 chosen =
        records.size() == 1 ? records.front().id : (host_.pickRecord ? host_.pickRecord(records) : 0);
    for (const DayRecord& r : records)
        if (r.id == chosen) mChosenStamp = r.stamp;
    return chosen;
}

// Handles the one click that the modify tool waits for. The rights are checked at the click, and a
// refusal leaves the tool armed.
void CalendarTools::SelectRecordToModify(int row, int col) {
    if (!MayChangeRecordsOfShownEmployee(false)) return;
    const qint32 day = dates_.textMatrix(row, col).toInt();
    {
        Raised busy(host_.exitSub);
        for (int i = 0; i < 366; ++i) glSelectedDates[size_t(i)] = 0;
        glSelectedDates[0] = day;
        mlSelectedRecord = ChooseRecord(day, false);
    }
    if (mlSelectedRecord < 0) return;
    if (mlSelectedRecord == 0) {
        EndTool();
        return;
    }
    *host_.promptFollowsMouse = false;
    host_.hidePrompt();
    {
        // Raised again for the dialog, so that calendar clicks are swallowed while it is open.
        // gblnModifyMode is still -1 here and is lowered only after the dialog closes.
        Raised busy(host_.exitSub);
        if (host_.attendanceDialog) host_.attendanceDialog();
    }
    *host_.singleDateMode = false;
    gblnModifyMode = 0;
    if (*host_.reloadCalendar) {
        host_.covered(host_.rebuildCalendar);
        *host_.reloadCalendar = false;
    }
    EndTool();
}

// Toggles one day of a removal run. Each day has a single slot, so one run can cancel only one
// record of a day; the others need a further run.
void CalendarTools::SelectRecordsToCancel(int row, int col) {
    if (!MayChangeRecordsOfShownEmployee(true)) return;
    const qint32 day = dates_.textMatrix(row, col).toInt();
    const qint32 offset = day - glFiscalYearStartDate;
    if (offset < 0 || offset > 365) return;
    Raised busy(host_.exitSub);
    if (grid_.textMatrix(row, col).startsWith(QStringLiteral(" X"))) {
        Unmark(row, col);
        // The stamp is filed under the record number, so it has to go before the slot with that
        // number is set to zero.
        mMarkedStamps.erase(mlRecordsToCancel[size_t(offset)]);
        mlRecordsToCancel[size_t(offset)] = 0;
        return;
    }
    // While requests are shown, only requests are offered; otherwise recorded absences are.
    mlSelectedRecord = ChooseRecord(day, gblnShowApproved == 0);
    if (mlSelectedRecord < 0) return;
    // Nothing to pick, or the list was closed without a choice, ends the whole run, and the days
    // marked so far lose their marks.
    if (mlSelectedRecord == 0) {
        host_.covered([this] { ClearDayMarks(); });
        *host_.reloadCalendar = false;
        EndTool();
        return;
    }
    mlRecordsToCancel[size_t(offset)] = mlSelectedRecord;
    // Keeps the record as it was when marked. CancelRecords gets these stamps, and records changed
    // at another workstation since are left alone and reported by AfterRemoval.
    mMarkedStamps[mlSelectedRecord] = mChosenStamp;
    Mark(row, col);
}

// ---- Second clicks and Escape ----

void CalendarTools::SecondClick(Tool tool) {
    const ToolState s = state();
    // Only the icon of the tool that is armed carries it out. The single-date tools have no second
    // click, since they finish on the calendar click.
    const bool own = (tool == Tool::CreateMultiple && s == ToolState::CreateMultipleArmed) ||
                     (tool == Tool::Submit && s == ToolState::SubmitArmed) || (tool == Tool::Remove && s == ToolState::RemoveArmed);
    if (!own) return;
    if (tool == Tool::Remove) {
        RemoveMarkedRecords();
        return;
    }
    if (tool == Tool::Submit && host_.shownEmployee() == QLatin1String("ADMIN")) {
        refuse("ERROR:", "ERREUR:",
               Tr("The system administrator is not considered as an employee! You can only enter / submit attendance records for employees within your organization.",
                  "L'administrateur du système, n'est pas considéré comme un employé! Vous ne pouvez enregistrer ou soumettre des absences que pour les employés de votre entreprise."));
        return;
    }
    *host_.suspendTimer = true;
    int k = 0;
    // Packs the marked days to the front, in date order: marks at offsets 3 and 10 become slots 0
    // and 1. The rest is zeroed up to slot 366, one more than a year can fill, so the list ends in
    // a zero even with all 366 days marked.
    for (int i = 0; i < 366; ++i)
        if (glMarkedDates[size_t(i)] > 0) glSelectedDates[size_t(k++)] = glMarkedDates[size_t(i)];
    for (int i = k; i < 367; ++i) glSelectedDates[size_t(i)] = 0;
    // With no day marked the tool stays armed, so the user can go on choosing.
    if (glSelectedDates[0] == 0) {
        refuse("ERROR:", "ERREUR:", Tr("You must first select date(s) from the calendar!",
                                       "Vous devez d'abord sélectionner une ou plusieurs dates à l'intérieur du calendrier!"));
        return;
    }
    *host_.promptFollowsMouse = false;
    host_.hidePrompt();
    if (tool == Tool::Submit) {
        gblnSubmitMode = -1;
        // A request is made in the user's own name, so the selection moves to him before the
        // dialog opens. The day checks had used the same number through CheckedEmployee.
        glEmployee = glUserID;
    } else {
        gblnCreateMode = -1;
    }
    if (host_.attendanceDialog) host_.attendanceDialog();
    gblnCreateMode = 0;
    gblnSubmitMode = 0;
    *host_.multipleDatesMode = false;
    // Redrawing and unmarking happen under one cover. A submission shows the pending requests if
    // the host can do so. ClearDayMarks runs in both cases, because a dialog that was closed
    // without saving causes no redraw.
    host_.covered([this, tool] {
        if (*host_.reloadCalendar) {
            if (tool == Tool::Submit && host_.displayPending) host_.displayPending();
            else host_.rebuildCalendar();
        }
        ClearDayMarks();
    });
    *host_.reloadCalendar = false;
    EndTool();
}

// Second click of the removal tool: collects the marked records, settles an earlier removal that
// is still kept, asks for confirmation, cancels, and then runs AfterRemoval. Until the
// confirmation is reached, a return can leave the tool armed with its marks.
void CalendarTools::RemoveMarkedRecords() {
    *host_.suspendTimer = true;
    std::vector<qint32> ids;
    for (int i = 0; i < 367; ++i)
        if (mlRecordsToCancel[size_t(i)] > 0) ids.push_back(mlRecordsToCancel[size_t(i)]);
    if (ids.empty()) {
        refuse("ERROR:", "ERREUR:", Tr("You must first select record(s) to be cancelled from the calendar!",
                                       "Vous devez d'abord sélectionner les enregistrements à être supprimés à l'intérieur du calendrier!"));
        return;
    }
    const bool requests = gblnShowApproved == 0;
    // Category, employee and user name are noted now, since the messages and mails may be due only
    // in a later run, when the calendar can show someone else.
    KeptRemoval removal{ids, requests, {}, host_.categoryText ? host_.categoryText() : QString(),
                        host_.shownEmployee(), gsUserFullName};
    // Comes before the confirmation: a new removal isn't written while the result of the earlier
    // one is open.
    if (SettleBeforeRemoving(removal)) return;
    *host_.promptFollowsMouse = false;
    host_.hidePrompt();
    *host_.multipleDatesMode = false;
    // With the modes lowered before the question is shown, Escape and calendar clicks no longer
    // find an armed tool.
    gblnRemoveMode = 0;
    const int answer = ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
                                   Tr("Cancel the selected attendance records?", "Souhaitez-vous supprimer les enregistrements sélectionnés?"),
                                   yesNoSet(), 1);
    bool written = false;
    if (answer == kYes) {
        try {
            host_.withDatabase([&](dao::Database db) {
                removal.result = CancelRecords(db, ids, glEmployee, requests, glUserID, gsUserName,
                                               dayNumber(environment().today()), mMarkedStamps);
            });
            const auto& lost = removal.result.lostAnswer;
            // Written if the database answered, or if reading back after a lost answer found the
            // rows cancelled. A result that is still not known counts as not written for now.
            written = !lost || lost->found() == lostanswer::Found::Saved;
            if (lost) TellLostAnswer(*lost);
            // Not known: read back later, so that what follows a removal
            // still runs once it is found saved.
            if (lost) keptRemoval_.Keep(*lost, removal);
        } catch (const dao::DaoError& e) {
            // This error carries its own explanation, so it is shown as a refusal without the text
            // about no record being cancelled.
            if (e.number() == rights::errHiddenWithdrawn)
                ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), e.description(), 0, 0);
            else
                ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                            Tr("No record was cancelled:", "Aucun enregistrement n'a été supprimé:") + QStringLiteral("\r\n\r\n") + e.text(), 0, 0);
        }
    }
    if (written) AfterRemoval(removal, QString());
    else host_.covered([this] { ClearDayMarks(); });
    *host_.reloadCalendar = false;
    EndTool();
}

// Returns true if the click is dealt with and the new removal must not go on. Unknown leaves the
// tool armed and the days marked, so the second click can be tried again.
bool CalendarTools::SettleBeforeRemoving(const KeptRemoval& now) {
    if (!keptRemoval_.IsKept()) return false;
    // Both are copied out first, because they are still needed for the messages and mails after
    // Settle has run.
    const lostanswer::Settled lost = keptRemoval_.Lost();
    const KeptRemoval kept = keptRemoval_.Kept();
    lostanswer::Earlier earlier = lostanswer::Earlier::Unknown;
    try {
        host_.withDatabase([&](dao::Database db) { earlier = keptRemoval_.Settle(db, now); });
    } catch (const dao::DaoError&) {
        // Not connected: still not known.
    }
    const bool english = gblnEnglish == -1;
    switch (earlier) {
    case lostanswer::Earlier::None: return false;
    case lostanswer::Earlier::Unknown: ui::TellStillUnknown(lost, english); return true;
    case lostanswer::Earlier::Same:
    case lostanswer::Earlier::Other: break;
    }
    *host_.promptFollowsMouse = false;
    host_.hidePrompt();
    *host_.multipleDatesMode = false;
    gblnRemoveMode = 0;
    // The earlier removal was saved, so its follow-up runs now. For Other, the marks just made are
    // cleared and not carried out; those records have to be marked again.
    AfterRemoval(kept, earlier == lostanswer::Earlier::Same
                           ? lostanswer::FoundText(lost, lostanswer::Found::Saved, english)
                           : lostanswer::EarlierSavedText(english));
    *host_.reloadCalendar = false;
    EndTool();
    return true;
}

// Reads back a removal whose result was not known and, once it is found saved, does what had been
// put off. While still unknown it returns without a message and keeps the removal for the next
// attempt.
void CalendarTools::SettleKeptRemoval(bool redraw) {
    if (!keptRemoval_.IsKept()) return;
    const lostanswer::Settled lost = keptRemoval_.Lost();
    KeptRemoval kept = keptRemoval_.Kept();
    lostanswer::Found found = lostanswer::Found::Unknown;
    try {
        host_.withDatabase([&](dao::Database db) { found = lostanswer::ReadBack(db, lost.wasSaved()); });
    } catch (const dao::DaoError&) {
        // Not connected: still not known.
    }
    const bool english = gblnEnglish == -1;
    switch (found) {
    case lostanswer::Found::Unknown: return;
    case lostanswer::Found::NotSaved:
        keptRemoval_.Clear();
        ui::TellNotSaved(lost, english, false);
        return;
    case lostanswer::Found::Saved: break;
    }
    // Dropped before the follow-up starts: AfterRemoval opens message boxes and sends mails, and a
    // removal still kept at that point could be settled twice.
    keptRemoval_.Clear();
    // Without redraw the list of cancelled rows is emptied, which makes AfterRemoval skip the
    // rebuild. The notice about changed records and the mails don't depend on that list and still
    // go out.
    if (!redraw) kept.result.cancelled.clear();
    AfterRemoval(kept, lostanswer::FoundText(lost, found, english));
}

// Everything that follows a saved removal, whether it was confirmed at once or found saved later:
// the note if there is one, the redrawn calendar, the count of records left alone, and the mails
// for withdrawn requests.
void CalendarTools::AfterRemoval(const KeptRemoval& done, const QString& note) {
    if (!note.isEmpty()) ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"), note, 0, 3);
    const RemovalResult& result = done.result;
    host_.covered([this, &result] {
        // Rebuilds only if rows were really cancelled. The marks go in both cases, because records
        // that were left as they are had been marked too.
        if (!result.cancelled.empty()) host_.rebuildCalendar();
        ClearDayMarks();
    });
    if (!result.changed.empty())
        ShowMessage(Tr("WARNING:", "ATTENTION:"),
                    Tr("Some of the selected records were changed at another workstation meanwhile and were left as they are: ",
                       "Certains des enregistrements sélectionnés ont été modifiés à un autre poste entre-temps et n'ont pas été touchés: ") +
                        QString::number(result.changed.size()),
                    0, 0);
    if (!done.requests) return;
    // One e-mail per main approver of the withdrawn requests.
    for (const auto& [approver, dates] : result.datesByApprover) {
        const auto address = result.approverAddresses.find(approver);
        // An approver without an address is passed over, and the others still get their mail.
        if (address == result.approverAddresses.end() || address->second.isEmpty()) continue;
        // Tested inside the loop, after the address, so that no mail session is opened when there
        // is nobody to write to.
        if (gblnUseMailComponent == 0 && glMAPISession == 0) OpenMailer();
        const CancellationMail m =
            CancellationMailText(done.userFullName, done.employee, done.category, dates, gblnEnglish == -1);
        mail::Sending sending(QStringLiteral("frmMain"));
        sending.Send({QStringLiteral("smtp:") + address->second, m.subject, m.body, {}});
    }
}

// What reading back found after the removal's answer was lost: the rows
// cancelled (what follows a removal then goes on), none, or not known.
void CalendarTools::TellLostAnswer(const lostanswer::Settled& lost) {
    const bool english = gblnEnglish == -1;
    // A failure to write the log is passed over, so that the user still gets the message below.
    ResumeNext().PassOver([&] {
        LogError(lost.number(), lost.description(), QStringLiteral("frmMain"), QStringLiteral("RemoveMarkedRecords"),
                 QStringLiteral("UPDATE Attendance"), CurrentMoment());
    });
    switch (lost.found()) {
    case lostanswer::Found::Saved:
        ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"), lostanswer::FoundText(lost, lost.found(), english),
                    0, 3);
        break;
    case lostanswer::Found::NotSaved:
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    Tr("No record was cancelled:", "Aucun enregistrement n'a été supprimé:") + QStringLiteral("\r\n\r\n") +
                        lostanswer::FoundText(lost, lost.found(), english),
                    0, 0);
        break;
    case lostanswer::Found::Unknown:
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    lostanswer::FoundText(lost, lost.found(), english), 0, 0);
        break;
    }
}

// Gives up the armed tool without writing anything. Only the multiple-date tools leave marks on
// the calendar, so only they need the grid cleaned; when Idle nothing happens.
void CalendarTools::Escape() {
    if (*host_.multipleDatesMode) {
        host_.covered([this] { ClearDayMarks(); });
        *host_.reloadCalendar = false;
        EndTool();
    } else if (*host_.singleDateMode) {
        EndTool();
    }
}

}  // namespace attendance
