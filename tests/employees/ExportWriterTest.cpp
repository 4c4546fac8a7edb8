// The export writer on both engines: the exact bytes of the golden files,
// the rows it takes and leaves, the values the file cannot carry, the
// password rule and the file's mode.
#include "ExportFixture.h"

#include "employees/ExportFile.h"

#include <sys/stat.h>

namespace {

using ExportWriterOutcome = employees::ExportRunResult::Outcome;

// Adds nothing to the fixture. It gives these tests a suite of their own, which the macro at the
// end of the namespace instantiates by name.
class ExportWriterTest : public ExportFixture {};

TEST_P(ExportWriterTest, TheFilesHoldTheExactBytesOfTheGoldenFiles) {
    // Hélène: 51 separators with "®" last, é as E9 and œ as 9C, a password
    // digest as stored, her entitlement rows, the time-bank lines in
    // SystemName order, the section line, her records. Ann: no entitlement
    // or record, and her password stored in the clear travels empty.
    struct Case {
        // The golden name serves twice, as the name of the file written into out/ and as the name
        // of the corpus file it is compared with.
        qint64 employee;
        const char* golden;
    } cases[] = {{helene, "golden-small.exp"}, {ann, "golden-bare.exp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const QString file = path("out/") + QLatin1String(c.golden);
        const employees::ExportRunResult r = run(c.employee, file);
        // An export that fails ends the test here, so the bytes below are compared for a file that
        // was really written.
        ASSERT_EQ(r.outcome, ExportWriterOutcome::Exported) << r.number << ": " << r.description.toStdString();
        // Bytes are compared without going through the reader, so a mistake that writer and reader
        // share cannot cancel itself out.
        EXPECT_EQ(bytesOf(file), corpusFile(QLatin1String(c.golden)));
    }
    const QByteArray small = corpusFile("golden-small.exp");
    const QByteArray firstLine = small.left(small.indexOf("\r\n"));
    // These checks look at the golden file itself. Someone who regenerates it from a changed
    // writer still has to meet them: 51 values, each closed by its separator, so the line ends
    // with one.
    EXPECT_EQ(firstLine.count('\xAE'), 51);
    EXPECT_TRUE(firstLine.endsWith('\xAE'));
    EXPECT_TRUE(small.contains(QByteArray("\r\n\x41\x74\x74\x65\x6E\x64\x61\x6E\x63\x65\x20\xBB\r\n")));
    EXPECT_TRUE(small.startsWith("B\x9C" "uf\xAEH\xE9l\xE8ne\xAE"));
}

TEST_P(ExportWriterTest, TakesTheRowsOfTheYearThatTheFileCarries) {
    const QString file = path("out/h.exp");
    ASSERT_EQ(run(helene, file).outcome, ExportWriterOutcome::Exported);
    // The file is read back so that the rows checked are those it carries, not those the database
    // holds.
    const exportfile::ExportReadResult read = exportfile::ReadExportFile(file);
    ASSERT_TRUE(read.ok());
    QStringList entitlements;
    for (const auto& e : read.data->entitlements)
        entitlements << e.englishName + QLatin1Char('/') + exportfile::SingleText(e.annualEntitlement);
    // The comparison keeps order and repeats: the two Vacation rows, 150 and 0.1, must stay two
    // lines and not become one of 150.1.
    EXPECT_EQ(entitlements, (QStringList{"Vacation/150", "Vacation/0.1", "Time claimed/0", "Time accumulated/0",
                                         "Time borrowed/0", "Time claimed/0", "Time paid/0"}));
    QStringList records;
    for (const auto& a : read.data->records)
        records << QString::number(a.recordDate) + QLatin1Char(' ') + a.englishName + QLatin1Char(' ') +
                       QString::number(a.cancelledDate);
    // The last number of each entry is the cancelled date. "Old leave" has one, 46010, and must
    // still be in the file with it.
    EXPECT_EQ(records, (QStringList{"46023 Vacation 0", "46024 Time claimed 0", "46025 Old leave 46010",
                                    "46027 Vacation 0"}));
}

TEST_P(ExportWriterTest, AValueTheFileCannotCarryRefusesTheExportBeforeAnyWrite) {
    struct Case {
        const char* table;
        const char* column;
        QString value;
        // The name the result must report for the refused value.
        const char* field;
    } cases[] = {
        {"Employees", "AddressLine1", QStringLiteral("12 rue ® Principale"), "AddressLine1"},
        {"Employees", "City", QStringLiteral("Łódź"), "City"},
        {"Attendance", "Comment", QStringLiteral("two\r\nlines"), "Comment"},
        {"Categories", "CategoryFrenchName", QStringLiteral("Vacances®"), "CategoryFrenchName"},
        {"Employees", "FamilyName", QStringLiteral("Bœuf\a"), "FamilyName"},
        {"Attendance", "Comment", QStringLiteral("Trip") + QChar(0x1B), "Comment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Finds the one row to spoil: the employee herself, her attendance record with the lowest
        // number, or the vacation category. The refusal must name this same row.
        const qint64 row = QString(c.table) == "Employees"    ? helene
                           : QString(c.table) == "Attendance" ? db.Scalar("SELECT MIN(RecordID) FROM Attendance "
                                                                          "WHERE EmployeeID = ?", {helene}).toLongLong()
                                                              : vacation;
        // The old value is kept and written back at the end of the round, so that each case is
        // refused for its own value. The checks in between are EXPECT, since an ASSERT would leave
        // before the row is restored.
        const QVariant before =
            db.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE RecordID = ?").arg(c.column, c.table), {row});
        db.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE RecordID = ?").arg(c.table, c.column), {c.value, row});
        const employees::ExportRunResult r = run(helene, path("out/h.exp"));
        EXPECT_EQ(r.outcome, ExportWriterOutcome::ValueRefused);
        EXPECT_EQ(r.table, QLatin1String(c.table));
        EXPECT_EQ(r.record, row);
        EXPECT_EQ(r.field, QLatin1String(c.field));
        // An empty folder shows that neither the export nor a partial file was left behind.
        EXPECT_TRUE(outFolder().isEmpty()) << outFolder().join(' ').toStdString();
        // A refused export must not change the employee's standing either.
        EXPECT_TRUE(active(helene));
        db.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE RecordID = ?").arg(c.table, c.column), {before, row});
    }
}

TEST_P(ExportWriterTest, TheFileIsReadableAndWritableByItsOwnerOnly) {
    const QString file = path("out/h.exp");
    ASSERT_EQ(run(helene, file).outcome, ExportWriterOutcome::Exported);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The mask drops the file type from the mode. 0600 is read and write for the owner and nothing
    // for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The export must be alone in its folder, with no temporary file beside it.
    EXPECT_EQ(outFolder(), QStringList{"h.exp"});
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so a new suite needs
// such a line too.
TALLYRA_ON_BOTH_ENGINES(ExportWriterTest);

} // namespace
