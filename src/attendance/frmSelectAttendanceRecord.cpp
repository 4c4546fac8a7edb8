/*
 * Lets the user choose one of several attendance records that fall on the same date. The
 * constructor builds the list from records the caller has already read, so no database access
 * happens here. A click on a row stores its id in mlSelectedRecord and enables OK; cancelling sets
 * the id to 0.
 */
#include "attendance/frmSelectAttendanceRecord.h"

#include "ui/FormDesign.h"
#include "ui/MessageBox.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

frmSelectAttendanceRecord::frmSelectAttendanceRecord(const std::vector<attendance::DayRecord>& records, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectAttendanceRecord"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(twipsSize(4680, 4020));
    setBackColour(this, Qt::white);
    auto* shape = placedControl<QFrame>(this, "Shape1", 45, 45, 4590, 3930);
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 120, 120, 4395, 975);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    setForeColour(lblInstructions, designColour(0x800000));
    setDesignFont(lblInstructions, 9.75, true, false, QStringLiteral("MS Sans Serif"));
    lblInstructions->setText(Tr("There is more than one attendance record on this date. Please select the one you wish to modify or remove.",
                                "Il y a plus d'une absence enregistrée ce jour là. Veuillez spécifier laquelle des absences suivantes vous souhaitez modifier ou supprimer."));
    lstRecords = placedControl<QListWidget>(this, "lstRecords", 120, 1140, 4395, 2370);
    setDesignFont(lstRecords, 9.75, false, false, QStringLiteral("Courier"));
    for (const attendance::DayRecord& r : records) {
        auto* item = new QListWidgetItem(r.line, lstRecords);
        item->setData(Qt::UserRole, r.id);
    }
    // Starts with the first record's id although no row has been clicked and OK is still disabled.
    // The check matters because front() on an empty vector is undefined.
    if (!records.empty()) mlSelectedRecord = records.front().id;
    cmdSelect = placedControl<QPushButton>(this, "cmdSelect", 750, 3660, 1425, 315);
    cmdSelect->setText(QStringLiteral("OK"));
    cmdSelect->setEnabled(false);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the list
    // would then click one of them. Both buttons turn this off.
    cmdSelect->setAutoDefault(false);
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 2460, 3660, 1425, 315);
    cmdCancel->setText(Tr("Cancel", "Annuler"));
    cmdCancel->setAutoDefault(false);
    connect(lstRecords, &QListWidget::itemClicked, this, &frmSelectAttendanceRecord::lstRecords_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSelectAttendanceRecord::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectAttendanceRecord::cmdCancel_Click);
}

void frmSelectAttendanceRecord::lstRecords_Click() {
    if (!lstRecords->currentItem()) return;
    mlSelectedRecord = lstRecords->currentItem()->data(Qt::UserRole).toInt();
    cmdSelect->setEnabled(true);
}

void frmSelectAttendanceRecord::cmdSelect_Click() { accept(); }

void frmSelectAttendanceRecord::cmdCancel_Click() {
    // The member may hold the first record's id or that of a clicked row, so it is cleared before
    // the dialog closes.
    mlSelectedRecord = 0;
    reject();
}

// Swallows Escape. QDialog would otherwise call reject() directly, bypassing cmdCancel_Click and
// leaving a record id in mlSelectedRecord after a cancel. Other keys keep their usual handling.
void frmSelectAttendanceRecord::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
