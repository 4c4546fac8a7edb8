// The working-schedule tab's handlers: each hands its event to the
// schedule editor and shows the day it changed.
#include "employees/frmEmployees.h"

#include "core/modCommon.h"
#include "ui/KeyFilters.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace modCommon;
using employees::HalfBox;

namespace {
// Connects the time and total boxes of seven days to the schedule editor, which holds the texts;
// the controls are redrawn from it. A picked time goes to the editor and ShowScheduleDay then
// shows the whole day again, while typed totals are copied into the editor without a redraw.
// ShowScheduleDay writes under the mblnExitSub guard and with signals blocked, so its own writing
// is not taken for input. Focus changes on the time boxes arrive through eventFilter, which
// ConnectScheduleHandlers installs.
constexpr HalfBox kBoxes[4] = {HalfBox::FirstHalfStart, HalfBox::FirstHalfEnd, HalfBox::SecondHalfStart,
                               HalfBox::SecondHalfEnd};
}

// SecondHalfEnd leaves the switch for the last return, so every path returns a box. The day must
// be 0 to 6; it is not checked.
QComboBox* frmEmployees::TimeBox(int day, HalfBox box) const {
    const size_t d = size_t(day);
    switch (box) {
    case HalfBox::FirstHalfStart: return cboFirstHalfStartTime[d];
    case HalfBox::FirstHalfEnd: return cboFirstHalfEndTime[d];
    case HalfBox::SecondHalfStart: return cboSecondHalfStartTime[d];
    case HalfBox::SecondHalfEnd: break;
    }
    return cboSecondHalfEndTime[d];
}

void frmEmployees::ShowScheduleDay(int day) {
    employees::ExitSubGuard guard(mblnExitSub);
    for (HalfBox box : kBoxes) {
        QComboBox* c = TimeBox(day, box);
        const QSignalBlocker block(c);
        // A text that is not among the items gives -1, which leaves the box with no selection.
        c->setCurrentIndex(c->findText(schedule.timeTexts[size_t(day)][size_t(box)]));
    }
    for (QLineEdit* b : {txtTotalHours[size_t(day)], txtTotalMinutes[size_t(day)]}) {
        const QSignalBlocker block(b);
        b->setText(b == txtTotalHours[size_t(day)] ? schedule.totalTexts[size_t(day)].hours
                                                    : schedule.totalTexts[size_t(day)].minutes);
    }
}

void frmEmployees::cboTime_Click(int day, HalfBox box) {
    if (mblnExitSub == -1) return;
    const auto refusal = schedule.ChooseTime(day, box, TimeBox(day, box)->currentText());
    if (refusal) ShowMessage(refusal->title, refusal->text, 0, 0);
    // Redrawn after a refusal as well, so the box shows what the editor kept and not the refused
    // pick.
    ShowScheduleDay(day);
}

void frmEmployees::cboTime_GotFocus(int day, HalfBox box) {
    if (schedule.ProposeTime(day, box)) ShowScheduleDay(day);
}

void frmEmployees::cboTime_LostFocus(int day, HalfBox box) {
    schedule.LeaveTimeBox(day, box);
    ShowScheduleDay(day);
}

// Does not redraw the day: setText would move the cursor to the end while the user is still
// typing.
void frmEmployees::txtTotal_Change(int day) {
    if (mblnExitSub == -1) return;
    schedule.totalTexts[size_t(day)] = {txtTotalHours[size_t(day)]->text(), txtTotalMinutes[size_t(day)]->text()};
    schedule.TotalTyped(day);
}

// Bound to editingFinished, which Qt sends on Enter as well as on loss of focus. When the editor
// does not accept the total, the day is redrawn from its texts and the user is put back in the
// box.
void frmEmployees::txtTotal_LostFocus(int day, bool hoursBox) {
    QLineEdit* box = hoursBox ? txtTotalHours[size_t(day)] : txtTotalMinutes[size_t(day)];
    if (!schedule.LeaveTotalBox(day, hoursBox)) {
        ShowScheduleDay(day);
        box->setFocus();
    }
}

// Only ticking asks; clearing the box changes nothing in the schedule.
void frmEmployees::chkIrregularHours_Click() {
    if (mblnExitSub == -1 || !chkIrregularHours->isChecked()) return;
    const int answer = ShowMessage(
        Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
        Tr("By checking this box you are saying that this employee's working hours will vary from one week to the "
           "next. Is this really what you mean?",
           "En cochant cette case vous signifiez que les heures de travail de cet(te) employé(e) varient d'une "
           "semaine à l'autre. Est-ce vraiment ce que vous voulez dire?"),
        gblnEnglish == -1 ? 4 : 9, 1);
    if (answer == 7 || answer == 2) {  // No, or the box closed without an answer
        employees::ExitSubGuard guard(mblnExitSub);
        const QSignalBlocker block(chkIrregularHours);
        chkIrregularHours->setChecked(false);
        return;
    }
    // Accepting empties all seven days. CheckSchedule lets an employee with this box ticked
    // through without daily hours.
    schedule.ClearSchedule();
    for (int day = 0; day < 7; ++day) ShowScheduleDay(day);
}

bool frmEmployees::eventFilter(QObject* watched, QEvent* event) {
    // A box in this list is served only if this dialog is also installed as its event filter.
    if (event->type() == QEvent::FocusOut)
        for (QLineEdit* box : {txtName, txtFirstName, txtPostalCode, txtUserName, txtPassword, txtHourlyRate})
            if (watched == box) LeaveBox(box);
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (int day = 0; day < 7; ++day)
            for (HalfBox box : kBoxes)
                if (watched == TimeBox(day, box)) {
                    if (event->type() == QEvent::FocusIn) cboTime_GotFocus(day, box);
                    else cboTime_LostFocus(day, box);
                }
    }
    // The handlers run before the box itself sees the event. Passing on the base class's answer
    // lets the box still do its own focus handling.
    return QDialog::eventFilter(watched, event);
}

// Call it once: these are lambda connections, so a second call would add another set and each
// event would be handled twice.
void frmEmployees::ConnectScheduleHandlers() {
    for (int day = 0; day < 7; ++day) {
        for (HalfBox box : kBoxes) {
            QComboBox* c = TimeBox(day, box);
            c->installEventFilter(this);
            connect(c, &QComboBox::activated, this, [this, day, box](int) { cboTime_Click(day, box); });
        }
        for (bool hours : {true, false}) {
            QLineEdit* b = hours ? txtTotalHours[size_t(day)] : txtTotalMinutes[size_t(day)];
            InstallKeyFilter(b, KeyFilter::Digits);
            connect(b, &QLineEdit::textEdited, this, [this, day] { txtTotal_Change(day); });
            connect(b, &QLineEdit::editingFinished, this, [this, day, hours] { txtTotal_LostFocus(day, hours); });
        }
    }
    connect(chkIrregularHours, &QCheckBox::clicked, this, &frmEmployees::chkIrregularHours_Click);
}
