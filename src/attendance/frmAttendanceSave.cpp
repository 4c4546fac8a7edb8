// The attendance dialog's modify-mode load, its checks before a save, the
// writers of the three modes and the close.
#include "attendance/AttendanceWriter.h"
#include "attendance/HoursText.h"
#include "attendance/RequestMail.h"
#include "attendance/WhoList.h"
#include "attendance/frmAttendance.h"
#include "db/ErrorKinds.h"
#include "attendance/frmGetApprovedBy.h"
#include "core/Environment.h"
#include "core/Logs.h"
#include "core/NumberText.h"
#include "core/RightsNow.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "ui/MessageBox.h"
#include "ui/OneLineText.h"
#include "ui/PendingSave.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <optional>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace modCommon;
using namespace attendance;

namespace {

// The hourglass and the wait text on the save button, both put back on
// every way out.
class Working {
public:
    // The caption is kept before the body replaces it, and the button is repainted at once because
    // the database work that follows gives the event loop no chance to draw it.
    explicit Working(QPushButton& button) : button_(button), caption_(button.text()) {
        button_.setText(Tr("Please wait...", "Veuillez patienter..."));
        button_.repaint();
    }
    // The caption goes back here and the hourglass goes with its member. Copying is ruled out
    // below, since a copy's end would put the caption back while the work still runs.
    ~Working() { button_.setText(caption_); }
    Working(const Working&) = delete;
    Working& operator=(const Working&) = delete;

private:
    WaitCursor hourglass_;
    QPushButton& button_;
    QString caption_;
};

const QString kSaveCrLf = QStringLiteral("\r\n");
// The language flag holds -1 for English, so it is compared with -1 and not read as a bool.
bool SaveInEnglish() { return gblnEnglish == -1; }

// Shows a check's message and returns the button pressed; the callers take 7 as the answer that
// stops or declines. The outline flag is shared by the message boxes, so it is set for this one
// only and put back to 0 before returning.
int Ask(const CheckMessage& m) {
    gblnOutlineMessage = m.outline ? -1 : 0;
    const int answer = ShowMessage(m.title, m.text, m.buttonSet, m.picture);
    gblnOutlineMessage = 0;
    return answer;
}

// The sentence is chosen by the exact procedure name that WriteRecords or ReloadRecord hands to
// ShowError. A name not tested here, "cmdAddOrUpdate_Click" included, gets the retrieval sentence,
// so a renamed procedure must be changed in both places.
QString ErrorIntro(const QString& procedure) {
    if (procedure == QLatin1String("NewAttendance_ACCESS") || procedure == QLatin1String("SubmitAttendance_ACCESS"))
        return Tr("The following error has occurred as the new record was being added to your database:",
                  "L'erreur suivante est survenue au moment où le nouvel enregistrement s'inscrivait dans votre "
                  "banque de données:");
    if (procedure == QLatin1String("ModifyAttendance_ACCESS"))
        return Tr("The following error has occurred as the selected record was being modified:",
                  "L'erreur suivante est survenue au moment où les modifications s'enregistrait dans votre banque de "
                  "données:");
    return Tr("The following error has occurred as the selected record was being retrieved:",
              "L'erreur suivante est survenue au moment où l'enregistrement sélectionné était recherché:");
}

// A request that nobody could decide (its approver has left, may no longer
// approve, or was taken away since the dialog read him): the requester is
// told whom, and what to do.
void RefuseInactiveApprover(const approvers::InactiveApprover& gone, bool picked) {
    // Each reason ends with a colon and a space, and the advice chosen below starts in lower case,
    // because the two are joined into one sentence.
    QString why;
    switch (gone.why) {
    case approvers::Unable::Left:
        why = Tr("Your request for leave cannot be sent to %1, who is no longer an active employee of this fiscal "
                 "year. Nothing has been recorded: ",
                 "Votre demande de congé ne peut pas être acheminée à %1, qui n'est plus un(e) employé(e) actif(ve) "
                 "de cette année fiscale. Rien n'a été enregistré : ")
                  .arg(gone.name);
        break;
    case approvers::Unable::MayNotApprove:
        why = Tr("Your request for leave cannot be sent to %1, who is no longer authorized to approve requests for "
                 "leave. Nothing has been recorded: ",
                 "Votre demande de congé ne peut pas être acheminée à %1, qui n'est plus autorisé(e) à approuver les "
                 "demandes de congé. Rien n'a été enregistré : ")
                  .arg(gone.name);
        break;
    case approvers::Unable::NoneNamed:
        why = Tr("Your approvers were changed at another workstation and you no longer have a main approver. "
                 "Nothing has been recorded: ",
                 "Vos approbateurs ont été changés à un autre poste et vous n'avez plus d'approbateur principal. Rien "
                 "n'a été enregistré : ");
        break;
    }
    // NoneNamed is tested before picked: WriteRecords passes picked as true for it too, and
    // "choose another approver" would make no sense to someone who has none.
    const QString next = gone.why == approvers::Unable::NoneNamed
                             ? Tr("please submit it again and choose the employee who will approve it.",
                                  "veuillez la soumettre à nouveau et choisir l'employé(e) qui l'approuvera.")
                         : picked ? Tr("please submit it again and choose another approver.",
                                       "veuillez la soumettre à nouveau et choisir un autre approbateur.")
                                  : Tr("please ask your system administrator to give you another approver.",
                                       "veuillez demander à votre administrateur du système de vous attribuer un "
                                       "autre approbateur.");
    ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), why + next, 0, 0);
}

} // namespace

