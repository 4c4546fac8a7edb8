/*
 * Lets the user pick a stretch of days in a modal dialog and leaves the answer in shared state.
 * Form_Load builds a PeriodChoice from the current mode and the fiscal year's bounds, and the
 * click handlers pass picks to it. ShowChosenDays then copies its days and OK state back into the
 * controls, so the widgets mirror choice_ and do not decide anything themselves. Form_Load has to
 * run before any click is handled, because choice_ is null until then. OK writes the answer and
 * reject() writes a cancel.
 */
#include "reports/frmSelectPeriod.h"

#include "core/modCommon.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace modCommon;
using pickers::PeriodChoice;

namespace {
const QColor kPeriodNavy = designColour(0x800000);
}

frmSelectPeriod::frmSelectPeriod(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectPeriod"));
    // CustomizeWindowHint with just the title hint drops the default title bar buttons, so the
    // dialog has no close box. Escape still ends in reject().
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(4680, 4905));
    setBackColour(this, Qt::white);
    setWindowTitle(QStringLiteral(" "));
    Shape1 = placedControl<QFrame>(this, "Shape1", 90, 60, 4515, 4365);
    Shape2 = placedControl<QFrame>(this, "Shape2", 150, 3480, 4395, 885);
    for (QFrame* shape : {Shape1, Shape2}) {
        shape->setFrameStyle(QFrame::Box | QFrame::Plain);
        setForeColour(shape, kPeriodNavy);
    }
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 150, 90, 4395, 1005);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    setDesignFont(lblInstructions, 9.75, false, false, QStringLiteral("MS Sans Serif"));
    for (int i = 0; i < 12; ++i) {
        // Two columns of six, filled downwards: option 7 goes to the right column (2580) in its
        // second row, at 1140 + 330 * 1 = 1470.
        const int left = i < 6 ? 180 : 2580;
        const int top = 1140 + 330 * (i % 6);
        auto* option = placedControl<QRadioButton>(this, "optMonth", left, top, 1935, 285);
        option->setObjectName(QStringLiteral("optMonth(%1)").arg(i));
        connect(option, &QRadioButton::clicked, this, [this, i] { optMonth_Click(i); });
        optMonth[size_t(i)] = option;
    }
    optFiscalYear = placedControl<QRadioButton>(this, "optFiscalYear", 180, 3150, 4335, 255);
    lblFrom = placedControl<QLabel>(this, "lblFrom", 240, 3540, 1905, 315);
    cboFrom = placedControl<QComboBox>(this, "cboFrom", 2160, 3540, 2265, 315);
    lblTo = placedControl<QLabel>(this, "lblTo", 240, 3930, 1905, 315);
    cboTo = placedControl<QComboBox>(this, "cboTo", 2160, 3930, 2265, 315);
    for (QWidget* w : std::initializer_list<QWidget*>{lblInstructions, optFiscalYear, lblFrom, lblTo})
        setForeColour(w, kPeriodNavy);
    for (QRadioButton* option : optMonth) setForeColour(option, kPeriodNavy);
    for (QComboBox* list : {cboFrom, cboTo}) {
        // Editable so that SetListText can show a day that has no list item. It must also come
        // before lineEdit(), which returns null for a combo box that is not editable.
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->installEventFilter(this);
        list->lineEdit()->installEventFilter(this);
        // Typing is undone at once: only a pick from the list chooses a day.
        connect(list->lineEdit(), &QLineEdit::textEdited, this, [this, list] { TypingGuard(list); });
    }
    cmdOK = placedControl<QPushButton>(this, "cmdOK", 660, 4500, 1515, 345);
    cmdOK->setText(QStringLiteral("OK"));
    cmdOK->setEnabled(false);
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 2490, 4500, 1515, 345);

    setTabOrder(cboFrom, cboTo);
    QWidget* previous = cboTo;
    for (QRadioButton* option : optMonth) {
        setTabOrder(previous, option);
        previous = option;
    }
    setTabOrder(previous, cmdCancel);
    setTabOrder(cmdCancel, cmdOK);
    setTabOrder(cmdOK, optFiscalYear);

    connect(optFiscalYear, &QRadioButton::clicked, this, &frmSelectPeriod::optFiscalYear_Click);
    // activated fires on a user's pick and not on setCurrentIndex, so SetListText can move the
    // lists without re-entering these handlers.
    connect(cboFrom, qOverload<int>(&QComboBox::activated), this, &frmSelectPeriod::cboFrom_Click);
    connect(cboTo, qOverload<int>(&QComboBox::activated), this, &frmSelectPeriod::cboTo_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectPeriod::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectPeriod::cmdCancel_Click);
}

frmSelectPeriod::~frmSelectPeriod() = default;

