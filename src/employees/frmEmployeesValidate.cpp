// The checks that gate every save of an employee, in their fixed order, and
// the confirmation summary that follows them.
#include "employees/frmEmployees.h"

#include "core/LoginNames.h"
#include "core/TimeConversion.h"
#include "core/modCommon.h"
#include "employees/EmployeeChecks.h"
#include "employees/EmployeeModify.h"
#include "employees/EmployeeSummary.h"
#include "employees/ValidationTexts.h"
#include "ui/LoginCharacters.h"
#include "ui/MessageBox.h"
#include "ui/OneLineText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

using namespace modCommon;
using employees::HalfBox;
namespace texts = employees::texts;

namespace {

// Any answer but Yes stops: a box closed without an answer counts as No.
bool answeredYes(int answer) { return answer != 7 && answer != 2; }

// Ask and ApproveRecord both take their buttons from here, so every question in these checks
// offers the same set for the language in use.
int questionButtons() { return gblnEnglish == -1 ? 4 : 9; }

// Pads to at least two digits: 5 gives 05, 12 stays 12, and 100 is not cut.
QString validateTwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

} // namespace

// RequestFocus already turns to the tab that holds the control. The tab number matters when there
// is no control to go to, as for a missing schedule, which passes a null focus and tab 1.
void frmEmployees::Refuse(const QString& text, QWidget* focus, int tab) {
    ShowMessage(Tr("ERROR:", "ERREUR:"), text, 0, 0);
    if (tab >= 0) sstEmployees->setCurrentIndex(tab);
    if (focus) RequestFocus(focus);
}

// True means go on. On a No, focusOnNo takes the user to the box to correct; null leaves the focus
// alone.
bool frmEmployees::Ask(const QString& title, const QString& text, int picture, QWidget* focusOnNo) {
    if (answeredYes(ShowMessage(title, text, questionButtons(), picture))) return true;
    if (focusOnNo) RequestFocus(focusOnNo);
    return false;
}

// Unlike Refuse, this needs a control: RequestFocus dereferences it.
void frmEmployees::RefuseOnError(const dao::DaoError& error, QWidget* focus) {
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), WithReadBusyNotice(error.text(), error.number()),
                0, 0);
    RequestFocus(focus);
}

// Besides checking, this stores the typed dates in mlDateOfBirth and mlDateOfHire, from which
// RecordFromWindow reads them. The comma form used in these checks shows the message and then
// returns false.
bool frmEmployees::CheckIdentity() {
    if (miOrganization == 0) return Refuse(texts::NoOrganization(), lstOrganizations), false;
    if (txtName->text().isEmpty()) return Refuse(texts::NoFamilyName(), txtName), false;
    if (txtFirstName->text().isEmpty()) return Refuse(texts::NoFirstName(), txtFirstName), false;
    const auto birth = employees::TypedDate(cboBirthYear->currentText(), cboBirthMonth->currentText(),
                                            cboBirthDay->currentText());
    if (!birth) return Refuse(texts::InvalidBirthDate(), cboBirthYear), false;
    mlDateOfBirth = *birth;
    const auto hire =
        employees::TypedDate(cboHireYear->currentText(), cboHireMonth->currentText(), cboHireDay->currentText());
    if (!hire) return Refuse(texts::InvalidHireDate(), cboHireYear), false;
    mlDateOfHire = *hire;
    return true;
}