// Tells the user about a failed read or write. Withdrawn rights, an unusable category and a
// deactivated employee are shown as refusals and return early. The other errors are shown with
// their number and then logged; a changed record and a closed year only get a clearer description
// on the way.
void frmAttendance::ShowError(const QString& procedure, const QString& statement, const dao::DaoError& e,
                              bool modifying) {
    Q_UNUSED(modifying);
    // A refusal, not a fault: the user is told why, and nothing is logged.
    if (e.number() == rights::errHiddenWithdrawn) {
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), e.description(), 0, 0);
        return;
    }
    // The category is named from the list's current text, so this must run while the list still
    // shows the category that was refused.
    if (e.number() == errCategoryUnusable) {
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                    Tr("The category «%1» was deactivated, or is no longer used by the employee's department, at "
                       "another workstation since this window listed it. Nothing has been recorded: please choose "
                       "another category.",
                       "La catégorie «%1» a été désactivée, ou n'est plus utilisée par le département de l'employé(e), "
                       "à un autre poste depuis que cette fenêtre l'a affichée. Rien n'a été enregistré : veuillez "
                       "choisir une autre catégorie.")
                        .arg(cboCategories->currentText()),
                    0, 0);
        return;
    }
    if (e.number() == errEmployeeDeactivated) {
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                    Tr("This employee was deactivated at another workstation while this window was open. Nothing "
                       "has been recorded.",
                       "Cet(te) employé(e) a été désactivé(e) à un autre poste pendant que cette fenêtre était "
                       "ouverte. Rien n'a été enregistré."),
                    0, 0);
        return;
    }
    // Only the text on screen is replaced below; the log further down takes the description from
    // the error itself.
    QString description = e.description();
    if (e.number() == errRecordChanged)
        description = Tr("The record was cancelled or changed on another workstation since it was read. Nothing has "
                         "been recorded: please open the record again to see it as it is now.",
                         "L'enregistrement a été supprimé ou modifié à un autre poste depuis qu'il a été lu. Rien n'a "
                         "été enregistré : veuillez ouvrir l'enregistrement à nouveau pour le voir tel qu'il est "
                         "maintenant.");
    else if (e.number() == errYearClosed)
        description = Tr("The fiscal year was closed on another workstation: its attendance records can no longer be "
                         "changed.",
                         "L'année fiscale a été fermée à un autre poste: ses absences ne peuvent plus être modifiées.");
    // The text is built as the introduction, a blank line, then the number, a colon and the
    // description, followed by what TryAgainAfter and WithBusyNotice have to add for that error
    // number.
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                WithBusyNotice(ErrorIntro(procedure) + kSaveCrLf + kSaveCrLf + QString::number(e.number()) +
                                   QStringLiteral(": ") + description + TryAgainAfter(e.number()),
                               e.number()),
                0, 0);
    // The log is written after the user has been told, and the statement is cut to its first 7000
    // characters.
    ResumeNext().PassOver([&] {
        LogError(e.number(), e.description(), QStringLiteral("frmAttendance"), procedure, statement.left(7000),
                 CurrentMoment());
    });
}

