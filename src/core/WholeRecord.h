#pragma once
// The reads of one record a window picks or loads (its row, then its
// links, then its figures), run as one unit. A window holds a record as
// read only when every read of it succeeded: `read` gathers all of it into
// a value and leaves the window alone, and only once it returned does
// `show` put that value in the window. When any read fails, `failed` gets
// the error, to tell it and to put the window back on what it had or clear
// it with nothing to save; nothing of the record is shown. So no save
// writes what was not read, and no check runs on a figure that was not.
#include "db/DaoError.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace wholerecord {

// True when the record was read whole and shown.
template <class Read, class Show, class Failed>
bool Pick(Read&& read, Show&& show, Failed&& failed) {
    using Record = std::decay_t<std::invoke_result_t<Read&>>;
    std::optional<Record> record;
    try {
        record.emplace(read());
    } catch (const dao::DaoError& e) {
        failed(e);
        return false;
    }
    show(std::move(*record));
    return true;
}

} // namespace wholerecord
