// Loading one employee's row into the window for a modification or a
// deactivation, with its two refusals and its error path.
#include "employees/frmEmployees.h"
#include "db/ResumeNext.h"

#include "core/Environment.h"
#include "core/Logs.h"
#include "core/modCommon.h"
#include "employees/EmployeeChecks.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalBlocker>

using namespace modCommon;
using employees::HalfBox;
using employees::Level;
using employees::Privilege;
using employees::Strength;

namespace {

const QString kLoadQuery = QStringLiteral("SELECT * FROM Employees WHERE RecordID = ?");

void showDate(qint32 day, QComboBox* year, QComboBox* month, QComboBox* dayBox) {
    if (day <= 0) return;
    const QDate date = dateFromDayNumber(day);
    year->setEditText(QString::number(date.year()));
    month->setEditText(QString::number(date.month()));
    dayBox->setEditText(QString::number(date.day()));
}

void selectCombo(QComboBox* combo, qint32 id) {
    const QSignalBlocker block(combo);
    const int index = combo->findData(id);
    if (index >= 0) combo->setCurrentIndex(index);
}

} // namespace

void frmEmployees::LoadEmployeeRecord() {
    QString sql = kLoadQuery;
    ConnectToDatabase();
    gblnShowDays = 0;
    try {
        datAbsence.setRecordSource(sql, {mlRecordID});
        datAbsence.Refresh();
        dao::Recordset& row = datAbsence.recordset();
        row.MoveFirst();
        const employees::EmployeeRecord r = employees::RecordFromRow(row);
        mLoadedRecord = r;
        if (r.DeactivatedDate > 0 && mblnDeactivating == -1) {
            ShowMessage(Tr("UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
                        Tr("The selected employee record is already inactive!",
                           "L'employé(e) que vous venez de sélectionner est déjà inactif(ve)!"),
                        0, 0);
            cmdCancelOperation_Click();
            DisconnectFromDatabase();
            return;
        }
        ShowLoadedRecord(r);
        if (mlDeactivatedDate < 1) {
            DisconnectFromDatabase();
            LoadApprovedBy();
            if (!approversRead_) {
                // Told: an employee read without his approvers is not held.
                cmdCancelOperation_Click();
                return;
            }
            ConnectToDatabase();
            ShowLoadedApprovers(sql);
            DisconnectFromDatabase();
            return;
        }
        ShowDeactivatedRefusal(mlDeactivatedDate, r.DeactivatedBy.trimmed());
        cmdCancelOperation_Click();
        DisconnectFromDatabase();
    } catch (const dao::DaoError& e) {
        LoadFailed(e, sql);
    }
}

void frmEmployees::ShowEmployeeAgain() {
    // The loader leaves a control as it finds it where the row holds 0 or
    // nothing: from the values of the first showing, a save would write
    // back what another workstation has emptied since.
    const qint32 employee = mlRecordID;
    if (employee < 1) return;  // no employee shown: nothing to show again
    ReturnToIdle();
    BeginModify();
    mlRecordID = employee;
    LoadEmployeeRecord();
    if (mlRecordID < 1) return;  // refused or failed: idle again
    EmployeeLoadedForModify();
    ShowState();
    ApplyGrantRule();
}

void frmEmployees::ShowDeactivatedRefusal(qint32 deactivatedDate, const QString& deactivatedBy) {
    const QLocale locale(gblnEnglish == -1 ? QLocale::English : QLocale::French);
    ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                txtFirstName->text() + QLatin1Char(' ') + txtName->text() +
                    Tr(" was deactivated on ", " a été désactivé(e) le ") +
                    locale.toString(dateFromDayNumber(deactivatedDate), QStringLiteral("ddd dd-MMM-yyyy")) +
                    Tr(" by ", " par ") + deactivatedBy + Tr("! ", "!"),
                0, 0);
}

void frmEmployees::ShowLoadedRecord(const employees::EmployeeRecord& r) {
    employees::ExitSubGuard guard(mblnExitSub);
    const std::pair<QLineEdit*, const QString*> texts[] = {
        {txtName, &r.FamilyName},         {txtFirstName, &r.FirstName}, {txtEmployeeID, &r.EmployeeID},
        {txtAddressLine1, &r.AddressLine1}, {txtPostalCode, &r.AddressLine2}, {txtCity, &r.City},
        {txtStateProvince, &r.ProvinceState}, {txtPhoneHome, &r.PhoneHome}, {txtPhoneWork, &r.PhoneOffice},
        {txtCountry, &r.Country},         {txtEMail, &r.EMailAddress}};
    for (const auto& [box, value] : texts) box->setText(value->trimmed());
    txtHourlyRate->setText(employees::TwoDecimals(r.HourlyRate));
    msngHourlyRate = float(r.HourlyRate);
    mStoredHourlyRate = r.HourlyRate;
    txtComment->setPlainText(r.Comment.trimmed());
    // The older login column stands in for a login name never set.
    txtUserName->setText(r.LoginID.trimmed().isEmpty() ? r.Username.trimmed() : r.LoginID.trimmed());
    // The password never reaches the box: its digest stays beside it.
    msStoredPassword = r.Password.trimmed();
    txtPassword->clear();
    showDate(r.DateOfBirth, cboBirthYear, cboBirthMonth, cboBirthDay);
    showDate(r.DateOfHire, cboHireYear, cboHireMonth, cboHireDay);
    showDate(r.DeactivatedDate, cboDeactivatedYear, cboDeactivatedMonth, cboDeactivatedDay);
    if (r.DeactivatedDate > 0) mlDeactivatedDate = r.DeactivatedDate;
    ShowUnitsApproversAndWeek(r, false);
    // The stored profile stands as it is, and is kept for the grant rule.
    mStoredProfile = r.profile;
    ShowProfile(r.profile);
}

