#pragma once
// Rows a server statement writes by their places: the rows' ids, sorted,
// cut into runs of close ids. A run's values go in arrays that span its
// ids, each at the place of its row's id, so that the server reads the
// run's range once by the primary key and takes each row's values by its
// place (`v.Column[RecordID - before]`), joining nothing. Rows written
// together (a new year's entitlements, a year's records) mostly stand in
// such runs; the others are found by their ids.
#include <algorithm>
#include <cstddef>

namespace dao {

// A run breaks where more ids than `mostSkipped` lie between two rows. One
// of fewer than `shortestRun` rows, or whose arrays would be more than
// `mostSpread` times as long as its rows are many, is found by ids.
struct PlaceRuns {
    std::size_t mostSkipped = 64;
    std::size_t shortestRun = 64;
    std::size_t mostSpread = 4;
};

// Where the run of close ids that begins at `from` ends, among `size`
// sorted ids of which `idAt(i)` is the i-th.
template <class IdAt>
std::size_t PlaceRunEnd(std::size_t from, std::size_t size, IdAt idAt, const PlaceRuns& runs) {
    std::size_t to = from + 1;
    while (to < size && std::size_t(idAt(to) - idAt(to - 1)) - 1 <= runs.mostSkipped) ++to;
    return to;
}

// Whether `count` rows whose ids span `span` ids go by place.
inline bool GoesByPlace(std::size_t count, std::size_t span, const PlaceRuns& runs) {
    return count >= std::max<std::size_t>(runs.shortestRun, 1) && (span + count - 1) / count <= runs.mostSpread;
}

} // namespace dao
