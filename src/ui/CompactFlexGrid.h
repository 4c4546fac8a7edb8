/*
 * Pairs a table model that holds the cells with a grid widget that shows them in a QTableView. The
 * grid's protected overrides pass storage requests straight to the model, and the model asks the
 * grid for every role except the display text, so each refers to the other. Qt parentage ties the
 * model and the view to the grid's lifetime.
 */
#pragma once
// The grid for very many rows: the same interface as FlexGrid, with each
// row's texts kept as one UTF-8 string and only the formats that differ
// from the grid's own, so a year of report rows fits in memory.
#include "ui/FlexGrid.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <vector>

namespace ui {

class CompactFlexGrid;

class CompactGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Only stores the reference, so the grid can pass itself while still under construction.
    explicit CompactGridModel(const CompactFlexGrid& grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid) {}

    // Cells have no children, so a valid parent must give zero, as Qt expects of a table model.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override;

    QString text(int row, int col) const;
    // Every column's text of a row, read in one pass.
    QStringList texts(int row) const;
    void setText(int row, int col, const QString& text);
    GridCellFormat format(int row, int col) const;
    void setFormat(int row, int col, const GridCellFormat& format);
    // Element i applies to column i: a default format there removes the stored one, and columns
    // past the end of the list keep theirs.
    void setRowFormats(int row, const std::vector<GridCellFormat>& formats);
    void resize(int rows, int cols);
    void insertRowCells(int index, const QStringList& cells);
    void insertRowsCells(int index, const std::vector<QStringList>& rows);
    void removeRowCells(int index);
    void clearCells();
    void refreshAll();

private:
    struct Row {
        // Holds fewer cells than m_cols when the row ends in empty ones, so the width can't be
        // read from it.
        QByteArray texts;  // cells joined by the unit separator
        // Kept in order of insertion, not sorted, so lookups scan from the front.
        std::vector<std::pair<int, GridCellFormat>> formats;  // by column
    };
    void keepFormat(int row, int col, const GridCellFormat& format);
    static QStringList split(const Row& row);
    static QByteArray join(const QStringList& cells);

    const CompactFlexGrid& m_grid;
    std::vector<Row> m_rows;
    int m_cols = 0;
};

class CompactFlexGrid : public GridWidget {
    Q_OBJECT
public:
    explicit CompactFlexGrid(QWidget* parent = nullptr, int rows = 2, int cols = 2);
    QTableView* view() override { return m_view; }
    const QTableView* view() const override { return m_view; }

protected:
    QString cellText(int row, int col) const override { return m_model->text(row, col); }
    QStringList rowTexts(int row) const override { return m_model->texts(row); }
    void storeText(int row, int col, const QString& text) override { m_model->setText(row, col, text); }
    GridCellFormat format(int row, int col) const override { return m_model->format(row, col); }
    void storeFormat(int row, int col, const GridCellFormat& f) override { m_model->setFormat(row, col, f); }
    void storeRowFormats(int row, const std::vector<GridCellFormat>& formats) override {
        m_model->setRowFormats(row, formats);
    }
    void resizeStore(int rows, int cols) override { m_model->resize(rows, cols); }
    void insertStoreRow(int index, const QStringList& cells) override { m_model->insertRowCells(index, cells); }
    void insertStoreRows(int index, const std::vector<QStringList>& rows) override {
        m_model->insertRowsCells(index, rows);
    }
    void removeStoreRow(int index) override { m_model->removeRowCells(index); }
    void clearStore() override { m_model->clearCells(); }
    // The model works out formats on each data() call and caches none, so announcing every cell as
    // changed is enough to make the view ask again.
    void displayRulesChanged() override { m_model->refreshAll(); }

private:
    friend class CompactGridModel;
    QTableView* m_view;
    CompactGridModel* m_model;
};

}  // namespace ui
