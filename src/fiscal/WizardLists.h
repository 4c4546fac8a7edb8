#pragma once
// What the creation wizard reads before FINISH, without any window: the
// admission of a new year, the name check, and the five lists of what is
// carried over. Every read raises its database error: a list is never
// silently short.
#include "db/Dao.h"
#include "fiscal/CreationTexts.h"
#include "fiscal/FiscalYearSuccession.h"

#include <QString>
#include <optional>
#include <vector>

namespace fiscal {

// Whether a year may be created now, and its days.
struct Admission {
    std::optional<CreationMessage> refusal;  // shown, then the wizard closes
    qint32 startDate = 0;
    qint32 endDate = 0;
};
// Fewer than two open years, then at least one active employee in the
// displayed year; the open-year refusal comes first.
Admission AdmitNewFiscalYear(dao::Database db, qint16 displayedYear);
// Its two checks: fewer than two open years; an active employee in the
// displayed year. Each gives its refusal, or nothing.
std::optional<CreationMessage> IsNewFiscalYearAllowed(const NextYear& next);
std::optional<CreationMessage> IsThereAtLeastOneEmployee(dao::Database db, qint16 displayedYear);
// True when no year, open or closed, bears this name.
bool IsFiscalYearNameUnique(dao::Database db, const QString& typedName);

// One item of a tick list: the row it stands for and its text.
struct ListItem {
    qint32 id = 0;
    QString text;
    bool ticked = true;
};
using TickList = std::vector<ListItem>;

std::vector<qint32> TickedIds(const TickList& list);
// The exclusion list: every unticked item, however many.
std::vector<qint32> UntickedIds(const TickList& list);

// Every list is filled with its items ticked, sorted by text.
TickList LoadOrganizations(dao::Database db, qint16 year);
TickList LoadDepartments(dao::Database db, const TickList& organizations);
TickList LoadGroups(dao::Database db, const TickList& departments);
// Active employees outside the unticked units; the text is "Family, First
// /  unit" with the department's name, else the organisation's.
TickList LoadEmployees(dao::Database db, qint16 year, const std::vector<qint32>& excludedOrganizations,
                       const std::vector<qint32>& excludedDepartments, const std::vector<qint32>& excludedGroups);
// The one statement they are read with (parameter: the year).
QString EmployeeListStatement();
// Categories the user may leave out (the system categories always go).
TickList LoadCategories(dao::Database db, qint16 year);
// Employees of the year not deactivated.
qint64 CountActiveEmployees(dao::Database db, qint16 year);

// Sorts by text as the lists show it: locale-aware, ignoring letter case.
void SortByText(TickList& list);

} // namespace fiscal
