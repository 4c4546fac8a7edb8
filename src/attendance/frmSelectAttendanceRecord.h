#pragma once
// The record picker for a day that holds several records: OK hands back the
// line clicked last, Cancel hands back 0.
#include "attendance/RecordRemoval.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class frmSelectAttendanceRecord : public QDialog {
    Q_OBJECT
public:
    frmSelectAttendanceRecord(const std::vector<attendance::DayRecord>& records, QWidget* parent = nullptr);

    QLabel* lblInstructions;
    QListWidget* lstRecords;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;

    // The chosen record (the first record until a line is clicked; 0 once cancelled).
    qint32 mlSelectedRecord = 0;

    void lstRecords_Click();
    void cmdSelect_Click();
    void cmdCancel_Click();

protected:
    // Neither button is the cancel button: Escape does nothing here.
    void keyPressEvent(QKeyEvent* event) override;
};
