/*
 * Keeps a spreadsheet-like grid over a Qt table view: the base class holds shape, current cell,
 * merge switches and display rules and reaches the cells through virtual storage calls, which the
 * widget at the end answers with table items. Writes are range-checked and stored, and displayRole
 * turns a cell's format and text into what Qt paints. Changes that may alter merged cells set a
 * pending flag; the spans are rebuilt once, by a queued call, the next paint or a mergedArea
 * query, whichever comes first. A derived constructor must create its view and then call
 * setUpView, which creates the frozen panes that later calls use unchecked.
 */
#include "ui/FlexGrid.h"

#include "ui/FormDesign.h"
#include "ui/GridFrozenPanes.h"
#include "ui/OneLineText.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QPalette>
#include <QScrollBar>

namespace ui {

namespace {

// Row height and column width of a new grid, in twips.
constexpr int kDefaultRowHeight = 240;
constexpr int kDefaultColWidth = 960;

// Numbers outside 0 to 8, AlignGeneral among them, take the default branch, the one place where
// `numeric` counts.
Qt::Alignment qtAlignment(int alignment, bool numeric) {
    switch (alignment) {
    case AlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case AlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case AlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case AlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case AlignCenterCenter: return Qt::AlignCenter;
    case AlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case AlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case AlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case AlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default:  // general: numbers to the right, text to the left
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

}  // namespace

// Runs from the derived constructor, once the view exists: other methods reach the view through
// view() and use m_panes without a null test.
void GridWidget::setUpView(QTableView* v) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(v);
    // Without tracking, Qt reports mouse moves only while a button is held, and cellHovered would
    // stay silent.
    v->viewport()->setMouseTracking(true);
    v->viewport()->installEventFilter(this);
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    // Qt's own minimum section size depends on the style and could keep small rows and columns
    // from getting the size asked for.
    v->verticalHeader()->setMinimumSectionSize(1);
    v->horizontalHeader()->setMinimumSectionSize(1);
    v->verticalHeader()->setDefaultSectionSize(twipsToPixels(kDefaultRowHeight));
    v->horizontalHeader()->setDefaultSectionSize(twipsToPixels(kDefaultColWidth));
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Cell colours carry meaning: a selection must never paint over them.
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setWordWrap(false);
    // Until setGridFont is called, the view's initial font is what cells without their own bold or
    // size follow.
    m_font = v->font();
    // Qt emits pressed before clicked, so the current cell has already moved when cellClicked goes
    // out.
    connect(v, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { setCurrentCell(index.row(), index.column()); });
    connect(v, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit cellClicked(index.row(), index.column()); });
    m_panes = new GridFrozenPanes(v, [this](QTableView* pane) { wirePane(pane); });
}

// The panes go before the view's model does: its last signals must not
// reach them half destroyed.
GridWidget::~GridWidget() {
    delete m_panes;
    m_panes = nullptr;
}

// A pane of fixed cells answers the mouse as the grid's own view does.
void GridWidget::wirePane(QTableView* pane) {
    pane->viewport()->setMouseTracking(true);
    pane->viewport()->installEventFilter(this);
    connect(pane, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { setCurrentCell(index.row(), index.column()); });
    connect(pane, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit cellClicked(index.row(), index.column()); });
}

bool GridWidget::isGridViewport(QObject* watched) const {
    if (watched == view()->viewport()) return true;
    // Null until setUpView has built the panes, and again once the destructor has deleted them.
    if (!m_panes) return false;
    for (const QTableView* pane : m_panes->panes())
        if (watched == pane->viewport()) return true;
    return false;
}

// Watches paints and mouse moves of the view and its panes without consuming them: both still go
// on to the base class and the view.
bool GridWidget::eventFilter(QObject* watched, QEvent* event) {
    const bool paint = event->type() == QEvent::Paint, move = event->type() == QEvent::MouseMove;
    if (!(paint || move) || !isGridViewport(watched)) return QWidget::eventFilter(watched, event);
    // Spans must stand before the cells are painted.
    if (paint) applyMerges();
    // The panes share the viewport's origin, so their points are the viewport's.
    if (move) {
        // cellAt gives the column as x and the row as y, hence the swap in the signal: over row 3,
        // column 5 it returns (5, 3) and cellHovered(3, 5) is emitted.
        const QPoint cell = cellAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        emit cellHovered(cell.y(), cell.x());
    }
    return QWidget::eventFilter(watched, event);
}

