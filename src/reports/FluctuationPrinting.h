#pragma once
// The weekly variance report on paper: the report header, the summary table
// and the details table at fixed positions in twips, each cell printed a
// character at a time and cut after the character that reaches its right
// limit, and the page number at the foot of every page. Reads the grids
// only; a step the printer refuses is passed over.
#include <QString>
#include <array>

namespace ui {
class GridWidget;
class PrintSurface;
}

namespace fluctuation {

struct PrintInputs {
    QString caption;         // the window's caption
    QString summaryCaption;  // lblSummary
    QString detailsCaption;  // lblDetails
    qint32 mlEndDate = 0;
    std::array<qint32, 3> previousEnds{};
    qint32 today = 0;
    bool english = true;
};

// Prints both tables; the caller ends the document. The number of pages.
int PrintReport(const ui::GridWidget& summary, const ui::GridWidget& details, const PrintInputs& in,
                ui::PrintSurface& page);

}  // namespace fluctuation
