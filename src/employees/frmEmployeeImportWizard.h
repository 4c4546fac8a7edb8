#pragma once
// The administrator's five-page wizard that imports one employee from an
// export file: the file (1), the review of the employee (2), where he will
// work (3), the category match (4) and the import (5). The wizard holds its
// connection from opening to closing; the import itself is
// RunEmployeeImport (EmployeeImport.h), one transaction.
#include "employees/EmployeeImport.h"
#include "employees/ExportFile.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;

class frmEmployeeImportWizard : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmEmployeeImportWizard(QWidget* parent = nullptr);

    QStackedWidget* pages;
    std::array<QWidget*, 5> fraStep{};
    std::array<QLabel*, 5> lblTitle{};
    QLabel *lblStep1_Details, *lblStep2_Description, *lblStep2_Details, *lblStep3_Description, *lblStep3_Details,
        *lblStep4_Description, *lblStep4_Details, *lblStep5_Details;
    // Page 2.
    QLineEdit *txtFamilyName, *txtFirstName, *txtID, *txtAddressLine1, *txtCity, *txtStateProvince, *txtCountry,
        *txtPostalCode, *txtHourlyRate, *txtPhoneHome, *txtPhoneWork, *txtDateOfBirth, *txtDateOfHire, *txtEMail;
    QLabel* lblWorkSchedule;
    std::array<QLabel*, 7> lblFirstHalf_Start{}, lblFirstHalf_End{}, lblSecondHalf_Start{}, lblSecondHalf_End{};
    std::array<QLabel*, 7> lblDailyTotal{};  // the hours of each day, for a schedule without times
    // Page 3.
    QListWidget *lstOrganization, *lstDepartment, *lstGroup;
    // Page 4.
    QTableWidget* flxCategories;
    QComboBox* cboCategories;
    QPushButton *cmdPrevious, *cmdNext, *cmdCancel;

    // The wizard's values; ResetVariables empties every one.
    int miStep = 1;
    bool mblnCancel = false;
    bool mblnCloseWizard = false;
    // Asked about an employee of the same names, the user chose to go on.
    bool mblnDuplicateAccepted = false;
    qint32 mlNewEmployee = 0;
    // An import whose commit lost its answer and whose arrival could not be
    // read: read back before the next run writes anything, and before
    // Cancel lets it go.
    lostanswer::Pending<employees::ImportSave> mPending;
    QString msImportFile;
    std::optional<exportfile::EmployeeExport> mImport;  // the file, once taken
    qint16 miOrganizationID = 0;
    qint32 mlDepartmentID = 0;
    qint32 mlGroupID = 0;
    employees::ImportCategories mLocal;         // the chooser's categories and the time banks
    std::vector<employees::MatchRow> mMatch;    // the grid's rows
    bool mblnGridLoaded = false;
    qint32 mlGridDepartment = 0;                // the department the grid was built for
    int miChooserRow = -1;                      // the grid row the chooser lies over

    // Refused at opening or import: not the administrator by his own row,
    // or his profile or the year does not allow it.
    std::function<void(bool notAdministrator)> refused;

    // Connects, checks the user, writes the captions and shows page 1;
    // false when the user may not import (the window then closes).
    bool Form_Load();
    void ShowStep_01();
    void ShowStep_02();
    void ShowStep_03();
    void ShowStep_04();
    void ShowStep_05();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdCancel_Click();
    void ResetVariables();

    void GetImportFile();
    // Reads a file whose name passed: page 2 and the values filled from a
    // complete file only; a refused one is shown and leaves nothing.
    void ReadImportFile(const QString& path);
    // The place's three lists; false (told, the lists empty) when another
    // workstation or the network stopped the read.
    bool LoadListBoxes();
    void lstOrganization_Click(int row);
    void lstDepartment_Click(int row);
    void lstGroup_Click(int row);
    void SetGrid();
    // The local categories; false (told, what was shown kept) when another
    // workstation or the network stopped the read.
    bool LoadCategories();
    void LoadGrid();
    void flxCategories_Click(int row);
    void cboCategories_Click(int index);
    void cboCategories_LostFocus();
    void AreCategoriesMatched();
    void ImportEmployee();
    void ChooseLocationAgain();

    // The names shown on page 2, first name first.
    QString EmployeeNames() const;
    employees::ReviewValues Review() const;
    // Whether the rate box holds a rate the employee window would take; a
    // file's rate beyond it is shown for correction: message, box selected.
    bool RateAccepted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void BuildPages();
    void ShowPage(int page);
    void FillReviewPage(const exportfile::EmployeeExport& data);
    void ClearReviewPage();
    void ShowDailyTotalsRow(bool shown);
    void FillGridRows();
    void HighlightItem(QListWidget* list, qint32 id);
    // False (told) when the check could not be made.
    bool DoesEmployeeAlreadyExist();
    void AskAboutDuplicate();
    void FillListBoxes();
    // The import as the wizard holds it now.
    employees::ImportSave SaveOfWizard() const;
    // What follows an import: its completion message with `note`, the
    // wizard closed.
    void Imported(const employees::ImportSave& done, const QString& note);
    bool closed_ = false;
};

namespace employees {
// Opens the wizard modally over `parent` (the main window's hook).
void ShowImportWizard(QWidget* parent, std::function<void(bool notAdministrator)> refused);
} // namespace employees