void GridWidget::checkCell(int row, int col) const {
    if (row < 0 || col < 0 || row >= rows() || col >= cols())
        throw GridRangeError("grid cell (" + std::to_string(row) + ", " + std::to_string(col) + ") out of range");
}

// The merge flags run parallel to the rows, and new rows start unmerged. The current row is pulled
// back inside: at row 7, setRows(3) gives min(7, 2) = 2. With no rows left it becomes 0, a cell
// that does not exist, so reading the current cell's text then throws.
void GridWidget::setRows(int count) {
    if (count < 0) throw GridRangeError("negative row count");
    resizeStore(count, cols());
    m_mergeRows.resize(size_t(count), false);
    m_row = std::min(m_row, std::max(0, count - 1));
    mergesChanged();
}

// Two lists run parallel to the columns, merge flags and alignments; a new column starts unmerged
// and with the general alignment.
void GridWidget::setCols(int count) {
    if (count < 0) throw GridRangeError("negative column count");
    resizeStore(rows(), count);
    m_mergeCols.resize(size_t(count), false);
    m_colAlignment.resize(size_t(count), AlignGeneral);
    m_col = std::min(m_col, std::max(0, count - 1));
    mergesChanged();
}

// All rows may be fixed, but no more than exist, so the rows must be there first. The display is
// refreshed because a fixed cell without its own colour gets the button colour.
void GridWidget::setFixedRows(int count) {
    if (count < 0 || count > rows()) throw GridRangeError("fixed rows out of range");
    m_fixedRows = count;
    m_panes->setFixed(m_fixedRows, m_fixedCols);
    displayRulesChanged();
}

void GridWidget::setFixedCols(int count) {
    if (count < 0 || count > cols()) throw GridRangeError("fixed columns out of range");
    m_fixedCols = count;
    m_panes->setFixed(m_fixedRows, m_fixedCols);
    displayRulesChanged();
}

QString GridWidget::textMatrix(int row, int col) const {
    checkCell(row, col);
    return cellText(row, col);
}

// Spans depend on texts only in rows and columns that merge, so other writes need no rebuild.
void GridWidget::setTextMatrix(int row, int col, const QString& text) {
    checkCell(row, col);
    storeText(row, col, text);
    if (mergesRow(row) || mergesCol(col)) mergesChanged();
}

// Empty parts are kept, so that "a", TAB, TAB, "b" fills three cells with the middle one empty.
// Unlike addRow, the parts are stored without going through OneLineText.
void GridWidget::addItem(const QString& line, int index) {
    insertCells(line.split(QLatin1Char('\t')), index);
}

// The cells a row shows: as many as the grid has columns, each on one line.
QStringList GridWidget::shownCells(const QStringList& cells) const {
    QStringList shown;
    shown.reserve(std::min(cells.size(), qsizetype(cols())));
    for (const QString& cell : cells) {
        if (shown.size() == cols()) break;
        shown << OneLineText(cell);
    }
    return shown;
}

void GridWidget::addRow(const QStringList& cells, int index) { insertCells(shownCells(cells), index); }

// The index is checked before the empty test, so a wrong index throws even when there is nothing
// to insert.
void GridWidget::addRows(const std::vector<QStringList>& rows, int index) {
    if (index == -1) index = this->rows();
    if (index < 0 || index > this->rows()) throw GridRangeError("row index out of range");
    if (rows.empty()) return;
    // The texts are prepared before the store is touched, so the derived widget gets the whole
    // block in one call.
    std::vector<QStringList> shown;
    shown.reserve(rows.size());
    for (const QStringList& cells : rows) shown.push_back(shownCells(cells));
    insertStoreRows(index, shown);
    // One flag per inserted row, at the same place: otherwise the flags of the rows below would
    // apply to the wrong rows.
    m_mergeRows.insert(m_mergeRows.begin() + index, rows.size(), false);
    mergesChanged();
}

