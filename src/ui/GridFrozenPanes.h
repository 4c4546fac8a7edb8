#pragma once
// The fixed rows and columns of a grid stay in place while the other
// cells scroll, as a spreadsheet's frozen headings do. Up to three panes,
// views of the same model, lie over the scrolling view's viewport: the
// fixed rows (following the horizontal scroll), the fixed columns
// (following the vertical scroll) and the corner where both meet (still).
#include <QObject>
#include <QRect>
#include <QTableView>

#include <functional>
#include <vector>

namespace ui {

class GridFrozenPanes : public QObject {
    Q_OBJECT
public:
    // `wire` is called on each pane made, so that it answers the mouse as
    // the scrolling view does.
    GridFrozenPanes(QTableView* view, std::function<void(QTableView*)> wire);

    void setFixed(int rows, int cols);
    // The merged areas of the grid (x = column, y = row); each pane shows
    // those that touch it.
    void setSpans(const std::vector<QRect>& spans);
    // Whether the panes wrap their texts (the scrolling view keeps its own).
    void setWordWrap(bool wrap);
    // The pane over a point of the scrolling view's viewport (the panes
    // share its origin), or nullptr where the cells scroll.
    QTableView* paneAt(const QPoint& viewportPoint) const;
    // The shown pane that draws a cell of the fixed rows and/or columns, or
    // nullptr where the scrolling view draws it.
    QTableView* paneFor(bool fixedRow, bool fixedCol) const;
    std::vector<QTableView*> panes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* makePane();
    void showSpans(QTableView* pane) const;
    void layOut();
    int fixedHeight() const;
    int fixedWidth() const;

    QTableView* m_view;
    std::function<void(QTableView*)> m_wire;
    QTableView* m_top = nullptr;     // the fixed rows
    QTableView* m_left = nullptr;    // the fixed columns
    QTableView* m_corner = nullptr;  // both
    int m_rows = 0;
    int m_cols = 0;
    std::vector<QRect> m_spans;
    bool m_wrap = false;
};

}  // namespace ui
