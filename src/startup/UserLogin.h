#pragma once
// The login's work on the main database: finding the user by login name
// and password, loading his values into the run-time state, stamping his
// row and deciding whether the calendar tools' instructions are shown.
#include "db/Dao.h"

#include <QString>

namespace login {

inline constexpr const char* kAdministrator = "ADMIN";

// The RecordID of the user's row, 0 when none matches. The names are taken
// in upper case. "ADMIN" is the administrator's own row (FiscalYear 0) in
// any year; any other name needs an active row of `fiscalYear`. A password
// still stored as text is replaced by its digest once it has matched.
// A row the upgrade renamed from this name (KeptLoginNameChanges.h) is
// looked at beside the rows that hold it. kAmbiguousLogin when the
// password opens more than one row, or opens one and the name is more
// than one row's (names an earlier version told apart by their case).
// Throws DaoError when the look-up cannot be run.
// `rowLogin` receives the found row's own login name, in upper case: the
// session's name (gsUserName), which differs from the typed one for a row
// found by its earlier name.
inline constexpr qint32 kAmbiguousLogin = -1;
qint32 FindUser(dao::Database db, const QString& loginName, const QString& password, qint16 fiscalYear,
                QString* rowLogin = nullptr);

// Writes the values of the user's row: identity, calendar selection, idle
// limit, approver, units, the 25 rights and the language. Returns the
// caption of the calendar selection (the full name, or "ADMIN").
// Throws DaoError when the row cannot be read.
QString LoadUser(dao::Database db, qint32 recordId, const QString& loginName);

// LoggedIn = now; a failure is passed over.
void StampLoggedIn(dao::Database db, qint32 recordId);

// Distinct (EnteredDate, CategoryID) pairs of the attendance rows that this
// user entered, over all years; -1 when they cannot be counted.
int CountEnteredPairs(dao::Database db, const QString& userName);

// gblnShowInstructions: on, then off for a user who may create records and
// has entered more than 25 such pairs.
void DecideInstructions(dao::Database db);

// The notice of a closed year in the current language; empty when the
// displayed year is open.
struct Notice {
    QString title;
    QString text;
};
Notice ClosedYearNotice();

// The refusal of an ambiguous login name, in the current language.
Notice AmbiguousLoginNotice();

// After the administrator's own login (gsUserName "ADMIN"): the login
// names the upgrade to 1.20 gave that he has not been shown yet, in his
// language, then kept as shown. Nothing for anyone else.
void ShowLoginNameChanges(dao::Database db);

} // namespace login