// Stepping the index keeps the given order: three rows inserted at 2 end up at 2, 3 and 4.
void GridWidget::insertStoreRows(int index, const std::vector<QStringList>& rows) {
    for (const QStringList& cells : rows) insertStoreRow(index++, cells);
}

// Takes the cells by value because it cuts the surplus ones off its own copy. A row with fewer
// cells than columns is passed on as it is.
void GridWidget::insertCells(QStringList cells, int index) {
    if (index == -1) index = rows();
    if (index < 0 || index > rows()) throw GridRangeError("row index out of range");
    while (cells.size() > cols()) cells.removeLast();
    insertStoreRow(index, cells);
    m_mergeRows.insert(m_mergeRows.begin() + index, false);
    mergesChanged();
}

// The current row keeps its number, not its content, unless it now lies past the end: with five
// rows and the current row 4, removing one leaves four rows and min(4, 3) = 3.
void GridWidget::removeItem(int index) {
    if (index < 0 || index >= rows()) throw GridRangeError("row index out of range");
    removeStoreRow(index);
    m_mergeRows.erase(m_mergeRows.begin() + index);
    m_row = std::min(m_row, std::max(0, rows() - 1));
    mergesChanged();
}

// Merge switches, fixed counts and column alignments survive. The spans are rebuilt because empty
// cells do not merge.
void GridWidget::clear() {
    clearStore();
    mergesChanged();
}

void GridWidget::setRow(int row) { setCurrentCell(row, m_col); }
void GridWidget::setCol(int col) { setCurrentCell(m_row, col); }

// The check comes first, so a bad position leaves the old current cell in place. Nothing is
// scrolled and no signal is sent here.
void GridWidget::setCurrentCell(int row, int col) {
    checkCell(row, col);
    m_row = row;
    m_col = col;
}

// Gives the value in effect: a cell explicitly set to not bold stays so in a bold grid, while an
// unset one follows the grid font.
bool GridWidget::cellFontBold(int row, int col) const {
    const GridCellFormat f = format(row, col);
    return f.bold ? *f.bold : m_font.bold();
}

double GridWidget::cellFontSize(int row, int col) const {
    const GridCellFormat f = format(row, col);
    return f.fontSize > 0 ? f.fontSize : m_font.pointSizeF();
}

// Reads the whole format, changes one part and stores it back, so the cell's other properties
// survive each single setter.
void GridWidget::updateFormat(int row, int col, const std::function<void(GridCellFormat&)>& change) {
    checkCell(row, col);
    GridCellFormat f = format(row, col);
    change(f);
    storeFormat(row, col, f);
}

// The mask keeps the three colour bytes, so 0x010000FF is stored as 0x0000FF, full red. A result
// of 0 means the cell has no colour of its own.
void GridWidget::setCellBackColor(int row, int col, quint32 colour) {
    updateFormat(row, col, [colour](GridCellFormat& f) { f.backColor = colour & 0xFFFFFF; });
}
void GridWidget::setCellForeColor(int row, int col, quint32 colour) {
    updateFormat(row, col, [colour](GridCellFormat& f) { f.foreColor = colour & 0xFFFFFF; });
}
void GridWidget::setCellFontBold(int row, int col, bool bold) {
    updateFormat(row, col, [bold](GridCellFormat& f) { f.bold = bold; });
}
void GridWidget::setCellFontSize(int row, int col, double points) {
    updateFormat(row, col, [points](GridCellFormat& f) { f.fontSize = points; });
}
void GridWidget::setCellAlignment(int row, int col, int alignment) {
    updateFormat(row, col, [alignment](GridCellFormat& f) { f.alignment = alignment; });
}

QStringList GridWidget::rowTexts(int row) const {
    QStringList texts;
    texts.reserve(cols());
    for (int col = 0; col < cols(); ++col) texts << cellText(row, col);
    return texts;
}

// Gathers the row's formats first and hands them over in a single call, which a derived widget may
// override to store them at once. Here `bold` false is a set value, not a return to the grid's
// font, whereas 0 points does return to the grid's size.
void GridWidget::setRowFont(int row, bool bold, double points) {
    if (row < 0 || row >= rows()) throw GridRangeError("row out of range");
    std::vector<GridCellFormat> formats;
    formats.reserve(size_t(cols()));
    for (int col = 0; col < cols(); ++col) {
        GridCellFormat f = format(row, col);
        f.bold = bold;
        f.fontSize = points;
        formats.push_back(f);
    }
    storeRowFormats(row, formats);
}

