#pragma once
// The upgrades that bring an older main database to the current structure.
// The login runs each one, disconnected, when its probe finds the upgrade's
// mark missing (UpgradeCheck.h). Each changes everything or nothing; on a
// failure it shows its message and the program ends.
class DataWindow;

// Login names, reporting line, title and gender of employees, code and
// colour of categories, the table BlockedDays.
void UpgradeTo1_06(DataWindow& login);
// Costs of attendance records, language and login moment of employees,
// CategoriesEmployees; colours of the system categories, commas out of
// category names, costs of the displayed and the next fiscal year.
void UpgradeTo1_10(DataWindow& login);
// The table Messages, and a login name for every employee row without one.
void UpgradeTo1_20(DataWindow& login);
