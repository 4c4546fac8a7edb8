/*
 * Turns the report's texts and two grids into the bytes of a text file, and saves such bytes.
 * ExportBytes gathers the whole text first and encodes it in one go, so a character that cannot be
 * written is reported before WriteExportFile gets anything to save. Both raise the same error
 * number and differ in the description.
 */
#include "reports/FluctuationExport.h"

#include "core/PrivateFiles.h"
#include "core/Windows1252.h"
#include "ui/FlexGrid.h"
#include "ui/OneLineText.h"

#include <QSaveFile>

namespace fluctuation {

namespace {

constexpr long kVarianceFileError = 75;  // path/file access error

void AppendVarianceLine(QString& out, const QString& line) { out += line + QStringLiteral("\r\n"); }

void AppendVarianceGrid(QString& out, const ui::GridWidget& grid) {
    for (int r = 0; r < grid.rows(); ++r) {
        // A row gets eleven fields whatever the grid's width: with nine columns the last two come
        // out empty, so later fields never shift.
        QString line;
        // A cell's own TAB would start a new column of the file.
        for (int c = 0; c < 11; ++c)
            line += (c < grid.cols() ? ui::OneLineText(grid.textMatrix(r, c)) : QString()) + QLatin1Char('\t');
        AppendVarianceLine(out, line);
    }
}

}  // namespace

QByteArray ExportBytes(const ExportTexts& texts, const ui::GridWidget& summary, const ui::GridWidget& details) {
    QString out;
    AppendVarianceLine(out, texts.caption);
    AppendVarianceLine(out, texts.periodLine);
    AppendVarianceLine(out, QString());
    AppendVarianceLine(out, texts.summaryCaption);
    AppendVarianceLine(out, QString());
    AppendVarianceGrid(out, summary);
    AppendVarianceLine(out, QString());
    AppendVarianceLine(out, QString());
    AppendVarianceLine(out, texts.detailsCaption.toUpper());
    AppendVarianceLine(out, QString());
    AppendVarianceGrid(out, details);
    const std::optional<QByteArray> bytes = cp1252::Encode(out);
    if (bytes) return *bytes;
    // Encoding has already failed here; the second pass only finds the first character to name in
    // the message.
    for (const QChar c : out)
        if (!cp1252::EncodeChar(c))
            throw dao::DaoError(kVarianceFileError,
                                QStringLiteral("The character «%1» cannot be written in the Windows-1252 code page")
                                    .arg(c));
    throw dao::DaoError(kVarianceFileError, QStringLiteral("The text cannot be written in the Windows-1252 code page"));
}

void WriteExportFile(const QString& path, const QByteArray& bytes) {
    // The checks run in order, so commit() is reached only after a complete write. Leaving without
    // it discards the temporary file and keeps the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw dao::DaoError(kVarianceFileError, file.errorString());
    // Reports hold personal data: the file is its owner's alone.
    QFile::setPermissions(path, privatefiles::kFileMode);
}

}  // namespace fluctuation
