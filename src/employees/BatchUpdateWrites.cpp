#include "employees/BatchUpdateWrites.h"

#include "db/BoundArray.h"
#include "employees/BatchUpdateRun.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <algorithm>

namespace batch {

namespace {

// Records an UPDATE takes on the file: six bound values each, well within
// the engine's 32,766 a statement.
constexpr std::size_t kRetimedPerFileUpdate = 2000;

QVariant retimedSingle(float value) { return double(value); }

// The file's statement: each record a row of bound values joined by its id.
void writeRetimedOnFile(dao::Database db, const std::vector<RetimedRecord>& records, std::size_t first,
                        std::size_t last, qint32 today) {
    QStringList rows;
    QVariantList params{QLatin1String(kBatchUpdatesStamp), today};
    for (std::size_t i = first; i < last; ++i) {
        const RetimedRecord& r = records[i];
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?)");
        params << r.id << retimedSingle(r.values.duration) << retimedSingle(r.values.startTime)
               << retimedSingle(r.values.endTime) << retimedSingle(r.values.totalDuration) << r.cost;
    }
    db.Execute(QStringLiteral("UPDATE Attendance SET Duration = v.column2, StartTime = v.column3, EndTime = v.column4, "
                              "TotalDuration = v.column5, ExtendedCost = v.column6, ModifiedBy = ?, ModifiedDate = ? "
                              "FROM (VALUES ") +
                   rows.join(QStringLiteral(", ")) + QStringLiteral(") AS v WHERE Attendance.RecordID = v.column1"),
               params);
}

// The values of the records a server statement writes, each column one
// array in the column's own type, so that the server converts no element:
// ids as the integers they are there, each single as its double (a
// single's double is exact).
struct RetimedColumns {
    std::vector<double> durations, starts, ends, totals;
    std::vector<qint32> costs;

