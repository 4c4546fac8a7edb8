// Adding an employee on the window: the template offered at the first
// click and copied into the form, and the save at the second click.
#include "employees/frmEmployees.h"

#include "core/Logs.h"
#include "core/Rights.h"
#include "core/modCommon.h"
#include "employees/EmployeeAdd.h"
#include "employees/NewEmployeeEntitlements.h"
#include "employees/frmCloneEmployee.h"
#include "structure/WindowAccess.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace modCommon;

namespace {

QString namesOf(const QLineEdit* first, const QLineEdit* family) {
    return first->text() + QLatin1Char(' ') + family->text();
}

} // namespace

void frmEmployees::OfferTemplate() {
    if (mlActiveEmployees < 1) return;
    frmCloneEmployee::Ask([this](const employees::EmployeeRecord& row) { CopyTemplate(row); }, this);
    if (miOrganization != 0) {
        LoadApprovedBy();
        employees::ExitSubGuard guard(mblnExitSub);
        for (employees::ApproverLevel level : {employees::ApproverLevel::Main, employees::ApproverLevel::Backup}) {
            const qint32 id = ApproverMember(level);
            if (id == 0) continue;
            // No matching candidate: the combo stays empty, the member kept.
            QComboBox* box = ApproverBox(level);
            const QSignalBlocker block(box);
            box->setCurrentIndex(box->findData(id));
        }
    }
    RequestFocus(txtName);
}

void frmEmployees::CopyTemplate(const employees::EmployeeRecord& t) {
    // The guard comes back on every way out, so the window's handlers
    // work again whatever happens here.
    employees::ExitSubGuard guard(mblnExitSub);
    auto place = [](employees::UnitList& list, qint64 id) {
        if (!list.highlight(id)) list.selected = -1;
    };
    if (t.OrganizationID != 0) place(organizations, miOrganization = t.OrganizationID);
    if (t.DepartmentID != 0) place(departments, mlDepartment = t.DepartmentID);
    if (t.GroupID != 0) place(groups, mlGroup = t.GroupID);
    if (t.HoursWorkedDaily > 0) gsngHoursWorkedDaily = t.HoursWorkedDaily;
    if (t.AttendanceApprovedBy_Main > 0) mlApprovalBy_FirstLevel = t.AttendanceApprovedBy_Main;
    if (t.AttendanceApprovedBy_Backup > 0) mlApprovalBy_SecondLevel = t.AttendanceApprovedBy_Backup;
    for (size_t d = 0; d < 7; ++d) {
        // A copied total counts as typed: the halves never recalculate it.
        if (t.HoursWorked[d] != 0) {
            gblnHoursTyped[d] = -1;
            gsngHoursWorked[d] = t.HoursWorked[d];
        }
        for (employees::HalfBox box : {employees::HalfBox::FirstHalfStart, employees::HalfBox::FirstHalfEnd,
                                       employees::HalfBox::SecondHalfStart, employees::HalfBox::SecondHalfEnd})
            if (t.HalfTimes[d][size_t(box)] > 0)
                employees::WorkScheduleEditor::Time(int(d), box) = t.HalfTimes[d][size_t(box)];
        schedule.ShowStoredDay(int(d));
        ShowScheduleDay(int(d));
    }
    // Only what the user may grant reaches the boxes; the others keep
    // their state (the save applies the same rule again).
    const employees::Profile shown = ProfileFromBoxes();
    ShowProfile(employees::KeepUngranted(t.profile, employees::GrantRule(), &shown));
    ShowState();
}

void frmEmployees::SaveNewEmployee() {
    ValidateRecord();
    if (mblnRecordValidated == 0) return;
    mblnRecordValidated = 0;
    ApproveRecord();
    if (mblnRecordValidated == 0) return;
    mblnRecordValidated = 0;
    if (!structure::AllowedOrRefused(rights::MayMaintain(rights::Module::Employees), "add an employee",
                                     "ajouter un(e) employé(e)"))
        return;
    const employees::EmployeeRecord record = RecordFromWindow();
    employees::AddResult added;
    try {
        WaitCursor hourglass;
        ConnectedScope c(*this);
        added = employees::AddEmployee(c.db(), record, employees::UserReach());
    } catch (const dao::DaoError& e) {
        // Nothing was written: the form stays as typed for another try.
        structure::ShowWriteError(Tr("The following error has occurred as the new record was being added to your "
                                     "database:",
                                     "L'erreur suivante est survenue au moment où le nouvel enregistrement "
                                     "s'inscrivait dans votre banque de données:"),
                                  e.number(), e.description());
        ResumeNext().Step([&] {
            LogError(e.number(), e.description(), windowName(), QStringLiteral("cmdAdd_Click"),
                     employees::AddRowStatement(record).left(7000), CurrentMoment());
        });
        return;
    }
    if (added.outcome == employees::AddResult::Outcome::UnitOutOfReach) {
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                    Tr("You may not add an employee to the selected organization, department or group. Please "
                       "choose them from the lists.",
                       "Vous ne pouvez pas ajouter un(e) employé(e) à l'organisation, au département ou au groupe "
                       "sélectionné. Veuillez les choisir dans les listes."),
                    0, 0);
        return;
    }
    mlNewRecordID = added.recordId;
    employees::ShowEntitlementsReminder(added.reminder);
    if (giNextFiscalYear > 0) ShowNextYearReminder();
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                Tr("The new employee has been added to your database.",
                   "Le nouvel employé a été ajouté dans votre banque de données."),
                0, 3);
    ++mlActiveEmployees;
    cmdCancelOperation_Click();
}

void frmEmployees::ShowNextYearReminder() {
    const QString names = namesOf(txtFirstName, txtName);
    ShowMessage(Tr("REMINDER:", "RAPPEL:"),
                gblnEnglish == -1
                    ? QStringLiteral("TALLYRA automatically reproduces your list of employees from one fiscal year to "
                                     "the next upon creation of a new fiscal year. The next fiscal year (") +
                          gsNextFiscalYear +
                          QStringLiteral(") having already been created, you will now be required to create ") +
                          names + QStringLiteral(" in the new year yourself.")
                    : QStringLiteral("TALLYRA reproduit automatiquement la liste de vos employés d'une année fiscale "
                                     "à l'autre au moment de la création d'une nouvelle année fiscale. La prochaine "
                                     "année fiscale (") +
                          gsNextFiscalYear + QStringLiteral(") ayant déjà été créée, vous allez devoir y ajouter ") +
                          names + QStringLiteral(" vous-même."),
                0, 2);
}
