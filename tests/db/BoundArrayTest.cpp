// Numbers bound as one array parameter go to the server in its binary
// form. Every value must arrive as it was (a double to its last bit, a
// zero without its sign as the file keeps it) on every path a statement
// takes: a read, reads sent together, a read forward, a statement inside a
// transaction; one statement text must take arrays of every width, the
// second time prepared; an error log writes them as the server reads
// them. The file binds no arrays: it refuses one.
#include "support/EngineTest.h"

#include "db/BoundArray.h"
#include "db/Dao.h"
#include "db/DaoError.h"

#include <functional>
#include <limits>
#include <utility>
#include <vector>

using namespace dao;

namespace {

struct BoundArrayCase {
    const char* what;
    QVariant array;
    const char* type;   // the server's name of the array's type
    const char* items;  // the server's text of the array as it arrived
};

std::vector<BoundArrayCase> boundArrayCases() {
    using i16 = std::numeric_limits<qint16>;
    using i32 = std::numeric_limits<qint32>;
    using i64 = std::numeric_limits<qint64>;
    using real = std::numeric_limits<double>;
    return {
        {"16-bit integers", NumbersArray(std::vector<qint16>{i16::min(), -1, 0, 1, i16::max()}), "smallint[]",
         "{-32768,-1,0,1,32767}"},
        {"32-bit integers", NumbersArray(std::vector<qint32>{i32::min(), -7, 0, 300, i32::max()}), "integer[]",
         "{-2147483648,-7,0,300,2147483647}"},
        {"64-bit integers", NumbersArray(std::vector<qint64>{i64::min(), -9007199254740993LL, 0, i64::max()}),
         "bigint[]", "{-9223372036854775808,-9007199254740993,0,9223372036854775807}"},
        {"doubles", NumbersArray(std::vector<double>{0.1, -0.0, 0.0, 1e-300, -1.5, 1.0 / 3, 123456.78901234567}),
         "double precision[]", "{0.1,0,0,1e-300,-1.5,0.3333333333333333,123456.78901234567}"},
        {"doubles at the ends", NumbersArray(std::vector<double>{real::denorm_min(), real::min(), -real::max()}),
         "double precision[]", "{5e-324,2.2250738585072014e-308,-1.7976931348623157e+308}"},
        {"one element", NumbersArray(std::vector<qint32>{42}), "integer[]", "{42}"},
        {"no element", NumbersArray(std::vector<qint32>{}), "integer[]", "{}"},
        {"no double", NumbersArray(std::vector<double>{}), "double precision[]", "{}"},
    };
}

// The array's type and text as the server has it, from one of the
// statement's paths.
using BoundArrayPath = std::function<QStringList(Database, const QString& sql, const QVariantList& params)>;

QStringList boundArrayArrived(Recordset rs) {
    return {rs.Fields("Kind").toString(), rs.Fields("Items").toString()};
}

class BoundArrayTest : public MainDatabaseTest {};

TEST_P(BoundArrayTest, EveryValueArrivesAsItWasOnEveryPathOfAStatement) {
    if (engine() == Engine::File) GTEST_SKIP() << "the file binds no arrays";
    const std::vector<std::pair<const char*, BoundArrayPath>> paths{
        {"one read",
         [](Database db, const QString& sql, const QVariantList& p) {
             return boundArrayArrived(db.OpenRecordset(sql, p));
         }},
        {"reads together",
         [](Database db, const QString& sql, const QVariantList& p) {
             std::vector<Recordset> both = db.OpenRecordsets({{sql, p}, {sql, p}});
             const QStringList first = boundArrayArrived(both[0]);
             EXPECT_EQ(boundArrayArrived(both[1]), first);
             return first;
         }},
        {"read forward",
         [](Database db, const QString& sql, const QVariantList& p) {
             QStringList out;
             db.ReadForward(sql, p, [&out](const QStringList&, const std::vector<QVariant>& values) {
                 out << values[0].toString() << values[1].toString();
                 return true;
             });
             return out;
         }},
        {"inside a transaction",
         [](Database db, const QString& sql, const QVariantList& p) {
             db.BeginTrans();
             const QStringList out = boundArrayArrived(db.OpenRecordset(sql, p));
             db.Rollback();
             return out;
         }},
    };
    // One text for every width: a statement prepared for one type of
    // array must not be run with another's bytes.
    const QString sql = QStringLiteral("SELECT pg_typeof(?)::text AS Kind, CAST(? AS text) AS Items");
    Workspace ws = DBEngine::CreateWorkspace();
    Database db = openMain(ws);
    for (int round = 0; round < 2; ++round)
        for (const auto& [path, arrived] : paths)
            for (const BoundArrayCase& c : boundArrayCases()) {
                // An error log shows the array as the server reads it.
                EXPECT_EQ(BoundArrayOf(c.array)->text(), c.items) << c.what;
                const QVariantList params{c.array, c.array};
                EXPECT_EQ(arrived(db, sql, params), QStringList({c.type, c.items}))
                    << c.what << ", " << path << ", round " << round + 1;
            }
    // What the program's statements do with them: an element type cast
    // where it stands, the values unnested in their order.
    EXPECT_EQ(db.Scalar("SELECT string_agg(CAST(v AS text), ',' ORDER BY n) FROM unnest(CAST(? AS INTEGER ARRAY)) "
                        "WITH ORDINALITY AS t (v, n)",
                        {NumbersArray(std::vector<qint64>{5, -3, 2147483647})})
                  .toString(),
              "5,-3,2147483647");
    ws.Close();
}

TEST_P(BoundArrayTest, AnArrayGoesToNothingButAServerStatementsParameter) {
    Workspace ws = DBEngine::CreateWorkspace();
    Database db = openMain(ws);
    const QVariant array = NumbersArray(std::vector<qint32>{1, 2});
    const auto refusal = [](const std::function<void()>& step) -> long {
        try {
            step();
        } catch (const DaoError& e) {
            return e.number();
        }
        return 0;
    };
    if (engine() == Engine::File) {
        EXPECT_EQ(refusal([&] { db.Scalar("SELECT ?", {array}); }), errReserved) << "a file's parameter";
    }
    // A row streamed into a table (on the server one COPY in its text form).
    EXPECT_EQ(refusal([&] {
                  RowWriter writer = db.StreamInto("Holidays", {"HolidayName"});
                  writer.Add({array});
                  writer.Finish();
              }),
              errReserved);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Holidays WHERE HolidayName = ''").toInt(), 0);
    ws.Close();
}

}  // namespace

TALLYRA_ON_BOTH_ENGINES(BoundArrayTest);
