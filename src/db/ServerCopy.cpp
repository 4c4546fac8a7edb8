#include "db/ServerCopy.h"

#include "db/DaoError.h"
#include "db/ErrorKinds.h"

#include <memory>
#include <utility>

namespace dao::engine {

namespace {

// Rows are handed to libpq a chunk at a time: few calls, little held.
constexpr qsizetype kCopyChunkBytes = 64 * 1024;

void appendEscapedCopyText(QByteArray& line, const QByteArray& text) {
    for (const char c : text) {
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c; break;
        }
    }
}

class CopyIn final : public RowSink {
public:
    CopyIn(PGconn* conn, CopyEnds ends) : conn_(conn), ends_(std::move(ends)) {}
    ~CopyIn() override {
        if (!conn_) return;
        try {
            end("the copy was abandoned", false);
        } catch (const DaoError&) {
            // The connection is gone, and the rows with it.
        }
    }
    CopyIn(const CopyIn&) = delete;
    CopyIn& operator=(const CopyIn&) = delete;

    void start(const QByteArray& sql) {
        const std::unique_ptr<PGresult, void (*)(PGresult*)> r(PQexec(conn_, sql.constData()), PQclear);
        if (PQresultStatus(r.get()) != PGRES_COPY_IN) {
            // A refused statement leaves no copy going: its error is the answer.
            conn_ = nullptr;
            ends_.undone();
            ends_.failed(r.get());
        }
        chunk_.reserve(kCopyChunkBytes + 4096);
    }

    void add(const std::vector<QVariant>& values) override {
        if (!conn_) raise(errObjectInvalid);
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0) chunk_ += '\t';
            appendCopyField(chunk_, values[i]);
        }
        chunk_ += '\n';
        if (chunk_.size() >= kCopyChunkBytes) send();
    }

    void finish() override {
        if (!conn_) raise(errObjectInvalid);
        send();
        end(nullptr, true);
    }

    void orphan() override { conn_ = nullptr; }

private:
    void send() {
        if (chunk_.isEmpty()) return;
        const bool sent = PQputCopyData(conn_, chunk_.constData(), int(chunk_.size())) == 1;
        chunk_.resize(0);  // keeps its room for the next chunk
        if (!sent) end("the copy could not be sent", true);
    }

    // Ends the copy (abandoned when a reason is given) and takes the
    // server's answer: the rows are in, or none of them is. A lost
    // connection is always reported, so that the engine knows it.
    void end(const char* abandoned, bool raiseFailure) {
        PGconn* conn = std::exchange(conn_, nullptr);
        PQputCopyEnd(conn, abandoned);
        std::unique_ptr<PGresult, void (*)(PGresult*)> answer(nullptr, PQclear);
        while (PGresult* r = PQgetResult(conn)) {
            if (!answer) answer.reset(r);
            else PQclear(r);
        }
        if (!abandoned && PQresultStatus(answer.get()) == PGRES_COMMAND_OK) {
            ends_.done();
            return;
        }
        ends_.undone();
        if (raiseFailure || PQstatus(conn) != CONNECTION_OK) ends_.failed(abandoned ? nullptr : answer.get());
    }

    PGconn* conn_;
    CopyEnds ends_;
    QByteArray chunk_;
};

} // namespace

void appendCopyField(QByteArray& line, const QVariant& value) {
    if (!value.isValid() || (value.isNull() && value.typeId() != QMetaType::QString)) {
        line += "\\N";
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        line += value.toBool() ? '1' : '0';
        break;
    case QMetaType::Int: case QMetaType::LongLong:
        // The digits its text would give, without the text.
        line += QByteArray::number(value.toLongLong());
        break;
    case QMetaType::Double: case QMetaType::Float:
        line += QByteArray::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::QByteArray:
        // bytea's hex form, its backslash escaped for COPY.
        line += "\\\\x";
        line += value.toByteArray().toHex();
        break;
    default:
        appendEscapedCopyText(line, storedText(value));
        break;
    }
}

std::unique_ptr<RowSink> startCopyIn(PGconn* conn, const QByteArray& sql, CopyEnds ends) {
    auto copy = std::make_unique<CopyIn>(conn, std::move(ends));
    copy->start(sql);
    return copy;
}

} // namespace dao::engine
