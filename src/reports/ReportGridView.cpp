/*
 * Shows a ReportGrid in a table view: the model answers each cell's text, alignment, font and
 * colours from the row's kind, and the view takes sizes, hidden parts and spans from the grid.
 * Qt's own headers are hidden, as the report's header is an ordinary row. Sizes and spans are set
 * only in refresh, so it must be called again after the grid changes.
 */
#include "reports/ReportGridView.h"

#include "ui/FormDesign.h"
#include "ui/Twips.h"

#include <QFont>
#include <QHeaderView>

namespace reports {

namespace {

Qt::Alignment alignment(CellAlign align) {
    switch (align) {
    case CellAlign::CentreBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case CellAlign::RightBottom: return Qt::AlignRight | Qt::AlignBottom;
    case CellAlign::LeftCentre: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

QVariant ReportGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row(), col = index.column();
    const RowKind kind = m_grid.kind(row);
    switch (role) {
    case Qt::DisplayRole: return m_grid.text(row, col);
    case Qt::TextAlignmentRole:
        if (kind == RowKind::Header) return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignBottom);
        // Headings, totals and messages start at the left whatever column 0's alignment is; only
        // detail rows follow it there.
        if (col == 0 && kind != RowKind::Detail) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant::fromValue(alignment(m_grid.columnAlign(col)));
    case Qt::FontRole:
        if (kind == RowKind::Heading || kind == RowKind::EMail) {
            QFont f(QStringLiteral("Liberation Sans"));
            f.setPointSizeF(8);
            f.setBold(true);
            return f;
        }
        if (kind == RowKind::Header) {
            // Only bold is set, so the family and size still come from the view's own font.
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        if (kind == RowKind::Header) return QColor(Qt::white);
        return {};
    case Qt::BackgroundRole:
        if (kind == RowKind::Header) return designColour(0x800000);
        return {};
    }
    return {};
}

// The model holds no rows of its own to reload; the reset makes the view and its headers ask for
// everything again.
void ReportGridModel::reload() {
    beginResetModel();
    endResetModel();
}

ReportGridView::ReportGridView(const ReportGrid& grid, QWidget* parent)
    : QTableView(parent), m_grid(grid), m_model(new ReportGridModel(grid, this)) {
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without a minimum of 0, the style's own minimum could widen narrow columns and heighten low
    // rows.
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(twipsToPixels(ReportGrid::kDefaultHeight));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setStyleSheet(QStringLiteral("QTableView { gridline-color: white; }"));
    QFont small = font();
    small.setPointSizeF(6.75);
    setFont(small);
    refresh();
}

void ReportGridView::refresh() {
    m_model->reload();
    // Spans belong to the view and are tied to row numbers, so old ones would lie over the wrong
    // rows of a rebuilt report.
    clearSpans();
    for (int c = 0; c < ReportGrid::kColumns; ++c) {
        const int width = m_grid.columnWidth(c);
        setColumnHidden(c, width < 1);
        if (width >= 1) setColumnWidth(c, twipsToPixels(width));
    }
    for (int r = 0; r < m_grid.rowCount(); ++r) {
        const int height = m_grid.height(r);
        // This hides the e-mail rows, which addSection gives height 0; they need no span either.
        if (height < 1) {
            setRowHidden(r, true);
            continue;
        }
        // Rows of the default height already have it from the vertical header's default section
        // size, set in the constructor before refresh runs.
        if (height != ReportGrid::kDefaultHeight) setRowHeight(r, twipsToPixels(height));
        // The span draws column 0 across the merged cells, so a label repeated in seven cells
        // shows once. A span of one cell is left out, as Qt warns about it.
        if (m_grid.merged(r) && m_grid.span(r) > 1) setSpan(r, 0, 1, m_grid.span(r));
    }
}

}  // namespace reports
