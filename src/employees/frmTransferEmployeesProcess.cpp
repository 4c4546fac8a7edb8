// The Transfer button: the checks, the confirmation, the move in one
// transaction, and what follows a completed move.
#include "employees/frmTransferEmployees.h"

#include "core/Environment.h"
#include "core/Logs.h"
#include "core/LostAnswer.h"
#include "core/Rights.h"
#include "core/modCommon.h"
#include "employees/EmployeeTransfer.h"
#include "structure/WindowAccess.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/WaitCursor.h"

#include <QListWidget>
#include <QPushButton>
#include <optional>

using namespace modCommon;

namespace {

// The answer of ShowMessage is dropped: a refusal leaves nothing to choose, and the caller returns
// right after it.
void refuse(const QString& title, const QString& text) {
    ShowMessage(title, text, 0, 0);
}

QString unableTitle() { return Tr("UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"); }

} // namespace

// The result is left in mblnTransferValidated: 0 from the first line, -1 only once the last check
// has passed, so a return in between needs no cleanup. The two tests of the selection come first
// because they need no connection, and they keep a zero id from reaching ReadEmployee.
void frmTransferEmployees::ValidateTransfer() {
    mblnTransferValidated = 0;
    const QString error = Tr("ERROR:", "ERREUR:");
    if (mlEmployee == 0) {
        refuse(error, Tr("You must select the name of the employee you wish to transfer!",
                         "Vous devez spécifier le nom de l'employé(e) que vous souhaitez transférer!"));
        return;
    }
    if (miToOrganization == 0) {
        refuse(error, Tr("You must specify where the employee is being transferred to!",
                         "Vous devez spécifier l'endroit où l'employé(e) sera transféré(e)!"));
        return;
    }
    // The employee as he stands now: a deactivated employee is not moved
    // (his entitlements would be switched back on), and the user's rights
    // are asked again, whatever the lists offered.
    transfer::EmployeeRow now;
    // The connection lives only as long as this block. It has ended before ShowReadError or a
    // later refusal waits on the user.
    try {
        ConnectedScope c(*this);
        now = transfer::ReadEmployee(c.db(), mlEmployee);
    } catch (const dao::DaoError& e) {
        ShowReadError(e);
        return;
    }
    // A row that was not found is not refused here; it goes on to MayMove with `now` as the read
    // left it.
    if (now.found && now.deactivatedDate != 0) {
        refuse(unableTitle(), gblnEnglish == -1
                                  ? msEmployeeName + QStringLiteral(" has been deactivated and cannot be transferred!")
                                  : msEmployeeName + QStringLiteral(" a été désactivé(e) et ne peut être transféré(e)!"));
        return;
    }
    if (!transfer::MayMove(mlEmployee, now)) {
        refuse(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
               gblnEnglish == -1 ? QStringLiteral("You are not authorized to transfer ") + msEmployeeName + QStringLiteral("!")
                                 : QStringLiteral("Vous n'êtes pas autorisé(e) à transférer ") + msEmployeeName +
                                       QStringLiteral("!"));
        return;
    }
    // Only the organization is required above, so the department and group may still be 0 here,
    // for a move that names no unit at those levels.
    if (!rights::May(rights::Operation::Read, {miToOrganization, mlToDepartment, mlToGroup, 0})) {
        refuse(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
               Tr("You are not authorized to transfer an employee to the location you specified!",
                  "Vous n'êtes pas autorisé(e) à transférer un(e) employé(e) à l'endroit que vous avez spécifié!"));
        return;
    }
    mblnTransferValidated = -1;
}

// Takes down what one side's three lists display, for the wording of the question. The department
// and group ids are passed through untouched, since the list items are read for their text only.
transfer::LocationShown frmTransferEmployees::Shown(QListWidget* organizations, QListWidget* departments,
                                                    QListWidget* groups, qint32 department, qint32 group) const {
    auto list = [](QListWidget* l) {
        transfer::ListShown s;
        s.count = l->count();
        // item(0) is null on an empty list, so the count is tested before its text is read.
        if (s.count > 0) s.first = l->item(0)->text();
        const QList<QListWidgetItem*> chosen = l->selectedItems();
        s.hasSelection = !chosen.isEmpty();
        if (s.hasSelection) s.selected = chosen.front()->text();
        return s;
    };
    return {list(organizations), list(departments), list(groups), department, group};
}

// Writes the flag only on a yes and leaves it alone otherwise. The caller must set it to 0 first,
// or a refusal would still read as the -1 left by ValidateTransfer.
void frmTransferEmployees::ConfirmTransfer() {
    const QString question = transfer::ConfirmationQuestion(
        msEmployeeName, Shown(lstFromOrganization, lstFromDepartment, lstFromGroup, mlFromDepartment, mlFromGroup),
        Shown(lstToOrganization, lstToDepartment, lstToGroup, mlToDepartment, mlToGroup), gblnEnglish == -1);
    const int answer = ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"), question, gblnEnglish == -1 ? 4 : 9, 1);
    if (answer == 6) mblnTransferValidated = -1;
}

