#pragma once
// The weekly variance report as tab-separated text: the fixed lines, then
// both grids with their eleven fields each followed by a TAB, CR LF after
// every line, in Windows-1252 without a byte-order mark.
#include "db/DaoError.h"

#include <QByteArray>
#include <QString>

namespace ui {
class GridWidget;
}

namespace fluctuation {

struct ExportTexts {
    QString caption;         // the window's caption
    QString periodLine;      // "Period covered: ..."
    QString summaryCaption;  // lblSummary as shown
    QString detailsCaption;  // lblDetails as shown; upper-cased in the file
};

// Throws dao::DaoError when a character has no byte in the code page.
QByteArray ExportBytes(const ExportTexts& texts, const ui::GridWidget& summary, const ui::GridWidget& details);

// Writes the bytes beside the chosen file and renames them over it, so a
// failure leaves an existing file whole and no partial one. Throws
// dao::DaoError with the reason.
void WriteExportFile(const QString& path, const QByteArray& bytes);

}  // namespace fluctuation
