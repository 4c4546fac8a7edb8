#pragma once
// The creation of a new fiscal year from the administrator's choices: the
// confirmation, the lock, the new FiscalYears row, the copies of the kept
// units, employees and categories, the new year's entitlements, category
// links and approvers, the integrity check and the free status.
//
// The whole run is one write transaction under the database's writers'
// lock: another workstation cannot create a year meanwhile, and a failure at
// any step rolls everything back, so a failed run leaves the database as it
// was before FINISH. The checks that admitted the wizard are made again
// under the lock, and the entitlements it carries are read again there: a
// grid that no longer matches the records writes nothing. The class shows its questions and messages through the
// prompter and hands each step's progress text to its caller; it owns no
// window.
#include "core/LostAnswer.h"
#include "db/Dao.h"
#include "fiscal/CreationOrder.h"
#include "fiscal/CreationTexts.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>

namespace fiscal {

class FiscalYearCreation {
public:
    explicit FiscalYearCreation(dao::Database db);

    // The confirmation was answered: the window shows itself busy.
    std::function<void()> onStarted;
    // The text of txtProgress, given before the step's work starts.
    std::function<void(const QString&)> onProgress;
    // Called between batches of rows, at least every tenth of a second of
    // work, so the window can repaint.
    std::function<void()> onBatch;
    // Sees every statement before it runs; may throw a dao::DaoError to fail
    // it (tests). "COMMIT" stands for the commit.
    std::function<void(const QString&)> statementProbe;

    // Kept rows copied by one INSERT ... SELECT (two values each): the file
    // takes at most 999 values a statement; the server takes a whole list
    // in one (0: the program's own number for the engine).
    int copiesPerStatement = 0;
    // New entitlement rows written by one INSERT on the file, one stream
    // on the server (0: the program's own number for the engine; the file
    // takes at most its own).
    int entitlementsPerStatement = 0;

    // GenerateNewFiscalYear: FINISH on the wizard's last step.
    CreationResult GenerateNewFiscalYear(const CreationOrder& order);

    // The step contract: -1 when the last step ended well, 0 otherwise.
    qint16 mblnSuccess = 0;
    qint16 miNewFiscalYear = 0;
    // Failed as the commit's answer was lost and reading back could not
    // tell: how to read it back later (the year it made would be
    // miNewFiscalYear).
    std::optional<lostanswer::Settled> notKnown;
    qint32 mlEntitlementsToProcess = 0;
    // The entitlement rows the run added, counted as they were written.
    qint64 entitlementsWritten_ = 0;

private:
    bool IsAllowedToCreate();
    void LockSystem();
    CreationOutcome CheckUnderLock();
    bool EntitlementsStandAsRead();
    void CreateFiscalYear();
    void CreateOrganizations();
    void CreateDepartments();
    void CreateGroups();
    void CreateEmployees();
    void CreateCategories();
    void CreateEntitlements();
    void CreateCrossReferencing();
    void UpdateApproval();
    void ValidateNewFiscalYear();
    void UnlockSystem();
    void AbortFiscalYearCreation();

    // Runs one step under the step contract; a database error runs the step
    // failure protocol.
    void RunStep(CreationStep step, void (FiscalYearCreation::*work)());
    void StepFailed(CreationStep step, const dao::DaoError& error);
    // A copy statement of CopyStatements.h for the new year, of so many rows.
    using CopyStatement = QString (*)(qint16 newYear, qint32 today, int rows);
    void CopyTicked(const std::vector<qint32>& ticked, const CopyStatement& statement);
    std::unordered_map<qint32, qint32> CopiesOf(const QString& table);

    // Every statement of the run goes through these.
    void Execute(const QString& sql, const QVariantList& params = {});
    dao::Recordset Query(const QString& sql, const QVariantList& params = {});
    qint64 Count(const QString& sql, const QVariantList& params);
    void Probe(const QString& sql);
    void KeepAlive();

    dao::Database db_;
    bool marked_ = false;  // the status row announces this creation
    // What reading back found after a lost commit answer, told with the
    // completion (empty otherwise).
    QString lostNote_;

    const CreationOrder* order_ = nullptr;
    qint32 today_ = 0;
    // The first employee copy when the others were written with their
    // approvers' copies (0 otherwise).
    qint64 employeesFirstCopy_ = 0;
    QString lastStatement_;
    QVariantList lastParams_;
    QElapsedTimer sinceRepaint_;
};

// The main window registers how its next-year button is enabled; a
// completed creation calls it.
void setNextYearButtonEnabler(std::function<void()> enabler);

// What ends a creation that was committed: the completion message (with
// `note`, when reading back had something to say), the new year known to
// the program as the next one, the next-year button enabled.
void CreationCompleted(qint16 newYear, const QString& typedName, const QString& note);

} // namespace fiscal
