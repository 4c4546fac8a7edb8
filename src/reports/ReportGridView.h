#pragma once
// The report grid on screen: a table view over the compact report model, so
// a whole year of rows costs the model's bytes and not a widget item per
// cell. Widths, heights, merged spans, bold headings and alignments come
// from the model; the e-mail rows of height 0 stay out of sight.
#include "reports/ReportGrid.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace reports {

class ReportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ReportGridModel(const ReportGrid& grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_grid.rowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : ReportGrid::kColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    // The model was rebuilt by the report's builders.
    void reload();

private:
    const ReportGrid& m_grid;
};

class ReportGridView : public QTableView {
    Q_OBJECT
public:
    ReportGridView(const ReportGrid& grid, QWidget* parent);
    // Shows the grid as its builders left it.
    void refresh();
    const ReportGrid& grid() const { return m_grid; }

private:
    const ReportGrid& m_grid;
    ReportGridModel* m_model;
};

}  // namespace reports
