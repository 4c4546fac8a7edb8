#pragma once
// The re-timed attendance records of a batch schedule copy written back,
// thousands to a statement: on the file a row of bound values per record,
// on the server each column's values as one bound array.
#include "db/Dao.h"
#include "employees/BatchRetiming.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace batch {

// A re-timed record's new values and cost.
struct RetimedRecord {
    qint64 id = 0;
    qint64 employee = 0;
    Retimed values;
    qint32 cost = 0;
};

// How the server's write cuts the records, in the order of their ids, into
// statements. Records whose ids lie close together (no more than
// `mostSkipped` ids between two of them) go by place, at least
// `shortestRun` of them spread over no more than `mostSpread` times as many
// ids; the others are found by their ids. At most `perStatement` records a
// statement either way.
struct RetimeRuns {
    std::size_t mostSkipped = 64;
    std::size_t shortestRun = 64;
    std::size_t mostSpread = 4;
    std::size_t perStatement = 5000;
};

// Writes `records` (each id once), stamped by the batch updates on `today`.
// `failed` hears of each statement's first record's employee before its
// write.
void WriteRetimedRecords(dao::Database db, const std::vector<RetimedRecord>& records, qint32 today,
                         const std::function<void(qint64 employee)>& failed, const RetimeRuns& runs = {});

} // namespace batch
