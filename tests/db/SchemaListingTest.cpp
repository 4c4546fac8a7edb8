// The databases as created, held against the tables of the data dictionary
// typed out by hand (ListedTables): every table and column there, none
// more, each column stored as its kind asks and holding what its windows
// let a user type; on the database file and on the database server.
#include "ListedTables.h"

#include "db/DatabaseSchema.h"
#include "support/EngineTest.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace {

using listing::Kind;

// How a column is really stored, read from the engine's own catalogue.
enum class Storage { Key, Int16, Int32, Single, Double, Text255, LongText, YesNo, HiddenKey, Unknown };

const char* storageName(Storage s) {
    switch (s) {
    case Storage::Key: return "autonumber key";
    case Storage::Int16: return "16-bit integer";
    case Storage::Int32: return "32-bit integer";
    case Storage::Single: return "single";
    case Storage::Double: return "double";
    case Storage::Text255: return "text of 255";
    case Storage::LongText: return "long text";
    case Storage::YesNo: return "yes/no";
    case Storage::HiddenKey: return "hidden key";
    case Storage::Unknown: break;
    }
    return "unknown";
}

// What each kind of the dictionary is stored as ("Stored as" of its kinds).
Storage storageOf(Kind kind) {
    switch (kind) {
    case Kind::Key: return Storage::Key;
    case Kind::Int16:
    case Kind::Flag: return Storage::Int16;
    case Kind::Int32:
    case Kind::DayNumber: return Storage::Int32;
    case Kind::Single:
    case Kind::Moment:
    case Kind::Hours: return Storage::Single;
    // A date-time is kept as a day number with the time as fraction.
    case Kind::Double:
    case Kind::DateTime: return Storage::Double;
    case Kind::Text: return Storage::Text255;
    case Kind::LongText: return Storage::LongText;
    case Kind::Boolean: return Storage::YesNo;
    }
    return Storage::Unknown;
}

// Where our tables deliberately differ from the dictionary, and why.
struct Difference {
    const char* column;  // "Table.Column"
    Storage storage;
    const char* reason;
};
const Difference kDifferences[] = {
    {"ErrorLog.ErrorDescription", Storage::LongText, "the server's descriptions can run past 255 characters"},
    {"ErrorLog.Occurred", Storage::Double, "a double holds the single-precision moment exactly"},
};

// Keys that other tables hold in 16-bit columns never grow past 16 bits.
const char* const kSixteenBitKeys[] = {"FiscalYears.RecordID", "Organizations.RecordID"};

struct RealColumn {
    QString name;
    Storage storage = Storage::Unknown;
};

Storage fileStorage(const QString& declared, bool primaryKey) {
    static const QHash<QString, Storage> kinds{
        {"SMALLINT", Storage::Int16}, {"INTEGER", Storage::Int32},     {"SINGLE", Storage::Single},
        {"DOUBLE", Storage::Double},  {"TEXT(255)", Storage::Text255}, {"TEXT", Storage::LongText},
        {"YESNO", Storage::YesNo}};
    if (primaryKey && declared == QLatin1String("INTEGER")) return Storage::Key;
    return kinds.value(declared.toUpper(), Storage::Unknown);
}

Storage serverStorage(const QString& domain, const QString& type, bool identity) {
    if (identity) return type == QLatin1String("bigint") ? Storage::HiddenKey : Storage::Key;
    static const QHash<QString, Storage> domains{
        {"single", Storage::Single}, {"yesno", Storage::YesNo}, {"text255", Storage::Text255}};
    if (!domain.isEmpty()) return domains.value(domain, Storage::Unknown);
    static const QHash<QString, Storage> types{{"smallint", Storage::Int16},
                                               {"integer", Storage::Int32},
                                               {"double precision", Storage::Double},
                                               {"citext", Storage::LongText}};
    return types.value(type, Storage::Unknown);
}

