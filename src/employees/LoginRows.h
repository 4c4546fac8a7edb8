#pragma once
// The employees' rows that may hold a login name, read through indexes:
// a check that a name is free then costs the same in an office of any size.
#include "db/Dao.h"

#include <QString>
#include <QVariantList>

namespace employees {

struct LoginRowsQuery {
    QString sql;
    QVariantList params;
};

// `rows` reads some rows of Employees ("SELECT … FROM Employees WHERE …",
// with `params`); the query returned reads only those of them whose
// LoginID or Username may be `name` as the login compares names. The
// caller compares what it reads (logins::Same): the engines fold case
// otherwise.
LoginRowsQuery LoginRowsThatMayHold(dao::Database db, const QString& rows, const QVariantList& params,
                                    const QString& name);

} // namespace employees
