#pragma once
// The texts of the checks before an employee is saved, in the current
// language. Names are inserted as the caller passes them.
#include <QString>

namespace employees::texts {

// "Sunday" .. "Saturday" / "Dimanche" .. "Samedi", index 0 = Sunday.
QString WeekdayName(int day);

QString NoOrganization();
QString NoFamilyName();
QString NoFirstName();
QString InvalidBirthDate();
QString InvalidHireDate();
QString IncompleteHalf(int day, bool firstHalf);
QString HalfEndsBeforeStart(int day, bool firstHalf);
QString NoSchedule();
// The question on typed totals that differ from the times; `lines` are the
// listed days, each ending with a line break.
QString ScheduleMismatch(const QString& lines);
QString NoUsername();
QString UsernameTaken();
// A username whose upper case passes the column.
QString UsernameTooLong();
QString NoPassword();
QString SameNames(const QString& first, const QString& family);
QString NoDepartment(const QString& first, const QString& family);
QString ApproverWithoutEMail();
QString InvalidEMail();
QString NoEMail(const QString& first, const QString& family);
QString NoApprover(const QString& first, const QString& family);

} // namespace employees::texts
