#pragma once
// The first-run set-up wizard: language, kind of database, its location,
// the terms, the first fiscal year, the four basic categories and the
// administrator. It writes the Configuration row (and, for a new database,
// its first content) and hands over to the start-up window.
#include "core/modCommon.h"
#include "startup/SetUpWizardInputs.h"

#include <QDialog>
#include <QSet>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmSetUpWizard : public QDialog {
    Q_OBJECT
public:
    explicit frmSetUpWizard(QWidget* parent = nullptr);

    // Form-level values.
    qint16 miStep = 0;
    modCommon::Flag mblnEnglish = 0;  // the wizard language: -1 English, 0 French
    QString msDatabaseLocation;       // the main database file
    QString msChosenFile;             // the file last chosen in the location step
    bool mblnDatabaseReached = false;
    bool mblnConfigurationSaved = false;
    qint32 mlStartDate = 0;
    qint32 mlEndDate = 0;
    bool mblnCheckBoxGuard = false;
    bool mblnUnloaded = false;  // finished and handed over to the start-up window

    // Buttons and step frames.
    QPushButton *cmdPrevious, *cmdNext, *cmdCancel;
    QFrame *fraStep1, *fraStep2, *fraStep3, *fraTermsAndConditions, *fraStep4, *fraStep5, *fraStep6;
    // Step 1.
    std::array<QLabel*, 6> lblTitle{};
    std::array<QLabel*, 6> imgStep{};
    QLabel *lblStep1_Description, *lblStep1_Details;
    QFrame* fraLanguage;
    QRadioButton *optEnglish, *optFrench;
    // Step 2.
    QLabel *lblStep2_Description, *lblStep2_Details;
    QFrame* fraDatabase;
    QRadioButton *optNewAccessDatabase, *optNewSQLDatabase, *optExistingAccessDatabase, *optExistingSQLDatabase;
    QPushButton *cmdInfo_NewAccess, *cmdInfo_NewSQL, *cmdInfo_ExistingAccess, *cmdInfo_ExistingSQL;
    // Step 3.
    QLabel *lblStep3_Description, *lblStep3_Details;
    QFrame *fraConfigureAccess, *fraConfigureSQL;
    QLabel *lblAccessDatabaseLocation, *lblDatabasePath;
    QPushButton* cmdRelocateDatabase;
    // Terms.
    QLabel* lblLicenseTitle;
    QPlainTextEdit* txtTermsAndConditions;
    QFrame* fraAcceptOrRefuse;
    QRadioButton *optAccept, *optRefuse;
    // Fiscal year.
    QLabel *lblStep4_Description, *lblStep4_Details, *lblFiscalYearName, *lblFiscalYearStartDate, *lblEndDate,
        *lblStartDay, *lblStartMonth, *lblStartYear, *lblEndDate_Display;
    QLineEdit* txtFiscalYearName;
    QComboBox *cboStartYear, *cboStartMonth, *cboStartDay;
    // Categories: Vacation, Sick, Personal time, Doctor appointments.
    struct CategoryControls {
        QLabel* head;
        QLineEdit *name, *hours, *minutes;
        QCheckBox *varies, *noEntitlement, *carryOver;
    };
    std::array<CategoryControls, 4> categories{};
    QLabel *lblStep5_Description, *lblStep5_Details, *lblUserAssignedNames, *lblStandardEntitlement,
        *lblEntitlementVaries, *lblNoAnnualEntitlement, *lblCarryOver;
    // Administrator.
    QLabel *lblStep6_Description, *lblStep6_Details, *lblAdminFamilyName, *lblAdminFirstName, *lblAdminPhoneNumber,
        *lblOptional, *lblAdminUsername, *lblCannotBeChanged, *lblAdminPassword;
    QLineEdit *txtAdminFamilyName, *txtAdminFirstName, *txtAdminPhoneNumber, *txtAdminUsername, *txtAdminPassword;

    void Form_Load();
    void ShowStep_01();
    void ShowStep_02();
    void ShowStep_03();
    void ShowTemsAndConditions();
    void ShowStep_04();
    void ShowStep_05();
    void ShowStep_06();

    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdCancel_Click();
    void cmdRelocateDatabase_Click();

    // Focus leaving the boxes that correct or compute on leaving.
    void StartDate_LostFocus(QComboBox* box);
    void Minutes_LostFocus(int category);
    void txtAdminPassword_LostFocus();

    void Configure_Access();
    void NetworkInstallationCompleted();
    void RelocateDatabase();
    void ConnectToExistingDatabase();

    // Whether a step frame is the one in view.
    static bool IsInView(const QFrame* frame);
    // The categories step as its boxes hold it.
    std::array<wizardinputs::CategoryInput, 4> CategoryInputs() const;

signals:
    void unloaded();

protected:
    // Escape and closing the window take the Cancel road, on every step.
    void reject() override { cmdCancel_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildStep1();
    void buildStep2();
    void buildStep3();
    void buildTerms();
    void buildStep4();
    void buildStep5();
    void buildStep6();
    QFrame* stepFrame(const char* name);
    void connectHandlers();

    bool english() const { return mblnEnglish == -1; }
    void bringIn(QFrame* shown, std::initializer_list<QFrame*> hidden);
    void languageChosen(bool english);
    void showInfo(const QString& text);
    void fiscalYearRule(bool nonZeroForm);
    void startDateComputed(QComboBox* box);
    void startDateTyped(QComboBox* box);
    void timeChanged(int category);
    void checkBoxClicked(int category, bool variesBox);
    void categoriesRule();
    void administratorRule();
    void lockWindow(bool locked);
    void handOver();

    // Gives the database's identity back to the file this run started from
    // when a copy of it holds it and is not `configured` (the database the
    // run leaves configured; empty when cancelled).
    void ReturnCarriedIdentity(const QString& configured);

    // Copies this run made by relocating the new database: the only files
    // Cancel may remove.
    QSet<QString> createdCopies_;
    // The file the database was at as this run started, and the copy of it
    // that holds its identity now (empty: none does).
    QString identityOrigin_;
    QString identityHolder_;
};
