#include "core/AdministratorAtWork.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "db/DatabaseSchema.h"
#include "db/ResumeNext.h"

namespace atwork {

namespace {

bool IsMark(const QString& status) {
    return status == QLatin1String(kCreatingYear) || status == QLatin1String(kClosingYear);
}

// Puts the mark seen back to rest unless its run holds the row: true when
// the row was free (the mark, if still there, was stale).
bool RestUnlessHeld(dao::Database db, const QString& status) {
    try {
        db.Execute(QStringLiteral("UPDATE SAC SET Status = ?, StatusDateTime = ? WHERE Status = ?"),
                   {QString::fromLatin1(schema::kSacStatusAtRest), float(dayNumberWithFraction(environment().now())),
                    status});
        return true;
    } catch (const dao::DaoError&) {
        // Held (busy), or not to be told: taken as live, as it always was.
        return false;
    }
}

} // namespace

QString LiveMark(dao::Database db) {
    const QString status = db.Scalar(QStringLiteral("SELECT Status FROM SAC")).toString();
    if (!IsMark(status) || RestUnlessHeld(db, status)) return {};
    return status;
}

bool Mark(dao::Database db, const char* status) {
    // Only a row at rest is marked: another workstation's live mark stays its
    // own, and a run that marked nothing takes nothing back.
    ResumeNext().Step([&] { LiveMark(db); });
    bool marked = false;
    ResumeNext().Step([&] {
        db.Execute(QStringLiteral("UPDATE SAC SET Status = ?, StatusDateTime = ? WHERE Status = ?"),
                   {QString::fromLatin1(status), float(dayNumberWithFraction(environment().now())),
                    QString::fromLatin1(schema::kSacStatusAtRest)});
        marked = db.RecordsAffected() > 0;
    });
    return marked;
}

void Unmark(dao::Database db) {
    ResumeNext().Step([&] {
        db.Execute(QStringLiteral("UPDATE SAC SET Status = ?, StatusDateTime = ? WHERE Status IN (?, ?)"),
                   {QString::fromLatin1(schema::kSacStatusAtRest), float(dayNumberWithFraction(environment().now())),
                    QString::fromLatin1(kCreatingYear), QString::fromLatin1(kClosingYear)});
    });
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
