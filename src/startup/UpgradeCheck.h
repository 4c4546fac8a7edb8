#pragma once
// The check that runs at every confirmation of the login, after the login
// window has connected and before the user is looked up: probes for the
// marks of the database upgrades and runs the upgrades the database lacks.
// When it returns the window is connected again.
class DataWindow;

void CheckDatabaseUpgrades(DataWindow& loginWindow);
