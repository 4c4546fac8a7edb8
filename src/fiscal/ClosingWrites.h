#pragma once
// The closing's writes, a batch of lines to a statement instead of one or
// two statements a line: on the server every statement inside the
// transaction costs three round trips, and an organisation carries tens of
// thousands of balances. A SELECT finds the rows of hundreds of successors,
// an UPDATE adds a batch's balances, a multi-row INSERT writes a batch of
// time-bank records.
//
// On the server, where a long list of bound values parses slower than it
// runs and every statement is a round trip, each column's values go as one
// bound array: one statement carries every balance of the rows that take
// as many balances, each row found by its id, one writes every time-bank
// record.
//
// The arithmetic is that of one UPDATE per line: each balance is added to
// the row as the engine adds a bound value, and a row that takes several
// balances (two entitlements of one employee and category in the closing
// year) adds them one after the other in the order of the lines.
#include "db/Dao.h"
#include "db/PlaceRuns.h"
#include "fiscal/ClosingBalances.h"

#include <functional>
#include <vector>

namespace fiscal {

// The file engine takes at most 999 bound values in a statement (SQLite
// 3.15's default); the server far more.
inline constexpr int kClosingMostBoundValues = 999;
// Ticked entitlement lines a statement handles: their UPDATE binds at most
// three values a line (its row, its balance, the row in the IN list).
inline constexpr int kEntitlementLinesPerBatch = 300;
// Employees whose entitlement rows one SELECT reads on the file: one value
// each (the server reads them all at once, as one array).
inline constexpr std::size_t kSuccessorEmployeesPerLookup = 900;
// Time-bank lines one server statement handles: every line of a large
// organisation.
inline constexpr std::size_t kServerLinesPerStatement = 100000;
// Rows of the next year that take at most this many balances are carried in
// one server statement; each greater number of balances takes its own.
inline constexpr std::size_t kCarriedCountsInOneStatement = 4;
// How the server's carry finds its rows: the next year's rows were written
// together by its creation, so runs of close ids go by place (see
// db/PlaceRuns.h); the other rows of a kind are joined with their values
// by id.
using CarryRuns = dao::PlaceRuns;

// Time-bank records in one INSERT: eleven values each.
inline constexpr int kTimeBankValuesPerRecord = 11;
inline constexpr int kTimeBankRecordsPerInsert = kClosingMostBoundValues / kTimeBankValuesPerRecord;

// Runs one write; the closing's probe sees it first.
using ClosingWrite = std::function<void(const QString& sql, const QVariantList& params)>;
// The same, telling how many rows the write changed.
using ClosingCountedWrite = std::function<qint64(const QString& sql, const QVariantList& params)>;
// After every line, ticked or not: the ticked lines handled so far.
using ClosingLinesDone = std::function<void(int ticked)>;

struct SuccessorRows {
    // By line: the next year's entitlement row of the line's successors (the
    // lowest id where there are several); 0 for a line not ticked.
    std::vector<qint32> rows;
    // The first ticked line, in the lines' order, whose successors have no
    // entitlement row; nothing can be carried then.
    const EntitlementBalanceLine* missing = nullptr;
};
// `employeesPerLookup` 0: the engine's own (see above).
SuccessorRows FindSuccessorRows(dao::Database db, qint16 nextYear, const std::vector<EntitlementBalanceLine>& lines,
                                std::size_t employeesPerLookup = 0);

// Which statements the writes take.
enum class ClosingEngine { File, Server };

// The file: adds every ticked line's balance to the CarriedOver of its row
// (`rows` as FindSuccessorRows gives them).
void CarryEntitlementBalances(const std::vector<EntitlementBalanceLine>& lines, const std::vector<qint32>& rows,
                              const ClosingWrite& write, const ClosingLinesDone& done);
// The server: the same, each row updated by its id (`rows` by line, as
// FindSuccessorRows or the list gave them) while it still belongs to the
// next year and to the line's successors. False, with `done` not called,
// when a ticked line has no row or a row was not found so: what was written
// is then to be rolled back, and FindSuccessorRows tells which.
bool CarryEntitlementBalancesOnServer(const std::vector<EntitlementBalanceLine>& lines,
                                      const std::vector<qint32>& rows, qint16 nextYear,
                                      const ClosingCountedWrite& write, const ClosingLinesDone& done,
                                      const CarryRuns& runs = {});

// What every carried time-bank record shares.
struct TimeBankRecordStamp {
    qint16 nextYear = 0;
    qint32 firstDay = 0;  // the next year's commencing date
    QString comment;
    qint32 today = 0;
};
// One attendance record on the next year's first day for every ticked line.
void WriteTimeBankRecords(const std::vector<TimeBankBalanceLine>& lines, const TimeBankRecordStamp& stamp,
                          const ClosingWrite& write, const ClosingLinesDone& done,
                          ClosingEngine engine = ClosingEngine::File);

} // namespace fiscal
