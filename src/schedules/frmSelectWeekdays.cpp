/*
 * Builds a fixed-size modal dialog with seven day boxes and keeps the global giSelectedWeekdays in
 * step with them. Ask constructs the dialog, calls Form_Load to set the defaults and the texts in
 * the current language, then shows it. Each click rewrites the whole array, so OK has only to
 * accept what is already there. Cancelling zeroes the array, and Ask zeroes it again for any
 * result other than Accepted.
 */
#include "schedules/frmSelectWeekdays.h"

#include "core/modCommon.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace modCommon;

namespace {

const QColor kNavy = designColour(0x800000);

// The position is the index used for the boxes and giSelectedWeekdays, so both lists must start
// with Sunday and keep the same order.
const char* const kEnglishDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kFrenchDays[] = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};

bool MondayToFriday(int index) { return index >= 1 && index <= 5; }

} // namespace

frmSelectWeekdays::frmSelectWeekdays(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectWeekdays"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(2820, 3900));
    setBackColour(this, Qt::white);
    setWindowTitle(QStringLiteral(" "));
    Shape1 = placedControl<QFrame>(this, "Shape1", 60, 60, 2715, 3375);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    setForeColour(Shape1, kNavy);
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 120, 90, 2595, 885);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    setForeColour(lblInstructions, kNavy);
    setDesignFont(lblInstructions, 9.75, false, false, QStringLiteral("MS Sans Serif"));
    for (int i = 0; i < 7; ++i) {
        // Rows are 330 twips apart for boxes 315 high. The last, i = 6, starts at 3030 and ends at
        // 3345, inside the frame, which ends at 3435.
        auto* box = placedControl<QCheckBox>(this, "chkWeekday", 150, 1050 + 330 * i, 2535, 315);
        box->setObjectName(QStringLiteral("chkWeekday(%1)").arg(i));
        setForeColour(box, kNavy);
        box->setChecked(MondayToFriday(i));
        connect(box, &QCheckBox::clicked, this, [this, i] { chkWeekday_Click(i); });
        chkWeekday[size_t(i)] = box;
    }
    cmdOK = placedControl<QPushButton>(this, "cmdOK", 60, 3510, 1155, 345);
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 1320, 3510, 1455, 345);
    cmdOK->setText(QStringLiteral("OK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectWeekdays::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectWeekdays::cmdCancel_Click);
}

void frmSelectWeekdays::Form_Load() {
    for (int i = 0; i < 7; ++i) {
        // setChecked does not emit clicked, so the array has to be filled here as well; otherwise
        // OK without a click would return old values.
        giSelectedWeekdays[size_t(i)] = MondayToFriday(i) ? 1 : 0;
        chkWeekday[size_t(i)]->setChecked(MondayToFriday(i));
        chkWeekday[size_t(i)]->setText(Tr(kEnglishDays[i], kFrenchDays[i]));
    }
    cmdOK->setEnabled(true);
    setWindowTitle(Tr("Specifying weekdays for the schedule", "Jours à inclure dans l'horaire"));
    lblInstructions->setText(Tr("Select the days of the week that you wish to include in the schedule",
                                "Sélectionnez les jours de la semaine que vous souhaitez inclure dans l'horaire"));
    cmdCancel->setText(Tr("Cancel", "Annuler"));
}

// The index is ignored because all seven entries are read again from the boxes. OK is enabled only
// while at least one is ticked.
void frmSelectWeekdays::chkWeekday_Click(int) {
    bool any = false;
    for (int i = 0; i < 7; ++i) {
        const bool ticked = chkWeekday[size_t(i)]->isChecked();
        giSelectedWeekdays[size_t(i)] = ticked ? 1 : 0;
        any = any || ticked;
    }
    cmdOK->setEnabled(any);
}

void frmSelectWeekdays::cmdOK_Click() {
    if (!cmdOK->isEnabled()) return;
    accept();
}

void frmSelectWeekdays::cmdCancel_Click() {
    for (int i = 0; i < 7; ++i) giSelectedWeekdays[size_t(i)] = 0;
    // Set before closing, so that a later reject does nothing. The qualified call below bypasses
    // the override, which leads back here.
    cancelled_ = true;
    QDialog::reject();
}

void frmSelectWeekdays::reject() {
    if (!cancelled_) cmdCancel_Click();
}

void frmSelectWeekdays::Ask(QWidget* parent) {
    frmSelectWeekdays picker(parent);
    picker.Form_Load();
    // Only OK keeps the choice: any other end is a Cancel.
    if (ui::prompter().showModal(picker) != QDialog::Accepted)
        for (int i = 0; i < 7; ++i) giSelectedWeekdays[size_t(i)] = 0;
}
