/*
 * Creates database files with the schema code and checks them against what SQLite itself reports
 * about their tables, and against expectations written out by hand. Columns are compared in two
 * ways: as full descriptions in table order, or flattened to "Table.Column" strings so that the
 * difference between two levels becomes a set subtraction. Each test builds its files anew in its
 * own folder, and a file must be opened with the password it was created with. A change to the
 * schema therefore usually needs a matching change in the lists here.
 */
#include "db/DatabaseSchema.h"

#include "support/TallyraTest.h"

#include <QSet>
#include <map>

namespace {

// The default comparison takes in every field, so two tables count as equal only if names, types,
// defaults, NOT NULL and keys all agree. The position of a column counts through its place in the
// vector.
struct ColumnInfo {
    QString name, type, defaultValue;
    bool notNull = false;
    // The column's place in the primary key, counted from 1; 0 means it is not part of it.
    int pk = 0;
    bool operator==(const ColumnInfo&) const = default;
};

std::vector<ColumnInfo> tableInfo(dao::Database db, const QString& table) {
    std::vector<ColumnInfo> out;
    auto rs = db.OpenRecordset(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.Fields("name").toString(), rs.Fields("type").toString(),
                       rs.Fields("dflt_value").toString(), rs.Fields("notnull").toInt() != 0,
                       rs.Fields("pk").toInt()});
    return out;
}

