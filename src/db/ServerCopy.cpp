#include "db/ServerCopy.h"

#include "db/BoundList.h"
#include "db/DaoError.h"
#include "db/ErrorKinds.h"
#include "db/ServerAnswer.h"

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace dao::engine {

namespace {

// Rows are handed to libpq a chunk at a time: few calls, little held.
constexpr qsizetype kCopyChunkBytes = 64 * 1024;

// The binary form's signature, flags and header extension, then its end.
constexpr char kBinaryHeader[] = "PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0";
constexpr qsizetype kBinaryHeaderBytes = 19;

template <typename Bits>
void put(QByteArray& out, Bits value) {
    char bytes[sizeof(Bits)];
    for (size_t i = 0; i < sizeof(Bits); ++i) bytes[i] = char((value >> (8 * (sizeof(Bits) - 1 - i))) & 0xff);
    out.append(bytes, qsizetype(sizeof(Bits)));
}

[[noreturn]] void refuse(const QString& why, const CopyColumn& column) {
    raise(errReserved, QStringLiteral("%1 (column %2)").arg(why, column.name));
}

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray; }

// A value as the text a parameter of it would be: how a number reaches a
// text column, and how a text reaches a number column to be read there.
QByteArray textOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? "1" : "0";
    case QMetaType::Double: case QMetaType::Float: return ExactNumberText(v.toDouble());
    default: return storedText(v);
    }
}

qint64 wholeOf(const QVariant& v, const CopyColumn& column) {
    bool ok = true;
    qint64 whole = 0;
    switch (v.typeId()) {
    case QMetaType::Bool: whole = v.toBool() ? 1 : 0; break;
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::Long:
        whole = v.toLongLong();
        break;
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::UChar: case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const quint64 u = v.toULongLong();
        ok = u <= quint64(std::numeric_limits<qint64>::max());
        whole = qint64(u);
        break;
    }
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        // A whole double's text has no point: the server reads it as whole.
        ok = std::isfinite(d) && std::floor(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0;
        whole = ok ? qint64(d) : 0;
        break;
    }
    default:
        if (!isText(v)) refuse(QStringLiteral("a value of no number type for a whole number"), column);
        whole = textOf(v).trimmed().toLongLong(&ok);
        break;
    }
    if (!ok) refuse(QStringLiteral("\"%1\" is not a whole number").arg(QString::fromUtf8(textOf(v))), column);
    return whole;
}

double realOf(const QVariant& v, const CopyColumn& column) {
    if (!isText(v)) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) refuse(QStringLiteral("a value of no number type for a number"), column);
        return d;
    }
    bool ok = false;
    const double d = textOf(v).trimmed().toDouble(&ok);
    if (!ok) refuse(QStringLiteral("\"%1\" is not a number").arg(v.toString()), column);
    return d;
}

void inRange(qint64 whole, qint64 least, qint64 most, const CopyColumn& column) {
    if (whole < least || whole > most) refuse(QStringLiteral("%1 is out of range").arg(whole), column);
}

