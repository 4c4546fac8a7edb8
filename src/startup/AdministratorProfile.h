#pragma once
// The administrator's own profile (his row: LoginID "ADMIN", FiscalYear 0)
// and the organisation's name in Identification.
#include "db/Dao.h"

#include <QString>

namespace admin {

// What the profile window's boxes take. The set-up wizard takes no more, so
// nothing it stores is cut when the profile is saved again.
inline constexpr int kCompanyLength = 50;
inline constexpr int kNameLength = 35;
inline constexpr int kPhoneLength = 20;
inline constexpr int kEMailLength = 50;
// The input limit of a password wherever one is typed.
inline constexpr int kPasswordLength = 15;

struct Profile {
    QString company;
    QString familyName;
    QString firstName;
    QString phone;
    QString email;
    bool operator==(const Profile&) const = default;
};

// Each value without surrounding blanks; one whose row or column is missing
// stays empty. A hold on the database or a lost connection is thrown: the
// values were not read, and nothing empty stands for them.
Profile LoadProfile(dao::Database db);

// Writes the four values of the administrator's row and, when asked, the
// organisation's name (only into an existing Identification row whose name
// is still empty), without surrounding blanks, all or nothing.
// `recordedElsewhere` takes, before the commit, the organisation's name
// recorded at another workstation meanwhile when the one asked for is
// therefore not stored (empty otherwise). Throws DaoError, 3021 when the
// administrator has no row; a commit whose answer was lost is read back
// and thrown as lostanswer::Settled. With `shown` (the profile as the
// window read it), nothing is written and the result is false when the
// row no longer holds it: saved at another workstation since.
bool SaveProfile(dao::Database db, const Profile& profile, bool storeCompany, QString& recordedElsewhere,
                 const Profile* shown = nullptr);

// "First Family" of the administrator's row; empty when it cannot be read.
QString AdministratorName(dao::Database db);

} // namespace admin