void GridWidget::storeRowFormats(int row, const std::vector<GridCellFormat>& formats) {
    for (size_t col = 0; col < formats.size(); ++col) storeFormat(row, int(col), formats[col]);
}

// The display refresh is needed because the font role is worked out from m_font, and a store may
// hold the earlier result.
void GridWidget::setGridFont(const QString& family, double points, bool bold) {
    m_font = QFont(family);
    m_font.setPointSizeF(points);
    m_font.setBold(bold);
    view()->setFont(m_font);
    displayRulesChanged();
}

// Cells with an alignment of their own ignore this; the refresh is for those that keep
// AlignGeneral.
void GridWidget::setColAlignment(int col, int alignment) {
    if (col < 0 || col >= cols()) throw GridRangeError("column out of range");
    m_colAlignment[size_t(col)] = alignment;
    displayRulesChanged();
}

int GridWidget::colAlignment(int col) const {
    if (col < 0 || col >= cols()) throw GridRangeError("column out of range");
    return m_colAlignment[size_t(col)];
}

// Works out what is shown from the cell's format first and the grid's rules second. An empty
// QVariant leaves the choice to the view.
QVariant GridWidget::displayRole(const GridCellFormat& f, int row, int col, int role) const {
    switch (role) {
    case Qt::BackgroundRole:
        if (f.backColor != 0) return designColour(f.backColor);
        if (row < m_fixedRows || col < m_fixedCols) return QApplication::palette().color(QPalette::Button);
        return {};
    case Qt::ForegroundRole:
        if (f.foreColor != 0) return designColour(f.foreColor);
        return {};
    case Qt::FontRole: {
        QFont font = m_font;
        if (f.bold) font.setBold(*f.bold);
        if (f.fontSize > 0) font.setPointSizeF(f.fontSize);
        return font;
    }
    case Qt::TextAlignmentRole: {
        int alignment = f.alignment;
        // setCols resizes the store before this list, so a column may be asked about before it has
        // an entry.
        if (alignment == AlignGeneral && col < int(m_colAlignment.size())) alignment = m_colAlignment[size_t(col)];
        bool numeric = false;
        if (alignment == AlignGeneral) cellText(row, col).toDouble(&numeric);
        return QVariant::fromValue(qtAlignment(alignment, numeric));
    }
    default: return {};
    }
}

void GridWidget::setMergeCells(int mode) {
    m_mergeMode = mode;
    mergesChanged();
}

void GridWidget::setMergeRow(int row, bool merge) {
    if (row < 0 || row >= rows()) throw GridRangeError("row out of range");
    m_mergeRows[size_t(row)] = merge;
    mergesChanged();
}

void GridWidget::setMergeCol(int col, bool merge) {
    if (col < 0 || col >= cols()) throw GridRangeError("column out of range");
    m_mergeCols[size_t(col)] = merge;
    mergesChanged();
}

// A row merges only when both the mode and its own switch allow it. The size test covers the time
// when the store already has rows that have no flag yet; a negative row is not tested, so callers
// pass valid ones.
bool GridWidget::mergesRow(int row) const {
    const bool rowsMerge = m_mergeMode == MergeFree || m_mergeMode == MergeRestrictRows || m_mergeMode == MergeRestrictBoth;
    return rowsMerge && row < int(m_mergeRows.size()) && m_mergeRows[size_t(row)];
}

bool GridWidget::mergesCol(int col) const {
    const bool colsMerge = m_mergeMode == MergeFree || m_mergeMode == MergeRestrictColumns || m_mergeMode == MergeRestrictBoth;
    return colsMerge && col < int(m_mergeCols.size()) && m_mergeCols[size_t(col)];
}

