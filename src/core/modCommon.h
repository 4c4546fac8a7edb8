#pragma once
// The shared run-time state: one copy of every value, read and written by
// name from every window. Flags hold -1 (true) and 0 (false); the 25 rights
// hold the 0 or 1 of their Employees column. Weekday arrays run 0 (Sunday)
// to 7 (never used); day arrays run 0 to 366 by offset from the first day of
// the displayed fiscal year. Procedures of the shared module are declared in
// the headers of their own subject (Logs.h, MessageBox.h, ...).
#include "db/Dao.h"

#include <QString>
#include <array>
#include <memory>

namespace mail {
class MailObject;
}

namespace modCommon {

using Flag = qint16;
using Int16 = qint16;
using Int32 = qint32;
using DayNumber = qint32;
using Single = float;
using Text = QString;
using DayNumbers = std::array<qint32, 367>;
using DayTexts = std::array<QString, 367>;
using WeekSingles = std::array<float, 8>;
using WeekFlags = std::array<qint16, 8>;
using WeekInt16 = std::array<qint16, 8>;
using CategoryIds = std::array<qint32, 501>;
// An object of the SMTP mail transport (relay, mail item; SmtpMailer.h);
// empty = none.
using AutomationObject = std::shared_ptr<mail::MailObject>;

// Every value with its type; all start at 0, empty text, or empty object.
#define MODCOMMON_VALUES(X)                                                                        \
    /* A. Configuration and connection */                                                          \
    X(Flag, gblnEnglish) X(Flag, gblnSQLServer) X(Text, gsSQLServerAddress) X(Text, gsSQLUsername) \
    X(Text, gsSQLPassword) X(Text, gsDatabasePath) X(Text, gsDatabaseName)                         \
    X(Flag, gblnRestartRequired) X(dao::Workspace, gwsWorkspace) X(dao::Database, gdbDatabase)     \
    /* the main database file this run opened in gsDatabasePath, by its exact name */            \
    X(Text, gsMainDatabaseFile)                                                                    \
    /* B. The logged-in user */                                                                    \
    X(Text, gsUserName) X(Int32, glUserID) X(Text, gsUserFullName) X(Int32, glUserApprover)        \
    X(Int16, giUserOrganization) X(Int32, glUserDepartment) X(Int32, glUserGroup)                  \
    X(Int16, giTimeOutSeconds) X(Flag, gblnShowInstructions) X(Text, gsAdministratorName)          \
    /* the Employees row whose LoggedIn the last login stamped, and the moment it wrote */        \
    X(Int32, glLoggedInRecordID) X(double, gdLoggedInMoment)                                       \
    X(Int16, giAccessToRestrictedCategory) X(Int16, giIsAuthorizedToApprove)                       \
    X(Int16, giGroupLevelRead) X(Int16, giGroupLevelCreate) X(Int16, giGroupLevelModify)           \
    X(Int16, giDepartmentLevelRead) X(Int16, giDepartmentLevelCreate)                              \
    X(Int16, giDepartmentLevelModify) X(Int16, giOrganizationLevelRead)                            \
    X(Int16, giOrganizationLevelCreate) X(Int16, giOrganizationLevelModify)                        \
    X(Int16, giGlobalLevelRead) X(Int16, giGlobalLevelCreate) X(Int16, giGlobalLevelModify)        \
    X(Int16, giSelfLevelRead) X(Int16, giSelfLevelCreate) X(Int16, giSelfLevelModify)              \
    X(Int16, giAccessToOrganizationsModule) X(Int16, giAccessToDepartmentsModule)                  \
    X(Int16, giAccessToGroupsModule) X(Int16, giAccessToCategoriesModule)                          \
    X(Int16, giAccessToEntitlementsModule) X(Int16, giAccessToEmployeesModule)                     \
    X(Int16, giCanGenerateReports) X(Int16, giCanViewComments)                                     \
    /* C. The displayed fiscal year */                                                             \
    X(Int16, giFiscalYear) X(Text, gsFiscalYear) X(DayNumber, glFiscalYearStartDate)               \
    X(DayNumber, glFiscalYearEndDate) X(DayNumber, glFiscalYearClosedDate)                         \
    X(Int16, giPreviousFiscalYear) X(Text, gsPreviousFiscalYear) X(Int16, giNextFiscalYear)        \
    X(Text, gsNextFiscalYear)                                                                      \
    /* D. Statutory holidays of the displayed year */                                              \
    X(DayNumbers, glHolidayDates) X(DayTexts, gsHolidayNames)                                      \
    /* E. The calendar selection and the shown employee */                                         \
    X(Int32, glEmployee) X(Int16, giOrganization) X(Int32, glDepartment) X(Int32, glGroup)         \
    X(DayNumber, glCurrentDate) X(Flag, gblnShowApproved) X(Int32, glCategory)                     \
    X(Int16, giTimeBankRelated) X(WeekSingles, gsngShownFirstHalfStart)                            \
    X(WeekSingles, gsngShownFirstHalfEnd) X(WeekSingles, gsngShownSecondHalfStart)                 \
    X(WeekSingles, gsngShownSecondHalfEnd) X(WeekSingles, gsngShownHoursWorked)                    \
    /* whose schedule the Shown arrays hold: 0 when none was read whole */                        \
    X(Flag, gblnShownHasSchedule) X(Int32, glShownScheduleOf)                                      \
    /* F. The employee being edited */                                                             \
    X(WeekSingles, gsngFirstHalfStart) X(WeekSingles, gsngFirstHalfEnd)                            \
    X(WeekSingles, gsngSecondHalfStart) X(WeekSingles, gsngSecondHalfEnd)                          \
    X(WeekSingles, gsngHoursWorked) X(WeekFlags, gblnHoursTyped) X(Single, gsngHoursWorkedDaily)   \
    /* G. The hand-over from the calendar to the attendance dialog */                              \
    X(DayNumbers, glMarkedDates) X(DayNumbers, glSelectedDates) X(Flag, gblnCreateMode)            \
    X(Flag, gblnModifyMode) X(Flag, gblnSubmitMode) X(Flag, gblnRemoveMode)                        \
    X(Flag, gblnLockEmployee) X(Text, gsTimeClaimedCategory)                                       \
    /* H. Message-box registers */                                                                 \
    X(Text, gsMessageText) X(Text, gsMessageTitle) X(Int16, giMessageButtons)                      \
    X(Int16, giMessageResult) X(Flag, gblnMessageInputLine) X(Text, gsMessageInput)                \
    X(Text, gsMessagePicture) X(Int16, giMessageButtonCount) X(Int16, giMessageDefaultButton)      \
    X(Text, gsButtonCaption1) X(Text, gsButtonCaption2) X(Text, gsButtonCaption3)                  \
    X(Text, gsButtonCaption4) X(Flag, gblnOutlineMessage) X(Flag, gblnCentreMessageBox)            \
    X(Flag, gblnModalMessageBox) X(Flag, gblnShowStopAsking) X(Flag, gblnStopAsking)               \
    /* I. Time-conversion registers */                                                             \
    X(Single, gsngHours) X(Single, gsngMinutes) X(Int16, giDays) X(Single, gsngDecimalHours)       \
    X(Text, gsTimeText) X(Flag, gblnShowDays)                                                      \
    /* J. Report and schedule hand-over */                                                         \
    X(Text, gsReportCommand) X(Text, gsReportFileName) X(Flag, gblnSelectOrganization)             \
    X(Flag, gblnSelectDepartment) X(Flag, gblnSelectGroup) X(Flag, gblnSelectEmployee)             \
    X(Flag, gblnSelectCategories) X(Flag, gblnSelectRequestCategories)                             \
    X(Text, gsSelectedCategories) X(Text, gsSelectedCategoryNames) X(Flag, gblnWeeklyVariance) X(Flag, gblnHourlyRateDate)          \
    X(DayNumber, glHourlyRateDate) X(Flag, gblnScheduleChangeDate) X(DayNumber, glEffectiveDate)   \
    X(Text, gsScheduleType) X(Flag, gblnScheduleOrganization) X(Flag, gblnScheduleDepartment)      \
    X(Flag, gblnScheduleGroup) X(Flag, gblnScheduleCategories) X(CategoryIds, glSelectedCategories)\
    X(WeekInt16, giSelectedWeekdays) X(Text, gsListToShow) X(Flag, gblnSelectEmployeeToExport)     \
    /* K. Upload settings and the page address */                                                  \
    X(Text, gsUploadAddress) X(Text, gsUploadUsername) X(Text, gsUploadPassword)                   \
    X(Text, gsUploadFolder) X(Text, gsUploadURL) X(Text, gsWebAddress)                             \
    /* L. Mail state */                                                                            \
    X(Flag, gblnUseMailComponent) X(Int16, giMailerSetupState) X(Int32, glMAPISession)             \
    X(AutomationObject, gvOutlook) X(AutomationObject, gvOutlookNamespace)                         \
    X(AutomationObject, gvOutlookMailItem) X(AutomationObject, gvMailItem)                         \
    /* M. Results of the name and HTML text procedures */                                          \
    X(Text, gsCapitalizedName) X(Text, gsHTMLText)

#define MODCOMMON_DECLARE(type, name) inline type name{};
MODCOMMON_VALUES(MODCOMMON_DECLARE)
#undef MODCOMMON_DECLARE

// Puts every value back to its start value (program start; tests).
void ResetState();

// The 25 rights values, in their fixed order, with their Employees columns.
struct RightValue {
    const char* column;
    Int16* value;
};
const std::array<RightValue, 25>& Rights();

} // namespace modCommon