void frmSelectPeriod::Form_Load() {
    const bool english = gblnEnglish == -1;
    const pickers::PeriodMode mode = pickers::CurrentPeriodMode();
    choice_ = std::make_unique<PeriodChoice>(mode, glFiscalYearStartDate, glFiscalYearEndDate, english);
    const pickers::PeriodCaptions captions = pickers::PeriodCaptionsFor(mode, english);
    setWindowTitle(captions.window);
    lblInstructions->setText(captions.instructions);
    lblFrom->setText(captions.from);
    lblTo->setText(captions.to);
    optFiscalYear->setText(captions.wholeYear);
    cmdCancel->setText(captions.cancel);
    for (int i = 0; i < 12; ++i) {
        const pickers::MonthOption& o = choice_->months()[size_t(i)];
        optMonth[size_t(i)]->setText(o.caption);
        optMonth[size_t(i)]->setEnabled(o.enabled);
    }
    mblnSettingText = true;
    for (QComboBox* list : {cboFrom, cboTo}) {
        list->clear();
        // Both ends are included, and the day number travels as item data for findData and
        // currentData: a year from 100 to 102 gives three items carrying 100, 101 and 102.
        for (qint32 day = glFiscalYearStartDate; day <= glFiscalYearEndDate; ++day)
            list->addItem(pickers::PeriodDayText(day, english), day);
        // Adding to an empty combo box makes its first item current, so the selection is taken
        // back here.
        list->setCurrentIndex(-1);
        list->setEditText(QString());
    }
    mblnSettingText = false;
    const pickers::PeriodControls controls = pickers::PeriodControlsFor(mode);
    optFiscalYear->setEnabled(controls.wholeYear);
    cboTo->setEnabled(controls.toList);
    // Has to follow the loop that enables months one by one, since a mode without months overrides
    // their own enabled state.
    if (!controls.months)
        for (QRadioButton* option : optMonth) option->setEnabled(false);
    ShowChosenDays();
    cboFrom->setFocus();
    // The window is not shown yet, so no FocusIn has filled the restore text; it is seeded by
    // hand.
    msRestoreText = cboFrom->currentText();
}

// Day 0 means no day and leaves the list as it stands, without clearing it.
void frmSelectPeriod::SetListText(QComboBox* list, qint32 day) {
    if (day == 0) return;
    mblnSettingText = true;
    const int index = list->findData(day);
    // A day past the year's end (a week from its last day) is not in the
    // list: the list then only shows its text.
    if (index >= 0) list->setCurrentIndex(index);
    else list->setCurrentIndex(-1);
    // Set after the index, because setCurrentIndex replaces the edit text and -1 empties it.
    list->setEditText(pickers::PeriodDayText(day, gblnEnglish == -1));
    mblnSettingText = false;
}

void frmSelectPeriod::ShowChosenDays() {
    SetListText(cboFrom, choice_->shownFrom());
    SetListText(cboTo, choice_->shownTo());
    cmdOK->setEnabled(choice_->okEnabled());
}

void frmSelectPeriod::optFiscalYear_Click() {
    choice_->ChooseWholeYear();
    ShowChosenDays();
}

// The restore text is not refreshed here although the lists may change; the next FocusIn on a list
// does that.
void frmSelectPeriod::optMonth_Click(int index) {
    choice_->ChooseMonth(index);
    ShowChosenDays();
}

void frmSelectPeriod::Refuse(const QString& text) {
    ShowMessage(Tr("ERROR:", "ERREUR:"), text, 0, 0);
}

void frmSelectPeriod::cboFrom_Click() {
    if (cboFrom->currentIndex() < 0 || cboFrom->currentText().isEmpty()) return;
    const auto refusal = choice_->ChooseFrom(cboFrom->currentData().toInt());
    // Both lists are redrawn from choice_ before a refusal is told, so the message appears over
    // the state that choice_ really holds.
    ShowChosenDays();
    if (refusal) Refuse(*refusal);
    msRestoreText = cboFrom->currentText();
}

void frmSelectPeriod::cboTo_Click() {
    if (cboTo->currentIndex() < 0 || cboTo->currentText().isEmpty()) return;
    const auto refusal = choice_->ChooseTo(cboTo->currentData().toInt());
    ShowChosenDays();
    if (refusal) Refuse(*refusal);
    // One restore text serves both lists: it belongs to whichever was last focused or picked from.
    msRestoreText = cboTo->currentText();
}

// Puts back the text remembered at the last focus or pick. setEditText does not emit textEdited,
// so this cannot loop.
void frmSelectPeriod::TypingGuard(QComboBox* list) {
    if (mblnSettingText) return;
    mblnSettingText = true;
    list->setEditText(msRestoreText);
    mblnSettingText = false;
}

// Remembers a list's text as focus arrives, before a key can change it. Both the combo box and its
// line edit are watched, and the event is passed on.
bool frmSelectPeriod::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (QComboBox* list : {cboFrom, cboTo})
            if (watched == list || watched == list->lineEdit()) msRestoreText = list->currentText();
    }
    return QDialog::eventFilter(watched, event);
}

void frmSelectPeriod::cmdOK_Click() {
    // Written before accept(), so the answer is in place when the modal call returns.
    choice_->WriteAnswer();
    accept();
}

void frmSelectPeriod::cmdCancel_Click() { reject(); }

// Escape reaches this override too, not just the Cancel button. WriteCancel is static and needs no
// choice_.
void frmSelectPeriod::reject() {
    // Every way out but OK is a cancel: nothing chosen is taken.
    PeriodChoice::WriteCancel();
    QDialog::reject();
}

// The picker dies on return, so its result survives in the shared state alone.
void frmSelectPeriod::Ask(QWidget* parent) {
    frmSelectPeriod picker(parent);
    picker.Form_Load();
    ui::prompter().showModal(picker);
}