// Pending changes are worked in at once, so the answer matches the current texts even before the
// event loop has run. As spans never overlap, the first one that holds the cell is the only one.
QRect GridWidget::mergedArea(int row, int col) const {
    checkCell(row, col);
    applyMerges();
    for (const QRect& span : m_spans)
        if (span.contains(col, row)) return span;
    return QRect(col, row, 1, 1);
}

// Spans are worked out once the changes of a batch are made, not after
// every cell: a grid of a whole year would otherwise redo them per cell.
void GridWidget::mergesChanged() {
    // The first change of a batch queues the rebuild, and later ones find the flag set and return.
    // With the view as its context, Qt drops the queued call if the view is destroyed first.
    if (m_mergesPending) return;
    m_mergesPending = true;
    QMetaObject::invokeMethod(view(), [this] { applyMerges(); }, Qt::QueuedConnection);
}

// Rebuilds all spans from the texts, rows before columns, so a cell joined along its row is not
// joined again down its column. It is const, over mutable members, because mergedArea needs it.
void GridWidget::applyMerges() const {
    if (!m_mergesPending) return;
    // Cleared before the work, so a call that comes in meanwhile returns at once, and so does the
    // queued one if a paint came first.
    m_mergesPending = false;
    auto* v = const_cast<QTableView*>(view());
    v->clearSpans();
    m_spans.clear();
    const int rowCount = rows(), colCount = cols();
    std::vector<bool> taken;
    auto mark = [&](int r, int c) { taken[size_t(r) * size_t(colCount) + size_t(c)] = true; };
    auto isTaken = [&](int r, int c) { return !taken.empty() && taken[size_t(r) * size_t(colCount) + size_t(c)]; };
    bool anyRows = false;
    for (int r = 0; r < rowCount && !anyRows; ++r) anyRows = mergesRow(r);
    // One flag per cell, row by row, allocated only when some row merges; left empty, it makes
    // isTaken answer false, which spares the memory on large grids.
    if (anyRows) taken.assign(size_t(rowCount) * size_t(colCount), false);
    for (int r = 0; anyRows && r < rowCount; ++r) {
        if (!mergesRow(r)) continue;
        const QStringList texts = rowTexts(r);
        // Walks the row in runs of equal text. For A, A, B and two empty cells, the run at 0 ends
        // at 2 and becomes a span two columns wide; B and the empty cells stay single.
        for (int c = 0; c < colCount;) {
            const QString& t = texts[c];
            int end = c + 1;
            while (!t.isEmpty() && end < colCount && texts[end] == t) ++end;
            if (end - c > 1) {
                v->setSpan(r, c, 1, end - c);
                m_spans.push_back(QRect(c, r, end - c, 1));
                for (int k = c; k < end; ++k) mark(r, k);
            }
            c = end;
        }
    }
    for (int c = 0; c < colCount; ++c) {
        if (!mergesCol(c)) continue;
        // A cell taken by a row span ends the run and starts none. With the same text in rows 0 to
        // 3 and row 2 taken, rows 0 and 1 become one span, row 2 is passed over and row 3 stays
        // single.
        for (int r = 0; r < rowCount;) {
            const QString t = cellText(r, c);
            int end = r + 1;
            if (!isTaken(r, c))
                while (!t.isEmpty() && end < rowCount && !isTaken(end, c) && cellText(end, c) == t) ++end;
            if (end - r > 1) {
                v->setSpan(r, c, end - r, 1);
                m_spans.push_back(QRect(c, r, 1, end - r));
            }
            r = end;
        }
    }
    // The panes draw the fixed cells themselves, so they need the same spans as the view.
    m_panes->setSpans(m_spans);
}

// The view keeps whole pixels, so the height read back may differ a little from the twips that
// were set.
int GridWidget::rowHeight(int row) const {
    if (row < 0 || row >= rows()) throw GridRangeError("row out of range");
    return pixelsToTwips(view()->rowHeight(row));
}

int GridWidget::colWidth(int col) const {
    if (col < 0 || col >= cols()) throw GridRangeError("column out of range");
    return pixelsToTwips(view()->columnWidth(col));
}

void GridWidget::setRowHeight(int row, int twips) {
    if (row < 0 || row >= rows()) throw GridRangeError("row out of range");
    view()->setRowHeight(row, twipsToPixels(twips));
}

