// The boxes of the fiscal-year, categories and administrator steps: their
// corrections and the readiness rule that enables Next.
#include "startup/frmSetUpWizard.h"

#include "startup/SetUpWizardTexts.h"
#include "ui/OneLineText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace wizardinputs;

// Judges the stored dates, not the text in the boxes, so the dates must be set before this runs.
// The flag goes straight to FiscalYearReady: true after a computed date, false while typing.
void frmSetUpWizard::fiscalYearRule(bool nonZeroForm) {
    cmdNext->setEnabled(FiscalYearReady(txtFiscalYearName->text(), mlStartDate, mlEndDate, nonZeroForm));
}

void frmSetUpWizard::StartDate_LostFocus(QComboBox* box) { startDateComputed(box); }

// Runs only once both year and month hold text. A refused start zeroes both dates, so no earlier
// span survives beside the new text, and the focus returns to the box that was left.
void frmSetUpWizard::startDateComputed(QComboBox* box) {
    if (cboStartYear->currentText().isEmpty() || cboStartMonth->currentText().isEmpty()) return;
    if (const auto span = FiscalYearFrom(cboStartYear->currentText(), cboStartMonth->currentText())) {
        mlStartDate = span->start;
        mlEndDate = span->end;
        lblEndDate_Display->setText(FormatDate(mlEndDate));
        fiscalYearRule(true);
        return;
    }
    const auto m = wizardtexts::InvalidStart(english());
    wizardtexts::ShowWizardMessage(m, 0, 0);
    mlStartDate = 0;
    mlEndDate = 0;
    lblEndDate_Display->clear();
    cmdNext->setEnabled(false);
    box->setFocus();
}

// An emptied box discards the computed span. Any other typing leaves the dates as they are until
// startDateComputed replaces them.
void frmSetUpWizard::startDateTyped(QComboBox* box) {
    if (box->currentText().isEmpty()) {
        cmdNext->setEnabled(false);
        mlStartDate = 0;
        mlEndDate = 0;
        lblEndDate_Display->clear();
        return;
    }
    fiscalYearRule(false);
}

std::array<CategoryInput, 4> frmSetUpWizard::CategoryInputs() const {
    std::array<CategoryInput, 4> inputs;
    for (size_t i = 0; i < 4; ++i) {
        const CategoryControls& c = categories[i];
        inputs[i] = {ui::OneLineText(c.name->text()), c.hours->text(), c.minutes->text(), c.varies->isChecked(),
                     c.noEntitlement->isChecked(), c.carryOver->isChecked()};
    }
    return inputs;
}

namespace {
// A carry-over box is usable only while its category has an entitlement;
// a disabled one is never ticked.
void allowCarryOver(QCheckBox* carryOver, bool allowed) {
    // Unticked before it is disabled, because a disabled box would still report its tick to
    // CategoryInputs.
    if (!allowed) carryOver->setChecked(false);
    carryOver->setEnabled(allowed);
}
} // namespace

void frmSetUpWizard::categoriesRule() { cmdNext->setEnabled(CategoriesReady(CategoryInputs())); }

// A time and the two "no fixed time" boxes exclude each other: entering a time unticks both. The
// guard makes checkBoxClicked return at once if these changes reach it, otherwise it would empty
// the time just typed.
void frmSetUpWizard::timeChanged(int category) {
    const CategoryControls& c = categories[size_t(category)];
    mblnCheckBoxGuard = true;
    const bool hasTime = CategoryInputs()[size_t(category)].hasTime();
    allowCarryOver(c.carryOver, hasTime);
    if (hasTime) {
        c.varies->setChecked(false);
        c.noEntitlement->setChecked(false);
    }
    mblnCheckBoxGuard = false;
    categoriesRule();
}

void frmSetUpWizard::Minutes_LostFocus(int category) {
    QLineEdit* minutes = categories[size_t(category)].minutes;
    if (MinutesOutOfRange(minutes->text())) minutes->clear();
}

void frmSetUpWizard::checkBoxClicked(int category, bool variesBox) {
    if (mblnCheckBoxGuard) return;
    const CategoryControls& c = categories[size_t(category)];
    // Both boxes are emptied before the time is judged again, so a half
    // emptied entitlement never unticks the box just clicked.
    const bool heldText = !c.hours->text().isEmpty() || !c.minutes->text().isEmpty();
    // Signals are blocked so that clearing the hours does not announce a state where only the
    // minutes remain. The earlier blocking state is put back, not simply switched off.
    for (QLineEdit* box : {c.hours, c.minutes}) {
        const bool blocked = box->blockSignals(true);
        box->clear();
        box->blockSignals(blocked);
    }
    // With both boxes now empty, timeChanged finds no time, so it disables the carry-over box and
    // leaves the clicked box ticked.
    if (heldText) timeChanged(category);
    QCheckBox* clicked = variesBox ? c.varies : c.noEntitlement;
    if (clicked->isChecked()) {
        mblnCheckBoxGuard = true;
        (variesBox ? c.noEntitlement : c.varies)->setChecked(false);
        // Carry-over stays possible for an entitlement that varies, but not for a category without
        // one.
        allowCarryOver(c.carryOver, variesBox);
        mblnCheckBoxGuard = false;
    }
    categoriesRule();
}

void frmSetUpWizard::administratorRule() {
    cmdNext->setEnabled(
        AdministratorReady(txtAdminFamilyName->text(), txtAdminFirstName->text(), txtAdminPassword->text()));
}

void frmSetUpWizard::txtAdminPassword_LostFocus() {
    const QString corrected = txtAdminPassword->text().toUpper().trimmed();
    // Written back only when it differs, since setText moves the cursor and signals a change.
    if (corrected != txtAdminPassword->text()) txtAdminPassword->setText(corrected);
}
