#pragma once
// The one answer to "may the logged-in user do this here?", built from the
// 25 rights values and the user's own units in modCommon. Every operation
// asks again when it runs (not only the menu or tool that led to it), so a
// right lost by a fiscal-year move or a second login takes effect at once.
//
// Levels reach a target as follows (any level that reaches it and holds the
// right allows the operation):
//   self          the user's own employee row (glUserID), compared by id
//   group         an employee or unit inside the user's own group
//   department    inside the user's own department
//   organisation  inside the user's own organisation
//   global        everything
// A unit of 0 on the user's side reaches nothing (the administrator has no
// units: his rights come from the global level).
#include <QtGlobal>

namespace rights {

enum class Operation {
    Read,    // see records on the calendar, in lists and pickers
    Create,  // enter records directly (open year only)
    Modify,  // change records (open year only)
    Remove,  // cancel records; the same right as Modify (open year only)
    Report,  // run a report or a schedule on it
};

// An employee (employee > 0, with his units) or a unit (employee 0): a group
// carries its department and organisation, a department its organisation,
// an organisation nothing below it; all 0 is the whole organisation base
// (global).
struct Target {
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
    qint32 employee = 0;
};

// The calendar selection (giOrganization, glDepartment, glGroup, glEmployee).
Target CalendarSelection();
// The logged-in user himself.
Target Self();

bool May(Operation operation, const Target& target);

// The built-in administrator ("ADMIN").
bool IsAdministrator();
// The displayed fiscal year has no closing date.
bool YearOpen();

// Maintenance windows: the module right, and an open year.
enum class Module { Organizations, Departments, Groups, Categories, Entitlements, Employees };
bool MayMaintain(Module module);

// Decisions on a request: the user may approve, the year is open, the
// request is addressed to him (main or backup approver) and is not his own.
bool MayDecideRequest(qint32 requesterId, qint32 submittedToFirst, qint32 submittedToSecond);

// Hidden categories and comments.
bool MaySeeRestrictedCategories();
bool MayViewComments();

} // namespace rights
