// The calendar's procedures as the main window calls them; the calendar
// (MainCalendar) carries them out.
#include "main/frmMain.h"
#include "db/ResumeNext.h"

#include "core/Logs.h"
#include "core/modCommon.h"
#include "db/DaoError.h"
#include "main/EmployeeProfile.h"
#include "main/MainCalendar.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QFrame>

using namespace modCommon;

// Hands the year-grid procedures on to the MainCalendar object in calendar, so that pointer must
// be set before one of them runs. The one procedure with work of its own reads the employee named
// by glEmployee through the window's database connection. When that read fails with a DaoError,
// the user is told and the error is logged.
void frmMain::LoadCategories() { calendar->LoadCategories(); }
void frmMain::LoadLegend() { calendar->LoadLegend(); }
void frmMain::RecalculateTimeBank() { calendar->RecalculateTimeBank(); }
void frmMain::LoadDates() { calendar->LoadDates(); }
void frmMain::ResizeScreen() { calendar->ResizeScreen(); }

void frmMain::LoadEmployeeInfo_ACCESS() {
    try {
        ConnectToDatabase();
        mainwin::LoadShownEmployee(datAbsence.database(), glEmployee);
        DisconnectFromDatabase();
    } catch (const dao::DaoError& e) {
        // The message comes before the log entry, so a log that fails cannot hold it back.
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    Tr("The following error has occurred as the selected record was being retrieved:",
                       "L'erreur suivante est survenue au moment où l'enregistrement sélectionné était recherché:") +
                        QStringLiteral("\r\n\r\n") + WithReadBusyNotice(e.text(), e.number()) +
                        QStringLiteral("\r\n\r\n") +
                        Tr("Please try again and if the problem persists, contact your system administrator.",
                           "Veuillez essayer à nouveau et si le problème persiste, contactez votre administrateur du "
                           "système."),
                    0, 0);
        // PassOver keeps a database error raised by the logging itself from escaping this handler.
        ResumeNext().PassOver([&] {
            LogError(e.number(), e.description(), QStringLiteral("frmMain"), QStringLiteral("LoadEmployeeInfo_ACCESS"),
                     mainwin::EmployeeProfileStatement(), CurrentMoment());
        });
    }
}
