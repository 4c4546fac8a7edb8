/*
 * Opens each unit window modally through one template, since the three differ only in their class.
 */
#include "structure/StructureWindows.h"

#include "structure/frmDepartments.h"
#include "structure/frmGroups.h"
#include "structure/frmOrganizations.h"
#include "ui/Prompter.h"

namespace structure {

namespace {
template <class Window>
int showWindow(QWidget* parent) {
    Window window(parent);
    // Open must come first: when it refuses, the window is not shown and the result is 0.
    if (!window.Open()) return 0;
    return ui::prompter().showModal(window);
}
} // namespace

int ShowOrganizationsWindow(QWidget* parent) { return showWindow<frmOrganizations>(parent); }
int ShowDepartmentsWindow(QWidget* parent) { return showWindow<frmDepartments>(parent); }
int ShowGroupsWindow(QWidget* parent) { return showWindow<frmGroups>(parent); }

} // namespace structure
