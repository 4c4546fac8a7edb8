#pragma once
// The states of a unit window, held only as what its controls show: which
// buttons are enabled, whether the unit list is shown, whether the boxes
// and the parent list may be edited, and the two captions that change.
// Each two-click button tells its first click from its second by another
// button, as the windows do: Add by Modify, Modify and Deactivate by Add.
namespace structure {

struct UnitButtons {
    bool add = true;
    bool modify = true;
    bool deactivate = true;
    bool quit = true;
    bool cancel = false;
    bool listShown = false;      // cboRecords
    bool boxesEnabled = false;   // the name (and address) boxes
    bool parentEnabled = false;  // lstOrganizations / lstDepartments
    bool addSaves = false;       // cmdAdd reads "SAVE"
    bool modifySaves = false;    // cmdModify reads "UPDATE"

    bool addIsFirstClick() const { return modify; }
    bool modifyIsFirstClick() const { return add; }
    bool deactivateIsFirstClick() const { return add; }
    bool idle() const { return add && modify && deactivate && quit && !cancel; }

    // The idle state: the cancel steps and every completed operation.
    void cancelOperation() { *this = UnitButtons{}; }
    // The first click of Add: the empty boxes and the parent list open.
    void startAdd() {
        *this = UnitButtons{};
        modify = deactivate = quit = false;
        cancel = boxesEnabled = parentEnabled = addSaves = true;
    }
    // The first click of Modify or Deactivate: only the list and cancel.
    void startChoosing() {
        *this = UnitButtons{};
        add = modify = deactivate = quit = false;
        cancel = listShown = true;
    }
    // A unit chosen for modification (active, or just reactivated).
    void chosenForEditing() {
        modify = modifySaves = boxesEnabled = parentEnabled = true;
        listShown = false;
    }
    // An inactive unit left inactive: still choosing, the record shown;
    // nothing chosen can be deactivated.
    void chosenButLeftInactive() { modify = modifySaves = deactivate = boxesEnabled = parentEnabled = false; }
    // An active unit chosen for deactivation.
    void chosenForDeactivation() {
        deactivate = true;
        boxesEnabled = parentEnabled = modifySaves = false;
    }
};

} // namespace structure
