#pragma once
// The eight-step wizard in which the administrator prepares the next fiscal
// year: its name, the organisations, departments, groups, employees and
// categories to carry over, the entitlements to reproduce, and a summary
// whose FINISH runs the creation. What it reads and computes lives in
// WizardLists and WizardEntitlements; the creation in FiscalYearCreation.
#include "core/LostAnswer.h"
#include "core/modCommon.h"
#include "fiscal/CreationOrder.h"
#include "fiscal/FiscalYearReports.h"
#include "fiscal/WizardEntitlements.h"
#include "fiscal/WizardLists.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class FlexGrid;
}

class frmFiscalYearWizard : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmFiscalYearWizard(QWidget* parent = nullptr);

    // Step counter and admission.
    qint16 miStep = 0;
    modCommon::Flag mblnNewYearAllowed = 0;
    modCommon::Flag mblnCreationRefused = 0;
    modCommon::Flag mblnIgnoreEvents = 0;
    qint32 mlNewYearStartDate = 0;
    qint32 mlNewYearEndDate = 0;
    // Reload flags of the lists and the grid.
    modCommon::Flag mblnReloadDepartments = 0;
    modCommon::Flag mblnReloadGroups = 0;
    modCommon::Flag mblnReloadEmployeeList = 0;
    modCommon::Flag mblnReloadEntitlements = 0;
    modCommon::Flag mblnLoadCategories = 0;
    modCommon::Flag mblnEntitlementsModified = 0;
    // The unticked items of the five lists, every one of them.
    fiscal::Exclusions excluded;
    // The grid's editors.
    qint16 miEditedRow = 0;
    qint16 miEditedColumn = 0;
    modCommon::Flag mblnEditorChanged = 0;
    QString msEditorTextOnFocus;
    float msngEntitlementOnOpen = 0;
    // What the summary announced.
    qint16 miExpectedOrganizations = 0;
    qint32 mlExpectedDepartments = 0;
    qint32 mlExpectedGroups = 0;
    qint32 mlExpectedEmployees = 0;
    qint32 mlExpectedCategories = 0;

    std::array<QFrame*, 8> fraStep{};
    std::array<QLabel*, 8> lblTitle{}, lblDescription{}, lblDetails{}, imgStep{};
    QLabel *lblFiscalYearName, *lblStartDate, *lblStartDate_Display, *lblEndDate, *lblEndDate_Display;
    QLineEdit* txtFiscalYearName;
    QListWidget *lstOrganizations, *lstDepartments, *lstGroups, *lstEmployees, *lstCategories;
    ui::FlexGrid* flxEntitlements;
    QLineEdit *txtEntitlement_Hours, *txtEntitlement_Minutes;
    QPlainTextEdit *txtSummary, *txtProgress;
    QPushButton *cmdPrintReport, *cmdPrevious, *cmdNext, *cmdCancel;

    void Form_Load();
    // The admission at the first activation; false when it refused, the
    // window then being closed.
    bool Form_Activate();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdCancel_Click();
    void ResetVariables();

    // The grid and its editors.
    void flxEntitlements_Click(int row, int col);
    void flxEntitlements_Scroll();
    void EditorKey(int key);  // Escape, Up or Down in an editor
    // What FINISH hands the creation.
    fiscal::CreationOrder CreationOrderOfChoices() const;
    // The preparation report of step 8, from the lists and the grid.
    void cmdPrintReport_Click();
    fiscal::PreparationReport PreparationReportOfChoices() const;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    void LoadCaptions();
    void ShowStep(int step);
    void SetGrid();
    void SetUpEditors();
    // The work rows in grid order, with the hours of the rows edited in red.
    std::vector<fiscal::EntitlementWorkRow> GridEntitlements() const;
    bool LoadStepList(int step);
    bool LoadEntitlements();
    bool WriteSummary();
    void GenerateNewFiscalYear();
    void ListClicked(QListWidget* list);
    void NextFollowsOrganizations();
    void WriteBackEditedRow();
    void HideEditors();
    void SetBusy(bool busy);
    bool ShowReadError(const std::function<void()>& read);
    QListWidget* listOfStep(int step) const;

    std::vector<fiscal::GridRow> workRows_;  // grid row r holds workRows_[column 5 of r]
    dao::ChangeMark entitlementsReadAt_;     // taken as the grid was read
    bool busy_ = false;
    // A creation whose answer was lost and could not be read back: read
    // back before FINISH writes again and before the wizard goes.
    struct KeptCreation {
        qint16 year = 0;
        fiscal::CreationOrder order;
        // The same choices: name, days, ticked items and entitlements.
        bool operator==(const KeptCreation& other) const;
    };
    lostanswer::Pending<KeptCreation> pending_;
    void CreationFoundMade(const KeptCreation& kept, const QString& note);
};

namespace fiscal {
// The main window's command: the wizard, modal, when it admits the
// creation. Returns the dialog's result.
int ShowFiscalYearWizard(QWidget* parent);
}
