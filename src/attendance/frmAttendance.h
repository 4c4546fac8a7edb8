#pragma once
// The attendance dialog: the records of the chosen days for one employee
// (create), a request for leave for them (submit), or one record changed
// (modify). The calendar tool that opens it writes the hand-over and the
// mode flags in the shared state and its public members, shows it with
// Open and reads what it left: the employee, the category, and whether the
// calendar must be drawn again.
#include "attendance/AttendanceChecks.h"
#include "attendance/AttendanceWriter.h"
#include "attendance/EmployeeContext.h"
#include "attendance/RequestMail.h"
#include "attendance/TimeSpan.h"
#include "core/LostAnswer.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// What the dialog tells the window that opened it.
struct AttendanceOpener {
    // The employee shown on the calendar changes (display name).
    std::function<void(const QString&)> showSelection;
    // The calendar must be drawn again when the dialog returns.
    std::function<void()> reloadCalendar;
    // The calendar's category filter shows this text.
    std::function<void(const QString&)> showCategory;
};

class frmAttendance : public QDialog, public DataWindow {
    Q_OBJECT
public:
    // The public members, kept between showings until the dialog closes.
    struct Members {
        QString msEmployee;
        qint32 mlRecordID = 0;
        qint32 mlApprovedBy_Level1 = 0;
        QString msApprovedBy_First, msApprovedBy_Second;
        QString msApprovedBy_FirstEMail, msApprovedBy_SecondEMail;
        qint16 mblnIgnoreConflictingRecords = 0;
    };
    static Members& members();

    // Shows the dialog modally for the mode the shared state sets.
    static void Open(const AttendanceOpener& opener, QWidget* parent = nullptr);

    explicit frmAttendance(const AttendanceOpener& opener, QWidget* parent = nullptr);

    QTabWidget* sstAttendance;
    QLabel *lblWho, *lblWhen, *lblWhy, *lblStartTime, *lblEndTime, *lblDurationInHours, *lblDurationInMinutes;
    QLabel *lblTimeMultiplicator, *lblTotalTime, *lblComment, *lblHourlyRate;
    QListWidget* lstWho;
    QPlainTextEdit* txtWhen;
    QCheckBox *chkWholeDay, *chkFirstHalf, *chkSecondHalf, *chkJustified;
    QComboBox *cboStartTime, *cboEndTime, *cboCategories;
    QLineEdit *txtDurationInHours, *txtDurationInMinutes, *txtTotalTime, *txtHourlyRate;
    QListWidget* lstMultiplicator;
    QPlainTextEdit* txtComment;
    QPushButton *cmdAddOrUpdate, *cmdQuit;

    void Form_Load();
    void Form_Activate();
    void LoadCaptions();
    void LoadComboBoxes();
    void LoadRecords();
    // Whether the Who? list holds `employee`.
    bool WhoListOffers(qint32 employee) const;
    void LoadCategories();
    void LoadEmployeeInfo();
    // The record to modify into the dialog; false when it could not be
    // read (told).
    bool ReloadRecord();
    void lstWho_Click();
    void cboCategories_Click();
    void cboStartTime_Click();
    void cboEndTime_Click();
    void chkHalf_Click(bool second);
    void chkWholeDay_Click();
    void txtDuration_Change();
    void txtDuration_LostFocus(QLineEdit* box);
    void lstMultiplicator_Click();
    void txtHourlyRate_LostFocus();
    void RecalculateTotalTime();
    void cmdAddOrUpdate_Click();
    void cmdQuit_Click();
    void ResetVariables();

    bool recordsSaved() const { return mblnRecordsSaved; }
    bool isClosed() const { return closed_; }
    // Asks for a main approver when the requester has none (the request
    // picker); tests replace it.
    static std::function<void()>& approverPicker();
    const attendance::TimeSpan& span() const { return span_; }

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    attendance::DialogMode Mode() const;
    dao::Database Db();
    std::vector<qint32> Dates() const;
    void ShowSpan(bool times);
    void ClearSpanControls();
    void ClearCategoryValues();
    bool MissingEntitlementRefused();
    // No category chosen: none of its values kept, nothing saved with it.
    void UnpickCategory();
    bool RunChecks();
    // The checks before a save, each true when it passed.
    bool WillEntitlBeExceeded();
    bool IsTimeBankedEnough();
    bool AreThereOtherAttendanceRecords();
    // The record a modification leaves out of the sums (0 otherwise).
    qint32 LeftOutRecord() const;
    bool WriteRecords();
    // The approvers' names and addresses read, and kept for the notice.
    attendance::Approvers TakeApprovers(qint32 main, qint32 backup);
    // A save of the dialog, to tell the same save pressed again from a
    // change made since.
    // What a request's notice and mails name, as the dialog showed it.
    struct Notice {
        QString category, dates, comment;
        bool operator==(const Notice&) const = default;
    };
    struct Save {
        attendance::DialogMode mode = attendance::DialogMode::Create;
        qint32 record = 0;
        attendance::RecordValues values;
        std::vector<qint32> dates;
        Notice notice;
        bool operator==(const Save&) const = default;
    };
    Notice NoticeOfDialog() const;
    Save SaveOfDialog() const;
    // The save whose answer was lost and could not be read back, looked for
    // before the next save writes anything: true when nothing may be
    // written now (told here, or finished when it was this very save).
    bool SettleEarlierSave();
    // At Close: the kept save read back and done with; found saved, what
    // follows it runs (a request's mails and notice) before the dialog goes;
    // true then.
    bool SettleKeptSave();
    // After a write threw `e`: true when reading back found it saved;
    // otherwise it is told, and a save not known is kept for the next press.
    bool LostOrFailed(const dao::DaoError& e, const Save& save, const QString& procedure, const QString& statement);
    // What follows records the database holds: the notice of a request and
    // the messages, with what reading back found after a lost answer.
    void AfterWritten(const Save& save, const QString& note);
    lostanswer::Pending<Save> pending_;
    // Whom the last request written went to (read again as it was written).
    attendance::RequestApprovers routed_;
    // What the checks found when the user was last shown them: a record
    // written since at another workstation that would change an answer is
    // shown before a save.
    attendance::ChecksSeen seen_;
    // After the write refused over such a record: the check shown again,
    // and whether to confirm the save again (nullopt for other errors).
    std::optional<bool> CheckAgainAfter(const dao::DaoError& e);
    void ShowError(const QString& procedure, const QString& statement, const dao::DaoError& e, bool modifying);
    float HourlyRate() const;
    QString RequestedDates() const;
    attendance::RecordValues Values() const;

    AttendanceOpener opener_;
    attendance::TimeSpan span_;
    attendance::EmployeeContext context_;
    attendance::CategoryValues category_;
    std::vector<attendance::CategoryEntry> categories_;
    bool closed_ = false;
    bool mblnIgnoreEvents = false;
    int whoRowAtPress_ = -1;  // the chosen row when the mouse went down on the list
    bool mblnActivated = false;
    bool mblnRecordsSaved = false;
    bool mblnDurationTyped = false;
    bool categoryLoaded_ = false;
    float msngEntitlement = 0;
    float msngTimeBank = 0;
    qint32 mlApprovedBy_Backup = 0;
    qint32 mlTimeClaimedCategory = 0;
    QString msComboText;
    QString msRequestedDates;
    QString rateTag_;
    QString shownRate_;  // the rate box's text as the employee's load left it
    attendance::RecordStamp loadedStamp_;  // the record to modify as read
};
