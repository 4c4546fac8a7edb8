#include "structure/UnitHistory.h"

#include "db/DatabaseSchema.h"

#include <QStringList>

namespace structure {

namespace {

const char* masterTable(UnitKind kind) {
    switch (kind) {
    case UnitKind::Organization: return "Organizations";
    case UnitKind::Department: return "Departments";
    case UnitKind::Group: return "Groups";
    }
    return "";
}

// Copies one row of a master table into its history twin, every column
// named, the excluded ones left out; 3021 when no row has the key.
void appendHistoryRow(dao::Database db, const QString& master, qint32 key, const QStringList& excluded = {}) {
    const schema::Table* table = schema::findMainTable(master);
    if (!table) dao::raise(dao::errTableNotFound, master);
    QStringList columns;
    for (const schema::Column& c : table->columns)
        if (!excluded.contains(c.name)) columns << c.name;
    const QString list = columns.join(QStringLiteral(", "));
    db.Execute(QStringLiteral("INSERT INTO %1_Modifications (%2) SELECT %2 FROM %1 WHERE RecordID = ?")
                   .arg(master, list),
               {key});
    if (db.RecordsAffected() == 0) dao::raise(dao::errNoCurrentRecord);
}

} // namespace

void SnapshotUnit(dao::Database db, UnitKind kind, qint32 id) {
    appendHistoryRow(db, QString::fromLatin1(masterTable(kind)), id);
}

void SnapshotEmployee(dao::Database db, qint32 employeeId) {
    appendHistoryRow(db, QStringLiteral("Employees"), employeeId, {QStringLiteral("Password")});
}

void MarkEmployeesListStale(dao::Database db, qint16 fiscalYear) {
    db.Execute(QStringLiteral("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?"), {fiscalYear});
}

} // namespace structure
