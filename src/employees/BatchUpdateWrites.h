#pragma once
// The re-timed attendance records of a batch schedule copy written back,
// thousands to a statement: on the file a row of bound values per record,
// on the server each column's values as one bound array.
#include "db/Dao.h"
#include "db/PlaceRuns.h"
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
// statements: runs of close ids by place (see db/PlaceRuns.h), the others
// found by their ids; at most `perStatement` records a statement either way.
struct RetimeRuns : dao::PlaceRuns {
    std::size_t perStatement = 5000;
};

// Writes `records` (each id once), stamped by the batch updates on `today`.
// `failed` hears of each statement's first record's employee before its
// write.
void WriteRetimedRecords(dao::Database db, const std::vector<RetimedRecord>& records, qint32 today,
                         const std::function<void(qint64 employee)>& failed, const RetimeRuns& runs = {});

} // namespace batch
