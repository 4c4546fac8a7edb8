/*
 * Runs the windows whose units hang under a chosen parent: it fills both lists, follows the chosen
 * parent and leads a save from validation to the write. LoadRecords brings in the parents and
 * units together, and a click or a loaded unit then sets parentId_, which the saves hand to the
 * derived class's addUnit or modifyUnit. Two flags steer the closing: mblnExitForm marks a year
 * without parents, loadFailed_ a read that failed. LoadRecords only raises them, and its callers
 * decide whether the window closes.
 */
#include "structure/ChildUnitWindow.h"

#include "core/modCommon.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace structure {

// Only lays out the controls. The lists cannot be filled here, because readParents and readUnits
// are pure virtual and the derived class does not exist yet while this constructor runs.
ChildUnitWindow::ChildUnitWindow(UnitKind kind, const char* name, const char* parentListName, QWidget* parent)
    : UnitWindow(kind, name, parent) {
    setFixedSize(twipsSize(7710, 3015));
    designFrame("Shape1", 60, 30, 7575, 1125);
    designFrame("Shape2", 60, 1230, 7575, 1125);
    lblOrganization = designLabel("lblOrganization", 120, 120, 2805, 795);
    lblOrganization->setAlignment(Qt::AlignRight | Qt::AlignTop);
    parentList_ = placedControl<QListWidget>(this, parentListName, 3000, 90, 4575, 1005);
    setDesignFont(parentList_, 8.25, true, false, QStringLiteral("MS Sans Serif"));
    // ParentList_Click ignores a disabled list, so no parent can be picked until setParentEnabled
    // opens it.
    parentList_->setEnabled(false);
    // A choice is a selection (a click or an arrow key): the current row
    // that the list sets when it merely gets the focus chooses nothing.
    connect(parentList_, &QListWidget::itemSelectionChanged, this, [this] {
        // The signal also comes when a selection is cleared; the empty list is skipped, so the
        // parent chosen before stays.
        const QList<QListWidgetItem*> chosen = parentList_->selectedItems();
        if (!chosen.isEmpty()) ParentList_Click(parentList_->row(chosen.front()));
    });
    buildNameRows({120, 3900, 4080, 3495, 1290, 1650});
    buildFiscalYearLine(120, 6060, 6240, 1335, 1920);
    buildButtonRow({360, 2040, 3750, 5460}, 2520, 7080, 2430);
    QWidget* previous = txtEnglishName;
    for (QWidget* next : std::initializer_list<QWidget*>{txtFrenchName, cboRecords, parentList_, cmdCancelOperation,
                                                         cmdAdd, cmdModify, cmdDeactivate, cmdQuit}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

bool ChildUnitWindow::LoadForOpening() {
    // The window's first activation: a year without parents, or lists that
    // cannot be read, close it again.
    LoadRecords();
    if (!mblnExitForm && !loadFailed_) return true;
    // LoadRecords raises mblnExitForm but does not lower it; without this reset the next opening
    // would be refused even if the year has parents by then.
    ResetVariables();
    return false;
}

void ChildUnitWindow::LoadRecords() {
    // Both reads go to local vectors, so a failure halfway leaves the shown lists and parents_ as
    // they were.
    std::vector<UnitEntry> parents;
    std::vector<UnitEntry> units;
    loadFailed_ = !runWrite(
        [&](dao::Database db) {
            parents = readParents(db);
            units = readUnits(db, false);
        },
        "LoadRecords", RetrieveErrorIntro());
    // A failed read has been shown; it never passes for an empty year.
    if (loadFailed_) return;
    {
        // parents_ still holds the previous entries here; a selection signal let through would
        // look up the new rows in the old vector.
        const QSignalBlocker block(parentList_);
        parentList_->clear();
        for (const UnitEntry& e : parents) {
            // The list owns the item and appends it, so row n of the list is entry n of parents_,
            // which ParentList_Click relies on.
            auto* item = new QListWidgetItem(e.name(english()), parentList_);
            item->setData(Qt::UserRole, e.id);
        }
        parentList_->setCurrentRow(-1);
    }
    parents_ = std::move(parents);
    fillRecords(std::move(units));
    if (parents_.size() == 1) {
        // The only parent is recorded by hand: the signal is blocked, and ParentList_Click would
        // do nothing while the list is disabled. With two or more parents the chosen ids are left
        // untouched.
        const QSignalBlocker block(parentList_);
        parentList_->setCurrentRow(0);
        parentId_ = parents_[0].id;
        parentText_ = parentList_->item(0)->text();
        parentsParentId_ = parents_[0].parentId;
    } else if (parents_.empty()) {
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), noParentText(), 0, 0);
        mblnExitForm = true;
    }
}

bool ChildUnitWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // The opening read the lists already; a read that failed is not
        // tried at each activation, which its own message box would bring.
        if (activatedBefore_ && cboRecords->count() == 0 && !loadFailed_) {
            // Taken before LoadRecords, which clears the selection and, with a single parent,
            // replaces parentId_.
            const qint32 chosenParent = parentId_;
            LoadRecords();
            // A parent chosen for the unit being added stays chosen.
            if (parentList_->isEnabled() && chosenParent != 0 && !loadFailed_) {
                // Only the highlight is put back; parentId_ and parentText_ have kept the choice,
                // so no click needs to run.
                const QSignalBlocker block(parentList_);
                for (int row = 0; row < parentList_->count(); ++row)
                    if (parentList_->item(row)->data(Qt::UserRole).toInt() == chosenParent)
                        parentList_->setCurrentRow(row);
            }
            if (mblnExitForm) {
                ResetVariables();
                cmdQuit_Click();
            }
        }
        activatedBefore_ = true;
    }
    return UnitWindow::event(e);
}

