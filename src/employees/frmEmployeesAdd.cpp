// Adding an employee on the window: the template offered at the first
// click and copied into the form, and the save at the second click.
#include "employees/frmEmployees.h"
#include "core/NextFiscalYear.h"

#include "core/Logs.h"
#include "core/Rights.h"
#include "core/modCommon.h"
#include "employees/EmployeeAdd.h"
#include "employees/NewEmployeeEntitlements.h"
#include "employees/ValidationTexts.h"
#include "employees/frmCloneEmployee.h"
#include "structure/UnitWindow.h"
#include "structure/WindowAccess.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <optional>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace modCommon;

namespace {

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
    // A copied total counts as typed: the halves never recalculate it.
    ShowUnitsApproversAndWeek(t, true);
    // Only what the user may grant reaches the boxes; the others keep
    // their state (the save applies the same rule again).
    const employees::Profile shown = ProfileFromBoxes();
    ShowProfile(employees::KeepUngranted(t.profile, employees::GrantRule(), &shown));
    ShowState();
}

frmEmployees::Save frmEmployees::SaveOfWindow(bool adding) const {
    Save save;
    save.adding = adding;
    save.record = RecordFromWindow();
    save.record.Password.clear();
    save.typedPassword = txtPassword->text();
    return save;
}

bool frmEmployees::SettleEarlierSave(const Save& save,
                                     const std::function<void(const Save& kept, const QString& note)>& completed) {
    if (!mPending.IsKept()) return false;
    std::optional<ConnectedScope> connected;
    return ui::SettleEarlierSave<Save>(
        mPending,
        [&] {
            connected.emplace(*this);
            return connected->db();
        },
        save, gblnEnglish == -1, completed, [&] { connected.reset(); },
        [&](const Save& kept, const QString& note) {
            // A new employee has no entry to show again: the add ends as
            // any add; a modification shows the employee again as stored.
            if (kept.adding) return completed(kept, note);
            ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"), note, 0, 3);
            ShowEmployeeAgain();
        });
}

bool frmEmployees::SettleKeptSave() {
    if (!mPending.IsKept()) return false;
    std::optional<ConnectedScope> connected;
    return ui::SettleBeforeForgetting<Save>(
        mPending,
        [&] {
            connected.emplace(*this);
            return connected->db();
        },
        gblnEnglish == -1,
        [this](const Save& kept, const QString& note) {
            if (kept.adding) AfterAdd(kept, note);
            else AfterModification(note);
        },
        [&] { connected.reset(); });
}

void frmEmployees::SaveNewEmployee() {
    // Asked again at the save (the unit is checked with the write); a
    // refusal keeps the form for the user to cancel.
    if (!structure::AllowedOrRefused(rights::MayMaintain(rights::Module::Employees), "add an employee",
                                     "ajouter un(e) employé(e)"))
        return;
    // Before the checks: the login of an add already saved is taken now.
    const auto completed = [this](const Save& added, const QString& note) { AfterAdd(added, note); };
    if (SettleEarlierSave(SaveOfWindow(true), completed)) return;
    ValidateRecord();
    if (mblnRecordValidated == 0) return;
    mblnRecordValidated = 0;
    ApproveRecord();
    if (mblnRecordValidated == 0) return;
    mblnRecordValidated = 0;
    const employees::EmployeeRecord record = RecordFromWindow();
    employees::AddResult added;
    for (std::optional<employees::NamesQuery> unasked = mUnaskedNames;; unasked.reset()) {
        try {
            WaitCursor hourglass;
            ConnectedScope c(*this);
            added = employees::AddEmployee(c.db(), record, employees::UserReach(), unasked);
        } catch (const dao::DaoError& e) {
            // Nothing was written: the form stays as typed for another try.
            structure::ShowWriteError(structure::AddErrorIntro(), e.number(), e.description());
            ResumeNext().PassOver([&] {
                LogError(e.number(), e.description(), windowName(), QStringLiteral("cmdAdd_Click"),
                         employees::AddRowStatement(record).left(7000), CurrentMoment());
            });
            return;
        }
        // Added at another workstation since the checks: asked as they ask,
        // with nothing held while the user reads.
        if (added.outcome != employees::AddResult::Outcome::SameNamesFound) break;
        if (!AskAboutSameNames()) return;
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
    if (added.outcome == employees::AddResult::Outcome::LoginTaken) {
        Refuse(employees::texts::UsernameTaken(), txtUserName);
        return;
    }
    if (added.outcome == employees::AddResult::Outcome::ApproverInactive) {
        RefuseApproverChoice(added.inactiveApprover.level,
                             employees::InactiveApproverRefusal(added.inactiveApprover.name));
        return;
    }
    Save save = SaveOfWindow(true);
    save.newRecordId = added.recordId;
    save.reminder = added.reminder;
    const bool english = gblnEnglish == -1;
    QString note;
    if (added.rightsWithheld)
        note = Tr("Some of the rights shown were not given: another workstation has withdrawn your right to grant "
                  "them.",
                  "Certains des droits affichés n'ont pas été accordés : un autre poste vous a retiré le droit de les "
                  "accorder.");
    if (const auto& lost = added.lostAnswer) {
        const auto readBack = [&](const QString& found) {
            AfterAdd(save, note.isEmpty() ? found : ui::WithNote(note, found));
        };
        ui::SavedDespite<Save>(*lost, mPending, save, english, readBack, [&] {
            structure::ShowWriteError(structure::AddErrorIntro(), lost->number(), lost->description());
        });
        return;
    }
    AfterAdd(save, note);
}

void frmEmployees::AfterAdd(const Save& added, const QString& note) {
    mlNewRecordID = added.newRecordId;
    employees::ShowEntitlementsReminder(added.reminder);
    // A next year created at another workstation since this run read its
    // years does not get him either: the reminder asks of the database.
    ResumeNext().PassOver([&] {
        ConnectedScope c(*this);
        fiscalyears::ReadNextFiscalYear(c.db());
    });
    if (giNextFiscalYear > 0) ShowNextYearReminder(added.record);
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                ui::WithNote(Tr("The new employee has been added to your database.",
                                "Le nouvel employé a été ajouté dans votre banque de données."),
                             note),
                0, 3);
    ++mlActiveEmployees;
    cmdCancelOperation_Click();
}

void frmEmployees::ShowNextYearReminder(const employees::EmployeeRecord& added) {
    const QString names = added.FirstName + QLatin1Char(' ') + added.FamilyName;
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
