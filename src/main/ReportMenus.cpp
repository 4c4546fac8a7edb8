/*
 * Works out what a report or schedule item may do from the rights and unit globals of the
 * logged-in user. It shows no window itself: the answer goes back as a refusal text or as presets.
 * Find turns an item name into a family and a scope, DecideUnitScope applies the rule shared by
 * reports and schedules, and CommandOf builds the command text. The order of Scope ties these
 * together, since it serves as an index and as a ranking from widest to narrowest.
 */
#include "main/ReportMenus.h"

#include "core/Rights.h"
#include "core/modCommon.h"
#include "main/MainMenuTable.h"
#include "reports/frmReports.h"
#include "ui/MessageBox.h"

using namespace modCommon;

namespace mainwin {

namespace {

// The values index scopeItems and kScopeWords, and DecideUnitScope takes scope - 1 as the next
// wider unit, so the order must not change.
enum Scope { Global, Organization, Department, Group, Individual };

// `family` points into the table that ReportFamilies() gives; null means the name was not found,
// and `scope` is then -1.
struct Found {
    const ReportFamily* family = nullptr;
    int scope = -1;
};

// The position of the name within scopeItems is its scope: a match at index 2 is Department.
Found Find(const QString& item) {
    for (const ReportFamily& f : ReportFamilies())
        for (int s = 0; s < 5; ++s)
            if (item == QLatin1String(f.scopeItems[s])) return {&f, s};
    return {};
}

Refusal GeneralRefusal() {
    const reports::RefusalText denied = reports::ReportDenied();
    return {denied.title, denied.text};
}

// Serves a cost family both when access to the employees module is missing and when the unit scope
// is refused.
Refusal CostRefusal() {
    return {Tr("OPERATION DENIED!", "OPÉRATION REFUSÉE!"),
            Tr("Your security profile does not allow you to generate this report!",
               "Votre profil de sécurité ne vous autorise pas à générer ce rapport!") +
                QStringLiteral("\r\n\r\n") +
                Tr("Absenteeism cost reports are only accessible to users who are authorized to update the list of "
                   "employees. If you wish to have your security profile modified, please see your system "
                   "administrator (",
                   "Seuls les utilisateurs ayant accès au module de mise à jour des employés sont autorisés à générer "
                   "les rapports de coût de l'absentéisme. Si vous souhaitez apporter des modifications à votre "
                   "profil de sécurité, veuillez vous adresser à votre administrateur du système (") +
                gsAdministratorName + Tr(") about it.", ") à ce sujet.")};
}

// The read right of a unit scope, and of the scope above it.
Int16 ReadAt(int scope) {
    switch (scope) {
    case Global: return giGlobalLevelRead;
    case Organization: return giOrganizationLevelRead;
    case Department: return giDepartmentLevelRead;
    case Group: return giGroupLevelRead;
    }
    // Any other scope reads as no right. Individual does not come here, as DecideReport settles it
    // earlier.
    return 0;
}

// The user's own unit at a scope, as a rights target.
rights::Target OwnUnit(int scope) {
    // Units below the scope stay 0: Department gives the user's organization and department, with
    // group and employee 0.
    switch (scope) {
    case Organization: return {giUserOrganization, 0, 0, 0};
    case Department: return {giUserOrganization, glUserDepartment, 0, 0};
    case Group: return {giUserOrganization, glUserDepartment, glUserGroup, 0};
    }
    return {};
}

// Unit scopes: the report right and the scope's read right; where the
// scope above is not readable, the preset is the user's own unit, which his
// rights must reach.
bool DecideUnitScope(int scope, qint16& organization, qint32& department, qint32& group) {
    if (giCanGenerateReports == 0 || ReadAt(scope) == 0) return false;
    // Testing Global first also keeps ReadAt from being asked for scope -1.
    if (scope == Global || ReadAt(scope - 1) != 0) return true;  // he picks the unit; the picker bounds him
    const rights::Target own = OwnUnit(scope);
    if (!rights::May(rights::Operation::Report, own)) return false;
    // Only the id of the scope itself is written. With department read granted and organization
    // read 0, a Department item presets glUserDepartment and leaves the organization as the caller
    // had it.
    if (scope == Organization) organization = own.organization;
    if (scope == Department) department = own.department;
    if (scope == Group) group = own.group;
    return true;
}

} // namespace

bool IsReportScopeItem(const QString& item) { return Find(item).family != nullptr; }

namespace {
// Stops at Group: an individual report takes its word from the family instead.
const char* const kScopeWords[] = {"GLOBAL", "ORGANIZATION", "DEPARTMENT", "GROUP"};

// The text must match a name known to reportMethods(), where ReportItemHasMethod looks it up:
// prefix, one space, then the word, such as GROUP.
QString CommandOf(const ReportFamily& family, int scope) {
    return QString::fromLatin1(family.commandPrefix) + ' ' +
           QString::fromLatin1(scope == Individual ? family.individualWord : kScopeWords[scope]);
}
} // namespace

bool ReportItemHasMethod(const QString& scopeItem) {
    const Found found = Find(scopeItem);
    return found.family && reports::reportMethods().has(CommandOf(*found.family, found.scope));
}

ReportDecision DecideReport(const QString& scopeItem) {
    ReportDecision d;
    const Found found = Find(scopeItem);
    // An unknown name comes back with neither refusal nor command, so callers check
    // IsReportScopeItem first.
    if (!found.family) return d;
    const ReportFamily& family = *found.family;
    // Asked before the scope, so it bars individual cost reports too.
    if (family.costFamily && giAccessToEmployeesModule == 0) {
        d.refusal = CostRefusal();
        return d;
    }
    ReportPresets& p = d.presets;
    if (found.scope == Individual) {
        p.command = CommandOf(family, found.scope);
        // An individual report is narrowed rather than refused: with giGroupLevelRead at 0 the
        // employee is preset to the user himself, and with both rights set no employee is preset.
        if (giCanGenerateReports == 0 || giGroupLevelRead == 0) p.employee = glUserID;
        return d;
    }
    p.command = CommandOf(family, found.scope);
    if (!DecideUnitScope(found.scope, p.organization, p.department, p.group)) {
        d.refusal = family.costFamily ? CostRefusal() : GeneralRefusal();
        // The command was already filled in; clearing it keeps a refused decision from carrying
        // one.
        d.presets = {};
    }
    return d;
}

// An empty result means the name is no family item, which RunMenuCommand relies on to try the
// other kinds.
QString ReportFileName(const QString& familyItem) {
    for (const ReportFamily& f : ReportFamilies())
        if (familyItem == QLatin1String(f.item)) return Tr(f.fileEnglish, f.fileFrench);
    return {};
}

namespace {
// The scope words differ from kScopeWords (ORGANIZATIONAL, not ORGANIZATION), so the two tables
// cannot stand in for each other.
struct ScheduleItem {
    const char* item;
    const char* scope;
    int level;
};
const ScheduleItem kSchedules[] = {
    {"mnuSchedule_Global", "GLOBAL", Global},
    {"mnuSchedule_Org", "ORGANIZATIONAL", Organization},
    {"mnuSchedule_Dept", "DEPARTMENTAL", Department},
    {"mnuSchedule_Group", "GROUP", Group},
};
} // namespace

bool IsScheduleItem(const QString& item) {
    for (const ScheduleItem& s : kSchedules)
        if (item == QLatin1String(s.item)) return true;
    return false;
}

ScheduleDecision DecideSchedule(const QString& item) {
    ScheduleDecision d;
    for (const ScheduleItem& s : kSchedules) {
        if (item != QLatin1String(s.item)) continue;
        d.presets.scope = QString::fromLatin1(s.scope);
        // The same unit rule as for reports; on refusal the scope word set just above is cleared
        // as well.
        if (!DecideUnitScope(s.level, d.presets.organization, d.presets.department, d.presets.group)) {
            d.refusal = GeneralRefusal();
            d.presets = {};
        }
    }
    return d;
}

} // namespace mainwin