class CopyIn final : public RowSink {
public:
    CopyIn(PGconn* conn, CopyEnds ends, std::vector<CopyColumn> columns)
        : conn_(conn), ends_(std::move(ends)), columns_(std::move(columns)), lastTexts_(columns_.size()) {}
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
        const std::unique_ptr<PGresult, void (*)(PGresult*)> r(execWaiting(conn_, sql.constData()), PQclear);
        if (PQresultStatus(r.get()) != PGRES_COPY_IN) {
            // A refused statement leaves no copy going: its error is the answer.
            conn_ = nullptr;
            ends_.undone();
            ends_.failed(r.get());
        }
        chunk_.reserve(kCopyChunkBytes + 4096);
        chunk_.append(kBinaryHeader, kBinaryHeaderBytes);
    }

    void add(const std::vector<QVariant>& values) override {
        if (!conn_) raise(errObjectInvalid);
        if (values.size() != columns_.size()) raise(errTooFewParameters);
        // The row is made whole before it joins the chunk: a value refused
        // leaves nothing of its row behind.
        row_.resize(0);
        put(row_, quint16(values.size()));
        for (size_t i = 0; i < values.size(); ++i) {
            const QVariant& value = values[i];
            if (columns_[i].type != CopyType::Text || value.typeId() != QMetaType::QString) {
                appendBinaryField(row_, value, columns_[i]);
                continue;
            }
            // A text like the column's last one (the same words down a
            // column) goes as that one went, without being encoded again.
            LastText& last = lastTexts_[i];
            const QString& text = *static_cast<const QString*>(value.constData());
            if (!last.field.isEmpty() && last.text == text && last.text.isNull() == text.isNull()) {
                row_ += last.field;
                continue;
            }
            const qsizetype at = row_.size();
            appendBinaryField(row_, value, columns_[i]);
            last.text = text;
            last.field = row_.mid(at);
        }
        chunk_ += row_;
        if (chunk_.size() >= kCopyChunkBytes) send();
    }

    void finish() override {
        if (!conn_) raise(errObjectInvalid);
        put(chunk_, quint16(0xffff));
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
        while (PGresult* r = nextAnswer(conn)) {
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
    std::vector<CopyColumn> columns_;
    struct LastText {
        QString text;
        QByteArray field;  // its length and bytes, as appended
    };
    std::vector<LastText> lastTexts_;
    QByteArray chunk_, row_;
};

} // namespace

std::optional<CopyType> copyTypeNamed(const QByteArray& typeName) {
    static const std::pair<const char*, CopyType> kTypes[] = {
        {"int2", CopyType::Int2},     {"int4", CopyType::Int4},       {"int8", CopyType::Int8},
        {"float4", CopyType::Float4}, {"float8", CopyType::Float8},   {"bool", CopyType::Bool},
        {"text", CopyType::Text},     {"varchar", CopyType::Text},    {"citext", CopyType::Text},
    };
    for (const auto& [name, type] : kTypes)
        if (typeName == name) return type;
    return std::nullopt;
}

void appendBinaryField(QByteArray& row, const QVariant& value, const CopyColumn& column) {
    if (!value.isValid() || (value.isNull() && value.typeId() != QMetaType::QString)) {
        put(row, quint32(0xffffffff));
        return;
    }
    switch (column.type) {
    case CopyType::Int2: {
        const qint64 whole = wholeOf(value, column);
        inRange(whole, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(), column);
        put(row, quint32(2));
        put(row, quint16(whole));
        break;
    }
    case CopyType::Int4: {
        const qint64 whole = wholeOf(value, column);
        inRange(whole, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), column);
        put(row, quint32(4));
        put(row, quint32(whole));
        break;
    }
    case CopyType::Int8:
        put(row, quint32(8));
        put(row, quint64(wholeOf(value, column)));
        break;
    case CopyType::Float4: {
        float real = float(realOf(value, column));
        if (real == 0) real = 0;
        put(row, quint32(4));
        put(row, std::bit_cast<quint32>(real));
        break;
    }
    case CopyType::Float8: {
        double real = realOf(value, column);
        if (real == 0) real = 0;
        put(row, quint32(8));
        put(row, std::bit_cast<quint64>(real));
        break;
    }
    case CopyType::Bool:
        put(row, quint32(1));
        row += char(wholeOf(value, column) != 0 ? 1 : 0);
        break;
    case CopyType::Text: {
        const QByteArray text = textOf(value);
        put(row, quint32(text.size()));
        row += text;
        break;
    }
    }
}

std::unique_ptr<RowSink> startCopyIn(PGconn* conn, const QByteArray& sql, CopyEnds ends, std::vector<CopyColumn> columns) {
    auto copy = std::make_unique<CopyIn>(conn, std::move(ends), std::move(columns));
    copy->start(sql);
    return copy;
}

} // namespace dao::engine