void GridWidget::setColWidth(int col, int twips) {
    if (col < 0 || col >= cols()) throw GridRangeError("column out of range");
    view()->setColumnWidth(col, twipsToPixels(twips));
}

// Measured from the view's outer edge, so the frame width is included. Throws when the grid has no
// cells.
QRect GridWidget::cellRect() const {
    checkCell(m_row, m_col);
    const QTableView* v = view();
    int left = v->frameWidth(), top = v->frameWidth();
    // Fixed cells stay where they are; the others move with the scroll bars.
    for (int c = m_col < m_fixedCols ? 0 : v->horizontalScrollBar()->value(); c < m_col; ++c) left += v->columnWidth(c);
    // The scroll bar's value is the first row shown: with the bar at 2 and the current row 5, the
    // heights of rows 2, 3 and 4 add up to its top. A fixed row is counted from row 0 instead.
    for (int r = m_row < m_fixedRows ? 0 : v->verticalScrollBar()->value(); r < m_row; ++r) top += v->rowHeight(r);
    return QRect(pixelsToTwips(left), pixelsToTwips(top), pixelsToTwips(v->columnWidth(m_col)),
                 pixelsToTwips(v->rowHeight(m_row)));
}

void GridWidget::setFixedCellsWordWrap(bool wrap) { m_panes->setWordWrap(wrap); }

// No pane covers a scrolling cell, or a fixed one while no pane exists for it; the main view then
// draws it.
const QTableView* GridWidget::drawingView(int row, int col) const {
    const QTableView* pane = m_panes->paneFor(row < m_fixedRows, col < m_fixedCols);
    return pane ? pane : view();
}

// The panes are asked first because they lie over the view, whose own cells slide along beneath
// them.
QPoint GridWidget::cellAt(const QPoint& viewportPoint) const {
    const QTableView* pane = m_panes->paneAt(viewportPoint);
    const QModelIndex index = (pane ? pane : view())->indexAt(viewportPoint);
    if (!index.isValid()) return {-1, -1};
    return {index.column(), index.row()};
}

// The grid scrolls by whole rows and columns; the scrolling cells slide
// under the fixed ones, which may be taller or wider than they are.
void GridWidget::scrollToCell(int row, int col) {
    checkCell(row, col);
    QTableView* v = view();
    const QModelIndex index = v->model()->index(row, col);
    int fixedHeight = 0, fixedWidth = 0;
    for (int r = 0; r < m_fixedRows; ++r) fixedHeight += v->rowHeight(r);
    for (int c = 0; c < m_fixedCols; ++c) fixedWidth += v->columnWidth(c);
    // Serves both directions. `span` measures the cell's first and last pixel afresh at each call,
    // because every move of the bar shifts the cell.
    auto bring = [](QScrollBar* bar, int first, int fixedCount, int fixedSize, int areaSize,
                    const std::function<std::pair<int, int>()>& span) {
        // Fixed cells do not scroll, so there is nothing to bring into view.
        if (first < fixedCount) return;
        // The cell lies before the visible area or under the fixed cells. With 2 fixed rows, row
        // 10 and the bar at 15, the bar goes to min(15, 8) = 8: rows 8 and 9 are hidden and row 10
        // follows, if the heights are equal. Taller fixed rows need the further steps back.
        if (span().first < fixedSize) {
            // Back to about where the cell follows the fixed ones, then step
            // back while it is still under them.
            bar->setValue(std::min(bar->value(), first - fixedCount));
            while (span().first < fixedSize && bar->value() > bar->minimum()) bar->setValue(bar->value() - 1);
            return;
        }
        // The last pixel counts as part of the cell, so in an area of 100 pixels it must be at
        // most 99.
        while (span().second >= areaSize && bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + 1);
            if (span().first < fixedSize) {  // larger than the room left: its start shown
                bar->setValue(bar->value() - 1);
                return;
            }
        }
    };
    // Far below: scroll there at once rather than row by row.
    if (v->visualRect(index).top() >= v->viewport()->height()) v->scrollTo(index, QAbstractItemView::PositionAtBottom);
    // Runs after the jump as well, since scrollTo knows nothing of the fixed rows covering the top
    // of the view.
    bring(v->verticalScrollBar(), row, m_fixedRows, fixedHeight, v->viewport()->height(), [&] {
        const QRect at = v->visualRect(index);
        return std::pair{at.top(), at.bottom()};
    });
    bring(v->horizontalScrollBar(), col, m_fixedCols, fixedWidth, v->viewport()->width(), [&] {
        const QRect at = v->visualRect(index);
        return std::pair{at.left(), at.right()};
    });
}

