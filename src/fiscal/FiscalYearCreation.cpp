#include "fiscal/FiscalYearCreation.h"

#include "core/AdministratorAtWork.h"
#include "core/Environment.h"
#include "core/Logs.h"
#include "core/LostAnswer.h"
#include "core/modCommon.h"
#include "db/DatabaseSchema.h"
#include "db/SqlText.h"
#include "fiscal/CreationSources.h"
#include "fiscal/FiscalYearSuccession.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"

#include <optional>
#include <utility>

namespace fiscal {

namespace {

constexpr const char* kLockedStatus = "L-UR-NFYC";
constexpr const char* kWindowName = "frmFiscalYearWizard";

std::function<void()>& nextYearEnabler() {
    static std::function<void()> enabler;
    return enabler;
}

void creationShow(const CreationMessage& m, int buttonSet, int picture) {
    modCommon::ShowMessage(m.title, m.text, buttonSet, picture);
}

void logError(const dao::DaoError& error, const QString& procedure, const QString& statement) {
    try {
        modCommon::LogError(error.number(), error.description(), QLatin1String(kWindowName), procedure,
                            statement.left(7000), modCommon::CurrentMoment());
    } catch (const dao::DaoError&) {
        // The log cannot be written: the user has seen the message.
    }
}

} // namespace

void setNextYearButtonEnabler(std::function<void()> enabler) { nextYearEnabler() = std::move(enabler); }

FiscalYearCreation::FiscalYearCreation(dao::Database db) : db_(std::move(db)) {}

CreationResult FiscalYearCreation::GenerateNewFiscalYear(const CreationOrder& order) {
    using namespace modCommon;
    order_ = &order;
    if (!IsAllowedToCreate()) return {CreationOutcome::Denied, 0};
    if (order.organizations.empty()) {
        creationShow(NoOrganizationMessage(), 0, 0);
        return {CreationOutcome::Refused, 0};
    }
    const CreationMessage question = ConfirmationQuestion(order.typedName);
    if (ShowMessage(question.title, question.text, gblnEnglish == -1 ? 4 : 9, 2) == 7)
        return {CreationOutcome::Declined, 0};

    if (onStarted) onStarted();
    today_ = dayNumber(environment().today());
    sinceRepaint_.start();
    LockSystem();
    if (mblnSuccess == 0) return {CreationOutcome::Refused, 0};
    const CreationOutcome check = CheckUnderLock();
    if (check != CreationOutcome::Completed) return {check, 0};

    using Step = std::pair<CreationStep, void (FiscalYearCreation::*)()>;
    static const Step steps[] = {
        {CreationStep::CreateFiscalYear, &FiscalYearCreation::CreateFiscalYear},
        {CreationStep::CreateOrganizations, &FiscalYearCreation::CreateOrganizations},
        {CreationStep::CreateDepartments, &FiscalYearCreation::CreateDepartments},
        {CreationStep::CreateGroups, &FiscalYearCreation::CreateGroups},
        {CreationStep::CreateEmployees, &FiscalYearCreation::CreateEmployees},
        {CreationStep::CreateCategories, &FiscalYearCreation::CreateCategories},
        {CreationStep::CreateEntitlements, &FiscalYearCreation::CreateEntitlements},
        {CreationStep::CreateCrossReferencing, &FiscalYearCreation::CreateCrossReferencing},
        {CreationStep::UpdateApproval, &FiscalYearCreation::UpdateApproval},
        {CreationStep::ValidateNewFiscalYear, &FiscalYearCreation::ValidateNewFiscalYear},
    };
    for (const auto& [step, work] : steps) {
        RunStep(step, work);
        if (mblnSuccess == 0) return {CreationOutcome::Failed, 0};
    }

    UnlockSystem();
    if (mblnSuccess == 0) return {CreationOutcome::Failed, 0};

    CreationCompleted(miNewFiscalYear, order.typedName, std::exchange(lostNote_, QString()));
    return {CreationOutcome::Completed, miNewFiscalYear};
}

void CreationCompleted(qint16 newYear, const QString& typedName, const QString& note) {
    using namespace modCommon;
    CreationMessage completed = CompletedMessage(typedName);
    completed.text = ui::WithNote(completed.text, note);
    creationShow(completed, 0, 3);
    giNextFiscalYear = newYear;
    gsNextFiscalYear = typedName.trimmed();
    if (nextYearEnabler()) nextYearEnabler()();
}

bool FiscalYearCreation::IsAllowedToCreate() {
    using namespace modCommon;
    if (gsUserName != QLatin1String("ADMIN")) {
        creationShow(AdministratorOnlyMessage(gsAdministratorName), 0, 0);
        return false;
    }
    if (glFiscalYearClosedDate != 0) {
        creationShow(ClosedYearMessage(gsFiscalYear), 0, 0);
        return false;
    }
    return true;
}

void FiscalYearCreation::LockSystem() {
    // The transaction takes the writers' lock: a second workstation waits,
    // then gets the lock error here and writes nothing.
    mblnSuccess = 0;
    // Announced before the lock is taken, so that the others' saves can say
    // who holds it; the announcement stays live until the run is over,
    // and a creation that does not go through takes it back.
    marked_ = atwork::Mark(db_, atwork::kCreatingYear);
    try {
        Probe(QStringLiteral("BEGIN"));
        db_.BeginTrans(false);
        if (Count(QStringLiteral("SELECT COUNT(*) FROM SAC"), {}) == 0) dao::raise(dao::errNoCurrentRecord);
        Execute(QStringLiteral("UPDATE SAC SET Status = ?, StatusDateTime = ?"),
                {QLatin1String(kLockedStatus), float(dayNumberWithFraction(environment().now()))});
        mblnSuccess = -1;
    } catch (const dao::DaoError& e) {
        AbortFiscalYearCreation();
        creationShow(LockFailedMessage(e.number(), e.description()), 0, 0);
    }
}

// No other connection has committed since the entitlements were read
// (this run's own announcement and lock are this connection's): they stand
// as read, and reading them again would find the same rows.
bool FiscalYearCreation::EntitlementsStandAsRead() {
    return dao::NothingElseWritten(order_->entitlementsReadAt, db_.CurrentChangeMark(), true);
}

// What the wizard admitted when it opened may have changed on another
// workstation since: checked again now that nobody else can write.
CreationOutcome FiscalYearCreation::CheckUnderLock() {
    using namespace modCommon;
    std::optional<CreationMessage> refusal;
    CreationOutcome outcome = CreationOutcome::Refused;
    try {
        const std::vector<FiscalYearRow> years = ReadFiscalYears(db_);
        const NextYear next = NextYearAfter(years);
        const FiscalYearRow* displayed = nullptr;
        const FiscalYearRow* inTheWay = nullptr;
        for (const FiscalYearRow& y : years) {
            if (y.id == giFiscalYear) displayed = &y;
            if (!inTheWay && y.ending >= order_->startDate) inTheWay = &y;
        }
        if (!displayed || displayed->closed != 0) {
            refusal = ClosedYearMessage(gsFiscalYear);
            outcome = CreationOutcome::Denied;
        } else if (inTheWay) {
            refusal = YearCreatedMeanwhileMessage(inTheWay->name.trimmed(), inTheWay->commencing);
        } else if (next.openYears >= 2) {
            refusal = TooManyOpenYearsMessage(next.oldestOpenYear);
        } else if (FindYearNamed(years, order_->typedName)) {
            refusal = NameUsedMessage();
        } else if (const QStringList moved = EntitlementsStandAsRead() ? QStringList()
                                             : EntitlementsMovedSinceRead(db_, giFiscalYear, *order_);
                   !moved.isEmpty()) {
            // The grid would carry rows that no longer stand, and miss new ones.
            refusal = EntitlementsMovedMessage(moved);
        }
    } catch (const dao::DaoError& e) {
        AbortFiscalYearCreation();
        creationShow(LockFailedMessage(e.number(), e.description()), 0, 0);
        return CreationOutcome::Refused;
    }
    if (!refusal) return CreationOutcome::Completed;
    AbortFiscalYearCreation();
    creationShow(*refusal, 0, 0);
    return outcome;
}

void FiscalYearCreation::RunStep(CreationStep step, void (FiscalYearCreation::*work)()) {
    mblnSuccess = 0;
    lastStatement_.clear();
    lastParams_.clear();
    if (onProgress) onProgress(ProgressText(step, order_->typedName));
    sinceRepaint_.restart();
    try {
        (this->*work)();
    } catch (const dao::DaoError& e) {
        StepFailed(step, e);
    }
}

// The step failure protocol: the creation is rolled back before the message
// so that no other workstation waits on the lock while it is read.
void FiscalYearCreation::StepFailed(CreationStep step, const dao::DaoError& error) {
    mblnSuccess = 0;
    AbortFiscalYearCreation();
    creationShow(StepFailedMessage(step, order_->typedName, error.number(), error.description()), 0, 0);
    // The statement with its values: the log shows the row that failed.
    logError(error, ProcedureName(step), dao::sql::withValues(lastStatement_, lastParams_));
}

void FiscalYearCreation::UnlockSystem() {
    mblnSuccess = 0;
    lastStatement_.clear();
    try {
        Execute(QStringLiteral("UPDATE SAC SET Status = ?, StatusDateTime = ?"),
                {QLatin1String(schema::kSacStatusAtRest), float(dayNumberWithFraction(environment().now()))});
    } catch (const dao::DaoError& e) {
        AbortFiscalYearCreation();
        creationShow(UnlockFailedMessage(e.number(), e.description()), 0, 4);
        logError(e, QStringLiteral("UnlockSystem"), lastStatement_);
        return;
    }
    try {
        lastStatement_ = QStringLiteral("COMMIT");
        Probe(lastStatement_);
        db_.CommitTrans();
        mblnSuccess = -1;
        // The commit put the status row to rest: the run is over.
        if (marked_) atwork::Unmark(db_);
        marked_ = false;
    } catch (const dao::DaoError& e) {
        // A lost answer is read back: whether the server committed this
        // very transaction.
        const bool lost = dao::isOutcomeUnknown(e.number());
        const lostanswer::WasSaved thisCommit =
            lost ? lostanswer::ThisCommit(db_, [year = miNewFiscalYear](dao::Database session) {
                return session.Scalar(QStringLiteral("SELECT COUNT(*) FROM FiscalYears WHERE RecordID = ?"), {year})
                           .toInt() > 0;
            })
                 : lostanswer::WasSaved{};
        const lostanswer::Found found = lost ? lostanswer::ReadBack(db_, thisCommit) : lostanswer::Found::Unknown;
        // Not known: the wizard reads it back before it writes again or goes.
        if (lost && found == lostanswer::Found::Unknown) notKnown.emplace(e, found, thisCommit);
        logError(e, QStringLiteral("GenerateNewFiscalYear"), lastStatement_);
        if (found == lostanswer::Found::Saved) {
            mblnSuccess = -1;
            lostNote_ = lostanswer::FoundText(e, found, modCommon::gblnEnglish == -1);
            if (marked_) atwork::Unmark(db_);
            marked_ = false;
            return;
        }
        AbortFiscalYearCreation();
        creationShow(CommitFailedMessage(e.number(), found == lostanswer::Found::NotSaved
                                                         ? lostanswer::FoundText(e, found, modCommon::gblnEnglish == -1)
                                                         : e.description()),
                     0, 0);
    }
}

// Undoing a failed creation is rolling its transaction back: nothing of the
// new year, and the status row as it was.
void FiscalYearCreation::AbortFiscalYearCreation() {
    try {
        db_.Rollback();
    } catch (const dao::DaoError&) {
        // The connection is gone: the engine has dropped the transaction.
    }
    if (marked_) atwork::Unmark(db_);
    marked_ = false;
}

void FiscalYearCreation::Probe(const QString& sql) {
    if (statementProbe) statementProbe(sql);
}

void FiscalYearCreation::Execute(const QString& sql, const QVariantList& params) {
    lastStatement_ = sql;
    lastParams_ = params;
    Probe(sql);
    db_.Execute(sql, params);
    KeepAlive();
}

dao::Recordset FiscalYearCreation::Query(const QString& sql, const QVariantList& params) {
    lastStatement_ = sql;
    lastParams_ = params;
    Probe(sql);
    dao::Recordset rs = db_.OpenRecordset(sql, params);
    KeepAlive();
    return rs;
}

qint64 FiscalYearCreation::Count(const QString& sql, const QVariantList& params) {
    lastStatement_ = sql;
    lastParams_ = params;
    Probe(sql);
    return db_.Scalar(sql, params).toLongLong();
}

void FiscalYearCreation::KeepAlive() {
    if (sinceRepaint_.elapsed() < 100) return;
    if (onBatch) onBatch();
    sinceRepaint_.restart();
}

} // namespace fiscal