// Fills the dialog from the row that members().mlRecordID names. The row is checked before any
// control is touched, so a record refused here leaves the controls as they were. The failure is
// told by ShowError, and the caller only gets false.
bool frmAttendance::ReloadRecord() {
    const QString sql = QStringLiteral("SELECT * FROM Attendance WHERE RecordID = ?");
    // Filling the controls is not the user editing them. Both ways out must put this flag back, or
    // the dialog would go on ignoring its events.
    mblnIgnoreEvents = true;
    try {
        dao::Recordset rs = Db().OpenRecordset(sql, {members().mlRecordID});
        // A row that is gone is thrown as an error so that it takes the same way out as a failed
        // read.
        if (rs.isEOF()) throw dao::DaoError(dao::errNoCurrentRecord, QStringLiteral("No current record."));
        // The calendar picked a live record of its category, which the
        // dialog shows and writes: one moved, cancelled or turned into a
        // request at another workstation since is not that record. (A
        // category whose figures could not be read is shown as none, for
        // the user to choose.)
        if ((glCategory != 0 && rs.Fields(QStringLiteral("CategoryID")).toInt() != glCategory) ||
            rs.Fields(QStringLiteral("CancelledDate")).toInt() != 0 || rs.Fields(QStringLiteral("Submitted")).toInt() != 0)
            throw dao::DaoError(errRecordChanged, QStringLiteral("The record was cancelled or changed on another workstation"));
        // The stamp is taken from the same read that fills the controls and is handed to
        // ModifyRecord at the save, so the write can be held against the row the user really saw.
        loadedStamp_ = StampOf(rs);
        txtComment->setPlainText(rs.Fields(QStringLiteral("Comment")).toString().trimmed());
        chkJustified->setChecked(rs.Fields(QStringLiteral("Justified")).toInt() != 0);
        chkWholeDay->setChecked(rs.Fields(QStringLiteral("WholeDay")).toInt() != 0);
        span_.multiplicator = float(rs.Fields(QStringLiteral("TimeMultiplicator")).toDouble());
        span_.LoadStored(float(rs.Fields(QStringLiteral("StartTime")).toDouble()),
                         float(rs.Fields(QStringLiteral("EndTime")).toDouble()),
                         float(rs.Fields(QStringLiteral("Duration")).toDouble()),
                         float(rs.Fields(QStringLiteral("TotalDuration")).toDouble()));
        // The rate is shown with two decimals: a stored 17.5 becomes 17.50.
        txtHourlyRate->setText(
            QString::number(numbertext::LeadingNumber(rs.Fields(QStringLiteral("HourlyRate")).toString(), numbertext::kWithDecimalPoint), 'f', 2));
    } catch (const dao::DaoError& e) {
        ShowError(QStringLiteral("ReloadRecord"), sql, e, false);
        mblnIgnoreEvents = false;
        return false;
    }
    // A multiplicator of 1 leaves the list's selection alone. Other values are matched exactly as
    // floats; one that equals no entry selects no row, while span_ still keeps the stored value.
    if (span_.multiplicator != 1.0f) {
        const auto& values = Multiplicators();
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == span_.multiplicator) lstMultiplicator->setCurrentRow(int(i));
    }
    // A start of 0 means that the record has no times, so both boxes are left as they are.
    // RequestedDates follows the same rule.
    if (span_.start != 0) {
        cboStartTime->setEditText(HoursText(span_.start));
        cboEndTime->setEditText(HoursText(span_.end));
    }
    // The boxes show the duration without its sign. The text is cut from its end: the last two
    // characters are the minutes and the one before them is the separator, so 7:30 gives 7 and 30.
    const QString text = HoursText(std::fabs(span_.duration));
    txtDurationInHours->setText(text.left(text.size() - 3));
    txtDurationInMinutes->setText(text.right(2));
    mblnIgnoreEvents = false;
    // The total is worked out once, after the last control is filled and with events heard again.
    RecalculateTotalTime();
    return true;
}

// An empty rate box falls back to the text kept in rateTag_. Either text is read as a leading
// number with a decimal point.
float frmAttendance::HourlyRate() const {
    const QString text = txtHourlyRate->text().isEmpty() ? rateTag_ : txtHourlyRate->text();
    return float(numbertext::LeadingNumber(text, numbertext::kWithDecimalPoint));
}

// Builds one line for each chosen day, each ended by a line break, with the times only when the
// span has a start. WriteRecords cuts the list at these breaks to get a single day's line, so the
// ending must stay the same constant.
QString frmAttendance::RequestedDates() const {
    const QString duration = HoursText(span_.duration);
    QString list;
    for (qint32 day : Dates()) {
        list += DayText(day, SaveInEnglish());
        if (span_.start != 0)
            list += QLatin1Char('\t') + Tr("Start: ", "Début: ") + cboStartTime->currentText() + QLatin1Char('\t') +
                    Tr("End: ", "Fin: ") + cboEndTime->currentText() + QStringLiteral("   ");
        list += QLatin1Char('\t') + Tr("Duration: ", "Durée: ") + duration + kSaveCrLf;
    }
    return list;
}

// Takes one snapshot of the dialog and the shared state, both for writing and for comparing with a
// kept save. It must be taken after the checks and the approver picker, since IsTimeBankedEnough
// may change glCategory and the picker sets the main approver.
RecordValues frmAttendance::Values() const {
    RecordValues v;
    v.fiscalYear = giFiscalYear;
    v.employee = glEmployee;
    v.organization = giOrganization;
    v.department = glDepartment;
    v.group = glGroup;
    v.category = glCategory;
    v.duration = span_.duration;
    v.start = span_.start;
    v.end = span_.end;
    v.multiplicator = span_.multiplicator;
    v.total = span_.total;
    v.wholeDay = chkWholeDay->isChecked();
    v.comment = txtComment->toPlainText().trimmed();
    v.justified = chkJustified->isChecked();
    v.hourlyRate = HourlyRate();
    // A rate the user did not type is the employee's, as stored when written.
    v.rateAsRead = Mode() != DialogMode::Modify &&
                   (txtHourlyRate->text().isEmpty() || txtHourlyRate->text() == shownRate_);
    v.request = Mode() == DialogMode::Submit;
    v.submittedBy = glUserID;
    v.submittedToFirst = members().mlApprovedBy_Level1;
    v.submittedToSecond = mlApprovedBy_Backup;
    // A main approver of 0 in the employee's context means that the approver sent here did not
    // come from there. WriteRecords sets that 0 itself when it learns that the employee no longer
    // has one.
    v.mainPicked = context_.mainApprover == 0;
    v.userName = gsUserName;
    v.today = dayNumber(environment().today());
    return v;
}

