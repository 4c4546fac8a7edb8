#pragma once
// The closing date dialog of the close command: the 92 days from the day
// after the year's end, one of which the administrator picks as the date
// he will close the year. Its OK answers in the main window's reply member
// (frmMain.mlScheduledClosingDate), given at construction; Cancel, once
// confirmed, leaves it at 0.
#include "core/modCommon.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

class frmGetFYClosingDate : public QDialog {
    Q_OBJECT
public:
    frmGetFYClosingDate(qint32& scheduledClosingDate, QWidget* parent = nullptr);

    // In: the first day to offer; then the day picked.
    qint32 mlClosingDate = 0;
    QString msFiscalYear;
    // The box's text when it last got the focus or a day was picked.
    QString msPreviousSelection;

    QLabel* lblInstructions;
    QFrame* fraScheduledClosingDate;
    QLabel* lblScheduledClosingDate;
    QComboBox* cboScheduledClosingDate;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Captions, and the days in the box from mlClosingDate on.
    void Form_Load();
    void cboScheduledClosingDate_Click(int index);
    void cboScheduledClosingDate_GotFocus();
    // The typed text is undone at once: only a picked day is taken.
    void cboScheduledClosingDate_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The number of days offered.
    static constexpr int kDaysOffered = 92;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ResetVariables();

    qint32& mainReply_;
    modCommon::Flag mblnLoading = 0;
};