    explicit RetimedColumns(std::size_t size)
        : durations(size, 0.0), starts(size, 0.0), ends(size, 0.0), totals(size, 0.0), costs(size, 0) {}
    void set(std::size_t at, const RetimedRecord& r) {
        durations[at] = double(r.values.duration);
        starts[at] = double(r.values.startTime);
        ends[at] = double(r.values.endTime);
        totals[at] = double(r.values.totalDuration);
        costs[at] = r.cost;
    }
    void bind(QVariantList& params) const {
        params << dao::NumbersArray(durations) << dao::NumbersArray(starts) << dao::NumbersArray(ends)
               << dao::NumbersArray(totals) << dao::NumbersArray(costs);
    }
};

// Records found by their ids. The arrays are unnested in the select list,
// value by value, rather than stored whole first as a FROM would.
void writeRetimedByIds(dao::Database db, const std::vector<const RetimedRecord*>& records, qint32 today) {
    std::vector<qint32> ids;
    ids.reserve(records.size());
    RetimedColumns values(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        ids.push_back(qint32(records[i]->id));
        values.set(i, *records[i]);
    }
    QVariantList params{QLatin1String(kBatchUpdatesStamp), today, dao::NumbersArray(ids)};
    values.bind(params);
    db.Execute(QStringLiteral(
                   "UPDATE Attendance SET Duration = v.Duration, StartTime = v.StartTime, EndTime = v.EndTime, "
                   "TotalDuration = v.TotalDuration, ExtendedCost = v.ExtendedCost, ModifiedBy = ?, "
                   "ModifiedDate = ? FROM (SELECT unnest(CAST(? AS INTEGER ARRAY)) AS RecordID, "
                   "unnest(CAST(? AS DOUBLE PRECISION ARRAY)) AS Duration, unnest(CAST(? AS DOUBLE PRECISION ARRAY)) "
                   "AS StartTime, unnest(CAST(? AS DOUBLE PRECISION ARRAY)) AS EndTime, unnest(CAST(? AS DOUBLE "
                   "PRECISION ARRAY)) AS TotalDuration, unnest(CAST(? AS INTEGER ARRAY)) AS ExtendedCost) AS v "
                   "WHERE Attendance.RecordID = v.RecordID"),
               params);
}

// Records whose ids lie close together (sorted): each array spans their
// ids, every record's values at the place of its id (the id less the one
// before the first), a mark at each place that holds a record. The server
// reads the ids' range once, by the primary key, and takes each row's
// values by its place, with no join; the rows between, unmarked, keep theirs.
void writeRetimedByPlaces(dao::Database db, const std::vector<const RetimedRecord*>& records, qint32 today) {
    const qint32 first = qint32(records.front()->id), last = qint32(records.back()->id);
    const std::size_t span = std::size_t(last - first) + 1;
    std::vector<qint16> taken(span, 0);
    RetimedColumns values(span);
    for (const RetimedRecord* r : records) {
        const std::size_t at = std::size_t(qint32(r->id) - first);
        taken[at] = 1;
        values.set(at, *r);
    }
    QVariantList params{QLatin1String(kBatchUpdatesStamp), today, first - 1, dao::NumbersArray(taken)};
    values.bind(params);
    params << first << last;
    const QString place = QStringLiteral("[Attendance.RecordID - l.Before]");
    db.Execute(QStringLiteral("UPDATE Attendance SET Duration = l.Duration%1, StartTime = l.StartTime%1, EndTime = "
                              "l.EndTime%1, TotalDuration = l.TotalDuration%1, ExtendedCost = l.ExtendedCost%1, "
                              "ModifiedBy = ?, ModifiedDate = ? FROM (SELECT CAST(? AS INTEGER) AS Before, CAST(? AS "
                              "SMALLINT ARRAY) AS Taken, CAST(? AS DOUBLE PRECISION ARRAY) AS Duration, CAST(? AS "
                              "DOUBLE PRECISION ARRAY) AS StartTime, CAST(? AS DOUBLE PRECISION ARRAY) AS EndTime, "
                              "CAST(? AS DOUBLE PRECISION ARRAY) AS TotalDuration, CAST(? AS INTEGER ARRAY) AS "
                              "ExtendedCost) AS l WHERE Attendance.RecordID BETWEEN ? AND ? AND l.Taken%1 = 1")
                   .arg(place),
               params);
}

// The server's statements: the records in the order of their ids (so that
// each statement reaches the table's pages in their order), close ones by
// place, the rest by their ids.
void writeRetimedOnServer(dao::Database db, const std::vector<RetimedRecord>& records, qint32 today,
                          const std::function<void(qint64 employee)>& failed, const RetimeRuns& runs) {
    std::vector<const RetimedRecord*> sorted;
    sorted.reserve(records.size());
    for (const RetimedRecord& r : records) sorted.push_back(&r);
    std::sort(sorted.begin(), sorted.end(), [](const RetimedRecord* a, const RetimedRecord* b) { return a->id < b->id; });
    const std::size_t perStatement = std::max<std::size_t>(runs.perStatement, 1);
    std::vector<const RetimedRecord*> byIds;
    const auto writeByIds = [&] {
        failed(byIds.front()->employee);
        writeRetimedByIds(db, byIds, today);
        byIds.clear();
    };
    const auto idAt = [&sorted](std::size_t i) { return sorted[i]->id; };
    for (std::size_t from = 0, to = 0; from < sorted.size(); from = to) {
        // A run of close ids, cut into statements.
        to = dao::PlaceRunEnd(from, sorted.size(), idAt, runs);
        for (std::size_t piece = from, end = 0; piece < to; piece = end) {
            end = piece + std::min(perStatement, to - piece);
            const std::size_t span = std::size_t(sorted[end - 1]->id - sorted[piece]->id) + 1;
            const std::vector<const RetimedRecord*> part(sorted.begin() + std::ptrdiff_t(piece),
                                                         sorted.begin() + std::ptrdiff_t(end));
            if (dao::GoesByPlace(end - piece, span, runs)) {
                failed(part.front()->employee);
                writeRetimedByPlaces(db, part, today);
                continue;
            }
            for (const RetimedRecord* r : part) {
                byIds.push_back(r);
                if (byIds.size() == perStatement) writeByIds();
            }
        }
    }
    if (!byIds.empty()) writeByIds();
}

} // namespace

void WriteRetimedRecords(dao::Database db, const std::vector<RetimedRecord>& records, qint32 today,
                         const std::function<void(qint64 employee)>& failed, const RetimeRuns& runs) {
    if (db.IsServer()) {
        writeRetimedOnServer(db, records, today, failed, runs);
        return;
    }
    for (std::size_t first = 0; first < records.size(); first += kRetimedPerFileUpdate) {
        const std::size_t last = std::min(records.size(), first + kRetimedPerFileUpdate);
        failed(records[first].employee);
        writeRetimedOnFile(db, records, first, last, today);
    }
}

} // namespace batch
