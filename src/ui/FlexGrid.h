#pragma once
// The program's grid: cells with text and raw colour numbers (red + 256 *
// green + 65536 * blue, 0 = the grid's own colour), bold, point size and
// alignment per cell, merged cells, sizes in twips and a current cell.
// Other code reads these values back (a marked day is found by its colour),
// so the grid keeps the numbers exactly as they were set.
//
// Two widgets share this interface: FlexGrid, over QTableWidget, for grids
// of a few thousand cells, and CompactFlexGrid, over a QTableView with a
// compact model, for grids that hold a whole year of rows.
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ui {

class GridFrozenPanes;

// A cell, row or column outside the grid.
class GridRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Cell alignments by their stored numbers.
enum GridAlignment {
    AlignLeftTop = 0, AlignLeftCenter = 1, AlignLeftBottom = 2,
    AlignCenterTop = 3, AlignCenterCenter = 4, AlignCenterBottom = 5,
    AlignRightTop = 6, AlignRightCenter = 7, AlignRightBottom = 8,
    AlignGeneral = 9
};

// Merge modes: equal neighbouring cells of the rows and columns switched
// on for merging are shown as one.
enum GridMerge { MergeNever = 0, MergeFree = 1, MergeRestrictRows = 2, MergeRestrictColumns = 3, MergeRestrictBoth = 4 };

// The format of one cell; unset values follow the grid.
struct GridCellFormat {
    quint32 backColor = 0;
    quint32 foreColor = 0;
    std::optional<bool> bold;
    double fontSize = 0;  // 0: the grid's size
    int alignment = AlignGeneral;
    bool isDefault() const { return backColor == 0 && foreColor == 0 && !bold && fontSize == 0 && alignment == AlignGeneral; }
};

// What both grid widgets offer. The derived widget stores cells in its
// table view; this class holds the grid's shape, current cell, merging,
// sizes and display rules.
class GridWidget : public QWidget {
    Q_OBJECT
public:
    explicit GridWidget(QWidget* parent) : QWidget(parent) {}
    ~GridWidget() override;

    int rows() const { return view()->model()->rowCount(); }
    int cols() const { return view()->model()->columnCount(); }
    // Growing keeps every cell; shrinking drops the cells beyond.
    void setRows(int count);
    void setCols(int count);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int count);
    void setFixedCols(int count);

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Inserts a row whose cells are the TAB-separated parts of `line`; at
    // the end when `index` is -1. For the program's own texts only: a TAB
    // in a name or comment would move every later cell.
    void addItem(const QString& line, int index = -1);
    // Inserts a row of one cell per text, whatever the texts hold; a TAB,
    // line break or other control character shows as a blank, so that the
    // text stays whole on the cell's one line. At the end when `index` is -1.
    void addRow(const QStringList& cells, int index = -1);
    // Inserts the rows, as addRow one after the other would, in one step:
    // the view and its panes take them in once (a schedule of thousands of
    // employees goes in by blocks).
    void addRows(const std::vector<QStringList>& rows, int index = -1);
    void removeItem(int index);
    // Empties every cell's text and format; the shape stays.
    void clear();

    // The current cell and the current-cell forms of the cell properties.
    int row() const { return m_row; }
    int col() const { return m_col; }
    void setRow(int row);
    void setCol(int col);
    void setCurrentCell(int row, int col);
    QString text() const { return textMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

    quint32 cellBackColor(int row, int col) const { return format(row, col).backColor; }
    quint32 cellForeColor(int row, int col) const { return format(row, col).foreColor; }
    bool cellFontBold(int row, int col) const;
    double cellFontSize(int row, int col) const;
    int cellAlignment(int row, int col) const { return format(row, col).alignment; }
    void setCellBackColor(int row, int col, quint32 colour);
    void setCellForeColor(int row, int col, quint32 colour);
    void setCellFontBold(int row, int col, bool bold);
    void setCellFontSize(int row, int col, double points);
    void setCellAlignment(int row, int col, int alignment);
    // Bold and point size of every cell of a row, set in one step.
    void setRowFont(int row, bool bold, double points);

    quint32 cellBackColor() const { return cellBackColor(m_row, m_col); }
    quint32 cellForeColor() const { return cellForeColor(m_row, m_col); }
    bool cellFontBold() const { return cellFontBold(m_row, m_col); }
    double cellFontSize() const { return cellFontSize(m_row, m_col); }
    void setCellBackColor(quint32 colour) { setCellBackColor(m_row, m_col, colour); }
    void setCellForeColor(quint32 colour) { setCellForeColor(m_row, m_col, colour); }
    void setCellFontBold(bool bold) { setCellFontBold(m_row, m_col, bold); }
    void setCellFontSize(double points) { setCellFontSize(m_row, m_col, points); }
    void setCellAlignment(int alignment) { setCellAlignment(m_row, m_col, alignment); }

    // The whole grid's font; cells without their own bold or size follow it.
    void setGridFont(const QString& family, double points, bool bold);
    QFont gridFont() const { return m_font; }
    // Alignment of the cells of a column that keep the general alignment.
    void setColAlignment(int col, int alignment);
    int colAlignment(int col) const;

    // Fixed cells wrap their text over the lines their row holds; the
    // other cells keep one line.
    void setFixedCellsWordWrap(bool wrap);
    void setMergeCells(int mode);
    int mergeCells() const { return m_mergeMode; }
    void setMergeRow(int row, bool merge);
    void setMergeCol(int col, bool merge);
    // The merged area holding (row, col): x is its first column, y its first
    // row; a cell merged with no other is its own 1 x 1 area.
    QRect mergedArea(int row, int col) const;

    // Sizes in twips.
    int rowHeight(int row) const;
    int colWidth(int col) const;
    void setRowHeight(int row, int twips);
    void setColWidth(int col, int twips);
    // The current cell's place in the grid, in twips.
    QRect cellRect() const;
    // The cell under a point of the viewport; (-1, -1) outside the cells.
    // Over the fixed rows and columns, the fixed cell shown there.
    QPoint cellAt(const QPoint& viewportPoint) const;
    // Scrolls the least that shows the cell whole, below the fixed rows and
    // beside the fixed columns.
    void scrollToCell(int row, int col);

    virtual QTableView* view() = 0;
    virtual const QTableView* view() const = 0;
    // The view that draws a cell: the frozen pane over a fixed cell, else
    // the scrolling view.
    const QTableView* drawingView(int row, int col) const;

    // The display values of a cell (roles of Qt's item models).
    QVariant displayRole(const GridCellFormat& format, int row, int col, int role) const;

signals:
    // A click on a cell, which is then the current cell.
    void cellClicked(int row, int col);
    // The mouse over a cell (-1, -1 outside the cells).
    void cellHovered(int row, int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Cell storage of the derived widget.
    virtual QString cellText(int row, int col) const = 0;
    // The texts of every cell of a row; by default cell by cell.
    virtual QStringList rowTexts(int row) const;
    virtual void storeText(int row, int col, const QString& text) = 0;
    virtual GridCellFormat format(int row, int col) const = 0;
    virtual void storeFormat(int row, int col, const GridCellFormat& format) = 0;
    // The formats of a row's cells, from its first column on; by default
    // one by one.
    virtual void storeRowFormats(int row, const std::vector<GridCellFormat>& formats);
    virtual void resizeStore(int rows, int cols) = 0;
    virtual void insertStoreRow(int index, const QStringList& cells) = 0;
    // Several rows at `index`, in their order; by default one by one.
    virtual void insertStoreRows(int index, const std::vector<QStringList>& rows);
    virtual void removeStoreRow(int index) = 0;
    virtual void clearStore() = 0;
    // A change of the grid font, fixed cells or column alignments that the
    // display must show again.
    virtual void displayRulesChanged() = 0;

    // Puts the view in this widget and wires it: no headers, no selection,
    // clicks move the current cell.
    void setUpView(QTableView* view);

private:
    void insertCells(QStringList cells, int index);
    QStringList shownCells(const QStringList& cells) const;
    void checkCell(int row, int col) const;
    void updateFormat(int row, int col, const std::function<void(GridCellFormat&)>& change);
    bool mergesRow(int row) const;
    bool mergesCol(int col) const;
    void mergesChanged();
    void applyMerges() const;
    void wirePane(QTableView* pane);
    bool isGridViewport(QObject* watched) const;

    int m_row = 0;
    int m_col = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_mergeMode = MergeNever;
    std::vector<bool> m_mergeRows;
    std::vector<bool> m_mergeCols;
    std::vector<int> m_colAlignment;
    QFont m_font;
    GridFrozenPanes* m_panes = nullptr;
    mutable bool m_mergesPending = false;
    mutable std::vector<QRect> m_spans;  // x = column, y = row
};

// The grid over QTableWidget.
class FlexGrid : public GridWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr, int rows = 2, int cols = 2);
    QTableView* view() override { return m_table; }
    const QTableView* view() const override { return m_table; }

protected:
    QString cellText(int row, int col) const override;
    void storeText(int row, int col, const QString& text) override;
    GridCellFormat format(int row, int col) const override;
    void storeFormat(int row, int col, const GridCellFormat& format) override;
    void resizeStore(int rows, int cols) override;
    void insertStoreRow(int index, const QStringList& cells) override;
    void removeStoreRow(int index) override;
    void clearStore() override;
    void displayRulesChanged() override;

private:
    QTableWidget* m_table;
    QTableWidgetItem* itemFor(int row, int col);
    void showFormat(QTableWidgetItem* item, int row, int col, const GridCellFormat& format);
};

}  // namespace ui

Q_DECLARE_METATYPE(ui::GridCellFormat)
