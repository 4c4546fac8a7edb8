#pragma once
// The calendar tools of the main window as a state machine without widgets:
// first clicks arm a tool, calendar clicks go to the armed tool, second
// clicks hand the marked days on or cancel the marked records, Escape
// aborts. The main window drives it and gives it what it needs (ToolHost);
// tests drive it directly.
#include "attendance/RecordRemoval.h"
#include "ui/FlexGrid.h"

#include <array>
#include <functional>
#include <map>

namespace attendance {

enum class Tool { CreateSingle, CreateMultiple, CreateConsecutive, Modify, Remove, Submit, Approve };
enum class ToolState { Idle, CreateSingleArmed, ModifyArmed, CreateMultipleArmed, SubmitArmed, RemoveArmed };

// What the tools use of the main window.
struct ToolHost {
    // The main window's shared flags.
    bool* suspendTimer = nullptr;
    bool* exitSub = nullptr;
    bool* reloadCalendar = nullptr;
    bool* singleDateMode = nullptr;
    bool* multipleDatesMode = nullptr;
    bool* promptFollowsMouse = nullptr;
    // The name of the employee on the calendar, and the selection's caption.
    std::function<QString()> shownEmployee;
    std::function<QString()> selectionCaption;
    // The year total on the calendar.
    std::function<double()> yearTotal;
    std::function<void()> deactivateAllControls;
    std::function<void()> activateAllowedControls;
    // The instruction box: shown with a prompt, hidden, and whether shown.
    std::function<void(const QString&)> showPrompt;
    std::function<void()> hidePrompt;
    std::function<bool()> promptVisible;
    // Runs `work` with the calendar covered.
    std::function<void(const std::function<void()>&)> covered;
    // Time bank, dates and layout again.
    std::function<void()> rebuildCalendar;
    // The Special menu's display of pending requests.
    std::function<void()> displayPending;
    // Modal windows of other areas; empty while not built.
    std::function<void()> attendanceDialog;
    std::function<void()> approvalWindow;
    // The consecutive-days dialog: fills glSelectedDates (slot 0 = 0 when cancelled).
    std::function<void()> consecutiveDays;
    // The record picker for a day of several records: the chosen id, 0 = cancelled.
    std::function<qint32(const std::vector<DayRecord>&)> pickRecord;
    // The main database, connected for the length of `work`.
    std::function<void(const std::function<void(dao::Database)>&)> withDatabase;
    // The category filter's text, for the cancellation e-mail.
    std::function<QString()> categoryText;
};

// A removal as the tool ran it: the records marked, the view, what was
// written and what its mails name. Kept when its commit's answer was lost
// and could not be read back.
struct KeptRemoval {
    std::vector<qint32> ids;
    bool requests = false;
    RemovalResult result;
    QString category;
    QString employee;
    // Who withdrew, as his mail names him: read back later, the session
    // may be another person's by then (a second login at a year move).
    QString userFullName;
    bool operator==(const KeptRemoval& other) const { return ids == other.ids && requests == other.requests; }
};

class CalendarTools {
public:
    CalendarTools(ui::GridWidget& calendar, ui::GridWidget& storeDates, ToolHost host);

    ToolState state() const;
    // The first click of a tool (on its enlarged picture).
    void FirstClick(Tool tool);
    // A click on a calendar cell while a tool is armed; false when no tool
    // is armed (the window then moves the current day).
    bool CalendarClick(int row, int col);
    // The second click of the armed multiple-date tool (on its own picture).
    void SecondClick(Tool tool);
    // The Escape key.
    void Escape();
    // A removal kept after a lost answer, read back: found saved, what
    // follows a removal runs for it (the calendar redrawn when `redraw`);
    // found not saved, that is told. Still not known, it stays kept. Run at
    // each tool's first click, and as the program quits.
    void SettleKeptRemoval(bool redraw = true);

    // The record marked for cancellation on each day, by offset.
    std::array<qint32, 367> mlRecordsToCancel{};
    // Each marked record's row as it was read when marked: the removal
    // leaves one changed at another workstation since.
    std::map<qint32, RecordStamp> mMarkedStamps;
    // The user accepted the other records of the marked days, for this
    // employee and this tool run only (only the marking writes it).
    bool mblnIgnoreConflictingRecords = false;
    qint32 mlIgnoreConflictsEmployee = 0;
    // The last record chosen for a day.
    qint32 mlSelectedRecord = 0;

private:
    void Arm(const QString& prompt);
    void EndTool();
    void ForgetConflictAnswer();
    void ClearDayMarks();
    void Mark(int row, int col);
    void Unmark(int row, int col);
    // The two questions before a day is taken; false when the user declines.
    bool DayOffAccepted(qint32 day, qint32 employee);
    bool AreThereConflictingRecords(qint32 day, qint32 employee);
    // The employee whose schedule and records the marking checks.
    qint32 CheckedEmployee() const;
    void SelectSingleDate(int row, int col);
    void SelectMultipleDates(int row, int col);
    void SelectRecordToModify(int row, int col);
    void SelectRecordsToCancel(int row, int col);
    void RemoveMarkedRecords();
    // Before the removal of `now` writes: false when it may go on. True when
    // a kept removal was found saved (what follows it ran; `now` is not
    // written) or still cannot be read back (told; the marks stay).
    bool SettleBeforeRemoving(const KeptRemoval& now);
    // What follows a removal that was written: the calendar redrawn, the
    // rows left alone told, the approvers of withdrawn requests mailed;
    // `note` first, when reading back had something to say.
    void AfterRemoval(const KeptRemoval& done, const QString& note);
    void TellLostAnswer(const lostanswer::Settled& lost);
    lostanswer::Pending<KeptRemoval> keptRemoval_;
    // The chosen record's id; its row as read goes to mChosenStamp.
    qint32 ChooseRecord(qint32 day, bool requests);
    RecordStamp mChosenStamp;
    bool MayChangeRecordsOfShownEmployee(bool removing);

    ui::GridWidget& grid_;
    ui::GridWidget& dates_;
    ToolHost host_;
};

}  // namespace attendance
