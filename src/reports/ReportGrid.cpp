#include "reports/ReportGrid.h"

#include "ui/OneLineText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace reports {

namespace {

// The row's cells in one UTF-8 text. A cell's own TABs and line breaks are
// made blanks first, so a TAB always ends a cell and every output (window,
// printout, page, mail, text file) reads the same cells.
QByteArray joinCells(const QStringList& cells) {
    qsizetype size = cells.size();
    for (const QString& cell : cells) size += cell.size();
    QString joined;
    joined.reserve(size);
    for (qsizetype c = 0; c < cells.size(); ++c) {
        if (c > 0) joined += QLatin1Char('\t');
        joined += ui::OneLineText(cells[c]);
    }
    return joined.toUtf8();
}

// The same text in `count` cells, as joinCells writes them: encoded once
// and copied into place (ten thousand heading rows in a year's report).
QByteArray repeatedCells(const QString& text, int count) {
    if (count <= 0) return {};
    const QByteArray one = ui::OneLineText(text).toUtf8();
    const qsizetype size = one.size();
    QByteArray out(qsizetype(count) * (size + 1) - 1, Qt::Uninitialized);
    char* at = out.data();
    for (int c = 0; c < count; ++c) {
        if (c > 0) *at++ = '\t';
        std::memcpy(at, one.constData(), size_t(size));
        at += size;
    }
    return out;
}

}  // namespace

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
    if (r.repeats > 0) return col >= 0 && col < r.repeats ? QString::fromUtf8(r.texts) : QString();
    const QStringList all = cells(row);
    return col < all.size() ? all[col] : QString();
}

QStringList ReportGrid::cells(int row) const {
    const Row& r = m_rows[size_t(row)];
    if (r.repeats > 0) {
        const QString one = QString::fromUtf8(r.texts);
        QStringList all;
        all.reserve(r.repeats);
        for (int c = 0; c < r.repeats; ++c) all << one;
        return all;
    }
    if (r.texts.isEmpty())
        return {};
    return QString::fromUtf8(r.texts).split(QLatin1Char('\t'));
}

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
        m_widths[size_t(c)] = roundHalfEven((shown ? columns[c].factor : 0.0001) * xWidthTwips);
        m_aligns[size_t(c)] = shown ? columns[c].align : CellAlign::LeftCentre;
        if (shown)
            titles << columns[c].title;
    }
    Row header;
    header.kind = RowKind::Header;
    header.height = 2 * kDefaultHeight;
    header.texts = joinCells(titles);
    if (m_hasHeader)
        m_rows.front() = header;
    else
        m_rows.insert(m_rows.begin(), header);
    m_hasHeader = true;
}

// A heading's text kept once rather than once per spanned cell (a year's
// report has ten thousand of them).
void ReportGrid::setRepeated(Row& row, const QString& text, int count) {
    if (count > 1 && count <= 255) {
        row.texts = ui::OneLineText(text).toUtf8();
        row.repeats = std::uint8_t(count);
    } else {
        row.texts = repeatedCells(text, count);
    }
}

void ReportGrid::insertAboveLast(Row row) { m_rows.insert(m_rows.end() - 1, std::move(row)); }

void ReportGrid::addEmptyRow() {
    Row row;
    row.kind = RowKind::Empty;
    insertAboveLast(row);
}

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
    addMergedRow(names.eMail, span, 0, RowKind::EMail);
}

void ReportGrid::addDetailRow(const QStringList& cells) {
    Row row;
    row.kind = RowKind::Detail;
    row.texts = joinCells(cells);
    insertAboveLast(row);
}

void ReportGrid::addTotalRow(const QString& label, const QString& value, int lastLabelColumn, bool mergedRow) {
    Row row;
    row.kind = RowKind::Total;
    row.height = kTotalHeight;
    row.merged = mergedRow;
    row.span = std::uint8_t(mergedRow ? lastLabelColumn + 1 : 0);
    row.texts = mergedRow ? repeatedCells(label, lastLabelColumn + 1) : ui::OneLineText(label).toUtf8();
    if (!mergedRow || lastLabelColumn >= 0) row.texts += '\t';
    row.texts += ui::OneLineText(value).toUtf8();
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

QString headingName(const QString& heading) {
    const int at = heading.indexOf(QStringLiteral(":  "));
    return at < 0 ? QString() : heading.mid(at + 3);
}

}  // namespace reports
