#pragma once
// The upgrades that bring an older main database to the current structure.
// The login runs each one, disconnected, when its probe finds the upgrade's
// mark missing (UpgradeCheck.h). Each changes everything or nothing; on a
// failure it shows its message and the program ends.
#include "startup/LoginNameRepair.h"

#include <functional>
#include <vector>

class DataWindow;
class UpgradeSteps;

// Login names, reporting line, title and gender of employees, code and
// colour of categories, the table BlockedDays.
void UpgradeTo1_06(DataWindow& login);
// Costs of attendance records, language and login moment of employees,
// CategoriesEmployees; colours of the system categories, commas out of
// category names, costs of the displayed and the next fiscal year.
void UpgradeTo1_10(DataWindow& login);
// The table Messages, and a login name for every employee row without one;
// the names given in place of those upper case made one are kept for the
// administrator's next login and written to the error log once saved.
void UpgradeTo1_20(DataWindow& login);

// The changes of each upgrade, run in the caller's transaction; the login
// runs them in its upgrade frame, the installation tool on a server
// database. `reconnect` reconnects the login's window where the upgrade
// does so (none for the tool); the cost fill treats `fiscalYear` and
// `nextFiscalYear` (0: none).
void ChangesOf1_06(UpgradeSteps& s);
void ChangesOf1_10(UpgradeSteps& s, int fiscalYear, int nextFiscalYear, const std::function<void()>& reconnect = {});
// Returns the login names the repair had to give (LoginNameRepair.h).
std::vector<LoginNameChange> ChangesOf1_20(UpgradeSteps& s, const std::function<void()>& reconnect = {});
