/*
 * Turns the name of a Help menu item into a page file, and a page file into a full https address.
 * The site comes from the installation settings and the language folder from the shared language
 * flag, both read at each call, so a change takes effect on the next one.
 */
#include "main/HelpPages.h"

#include "core/InstallationSettings.h"
#include "core/modCommon.h"

#include <QHash>

namespace mainwin {

// The table is built on the first call and kept. An unknown name yields an empty string, which
// callers should test before asking for an address.
QString HelpPageOf(const QString& item) {
    static const QHash<QString, QString> pages = {
        {"mnuHelpTutorial", "index.html"},
        {"mnuHelpBasic_Hierarchy", "chapitre02.html"},
        {"mnuHelpBasic_Organizations", "chapitre02_05.html"},
        {"mnuHelpBasic_Departments", "chapitre02_06.html"},
        {"mnuHelpBasic_Groups", "chapitre02_07.html"},
        {"mnuHelpBasic_Employees", "chapitre03.html"},
        {"mnuHelpBasic_Categories", "chapitre04.html"},
        {"mnuHelpBasic_Holidays", "chapitre07.html"},
        {"mnuHelpBasic_Entitlements", "chapitre05.html"},
        {"mnuHelpBasic_TimeBanks", "chapitre10.html"},
        {"mnuHelpBasic_Networking", "chapitre14.html"},
        {"mnuHelpHowDoI_AttendanceSingle", "chapitre08_01.html"},
        {"mnuHelpHowDoI_AttendanceMultiple", "chapitre08_01.html"},
        {"mnuHelpHowDoI_AttendanceConsecutive", "chapitre08_01.html"},
        {"mnuHelpHowDoI_AttendanceModify", "chapitre08_02.html"},
        {"mnuHelpHowDoI_AttendanceRemove", "chapitre08_03.html"},
        {"mnuHelpHowDoI_AttendanceSubmit", "chapitre09_01.html"},
        {"mnuHelpHowDoI_AttendanceApprove", "chapitre09_02.html"},
        {"mnuHelpAdmin_CreateFY", "chapitre13_04.html"},
        {"mnuHelpAdmin_ClosingFY", "chapitre13_05.html"},
    };
    return pages.value(item);
}

QString HelpAddress(const QString& page) {
    QString site = settings().helpSite.trimmed();
    // The setting names a site without scheme; a scheme given anyway is
    // replaced so the page always goes over https.
    const int scheme = site.indexOf(QLatin1String("://"));
    if (scheme >= 0) site = site.mid(scheme + 3);
    while (site.endsWith('/')) site.chop(1);
    // Trailing slashes are gone by now, so the folder's leading slash is the only one. English is
    // stored as -1; other values select French.
    return QStringLiteral("https://") + site +
           (modCommon::gblnEnglish == -1 ? QStringLiteral("/tutorial/english/") : QStringLiteral("/tutorial/french/")) +
           page;
}

} // namespace mainwin
