#pragma once
// How the main window opens the unit windows (its File menu commands and
// the first-use guidance): each window checks the user's right and the
// open year itself, and is shown only when it agreed to open. The caller
// suspends its timer work around the call.
class QWidget;

namespace structure {

int ShowOrganizationsWindow(QWidget* parent);
int ShowDepartmentsWindow(QWidget* parent);
int ShowGroupsWindow(QWidget* parent);

} // namespace structure
