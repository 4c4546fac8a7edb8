/*
 * Stores grid rows as joined UTF-8 strings and serves them to the Qt view. Writes go through join,
 * which drops trailing empty cells, so the readers treat a missing cell as empty. Formats sit in a
 * sparse list beside the texts, where an absent entry means the default. Row and column changes
 * are bracketed by begin and end calls and cell changes emit dataChanged, which keeps the view in
 * step. Row numbers index m_rows unchecked, so callers must pass valid ones.
 */
#include "ui/CompactFlexGrid.h"

#include <algorithm>
#include <iterator>

namespace ui {

namespace {
// An ASCII byte never occurs inside a multi-byte UTF-8 character, so the joined bytes can be
// searched and cut at this value without decoding.
constexpr char kSeparator = '\x1f';
}

QStringList CompactGridModel::split(const Row& row) {
    QStringList cells;
    for (const QByteArray& part : row.texts.split(kSeparator)) cells << QString::fromUtf8(part);
    return cells;
}

namespace {

// A cell's text in UTF-8, a separator in it a blank. Plain ASCII, as most
// cells hold, goes over character by character, without a conversion of
// its own.
void appendCell(QByteArray& out, const QString& cell) {
    const QChar* c = cell.constData();
    const qsizetype n = cell.size();
    qsizetype ascii = 0;
    while (ascii < n && c[ascii].unicode() < 0x80) ++ascii;
    // One character at or above 0x80 sends the whole cell through toUtf8, because its byte count
    // no longer equals its character count.
    if (ascii < n) {
        QByteArray part = cell.toUtf8();
        part.replace(kSeparator, ' ');
        out += part;
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + n);
    char* to = out.data() + at;
    for (qsizetype i = 0; i < n; ++i) to[i] = c[i].unicode() == kSeparator ? ' ' : char(c[i].unicode());
}

}  // namespace

QByteArray CompactGridModel::join(const QStringList& cells) {
    QByteArray out;
    // One byte per cell for separators plus one per UTF-16 unit: "ab", "" and "c" reserve 3 + 3 =
    // 6 bytes and fill 5. Non-ASCII text may outgrow this, and the array then reallocates.
    qsizetype room = cells.size();
    for (const QString& cell : cells) room += cell.size();
    out.reserve(room);
    for (int c = 0; c < cells.size(); ++c) {
        if (c) out += kSeparator;
        appendCell(out, cells[c]);
    }
    // Trailing empty cells need no room, nor does a row keep room it grew.
    while (out.endsWith(kSeparator)) out.chop(1);
    if (out.capacity() - out.size() > 16) out.squeeze();
    return out;
}

QString CompactGridModel::text(int row, int col) const {
    const QByteArray& texts = m_rows[size_t(row)].texts;
    // Steps over col separators: for cells "ab", "" and "c", column 2 moves start from 0 to 3 to 4
    // and reads one byte. Running out of separators means a trimmed cell, hence an empty text.
    int start = 0;
    for (int c = 0; c < col; ++c) {
        start = texts.indexOf(kSeparator, start);
        if (start < 0) return {};
        ++start;
    }
    int end = texts.indexOf(kSeparator, start);
    if (end < 0) end = int(texts.size());
    return QString::fromUtf8(texts.constData() + start, end - start);
}

QStringList CompactGridModel::texts(int row) const {
    QStringList cells = split(m_rows[size_t(row)]);
    while (cells.size() < m_cols) cells << QString();
    return cells;
}

void CompactGridModel::setText(int row, int col, const QString& text) {
    Row& r = m_rows[size_t(row)];
    QStringList cells = split(r);
    while (cells.size() <= col) cells << QString();
    cells[col] = text;
    r.texts = join(cells);
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at);
}

GridCellFormat CompactGridModel::format(int row, int col) const {
    for (const auto& [c, f] : m_rows[size_t(row)].formats)
        if (c == col) return f;
    return {};
}

// Keeps at most one entry per column and none for a default format. Emits nothing, so the callers
// signal the change, setRowFormats once for its whole span.
void CompactGridModel::keepFormat(int row, int col, const GridCellFormat& f) {
    auto& formats = m_rows[size_t(row)].formats;
    auto it = std::find_if(formats.begin(), formats.end(), [col](const auto& p) { return p.first == col; });
    if (f.isDefault()) {
        if (it != formats.end()) formats.erase(it);
    } else if (it != formats.end()) {
        it->second = f;
    } else {
        formats.emplace_back(col, f);
    }
}

void CompactGridModel::setFormat(int row, int col, const GridCellFormat& f) {
    keepFormat(row, col, f);
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at);
}

void CompactGridModel::setRowFormats(int row, const std::vector<GridCellFormat>& formats) {
    if (formats.empty()) return;
    for (size_t col = 0; col < formats.size(); ++col) keepFormat(row, int(col), formats[col]);
    emit dataChanged(index(row, 0), index(row, int(formats.size()) - 1));
}

QVariant CompactGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    return m_grid.displayRole(format(index.row(), index.column()), index.row(), index.column(), role);
}

void CompactGridModel::resize(int rows, int cols) {
    beginResetModel();
    m_rows.resize(size_t(rows));
    // Cells and formats past the new width are removed, or they would reappear when the grid
    // widened again. Widening needs no work here, as absent cells read as empty.
    if (cols < m_cols) {
        for (Row& r : m_rows) {
            QStringList cells = split(r);
            while (cells.size() > cols) cells.removeLast();
            r.texts = join(cells);
            std::erase_if(r.formats, [cols](const auto& p) { return p.first >= cols; });
        }
    }
    m_cols = cols;
    endResetModel();
}

void CompactGridModel::insertRowCells(int at, const QStringList& cells) {
    beginInsertRows({}, at, at);
    m_rows.insert(m_rows.begin() + at, Row{join(cells), {}});
    endInsertRows();
}

void CompactGridModel::insertRowsCells(int at, const std::vector<QStringList>& rows) {
    // An empty list would announce a range that ends before it starts; three rows at 5 announce 5
    // to 7.
    if (rows.empty()) return;
    std::vector<Row> made;
    made.reserve(rows.size());
    for (const QStringList& cells : rows) made.push_back(Row{join(cells), {}});
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    m_rows.insert(m_rows.begin() + at, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    endInsertRows();
}

void CompactGridModel::removeRowCells(int at) {
    beginRemoveRows({}, at, at);
    m_rows.erase(m_rows.begin() + at);
    endRemoveRows();
}

void CompactGridModel::clearCells() {
    beginResetModel();
    for (Row& r : m_rows) r = Row{};
    endResetModel();
}

void CompactGridModel::refreshAll() {
    // Without rows or columns there is no valid corner index to announce.
    if (!m_rows.empty() && m_cols > 0) emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, m_cols - 1));
}

CompactFlexGrid::CompactFlexGrid(QWidget* parent, int rows, int cols)
    : GridWidget(parent), m_view(new QTableView(this)) {
    // The model must exist before the sizes are set, because the store overrides go through
    // m_model unchecked.
    m_model = new CompactGridModel(*this, this);
    m_view->setModel(m_model);
    setUpView(m_view);
    setRows(rows);
    setCols(cols);
}

}  // namespace ui
