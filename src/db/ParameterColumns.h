#pragma once
// Which column each `?` of a statement is stored into, so that a statement
// with parameters keeps the same column rules as a recordset's update.
// Read from the statement forms that store values:
//   INSERT INTO t (c1, c2, …) VALUES (?, ?, …)[, (…)]
//   INSERT INTO t (c1, c2, …) SELECT ?, ?, … FROM …
//   UPDATE t SET c1 = ?, c2 = ?, … WHERE …
// A parameter that is only compared or computed with (in WHERE, in an
// expression) goes into no column; a form not read here maps none.
#include <QString>
#include <QStringList>

namespace dao {

struct ParameterColumns {
    QString table;        // empty when no parameter goes into a column
    QStringList columns;  // per parameter, in order; empty when none
};

ParameterColumns parameterColumns(const QString& statement);

} // namespace dao