QStringList tableNames(dao::Database db) {
    QStringList out;
    // AUTOINCREMENT makes SQLite keep a sqlite_sequence table of its own, which the name filter
    // leaves out.
    auto rs = db.OpenRecordset(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (; !rs.isEOF(); rs.MoveNext()) out << rs.Fields("name").toString();
    return out;
}

// "Table.Column" for every column of every table of the file.
QSet<QString> columnSet(dao::Database db) {
    QSet<QString> out;
    for (const QString& t : tableNames(db))
        for (const ColumnInfo& c : tableInfo(db, t)) out.insert(t + QLatin1Char('.') + c.name);
    return out;
}

// Gives the same "Table.Column" form as columnSet, so that the results can be added, subtracted
// and compared.
QSet<QString> qualified(const QString& table, const QStringList& columns) {
    QSet<QString> out;
    for (const QString& c : columns) out.insert(table + QLatin1Char('.') + c);
    return out;
}

// What each upgrade of the login adds to an older database.
QSet<QString> addedBy(schema::Level level) {
    const QStringList employees{"LoginID", "ReportTo", "Title", "Gender"};
    const QStringList categories{"CategoryCode", "CategoryColorCode"};
    const QStringList costs{"HourlyRate", "UnitCost", "ExtendedCost"};
    const QStringList language{"Language", "LoggedIn"};
    // Each level returns its own additions and not those of the levels before it; a caller that
    // needs several combines them.
    switch (level) {
    case schema::Level::V1_06:
        return qualified("Employees", employees) + qualified("Employees_Modifications", employees) +
               qualified("Categories", categories) + qualified("Categories_Modifications", categories) +
               qualified("BlockedDays", {"BlockedDate", "BlockedDateName", "EnteredBy", "EnteredDate",
                                         "CancelledBy", "CancelledDate"});
    case schema::Level::V1_10:
        // BlockedDays itself came with V1_06 and gains one more column here, so a V1_06 file has
        // the table without EmployeeID.
        return qualified("BlockedDays", {"EmployeeID"}) + qualified("Attendance", costs) +
               qualified("Attendance_Modifications", costs) +
               qualified("CategoriesEmployees",
                         {"EmployeeID", "CategoryID", "EnteredBy", "EnteredDate", "IsAllowedToUse"}) +
               qualified("Employees", language) + qualified("Employees_Modifications", language);
    case schema::Level::V1_20:
        return qualified("Messages", {"SentFrom", "SentTo", "Message", "DeliveryDate", "Picture", "DeliveryTime",
                                      "EnteredDate", "DateRead", "RemovedDate"}) +
               qualified("LoginNameChanges", {"RecordID", "EmployeeID", "EmployeeName", "FiscalYearName", "WasName",
                                              "NowName", "HeldBy", "ShownDate"});
    case schema::Level::Base:
        break;
    }
    return {};
}

// A new level has to be entered here and in addedBy, or the test of older levels passes it by.
constexpr schema::Level kLevels[] = {schema::Level::Base, schema::Level::V1_06, schema::Level::V1_10,
                                     schema::Level::V1_20};

class DatabaseSchemaTest : public TallyraTest {
protected:
    // The file name can be chosen so that one test may keep databases of several levels side by
    // side.
    dao::Database createMain(schema::Level level = schema::Level::Final, const QString& file = "Tallyra.mdb") {
        schema::createMainDatabase(path(file), QStringLiteral("secret"), level);
        return dao::DBEngine::Workspaces(0).OpenDatabase(path(file), false, false, QStringLiteral(";PWD=secret"));
    }
};

TEST_F(DatabaseSchemaTest, HistoryTablesRepeatTheirMastersColumnForColumn) {
    auto db = createMain();
    // The flag tells whether the history table has a key column ID of its own; among these masters
    // that holds for Employees alone.
    const std::map<QString, bool> masters{{"Attendance", false}, {"Categories", false}, {"Entitlements", false},
                                          {"Organizations", false}, {"Departments", false}, {"Groups", false},
                                          {"Employees", true}};
    for (const auto& [master, ownKey] : masters) {
        SCOPED_TRACE(master.toStdString());
        std::vector<ColumnInfo> expected = tableInfo(db, master);
        ASSERT_FALSE(expected.empty());
        // The copy's RecordID repeats the master's key: a plain 32-bit integer.
        ASSERT_EQ(expected.front().name, "RecordID");
        ASSERT_EQ(expected.front().pk, 1);
        // One master row may have several history rows, so RecordID is no key in the copy: it
        // becomes a required integer with default 0.
        expected.front() = {"RecordID", "INTEGER", "0", true, 0};
        // ID goes in front after RecordID was replaced, since that replacement works on the first
        // column. For Employees the expected order is thus ID, RecordID, then the rest.
        if (ownKey) expected.insert(expected.begin(), {"ID", "INTEGER", "", false, 1});
        EXPECT_EQ(tableInfo(db, master + "_Modifications"), expected);
    }
}

TEST_F(DatabaseSchemaTest, NewRowsHoldNoNullAndAutonumbersRise) {
    auto db = createMain();
    // The lambda creates the file before opening it, as opening alone would not make one.
    auto config = [&] {
        schema::createConfigDatabase(path("Config.mdb"), {});
        return dao::DBEngine::Workspaces(0).OpenDatabase(path("Config.mdb"));
    }();
    QStringList autonumbered;
    for (dao::Database file : {db, config}) {
        for (const QString& t : tableNames(file)) {
            SCOPED_TRACE(t.toStdString());
            const auto info = tableInfo(file, t);
            auto rs = file.OpenRecordset(t);
            qint64 previousKey = -1;
            // The second row is there to show that the key rises. No field is set in either, so
            // what is read back comes from the defaults.
            for (int i = 0; i < 2; ++i) {
                rs.AddNew();
                rs.Update();
                // Goes to the row just added; the SAC table already holds one from the
                // installation.
                rs.MoveLast();
                for (const ColumnInfo& c : info) {
                    const QVariant v = rs.Fields(c.name).Value();
                    ASSERT_FALSE(v.isNull()) << c.name.toStdString();
                    if (c.pk) {
                        EXPECT_GT(v.toLongLong(), previousKey);
                        previousKey = v.toLongLong();
                    } else if (c.type.startsWith("TEXT")) {
                        // The variants are compared and not their text, so the column must come
                        // back as a string as well as be empty.
                        EXPECT_EQ(v, QVariant(QString())) << c.name.toStdString();
                    } else {
                        // Numbers, dates and yes/no columns all pass through here, as false and an
                        // unset date read as 0 too.
                        EXPECT_EQ(v.toDouble(), 0.0) << c.name.toStdString();
                    }
                }
            }
            for (const ColumnInfo& c : info)
                if (c.pk) autonumbered << t + "." + c.name;
        }
    }
    // The names were gathered file by file, main database first, so they need sorting before they
    // match the alphabetical list.
    autonumbered.sort();
    EXPECT_EQ(autonumbered, QStringList({"Attendance.RecordID", "Categories.RecordID", "Departments.RecordID",
                                         "Employees.RecordID", "Employees_Modifications.ID", "Entitlements.RecordID",
                                         "Entitlements_Reproduction.RecordID", "FiscalYears.RecordID",
                                         "Groups.RecordID", "LoginNameChanges.RecordID", "Organizations.RecordID",
                                         "WebSites.RecordID"}));
}

TEST_F(DatabaseSchemaTest, InstalledFilesHoldOnlyTheSacRowAndAnEmptyConfiguration) {
    auto db = createMain();
    for (const QString& t : tableNames(db)) {
        SCOPED_TRACE(t.toStdString());
        const int rows = db.Scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t)).toInt();
        // Any table that gains a row at installation fails here until it is allowed for.
        EXPECT_EQ(rows, t == "SAC" ? 1 : 0);
    }
    auto sac = db.OpenRecordset("SAC");
    EXPECT_EQ(sac.Fields("Status").toString(), "U-NR-NOCP");
    EXPECT_EQ(sac.Fields("StatusDateTime").toDouble(), 0.0);

    schema::createConfigDatabase(path("Config.mdb"), QStringLiteral("other"));
    auto config =
        dao::DBEngine::Workspaces(0).OpenDatabase(path("Config.mdb"), false, false, QStringLiteral(";PWD=other"));
    EXPECT_EQ(tableNames(config), QStringList{"Configuration"});
    auto rs = config.OpenRecordset("Configuration");
    EXPECT_TRUE(rs.isEOF());
    // The wizard sets English and the path only; the rest reads false and 0.
    rs.AddNew();
    rs.Fields("English") = true;
    rs.Fields("DatabasePath") = QStringLiteral("/srv/data");
    rs.Update();
    rs.MoveFirst();
    // Yes/no fields read -1 for true, so the value written as true is not compared with 1.
    EXPECT_EQ(rs.Fields("English").toInt(), -1);
    EXPECT_EQ(rs.Fields("Configured").toInt(), 0);
    EXPECT_EQ(rs.Fields("LastUpgradeDate").toInt(), 0);
}

