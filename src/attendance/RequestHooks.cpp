/*
 * Brings the leave request checks to the windows: new requests for the approver, the approval
 * window, and the requester's own status report. Both checks run guarded against errors and are
 * tried a second time only after a reconnect error.
 */
#include "attendance/RequestHooks.h"

#include "attendance/LeaveRequests.h"
#include "attendance/frmApproval.h"
#include "core/modCommon.h"
#include "db/ErrorKinds.h"
#include "db/ResumeNext.h"
#include "ui/DataWindow.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"

using namespace modCommon;

namespace attendance {

namespace {
// Called inside the guarded lambdas, so a failed connection is handled like a failed query and the
// retry connects anew.
dao::Database Connected(DataWindow& window) {
    window.ConnectToDatabase();
    return gdbDatabase;
}
} // namespace

QString AreThereRequestsToApprove(DataWindow& main) {
    NewRequests found;
    ResumeNext err;
    err.PassOver([&] { found = PollNewRequests(Connected(main), glUserID, gblnEnglish == -1); });
    if (IsReconnectError(err.Number()))
        ResumeNext().PassOver([&] { found = PollNewRequests(Connected(main), glUserID, gblnEnglish == -1); });
    return found.text;
}

void ShowApproval(QWidget* parent) {
    frmApproval window(parent);
    if (window.Form_Load()) ui::prompter().showModal(window);
}

bool WereRequestsApproved(DataWindow& main) {
    StatusReport report;
    ResumeNext err;
    err.PassOver([&] { report = RequestStatusReport(Connected(main), glUserID, gblnEnglish == -1); });
    if (IsReconnectError(err.Number())) {
        // Cleared so that the test below judges the second attempt, not the first.
        err.Clear();
        err.PassOver([&] { report = RequestStatusReport(Connected(main), glUserID, gblnEnglish == -1); });
    }
    // False means the report is still due; an empty one counts as done.
    if (dao::isRetryable(err.Number())) return false;
    if (report.rows == 0) return true;
    // Nine rows leave the flag 0, ten set it to -1.
    gblnOutlineMessage = report.rows > 9 ? -1 : 0;
    ShowMessage(Tr("REQUEST(S) FOR LEAVE STATUS REPORT:", "STATU DE VOS DEMANDES DE CONGÉ:"),
                Tr("Here is the status of your request(s) for leave:", "Voici le statu de vos demandes de congé:") +
                    QStringLiteral("\r\n\r\n") + report.text,
                0, 1);
    gblnOutlineMessage = 0;
    return true;
}

} // namespace attendance
