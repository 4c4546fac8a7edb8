#include "ui/BusyReason.h"

#include "core/AdministratorAtWork.h"
#include "core/InstallationSettings.h"
#include "core/ServerConnection.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "ui/DataWindow.h"

QString AdministratorAtWorkNow() {
    using namespace modCommon;
    QString status;
    auto ws = dao::DBEngine::CreateWorkspace();
    ResumeNext().Step([&] {
        dao::Database db = gblnSQLServer == -1
                               ? ws.OpenServerDatabase(MainServerAddress())
                               : ws.OpenDatabase(MainDatabaseFile(), false, true,
                                                 QStringLiteral(";PWD=") + settings().mainPassword);
        status = db.Scalar(QStringLiteral("SELECT Status FROM SAC")).toString();
    });
    ResumeNext().Step([&] { ws.Close(); });
    return atwork::Notice(status);
}
