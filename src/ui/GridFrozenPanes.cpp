/*
 * Lays up to three extra table views over a scrolling one and keeps them in step with it. setFixed
 * creates panes on demand through makePane, which copies the view's sizes and settings, and layOut
 * then places them by the current row heights and column widths. Section resizes, model changes
 * and viewport resizes lead back to layOut, while linked scroll bars carry the scrolling. Panes
 * are made once and hidden, not deleted, when the fixed counts drop to zero.
 */
#include "ui/GridFrozenPanes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace ui {

namespace {

// A pane keeps the sizes of the scrolling view's sections.
void copySections(const QHeaderView* from, QHeaderView* to) {
    to->setMinimumSectionSize(from->minimumSectionSize());
    to->setDefaultSectionSize(from->defaultSectionSize());
    // Fixed stops the mouse from changing a size; resizing from code still works, which the
    // constructor's handlers rely on.
    to->setSectionResizeMode(QHeaderView::Fixed);
    const int def = from->defaultSectionSize();
    for (int i = 0; i < from->count(); ++i) {
        if (from->sectionSize(i) != def) to->resizeSection(i, from->sectionSize(i));
        if (from->isSectionHidden(i)) to->hideSection(i);
    }
}

// Two scroll bars that move together.
void follow(QScrollBar* a, QScrollBar* b) {
    // The pair of connections does not loop, because setValue emits valueChanged only when the
    // value really changes.
    QObject::connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    QObject::connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
    // A pane's range is worked out later than the view's: keep its place.
    QObject::connect(b, &QScrollBar::rangeChanged, a, [a, b] { b->setValue(a->value()); });
}

}  // namespace

