#include "startup/UserLogin.h"

#include "core/Environment.h"
#include "core/LoginNames.h"
#include "ui/MessageBox.h"
#include "core/PasswordDigest.h"
#include "db/ResumeNext.h"
#include "core/modCommon.h"
#include "startup/KeptLoginNameChanges.h"

#include <QLocale>
#include <vector>

using namespace modCommon;

namespace login {

namespace {

QString trimmedName(const dao::Recordset& rs) {
    return rs.Fields(QStringLiteral("FirstName")).toString().trimmed() + QLatin1Char(' ') +
           rs.Fields(QStringLiteral("FamilyName")).toString().trimmed();
}

// Only over the text that matched: a password set at another workstation
// since the look-up stays, and the old one does not come back.
void replaceTextPassword(dao::Database& db, qint32 recordId, const QString& password, const QString& stored) {
    ResumeNext err;
    err.PassOver([&] {
        db.Execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE RecordID = ? AND Password = ?"),
                   {passwords::Digest(password), recordId, stored});
    });
}

} // namespace

qint32 FindUser(dao::Database db, const QString& loginName, const QString& password, qint16 fiscalYear,
                QString* rowLogin) {
    const QString name = logins::Stored(loginName);
    const QString typed = password.toUpper();
    const bool administrator = name == QLatin1String(kAdministrator);
    // The names are compared here: the engines fold case differently.
    dao::Recordset rs = administrator
        ? db.OpenRecordset(QStringLiteral("SELECT RecordID, PreviousID, LoginID, Password FROM Employees "
                                          "WHERE FiscalYear = 0 ORDER BY RecordID"))
        : db.OpenRecordset(QStringLiteral("SELECT RecordID, PreviousID, LoginID, Password FROM Employees "
                                          "WHERE FiscalYear = ? AND DeactivatedDate = 0 ORDER BY RecordID"),
                           {fiscalYear});
    // The rows the upgrade renamed from this name are still his whose
    // name it was, and so is their copy in a later year.
    const std::vector<keptnames::EarlierName> earlier =
        administrator ? std::vector<keptnames::EarlierName>{} : keptnames::RenamedFrom(db, name);
    int named = 0;
    struct Opened {
        qint32 id;
        QString login;
        QString password;  // as stored
    };
    std::vector<Opened> opened;  // each row the password opens
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QString login = rs.Fields(QStringLiteral("LoginID")).toString();
        const qint32 id = rs.Fields(QStringLiteral("RecordID")).toInt();
        const bool sameName = logins::Same(login, name);
        if (!sameName && (earlier.empty() ||
                          !keptnames::IsRenamedRow(db, earlier, id, rs.Fields(QStringLiteral("PreviousID")).toLongLong(),
                                                   login)))
            continue;
        if (sameName) ++named;
        const QString stored = rs.Fields(QStringLiteral("Password")).toString();
        if (passwords::Matches(stored, typed)) opened.push_back({id, login, stored});
    }
    if (opened.empty()) return 0;
    // A credential that opens two rows opens neither: a name that upper
    // case made one of two employees' (an earlier version kept "josée" and
    // "JOSÉE" apart), as stored or as typed before the upgrade renamed one
    // of them, never lets one in as the other.
    if (opened.size() > 1 || named > 1) return kAmbiguousLogin;
    const Opened& found = opened.front();
    if (!passwords::IsDigest(found.password)) replaceTextPassword(db, found.id, typed, found.password);
    if (rowLogin) *rowLogin = logins::Stored(found.login);
    return found.id;
}