TEST_F(DatabaseSchemaTest, OlderLevelsLackExactlyWhatTheUpgradesAdd) {
    const QSet<QString> final = columnSet(createMain(schema::Level::Final, "final.mdb"));
    for (schema::Level level : kLevels) {
        SCOPED_TRACE(schema::levelName(level).toStdString());
        const QString file = "level-" + schema::levelName(level) + ".mdb";
        auto db = createMain(level, file);
        QSet<QString> expected = final;
        // Starts from the final columns and takes away what came later. For V1_06 the additions of
        // V1_10 and V1_20 go, so BlockedDays.EmployeeID is removed while BlockedDays.BlockedDate
        // stays.
        for (schema::Level later : kLevels)
            if (later > level) expected -= addedBy(later);
        EXPECT_EQ(columnSet(db), expected);

        // The listing agrees with the file.
        QSet<QString> listed;
        // tablesAt and columnsAt are held to the same expectation as the created file, so neither
        // can drift from the other unnoticed.
        for (const QString& t : schema::tablesAt(level)) listed += qualified(t, schema::columnsAt(t, level));
        EXPECT_EQ(listed, expected);

        // The login's probes find each level's mark; an empty table is no missing one.
        auto probe = [&](const char* sql) {
            // A missing table or column fails with another error and gives false. The tables are
            // new and empty, so MoveFirst raises errNoCurrentRecord where the query itself was
            // fine, and that counts as found.
            try {
                auto rs = db.OpenRecordset(QString::fromLatin1(sql));
                rs.MoveFirst();
            } catch (const dao::DaoError& e) {
                return e.number() == dao::errNoCurrentRecord;
            }
            return true;
        };
        EXPECT_EQ(probe("Select * FROM BlockedDays"), level >= schema::Level::V1_06);
        EXPECT_EQ(probe("SELECT LoggedIn FROM Employees"), level >= schema::Level::V1_10);
        EXPECT_EQ(probe("SELECT SentTo FROM Messages"), level >= schema::Level::V1_20);
        db.Close();
    }
}

TEST_F(DatabaseSchemaTest, ColumnsKeepTheirRangesAndCompareWithoutCase) {
    auto db = createMain();
    auto rs = db.OpenRecordset("Attendance");
    rs.AddNew();
    // The largest value of a signed 16-bit integer; the refused cases below go one past this end
    // and one past the lower end, -32768.
    rs.Fields("FiscalYear") = 32767;
    rs.Fields("Comment") = QString(1000, 'c');
    // 255 characters is the most this column takes, while Comment accepts 1000.
    rs.Fields("ApprovedBy") = QString(255, 'a');
    rs.Update();
    EXPECT_EQ(rs.Fields("Comment").toString().size(), 1000);

    const std::vector<std::pair<const char*, QVariant>> refused{
        {"FiscalYear", 32768}, {"OrganizationID", -32769}, {"ApprovedBy", QString(256, 'a')}};
    for (const auto& [name, value] : refused) {
        SCOPED_TRACE(name);
        rs.AddNew();
        rs.Fields(name) = value;
        // The refusal is expected from Update: the assignment above stands outside the check, and
        // an error there would fail the test.
        EXPECT_THROW(rs.Update(), dao::DaoError);
        // Drops the refused row so that the next case begins with a fresh AddNew.
        rs.CancelUpdate();
    }
    // Ids held in 16 bits elsewhere never grow beyond them.
    EXPECT_THROW(db.Execute("INSERT INTO Organizations (RecordID) VALUES (32768)"), dao::DaoError);
    EXPECT_THROW(db.Execute("INSERT INTO FiscalYears (RecordID) VALUES (32768)"), dao::DaoError);

    db.Execute("INSERT INTO Employees (LoginID) VALUES ('ADMIN')");
    // The stored name is in capitals and the one looked for is not, so the count of 1 depends on
    // the column's collation.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Employees WHERE LoginID = ?", {QStringLiteral("admin")}).toInt(), 1);
}

TEST_F(DatabaseSchemaTest, AnExistingFileIsRefusedAndKept) {
    createMain();
    // The second attempt passes no password. Had it replaced the file, opening it with "secret"
    // and finding the SAC row below would not both succeed.
    EXPECT_THROW(schema::createMainDatabase(path("Tallyra.mdb"), {}), dao::DaoError);
    ASSERT_TRUE(QFile::exists(path("Tallyra.mdb")));
    auto db = dao::DBEngine::Workspaces(0).OpenDatabase(path("Tallyra.mdb"), false, false,
                                                         QStringLiteral(";PWD=secret"));
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM SAC").toInt(), 1);
}

} // namespace