bool frmEmployees::CheckSchedule() {
    for (int d = 0; d < 7; ++d)
        for (bool first : {true, false}) {
            const HalfBox start = first ? HalfBox::FirstHalfStart : HalfBox::SecondHalfStart;
            const HalfBox end = first ? HalfBox::FirstHalfEnd : HalfBox::SecondHalfEnd;
            using T = employees::WorkScheduleEditor;
            // Each half of a day is judged by itself, so the message can name the day and the
            // half, and the focus can go to the box at fault.
            switch (employees::CheckHalf(T::Time(d, start), T::Time(d, end))) {
            case employees::HalfProblem::Incomplete:
                Refuse(texts::IncompleteHalf(d, first),
                       TimeBox(d, start)->currentText().isEmpty() ? TimeBox(d, start) : TimeBox(d, end));
                return false;
            case employees::HalfProblem::EndNotAfterStart:
                Refuse(texts::HalfEndsBeforeStart(d, first), TimeBox(d, end));
                return false;
            case employees::HalfProblem::None: break;
            }
        }
    // Runs after every half has passed, because the daily hours below are taken from the day
    // totals worked out here.
    for (int d = 0; d < 7; ++d) schedule.CalculateWorkingDay(d);
    const auto daily = employees::DailyHours(gsngHoursWorked);
    if (daily) gsngHoursWorkedDaily = *daily;
    // Without daily hours the save stops, unless the employee's hours are marked as irregular.
    if (!chkIrregularHours->isChecked() && !daily) return Refuse(texts::NoSchedule(), nullptr, 1), false;
    return CheckTypedTotals();
}

// Compares the hours each day's times span with the hours held for that day, and lists the days
// that differ in one question. No difference means no question.
bool frmEmployees::CheckTypedTotals() {
    QString lines;
    for (int d = 0; d < 7; ++d) {
        const float span = employees::TimesSpan(d);
        if (span == gsngHoursWorked[size_t(d)]) continue;
        auto entered = [](const QLineEdit* box) {
            return employees::LeadingNumber(box->text()) < 10 ? QLatin1Char('0') + box->text() : box->text();
        };
        // ConvertTime works through shared variables: it reads gsTimeText and leaves its result in
        // gsngHours and gsngMinutes. They are reset before and after each day so that no value
        // carries over to the next line or the next user.
        gsngHours = gsngMinutes = 0;
        gblnShowDays = 0;
        // Seven significant digits hide the noise of widening a float: 7.1 becomes 7.0999999 as a
        // double but is still written as 7.1.
        gsTimeText = QString::number(double(span), 'g', 7);
        ConvertTime();
        // The typed total stands first, the total worked out from the times second.
        lines += texts::WeekdayName(d) + QStringLiteral("\t\t") + entered(txtTotalHours[size_t(d)]) +
                 QLatin1Char(':') + entered(txtTotalMinutes[size_t(d)]) + QStringLiteral("\t\t") +
                 validateTwoDigits(int(gsngHours)) + QLatin1Char(':') + validateTwoDigits(int(gsngMinutes)) + QStringLiteral("\r\n");
        gsTimeText.clear();
        gsngHours = gsngMinutes = 0;
        gblnShowDays = 0;
    }
    // A mismatch accepted once is not asked about again while the editor's flag stays -1.
    if (lines.isEmpty() || schedule.mblnScheduleMismatchAccepted == -1) return true;
    // Set for this one message only and put back at once, so later messages are not affected.
    gblnOutlineMessage = -1;
    const bool yes = Ask(Tr("WARNING:", "MISE EN GARDE:"), texts::ScheduleMismatch(lines), 0, nullptr);
    gblnOutlineMessage = 0;
    // The editor and the window each hold a copy of this flag, and both are set here. A No stores
    // 0, so the next attempt asks again.
    schedule.mblnScheduleMismatchAccepted = mblnScheduleMismatchAccepted = yes ? -1 : 0;
    return yes;
}

// Checks the texts first and opens the database only for a login name that could be stored.
bool frmEmployees::CheckLogin() {
    // Blanks alone, pasted, would be saved as no login name at all.
    if (txtUserName->text().trimmed().isEmpty()) return Refuse(texts::NoUsername(), txtUserName), false;
    // Pasted text reaches these boxes whole: what is stored must be what
    // the login lets the employee type.
    if (!ui::TypeableAtLogin(txtUserName->text().trimmed()))
        return Refuse(ui::NotTypeableAtLoginText(gblnEnglish == -1, false), txtUserName), false;
    if (!logins::Fits(txtUserName->text().trimmed())) return Refuse(texts::UsernameTooLong(), txtUserName), false;
    if (!ui::TypeableAtLogin(txtPassword->text()))
        return Refuse(ui::NotTypeableAtLoginText(gblnEnglish == -1, true), txtPassword), false;
    ConnectToDatabase();
    // Starts as taken, so the name counts as free only when the query has said so.
    bool taken = true;
    try {
        taken = employees::LoginNameTaken(datAbsence.database(), giFiscalYear, mlRecordID, txtUserName->text());
    } catch (const dao::DaoError& e) {
        // The connection is closed before the message appears, so it is not held open while the
        // user reads.
        DisconnectFromDatabase();
        RefuseOnError(e, txtUserName);
        return false;
    }
    DisconnectFromDatabase();
    if (taken) return Refuse(texts::UsernameTaken(), txtUserName), false;
    // An empty password box is accepted only when modifying an employee with a stored password,
    // which RecordFromWindow then keeps. An add always needs a password.
    const bool keepsStored = mblnModifying == -1 && !msStoredPassword.isEmpty();
    if (txtPassword->text().isEmpty() && !keepsStored) return Refuse(texts::NoPassword(), txtPassword), false;
    return true;
}

