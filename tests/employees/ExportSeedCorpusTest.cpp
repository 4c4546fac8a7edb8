// Every seed of the reader's fuzz corpus (the golden files and every input
// a fuzz run found faulty) read back through the reader: each gives a
// complete export or one error, and an export written again reads back to
// the same values.
#include "employees/ExportFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ExportSeedCorpus, EverySeedGivesAnExportOrAnErrorAndExportsSurviveAWriteAndRead) {
    const QDir corpus(QStringLiteral(TALLYRA_TEST_SUPPORT_DIR "/../../fuzz/export-reader-corpus"));
    const QStringList seeds = corpus.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_FALSE(seeds.isEmpty()) << corpus.absolutePath().toStdString();
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile f(corpus.filePath(seed));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const exportfile::ExportReadResult first = exportfile::ReadExport(f.readAll());
        if (!first.ok()) {
            EXPECT_FALSE(exportfile::ReadErrorMessage(first.error, true).text.isEmpty());
            EXPECT_FALSE(exportfile::ReadErrorMessage(first.error, false).text.isEmpty());
            continue;
        }
        // A text the reader kept may hold what the writer refuses (a CR).
        const std::optional<QByteArray> written = exportfile::WriteExport(*first.data);
        if (!written) continue;
        const exportfile::ExportReadResult again = exportfile::ReadExport(*written);
        ASSERT_TRUE(again.ok()) << again.error.description(true).toStdString();
        // Same texts, same numbers in the forms the file gives them.
        EXPECT_EQ(exportfile::WriteExport(*again.data), written);
        EXPECT_EQ(again.data->entitlements.size(), first.data->entitlements.size());
        EXPECT_EQ(again.data->records.size(), first.data->records.size());
    }
}

} // namespace