// The tables of a database and their columns as its engine records them.
std::map<QString, std::vector<RealColumn>> realTables(dao::Database db) {
    std::map<QString, std::vector<RealColumn>> out;
    if (!db.IsServer()) {
        auto tables = db.OpenRecordset(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"));
        for (; !tables.isEOF(); tables.MoveNext()) {
            const QString table = tables.Fields("name").toString();
            auto rs = db.OpenRecordset(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
            for (; !rs.isEOF(); rs.MoveNext())
                out[table].push_back({rs.Fields("name").toString(),
                                      fileStorage(rs.Fields("type").toString(), rs.Fields("pk").toInt() != 0)});
        }
        return out;
    }
    // The server keeps names in lower case; udt_name names citext.
    auto rs = db.OpenRecordset(QStringLiteral(
        "SELECT c.table_name, c.column_name, c.domain_name, c.data_type, c.udt_name, c.is_identity"
        " FROM information_schema.columns c JOIN information_schema.tables t"
        " ON t.table_schema = c.table_schema AND t.table_name = c.table_name"
        " WHERE c.table_schema = 'public' AND t.table_type = 'BASE TABLE'"
        " ORDER BY c.table_name, c.ordinal_position"));
    for (; !rs.isEOF(); rs.MoveNext()) {
        QString type = rs.Fields("data_type").toString();
        if (type == QLatin1String("USER-DEFINED")) type = rs.Fields("udt_name").toString();
        out[rs.Fields("table_name").toString()].push_back(
            {rs.Fields("column_name").toString(),
             serverStorage(rs.Fields("domain_name").toString(), type,
                           rs.Fields("is_identity").toString() == QLatin1String("YES"))});
    }
    return out;
}

// Compares names as the engine keeps them: the server folds them to lower case.
QString asKept(const QString& name, bool server) { return server ? name.toLower() : name; }

Storage expectedStorage(const QString& table, const listing::Column& c) {
    const QString qualified = table + QLatin1Char('.') + c.name;
    for (const Difference& d : kDifferences)
        if (qualified == QLatin1String(d.column)) return d.storage;
    return storageOf(c.kind);
}

// Every listed table with exactly its listed columns, each stored as listed.
// The server gives a table without a key of its own a hidden "rowid".
void expectTablesAsListed(dao::Database db, const std::vector<listing::Table>& listed) {
    const bool server = db.IsServer();
    auto real = realTables(db);
    for (const listing::Table& t : listed) {
        SCOPED_TRACE(t.name.toStdString());
        auto found = real.find(asKept(t.name, server));
        ASSERT_NE(found, real.end()) << "missing table";
        QHash<QString, Storage> columns;
        for (const RealColumn& c : found->second) columns.insert(c.name, c.storage);
        real.erase(found);

        bool hasKey = false;
        for (const listing::Column& c : t.columns) {
            hasKey = hasKey || c.kind == Kind::Key;
            const QString name = asKept(c.name, server);
            ASSERT_TRUE(columns.contains(name)) << "missing column " << c.name.toStdString();
            const Storage expected = expectedStorage(t.name, c);
            EXPECT_EQ(storageName(columns.take(name)), std::string(storageName(expected))) << c.name.toStdString();
            if (c.inputLimit > 0 && expected == Storage::Text255) {
                EXPECT_LE(c.inputLimit, schema::kTextSize) << c.name.toStdString();
            }
        }
        if (server && !hasKey) {
            EXPECT_EQ(storageName(columns.take(QStringLiteral("rowid"))), std::string(storageName(Storage::HiddenKey)));
        }
        EXPECT_TRUE(columns.isEmpty()) << "columns no listing names: "
                                       << QStringList(columns.keys()).join(QStringLiteral(", ")).toStdString();
    }
    QStringList extra;
    // The server's count of this database's writes is no table of the
    // program's: its tables' triggers keep it (see the change mark).
    if (server) real.erase(QStringLiteral("tallyra_writes"));
    for (const auto& [name, columns] : real) extra << name;
    EXPECT_TRUE(extra.isEmpty()) << "tables no listing names: " << extra.join(QStringLiteral(", ")).toStdString();
}

// A value at the edge of what a kind holds, and what reads back.
struct Probe {
    QVariant written, read;
};
Probe probeFor(const listing::Column& c) {
    switch (storageOf(c.kind)) {
    case Storage::Int16: return {32767, 32767};
    case Storage::Int32: return {2147483647, 2147483647};
    case Storage::Single: return {0.1, double(0.1f)};
    case Storage::Double: return {0.1, 0.1};
    case Storage::YesNo: return {true, -1};
    case Storage::Text255: {
        // Characters, not bytes: the accented letters take two bytes each.
        const QString text = QString(schema::kTextSize - 1, QLatin1Char('t')) + QChar(0xE9);
        return {text, text};
    }
    case Storage::LongText: {
        const QString text = QString(std::max(c.inputLimit, 2 * schema::kTextSize), QChar(0xE9));
        return {text, text};
    }
    default: return {};
    }
}

// A row added with nothing set reads 0 or the empty text in every column;
// a row with each column at the edge of its kind reads back exactly.
void expectColumnsHoldTheirKinds(dao::Database db, const listing::Table& t) {
    SCOPED_TRACE(t.name.toStdString());
    db.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(t.name));
    auto rs = db.OpenRecordset(t.name);
    rs.AddNew();
    rs.Update();
    rs = db.OpenRecordset(t.name);
    ASSERT_FALSE(rs.isEOF());
    for (const listing::Column& c : t.columns) {
        const QVariant v = rs.Fields(c.name).Value();
        ASSERT_FALSE(v.isNull()) << c.name.toStdString();
        if (c.kind == Kind::Key) continue;
        const bool text = storageOf(c.kind) == Storage::Text255 || storageOf(c.kind) == Storage::LongText;
        EXPECT_EQ(text ? v.toString() : QString::number(v.toDouble()), text ? QString() : QStringLiteral("0"))
            << c.name.toStdString();
    }
    db.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(t.name));

    rs = db.OpenRecordset(t.name);
    rs.AddNew();
    for (const listing::Column& c : t.columns)
        if (c.kind != Kind::Key) rs.Fields(c.name) = probeFor(c).written;
    rs.Update();
    rs = db.OpenRecordset(t.name);
    ASSERT_FALSE(rs.isEOF());
    for (const listing::Column& c : t.columns) {
        if (c.kind == Kind::Key) continue;
        const QVariant expected = probeFor(c).read;
        const QVariant v = rs.Fields(c.name).Value();
        if (expected.typeId() == QMetaType::QString) {
            EXPECT_EQ(v.toString(), expected.toString()) << c.name.toStdString();
        } else {
            EXPECT_EQ(v.toDouble(), expected.toDouble()) << c.name.toStdString();
        }
    }
}

