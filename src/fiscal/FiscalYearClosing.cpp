#include "fiscal/FiscalYearClosing.h"

#include "core/Environment.h"
#include "core/Logs.h"
#include "core/modCommon.h"
#include "fiscal/ClosingTexts.h"
#include "ui/MessageBox.h"

namespace fiscal {

namespace {

int show(const CreationMessage& m, int buttonSet, int picture) {
    return modCommon::ShowMessage(m.title, m.text, buttonSet, picture);
}

} // namespace

FiscalYearClosing::FiscalYearClosing(dao::Database db) : db_(std::move(db)) {}

ClosingOutcome FiscalYearClosing::Refuse(const CreationMessage& message) {
    show(message, 0, 1);
    return ClosingOutcome::Refused;
}

ClosingOutcome FiscalYearClosing::CloseFiscalYear(const ClosingOrder& order) {
    using namespace modCommon;
    if (show(CloseConfirmationQuestion(order.yearName), gblnEnglish == -1 ? 4 : 9, 0) == 7)
        return ClosingOutcome::Declined;
    if (onStarted) onStarted();
    if (onProgress) onProgress(ClosingHeading());
    today_ = dayNumber(environment().today());
    std::optional<CreationMessage> refusal;
    try {
        // A refusal rolls back before its message is shown, so the lock is
        // not held while the administrator reads it.
        dao::Transaction transaction(db_);
        refusal = WriteClosing(order);
        if (!refusal) {
            if (statementProbe) statementProbe(QStringLiteral("COMMIT"));
            transaction.Commit();
        }
    } catch (const dao::DaoError& e) {
        try {
            LogError(e.number(), e.description(), QStringLiteral("frmCloseFiscalYear"),
                     QStringLiteral("CloseFiscalYear"), QString(), CurrentMoment());
        } catch (const dao::DaoError&) {
            // The log cannot be written: the user sees the message.
        }
        show(ClosingFailedMessage(e.number(), e.description()), 0, 0);
        return ClosingOutcome::Failed;
    }
    if (refusal) return Refuse(*refusal);
    show(ClosingCompletedMessage(order.yearName), 0, 3);
    return ClosingOutcome::Completed;
}

std::optional<CreationMessage> FiscalYearClosing::WriteClosing(const ClosingOrder& order) {
    const auto next = FindNextFiscalYear(db_, order.yearEnd);
    if (!next) return NextYearMissingMessage(order.yearName);

    // The stamp first: it only takes a year still open, so a year closed
    // meanwhile from another workstation is refused before anything else.
    Execute(QStringLiteral("UPDATE FiscalYears SET ClosedDate = ?, ClosedBy = 'ADMIN' "
                           "WHERE RecordID = ? AND ClosedDate = 0"),
            {today_, order.fiscalYear});
    if (db_.RecordsAffected() != 1) return AlreadyClosedMessage(order.yearName);

    int done = 0;
    for (const EntitlementBalanceLine& line : order.entitlements) {
        if (line.ticked) {
            ++done;
            const QVariant row = db_.Scalar(QStringLiteral("SELECT RecordID FROM Entitlements WHERE FiscalYear = ? "
                                                           "AND EmployeeID = ? AND CategoryID = ? ORDER BY RecordID"),
                                            {next->id, line.successorEmployee, line.successorCategory});
            if (row.isNull()) return SuccessorEntitlementMissingMessage(line.employee, line.category);
            Execute(QStringLiteral("UPDATE Entitlements SET CarriedOver = CarriedOver + ? WHERE RecordID = ?"),
                    {double(line.balance), row.toInt()});
        }
        if (onProgress) onProgress(EntitlementsProcessedText(done));
    }

    const QString comment = TimeBankComment(order.yearName);
    done = 0;
    for (const TimeBankBalanceLine& line : order.timeBanks) {
        if (line.ticked) {
            ++done;
            Execute(QStringLiteral(
                        "INSERT INTO Attendance (FiscalYear, EmployeeID, GroupID, DepartmentID, OrganizationID, "
                        "CategoryID, RecordDate, Duration, StartTime, EndTime, TimeMultiplicator, TotalDuration, "
                        "WholeDay, Comment, Justified, Submitted, SubmittedDateTime, SubmittedBy, SubmittedTo_First, "
                        "SubmittedTo_Second, RequestStatus, ApprovedDateTime, ApprovedBy, DeniedDateTime, DeniedBy, "
                        "ApprovalRefusalMessage, EnteredBy, EnteredDate, ModifiedBy, ModifiedDate, CancelledBy, "
                        "CancelledDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1, ?, 0, ?, 1, 0, 0, 0, 0, 0, 0, 0, "
                        "'', 0, '', '', 'SYSTEM', ?, '', 0, '', 0)"),
                    {next->id, line.successorEmployee, line.groupId, line.departmentId, line.organizationId,
                     line.category, next->commencing, double(line.balance), double(line.balance), comment, today_});
        }
        if (onProgress) onProgress(TimeBanksProcessedText(done));
    }
    return std::nullopt;
}

void FiscalYearClosing::Execute(const QString& sql, const QVariantList& params) {
    if (statementProbe) statementProbe(sql);
    db_.Execute(sql, params);
}

} // namespace fiscal
