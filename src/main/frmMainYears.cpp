// The two year buttons: one move, in two directions.
#include "main/frmMain.h"

#include "core/Rights.h"
#include "core/modCommon.h"
#include "db/DaoError.h"
#include "main/FiscalYearMove.h"
#include "main/MenuCommands.h"
#include "startup/UserLogin.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QPushButton>

using namespace modCommon;

void frmMain::cmdNextYear_Click() { MoveYear(true); }
void frmMain::cmdPreviousYear_Click() { MoveYear(false); }

// The order here is what lets a failed read or a cancelled login leave the window as it was. The
// plan is read whole first, then the user is settled, and the years are committed after that.
void frmMain::MoveYear(bool forward) {
    // The rebuild lets events run; a second click meanwhile is ignored.
    if (mblnRebuilding) return;
    // An id of 0 means there is no year on that side, so the click ends before the flag is raised
    // or the database is opened.
    const qint16 targetId = forward ? giNextFiscalYear : giPreviousFiscalYear;
    if (targetId == 0) return;
    mblnRebuilding = true;
    // Clears the flag on every way out, including the early returns below. It is declared before
    // the suspension, so it is destroyed after it: clicks stay ignored until the suspension has
    // ended.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{mblnRebuilding};
    mainwin::Suspension suspended(*this);

    mainwin::YearMovePlan plan;
    try {
        ConnectToDatabase();
        plan = mainwin::ReadYearMove(datAbsence.database(), forward, targetId, gsUserName, glUserID);
    } catch (const dao::DaoError& e) {
        // Nothing of the new year is taken: the window stays where it was.
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    WithReadBusyNotice(Tr("The following error has occurred as the fiscal year was being loaded:",
                                          "L'erreur suivante est survenue au moment où l'année fiscale était chargée:") +
                                           QStringLiteral("\r\n\r\n") + e.text(),
                                       e.number()),
                    0, 0);
        return;
    }
    // There are three ways to settle the user in the target year. A user row found with the plan
    // is taken over. Without one, an administrator goes on under the same id with organization,
    // department and group set to 0. Anyone else has to log in to the target year.
    if (plan.user) {
        mainwin::CommitUserRow(*plan.user);
    } else if (rights::IsAdministrator()) {
        glEmployee = glUserID;
        giOrganization = 0;
        glDepartment = 0;
        glGroup = 0;
    } else if (!LogIn(plan.target.id, plan.target.name)) {
        return;  // cancelled: everything stays as it was
    }
    // Must stay below the login: the cancelled path returns above, before any year value has
    // changed.
    mainwin::CommitYears(plan, forward);

    (forward ? cmdNextYear : cmdPreviousYear)->setEnabled(plan.neighbourId >= 1);
    lblFiscalYear->setText(gsFiscalYear);
    setWindowTitle(Tr("TALLYRA   Session ID [", "TALLYRA   Identification: [") + gsUserName + QStringLiteral("]"));
    lblCurrentSelection_DISPLAY->setText(gsUserName);
    msEmployee = gsUserName;
    LoadEmployeeInfo_ACCESS();
    glCategory = 0;
    CoveredRebuild([this] {
        LoadCategories();
        RecalculateTimeBank();
        LoadDates();
        ResizeScreen();
    });
    mblnReloadCalendar = false;
    // A closed year first shows its notice and turns all controls off. ActivateAllowedControls
    // runs last in both cases, so it has the final word on what is enabled.
    if (glFiscalYearClosedDate > 0) {
        const login::Notice notice = login::ClosedYearNotice();
        ShowMessage(notice.title, notice.text, 0, 2);
        DeactivateAllControls();
    }
    ActivateAllowedControls();
}
