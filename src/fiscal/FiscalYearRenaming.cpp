/*
 * Renames a fiscal year in one transaction: the years are read, both refusals are decided from
 * that reading, and only then is the row updated and committed. A refused name returns before the
 * update.
 */
#include "fiscal/FiscalYearRenaming.h"

#include "core/LostAnswer.h"

namespace fiscal {

bool IsYearNameUsed(const std::vector<FiscalYearRow>& years, qint16 year, const QString& name) {
    // Skipping the year itself lets it change only the letter case of its own name.
    for (const FiscalYearRow& y : years)
        if (y.id != year && SameYearName(y.name, name)) return true;
    return false;
}

RenameOutcome RenameFiscalYear(dao::Database db, qint16 year, const QString& newName,
                               const std::function<void()>& checked, const QString& shownName) {
    // The transaction takes the writers' lock first, so the years read here
    // cannot gain the name before the update commits.
    dao::Transaction transaction(db);
    const std::vector<FiscalYearRow> years = ReadFiscalYears(db);
    // Unlike the name check, this comparison is exact, so a change of letter case alone counts as
    // a rename.
    if (!shownName.isNull())
        for (const FiscalYearRow& y : years)
            if (y.id == year && y.name != shownName) return RenameOutcome::RenamedMeanwhile;
    if (IsYearNameUsed(years, year, newName)) return RenameOutcome::NameUsed;
    if (checked) checked();
    const QString name = newName.trimmed();
    db.Execute(QStringLiteral("UPDATE FiscalYears SET FiscalYearName = ? WHERE RecordID = ?"), {name, year});
    // The read-back compares with the trimmed name, as that is what was stored; a missing row
    // counts as not renamed.
    lostanswer::Commit(transaction, db, [year, name](dao::Database again) {
        dao::Recordset rs = again.OpenRecordset(
            QStringLiteral("SELECT FiscalYearName FROM FiscalYears WHERE RecordID = ?"), {year});
        return !rs.isEOF() && rs.Fields(QStringLiteral("FiscalYearName")).toString() == name;
    });
    return RenameOutcome::Renamed;
}

} // namespace fiscal
