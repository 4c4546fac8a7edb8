#pragma once
// The tutorial pages of the help site: which page each Help item opens, and
// the page's https address in the current language.
#include <QString>

namespace mainwin {

// The page of a Help menu item ("index.html", "chapitre08_01.html", ...);
// empty for a name that opens no page.
QString HelpPageOf(const QString& item);
// "https://" + help site + "/tutorial/english/" (or "/tutorial/french/") +
// page.
QString HelpAddress(const QString& page);

} // namespace mainwin
