#include "ui/BusyReason.h"

#include "core/AdministratorAtWork.h"
#include "core/InstallationSettings.h"
#include "core/ServerConnection.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "ui/DataWindow.h"

#include <algorithm>

namespace {
// A stale mark is put to rest with a short wait for the row, after the
// long wait of the save itself.
constexpr int kMarkProbeMs = 300;

class ShortBusyTimeout {
public:
    ShortBusyTimeout() : before_(dao::DBEngine::busyTimeout()) {
        dao::DBEngine::setBusyTimeout(std::min(before_, kMarkProbeMs));
    }
    ~ShortBusyTimeout() { dao::DBEngine::setBusyTimeout(before_); }
    ShortBusyTimeout(const ShortBusyTimeout&) = delete;
    ShortBusyTimeout& operator=(const ShortBusyTimeout&) = delete;

private:
    int before_;
};
} // namespace

QString AdministratorAtWorkNow() {
    using namespace modCommon;
    QString status;
    const ShortBusyTimeout shortWait;
    auto ws = dao::DBEngine::CreateWorkspace();
    ResumeNext read;
    read.PassOver([&] {
        dao::Database db = gblnSQLServer == -1
                               ? ws.OpenServerDatabase(MainServerAddress())
                               : ws.OpenDatabase(MainDatabaseFile(), false, false,
                                                 QStringLiteral(";PWD=") + settings().mainPassword);
        status = atwork::LiveMark(db);
    });
    ResumeNext().PassOver([&] { ws.Close(); });
    // The closing's exclusive transaction keeps even the readers of the
    // file out: the run's lock tells who holds it.
    if (status.isEmpty() && gblnSQLServer != -1 && dao::isBusy(read.Number()))
        status = atwork::LiveMarkBesideFile(MainDatabaseFile());
    return atwork::Notice(status);
}