// Runs the checks in order: the values that need no database, then the entitlement, the time bank
// and other records on the same days. The first one that fails ends the run, and the user has been
// told by then. What they find is gathered in seen_, which goes along with the write.
bool frmAttendance::RunChecks() {
    const bool en = SaveInEnglish();
    // The message carries the object name of the control to correct; when no child has that name,
    // the focus stays where it is.
    if (auto m = ValidateRecords(glEmployee, glCategory, span_.duration, span_.start, span_.end, en)) {
        ShowMessage(m->title, m->text, 0, 0);
        if (QWidget* w = findChild<QWidget*>(m->focus)) w->setFocus();
        return false;
    }
    // A category whose values could not be read would store a claim with
    // the wrong sign: it is not saved.
    if (!categoryLoaded_) {
        ShowMessage(Tr("ERROR:", "ERREUR:"),
                    Tr("You must select a category of attendance from the list!",
                       "Vous devez sélectionner une catégorie dans la liste!"),
                    0, 0);
        return false;
    }
    // One line: the lists show a comment in one cell, and a TAB (pasted)
    // would move the cells after it.
    txtComment->setPlainText(ui::OneLineText(txtComment->toPlainText()));
    try {
        // Findings of an earlier press are dropped first, so that an answer given for other values
        // or days cannot count for this save.
        seen_ = {};
        seen_.monitored = category_.requiresMonitoring == 1;
        seen_.grandTotal = span_.grandTotal;
        // The entitlement is read and weighed only for a monitored category; for the others
        // withinEntitlement keeps its initial value.
        if (seen_.monitored && !WillEntitlBeExceeded()) return false;
        if (!IsTimeBankedEnough()) return false;
        // The ids are read even when the question about them is switched off, because the write
        // needs to know which records were already there when the checks ran.
        seen_.otherRecords = OtherRecordIds(Db(), glEmployee, Dates(), LeftOutRecord());
        if (members().mblnIgnoreConflictingRecords != -1 && !AreThereOtherAttendanceRecords()) return false;
    } catch (const dao::DaoError& e) {
        // A check that could not read its figures refuses the save.
        cmdAddOrUpdate->setEnabled(true);
        // AreThereOtherAttendanceRecords disables both buttons before its query, so an error
        // thrown by that query would leave them disabled if they were not enabled here.
        cmdQuit->setEnabled(true);
        ShowError(QStringLiteral("cmdAddOrUpdate_Click"), QString(), e, false);
        return false;
    }
    return true;
}

// Without this a modified record would count beside its own replacement: 8 stored hours changed to
// 4 would weigh as 12 instead of 4. It also keeps the record from being reported as a conflict
// with itself.
qint32 frmAttendance::LeftOutRecord() const { return Mode() == DialogMode::Modify ? members().mlRecordID : 0; }

// The monitored category's entitlement against what is used and asked:
// false when the user stops (a request is always stopped).
bool frmAttendance::WillEntitlBeExceeded() {
    const DialogMode mode = Mode();
    // Weighed as it stands now, beside the use of now: another workstation
    // may have changed the entitlement (or the category's hours) since the
    // category was chosen.
    msngEntitlement = EntitlementOf(Db(), glEmployee, glCategory);
    // The use leaves out the record being modified, as its new hours come in through the grand
    // total.
    const EntitlementUse use = EntitlementUseOf(Db(), glEmployee, glCategory, LeftOutRecord());
    const auto m = EntitlementMessage(mode, msngEntitlement, use, span_.grandTotal, cboCategories->currentText(),
                                      SaveInEnglish());
    // A user who goes on despite the message leaves this false, which records that the excess has
    // already been shown.
    seen_.withinEntitlement = !m;
    if (m) {
        const int answer = Ask(*m);
        // A request stops whatever button was pressed; the other modes stop only on 7.
        if (mode == DialogMode::Submit || answer == 7) return false;
    }
    return true;
}

