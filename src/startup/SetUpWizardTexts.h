#pragma once
// Every caption and message of the set-up wizard, in the wizard's own
// language (true English, false French). Step 1 holds both languages.
#include <QString>
#include <QStringList>

namespace wizardtexts {

QString Pick(bool english, const char* englishText, const char* frenchText);

// Buttons.
QString PreviousCaption(bool english);
QString NextCaption(bool english);
QString CancelCaption(bool english);
QString FinishCaption(bool english);
QString BothLanguages(const char* englishText, const char* frenchText);  // "X / Y"
bool IsFinishCaption(const QString& caption);

// Step 1: both languages at once.
QString Step1Title();
QString Step1Description();
QString Step1Details();
QString EnglishOption();
QString FrenchOption();

// Steps 2 to 7 share one title.
QString StepTitle(bool english);

// Step 2.
QString Step2Description(bool english);
QString Step2Details(bool english, const QString& supportAddress);
QString NewAccessOption(bool english);
QString NewSqlOption(bool english);
QString ExistingAccessOption(bool english);
QString ExistingSqlOption(bool english);
QString InfoButton(bool english);
QString InfoTitle(bool english);
QString InfoNewAccess(bool english);
QString InfoNewSql(bool english);
QString InfoExistingAccess(bool english);
QString InfoExistingSql(bool english);

// Step 3 (the texts follow the database choice).
QString Step3Description(bool english, bool existing);
QString Step3Details(bool english, bool existing);
QString RelocateButton(bool english, bool existing);
QString LocationCaption(bool english);

// Terms step.
QString LicenseTitle(bool english);
QString Disclaimer(bool english);
QString AcceptOption(bool english);
QString RefuseOption(bool english);

// Fiscal-year step.
struct FiscalYearCaptions {
    QString description, details, name, startDate, endDate, day, month, year;
};
FiscalYearCaptions FiscalYearStep(bool english);

// Categories step: the four column heads are also the default names.
struct CategoryCaptions {
    QString description, details;
    QStringList heads;  // Vacation, Sick, Personal time, Doctor appointments
    QString userAssignedNames, standardEntitlement, entitlementVaries, noAnnualEntitlement, carryOver;
};
CategoryCaptions CategoriesStep(bool english);

// Administrator step.
struct AdministratorCaptions {
    QString description, details, familyName, firstName, phoneNumber, optional, username, cannotBeChanged,
        password;
};
AdministratorCaptions AdministratorStep(bool english);

// Messages: each a title and a text.
struct Message {
    QString title;
    QString text;
};
Message CancelQuestion(bool english);
// The question before a new database is written; dates as "dd-mmm-yyyy".
Message ConfirmQuestion(bool english, const QString& fiscalYearName, const QString& startDate,
                        const QString& endDate, const QString& firstName, const QString& familyName,
                        const QString& password);
Message EmptyDatabaseAtFinish(bool english, const QString& location);
Message InvalidStart(bool english);
// An hours box beyond the largest entitlement; a password the login
// could not receive.
Message HoursTooLarge(bool english);
Message PasswordNotTypeable(bool english);
Message CompletionMessage(bool english);
Message SetUpFailed(bool english, long number, const QString& description, const QString& supportAddress);
Message NameChangeRefused(bool english);
Message InvalidName(bool english);
Message SameFolder(bool english);
Message FileExists(bool english, const QString& chosenFile);
Message RelocationSuccessful(bool english);
Message RelocationFailed(bool english, long number, const QString& description);
Message OpenFailed(bool english, const QString& description, const QString& supportAddress);
Message DatabaseEmpty(bool english);
// The fiscal years could not be read because another workstation holds the
// database or it cannot be reached: not "empty", and worth another try.
Message FiscalYearsUnread(bool english, long number, const QString& description);
// A new database refused because the chosen file already holds data.
Message DatabaseHoldsData(bool english, const QString& location);
Message ConfigurationNotSaved(bool english, long number, const QString& description, const QString& supportAddress);

// Shows a message through the program's message box; its answer.
int ShowWizardMessage(const Message& message, int buttonSet, int picture);

// The file dialog of the location step.
QString RelocateDialogTitle(bool english, bool existing);

} // namespace wizardtexts
