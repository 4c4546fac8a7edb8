// The calendar's procedures as the main window calls them. The calendar
// view fills these in; until then the window shows its frames without a
// year grid.
#include "main/frmMain.h"

#include "core/Logs.h"
#include "core/modCommon.h"
#include "db/DaoError.h"
#include "main/EmployeeProfile.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QFrame>

using namespace modCommon;

void frmMain::LoadCategories() {}
void frmMain::LoadLegend() {}
void frmMain::RecalculateTimeBank() {}
void frmMain::LoadDates() {}

void frmMain::ResizeScreen() {
    for (QWidget* w : {static_cast<QWidget*>(fraSelection), flxCalendar, static_cast<QWidget*>(fraFooter),
                       static_cast<QWidget*>(fraToolBox)})
        w->show();
}

void frmMain::LoadEmployeeInfo_ACCESS() {
    if (gblnSQLServer == -1) return;
    try {
        ConnectToDatabase();
        mainwin::LoadShownEmployee(datAbsence.database(), glEmployee);
        DisconnectFromDatabase();
    } catch (const dao::DaoError& e) {
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    Tr("The following error has occurred as the selected record was being retrieved:",
                       "L'erreur suivante est survenue au moment où l'enregistrement sélectionné était recherché:") +
                        QStringLiteral("\r\n\r\n") + e.text() + QStringLiteral("\r\n\r\n") +
                        Tr("Please try again and if the problem persists, contact your system administrator.",
                           "Veuillez essayer à nouveau et si le problème persiste, contactez votre administrateur du "
                           "système."),
                    0, 0);
        LogError(e.number(), e.description(), QStringLiteral("frmMain"), QStringLiteral("LoadEmployeeInfo_ACCESS"),
                 mainwin::EmployeeProfileStatement(), CurrentMoment());
    }
}
