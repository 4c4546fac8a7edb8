// The security profile and approvers editor: the grant rule, the rights
// cascade, the categories module, the approver combos and list pickers.
#include "employees/frmEmployees.h"

#include "core/modCommon.h"
#include "employees/frmGetApproverFromList.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace modCommon;
using employees::ApproverLevel;
using employees::Level;
using employees::Privilege;
using employees::Strength;

// Keeps the rights boxes and the two approver boxes consistent while the user edits them.
// ApplyGrantRule opens the boxes the user may change, and a click on a level box runs the cascade
// and then masks its result with the same rule. An approver comes from the combo or from the list
// picker, and on both paths RefuseApprover decides before the member is written. The handlers for
// level boxes and combos do nothing while mblnExitSub is -1, which is how code that fills the
// controls keeps them quiet.
QComboBox* frmEmployees::ApproverBox(ApproverLevel level) const {
    return level == ApproverLevel::Main ? cboApprovedBy_FirstLevel : cboApprovedBy_SecondLevel;
}

// Returns a reference, so callers assign straight to the window's member; 0 stands for no
// approver.
qint32& frmEmployees::ApproverMember(ApproverLevel level) {
    return level == ApproverLevel::Main ? mlApprovalBy_FirstLevel : mlApprovalBy_SecondLevel;
}

void frmEmployees::ApplyGrantRule() {
    const employees::GrantMask mask = employees::GrantRule();
    for (int l = 0; l < employees::kLevels; ++l)
        for (int s = 0; s < employees::kStrengths; ++s)
            LevelBox(Level(l), Strength(s))->setEnabled(mask.at(Level(l), Strength(s)));
    for (int p = 0; p < employees::kPrivileges; ++p) PrivilegeBox(Privilege(p))->setEnabled(mask.at(Privilege(p)));
    // The approver controls are outside the grant mask and open for whoever may edit the employee.
    for (QWidget* w : std::initializer_list<QWidget*>{cboApprovedBy_FirstLevel, cboApprovedBy_SecondLevel,
                                                      cmdGetApprover1FromList, cmdGetApprover2FromList})
        w->setEnabled(true);
}

void frmEmployees::LevelBox_Click(Level level, Strength strength) {
    if (mblnExitSub == -1) return;
    employees::ExitSubGuard guard(mblnExitSub);
    // Qt toggles the box before it sends clicked, so this profile already holds the new tick. It
    // is also the fallback for the mask below: if the cascade sets an ungranted box that is shown
    // clear, the 0 from here comes back.
    const employees::Profile shown = ProfileFromBoxes();
    employees::Profile profile = shown;
    employees::Cascade(profile, level, strength, LevelBox(level, strength)->isChecked());
    // The cascade never moves a box the user may not change: the boxes keep
    // showing what the save will write.
    profile = employees::KeepUngranted(profile, employees::GrantRule(), &shown);
    for (int l = 0; l < employees::kLevels; ++l)
        for (int s = 0; s < employees::kStrengths; ++s)
            LevelBox(Level(l), Strength(s))->setChecked(profile.at(Level(l), Strength(s)) != 0);
}

// Any typing drops the choice and zeroes the member with it, so the box cannot show a half-edited
// name while an approver's id is still stored.
void frmEmployees::cboApprovedBy_Change(ApproverLevel level) {
    // These boxes take a pick, never typing.
    if (mblnExitSub == -1) return;
    QComboBox* box = ApproverBox(level);
    const QSignalBlocker block(box);
    box->setCurrentIndex(-1);
    box->clearEditText();
    ApproverMember(level) = 0;
}

// Clears the level's earlier approver too, not just the refused pick, because cboApprovedBy_Change
// zeroes the member.
void frmEmployees::RefuseApproverChoice(ApproverLevel level, const employees::ApproverRefusal& refusal) {
    ShowMessage(refusal.title, refusal.text, 0, 0);
    cboApprovedBy_Change(level);
    // Without a main approver the user is sent to choose one first.
    QComboBox* focus = level == ApproverLevel::Backup && mlApprovalBy_FirstLevel == 0 ? cboApprovedBy_FirstLevel
                                                                                       : ApproverBox(level);
    RequestFocus(focus);
}