bool frmEmployees::AskAboutSameNames() {
    return Ask(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
               texts::SameNames(txtFirstName->text().trimmed(), txtName->text().trimmed()), 0, txtName);
}

bool frmEmployees::CheckNamesAndUnit() {
    const QString first = txtFirstName->text().trimmed(), family = txtName->text().trimmed();
    const employees::NamesQuery names{giFiscalYear, miOrganization, mlDepartment,
                                      mblnModifying == -1 ? mlRecordID : 0, txtName->text(), txtFirstName->text()};
    // Dropped before the query, so names from an earlier attempt do not survive a failed read.
    mUnaskedNames.reset();
    ConnectToDatabase();
    bool found = true;
    try {
        found = employees::SameNamesExist(datAbsence.database(), names);
    } catch (const dao::DaoError& e) {
        DisconnectFromDatabase();
        RefuseOnError(e, txtName);
        return false;
    }
    DisconnectFromDatabase();
    const QString confirm = Tr("CONFIRM:", "VEUILLEZ CONFIRMER:");
    if (found && !AskAboutSameNames()) return false;
    // Kept only when no match was found, since the user has then not been asked about these names.
    // With a match, getting this far means the answer was Yes.
    if (!found) mUnaskedNames = names;
    if (mlDepartment == 0 && mblnNoDepartmentAccepted == 0) {
        if (!Ask(confirm, texts::NoDepartment(first, family), 0, lstDepartments)) return false;
        // Remembers the Yes, so a save stopped by a later check does not put the same question
        // again.
        mblnNoDepartmentAccepted = -1;
    }
    return true;
}

// An address is required of an employee with approval authority; for others an empty one is at
// most a question. The accepted flags keep each question from coming back on the next attempt.
bool frmEmployees::CheckContactAndApprovers() {
    const QString email = txtEMail->text();
    if (chkApprovalAuthority->isChecked() && email.isEmpty()) return Refuse(texts::ApproverWithoutEMail(), txtEMail), false;
    // Tested trimmed because RecordFromWindow saves it trimmed.
    if (!email.isEmpty() && !employees::IsSingleAddress(email.trimmed()))
        return Refuse(texts::InvalidEMail(), txtEMail), false;
    if (email.isEmpty() && mlApprovalBy_FirstLevel != 0 && mblnNoEMailAccepted == 0) {
        if (!Ask(Tr("WARNING:", "VEUILLEZ CONFIRMER:"), texts::NoEMail(txtFirstName->text(), txtName->text()), 2,
                 txtEMail))
            return false;
        mblnNoEMailAccepted = -1;
    }
    // Not asked when the combo has no entries, as there would be nobody to choose.
    if (cboApprovedBy_FirstLevel->count() > 0 && mlApprovalBy_FirstLevel == 0 && mblnNoApproverAccepted == 0) {
        if (!Ask(Tr("WARNING:", "VEUILLEZ CONFIRMER:"),
                 texts::NoApprover(txtFirstName->text().trimmed(), txtName->text().trimmed()), 0,
                 cboApprovedBy_FirstLevel))
            return false;
        mblnNoApproverAccepted = -1;
    }
    // Whatever path set them (a template, an older row): nobody approves
    // his own requests, and the backup is not the main approver.
    using employees::ApproverLevel;
    for (ApproverLevel level : {ApproverLevel::Main, ApproverLevel::Backup}) {
        const qint32 id = level == ApproverLevel::Main ? mlApprovalBy_FirstLevel : mlApprovalBy_SecondLevel;
        // The main approver is checked with 0 in place of the backup, so a clash between the two
        // is reported once, at the backup box. With 12 in both, the first round sees 12 and 0, the
        // second 12 and 12.
        const auto refusal = employees::RefuseApprover(level, id, mlRecordID, mlApprovalBy_FirstLevel,
                                                       level == ApproverLevel::Main ? 0 : mlApprovalBy_SecondLevel);
        if (refusal) return Refuse(refusal->text, ApproverBox(level)), false;
    }
    return true;
}