class SchemaListingTest : public MainDatabaseTest {};

TEST_P(SchemaListingTest, TheMainDatabaseHoldsTheListedTablesAndColumns) {
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = openMainAsOwner(ws);
    std::vector<listing::Table> listed = listing::mainTables();
    if (engine() == Engine::Server) {
        // The server keeps the error log in a table of its own, with a key.
        listing::Table errorLog = listing::errorLogTable();
        errorLog.columns.insert(errorLog.columns.begin(), {"RecordID", Kind::Key});
        listed.push_back(errorLog);
    }
    expectTablesAsListed(db, listed);
    ws.Close();

    // The program's own description carries the same input limits.
    for (const listing::Table& t : listing::mainTables())
        for (const listing::Column& c : t.columns) {
            const schema::Table* described = schema::findMainTable(t.name);
            const schema::Column* column = described ? described->column(c.name) : nullptr;
            ASSERT_NE(column, nullptr) << t.name.toStdString() << "." << c.name.toStdString();
            EXPECT_EQ(column->inputLimit, c.inputLimit) << t.name.toStdString() << "." << c.name.toStdString();
        }
}

TEST_P(SchemaListingTest, EveryColumnHoldsWhatItsKindAndInputLimitAsk) {
    auto db = openMain(dao::DBEngine::Workspaces(0));
    for (const listing::Table& t : listing::mainTables()) expectColumnsHoldTheirKinds(db, t);
    // The two keys held in 16 bits elsewhere refuse to pass them.
    for (const char* key : kSixteenBitKeys) {
        SCOPED_TRACE(key);
        const QString table = QString::fromLatin1(key).section(QLatin1Char('.'), 0, 0);
        EXPECT_THROW(db.Execute(QStringLiteral("INSERT INTO \"%1\" (\"RecordID\") VALUES (32768)").arg(table)),
                     dao::DaoError);
    }
}

TALLYRA_ON_BOTH_ENGINES(SchemaListingTest);

class ConfigurationListingTest : public TallyraTest {};

TEST_F(ConfigurationListingTest, TheConfigurationFileHoldsTheListedTable) {
    schema::createConfigDatabase(path(QStringLiteral("Config.mdb")), QStringLiteral("key"));
    auto db = dao::DBEngine::Workspaces(0).OpenDatabase(path(QStringLiteral("Config.mdb")), false, false,
                                                         QStringLiteral(";PWD=key"));
    expectTablesAsListed(db, listing::configTables());
    for (const listing::Table& t : listing::configTables()) expectColumnsHoldTheirKinds(db, t);
}

} // namespace
