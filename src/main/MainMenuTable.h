#pragma once
// The main window's menus as data: every item in menu order with its depth
// (0 the menu bar, 1 an item, 2 an item of a submenu), its name and its
// captions; separators have a name starting with "-" unless they are named.
// The report families and the state each item has when the window is built.
#include <QString>
#include <vector>

namespace mainwin {

struct MenuEntry {
    int depth;
    QString name;
    QString english;
    QString french;
    bool separator = false;
};

// Every menu entry in menu order.
const std::vector<MenuEntry>& MenuEntries();

// One report family of the Reports menu.
struct ReportFamily {
    const char* item;           // the family's own item (a submenu)
    const char* scopeItems[5];  // global, organisation, department, group, individual
    const char* commandPrefix;
    const char* individualWord;
    const char* fileEnglish;
    const char* fileFrench;
    bool costFamily;
};
const std::vector<ReportFamily>& ReportFamilies();

// Items disabled, and items hidden, as the window is designed.
bool DisabledAtDesign(const QString& name);
bool HiddenAtDesign(const QString& name);

} // namespace mainwin
