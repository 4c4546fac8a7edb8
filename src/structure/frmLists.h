#pragma once
// The read-only list of the year's categories or of the employees the user
// may read; gsListToShow chooses which.
#include "ui/DataWindow.h"

#include <QDialog>

class QPushButton;
namespace ui {
class FlexGrid;
}

class frmLists : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmLists(QWidget* parent = nullptr);

    ui::FlexGrid* flxRecords;
    QPushButton* cmdOK;

    // Connects, fills the grid for gsListToShow and disconnects; a failed
    // read is shown, never taken for an empty list.
    // False when the list could not be read (told): not to be shown.
    bool Form_Activate();
    void LoadCategories();
    void LoadEmployees();
    void cmdOK_Click() { accept(); }

protected:
    void reject() override {}  // OK is the only way out

private:
    void SetHeadings(const QStringList& headings, const std::vector<double>& widthsInX);
};

// Shows the list window on "Categories" or "Employees" (gsListToShow set
// around it), as the category window's and the employee window's list
// buttons do; the employee window rebuilds a stale employee list first.
void ShowList(QWidget* parent, const QString& which);
