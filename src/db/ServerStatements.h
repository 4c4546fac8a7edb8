#pragma once
// The statements one server session keeps prepared, by their text. A text
// seen a second time is given a name to prepare under, and runs by that
// name from then on; the least recently used texts beyond the capacity
// give their names back, to be released on the server when that is safe.
// No libpq here: the engine sends what this bookkeeping decides.
#include <QByteArray>
#include <QHash>

#include <list>
#include <vector>

namespace dao::server {

class PreparedStatements {
public:
    // `prefix` makes the names unique to the session and the process.
    explicit PreparedStatements(QByteArray prefix = {}, int capacity = 256);
    // The index points into the list: moved whole, never copied.
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;
    PreparedStatements(PreparedStatements&&) = default;
    PreparedStatements& operator=(PreparedStatements&&) = default;

    struct Use {
        QByteArray name;        // empty: run the text unnamed
        bool prepared = false;  // the server holds `name` already
    };
    // How to run `text` now; counts the sighting.
    Use use(const QByteArray& text);
    // The server prepared `text` under `name`.
    void prepared(const QByteArray& text, const QByteArray& name);
    // The server no longer knows the name of `text` (released from
    // outside, a new session): the next use prepares it anew.
    void lost(const QByteArray& text);
    // The server holds the name of `text` but cannot run it any more (the
    // columns it returns changed): the name is released, the next use
    // prepares anew.
    void stale(const QByteArray& text);
    // The names waiting to be released on the server, handed over once.
    std::vector<QByteArray> takeReleases();
    bool hasReleases() const { return !releases_.empty(); }
    // A new session: it holds nothing, so nothing is released either.
    void clear();

private:
    struct Entry {
        QByteArray text;
        QByteArray name;  // empty until prepared
    };
    void release(Entry& e);

    QByteArray prefix_;
    int capacity_;
    quint64 counter_ = 0;
    std::list<Entry> order_;  // most recent first
    QHash<QByteArray, std::list<Entry>::iterator> byText_;
    std::vector<QByteArray> releases_;
};

} // namespace dao::server
