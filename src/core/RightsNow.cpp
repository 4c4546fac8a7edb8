#include "core/RightsNow.h"

#include "core/LoginNames.h"
#include "core/modCommon.h"

using namespace modCommon;

namespace rights {

bool ReadNow(dao::Database db) {
    if (glUserID <= 0 || gsUserName.isEmpty()) return false;
    dao::Recordset row = db.OpenRecordset(
        QStringLiteral("SELECT * FROM Employees WHERE RecordID = ? AND DeactivatedDate = 0"), {glUserID});
    // The name is compared here, as the login compares it.
    if (row.isEOF() || !logins::Same(row.Fields(QStringLiteral("LoginID")).toString(), gsUserName)) return false;
    auto value = [&](const char* column) { return row.Fields(QLatin1String(column)).toInt(); };
    // Read in full before anything changes, so a failed read leaves them whole.
    const Int16 organization = Int16(value("OrganizationID"));
    const qint32 department = value("DepartmentID");
    const qint32 group = value("GroupID");
    // A right lost since the login is lost at once; one gained waits for
    // the next login or year move, which read the row in full.
    std::array<Int16, 25> now{};
    for (std::size_t i = 0; i < now.size(); ++i)
        now[i] = Int16(value(Rights()[i].column) != 0 && *Rights()[i].value == 1 ? 1 : 0);
    row.Close();
    // The displayed year closed at another workstation is closed here at
    // once, as a lost right is: every check of an open year reads it.
    const QVariant closed =
        db.Scalar(QStringLiteral("SELECT ClosedDate FROM FiscalYears WHERE RecordID = ?"), {giFiscalYear});
    if (glFiscalYearClosedDate == 0 && !closed.isNull() && closed.toInt() != 0) glFiscalYearClosedDate = closed.toInt();
    giUserOrganization = organization;
    glUserDepartment = department;
    glUserGroup = group;
    for (std::size_t i = 0; i < now.size(); ++i) *Rights()[i].value = now[i];
    return true;
}

} // namespace rights

namespace rights {

void RequireNow(dao::Database db, const std::function<bool()>& allowed) {
    const bool wasOpen = glFiscalYearClosedDate == 0;
    const bool active = ReadNow(db);
    if (active && (!allowed || allowed())) return;
    // Refused because the year was closed meanwhile: told so, not as a right lost.
    if (active && wasOpen && glFiscalYearClosedDate != 0)
        throw dao::DaoError(errNoLongerAllowed,
                            gblnEnglish == -1
                                ? QStringLiteral("The fiscal year was closed on another workstation: nothing can be "
                                                 "changed in it any more. Nothing has been recorded.")
                                : QStringLiteral("L'année fiscale a été fermée à un autre poste: plus rien ne peut y "
                                                 "être modifié. Rien n'a été enregistré."));
    throw dao::DaoError(errNoLongerAllowed,
                        gblnEnglish == -1
                            ? QStringLiteral("You are no longer authorized to make this change: your rights were "
                                             "changed or your access was withdrawn.")
                            : QStringLiteral("Vous n'êtes plus autorisé(e) à effectuer cette modification: vos droits "
                                             "ont été changés ou votre accès a été retiré."));
}

QString HiddenWithdrawnText(const QString& category) {
    return (gblnEnglish == -1 ? QStringLiteral("Your right to see the hidden categories has been withdrawn at another "
                                               "workstation, and «%1» is a hidden category. Nothing has been recorded.")
                              : QStringLiteral("Votre droit de voir les catégories dissimulées a été retiré sur un "
                                               "autre poste, et «%1» est une catégorie dissimulée. Rien n'a été "
                                               "enregistré."))
        .arg(category);
}

void RequireCategoriesSeenNow(dao::Database db, const std::vector<qint32>& categories) {
    if (MaySeeRestrictedCategories()) return;
    for (qint32 category : categories) {
        dao::Recordset hidden = db.OpenRecordset(QStringLiteral("SELECT CategoryEnglishName, CategoryFrenchName FROM "
                                                                "Categories WHERE RecordID = ? AND Restricted <> 0"),
                                                 {category});
        if (hidden.isEOF()) continue;
        const QString name = hidden.Fields(gblnEnglish == -1 ? QStringLiteral("CategoryEnglishName")
                                                             : QStringLiteral("CategoryFrenchName"))
                                 .toString()
                                 .trimmed();
        throw dao::DaoError(errHiddenWithdrawn, HiddenWithdrawnText(name));
    }
}

Target EmployeeTarget(dao::Database db, qint32 employee) {
    dao::Recordset row = db.OpenRecordset(
        QStringLiteral("SELECT OrganizationID, DepartmentID, GroupID FROM Employees WHERE RecordID = ?"), {employee});
    if (row.isEOF()) return {};
    return {qint16(row.Fields(QStringLiteral("OrganizationID")).toInt()), row.Fields(QStringLiteral("DepartmentID")).toInt(),
            row.Fields(QStringLiteral("GroupID")).toInt(), employee};
}

} // namespace rights
