#pragma once
// The consecutive-days dialog: a first and a last day of the displayed
// year, the weekdays to include, and whether holidays and the employee's
// days off are left out. OK writes the days into glSelectedDates.
#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class frmSelectDates : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectDates(QWidget* parent = nullptr);

    QLabel* lblInstructions;
    QLabel* lblFrom;
    QComboBox* cboFrom;
    QLabel* lblTo;
    QComboBox* cboTo;
    QCheckBox* chkIgnoreDaysOff;
    QCheckBox* chkIgnoreHolidays;
    QLabel* lblWeekdays;
    std::array<QCheckBox*, 7> chkWeekday{};
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    qint32 mlFromDate = 0;
    qint32 mlToDate = 0;

    void Load();
    void cboFrom_Click(int index);
    void cboTo_Click(int index);
    void chkIgnoreDaysOff_Click();
    void chkIgnoreHolidays_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void AskBeforeUnticking(QCheckBox* box, const QString& text);
    bool mblnIgnoreEvents = false;
};
