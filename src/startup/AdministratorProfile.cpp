/*
 * Reads and writes the administrator's row in Employees together with the company name in
 * Identification. Loading tolerates missing data, while saving runs in one transaction that can
 * first compare the row with what the window showed. LoadProfile also serves the save, to check
 * the stored values after a commit whose answer was lost.
 */
#include "startup/AdministratorProfile.h"

#include "core/LostAnswer.h"
#include "db/ResumeNext.h"
#include "startup/UserLogin.h"

namespace admin {

namespace {

// Should several rows match, the order by RecordID makes loading and saving pick the same one, the
// lowest.
dao::Recordset administratorRow(dao::Database& db) {
    return db.OpenRecordset(QStringLiteral("SELECT * FROM Employees WHERE LoginID = ? AND FiscalYear = 0 "
                                           "ORDER BY RecordID"),
                            {QString::fromLatin1(login::kAdministrator)});
}

} // namespace

Profile LoadProfile(dao::Database db) {
    Profile p;
    // A missing row or column leaves its values empty; a read another
    // workstation or the network stopped is thrown (see ResumeNext::Step).
    ResumeNext err;
    err.Step([&] {
        dao::Recordset rs = administratorRow(db);
        rs.MoveFirst();
        p.firstName = rs.Fields(QStringLiteral("FirstName")).toString().trimmed();
        p.familyName = rs.Fields(QStringLiteral("FamilyName")).toString().trimmed();
        p.email = rs.Fields(QStringLiteral("EMailAddress")).toString().trimmed();
        p.phone = rs.Fields(QStringLiteral("PhoneOffice")).toString().trimmed();
    });
    // A step of its own, so that a missing administrator row does not keep the company name from
    // being read.
    err.Step([&] {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("Identification"));
        rs.MoveFirst();
        p.company = rs.Fields(QStringLiteral("Company")).toString().trimmed();
    });
    return p;
}

bool SaveProfile(dao::Database db, const Profile& profile, bool storeCompany, QString& recordedElsewhere,
                 const Profile* shown) {
    recordedElsewhere.clear();
    dao::Transaction transaction(db);
    dao::Recordset rs = administratorRow(db);
    rs.MoveFirst();
    if (shown) {
        // Trimmed as in LoadProfile, so stored blanks do not count as a change: "Ann " still
        // matches a shown "Ann". The company is not part of this comparison.
        const auto stored = [&rs](const char* column) { return rs.Fields(QLatin1String(column)).toString().trimmed(); };
        if (stored("FirstName") != shown->firstName || stored("FamilyName") != shown->familyName ||
            stored("EMailAddress") != shown->email || stored("PhoneOffice") != shown->phone)
            return false;
    }
    rs.Edit();
    rs.Fields(QStringLiteral("FirstName")) = profile.firstName.trimmed();
    rs.Fields(QStringLiteral("FamilyName")) = profile.familyName.trimmed();
    rs.Fields(QStringLiteral("EMailAddress")) = profile.email.trimmed();
    rs.Fields(QStringLiteral("PhoneOffice")) = profile.phone.trimmed();
    rs.Update();
    if (storeCompany) {
        // Only while none is recorded: the window's memory of an empty name
        // is checked against the row inside the save.
        dao::Recordset identification = db.OpenRecordset(QStringLiteral("Identification"));
        // Without a row the name is not stored and recordedElsewhere stays empty, yet the four
        // personal values are still saved.
        if (!identification.isEOF()) {
            const QString recorded = identification.Fields(QStringLiteral("Company")).toString().trimmed();
            if (recorded.isEmpty()) {
                identification.Edit();
                identification.Fields(QStringLiteral("Company")) = profile.company.trimmed();
                identification.Update();
            } else if (recorded != profile.company.trimmed()) {
                // Reached only for a different name; the same name already recorded is no
                // conflict. The recorded name is kept and the save goes on.
                recordedElsewhere = recorded;
            }
        }
    }
    // Read back after a lost answer: on the server, whether this very
    // commit was carried out; an engine without that mark reads the row.
    lostanswer::Commit(transaction, db, [profile](dao::Database session) {
        // Compared with trimmed values because that is how they were written. The company is left
        // out, since it may rightly differ from the one asked for.
        const Profile stored = LoadProfile(session);
        return stored.familyName == profile.familyName.trimmed() && stored.firstName == profile.firstName.trimmed() &&
               stored.email == profile.email.trimmed() && stored.phone == profile.phone.trimmed();
    });
    return true;
}

QString AdministratorName(dao::Database db) {
    QString name;
    ResumeNext err;
    err.Step([&] {
        dao::Recordset rs = administratorRow(db);
        rs.MoveFirst();
        // Assigned in one go after both fields are read, so a failed read leaves the name empty
        // rather than half filled.
        name = rs.Fields(QStringLiteral("FirstName")).toString().trimmed() + QLatin1Char(' ') +
               rs.Fields(QStringLiteral("FamilyName")).toString().trimmed();
    });
    return name;
}

} // namespace admin
