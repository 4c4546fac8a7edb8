#pragma once
// The check that runs at every confirmation of the login, after the login
// window has connected and before the user is looked up: probes for the
// marks of the database upgrades and runs the upgrades the database lacks.
// When it returns the window is connected again. A probe that meets a
// database another workstation holds, or one that cannot be reached,
// throws that error and upgrades nothing.
class DataWindow;

void CheckDatabaseUpgrades(DataWindow& loginWindow);
