#pragma once
// The report as its methods build it and its outputs read it: sixteen
// columns, one compact record per row (its cells in ReportCells). Each row keeps the kind its builder
// gave it, so readers never guess a row's meaning from its first letters.
#include "reports/ReportCells.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <deque>
#include <vector>

namespace reports {

enum class RowKind : std::uint8_t { Header, Empty, Heading, EMail, Detail, Total, NoRecords, Last };
enum class CellAlign : std::uint8_t { LeftCentre, CentreBottom, RightBottom };

struct ReportColumn {
    QString title;
    double factor = 0;  // times the width of "X"
    CellAlign align = CellAlign::LeftCentre;
};

// Names that open one employee section; an empty department or group is
// not shown.
struct SectionNames {
    QString organization;
    QString department;
    QString group;
    QString employee;  // "FamilyName, FirstName"
    QString eMail;
};

class ReportGrid {
public:
    static constexpr int kColumns = 16;
    static constexpr int kDefaultHeight = 240;  // twips: below 266, above 1
    static constexpr int kHeadingHeight = 250;
    static constexpr int kTotalHeight = 275;

    ReportGrid();

    int rowCount() const { return int(m_rows.size()); }
    RowKind kind(int row) const { return m_rows[size_t(row)].kind; }
    int height(int row) const { return m_rows[size_t(row)].height; }
    bool merged(int row) const { return m_rows[size_t(row)].merged; }
    // Headings, e-mail rows and the header draw column 0 in bold.
    bool bold(int row) const;
    QString text(int row, int col) const;
    QStringList cells(int row) const;
    // How many leading cells a merged row spans.
    int span(int row) const { return m_rows[size_t(row)].span; }

    int columnWidth(int col) const { return m_widths[size_t(col)]; }
    CellAlign columnAlign(int col) const { return m_aligns[size_t(col)]; }
    int visibleColumns() const;
    int fixedRows() const { return m_hasHeader ? 1 : 0; }

    // Builders: every row but the header goes just above the last row.
    void setHeader(const QVector<ReportColumn>& columns, int xWidthTwips);
    void addEmptyRow();
    void addMergedRow(const QString& text, int columns, int height, RowKind kind = RowKind::Heading);
    void addSection(const SectionNames& names, int span, bool english);
    // One cell per text: a TAB or line break inside a text shows as a blank.
    void addDetailRow(const QStringList& cells);
    // The label fills columns 0..lastLabelColumn and the value the next one;
    // the year-to-date statistics' total is neither merged nor repeated.
    void addTotalRow(const QString& label, const QString& value, int lastLabelColumn, bool mergedRow = true);
    void addNoRecordsRow(const QString& message);

    static int roundHalfEven(double value);

private:
    struct Row {
        ReportCells::Place cells;
        std::uint16_t cellCount = 0;  // cells kept; one when `repeats` is above 0
        std::int16_t height = kDefaultHeight;
        RowKind kind = RowKind::Detail;
        std::uint8_t span = 0;
        bool merged = false;
        // When above 0, the one cell kept fills this many.
        std::uint8_t repeats = 0;
    };
    void insertAboveLast(Row row);
    // Keeps the cells (each made one line) for `row`.
    void keepCells(Row& row, const QStringList& cells);
    void setRepeated(Row& row, const QString& text, int count);

    ReportCells m_cells;
    // A deque: a year's millions of rows grow without being copied.
    std::deque<Row> m_rows;
    std::vector<int> m_widths;
    std::vector<CellAlign> m_aligns;
    bool m_hasHeader = false;
};

// The section heading labels, ending in a colon and two blanks.
QString organizationLabel(bool english);
QString departmentLabel(bool english);
QString groupLabel(bool english);
QString employeeLabel(bool english);
// The text after the first ":  " of a heading.
QString headingName(const QString& heading);

}  // namespace reports