QString LoadUser(dao::Database db, qint32 recordId, const QString& loginName) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Employees WHERE RecordID = ?"), {recordId});
    rs.MoveFirst();
    // Everything is read before anything is written, so a row that cannot
    // be read leaves the previous user's values whole.
    auto number = [&](const char* column) { return rs.Fields(QLatin1String(column)).toInt(); };
    const QString fullName = trimmedName(rs);
    const qint32 approver = number("AttendanceApprovedBy_Main");
    const Int16 organization = Int16(number("OrganizationID"));
    const qint32 department = number("DepartmentID");
    const qint32 group = number("GroupID");
    std::array<Int16, 25> rights{};
    for (size_t i = 0; i < rights.size(); ++i) rights[i] = Int16(number(Rights()[i].column) != 0 ? 1 : 0);
    Flag english = -1;  // a language that cannot be read at all: English
    ResumeNext err;
    err.Step([&] {
        const QVariant language = rs.Fields(QStringLiteral("Language")).Value();
        english = (!language.isNull() && language.toInt() == 0) ? -1 : 0;
    });

    gsUserName = logins::Stored(loginName);
    const bool administrator = gsUserName == QLatin1String(kAdministrator);
    glUserID = recordId;
    glEmployee = recordId;
    // Empty for the administrator, also after a second login under his name.
    gsUserFullName = administrator ? QString() : fullName;
    giTimeOutSeconds = administrator ? 3540 : 840;
    glUserApprover = approver;
    giOrganization = organization;
    glDepartment = department;
    glGroup = group;
    giUserOrganization = organization;
    glUserDepartment = department;
    glUserGroup = group;
    for (size_t i = 0; i < rights.size(); ++i) *Rights()[i].value = rights[i];
    gblnEnglish = english;
    return administrator ? gsUserName : fullName;
}

void StampLoggedIn(dao::Database db, qint32 recordId) {
    const double moment = dayNumberWithFraction(environment().now());
    ResumeNext err;
    err.PassOver([&] {
        db.Execute(QStringLiteral("UPDATE Employees SET LoggedIn = ? WHERE RecordID = ?"), {moment, recordId});
    });
    // The quit clears this row, whatever year is displayed by then, while it
    // holds this stamp: the same login may have logged in elsewhere since.
    if (err.Number() != 0) return;
    modCommon::glLoggedInRecordID = recordId;
    modCommon::gdLoggedInMoment = moment;
}

int CountEnteredPairs(dao::Database db, const QString& userName) {
    int count = -1;
    ResumeNext err;
    err.PassOver([&] {
        const QVariant v = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT EnteredDate, CategoryID "
                                                    "FROM Attendance WHERE EnteredBy = ?) AS pairs"),
                                     {userName.left(15)});
        count = v.toInt();
    });
    return count;
}

void DecideInstructions(dao::Database db) {
    gblnShowInstructions = -1;
    if (giGroupLevelCreate != 1 && giSelfLevelCreate != 1) return;
    if (CountEnteredPairs(db, gsUserName) > 25) gblnShowInstructions = 0;
}

Notice ClosedYearNotice() {
    if (glFiscalYearClosedDate <= 0) return {};
    const QString date =
        environment().systemLocale().toString(dateFromDayNumber(glFiscalYearClosedDate), QStringLiteral("ddd dd-MMM-yyyy"));
    if (gblnEnglish == -1)
        return {QStringLiteral("FISCAL YEAR CLOSED:"),
                QStringLiteral("Fiscal year ") + gsFiscalYear + QStringLiteral(" was closed on ") + date +
                    QStringLiteral(".\r\n\r\nYou can no longer allowed to add or modify records within that fiscal year.")};
    return {QStringLiteral("ANNÉE FISCALE FERMÉE:"),
            QStringLiteral("L'année fiscale ") + gsFiscalYear + QStringLiteral(" a été fermée le ") + date +
                QStringLiteral(".\r\n\r\nLes ajoûts ou modifications à l'intérieur de cette année fiscale ne sont plus permis.")};
}

Notice AmbiguousLoginNotice() {
    return {Tr("Access denied!...", "Accès refusé!..."),
            Tr("The username you specified is written the same way in capital letters as another employee's of "
               "this fiscal year, so the system cannot tell which of you is logging in.\r\n\r\nPlease ask your "
               "system administrator to give each of you a username of your own.",
               "Le nom d'usager que vous avez spécifié s'écrit en majuscules comme celui d'un(e) autre employé(e) "
               "de cette année fiscale: le système ne peut donc savoir lequel de vous deux accède au système."
               "\r\n\r\nVeuillez demander à votre administrateur du système de donner à chacun(e) un nom "
               "d'usager qui lui soit propre.")};
}

void ShowLoginNameChanges(dao::Database db) {
    if (gsUserName != QLatin1String(kAdministrator)) return;
    const std::vector<keptnames::KeptChange> kept = keptnames::NotYetShown(db);
    if (kept.empty()) return;
    std::vector<LoginNameChange> changes;
    for (const keptnames::KeptChange& k : kept) changes.push_back(k.change);
    ShowMessage(LoginNameChangesTitle(), LoginNameChangesText(changes), 0, 2);
    keptnames::MarkShown(db, kept, dayNumberWithFraction(environment().now()));
}

} // namespace login
