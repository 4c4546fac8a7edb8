#pragma once
// Gives a login name to every Employees row that has none (the upgrade to
// 1.20): its own Username, else the name of the same employee's row in the
// previous or the next fiscal year, else a temporary name "TEMP_n". Every
// name is stored in upper case, as the login window receives it, those
// that rows already held included.
//
// Upper case can make one name of two that an earlier version kept apart
// ("josée" and "JOSÉE", "strauß" and "STRAUSS", "ﬁnn" and "FINN"), and can
// make a name longer than its column ("ß" becomes "SS"). Within a fiscal
// year a name belongs to one employee (his rows of other years, linked by
// PreviousID, are the same employee): an active one before a deactivated
// one, then the one whose name was already in upper case, then the one
// with the lowest RecordID; the other gets a name of his own, which he can
// type at the login (the name, cut to fit its column, and the lowest
// number from 2 that no row holds), and so do his rows of other years that
// carried the same name where it is another's too; so does a year's row
// named "ADMIN" (the administrator's) and a name too long in upper case.
// Each such change is kept in the database with the rename
// (KeptLoginNameChanges.h).
#include "db/Dao.h"

#include <QString>
#include <vector>

// A name the repair had to give instead of the row's own.
struct LoginNameChange {
    QString employee;  // first name, a blank, family name
    QString year;      // the fiscal year's name
    QString was;       // the name in upper case
    QString now;
    QString holder;    // whose the name is: first name, family name; "ADMIN"; empty: too long
};

struct LoginNameRepairResult {
    int written = 0;  // rows written
    std::vector<LoginNameChange> changes;
};

// One pass over the rows in RecordID order. A row that cannot be saved is
// left as it is and the repair goes on; a change that cannot be kept
// throws DaoError, and the caller's transaction takes the renames back.
LoginNameRepairResult RepairLoginNames(dao::Database db);

// One change as the message and the log tell it, in the current language:
// "Josée Roy (2025): JOSÉE → JOSÉE2 (the name of Josée Tremblay)".
QString LoginNameChangeLine(const LoginNameChange& change);

// The message that tells the changes, in the current language; empty when
// there is none. Its title: "LOGIN NAMES CHANGED:".
QString LoginNameChangesText(const std::vector<LoginNameChange>& changes);
QString LoginNameChangesTitle();