// ---- FlexGrid: cells as QTableWidget items ----

namespace {
// The raw format is kept under its own role, apart from the display roles derived from it, so
// colour numbers read back as stored.
constexpr int kFormatRole = Qt::UserRole + 1;
}

// setUpView must come before anything that needs the panes. The table already has its size;
// setRows and setCols are called to fill the merge flags and column alignments.
FlexGrid::FlexGrid(QWidget* parent, int rows, int cols)
    : GridWidget(parent), m_table(new QTableWidget(rows, cols, this)) {
    setUpView(m_table);
    setRows(rows);
    setCols(cols);
}

// Items are made when first needed and belong to the table once set. A new one is given the
// default look at once, so that a fixed cell shows its background.
QTableWidgetItem* FlexGrid::itemFor(int row, int col) {
    QTableWidgetItem* it = m_table->item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        m_table->setItem(row, col, it);
        showFormat(it, row, col, {});
    }
    return it;
}

QString FlexGrid::cellText(int row, int col) const {
    const QTableWidgetItem* it = m_table->item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::storeText(int row, int col, const QString& text) {
    QTableWidgetItem* it = itemFor(row, col);
    it->setText(text);
    // Worked out after the text is set, because a general alignment depends on it: changing "7" to
    // "free" moves the cell's text from right to left.
    it->setData(Qt::TextAlignmentRole, displayRole(format(row, col), row, col, Qt::TextAlignmentRole));
}

// A cell without an item, or whose item has no format stored, gives the default format; reading
// creates nothing.
GridCellFormat FlexGrid::format(int row, int col) const {
    const QTableWidgetItem* it = m_table->item(row, col);
    return it ? it->data(kFormatRole).value<GridCellFormat>() : GridCellFormat{};
}

void FlexGrid::storeFormat(int row, int col, const GridCellFormat& f) {
    QTableWidgetItem* it = itemFor(row, col);
    it->setData(kFormatRole, QVariant::fromValue(f));
    showFormat(it, row, col, f);
}

// The item holds finished values, not rules, so they go stale when the grid's font, fixed cells or
// column alignments change; displayRulesChanged writes them again.
void FlexGrid::showFormat(QTableWidgetItem* it, int row, int col, const GridCellFormat& f) {
    for (int role : {int(Qt::BackgroundRole), int(Qt::ForegroundRole), int(Qt::FontRole), int(Qt::TextAlignmentRole)})
        it->setData(role, displayRole(f, row, col, role));
}

void FlexGrid::resizeStore(int rows, int cols) {
    m_table->setRowCount(rows);
    m_table->setColumnCount(cols);
}

// Columns beyond the given cells get no item here. The caller must not pass more cells than there
// are columns.
void FlexGrid::insertStoreRow(int index, const QStringList& cells) {
    m_table->insertRow(index);
    for (int c = 0; c < cells.size(); ++c) storeText(index, c, cells[c]);
}

void FlexGrid::removeStoreRow(int index) { m_table->removeRow(index); }

// clearContents deletes the items, and the fixed cells' background with them; the refresh makes
// those items anew.
void FlexGrid::clearStore() { m_table->clearContents(); displayRulesChanged(); }

// Refreshes the items that exist and creates missing ones just for fixed cells, which need a
// background even when empty. Other empty cells stay without an item, which keeps a sparse grid
// small.
void FlexGrid::displayRulesChanged() {
    for (int r = 0; r < m_table->rowCount(); ++r)
        for (int c = 0; c < m_table->columnCount(); ++c) {
            QTableWidgetItem* it = m_table->item(r, c);
            if (it) showFormat(it, r, c, format(r, c));
            else if (r < fixedRows() || c < fixedCols()) itemFor(r, c);
        }
}

}  // namespace ui
