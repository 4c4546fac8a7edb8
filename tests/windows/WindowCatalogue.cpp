#include "WindowCatalogue.h"

std::vector<CatalogueEntry>& windowCatalogue() {
    static std::vector<CatalogueEntry> entries;
    return entries;
}

WindowRegistration::WindowRegistration(const char* name, WindowFactory make) {
    QString shown = QString::fromUtf8(name);
    // A quoted name ("frmX, step 3") is given as a string literal.
    if (shown.startsWith(QLatin1Char('"')) && shown.endsWith(QLatin1Char('"'))) shown = shown.mid(1, shown.size() - 2);
    windowCatalogue().push_back({shown, std::move(make)});
}
