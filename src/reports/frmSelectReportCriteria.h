#pragma once
// The criteria picker: one organisation, department, group or employee of
// a report or schedule, or several categories. Its caller sets one mode flag
// in the shared state, shows it modally and reads the answer; the lists are
// read through the caller's data control.
#include "reports/CategoryChoice.h"
#include "reports/CriteriaLists.h"

#include <QDialog>

class DataWindow;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class frmSelectReportCriteria : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectReportCriteria(QWidget* parent = nullptr);

    QFrame* Shape1;
    QLabel* lblInstructions;
    QListWidget* lstSingleSelection;
    QListWidget* lstMultipleSelection;
    QLabel* lblHidden;
    QFrame* fraSelectDeselectAll;
    QRadioButton* optSelectAll;
    QRadioButton* optDeselectAll;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void Form_Load();
    void LoadOrganizations();
    void LoadDepartments();
    void LoadGroups();
    void LoadEmployees();
    void LoadCategories();
    void lstSingleSelection_Click();
    void lstMultipleSelection_Click(QListWidgetItem* changed);
    void optSelectAll_Click();
    void optDeselectAll_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    qint32 selectedID() const { return mlSelectedID; }

    // Loads the picker and shows it modally.
    static void Ask(QWidget* parent = nullptr);

private:
    void LoadUnits(pickers::UnitList list, DataWindow* window, const char* englishCaption, const char* frenchCaption,
                   const char* englishInstructions, const char* frenchInstructions);
    void ReadFailed(const QString& errorText);
    void SetTick(QListWidgetItem* item, bool ticked);
    int TickedCount() const;

    qint32 mlSelectedID = 0;
    bool mblnBusy = false;
    pickers::CategoryMode categoryMode_ = pickers::CategoryMode::None;
    std::vector<pickers::ListItem> categories_;
};