void frmEmployees::ShowUnitsApproversAndWeek(const employees::EmployeeRecord& r, bool totalsTyped) {
    // The units are the row's, none included: an employee without a group
    // never takes the single group the idle state highlighted. Other values
    // of 0 leave their control as the idle state left it.
    employees::ExitSubGuard guard(mblnExitSub);
    auto place = [](employees::UnitList& list, qint64 id) {
        if (id == 0 || !list.highlight(id)) list.selected = -1;
    };
    place(organizations, miOrganization = r.OrganizationID);
    place(departments, mlDepartment = r.DepartmentID);
    place(groups, mlGroup = r.GroupID);
    if (r.HoursWorkedDaily > 0) gsngHoursWorkedDaily = r.HoursWorkedDaily;
    if (r.AttendanceApprovedBy_Main > 0) mlApprovalBy_FirstLevel = r.AttendanceApprovedBy_Main;
    if (r.AttendanceApprovedBy_Backup > 0) mlApprovalBy_SecondLevel = r.AttendanceApprovedBy_Backup;
    for (size_t d = 0; d < 7; ++d) {
        for (HalfBox box : {HalfBox::FirstHalfStart, HalfBox::FirstHalfEnd, HalfBox::SecondHalfStart,
                            HalfBox::SecondHalfEnd})
            if (r.HalfTimes[d][size_t(box)] > 0) employees::WorkScheduleEditor::Time(int(d), box) = r.HalfTimes[d][size_t(box)];
        if (r.HoursWorked[d] != 0) {
            gsngHoursWorked[d] = r.HoursWorked[d];
            // A stored total its times do not give was typed: the validation
            // must not recalculate it (a schedule of daily totals alone).
            if (totalsTyped || r.HoursWorked[d] != employees::TimesSpan(int(d))) gblnHoursTyped[d] = -1;
        }
        schedule.ShowStoredDay(int(d));
        ShowScheduleDay(int(d));
    }
}

void frmEmployees::ShowLoadedApprovers(QString& sql) {
    employees::ExitSubGuard guard(mblnExitSub);
    const std::pair<QComboBox*, qint32> approvers[] = {{cboApprovedBy_FirstLevel, mlApprovalBy_FirstLevel},
                                                        {cboApprovedBy_SecondLevel, mlApprovalBy_SecondLevel}};
    for (const auto& [combo, id] : approvers) {
        if (id == 0) continue;
        selectCombo(combo, id);
        if (!combo->currentText().isEmpty()) continue;
        // Not among the candidates: the name as stored, the id kept.
        sql = QStringLiteral("SELECT FamilyName, FirstName FROM Employees WHERE RecordID = ?");
        dao::Recordset names = datAbsence.database().OpenRecordset(sql, {id});
        if (names.isEOF()) continue;
        const QSignalBlocker block(combo);
        combo->setEditText(names.Fields(QStringLiteral("FamilyName")).toString() + QStringLiteral(", ") +
                           names.Fields(QStringLiteral("FirstName")).toString());
    }
}

void frmEmployees::LoadFailed(const dao::DaoError& error, const QString& sql) {
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                Tr("The following error has occurred as the selected record was being retrieved:",
                   "L'erreur suivante est survenue au moment où l'enregistrement sélectionné était recherché:") +
                    QStringLiteral("\r\n\r\n") + WithReadBusyNotice(error.text(), error.number()) +
                    QStringLiteral("\r\n\r\n") +
                    Tr("Please try again and if the problem persists, contact your system administrator.",
                       "Veuillez essayer à nouveau et si le problème persiste, contactez votre administrateur du "
                       "système."),
                0, 0);
    ResumeNext().PassOver([&] {
        LogError(error.number(), error.description(), QStringLiteral("frmEmployees"),
                 gblnSQLServer == -1 ? QStringLiteral("LoadEmployeeRecord_SQL") : QStringLiteral("LoadEmployeeRecord_ACCESS"),
                 sql.left(7000), CurrentMoment());
    });
    DisconnectPassingOver(*this);
    cmdCancelOperation_Click();
}