// A claim on the time bank against its balance; may offer the claimed
// category instead of the borrowed one. False when refused.
bool frmAttendance::IsTimeBankedEnough() {
    const QString& system = category_.systemName;
    // Stays false for categories that do not draw on the bank, including those that leave at the
    // test below.
    seen_.bankCovers = false;
    if (giTimeBankRelated != 1 || (system != QLatin1String("Time claimed") && system != QLatin1String("Time borrowed") &&
                                   system != QLatin1String("Time paid")))
        return true;
    msngTimeBank = TimeBankOf(Db(), glEmployee, LeftOutRecord());
    // findData gives -1 when the claimed category is not listed. Index 0 is treated the same way
    // below, so the offer is made only for an entry after the first.
    const int claimed = cboCategories->findData(mlTimeClaimedCategory);
    const TimeBankAnswer a =
        TimeBankCheck(system, span_.grandTotal, msngTimeBank, int(Dates().size()), members().msEmployee,
                      claimed > 0 ? cboCategories->itemText(claimed) : QString(), cboCategories->currentText(),
                      SaveInEnglish());
    // A refusal is only told: the button pressed makes no difference.
    if (a.question == TimeBankQuestion::Refused) {
        Ask(a.message);
        return false;
    }
    // A claim or a payment that gets this far is covered by the balance. A borrowing is not drawn
    // from it, unless the user turns it into a claim just below.
    seen_.bankCovers = system != QLatin1String("Time borrowed");
    // The question appears only when there is a claimed category to offer. Answering 7 keeps the
    // borrowing, and the check still passes.
    if (a.question == TimeBankQuestion::OfferClaim && claimed > 0 && Ask(a.message) != 7) {
        seen_.bankCovers = true;
        glCategory = mlTimeClaimedCategory;
        {
            // The list is made to follow glCategory here; the move must not count as the user
            // choosing a category.
            mblnIgnoreEvents = true;
            cboCategories->setCurrentIndex(claimed);
            mblnIgnoreEvents = false;
        }
        if (opener_.showCategory) opener_.showCategory(cboCategories->currentText());
    }
    return true;
}

// Other records of the employee on the days: false when the user stops.
bool frmAttendance::AreThereOtherAttendanceRecords() {
    // Both buttons stay disabled during the query and are enabled again before the question is
    // shown, so a user who stops gets a working dialog back.
    cmdAddOrUpdate->setEnabled(false);
    cmdQuit->setEnabled(false);
    OtherRecords found;
    {
        // The block ends the hourglass before the question comes up.
        WaitCursor hourglass;
        found = OtherRecordsOn(Db(), glEmployee, Dates(), LeftOutRecord(), SaveInEnglish());
    }
    cmdAddOrUpdate->setEnabled(true);
    cmdQuit->setEnabled(true);
    // Without other records the question is skipped and the check passes; with them, only 7 stops
    // the save.
    return !(found.dates > 0 && Ask(OtherRecordsMessage(found, SaveInEnglish())) == 7);
}

// Handles the three refusals that mean the figures moved between the checks and the write. Other
// errors give nullopt and are left to the caller. True sends the caller back into WriteRecords;
// false ends the save with the user already told.
std::optional<bool> frmAttendance::CheckAgainAfter(const dao::DaoError& e) {
    const long n = e.number();
    if (n != errOtherRecordsAppeared && n != errEntitlementExceeded && n != errTimeBankShort) return std::nullopt;
    try {
        if (n == errOtherRecordsAppeared) {
            // The new ids replace the old ones before the question. If the old list stayed, the
            // next write would be refused again over the records just shown.
            seen_.otherRecords = OtherRecordIds(Db(), glEmployee, Dates(), LeftOutRecord());
            return AreThereOtherAttendanceRecords();
        }
        // This reads the entitlement and its use again and renews withinEntitlement, so the next
        // write goes with what the user has now seen.
        if (n == errEntitlementExceeded) return WillEntitlBeExceeded();
        // A claim (a borrowing turned into one included) is refused as the
        // check refuses it, with the balance of now.
        msngTimeBank = TimeBankOf(Db(), glEmployee, LeftOutRecord());
        // The claim is named outright instead of taken from category_, and no claimed category is
        // passed because nothing is to be offered at this point.
        const TimeBankAnswer a = TimeBankCheck(QStringLiteral("Time claimed"), span_.grandTotal, msngTimeBank,
                                               int(Dates().size()), members().msEmployee, QString(),
                                               cboCategories->currentText(), SaveInEnglish());
        if (a.question != TimeBankQuestion::Refused) return true;
        Ask(a.message);
        return false;
    } catch (const dao::DaoError& again) {
        // The error of the second reading is the one shown, and the save stops.
        ShowError(QStringLiteral("cmdAddOrUpdate_Click"), QString(), again, false);
        return false;
    }
}

// The order matters: the total is brought up to date, a save with an unknown outcome is settled,
// the checks run, an approver is found for a request, and only then is anything written. The
// dialog closes only when the records are held; at each earlier stop it keeps what was entered.
void frmAttendance::cmdAddOrUpdate_Click() {
    // Both the comparison with a kept save and the checks read span_, so it has to match the boxes
    // first.
    RecalculateTotalTime();
    // Before the checks: records already written would meet themselves.
    if (SettleEarlierSave()) return;
    if (!RunChecks()) return;
    const DialogMode mode = Mode();
    if (mode == DialogMode::Submit && members().mlApprovedBy_Level1 == 0) {
        // The picker leaves its choice in members().mlApprovedBy_Level1, which Values reads inside
        // WriteRecords. If it is still 0 afterwards, the save ends there with nothing written.
        if (auto pick = approverPicker()) pick();
        if (members().mlApprovedBy_Level1 == 0) return;
    }
    if (!WriteRecords()) {
        cmdAddOrUpdate->setEnabled(true);
        cmdQuit->setEnabled(true);
        return;
    }
    // The calendar is told before the dialog closes, because cmdQuit_Click clears members() and
    // the employee's name with it.
    if (opener_.showSelection) opener_.showSelection(members().msEmployee);
    if (opener_.reloadCalendar) opener_.reloadCalendar();
    cmdQuit_Click();
}

