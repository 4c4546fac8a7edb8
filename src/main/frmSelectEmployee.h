#pragma once
// The employee selector: four lists (organisations, departments, groups,
// employees) bounded by the user's read rights, in one of three modes: the
// calendar's selection, the employee to modify, the employee to export.
#include "main/EmployeeSelectorData.h"
#include "ui/DataWindow.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class frmSelectEmployee : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmSelectEmployee(QWidget* parent = nullptr);

    // The callers' mode flags, set before the dialog is shown; the calendar
    // mode wins over the modify mode, the modify mode over the export mode
    // (gblnSelectEmployeeToExport).
    static inline bool mblnSelectingEmployeeRecord = false;
    static inline bool mblnModifyingEmployeeRecord = false;

    QLabel* lblInstructions;
    QLabel* lblOrganizations;
    QLabel* lblDepartments;
    QLabel* lblGroups;
    QLabel* lblEmployees;
    QListWidget* lstOrganizations;
    QListWidget* lstDepartments;
    QListWidget* lstGroups;
    QListWidget* lstEmployees;
    QPushButton* cmdSelect;
    QPushButton* cmdQuit;

    // What Select hands back (the dialog is then accepted): the chosen
    // employee (0 = none) and his name "First Family", and in the calendar
    // mode the caption of the new selection; the selection globals are
    // written by the dialog itself.
    qint32 mlChosenEmployee = 0;
    QString msChosenEmployee;
    QString msSelectionCaption;
    bool mblnReloadCalendar = false;

    void Load();
    void LoadCaptions();
    void LoadListBoxes();
    void ReloadEmployees();
    void lstOrganizations_Click();
    void lstDepartments_Click();
    void lstGroups_Click();
    void lstEmployees_Click();
    void cmdSelect_Click();
    void cmdQuit_Click();

    enum class Mode { Calendar, Modify, Export };
    static Mode CurrentMode();

    selector::Working working() const { return w_; }

private:
    enum class Unit { Organization, Department, Group };
    void UnitClicked(Unit unit, QListWidget* list);
    // Marks the entry whose id is `id` (searching from the first entry);
    // 0 clears every mark when `clearOnZero`; a missing id leaves the list.
    void Highlight(QListWidget* list, qint32 id, bool clearOnZero);
    void Fill(QListWidget* list, const std::vector<selector::Entry>& entries);
    QString HighlightedText(QListWidget* list) const;

    selector::Working w_;
    QString msEmployee;
    bool mblnExitSub = false;
};
