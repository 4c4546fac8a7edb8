#pragma once
// The categories of attendance of the displayed year: names, code, colour,
// entitlement type, flags and the departments that use each one. Add,
// Modify and Deactivate are two-click buttons; each data operation
// connects at its start and disconnects at its end.
#include "core/LostAnswer.h"
#include "structure/CategoryStore.h"
#include "structure/NameInUse.h"
#include "structure/UnitAccess.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmCategories : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmCategories(QWidget* parent = nullptr);

    quint32 mlColorCode = 0;

    QLabel* lblEnglishName;
    QLineEdit* txtEnglishName;
    QLabel* lblFrenchName;
    QLineEdit* txtFrenchName;
    QComboBox* cboRecords;
    QLabel* lblCategoryCode;
    QLineEdit* txtCategoryCode;
    QPushButton* cmdColorAssigned;
    QLabel* lblColorAssigned;
    QLabel* lblFiscalYear;
    QLineEdit* txtFiscalYear;
    QTabWidget* sstCategories;
    QLabel* lblAnnualEntitlement;
    QRadioButton* optStandardEntitlement;
    QLabel* lblStandardEntitlement;
    QRadioButton* optEntitlementVaries;
    QLabel* lblEntitlementVaries;
    QRadioButton* optNoAnnualEntitlement;
    QLabel* lblNoAnnualEntitlement;
    QLabel* lblAnnualEntitlement_Hours;
    QLineEdit* txtAnnualEntitlement_Hours;
    QLabel* lblAnnualEntitlement_Minutes;
    QLineEdit* txtAnnualEntitlement_Minutes;
    QCheckBox* chkConstitutesAnAbsence;
    QCheckBox* chkHiddenCategory;
    QCheckBox* chkCarryOver;
    QCheckBox* chkCategoryIsPublic;
    QPlainTextEdit* txtProgress;
    QLabel* lblUserDepartments;
    QListWidget* lstUserDepartments;
    QRadioButton* optSelectAll;
    QRadioButton* optDeselectAll;
    QPushButton* cmdAdd;
    QPushButton* cmdModify;
    QPushButton* cmdDeactivate;
    QPushButton* cmdQuit;
    QPushButton* cmdCancelOperation;
    QPushButton* cmdListRecords;

    // False (after the refusal) when the user may not keep categories of
    // the displayed year, or (told) when its departments could not be read;
    // the window is then not shown.
    bool Form_Load();
    // False when the categories could not be read (told): not to be shown.
    bool Form_Activate();
    void LoadCaptions();
    // False when the read failed (told): the list is left empty.
    bool LoadRecords();
    void LoadActiveRecords() { LoadRecords(); }
    bool LoadDepartments();
    void ResetVariables();
    void ValidateRecord();

    void cmdAdd_Click();
    void cmdModify_Click();
    void cmdDeactivate_Click();
    void cboRecords_Click(int index);
    void cmdCancelOperation_Click();
    void cmdQuit_Click();
    void cmdColorAssigned_Click();
    void cmdListRecords_Click();
    void chkConstitutesAnAbsence_Click();
    void chkCarryOver_Click();
    void chkCategoryIsPublic_Click();
    void optStandardEntitlement_Click();
    void optEntitlementVaries_Click();
    void optNoAnnualEntitlement_Click();
    void optSelectAll_Click();
    void optDeselectAll_Click();
    void txtAnnualEntitlement_Minutes_LostFocus();

    // A category was added, modified or deactivated: the main window
    // reloads its category filter and legend when this window has closed.
    bool mblnReloadCategories = false;

    bool mblnRecordValidated = false;
    qint32 mlRecordID = 0;
    bool mblnExitSub = false;
    QString msOriginalName;
    bool mblnDeactivating = false;
    categories::ShownCategory mShown;  // the category as it was shown
    // A category picked, as read whole from the database.
    struct PickedCategory;

    // One save of the window: what it writes, to tell the same save pressed
    // again from a change made since.
    struct Save {
        enum class Kind { Add, Modify, Deactivate } kind = Kind::Add;
        qint32 recordId = 0;
        categories::CategoryInput input;
        bool operator==(const Save&) const = default;
    };

protected:
    void reject() override {}  // Close is the only way out
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetColourBox(quint32 colour);
    quint32 ColourBox() const;
    void ChooseOption(QRadioButton* option);  // nullptr: none
    void TickAllDepartments(bool ticked);
    // The category picked, read whole: shown with its department ticks
    // (`used`, by row of the list); or, when a read of it failed, none
    // shown and nothing to save, back at the choice of a category.
    void ShowPicked(qint32 id, const PickedCategory& picked);
    void ShowNoCategory();
    void ClearShownCategory();
    void SelectUserDepartments(const std::vector<bool>& used);
    void EnableForKind();
    categories::CategoryInput CollectInput() const;
    QString ConfirmationText(bool adding) const;
    categories::Author Author() const;
    bool StillAllowed();
    void ShowProgress(bool on);
    void ChangedElsewhere();
    // The year was closed at another workstation: nothing was written.
    void YearClosedMeanwhile(const structure::AccessDenied& denied);
    // The window's name test, asked again inside the add or modify write.
    structure::NameCheck NamesCheck(const categories::CategoryInput& in) const;
    void NameTakenMeanwhile(const structure::NameInUse& taken);
    // A modification or deactivation once the database is let go: refused
    // when the row changed meanwhile, otherwise `completed` is shown.
    void AfterWrite(categories::WriteResult result, const QString& completed);
    void SaveAdd();
    void SaveModify();
    void SaveDeactivate();
    // The add's last steps: the reminder of the next year for the category
    // `added` and the notice, with what reading back found after a lost
    // answer (`note`).
    void AfterAdd(const categories::CategoryInput& added, const QString& note);
    // What follows the save `kept` once it is found saved.
    void AfterKeptSave(const Save& kept, const QString& note);
    // Before `save` writes: the earlier save whose outcome was not known is
    // read back; true when nothing may be written now (told here, after
    // what follows that save ran when it was found saved).
    bool SettleEarlierSave(const Save& save);
    // Before the window lets the kept save go: read back and done with;
    // true when it was found saved (what follows it ran, the window idle).
    bool SettleKeptSave();
    // After a write threw `e`: a lost answer read back as saved runs
    // `completed` with its note; anything else is told (with `intro`), and a
    // save not known is kept for the next press. True when it was saved.
    bool LostOrFailed(const dao::DaoError& e, const Save& save, const QString& intro,
                      const std::function<void(const QString& note)>& completed);
    lostanswer::Pending<Save> mPending;
    QButtonGroup* entitlementOptions;
};

// Opens the category window over `parent` modally; true when a category
// was added, modified or deactivated (the main window then reloads its
// filter and legend).
bool ShowCategoriesWindow(QWidget* parent);