// One picker is shared by all dialogs and returned by reference, so that assigning to the result
// replaces it. An empty function is allowed, as the caller tests it before the call.
std::function<void()>& frmAttendance::approverPicker() {
    static std::function<void()> picker = [] { frmGetApprovedBy::Ask(); };
    return picker;
}

// The names and addresses are both returned and left in members(), where they stay until
// ResetVariables clears them.
Approvers frmAttendance::TakeApprovers(qint32 main, qint32 backup) {
    const Approvers approvers = GetApprovalNames(Db(), main, backup);
    members().msApprovedBy_First = approvers.first;
    members().msApprovedBy_FirstEMail = approvers.firstEMail;
    members().msApprovedBy_Second = approvers.second;
    members().msApprovedBy_SecondEMail = approvers.secondEMail;
    return approvers;
}

// Asks for confirmation and writes, returning true only when the records are held, even if that
// was learned by reading back. It calls itself again when CheckAgainAfter lets the user go on; the
// right, the values and the confirmation are then all taken anew. On false the caller enables the
// two buttons.
bool frmAttendance::WriteRecords() {
    const DialogMode mode = Mode();
    const bool en = SaveInEnglish();
    const auto dates = Dates();
    try {
        // The right is asked again as the records are written.
        if (!MayWriteFor(Db(), glEmployee, mode)) {
            ShowMessage(Tr("OPERATION DENIED!", "OPÉRATION REFUSÉE!"),
                        Tr("Your security profile does not allow you to write attendance records for this employee.",
                           "Votre profil de sécurité ne vous permet pas d'inscrire des absences pour cet(te) "
                           "employé(e)."),
                        0, 0);
            return false;
        }
    } catch (const dao::DaoError& e) {
        ShowError(QStringLiteral("cmdAddOrUpdate_Click"), QString(), e, false);
        return false;
    }
    const RecordValues values = Values();
    if (mode == DialogMode::Modify) {
        // A modification concerns one record, so only the first day's line is shown. The cut drops
        // its line break, which is added back at the end.
        const QString line = Tr("Category:", "Catégorie:") + QLatin1Char('\t') + cboCategories->currentText() + kSaveCrLf +
                             RequestedDates().section(kSaveCrLf, 0, 0) + kSaveCrLf;
        const int answer = ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
                                       Tr("Modify the selected attendance record as follows?",
                                          "Souhaitez-vous enregistrer les modifications suivantes?") +
                                           kSaveCrLf + kSaveCrLf + line,
                                       en ? 4 : 9, 1);
        if (answer == 7) return false;
        for (QWidget* w : std::initializer_list<QWidget*>{cmdAddOrUpdate, cmdQuit, cboCategories, sstAttendance})
            w->setEnabled(false);
        // Kept as sent, before the write: if the answer is lost, this copy is what is looked for
        // later, whatever the dialog shows by then.
        const Save save{mode, members().mlRecordID, values, dates, NoticeOfDialog()};
        try {
            WaitCursor hourglass;
            // The hourglass ends with the try block, before any handler shows a message.
            ModifyRecord(Db(), members().mlRecordID, values, loadedStamp_, &seen_);
        } catch (const dao::DaoError& e) {
            // Records written meanwhile at another workstation are shown as
            // the checks show them, and the modification confirmed again.
            if (const auto again = CheckAgainAfter(e)) {
                // Only the list and the tabs are enabled here; cmdAddOrUpdate_Click sees to the
                // buttons when this returns false. When the user goes on, the next round disables
                // them all again after its confirmation.
                for (QWidget* w : std::initializer_list<QWidget*>{cboCategories, sstAttendance}) w->setEnabled(true);
                return *again && WriteRecords();
            }
            if (LostOrFailed(e, save, QStringLiteral("ModifyAttendance_ACCESS"),
                             QStringLiteral("SELECT * FROM Attendance WHERE RecordID = ?")))
                return true;
            // Another workstation holds the database, the outcome is not
            // known, or the category is hidden from the user or no longer
            // usable now: the modification stays on screen to be saved
            // again or closed.
            if (dao::isRetryable(e.number()) || e.number() == rights::errHiddenWithdrawn ||
                e.number() == errCategoryUnusable ||
                dynamic_cast<const lostanswer::Settled*>(&e) != nullptr) {
                for (QWidget* w : std::initializer_list<QWidget*>{cboCategories, sstAttendance}) w->setEnabled(true);
                return false;
            }
            // Any other error closes the dialog, as the record on screen can no longer be saved
            // from here. For a changed record the message has already asked the user to open it
            // again.
            cmdQuit_Click();
            return false;
        }
        // Called outside the try block, so that an error in what follows the save is not taken for
        // a failed write.
        AfterWritten(save, QString());
        return true;
    }

    const bool submit = mode == DialogMode::Submit;
    // The approvers' names and addresses, as the confirmation and the
    // notice use them.
    if (submit) TakeApprovers(members().mlApprovedBy_Level1, mlApprovedBy_Backup);
    msRequestedDates = RequestedDates();
    // More than nine days switch the message to its outline form: 9 days do not, 10 do.
    gblnOutlineMessage = dates.size() > 9 ? -1 : 0;
    const int answer =
        submit ? ShowMessage(Tr("REQUEST FOR APPROVAL:", "DEMANDE DE CONGÉ:"),
                             Tr("Submit the following attendance record(s) for approval?",
                                "Souhaitez-vous soumettre les enregistrements suivants pour approbation par votre "
                                "supérieur?") +
                                 kSaveCrLf + kSaveCrLf + msRequestedDates,
                             en ? 4 : 9, 1)
               : ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
                             Tr("Add the following attendance record(s) to your database?",
                                "Souhaitez-vous ajouter les enregistrements suivants à votre banque de données?") +
                                 kSaveCrLf + kSaveCrLf + msRequestedDates,
                             en ? 4 : 9, 1);
    gblnOutlineMessage = 0;
    if (answer == 7) return false;
    cmdAddOrUpdate->setEnabled(false);
    // With the Close button disabled, reject ignores Escape and the window's close, so the dialog
    // cannot go away in the middle of the write.
    cmdQuit->setEnabled(false);
    // The writing and the notice may take a while: the dialog says it is
    // working until the outcome is shown.
    auto working = std::make_optional<Working>(*cmdAddOrUpdate);
    // New records have no id yet, so 0 stands here as it does in SaveOfDialog; the two must be
    // built alike for the same save to compare equal.
    const Save save{mode, 0, values, dates, NoticeOfDialog()};
    // Cleared before each write, because AfterWritten trusts a first approver other than 0 and
    // would otherwise name those of an earlier request.
    routed_ = {};
    try {
        // A value returned means that an approver cannot decide and nothing was recorded; an empty
        // one means that the records are written. The caption and hourglass are put back before
        // either outcome is shown.
        if (const auto gone = WriteNewRecords(Db(), values, dates, &routed_, &seen_)) {
            working.reset();
            // An approver chosen in the picker is chosen again at the next
            // click, as one is when the employee no longer has a main
            // approver; one from the profile is the administrator's to change.
            const bool none = gone->why == approvers::Unable::NoneNamed;
            // The approver counts as picked only if he is the main one, is still the one in
            // members(), and the employee's context names none. Otherwise asking for another
            // choice would not help, as no picker would open.
            const bool picked = none || (gone->level == approvers::ApproverLevel::Main &&
                                         gone->id == members().mlApprovedBy_Level1 && context_.mainApprover == 0);
            // With 0 here, the next Values marks the main approver as picked.
            if (none) context_.mainApprover = 0;
            // With 0 here, the next press of the save button opens the picker again.
            if (picked) members().mlApprovedBy_Level1 = 0;
            RefuseInactiveApprover(*gone, picked);
            return false;
        }
    } catch (const dao::DaoError& e) {
        working.reset();
        // Records written meanwhile at another workstation are shown as the
        // checks show them, and the save is confirmed again.
        if (const auto again = CheckAgainAfter(e)) return *again && WriteRecords();
        // A save found by reading back gives true and ends like any other. The procedure names are
        // those ErrorIntro tests for.
        return LostOrFailed(e, save,
                            submit ? QStringLiteral("SubmitAttendance_ACCESS") : QStringLiteral("NewAttendance_ACCESS"),
                            QStringLiteral("Attendance"));
    }
    working.reset();
    AfterWritten(save, QString());
    return true;
}

