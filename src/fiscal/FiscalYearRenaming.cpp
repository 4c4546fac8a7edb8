#include "fiscal/FiscalYearRenaming.h"

namespace fiscal {

bool IsYearNameUsed(const std::vector<FiscalYearRow>& years, qint16 year, const QString& name) {
    for (const FiscalYearRow& y : years)
        if (y.id != year && SameYearName(y.name, name)) return true;
    return false;
}

RenameOutcome RenameFiscalYear(dao::Database db, qint16 year, const QString& newName,
                               const std::function<void()>& checked) {
    // The transaction takes the writers' lock first, so the years read here
    // cannot gain the name before the update commits.
    dao::Transaction transaction(db);
    if (IsYearNameUsed(ReadFiscalYears(db), year, newName)) return RenameOutcome::NameUsed;
    if (checked) checked();
    db.Execute(QStringLiteral("UPDATE FiscalYears SET FiscalYearName = ? WHERE RecordID = ?"),
               {newName.trimmed(), year});
    transaction.Commit();
    return RenameOutcome::Renamed;
}

} // namespace fiscal
