/*
 * Lets the user describe a run of days and turns it into day numbers. The constructor places and
 * connects the controls; Load, needed before the dialog is shown, then fills them with texts,
 * dates and defaults. The two date handlers keep mlFromDate and mlToDate in order, and the two
 * option handlers share one confirmation. OK gathers this state into a ConsecutiveRun, has
 * attendance::ConsecutiveDates work out the days and leaves them in glSelectedDates for the code
 * that opened the dialog.
 */
#include "attendance/frmSelectDates.h"

#include "attendance/ConsecutiveDays.h"
#include "core/Environment.h"
#include "core/modCommon.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

using namespace modCommon;

frmSelectDates::frmSelectDates(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectDates"));
    // With these hints the title bar has a caption but no close button, which leaves the two
    // buttons and QDialog's own Escape handling as ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(8280, 3960));
    setBackColour(this, Qt::white);
    // Each QRect merely carries left, top, width and height in twips; twipsRect makes the real
    // geometry of it.
    for (QRect r : {QRect(60, 60, 4335, 2415), QRect(60, 2520, 4335, 870), QRect(4440, 60, 3780, 3330)}) {
        auto* f = new QFrame(this);
        f->setGeometry(twipsRect(r.x(), r.y(), r.width(), r.height()));
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    auto label = [this](const char* name, int l, int t, int w, int h) {
        auto* x = placedControl<QLabel>(this, name, l, t, w, h);
        x->setWordWrap(true);
        setForeColour(x, designColour(0x800000));
        return x;
    };
    lblInstructions = label("lblInstructions", 120, 120, 4215, 615);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblFrom = label("lblFrom", 120, 780, 4215, 285);
    cboFrom = placedControl<QComboBox>(this, "cboFrom", 120, 1080, 4215, 315);
    lblTo = label("lblTo", 120, 1560, 4215, 285);
    cboTo = placedControl<QComboBox>(this, "cboTo", 120, 1860, 4215, 315);
    chkIgnoreDaysOff = placedControl<QCheckBox>(this, "chkIgnoreDaysOff", 120, 2580, 4215, 450);
    chkIgnoreHolidays = placedControl<QCheckBox>(this, "chkIgnoreHolidays", 120, 3060, 4215, 285);
    lblWeekdays = label("lblWeekdays", 4500, 120, 3660, 615);
    // Index 0 is Sunday, as in Load's day names and in gsngShownHoursWorked. Tops step by 360
    // twips from 840, so Saturday sits at 840 + 6 * 360 = 3000, still inside the right-hand frame,
    // which ends at 3390.
    for (int d = 0; d < 7; ++d)
        chkWeekday[size_t(d)] = placedControl<QCheckBox>(this, QStringLiteral("chkWeekday_%1").arg(d).toLatin1().constData(), 4800, 840 + d * 360, 3300, 285);
    cmdOK = placedControl<QPushButton>(this, "cmdOK", 2400, 3480, 1500, 375);
    cmdOK->setText(QStringLiteral("OK"));
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 4380, 3480, 1500, 375);
    // QComboBox emits activated for the user's choices only, not for setCurrentIndex, so code that
    // moves a list must set mlFromDate or mlToDate itself.
    connect(cboFrom, qOverload<int>(&QComboBox::activated), this, &frmSelectDates::cboFrom_Click);
    connect(cboTo, qOverload<int>(&QComboBox::activated), this, &frmSelectDates::cboTo_Click);
    connect(chkIgnoreDaysOff, &QCheckBox::clicked, this, &frmSelectDates::chkIgnoreDaysOff_Click);
    connect(chkIgnoreHolidays, &QCheckBox::clicked, this, &frmSelectDates::chkIgnoreHolidays_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectDates::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectDates::cmdCancel_Click);
}

