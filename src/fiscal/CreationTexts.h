#pragma once
// The texts of the fiscal-year creation: progress lines, questions and
// messages, each in the language of gblnEnglish.
#include <QString>
#include <QStringList>

namespace fiscal {

// The procedures of the creation run, in their order. Each names its
// progress text, its failure message and its line in "Errors.log".
enum class CreationStep {
    CreateFiscalYear,
    CreateOrganizations,
    CreateDepartments,
    CreateGroups,
    CreateEmployees,
    CreateCategories,
    CreateEntitlements,
    CreateCrossReferencing,
    UpdateApproval,
    ValidateNewFiscalYear,
};

QString ProcedureName(CreationStep step);

// "***  WAIT!...  ***", a line break and what the step is doing; the name is
// the new year's as typed.
QString ProgressText(CreationStep step, const QString& typedName);

struct CreationMessage {
    QString title;
    QString text;
};

// The message of a step whose database work failed.
CreationMessage StepFailedMessage(CreationStep step, const QString& typedName, long number,
                                  const QString& description);
// The lock could not be taken or written.
CreationMessage LockFailedMessage(long number, const QString& description);
// The free status could not be written; the creation was undone.
CreationMessage UnlockFailedMessage(long number, const QString& description);
// The creation could not be committed; it was undone.
CreationMessage CommitFailedMessage(long number, const QString& description);

// The integrity check: which count differed, what was found and expected.
enum class CountedRows { Organizations, Departments, Groups, Employees, Categories, Entitlements };
CreationMessage CountDiffersMessage(CountedRows rows, qint64 found, qint64 expected, const QString& typedName);

CreationMessage ConfirmationQuestion(const QString& typedName);
CreationMessage CompletedMessage(const QString& typedName);
// Only the administrator creates a year.
CreationMessage AdministratorOnlyMessage(const QString& administratorName);
// The displayed year is closed.
CreationMessage ClosedYearMessage(const QString& displayedYearName);
// Two years are open: the one that starts first must be closed.
CreationMessage TooManyOpenYearsMessage(const QString& oldestOpenYearName);
CreationMessage NameUsedMessage();
// The displayed year has no active employee to carry over.
CreationMessage NoEmployeeMessage();
// No organisation is kept: the new year would hold no employee, and nobody
// but the administrator could log in to it.
CreationMessage NoOrganizationMessage();
// A year starting on the new first day was created elsewhere meanwhile.
CreationMessage YearCreatedMeanwhileMessage(const QString& otherYearName, qint32 startDate);
// Entitlements the grid holds were changed, added or deactivated elsewhere
// since it was read: one "employee / category" line each.
CreationMessage EntitlementsMovedMessage(const QStringList& moved);

// "ddd dd-mmm-yyyy" with the names of the workstation's settings.
QString DisplayDate(qint32 dayNumber);

} // namespace fiscal
