/*
 * Keeps the list of windows that the tests walk, filled by registration objects as the program
 * loads, and gives factories a ready organisation with one department.
 */
#include "WindowCatalogue.h"

#include "core/modCommon.h"

std::vector<CatalogueEntry>& windowCatalogue() {
    // Built on the first call, so a registration in another source file can push during static
    // initialisation, whose order between files is not fixed.
    static std::vector<CatalogueEntry> entries;
    return entries;
}

WindowRegistration::WindowRegistration(const char* name, WindowFactory make) {
    QString shown = QString::fromUtf8(name);
    // A quoted name ("frmX, step 3") is given as a string literal.
    if (shown.startsWith(QLatin1Char('"')) && shown.endsWith(QLatin1Char('"'))) shown = shown.mid(1, shown.size() - 2);
    windowCatalogue().push_back({shown, std::move(make)});
}

HeadOffice addHeadOffice(WindowSetting& setting) {
    const int org = setting.onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, "
                                   "OrganizationFrenchName, Active) VALUES (?, 'Head office', 'Siège social', 1)",
                                   {modCommon::giFiscalYear})
                        .toInt();
    // The id returned by the first insert ties the department to its organisation, so the two
    // inserts keep this order.
    const int dept = setting.onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, "
                                    "DepartmentFrenchName, Active) VALUES (?, ?, 'Human resources', "
                                    "'Ressources humaines', 1)",
                                    {modCommon::giFiscalYear, org})
                         .toInt();
    return {org, dept};
}
