#pragma once
// The schedule window: builds the schedule of the scope the main window's
// menu chose (gsScheduleType) once, on its first activation, then shows it
// until it is closed and prints it.
#include "reports/PickerCallers.h"
#include "schedules/ScheduleBuilder.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <QElapsedTimer>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class CompactFlexGrid;
}

class frmSchedules : public QDialog,
                     public DataWindow,
                     public pickers::ScheduleMembers,
                     public schedules::ScheduleFlags {
    Q_OBJECT
public:
    explicit frmSchedules(QWidget* parent = nullptr);
    ~frmSchedules() override;

    QFrame* Shape1;
    QLabel* lblScheduleTitle;
    QLabel* lblScheduleScope;
    QLabel* lblScheduleSubtitle;
    QLineEdit* txtScheduleTitle;
    QLineEdit* txtScheduleScope;
    QLineEdit* txtScheduleSubtitle;
    QFrame* Shape2;
    ui::CompactFlexGrid* flxSchedule;
    QLabel* txtProgress;
    QPushButton* cmdPrint;
    QPushButton* cmdSaveAsHTML;
    QPushButton* cmdQuit;

    // -1 once the upload of the saved page has been verified.
    bool mblnFileWasUploaded = false;
    // The grid row of the last organisation heading, as found before grid
    // row 1 was removed; 0 when the schedule holds no employee.
    qint32 mlLastOrganizationRow = 0;
    QString msHTMLFileName;
    QString msHTMLFilePath;

    void Form_Load();
    void Form_Activate();
    void ResetVariables();
    // A section heading row before the last row; nothing once the schedule
    // is complete.
    void AddMergedRow(const QString& heading, int heightTwips);
    void cmdPrint_Click();
    void cmdSaveAsHTML_Click();
    void cmdQuit_Click();

    // A hidden category is among the chosen ones: the page is not published.
    bool mblnHiddenCategory = false;

    // The window was unloaded (a cancelled schedule, or Close).
    bool unloaded() const { return unloaded_; }
    // The steps the builder runs (tests replace the pickers).
    schedules::ScheduleSteps& steps() { return steps_; }

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void Unload();
    void ShowProgress(const QString& text);
    QElapsedTimer progressShown_;  // since pending events last ran for the notice
    void ShowTitles(const schedules::ScheduleTitles& titles);
    void FindLastOrganizationRow();
    void SetButtons(bool enabled);
    // Steps 1 to 11 of the web page: false when nothing was saved.
    bool SaveSchedulePage();

    schedules::ScheduleSteps steps_;
    bool unloaded_ = false;
    bool activationQueued_ = false;
    bool printable_ = false;
    pickers::OpenCaller<pickers::ScheduleMembers> caller_;
};

namespace schedules {

// Opens the schedule window for the scope in gsScheduleType with the
// menu's preset unit (0 = ask), as the main window's schedule items do.
void ShowSchedulesWindow(QWidget* parent, qint16 organization, qint32 department, qint32 group);

} // namespace schedules
