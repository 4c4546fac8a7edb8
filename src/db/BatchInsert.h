#pragma once
// Rows written by a few multi-row INSERTs instead of one statement each: on
// the database server every statement is a trip over the network.
#include "db/BoundList.h"
#include "db/Dao.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <vector>

namespace dao {

// The file engine takes at most 999 parameters in one statement.
constexpr size_t kParametersPerStatement = 999;

// How many rows of `columns` values one INSERT carries.
constexpr size_t RowsPerInsert(size_t columns) { return std::max<size_t>(1, kParametersPerStatement / columns); }

// `head` is "INSERT INTO t (c1, …, cN)"; each row holds N values in order.
inline void InsertRows(Database db, const QString& head, const std::vector<QVariantList>& rows) {
    if (rows.empty()) return;
    const size_t rowsPerInsert = RowsPerInsert(size_t(rows.front().size()));
    for (size_t first = 0; first < rows.size(); first += rowsPerInsert) {
        const size_t last = std::min(rows.size(), first + rowsPerInsert);
        QStringList tuples;
        QVariantList params;
        for (size_t i = first; i < last; ++i) {
            tuples << QStringLiteral("(") + Placeholders(size_t(rows[i].size())) + QStringLiteral(")");
            params += rows[i];
        }
        db.Execute(head + QStringLiteral(" VALUES ") + tuples.join(QStringLiteral(", ")), params);
    }
}

} // namespace dao