// The view must have its model already, since the change signals are connected to that model
// object here.
GridFrozenPanes::GridFrozenPanes(QTableView* view, std::function<void(QTableView*)> wire)
    : QObject(view), m_view(view), m_wire(std::move(wire)) {
    m_view->viewport()->installEventFilter(this);
    // With m_cols = 2, resizing column 1 moves the edge of the panes and needs layOut; resizing
    // column 5 only passes the new width on.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        for (QTableView* pane : panes()) pane->setColumnWidth(col, size);
        if (col < m_cols) layOut();
    });
    connect(m_view->verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        for (QTableView* pane : panes()) pane->setRowHeight(row, size);
        if (row < m_rows) layOut();
    });
    QAbstractItemModel* model = m_view->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                        &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(model, signal, this, [this] { layOut(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { layOut(); });
}

QTableView* GridFrozenPanes::makePane() {
    auto* pane = new QTableView(m_view);  // over the viewport, not in it: the viewport's scrolling moves its children
    pane->setModel(m_view->model());
    pane->setFocusPolicy(Qt::NoFocus);
    pane->setFrameShape(QFrame::NoFrame);
    pane->horizontalHeader()->hide();
    pane->verticalHeader()->hide();
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll modes must match: a bar counts either rows and columns or pixels, and linked bars
    // would disagree if the units differed.
    pane->setHorizontalScrollMode(m_view->horizontalScrollMode());
    pane->setVerticalScrollMode(m_view->verticalScrollMode());
    pane->setSelectionMode(m_view->selectionMode());
    pane->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Otherwise a pane could scroll itself towards its current cell, and the linked bars would
    // drag the grid along.
    pane->setAutoScroll(false);
    pane->setWordWrap(m_wrap || m_view->wordWrap());
    pane->setShowGrid(m_view->showGrid());
    pane->setGridStyle(m_view->gridStyle());
    copySections(m_view->horizontalHeader(), pane->horizontalHeader());
    copySections(m_view->verticalHeader(), pane->verticalHeader());
    pane->viewport()->installEventFilter(this);
    showSpans(pane);
    // Called once the pane is set up, but before setFixed stores its pointer, so panes() does not
    // list it yet.
    m_wire(pane);
    return pane;
}

void GridFrozenPanes::setFixed(int rows, int cols) {
    m_rows = rows;
    m_cols = cols;
    if (rows > 0 && !m_top) {
        m_top = makePane();
        follow(m_view->horizontalScrollBar(), m_top->horizontalScrollBar());
    }
    if (cols > 0 && !m_left) {
        m_left = makePane();
        follow(m_view->verticalScrollBar(), m_left->verticalScrollBar());
    }
    // The corner gets no linked scroll bars, which is why it stays still.
    if (rows > 0 && cols > 0 && !m_corner) m_corner = makePane();
    layOut();
}

std::vector<QTableView*> GridFrozenPanes::panes() const {
    std::vector<QTableView*> out;
    for (QTableView* pane : {m_top, m_left, m_corner})
        if (pane) out.push_back(pane);
    return out;
}

void GridFrozenPanes::setSpans(const std::vector<QRect>& spans) {
    m_spans = spans;
    for (QTableView* pane : panes()) showSpans(pane);
}

void GridFrozenPanes::setWordWrap(bool wrap) {
    m_wrap = wrap;
    for (QTableView* pane : panes()) pane->setWordWrap(wrap || m_view->wordWrap());
}

void GridFrozenPanes::showSpans(QTableView* pane) const {
    pane->clearSpans();
    const bool rowsPane = pane == m_top || pane == m_corner;
    const bool colsPane = pane == m_left || pane == m_corner;
    // A span belongs to a pane when it starts inside the fixed part: with m_rows = 2, the top pane
    // takes a span starting at row 1 and skips one starting at row 2.
    for (const QRect& s : m_spans) {
        if (rowsPane && s.top() >= m_rows) continue;
        if (colsPane && s.left() >= m_cols) continue;
        pane->setSpan(s.y(), s.x(), s.height(), s.width());
    }
}

int GridFrozenPanes::fixedHeight() const {
    int h = 0;
    // The model may have fewer rows than are fixed; only existing rows count, so 3 fixed rows over
    // 2 rows of 20 pixels give 40.
    for (int r = 0; r < m_rows && r < m_view->model()->rowCount(); ++r) h += m_view->rowHeight(r);
    return h;
}

int GridFrozenPanes::fixedWidth() const {
    int w = 0;
    for (int c = 0; c < m_cols && c < m_view->model()->columnCount(); ++c) w += m_view->columnWidth(c);
    return w;
}

void GridFrozenPanes::layOut() {
    // Taken in the view's coordinates, because the panes are children of the view. For a 300 by
    // 200 viewport with fixed sizes 60 and 40, the top pane is 300 by 40, the left 60 by 200 and
    // the corner 60 by 40.
    const QRect area = m_view->viewport()->geometry();
    const int h = std::min(fixedHeight(), area.height());
    const int w = std::min(fixedWidth(), area.width());
    auto place = [](QTableView* pane, bool shown, const QRect& at) {
        if (!pane) return;
        pane->setVisible(shown && !at.isEmpty());
        pane->setGeometry(at);
    };
    place(m_top, m_rows > 0, QRect(area.x(), area.y(), area.width(), h));
    place(m_left, m_cols > 0, QRect(area.x(), area.y(), w, area.height()));
    place(m_corner, m_rows > 0 && m_cols > 0, QRect(area.x(), area.y(), w, h));
    // The corner overlaps both other panes and must lie on top, or their scrolled cells would
    // cover it.
    if (m_corner) m_corner->raise();
    // The scrolled-to place after a resize.
    if (m_top) m_top->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value());
    if (m_left) m_left->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
}

QTableView* GridFrozenPanes::paneAt(const QPoint& p) const {
    // The corner comes first because its area also lies within the top and left panes.
    for (QTableView* pane : {m_corner, m_top, m_left})
        if (pane && !pane->isHidden() && p.x() >= 0 && p.y() >= 0 && p.x() < pane->width() && p.y() < pane->height())
            return pane;
    return nullptr;
}

QTableView* GridFrozenPanes::paneFor(bool fixedRow, bool fixedCol) const {
    QTableView* pane = fixedRow ? (fixedCol ? m_corner : m_top) : (fixedCol ? m_left : nullptr);
    return pane && !pane->isHidden() ? pane : nullptr;
}

bool GridFrozenPanes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view->viewport()) {
        // The viewport already has its new size here; returning false lets the view handle the
        // resize as well.
        if (event->type() == QEvent::Resize) layOut();
        return false;
    }
    // The wheel over a pane scrolls the grid, never the pane alone.
    if (event->type() == QEvent::Wheel) {
        // The view's own bars move and the linked ones carry the panes along; returning true keeps
        // the pane from scrolling a second time.
        QCoreApplication::sendEvent(m_view->viewport(), event);
        return true;
    }
    return false;
}

}  // namespace ui
