#pragma once
// The employee window's operation state without widgets: the working
// values, which commands and inputs each state enables, the return to idle
// and the three unit lists that place a new employee. The window mirrors
// this state onto its controls; tests drive it directly.
//
// As the window always did, the operation under way is told by the enabled
// buttons and two flags: adding = Add enabled while Modify is not;
// modifying / deactivating = their flag at -1; idle = Add and Modify
// enabled, both flags 0.
#include "employees/EmployeeUnits.h"

#include <QString>
#include <vector>

namespace employees {

struct UnitList {
    std::vector<ListEntry> entries;
    int selected = -1;  // the highlighted entry, -1 for none
    bool enabled = false;
    qint64 selectedId() const { return selected >= 0 ? entries[size_t(selected)].id : 0; }
    // Highlights the entry carrying `id`; false when none does.
    bool highlight(qint64 id);
};

class EmployeeWindowState {
public:
    enum class Operation { Idle, Adding, Modifying, Deactivating };

    virtual ~EmployeeWindowState() = default;

    // Public members other windows read and write.
    qint16 mblnExitSub = 0;
    qint16 miOrganization = 0;
    qint32 mlDepartment = 0;
    qint32 mlGroup = 0;
    qint32 mlRecordID = 0;
    qint32 mlApprovalBy_FirstLevel = 0;
    qint32 mlApprovalBy_SecondLevel = 0;
    qint16 mblnReloadEmployees = 0;
    qint32 mlApprover = 0;
    QString msApprover;

    // Working values of the operations.
    qint16 mblnRecordValidated = 0;
    qint16 mblnUnloadForm = 0;
    qint32 mlDateOfBirth = 0;
    qint32 mlDateOfHire = 0;
    qint32 mlDeactivatedDate = 0;
    qint16 mblnNoEMailAccepted = 0;
    qint16 mblnNoDepartmentAccepted = 0;
    qint16 mblnScheduleMismatchAccepted = 0;
    qint16 mblnNoApproverAccepted = 0;
    qint16 mblnScheduleEdited = 0;
    qint16 mblnModifying = 0;
    qint16 mblnDeactivating = 0;
    qint32 mlNewRecordID = 0;
    qint32 mlActiveEmployees = 0;
    float msngHourlyRate = 0;

    // What the controls show and allow.
    struct Commands {
        bool add = true, modify = true, deactivate = true, transfer = true, listRecords = true, quit = true;
        bool cancel = false, approverPickers = false;
    } commands;
    bool inputsEnabled = false;  // text boxes, date and time combos, totals, approver combos
    bool rightsEnabled = false;  // rights and module boxes, by the user's own rights
    UnitList organizations, departments, groups;
    std::vector<ListEntry> approverCandidates;  // both approver combos hold these
    Reach reach;                                // the user's own units

    Operation operation() const;
    QString addCaption() const;
    QString modifyCaption() const;

    // Clears the working values in their fixed order, the edited
    // employee's schedule in modCommon included.
    void ResetVariables();
    // The state side of the return to idle: working values, commands,
    // captions and unit lists. A list with one entry keeps it highlighted
    // and gets its member back, as at the opening.
    void CancelOperation();
    // The opening: takes the read lists, selects each single entry (its
    // handler runs) and puts the user's own units back.
    void TakeUnitLists(const UnitLists& lists);

    void BeginAdd();
    void BeginModify();
    void EmployeeLoadedForModify();
    void BeginDeactivate();
    void EmployeeLoadedForDeactivate();

    // The user's choice of the new employee's unit.
    void lstOrganizations_Click(int index);
    void lstDepartments_Click(int index);
    void lstGroups_Click(int index);

    // The notice of the fourth tab is for every user but ADMIN.
    bool ShowsModulesNotice(int tab) const;

protected:
    // Data the unit handlers need; the window reads them on its connection.
    // False: the read failed or found nothing, and the member stays.
    virtual bool ReadDepartmentOrganization(qint32 department, qint16& organization);
    virtual bool ReadGroupUnits(qint32 group, qint16& organization, qint32& department);
    // Set by a read above that failed (told): the unit clicked is then not
    // chosen, never kept beside the units of the choice before.
    bool unitReadFailed = false;
    // Refills approverCandidates for the chosen units.
    virtual void LoadApprovedBy();

private:
    void selectSingleEntries();
    void restoreOwnUnits();
};

// Holds mblnExitSub at -1 for a scope and puts it back on every way out
// (0, unless an enclosing guard holds it).
class ExitSubGuard {
public:
    explicit ExitSubGuard(qint16& flag) : flag_(flag), previous_(flag == -1 ? qint16(-1) : qint16(0)) { flag_ = -1; }
    ~ExitSubGuard() { flag_ = previous_; }
    ExitSubGuard(const ExitSubGuard&) = delete;
    ExitSubGuard& operator=(const ExitSubGuard&) = delete;

private:
    qint16& flag_;
    qint16 previous_;
};

// The notice of the "Accessible modules" tab, in the current language.
struct NoticeTexts {
    QString title;
    QString text;
};
NoticeTexts ModulesNotice();

} // namespace employees