frmAttendance::Notice frmAttendance::NoticeOfDialog() const {
    return {cboCategories->currentText(), RequestedDates(), txtComment->toPlainText()};
}

// Describes what a press of the button would save now. Each field takes part in the comparison, so
// a changed comment alone makes it a different save from the kept one.
frmAttendance::Save frmAttendance::SaveOfDialog() const {
    const DialogMode mode = Mode();
    return {mode, mode == DialogMode::Modify ? members().mlRecordID : 0, Values(), Dates(), NoticeOfDialog()};
}

// Without a kept save this returns at once. Otherwise the kept save is read back and compared with
// the dialog's present one, and AfterWritten runs for it if it proves to be held.
bool frmAttendance::SettleEarlierSave() {
    if (!pending_.IsKept()) return false;
    const bool stop = ui::SettleEarlierSave<Save>(pending_, [this] { return Db(); }, SaveOfDialog(), SaveInEnglish(),
                                                  [this](const Save& kept, const QString& note) {
                                                      AfterWritten(kept, note);
                                                  });
    // Stopping without records saved leaves the dialog open for another try. With them saved,
    // which AfterWritten has noted, the dialog closes below as after a normal save.
    if (!stop || !mblnRecordsSaved) return stop;
    // Done: the calendar shows what the database holds.
    if (opener_.showSelection) opener_.showSelection(members().msEmployee);
    if (opener_.reloadCalendar) opener_.reloadCalendar();
    cmdQuit_Click();
    return true;
}