// Call it once per dialog: the date items are appended to whatever the lists already hold.
void frmSelectDates::Load() {
    // Clearing all 366 slots, enough for a leap year, matters because cmdOK_Click writes only as
    // many as it has days; cancelling therefore leaves both arrays at 0.
    for (int i = 0; i < 366; ++i) glMarkedDates[size_t(i)] = glSelectedDates[size_t(i)] = 0;
    setWindowTitle(Tr("Consecutive attendance records creation", "Création d'enregistrements consécutifs"));
    lblInstructions->setText(Tr("Specify the start date and the end date for the attendance records to be created",
                                "Spécifiez la date de début et la date de fin des absences à être enregistrées"));
    lblWeekdays->setText(Tr("Specify the days of the week where you want to create attendance records",
                            "Spécifiez les jours de la semaine où vous souhaitez enregistrer des absences"));
    const char* en[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const char* fr[] = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
    for (int d = 0; d < 7; ++d) chkWeekday[size_t(d)]->setText(Tr(en[d], fr[d]));
    lblFrom->setText(Tr("Date of the first attendance record:", "Date de début des enregistrements:"));
    lblTo->setText(Tr("Date of the last attendance record:", "Date de fin des enregistrements:"));
    chkIgnoreDaysOff->setText(Tr("Ignore weekdays when the employee doesn't work",
                                 "Ne pas inclure les jours de la semaine où l'employé(e) ne travaille pas"));
    chkIgnoreHolidays->setText(Tr("Ignore statutory holidays", "Ne pas inclure les congés fériés"));
    cmdCancel->setText(Tr("Cancel", "Annuler"));
    chkIgnoreDaysOff->setChecked(true);
    chkIgnoreHolidays->setChecked(true);

    const qint32 today = dayNumber(environment().today());
    // Today is proposed when it falls in the displayed year, else the year's first day. For a year
    // of day numbers 1000 to 1364, today 1200 gives 1200, while 1400 gives 1000.
    const qint32 start = glFiscalYearStartDate <= today && today <= glFiscalYearEndDate ? today : glFiscalYearStartDate;
    mlFromDate = mlToDate = start;
    const QLocale locale = QLocale::system();
    int position = 0;
    // Both lists receive the same days in the same order, with the day number as item data. An
    // index therefore means the same date in either list, which the two date handlers rely on.
    for (qint32 d = glFiscalYearStartDate; d <= glFiscalYearEndDate; ++d) {
        const QString text = locale.toString(dateFromDayNumber(d), QStringLiteral("ddd dd-MMM-yyyy"));
        cboFrom->addItem(text, d);
        cboTo->addItem(text, d);
        if (d == start) position = cboFrom->count() - 1;
    }
    mblnIgnoreEvents = true;
    cboFrom->setCurrentIndex(position);
    cboTo->setCurrentIndex(position);
    // With a schedule, the weekdays with hours above 0 start ticked: 0 on Sunday and 7.5 on Monday
    // tick Monday only. Without one the weekday boxes are left alone, and chkIgnoreDaysOff is
    // greyed but stays ticked, so it still reads as checked in cmdOK_Click.
    if (gblnShownHasSchedule != 0) {
        for (int d = 0; d < 7; ++d) chkWeekday[size_t(d)]->setChecked(gsngShownHoursWorked[size_t(d)] > 0);
    } else {
        chkIgnoreDaysOff->setEnabled(false);
    }
    mblnIgnoreEvents = false;
}

void frmSelectDates::cboFrom_Click(int index) {
    if (index < 0) return;
    mlFromDate = cboFrom->itemData(index).toInt();
    // Keeps the first day from passing the last. With 1010 chosen here and 1005 as the last day,
    // the last day moves to 1010 as well; a later last day is left alone.
    if (mlToDate < mlFromDate) {
        mblnIgnoreEvents = true;
        cboTo->setCurrentIndex(index);
        mblnIgnoreEvents = false;
        mlToDate = mlFromDate;
    }
}

void frmSelectDates::cboTo_Click(int index) {
    if (index < 0) return;
    mlToDate = cboTo->itemData(index).toInt();
    // The mirror case: a last day chosen before the first pulls the first back to it, leaving a
    // run of one day.
    if (mlToDate < mlFromDate) {
        mblnIgnoreEvents = true;
        cboFrom->setCurrentIndex(index);
        mblnIgnoreEvents = false;
        mlFromDate = mlToDate;
    }
}

void frmSelectDates::AskBeforeUnticking(QCheckBox* box, const QString& text) {
    // The clicked signal comes after the box has changed, so a checked box here was just ticked
    // and needs no question.
    if (mblnIgnoreEvents || box->isChecked()) return;
    // An answer of 7 puts the tick back; with another answer the box stays unticked.
    if (ShowMessage(Tr("WARNING:", "ATTENTION:"), text, gblnEnglish == -1 ? 4 : 9, 2) == 7) {
        mblnIgnoreEvents = true;
        box->setChecked(true);
        mblnIgnoreEvents = false;
    }
}

void frmSelectDates::chkIgnoreDaysOff_Click() {
    AskBeforeUnticking(chkIgnoreDaysOff,
                       Tr("Removing this check mark will cause TALLYRA to create attendance records for the selected employee even on weekdays when she/he may not be scheduled to work!\r\n\r\nIs this really what you want to do?",
                          "Le retrait de ce crochet signifie que vous voulez enregistrer des ABSENCES durant toute la période spécifiée et ce, même les jours de la semaine où l'employé(e) sélectionné(e) ne travaille pas!\r\n\r\nEst-ce vraiment ce que vous voulez faire?"));
}

void frmSelectDates::chkIgnoreHolidays_Click() {
    AskBeforeUnticking(chkIgnoreHolidays,
                       Tr("Removing this check mark will cause TALLYRA to create attendance records for the selected employee even on statutory holidays!\r\n\r\nIs this really what you want to do?",
                          "Le retrait de ce crochet signifie que vous voulez enregistrer des ABSENCES durant toute la période spécifiée et ce, même durant les congés fériés!\r\n\r\nEst-ce vraiment ce que vous voulez faire?"));
}

void frmSelectDates::cmdOK_Click() {
    attendance::ConsecutiveRun run;
    run.from = mlFromDate;
    run.to = mlToDate;
    bool any = false;
    for (int d = 0; d < 7; ++d) {
        run.weekdays[size_t(d)] = chkWeekday[size_t(d)]->isChecked();
        any = any || run.weekdays[size_t(d)];
    }
    // Without a weekday the run could hold no day, so the dialog stays open with its choices kept
    // for correction.
    if (!any) {
        ShowMessage(Tr("ERROR!", "ERREUR!"), Tr("You must check at least one day of the week!",
                                                 "Vous devez cocher au moins une journée de la semaine!"), 0, 0);
        return;
    }
    run.ignoreHolidays = chkIgnoreHolidays->isChecked();
    run.ignoreDaysOff = chkIgnoreDaysOff->isChecked();
    const std::vector<qint32> days =
        attendance::ConsecutiveDates(run, glFiscalYearStartDate, glHolidayDates, gsngShownHoursWorked, gblnShownHasSchedule != 0);
    // The days fill the array from slot 0, and the slots after them keep the 0 that Load gave
    // them. When the options leave no day at all, the dialog is still accepted, with the array all
    // 0.
    for (size_t k = 0; k < days.size(); ++k) glSelectedDates[k] = days[k];
    accept();
}

void frmSelectDates::cmdCancel_Click() { reject(); }
