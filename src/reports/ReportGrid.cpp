/*
 * Builds the report row by row and answers its readers from compact records. The constructor lays
 * down a closing row, setHeader puts or replaces the row at the front, and the other builders
 * insert theirs just above the closing one. Cell texts go into m_cells through keepCells or
 * setRepeated, while a Row holds only their place and counts, so text and cells must read back
 * whichever of the two forms was stored. Until setHeader has run, all widths are 0 and no column
 * is visible.
 */
#include "reports/ReportGrid.h"

#include "ui/OneLineText.h"

#include <algorithm>
#include <cmath>

namespace reports {

ReportGrid::ReportGrid() : m_widths(kColumns, 0), m_aligns(kColumns, CellAlign::LeftCentre) {
    Row last;
    last.kind = RowKind::Last;
    m_rows.push_back(last);
}

int ReportGrid::roundHalfEven(double value) {
    // The default floating-point rounding mode sends halves to the even neighbour.
    return int(std::nearbyint(value));
}

bool ReportGrid::bold(int row) const {
    const RowKind k = kind(row);
    return k == RowKind::Header || k == RowKind::Heading || k == RowKind::EMail;
}

QString ReportGrid::text(int row, int col) const {
    const Row& r = m_rows[size_t(row)];
    // A repeated row has a single stored cell, so each column below `repeats` reads cell 0 and the
    // columns after it read empty.
    if (r.repeats > 0) return col >= 0 && col < r.repeats ? m_cells.cell(r.cells, 1, 0) : QString();
    return m_cells.cell(r.cells, r.cellCount, col);
}

QStringList ReportGrid::cells(int row) const {
    const Row& r = m_rows[size_t(row)];
    if (r.repeats > 0) {
        const QString one = m_cells.cell(r.cells, 1, 0);
        QStringList all;
        all.reserve(r.repeats);
        for (int c = 0; c < r.repeats; ++c) all << one;
        return all;
    }
    return m_cells.cells(r.cells, r.cellCount);
}

// A cell's own TABs and line breaks are made blanks, so that every output
// (window, printout, page, mail, text file) reads the same cells. A row of
// one empty cell keeps none, as a row of none.
void ReportGrid::keepCells(Row& row, const QStringList& cells) {
    QStringList kept;
    kept.reserve(cells.size());
    for (const QString& c : cells) kept << ui::OneLineText(c);
    if (kept.size() == 1 && kept.front().isEmpty()) kept.clear();
    row.cells = m_cells.add(kept);
    row.cellCount = std::uint16_t(kept.size());
    row.repeats = 0;
}

// Stops at the first column narrower than one twip, so a wider column after it is not counted.
int ReportGrid::visibleColumns() const {
    int c = 0;
    while (c < kColumns && m_widths[size_t(c)] >= 1)
        ++c;
    return c;
}

void ReportGrid::setHeader(const QVector<ReportColumn>& columns, int xWidthTwips) {
    QStringList titles;
    for (int c = 0; c < kColumns; ++c) {
        const bool shown = c < columns.size();
        // The factor 0.0001 rounds to 0 for an X narrower than 5000 twips, and width 0 is what
        // marks a column as not shown. For a shown column, 6.5 times an X of 95 is 617.5 and
        // becomes 618.
        m_widths[size_t(c)] = roundHalfEven((shown ? columns[c].factor : 0.0001) * xWidthTwips);
        m_aligns[size_t(c)] = shown ? columns[c].align : CellAlign::LeftCentre;
        if (shown)
            titles << columns[c].title;
    }
    Row header;
    header.kind = RowKind::Header;
    header.height = 2 * kDefaultHeight;
    keepCells(header, titles);
    // A later call overwrites the header in place; the first one moves the rows already there down
    // by one.
    if (m_hasHeader)
        m_rows.front() = header;
    else
        m_rows.insert(m_rows.begin(), header);
    m_hasHeader = true;
}

// A heading's text kept once rather than once per spanned cell (a year's
// report has ten thousand of them).
void ReportGrid::setRepeated(Row& row, const QString& text, int count) {
    // `repeats` is one byte and its 0 means "not repeated", so a count outside 2 to 255 stores its
    // cells one by one, a negative count as none.
    if (count > 1 && count <= 255) {
        row.cells = m_cells.addOne(ui::OneLineText(text));
        row.cellCount = 1;
        row.repeats = std::uint8_t(count);
    } else {
        keepCells(row, QStringList(qsizetype(std::max(count, 0)), text));
    }
}

// Relies on the closing row laid down by the constructor: the deque is never empty and its last
// element stays last.
void ReportGrid::insertAboveLast(Row row) { m_rows.insert(m_rows.end() - 1, std::move(row)); }

void ReportGrid::addEmptyRow() {
    Row row;
    row.kind = RowKind::Empty;
    insertAboveLast(row);
}

// `columns` must fit in one byte and `height` in sixteen bits, as both are narrowed to the fields
// of Row.
void ReportGrid::addMergedRow(const QString& text, int columns, int height, RowKind kind) {
    Row row;
    row.kind = kind;
    row.height = std::int16_t(height);
    row.span = std::uint8_t(columns);
    row.merged = true;
    setRepeated(row, text, columns);
    insertAboveLast(row);
}

void ReportGrid::addSection(const SectionNames& names, int span, bool english) {
    addEmptyRow();
    addMergedRow(organizationLabel(english) + names.organization, span, kHeadingHeight);
    if (!names.department.isEmpty())
        addMergedRow(departmentLabel(english) + names.department, span, kHeadingHeight);
    if (!names.group.isEmpty())
        addMergedRow(groupLabel(english) + names.group, span, kHeadingHeight);
    addMergedRow(employeeLabel(english) + names.employee, span, kHeadingHeight);
    // Height 0 keeps the address in the grid for its readers while the view hides the row. It is
    // added even when the address is empty.
    addMergedRow(names.eMail, span, 0, RowKind::EMail);
}

void ReportGrid::addDetailRow(const QStringList& cells) {
    Row row;
    row.kind = RowKind::Detail;
    keepCells(row, cells);
    insertAboveLast(row);
}

// A lastLabelColumn of 6 gives seven label cells in columns 0 to 6, a span of 7 and the value in
// column 7. Unmerged, the label is in column 0, the value in column 1, and lastLabelColumn plays
// no part. The value differs from the labels, so setRepeated cannot hold this row.
void ReportGrid::addTotalRow(const QString& label, const QString& value, int lastLabelColumn, bool mergedRow) {
    Row row;
    row.kind = RowKind::Total;
    row.height = kTotalHeight;
    row.merged = mergedRow;
    row.span = std::uint8_t(mergedRow ? lastLabelColumn + 1 : 0);
    QStringList cells;
    if (mergedRow) cells = QStringList(qsizetype(std::max(lastLabelColumn + 1, 0)), label);
    else cells << label;
    cells << value;
    keepCells(row, cells);
    insertAboveLast(row);
}

void ReportGrid::addNoRecordsRow(const QString& message) {
    Row row;
    row.kind = RowKind::NoRecords;
    row.merged = true;
    row.span = 8;
    setRepeated(row, message, 8);
    insertAboveLast(row);
}

// lastSectionRow finds sections by the "ORG" that opens both texts, and headingName cuts at the
// colon and two blanks; a new wording must keep both.
QString organizationLabel(bool english) {
    return english ? QStringLiteral("ORGANIZATION (DIVISION):  ") : QStringLiteral("ORGANISATION (DIVISION):  ");
}
QString departmentLabel(bool english) {
    return english ? QStringLiteral("DEPARTMENT:  ") : QStringLiteral("DÉPARTEMENT:  ");
}
QString groupLabel(bool english) { return english ? QStringLiteral("GROUP:  ") : QStringLiteral("GROUPE:  "); }
QString employeeLabel(bool english) {
    return english ? QStringLiteral("EMPLOYEE:  ") : QStringLiteral("EMPLOYÉ(E):  ");
}

// "GROUP:  Sales" has its colon at 5, so the name starts at 8. Only the first separator counts, so
// a name holding one itself comes back whole.
QString headingName(const QString& heading) {
    const int at = heading.indexOf(QStringLiteral(":  "));
    return at < 0 ? QString() : heading.mid(at + 3);
}

}  // namespace reports