// One of the two callbacks ends the matter: the first when reading back finds the records, the
// second to show the error.
bool frmAttendance::LostOrFailed(const dao::DaoError& e, const Save& save, const QString& procedure,
                                 const QString& statement) {
    const bool en = SaveInEnglish();
    return ui::SavedDespite<Save>(e, pending_, save, en, [&](const QString& note) { AfterWritten(save, note); }, [&] {
        ShowError(procedure, statement, e, save.mode == DialogMode::Modify);
    });
}

void frmAttendance::AfterWritten(const Save& save, const QString& note) {
    const bool en = SaveInEnglish();
    // Noted before the messages and the mails: the records are held whatever happens next, and
    // cmdQuit_Click takes its result from this flag.
    mblnRecordsSaved = true;
    if (save.mode == DialogMode::Modify) {
        ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                    ui::WithNote(Tr("The selected attendance record has been modified.",
                                    "L'enregistrement sélectionné a été modifié."),
                                 note),
                    0, 3);
        return;
    }
    if (save.mode == DialogMode::Create) {
        // Written without a word, unless reading back had something to say.
        if (!note.isEmpty()) ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"), note, 0, 3);
        return;
    }
    // The approvers the rows were given (those of now, one who could not
    // decide passed over) are the ones named and mailed; a request read back
    // after a lost answer names those it was written for.
    const Approvers approvers =
        routed_.first != 0 ? TakeApprovers(routed_.first, routed_.second)
                           : GetApprovalNames(Db(), save.values.submittedToFirst, save.values.submittedToSecond);
    // The wait text covers the mailing only and is taken off before the outcome is shown.
    std::optional<Working> working(*cmdAddOrUpdate);
    // Category, dates and comment come from the save and not from the controls, which may have
    // been changed since a kept save was sent.
    const MailOutcome mailed =
        EMailRequest(approvers, {members().msEmployee, save.notice.category, save.notice.dates, save.notice.comment}, en);
    working.reset();
    ShowMessage(Tr("REQUEST SUBMITTED SUCCESSFULLY:", "DEMANDE DE CONGÉ ENREGISTRÉE:"),
                ui::WithNote(SubmittedText(approvers, mailed, routed_.passedOver), note), 0, 3);
}

// Clears the dialog's working state and the shared members(), so anything still needed, such as
// the employee's name for the calendar, must be used before this call. The saved flag is left out
// on purpose of the result that cmdQuit_Click still has to give.
void frmAttendance::ResetVariables() {
    pending_.Clear();
    routed_ = {};
    span_ = {};
    mblnIgnoreEvents = mblnActivated = mblnDurationTyped = false;
    msngEntitlement = msngTimeBank = 0;
    mlApprovedBy_Backup = 0;
    mlTimeClaimedCategory = 0;
    msComboText.clear();
    msRequestedDates.clear();
    category_ = {};
    categoryLoaded_ = false;
    giTimeBankRelated = 0;
    members() = {};
}

// Unlike SettleEarlierSave, this compares nothing with the dialog: the kept save is settled for
// its own sake, as there will be no further press.
bool frmAttendance::SettleKeptSave() {
    return ui::SettleBeforeForgetting<Save>(pending_, [this] { return Db(); }, SaveInEnglish(),
                                     [this](const Save& kept, const QString& note) { AfterWritten(kept, note); });
}

void frmAttendance::cmdQuit_Click() {
    // A save kept after a lost answer ends as a save does before the
    // dialog forgets it.
    if (SettleKeptSave()) {
        // The name is passed on here because ResetVariables empties it a few lines below.
        if (opener_.showSelection) opener_.showSelection(members().msEmployee);
        if (opener_.reloadCalendar) opener_.reloadCalendar();
    }
    // Read after the kept save is settled, since AfterWritten may only just have set it.
    const bool saved = mblnRecordsSaved;
    ResetVariables();
    mblnRecordsSaved = saved;
    // With no employee chosen, the shared state falls back to the user, so it is not left at 0 if
    // there is a user id.
    if (glEmployee == 0) glEmployee = glUserID;
    // An error while disconnecting is passed over, so that the dialog still closes and gives its
    // result.
    ResumeNext().PassOver([&] { DisconnectFromDatabase(); });
    closed_ = true;
    done(saved ? QDialog::Accepted : QDialog::Rejected);
}

// While the button is disabled the request to close is dropped. The base class's reject is not
// called; cmdQuit_Click ends the dialog through done, with the result that tells whether records
// were saved.
void frmAttendance::reject() {
    // Escape and the window's close are the Close button.
    if (cmdQuit->isEnabled()) cmdQuit_Click();
}