// Runs the checks in order and leaves the result in mblnRecordValidated, -1 for passed. The flag
// is cleared first, so a refusal cannot leave an earlier pass standing. The boxes are put on one
// line before anything reads them, so the checks and the record see the same text.
void frmEmployees::ValidateRecord() {
    mblnRecordValidated = 0;
    // Texts pasted whole may bring a spreadsheet's TABs: saved on one line,
    // as the lists and reports show them.
    for (QLineEdit* box : {txtName, txtFirstName, txtEmployeeID, txtAddressLine1, txtPostalCode, txtCity,
                           txtStateProvince, txtCountry, txtEMail})
        ui::MakeOneLine(box);
    // The && chain stops at the first refusal, so the user gets one problem at a time. The login
    // and name checks, which query the database, come after those that need only the window.
    if (CheckIdentity() && CheckSchedule() && CheckLogin() && CheckNamesAndUnit() && CheckContactAndApprovers())
        mblnRecordValidated = -1;
}

// Works out the rights for the summary. For a modification, the masked ticks also go through
// RightsAsWritten with the employee's id; for an add, the masked ticks are the answer.
employees::Profile frmEmployees::ProfileToWrite() {
    const bool modifying = mblnModifying == -1 && mStoredProfile.has_value();
    const employees::Profile edited = employees::KeepUngranted(ProfileFromBoxes(), employees::GrantRule(),
                                                               modifying ? &*mStoredProfile : nullptr);
    if (!modifying) return edited;
    try {
        ConnectedScope c(*this);
        return employees::RightsAsWritten(c.db(), mlRecordID, edited);
    } catch (const dao::DaoError&) {
        return edited;  // the save reads the row again and reports its failure
    }
}

// Sets mblnRecordValidated on answer 6 and otherwise leaves it alone, so the flag must be 0 before
// the call for a No to count.
void frmEmployees::ApproveRecord() {
    employees::SummaryInput in;
    // The mode is read from the button and not from operation(), so a change to when cmdAdd is
    // enabled also changes the summary.
    in.adding = cmdAdd->isEnabled();
    in.firstName = txtFirstName->text();
    in.familyName = txtName->text();
    in.staffNumber = txtEmployeeID->text();
    // Three outcomes: no value when no unit is set, the name of the selected row, or an empty text
    // when a unit is set but its row is not selected. Qt's current item need not be selected,
    // hence the second test.
    auto unitText = [](const QListWidget* list, qint64 member) -> std::optional<QString> {
        if (member <= 0) return std::nullopt;
        const QListWidgetItem* item = list->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    };
    in.organization = unitText(lstOrganizations, miOrganization);
    in.department = unitText(lstDepartments, mlDepartment);
    in.group = unitText(lstGroups, mlGroup);
    in.irregularHours = chkIrregularHours->isChecked();
    for (size_t d = 0; d < 7; ++d) {
        in.hoursWorked[d] = gsngHoursWorked[d];
        in.totalHours[d] = txtTotalHours[d]->text();
        in.totalMinutes[d] = txtTotalMinutes[d]->text();
    }
    in.loginName = txtUserName->text();
    in.profile = ProfileToWrite();
    const int answer = ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"), employees::SummaryText(in),
                                   questionButtons(), 1);
    if (answer == 6) mblnRecordValidated = -1;
}
