/*
 * Offers a run of consecutive days in a modal dialog and hands the chosen one back through a
 * reference. ShowClosingDateDialog must set the first day and the year name before Form_Load,
 * which fills the box from them. A pick then overwrites mlClosingDate, so that member is first the
 * start of the range and later the answer. The caller's variable is written in cmdOK_Click alone;
 * after a cancel it keeps the value it came with.
 */
#include "fiscal/frmGetFYClosingDate.h"

#include "fiscal/CloseCommand.h"
#include "fiscal/ClosingScheduleTexts.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;

frmGetFYClosingDate::frmGetFYClosingDate(qint32& scheduledClosingDate, QWidget* parent)
    : QDialog(parent), mainReply_(scheduledClosingDate) {
    setObjectName(QStringLiteral("frmGetFYClosingDate"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(7200, 3210));
    setBackColour(this, Qt::white);
    const QColor darkBlue(0, 0, 128);
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 120, 120, 6960, 1320);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    setDesignFont(lblInstructions, 9.75);
    fraScheduledClosingDate = placedControl<QFrame>(this, "fraScheduledClosingDate", 120, 1560, 6960, 780);
    fraScheduledClosingDate->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblScheduledClosingDate =
        placedControl<QLabel>(fraScheduledClosingDate, "lblScheduledClosingDate", 60, 90, 4260, 600);
    lblScheduledClosingDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblScheduledClosingDate->setWordWrap(true);
    cboScheduledClosingDate =
        placedControl<QComboBox>(fraScheduledClosingDate, "cboScheduledClosingDate", 4440, 225, 2400, 330);
    cboScheduledClosingDate->setEditable(true);
    cboScheduledClosingDate->setInsertPolicy(QComboBox::NoInsert);
    cboScheduledClosingDate->setMaxVisibleItems(15);
    for (QLabel* l : {lblInstructions, lblScheduledClosingDate}) setForeColour(l, darkBlue);
    cmdOK = placedControl<QPushButton>(this, "cmdOK", 2040, 2580, 1440, 405);
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 3720, 2580, 1440, 405);

    // activated is sent for the user's own choice, not for setCurrentIndex, so filling the box in
    // Form_Load does not run the handler.
    connect(cboScheduledClosingDate, qOverload<int>(&QComboBox::activated), this,
            &frmGetFYClosingDate::cboScheduledClosingDate_Click);
    // Only what the user types: a pick from the list sets the text itself.
    connect(cboScheduledClosingDate->lineEdit(), &QLineEdit::textEdited, this,
            [this] { cboScheduledClosingDate_Change(); });
    cboScheduledClosingDate->lineEdit()->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmGetFYClosingDate::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGetFYClosingDate::cmdCancel_Click);
}

void frmGetFYClosingDate::Form_Load() {
    setWindowTitle(fiscal::ClosingDateCaption());
    lblInstructions->setText(fiscal::ClosingDateInstructions(msFiscalYear));
    lblScheduledClosingDate->setText(fiscal::ClosingDateLabel(msFiscalYear));
    cmdOK->setText(fiscal::OkCaption());
    cmdCancel->setText(fiscal::CancelCaption());
    cboScheduledClosingDate->clear();
    // Each item carries its day number as data, so a pick never has to parse the displayed text.
    // With mlClosingDate at 1000 the box holds 1000 to 1091, which is 92 days.
    for (qint32 day = mlClosingDate; day < mlClosingDate + kDaysOffered; ++day)
        cboScheduledClosingDate->addItem(fiscal::DisplayDate(day), day);
    // While the flag is -1 the change handler returns at once; msPreviousSelection has no text to
    // restore until the lines below have run.
    mblnLoading = -1;
    // The first day is shown as chosen and mlClosingDate already holds it, so OK without any pick
    // answers that day.
    cboScheduledClosingDate->setCurrentIndex(0);
    cboScheduledClosingDate->setEditText(fiscal::DisplayDate(mlClosingDate));
    msPreviousSelection = cboScheduledClosingDate->currentText();
    mblnLoading = 0;
}

// A negative index has no item data and would turn mlClosingDate into 0, hence the early return.
void frmGetFYClosingDate::cboScheduledClosingDate_Click(int index) {
    if (index < 0) return;
    mlClosingDate = cboScheduledClosingDate->itemData(index).toInt();
    // Typing after a pick brings back the day picked, not an older text.
    msPreviousSelection = cboScheduledClosingDate->itemText(index);
}

void frmGetFYClosingDate::cboScheduledClosingDate_GotFocus() {
    msPreviousSelection = cboScheduledClosingDate->currentText();
}

// setEditText does not send textEdited, so restoring the text does not call this handler again.
void frmGetFYClosingDate::cboScheduledClosingDate_Change() {
    if (mblnLoading == -1) return;
    cboScheduledClosingDate->setEditText(msPreviousSelection);
}

// The answer is copied out before ResetVariables, which sets mlClosingDate to 0; in the other
// order the caller would receive 0.
void frmGetFYClosingDate::cmdOK_Click() {
    mainReply_ = mlClosingDate;
    ResetVariables();
    accept();
}

// An answer of 7 keeps the dialog open with its values intact. The base reject is called by name
// because the override leads back here and would ask without end.
void frmGetFYClosingDate::cmdCancel_Click() {
    const fiscal::CreationMessage q = fiscal::CancelClosingQuestion(msFiscalYear);
    if (ShowMessage(q.title, q.text, gblnEnglish == -1 ? 4 : 9, 0) == 7) return;
    ResetVariables();
    QDialog::reject();
}

// Escape arrives here too, so it meets the same question as the Cancel button.
void frmGetFYClosingDate::reject() { cmdCancel_Click(); }

// This class installs the filter on the box's line edit alone, so `watched` needs no test. The
// event is passed on for its normal handling.
bool frmGetFYClosingDate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) cboScheduledClosingDate_GotFocus();
    return QDialog::eventFilter(watched, event);
}

void frmGetFYClosingDate::ResetVariables() {
    msFiscalYear.clear();
    mlClosingDate = 0;
    msPreviousSelection.clear();
    mblnLoading = 0;
}

namespace fiscal {

void ShowClosingDateDialog(QWidget* parent, qint32 firstDay, const QString& yearName, qint32& reply) {
    frmGetFYClosingDate dialog(reply, parent);
    dialog.mlClosingDate = firstDay;
    dialog.msFiscalYear = yearName;
    dialog.Form_Load();
    ui::prompter().showModal(dialog);
}

} // namespace fiscal
