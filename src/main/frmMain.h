#pragma once
// The main window: its menus and calendar tools (enabled by the user's
// rights), the polling and idle timers, the captions in both languages, the
// moves between fiscal years and the menu commands. Its own disconnection
// does nothing while it has suspended its timer work for a tool, menu
// command or dialog.
//
// The window is split over several files: frmMainControls.cpp (the controls
// at their designed places), frmMainMenus.cpp (menus and their handlers),
// frmMainRights.cpp (enabling by rights), frmMainTimers.cpp (timers,
// pointer handlers, quit), frmMainCaptions.cpp (captions, language),
// frmMainYears.cpp (fiscal-year moves), frmMainGuidance.cpp (first-use
// hints), frmMainCalendar.cpp (the calendar's procedures).
#include "ui/DataWindow.h"

#include <QHash>
#include <functional>
#include <QMainWindow>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class MainCalendar;
namespace attendance {
class CalendarTools;
}

class frmMain : public QMainWindow, public DataWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The one main window of the run, or nullptr before it is created.
    static frmMain* instance();

    // Public members through which dialogs talk to the main window.
    bool mblnReloadCalendar = false;
    bool mblnReloadCategories = false;
    QString msEmployee;
    bool mblnExitSub = false;
    bool mblnSuspendTimer = false;
    qint32 mlSelectedRecord = 0;
    qint32 mlScheduledClosingDate = 0;
    bool mblnReloadHolidays = false;
    qint32 mlEmployeeToExport = 0;
    QString msEmployeeToExport;

    // Calendar tool state kept by the record tools.
    bool mblnSingleDateMode = false;
    bool mblnMultipleDatesMode = false;
    bool mblnInstructionsActive = false;
    QString msHoveredTool;

    // Controls (objectName as named here).
    QTimer* timAbsence;
    QTimer* timTimeOut;
    QFrame* fraSelection;
    QLabel* lblCurrentSelection;
    QLabel* lblCurrentSelection_DISPLAY;
    QLabel* imgUpdateSelection;
    QLabel* imgUpdateSelection_Disabled;
    QLabel* lblCategories;
    QComboBox* cboCategories;
    QFrame* fraFooter;
    QPushButton* cmdPreviousYear;
    QLabel* lblFiscalYear;
    QPushButton* cmdNextYear;
    QLabel* lblRequests;
    QLabel* lblTotalForTheYear;
    QLabel* lblTotalForTheYear_DISPLAY;
    QFrame* fraToolBox;
    QLabel* imgCreateSingle;
    QLabel* imgCreateMultiple;
    QLabel* imgCreateConsecutive;
    QLabel* imgModify;
    QLabel* imgRemove;
    QLabel* imgSubmit;
    QLabel* imgApprove;
    QLabel* imgZoom;
    QLabel* imgTimeBank;
    QLabel* lblTimeBank;
    QLabel* lblMultiple;
    QLineEdit* txtTimeBanked;
    QPushButton* cmdQuit;
    QLineEdit* txtTimeOut;
    QPlainTextEdit* txtSelect;
    QFrame* fraShowRecords;
    QFrame* fraHideCalendar;
    QProgressBar* pgrLoadingCalendar;
    QWidget* flxCalendar;
    // The year calendar and what surrounds it (MainCalendar.h).
    MainCalendar* calendar = nullptr;
    // The calendar tools (CalendarTools.h), made by InstallCalendarTools.
    attendance::CalendarTools* tools = nullptr;

    // A menu item (or top menu, or submenu's own item) by its name;
    // nullptr for an unknown name.
    QAction* menuItem(const QString& name) const;

    // Life cycle.
    void Load();
    void LoadAdministratorInfo();
    void cmdQuit_Click();

    // Timers and activity.
    void timAbsence_Timer();
    void timTimeOut_Timer();
    // Activity that restarts the idle count: activation, a key, a move over
    // the window's own background.
    void ResetIdleCount() { miIdleSeconds = 0; }
    int idleSeconds() const { return miIdleSeconds; }
    void Form_MouseMove();
    void fraFooter_MouseMove();
    void fraToolBox_MouseMove();
    void fraSelection_MouseMove();
    void flxCalendar_MouseMove(int x, int y);
    void ToolImage_MouseMove(QLabel* tool);

    // Rights-driven enabling.
    void DeactivateAllControls();
    void ActivateAllowedControls();
    // Items whose window is not wired in this run are disabled.
    void DisableItemsWithoutWindow();

    // Captions and language.
    void LoadCaptions();
    void mnuSpecialSwitchLanguage_Click();
    void ShowCalendarInLanguage();
    void lblTotalForTheYear_Click();

    // Fiscal-year moves.
    void cmdNextYear_Click();
    void cmdPreviousYear_Click();
    // The second login for the year handed over; false when cancelled.
    bool LogIn(qint16 fiscalYear, const QString& fiscalYearName);

    // The displayed employee's units and weekly schedule.
    void LoadEmployeeInfo_ACCESS();

    // First-use guidance.
    void DoesUserNeedTraining();
    void DoesUserKnowAboutTimeBank();

    // The calendar's procedures (year grid, categories, legend, balance,
    // layout). The calendar view gives them their content.
    void LoadCategories();
    void LoadLegend();
    void RecalculateTimeBank();
    void LoadDates();
    void ResizeScreen();
    // The calendar's first drawing, which the first tick makes; a command
    // that needs the calendar before that tick draws it first.
    void DrawCalendarOnce();
    // Hides the grid behind the cover while `rebuild` runs.
    void CoveredRebuild(const std::function<void()>& rebuild);

    // Menu commands.
    void RunMenuCommand(const QString& name);
    void ShowHelpPage(const QString& page);
    void mnuFileNewDatabase_Click();
    void ConnectToNewAccessDatabase();

    void DisconnectFromDatabase() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // The tool picture `watched` is, or nullptr.
    QLabel* HoverableTool(QObject* watched) const;
    void CreateMenus();
    void ConnectHandlers();
    void InstallKeyPreview();
    void SetToolShown(QLabel* tool, bool shown);
    void QuitSteps();
    void MoveYear(bool forward);
    void RunOncePerRunSteps();

    QHash<QString, QAction*> menuItems_;
    QHash<QString, QLabel*> disabledTwins_;

    bool mblnCalendarLoaded = false;
    bool mblnFirstTickDone = false;
    bool mblnTickRunning = false;
    bool mblnGuidanceRun = false;
    bool mblnStatusReported = false;
    bool mblnClosingReminderDone = false;
    bool mblnRebuilding = false;  // a year move is rebuilding the window
    bool quitting_ = false;
    QString msRequestsToApprove;
    int miIdleSeconds = 0;

    friend class frmMainTestAccess;

public:
    // Read-only views for the procedures of other areas.
    bool calendarLoaded() const { return mblnCalendarLoaded; }
    void setClosingReminderDone() { mblnClosingReminderDone = true; }
    // A once-per-run step of the tick that could not read (the database busy
    // or out of reach) runs again at the next tick.
    void setStatusReportPending() { mblnStatusReported = false; }
    void setClosingReminderPending() { mblnClosingReminderDone = false; }
    QString& requestsToApprove() { return msRequestsToApprove; }
};
