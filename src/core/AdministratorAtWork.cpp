#include "core/AdministratorAtWork.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "db/DatabaseSchema.h"
#include "db/ResumeNext.h"

#include <QThread>

namespace atwork {

namespace {

// A workstation putting a stale mark to rest holds the run lock for a
// moment only (its busy timeout at most), a live run for long; a run that
// died lets it go as soon as the server has seen its session end.
constexpr int kMarkTries = 12;
constexpr int kStaleTries = 6;
constexpr int kPauseMs = 50;

bool HoldRunLockWithin(dao::Database db, int tries, const char* run = "") {
    bool held = false;
    for (int i = 0; i < tries && !held; ++i) {
        if (i > 0) QThread::msleep(kPauseMs);
        ResumeNext().PassOver([&] { held = db.HoldRunLock(run); });
    }
    return held;
}

bool IsMark(const QString& status) {
    return status == QLatin1String(kCreatingYear) || status == QLatin1String(kClosingYear);
}

void SetStatus(dao::Database db, const QString& status, const QString& condition, const QVariantList& seen) {
    db.Execute(QStringLiteral("UPDATE SAC SET Status = ?, StatusDateTime = ?") + condition,
               QVariantList{status, float(dayNumberWithFraction(environment().now()))} + seen);
}

} // namespace

QString LiveMark(dao::Database db) {
    const QString status = db.Scalar(QStringLiteral("SELECT Status FROM SAC")).toString();
    if (!IsMark(status)) return {};
    // Its run holds the lock for as long as it lives, the gap between its
    // mark and its transaction included.
    if (!HoldRunLockWithin(db, kStaleTries)) return status;
    ResumeNext().PassOver([&] {
        // Stale: put to rest while no run can start; a row still held by a
        // dead run's transaction is left to the next one who meets it.
        SetStatus(db, QString::fromLatin1(schema::kSacStatusAtRest), QStringLiteral(" WHERE Status = ?"), {status});
    });
    ResumeNext().PassOver([&] { db.ReleaseRunLock(); });
    return {};
}

bool Mark(dao::Database db, const char* status) {
    // Another run's mark stays its own, and a run that marked nothing takes
    // nothing back.
    if (!HoldRunLockWithin(db, kMarkTries, status)) return false;
    bool marked = false;
    ResumeNext().PassOver([&] {
        SetStatus(db, QString::fromLatin1(status), {}, {});
        marked = db.RecordsAffected() > 0;
    });
    if (!marked) ResumeNext().PassOver([&] { db.ReleaseRunLock(); });
    return marked;
}

void Unmark(dao::Database db) {
    ResumeNext().PassOver([&] {
        SetStatus(db, QString::fromLatin1(schema::kSacStatusAtRest), QStringLiteral(" WHERE Status IN (?, ?)"),
                  {QString::fromLatin1(kCreatingYear), QString::fromLatin1(kClosingYear)});
    });
    ResumeNext().PassOver([&] { db.ReleaseRunLock(); });
}

QString LiveMarkBesideFile(const QString& databasePath) {
    // Only a mark the program knows: nothing of the file is ever shown.
    const QByteArray run = dao::DBEngine::RunHolding(databasePath);
    return IsMark(QString::fromLatin1(run)) ? QString::fromLatin1(run) : QString();
}

QString Notice(const QString& status) {
    const bool english = modCommon::gblnEnglish == -1;
    if (status == QLatin1String(kClosingYear))
        return english ? QStringLiteral("The administrator is closing a fiscal year: the other workstations' changes "
                                        "wait until the closing is over.")
                       : QStringLiteral("L'administrateur est en train de fermer une année fiscale: les modifications "
                                        "des autres postes attendent la fin de la fermeture.");
    if (status == QLatin1String(kCreatingYear))
        return english ? QStringLiteral("The administrator is creating a new fiscal year: the other workstations' "
                                        "changes wait until the creation is over.")
                       : QStringLiteral("L'administrateur est en train de créer une nouvelle année fiscale: les "
                                        "modifications des autres postes attendent la fin de la création.");
    return {};
}

} // namespace atwork
