#include "startup/UpgradeCheck.h"

#include "core/DataWindow.h"

void CheckDatabaseUpgrades(DataWindow& loginWindow) {
    // The upgrades themselves are not written yet: a database is taken as
    // current.
    (void)loginWindow;
}