void ChildUnitWindow::LoadActiveRecords() {
    // The parent list is not touched, and after a failed read the unit list keeps what it had.
    std::vector<UnitEntry> units;
    if (runWrite([&](dao::Database db) { units = readUnits(db, true); }, "LoadActiveRecords", RetrieveErrorIntro()))
        fillRecords(std::move(units));
}

void ChildUnitWindow::ResetVariables() {
    UnitWindow::ResetVariables();
    // The chosen parent's text stays: the next confirmation may quote it.
    parentId_ = 0;
    // With parentId_ and loadedParentId_ both at 0, moves() is false again.
    parentsParentId_ = 0;
    loadedParentId_ = 0;
    mblnExitForm = false;
}

void ChildUnitWindow::ParentList_Click(int row) {
    // The row indexes parents_ directly. With three parents, rows 0 to 2 pass, while -1 (no
    // current row) and 3 are dropped.
    if (!parentList_->isEnabled() || row < 0 || row >= int(parents_.size())) return;
    parentId_ = parents_[size_t(row)].id;
    parentText_ = parentList_->item(row)->text();
    parentsParentId_ = parents_[size_t(row)].parentId;
}

void ChildUnitWindow::ValidateRecord() { takeValidation(check()); }

void ChildUnitWindow::SaveNew() {
    ValidateRecord();
    if (!mblnRecordValidated) return;
    // The validation serves one attempt: after a declined question the next save has to validate
    // again.
    mblnRecordValidated = false;
    const QString en = txtEnglishName->text().trimmed();
    const QString fr = txtFrenchName->text().trimmed();
    if (!confirm(addConfirmation(en, fr))) return;
    // A local copy, so the write uses the parent the question was asked about even if the member
    // is reset meanwhile.
    const qint32 parentId = parentId_;
    saveAndComplete([&](dao::Database db) { addUnit(db, parentId, en, fr); }, "cmdAdd_Click", AddErrorIntro(),
                    addedText());
}

// Saves a changed unit, with a different question for a move than for a new name. A unit loaded
// under parent 5 with parent 8 now selected makes moves() true: moveWarning is shown, and any
// result but 7 goes on. With the parent unchanged, confirm decides.
void ChildUnitWindow::SaveModification() {
    ValidateRecord();
    if (!mblnRecordValidated) return;
    mblnRecordValidated = false;
    const QString en = txtEnglishName->text().trimmed();
    const QString fr = txtFrenchName->text().trimmed();
    // Whether the unit moves is fixed by the question asked.
    const bool proceed = moves() ? ShowMessage(Tr("WARNING:", "AVERTISSEMENT:"), moveWarning(), english() ? 4 : 9, 0) != 7
                                 : confirm(renameConfirmation(en, fr));
    if (!proceed) return;
    const qint32 parentId = parentId_;
    saveAndComplete([&](dao::Database db) { modifyUnit(db, parentId, en, fr); }, "cmdModify_Click",
                    ModifyErrorIntro(), AllModificationsRecorded());
}

void ChildUnitWindow::setParentEnabled(bool on) { parentList_->setEnabled(on); }

void ChildUnitWindow::showChosen(const RowState& row) {
    const bool department = kind_ == UnitKind::Department;
    txtFrenchName->setText(
        row.value(QString::fromLatin1(department ? "DepartmentFrenchName" : "GroupFrenchName")).toString().trimmed());
    txtEnglishName->setText(
        row.value(QString::fromLatin1(department ? "DepartmentEnglishName" : "GroupEnglishName")).toString().trimmed());
    // Both start equal, so moves() stays false until another parent is clicked.
    loadedParentId_ = parentId_ = parentOf(row);
    parentsParentId_ = row.value(QStringLiteral("OrganizationID")).toInt();
}

void ChildUnitWindow::afterChoice() {
    // Marks the unit's parent; while the list is enabled that counts as a
    // click, so the parent's text is the one a confirmation quotes.
    for (int row = 0; row < parentList_->count(); ++row) {
        if (parentList_->item(row)->data(Qt::UserRole).toInt() != loadedParentId_) continue;
        {
            // The signal is blocked so that the explicit call below is the only click. While the
            // list is disabled that call returns at once and just the highlight changes; parentId_
            // already comes from showChosen.
            const QSignalBlocker block(parentList_);
            parentList_->setCurrentRow(row);
        }
        ParentList_Click(row);
        return;
    }
}

void ChildUnitWindow::reloadOnModifyFirstClick() {
    WaitCursor wait;
    ReloadLists();
}

// True means the window stays open, also after a failed read; false means that it has just been
// closed and the caller should not go on with it.
bool ChildUnitWindow::ReloadLists() {
    LoadRecords();
    // No parent any more: the message has been shown.
    if (!mblnExitForm || loadFailed_) return true;
    ResetVariables();
    done(QDialog::Rejected);
    return false;
}

void ChildUnitWindow::focusBox(UnitBox box) {
    if (box == UnitBox::ParentList) parentList_->setFocus();
    else UnitWindow::focusBox(box);
}

QString ChildUnitWindow::chosenUnitName() const { return cboRecords->currentText(); }

QString ChildUnitWindow::selectedParentName() const {
    const QList<QListWidgetItem*> chosen = parentList_->selectedItems();
    // Reloading clears the selection but keeps parentText_, so a message can still name the parent
    // last chosen.
    return chosen.isEmpty() ? parentText_ : chosen.front()->text();
}

} // namespace structure
