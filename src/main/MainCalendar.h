#pragma once
// The year calendar of the main window and what surrounds it: the grid and
// its hidden twin of dates, the category filter, the legend, the year total,
// the time-bank balance, the day panel and the window's layout. It works on
// the main window's controls by name, creating those the window has not
// made itself, so the window stays a thin shell.
#include "main/CalendarData.h"
#include "main/CalendarLayout.h"
#include "db/DaoError.h"
#include "ui/FlexGrid.h"

#include <QObject>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace calendar {
struct Holiday;
}

class DataWindow;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class MainCalendar : public QObject {
    Q_OBJECT
public:
    // `window` holds the controls; `surface` is the widget whose coordinates
    // the layout gives (the window's central area). `exitSub` and
    // `suspendTimer` are the main window's shared flags.
    MainCalendar(QWidget* window, QWidget* surface, DataWindow& data, bool& exitSub, bool& suspendTimer);

    ui::FlexGrid* flxCalendar;
    ui::FlexGrid* flxStoreDates;
    QFrame* fraSelection;
    QLabel* lblCurrentSelection_DISPLAY;
    QComboBox* cboCategories;
    QFrame* fraFooter;
    QFrame* fraLegend;
    std::vector<QLabel*> lblLegend;
    QLabel* lblTimeBank;
    QLabel* lblMultiple;
    QPushButton* cmdPreviousCategories;
    QPushButton* cmdNextCategories;
    QLabel* lblTotalForTheYear_DISPLAY;
    QFrame* fraToolBox;
    QLineEdit* txtTimeBanked;
    QFrame* fraShowRecords;
    QLabel* lblRecordsDate;
    QPlainTextEdit* txtAttendanceRecords;
    QPushButton* cmdOK;
    QFrame* fraHideCalendar;
    QProgressBar* pgrLoadingCalendar;

    // State other parts of the window read.
    double mdblYearTotal = 0;
    int miCurrentDayRow = 0;
    int miCurrentDayCol = 0;
    bool mblnKeepLegend = false;

    // Run on a choice of a time-bank category (the first-use hint).
    std::function<void()> onTimeBankCategoryChosen;
    // The window's layout after a rebuild (ResizeScreen by default).
    std::function<void()> onResize;

    // Reads the year of the selection whole, then draws it. When it cannot
    // be read (told once), the grid keeps what it showed of the same
    // selection; of another it shows the days alone, with no total.
    void LoadDates();
    // Whether the grid shows the current selection as last read whole.
    bool ShowsSelectionReadWhole() const;
    // The holidays into the shared arrays of the displayed year.
    void ShowHolidays(const std::vector<calendar::Holiday>& holidays);
    void LoadCategories();
    // After the attendance dialog, which sets the filter's category and
    // whose Who? list may move the calendar to an employee of another
    // department: when it changed the category (from `categoryBefore`) or
    // the department, the combo is refilled for a new department and made
    // to name glCategory, or all categories when it does not list it. True
    // when the grid was drawn with another category and must be drawn again.
    bool FilterFollowsCategory(qint32 categoryBefore);
    void LoadLegend();
    void RecalculateTimeBank();
    // Lays the window out for its size (does nothing for a small window).
    void ResizeScreen();
    // The covered rebuild: the grid hidden behind the cover while
    // `rebuild` runs (time-bank balance, dates and layout by default).
    void CoveredRebuild(const std::function<void()>& rebuild = {});
    void DisplayDailyAttendance();

    // Events.
    void cboCategories_Click(int index);
    void lblLegend_Click(int index);
    void cmdNextCategories_Click();
    void cmdPreviousCategories_Click();
    // A click on a calendar cell while no tool waits: moves the current-day
    // mark and, on a coloured day, opens the day panel.
    void flxCalendar_ClickOutsideTools(int row, int col);
    // The display of records (true) or of pending requests.
    void ShowRecordsOrRequests(bool records);

    // The date of a day cell (0 for a cell that shows no day).
    qint32 CellDate(int row, int col) const;
    // Gives the current-day mark to another cell.
    void MoveCurrentDayMark(int row, int col);

    // The reads of one rebuild (its scope) that fail are told once.
    class OneNotice {
    public:
        explicit OneNotice(MainCalendar& calendar);
        ~OneNotice();
        OneNotice(const OneNotice&) = delete;
        OneNotice& operator=(const OneNotice&) = delete;

    private:
        MainCalendar& calendar_;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowError(const QString& procedure, const dao::DaoError& error);
    void DrawGrid(const std::map<qint32, quint32>& colours);
    // What a drawing of the grid showed: the selection of its year.
    struct DrawnDates {
        calendar::Selection selection;
        qint16 fiscalYear = 0;
        qint32 first = 0, last = 0;
        bool english = true;
        static DrawnDates Now();
        bool operator==(const DrawnDates&) const = default;
    };
    std::optional<DrawnDates> drawn_;  // the grid as last read whole
    std::optional<qint16> drawnYear_;  // the year whose days the grid shows
    std::optional<DrawnDates> balanceShown_;  // whose time bank the box shows
    int noticeDepth_ = 0;
    bool noticeShown_ = false;
    void PlaceLegendLabels();

    QWidget* window_;
    QWidget* surface_;
    DataWindow& data_;
    bool& exitSub_;
    bool& suspendTimer_;
    calendar::LegendLayout legend_;
    int timeBankHeight_ = 930;
    int legendCount_ = 0;
    // What the combo was filled for and the category the grid was drawn with.
    qint16 filledYear_ = -1;
    qint32 filledDepartment_ = -1;
    qint32 drawnCategory_ = 0;
};
