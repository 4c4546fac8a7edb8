/*
 * Decides whether a text runs unnamed, is to be prepared under a new name, or runs by a name it
 * already has. A list ordered by use owns the entries and a hash finds them by text. Names given
 * up queue until takeReleases hands them over.
 */
#include "db/ServerStatements.h"

#include <utility>

namespace dao::server {

PreparedStatements::PreparedStatements(QByteArray prefix, int capacity)
    : prefix_(std::move(prefix)), capacity_(capacity < 1 ? 1 : capacity) {}

PreparedStatements::Use PreparedStatements::use(const QByteArray& text) {
    if (auto it = byText_.find(text); it != byText_.end()) {
        // Splicing keeps the iterator in the hash valid.
        order_.splice(order_.begin(), order_, *it);
        const Entry& e = order_.front();
        if (!e.name.isEmpty()) return {e.name, true};
        // Names waiting for release hold server memory: while too many
        // wait (a long transaction full of one-off texts), run unnamed.
        if (int(releases_.size()) >= capacity_) return {};
        // Stored only once prepared() reports it; until then each use offers a fresh name.
        return {prefix_ + QByteArray::number(++counter_), false};
    }
    order_.push_front(Entry{text, {}});
    byText_.insert(text, order_.begin());
    while (int(order_.size()) > capacity_) {
        release(order_.back());
        // The key is read from the entry itself, so this must come before pop_back.
        byText_.remove(order_.back().text);
        order_.pop_back();
    }
    return {};
}

void PreparedStatements::prepared(const QByteArray& text, const QByteArray& name) {
    auto it = byText_.find(text);
    if (it == byText_.end()) {
        // No entry is left to own the name, so it is queued for release at once.
        releases_.push_back(name);
        return;
    }
    Entry& e = **it;
    if (e.name != name) release(e);
    e.name = name;
}

void PreparedStatements::lost(const QByteArray& text) {
    if (auto it = byText_.find(text); it != byText_.end()) (*it)->name.clear();
}

void PreparedStatements::stale(const QByteArray& text) {
    if (auto it = byText_.find(text); it != byText_.end()) release(**it);
}

std::vector<QByteArray> PreparedStatements::takeReleases() { return std::exchange(releases_, {}); }

void PreparedStatements::clear() {
    order_.clear();
    byText_.clear();
    releases_.clear();
}

void PreparedStatements::release(Entry& e) {
    if (!e.name.isEmpty()) releases_.push_back(e.name);
    e.name.clear();
}

} // namespace dao::server
