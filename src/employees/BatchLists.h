#pragma once
// The two lists of the batch updates window, read from the employee list
// cache of a year: the template candidates by name, and the target
// candidates in fixed-width columns by unit and name.
#include "db/Dao.h"

#include <QString>
#include <vector>

namespace batch {

struct ListLine {
    qint64 id = 0;  // the employee's RecordID
    QString text;
};

// "Family, First", ordered by family and first name in both languages.
std::vector<ListLine> SourceLines(dao::Database db, qint16 fiscalYear);
// Organisation, department and group in the current language's names and
// the name, in fixed-width columns, ordered by those columns; cache rows
// without an employee row are left out.
std::vector<ListLine> TargetLines(dao::Database db, qint16 fiscalYear, bool english);
// One target line: each unit name cut to 14 characters and padded to 16,
// then the name cut to 25.
QString TargetLineText(const QString& organization, const QString& department, const QString& group,
                       const QString& family, const QString& first);

// "Family, First" as the confirmation names him: "First Family".
QString TemplateNameOf(const QString& sourceLine);

} // namespace batch
