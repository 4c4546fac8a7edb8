// The menus built from their table, and the dispatch of every item to its
// handler.
#include "main/frmMain.h"

#include "main/MainMenuTable.h"
#include "main/MainWindowHooks.h"
#include "main/MenuCommands.h"

#include <QMenu>
#include <QMenuBar>

using namespace mainwin;

// Builds the menu bar in a single pass over the entry table and records each action under its name
// in menuItems_. That map is then the way to reach an item, through menuItem. Clicks and submenu
// openings both arrive at RunMenuCommand with the entry's name, so names must be unique in the
// table.
void frmMain::CreateMenus() {
    const auto& entries = MenuEntries();
    // Holds the latest menu opened at each depth; an entry of depth 2 hangs under levels[1], so a
    // parent must precede its children.
    QMenu* levels[3] = {nullptr, nullptr, nullptr};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        // With depths 1, 2, 1 the first entry becomes a submenu and the second a plain item.
        const bool opensSubmenu = i + 1 < entries.size() && entries[i + 1].depth > e.depth;
        QAction* action = nullptr;
        if (e.depth == 0 || opensSubmenu) {
            QMenu* menu = e.depth == 0 ? menuBar()->addMenu(e.english) : levels[e.depth - 1]->addMenu(e.english);
            menu->setObjectName(e.name);
            levels[e.depth] = menu;
            action = menu->menuAction();
            connect(menu, &QMenu::aboutToShow, this, [this, name = e.name] { RunMenuCommand(name); });
        } else if (e.separator) {
            action = levels[e.depth - 1]->addSeparator();
        } else {
            action = levels[e.depth - 1]->addAction(e.english);
            connect(action, &QAction::triggered, this, [this, name = e.name] { RunMenuCommand(name); });
        }
        action->setObjectName(e.name);
        action->setEnabled(!DisabledAtDesign(e.name) && ItemHasWindow(e.name));
        action->setVisible(!HiddenAtDesign(e.name));
        menuItems_.insert(e.name, action);
    }
}

QAction* frmMain::menuItem(const QString& name) const { return menuItems_.value(name, nullptr); }

void frmMain::RunMenuCommand(const QString& name) { mainwin::RunMenuCommand(*this, name); }
