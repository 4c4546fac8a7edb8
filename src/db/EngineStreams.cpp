// What an engine does for streaming rows in, and for typed reads, when it
// has no faster way of its own.
#include "db/DaoEngine.h"

#include "db/DaoError.h"

namespace dao::engine {

namespace {

QString streamQuoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// One INSERT per row under a savepoint of the stream's own, released only
// when the stream finishes: a stream dropped midway takes its rows back.
class InsertedRows final : public RowSink {
public:
    InsertedRows(Engine& engine, const QString& table, const QStringList& columns) : engine_(engine) {
        QStringList names;
        for (const QString& c : columns) names << streamQuoted(c);
        sql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(streamQuoted(table), names.join(QLatin1String(", ")),
                        QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", ")));
        engine_.execute(QStringLiteral("SAVEPOINT tallyra_rows"), {});
    }
    ~InsertedRows() override {
        if (done_) return;
        try {
            engine_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT tallyra_rows"), {});
            engine_.execute(QStringLiteral("RELEASE SAVEPOINT tallyra_rows"), {});
        } catch (const DaoError&) {
            // The connection is gone, and the rows with it.
        }
    }
    InsertedRows(const InsertedRows&) = delete;
    InsertedRows& operator=(const InsertedRows&) = delete;

    void add(const std::vector<QVariant>& values) override {
        engine_.execute(sql_, QVariantList(values.begin(), values.end()));
    }
    void finish() override {
        engine_.execute(QStringLiteral("RELEASE SAVEPOINT tallyra_rows"), {});
        done_ = true;
    }
    void orphan() override { done_ = true; }

private:
    Engine& engine_;
    QString sql_;
    bool done_ = false;
};

// A row of query()'s values seen as a typed row.
class VariantTypedRow final : public TypedRow {
public:
    const std::vector<QVariant>* values = nullptr;
    bool isNull(int column) const override {
        const QVariant& v = at(column);
        return !v.isValid() || v.isNull();
    }
    double number(int column) const override { return at(column).toDouble(); }
    qint64 whole(int column) const override { return at(column).toLongLong(); }
    QString text(int column) const override { return isNull(column) ? QString() : at(column).toString(); }

private:
    const QVariant& at(int column) const { return (*values)[size_t(column)]; }
};

} // namespace

void Engine::readTyped(const QString& sql, const QVariantList& params,
                       const std::function<void(const TypedRow& row)>& row) {
    const Rows rows = query(sql, params);
    VariantTypedRow typed;
    for (const std::vector<QVariant>& values : rows.values) {
        typed.values = &values;
        row(typed);
    }
}

std::unique_ptr<RowSink> Engine::streamInto(const QString& table, const QStringList& columns) {
    return std::make_unique<InsertedRows>(*this, table, columns);
}

} // namespace dao::engine