// Runs in a fixed order: check, settle an earlier move, confirm, write, report. The move is copied
// from the members before the question is asked, so the write and the messages after it work from
// one set of values.
void frmTransferEmployees::cmdProcess_Click() {
    ValidateTransfer();
    if (mblnTransferValidated != -1) return;
    mblnTransferValidated = 0;

    transfer::Move move;
    move.employee = mlEmployee;
    // The origin comes from chosenRow_, while the question shows the mlFromDepartment and
    // mlFromGroup members.
    move.from = {chosenRow_.organization, chosenRow_.department, chosenRow_.group};
    move.to = {miToOrganization, mlToDepartment, mlToGroup};
    move.fiscalYear = giFiscalYear;
    move.today = dayNumber(environment().today());
    move.user = gsUserName;
    const bool english = gblnEnglish == -1;
    // The last move's answer was lost and could not be read back: it is
    // looked for before anything is written again.
    {
        // Declared outside the lambdas so that the connection opened in the first one outlives it:
        // the handle it returns is used after it ends. The last lambda closes it. A true result
        // ends the click before the question and the write.
        std::optional<ConnectedScope> connected;
        if (ui::SettleEarlierSave<transfer::Move>(
                pending_,
                [&] {
                    connected.emplace(*this);
                    return connected->db();
                },
                move, english, [this](const transfer::Move& kept, const QString& note) { AfterMove(kept, note); },
                [&] { connected.reset(); }))
            return;
    }
    ConfirmTransfer();
    if (mblnTransferValidated != -1) return;
    mblnTransferValidated = 0;

    transfer::Outcome outcome;
    transfer::ChangedUnit changed;
    try {
        ConnectedScope c(*this);
        outcome = transfer::TransferEmployee(c.db(), move, &changed);
    } catch (const dao::DaoError& e) {
        const bool saved = ui::SavedDespite<transfer::Move>(
            e, pending_, move, english, [&](const QString& note) { AfterMove(move, note); }, [&] {
                structure::ShowWriteError(Tr("The following error has occurred as the requested transfer was being "
                                             "processed:",
                                             "L'erreur suivante est survenue au moment où le transfert demandé était "
                                             "traité:"),
                                          e.number(), e.description());
            });
        if (saved) return;
        // An error raised while logging is passed over, so it cannot escape the handler of the
        // first one. The statement is cut to 7000 characters.
        ResumeNext().PassOver([&] {
            LogError(e.number(), e.description(), windowName(), QStringLiteral("cmdProcess_Click"),
                     transfer::EmployeeRowStatement().left(7000), CurrentMoment());
        });
        return;
    }
    // The lists still offer the unit that changed, so they are loaded again, which also drops the
    // selection.
    if (outcome == transfer::Outcome::DestinationChanged) {
        refuse(unableTitle(), transfer::DestinationChangedText(int(changed.kind), changed.name, english));
        Refill();
        return;
    }
    if (outcome == transfer::Outcome::ChangedMeanwhile) {
        refuse(unableTitle(),
               english
                   ? QStringLiteral("The record of ") + msEmployeeName +
                         QStringLiteral(" was changed by another user after you selected it; nothing was transferred. "
                                        "Please select the employee again.")
                   : QStringLiteral("Le dossier de ") + msEmployeeName +
                         QStringLiteral(" a été modifié par un autre utilisateur après que vous l'avez sélectionné; "
                                        "aucun transfert n'a été effectué. Veuillez sélectionner l'employé(e) à nouveau."));
        return;
    }
    // Reached for whatever outcome was not returned on above. A new Outcome value that is not a
    // completed move needs its own branch before this line.
    AfterMove(move, QString());
}

// Settling may call AfterMove, which calls Refill, which calls this again. The nested call stops
// at IsKept only if pending_ was released before the callback ran.
bool frmTransferEmployees::SettleKeptMove() {
    if (!pending_.IsKept()) return false;
    std::optional<ConnectedScope> connected;
    return ui::SettleBeforeForgetting<transfer::Move>(
        pending_,
        [&] {
            connected.emplace(*this);
            return connected->db();
        },
        gblnEnglish == -1, [this](const transfer::Move& kept, const QString& note) { AfterMove(kept, note); },
        [&] { connected.reset(); });
}

// Works from `moved`, not from the window's members: a kept move may concern another employee than
// the one selected, and Refill has already zeroed the members when it settles one.
void frmTransferEmployees::AfterMove(const transfer::Move& moved, const QString& note) {
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                ui::WithNote(Tr("The selected employee has been transferred.",
                                "L'employé(e) sélectionné(e) a été transféré(e)."),
                             note),
                0, 3);
    // The globals follow only when the employee moved is the current one. With glEmployee 12, a
    // move of 12 to organization 3, department 40, group 0 sets them to 3, 40 and 0; a move of
    // employee 15 leaves them alone.
    if (glEmployee == moved.employee) {
        glDepartment = moved.to.department;
        glGroup = moved.to.group;
        giOrganization = moved.to.organization;
        mblnReloadCalendar = true;
    }
    Refill();
    mblnEmployeesMoved = true;
}

void frmTransferEmployees::Refill() {
    WaitCursor hourglass;
    // Both buttons stay off until the lists are loaded, as settling a kept move can show a message
    // while the ids are 0.
    cmdProcess->setEnabled(false);
    cmdQuit->setEnabled(false);
    for (QListWidget* l : {lstFromOrganization, lstFromDepartment, lstFromGroup, lstFromEmployee, lstToOrganization,
                           lstToDepartment, lstToGroup})
        l->clear();
    // Zeroed after the lists are cleared, so that an id stored by a selection handler during
    // clear() does not survive.
    mlEmployee = 0, miFromOrganization = 0, mlFromDepartment = 0, mlFromGroup = 0;
    miToOrganization = 0, mlToDepartment = 0, mlToGroup = 0;
    msEmployeeName.clear();
    chosenRow_ = {};
    // Comes before the load, so that the lists are read after the kept move is settled. The result
    // is not needed: they are loaded either way.
    SettleKeptMove();
    LoadListBoxes();
    cmdProcess->setEnabled(true);
    cmdQuit->setEnabled(true);
}