void frmEmployees::cboApprovedBy_Click(ApproverLevel level, int index) {
    QComboBox* box = ApproverBox(level);
    if (mblnExitSub == -1 || index < 0 || box->itemText(index).isEmpty()) return;
    const qint32 candidate = box->itemData(index).toInt();
    // The candidate is checked beside the two members as they stood before this pick; the member
    // is written only once nothing is refused.
    if (const auto refusal = employees::RefuseApprover(level, candidate, mlRecordID, mlApprovalBy_FirstLevel,
                                                       mlApprovalBy_SecondLevel)) {
        RefuseApproverChoice(level, *refusal);
        return;
    }
    ApproverMember(level) = candidate;
}

void frmEmployees::cmdGetApproverFromList_Click(ApproverLevel level) {
    mlApprover = 0;
    msApprover.clear();
    ConnectToDatabase();
    // The picker lists the cache: a stale one is rebuilt first, so that a new
    // year's approvers are there and one who left is not.
    RefreshEmployeesListWithHourglass();
    // The hand-over object carries data both ways: the employee's id must be in it before the
    // dialog opens, and the choice is read back after it closes.
    employees::approverHandOver().mlRecordID = mlRecordID;
    frmGetApproverFromList::Ask(txtFirstName->text() + QLatin1Char(' ') + txtName->text(), this);
    DisconnectFromDatabase();
    mlApprover = employees::approverHandOver().mlApprover;
    msApprover = employees::approverHandOver().msApprover;
    if (mlApprover == 0) return;  // closed without a choice
    // Unlike a refused pick in the combo, a refusal here leaves the box and the member as they
    // were.
    if (const auto refusal = employees::RefuseApprover(level, mlApprover, mlRecordID, mlApprovalBy_FirstLevel,
                                                       mlApprovalBy_SecondLevel)) {
        ShowMessage(refusal->title, refusal->text, 0, 0);
        return;
    }
    employees::ExitSubGuard guard(mblnExitSub);
    QComboBox* box = ApproverBox(level);
    const QSignalBlocker block(box);
    box->setCurrentIndex(box->findData(mlApprover));
    // An approver missing from the combo gives findData -1, so the name is shown as plain text
    // while the member still gets the id. setEditText sends no textEdited, so cboApprovedBy_Change
    // does not wipe it.
    if (box->currentIndex() < 0) box->setEditText(msApprover);
    ApproverMember(level) = mlApprover;
}

void frmEmployees::ConnectRightsHandlers() {
    // clicked comes from the user and not from setChecked, so filling the boxes in code starts no
    // cascade.
    for (int l = 0; l < employees::kLevels; ++l)
        for (int s = 0; s < employees::kStrengths; ++s)
            connect(LevelBox(Level(l), Strength(s)), &QCheckBox::clicked, this,
                    [this, l, s] { LevelBox_Click(Level(l), Strength(s)); });
    connect(chkModuleCategories, &QCheckBox::clicked, this, &frmEmployees::chkModuleCategories_Click);
    for (ApproverLevel level : {ApproverLevel::Main, ApproverLevel::Backup}) {
        QComboBox* box = ApproverBox(level);
        // lineEdit() is null for a combo that is not editable, so both approver boxes must be
        // editable before this runs.
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, level] { cboApprovedBy_Change(level); });
        connect(box, &QComboBox::activated, this, [this, level](int index) { cboApprovedBy_Click(level, index); });
    }
    connect(cmdGetApprover1FromList, &QPushButton::clicked, this,
            [this] { cmdGetApproverFromList_Click(ApproverLevel::Main); });
    connect(cmdGetApprover2FromList, &QPushButton::clicked, this,
            [this] { cmdGetApproverFromList_Click(ApproverLevel::Backup); });
}
