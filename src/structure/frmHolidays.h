#pragma once
// The statutory holidays of the displayed year: one line per day, holidays
// named beside their days; a name given to ticked days, or a holiday
// chosen by name and date and cancelled. Holds its connection while open.
#include "ui/DataWindow.h"
#include "core/LostAnswer.h"
#include "core/modCommon.h"
#include "structure/UnitAccess.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmHolidays : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmHolidays(QWidget* parent = nullptr);

    QLabel* lblInstructions;
    QLabel* lblHolidayName;
    QLineEdit* txtHolidayName;
    QComboBox* cboHolidayName;
    QLabel* lblHolidayDates;
    QListWidget* lstHolidayDates;
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    QPushButton* cmdQuit;
    QPushButton* cmdCancelOperation;

    // False (after the refusal) for anyone but the administrator, or in a
    // closed year; the window is then not shown.
    bool Form_Load();
    // False when the holidays could not be read (told): not to be shown.
    bool Form_Activate();
    bool LoadHolidays();
    void ResetVariables();
    void ValidateRecord();
    void lstHolidayDates_Click(int line);
    void cboHolidayName_Click(int index);
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdCancelOperation_Click();
    void cmdQuit_Click();

    // Set after an addition or a removal: the main window rebuilds its
    // calendar when this window has closed.
    bool mblnReloadHolidays = false;

    bool mblnExitSub = false;
    modCommon::DayNumbers mlSelectedDates{};
    bool mblnRecordValidated = false;
    qint32 mlHolidayToRemove = 0;
    QString msHolidayToRemove;  // its name, as stored
    bool mblnHolidaysLoaded = false;
    int miTopIndex = 0;

protected:
    void reject() override {}  // Exit is the only way out

private:
    bool MayUpdate();
    std::vector<qint32> TickedDays() const;
    void ShowLine(int index);
    // After a change: reports it, reloads the lines and returns to idle.
    void Completed(const QString& text);
    // The year was closed at another workstation: nothing was written.
    void YearClosedMeanwhile(const structure::AccessDenied& denied);
    // An addition (its name and days) or a removal (its day) whose answer
    // was lost and could not be read back, looked for before the next save
    // writes anything.
    struct Save {
        bool adding = false;
        QString name;
        std::vector<qint32> days;
        bool operator==(const Save&) const = default;
    };
    lostanswer::Pending<Save> mPending;
    // True when the kept save lets nothing be written now (told here, or
    // completed as any save when it was found saved).
    bool SettleEarlierSave(const Save& save);
    // Before the window lets the kept save go: read back and done with;
    // true when it was found saved (completed, the window idle again).
    bool SettleKeptSave();
    // What follows the save `kept` once it is found saved.
    void AfterKeptSave(const Save& kept, const QString& note);
    // After a write threw `e`: a save read back as written is completed;
    // anything else is told with `leadIn`.
    void SaveFailed(const dao::DaoError& e, const Save& save, const QString& leadIn, const QString& completed,
                    bool keepsEntry);
};

// Opens the holidays window over `parent`; true when holidays changed.
bool ShowHolidaysWindow(QWidget* parent);
