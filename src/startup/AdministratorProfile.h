#pragma once
// The administrator's own profile (his row: LoginID "ADMIN", FiscalYear 0)
// and the organisation's name in Identification.
#include "db/Dao.h"

#include <QString>

namespace admin {

struct Profile {
    QString company;
    QString familyName;
    QString firstName;
    QString phone;
    QString email;
};

// Each value without surrounding blanks; one that cannot be read stays empty.
Profile LoadProfile(dao::Database db);

// Writes the four values of the administrator's row and, when asked, the
// organisation's name (only into an existing Identification row), without
// surrounding blanks, all or nothing. Throws DaoError, 3021 when the
// administrator has no row.
void SaveProfile(dao::Database db, const Profile& profile, bool storeCompany);

// "First Family" of the administrator's row; empty when it cannot be read.
QString AdministratorName(dao::Database db);

} // namespace admin
