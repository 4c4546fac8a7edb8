#include "ui/CompactFlexGrid.h"
#include "ui/FlexGrid.h"
#include "ui/FormDesign.h"

#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Both grid widgets must behave alike: every case runs on each.
template <class Grid>
class FlexGridTest : public ::testing::Test {
protected:
    Grid grid{nullptr, 4, 5};
    // Two fixed rows and one fixed column, the grid shown with scroll bars.
    void showWithFixedCells() {
        grid.setFixedRows(2);
        grid.setFixedCols(1);
        grid.resize(420, 220);
        grid.show();
        QCoreApplication::processEvents();
    }
};

using GridTypes = ::testing::Types<ui::FlexGrid, ui::CompactFlexGrid>;
TYPED_TEST_SUITE(FlexGridTest, GridTypes);

TYPED_TEST(FlexGridTest, KeepsTextAndRawColourNumbers) {
    auto& g = this->grid;
    EXPECT_EQ(g.textMatrix(3, 4), "");
    EXPECT_EQ(g.cellBackColor(3, 4), 0u);
    g.setTextMatrix(1, 2, QStringLiteral("Été 31"));
    g.setCurrentCell(1, 2);
    g.setCellBackColor(0x80C0FF);
    g.setCellForeColor(0xFF0000);
    g.setCellAlignment(ui::AlignCenterTop);
    EXPECT_EQ(g.text(), QStringLiteral("Été 31"));
    EXPECT_EQ(g.cellBackColor(1, 2), 0x80C0FFu);
    EXPECT_EQ(g.cellForeColor(1, 2), 0xFF0000u);
    EXPECT_EQ(g.cellAlignment(1, 2), ui::AlignCenterTop);
    // Neighbours keep their own values.
    EXPECT_EQ(g.textMatrix(1, 1), "");
    EXPECT_EQ(g.textMatrix(1, 3), "");
    EXPECT_EQ(g.cellBackColor(1, 3), 0u);
    // Shown colours are the numbers read red-first.
    const QModelIndex at = g.view()->model()->index(1, 2);
    EXPECT_EQ(qvariant_cast<QColor>(at.data(Qt::BackgroundRole)), QColor(0xFF, 0xC0, 0x80));
    EXPECT_EQ(qvariant_cast<QColor>(at.data(Qt::ForegroundRole)), QColor(0, 0, 0xFF));
    EXPECT_FALSE(g.view()->model()->index(1, 3).data(Qt::BackgroundRole).isValid());
}

TYPED_TEST(FlexGridTest, CellsFollowTheGridFontUntilSetThemselves) {
    auto& g = this->grid;
    g.setGridFont(QStringLiteral("Small Fonts"), 7, true);
    EXPECT_TRUE(g.cellFontBold(2, 2));
    EXPECT_EQ(g.cellFontSize(2, 2), 7.0);
    g.setCurrentCell(2, 2);
    g.setCellFontBold(false);
    g.setCellFontSize(g.cellFontSize() + 4);
    EXPECT_FALSE(g.cellFontBold(2, 2));
    EXPECT_EQ(g.cellFontSize(2, 2), 11.0);
    EXPECT_TRUE(g.cellFontBold(2, 3));
    const QFont shown = qvariant_cast<QFont>(g.view()->model()->index(2, 2).data(Qt::FontRole));
    EXPECT_FALSE(shown.bold());
    EXPECT_EQ(shown.pointSizeF(), 11.0);
}

// A row's font set in one step is the font of each of its cells, shown as
// such, the cells' other formats kept; the other rows follow the grid.
TYPED_TEST(FlexGridTest, ARowsFontSetAtOnceIsEachCellsFont) {
    auto& g = this->grid;
    g.setCellBackColor(1, 3, 0x80C0FF);
    g.setCellAlignment(1, 0, ui::AlignLeftCenter);
    QSignalSpy changed(g.view()->model(), &QAbstractItemModel::dataChanged);
    g.setRowFont(1, true, 8);
    EXPECT_GE(changed.count(), 1);
    for (int c = 0; c < g.cols(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(g.cellFontBold(1, c));
        EXPECT_EQ(g.cellFontSize(1, c), 8.0);
        const QFont shown = qvariant_cast<QFont>(g.view()->model()->index(1, c).data(Qt::FontRole));
        EXPECT_TRUE(shown.bold());
        EXPECT_EQ(shown.pointSizeF(), 8.0);
        EXPECT_EQ(g.cellFontBold(2, c), g.gridFont().bold());
    }
    EXPECT_EQ(g.cellBackColor(1, 3), 0x80C0FFu);
    EXPECT_EQ(g.cellAlignment(1, 0), ui::AlignLeftCenter);
    EXPECT_THROW(g.setRowFont(4, true, 8), ui::GridRangeError);
}

TYPED_TEST(FlexGridTest, InsertedAndRemovedRowsCarryTheirCellsAlong) {
    auto& g = this->grid;
    g.setTextMatrix(1, 0, QStringLiteral("below"));
    g.setCellBackColor(1, 0, 0x800000);
    g.addItem(QStringLiteral("Su\tMo\t\tWe"), 1);
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(g.textMatrix(1, 0), "Su");
    EXPECT_EQ(g.textMatrix(1, 2), "");
    EXPECT_EQ(g.textMatrix(1, 3), "We");
    EXPECT_EQ(g.cellBackColor(1, 0), 0u);
    EXPECT_EQ(g.textMatrix(2, 0), "below");
    EXPECT_EQ(g.cellBackColor(2, 0), 0x800000u);
    g.addItem(QStringLiteral("last"));
    EXPECT_EQ(g.textMatrix(5, 0), "last");
    g.removeItem(1);
    EXPECT_EQ(g.textMatrix(1, 0), "below");
    EXPECT_EQ(g.cellBackColor(1, 0), 0x800000u);
}

// A row added cell by cell keeps each text in its own cell, whatever it
// holds; the hidden last column still reads back its id, and a text shows
// on the cell's one line with a blank for each control character.
TYPED_TEST(FlexGridTest, ARowAddedCellByCellKeepsEachTextInItsCell) {
    auto& g = this->grid;
    struct Case {
        const char* name;
        QString text, shown;
    };
    const Case cases[] = {
        {"TAB", "Sick\tLeave", "Sick Leave"},
        {"line breaks", "Sick\r\nLeave\n", "Sick  Leave "},
        {"unit separator and escape", "Sick\x1f" "Leave\x1b", "Sick Leave "},
        {"Unicode line and paragraph separators", QString("Sick") + QChar(0x2028) + "Leave" + QChar(0x2029),
         "Sick Leave "},
        {"next line", QString("Sick") + QChar(0x85) + "Leave", "Sick Leave"},
        {"accents only", "Congé férié", "Congé férié"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.setRows(1);
        g.addRow({c.text, "40:00", c.text, "", "77"}, 0);
        g.addRow({"next", "1", "2", "3", "4", "beyond the columns"});
        ASSERT_EQ(g.rows(), 3);
        EXPECT_EQ(g.textMatrix(0, 0), c.shown);
        EXPECT_EQ(g.textMatrix(0, 1), "40:00");
        EXPECT_EQ(g.textMatrix(0, 2), c.shown);
        EXPECT_EQ(g.textMatrix(0, 3), "");
        EXPECT_EQ(g.textMatrix(0, 4), "77");
        EXPECT_EQ(g.textMatrix(2, 4), "4");
    }
}

// Rows put in together are the rows addRow gives one after the other, at
// the same place: each text on its one line, cut to the columns, and the
// rows below (a merged one too) moved down with their cells.
TYPED_TEST(FlexGridTest, RowsPutInTogetherAreTheRowsAddedOneByOne) {
    const std::vector<QStringList> rows{{"Doe, Ann", "X", "", "O"},
                                        {"ann@example.org"},
                                        {"Tab\there", "1", "2", "3", "4", "beyond the columns"},
                                        {}};
    TypeParam oneByOne(nullptr, 4, 5);
    for (ui::GridWidget* g : {static_cast<ui::GridWidget*>(&oneByOne), static_cast<ui::GridWidget*>(&this->grid)}) {
        for (int c = 0; c < 5; ++c) g->setTextMatrix(2, c, QStringLiteral("HEADING"));
        g->setTextMatrix(3, 0, QStringLiteral("last"));
        g->setMergeCells(ui::MergeRestrictRows);
        g->setMergeRow(2, true);
    }
    for (size_t i = 0; i < rows.size(); ++i) oneByOne.addRow(rows[i], 2 + int(i));
    this->grid.addRows(rows, 2);
    this->grid.addRows({}, 0);  // nothing to put in changes nothing
    ASSERT_EQ(this->grid.rows(), 8);
    ASSERT_EQ(oneByOne.rows(), 8);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(this->grid.textMatrix(r, c), oneByOne.textMatrix(r, c)) << r << ", " << c;
    EXPECT_EQ(this->grid.textMatrix(4, 0), "Tab here");
    EXPECT_EQ(this->grid.textMatrix(6, 4), "HEADING");
    EXPECT_EQ(this->grid.mergedArea(6, 2), QRect(0, 6, 5, 1));
    EXPECT_EQ(this->grid.mergedArea(2, 2), QRect(2, 2, 1, 1));
    EXPECT_THROW(this->grid.addRows(rows, 9), ui::GridRangeError);
}

TYPED_TEST(FlexGridTest, ResizingKeepsCellsInsideAndDropsTheRest) {
    auto& g = this->grid;
    g.setTextMatrix(0, 1, QStringLiteral("kept"));
    g.setTextMatrix(0, 4, QStringLiteral("dropped"));
    g.setCellBackColor(0, 4, 255);
    g.setCols(2);
    g.setCols(5);
    EXPECT_EQ(g.textMatrix(0, 1), "kept");
    EXPECT_EQ(g.textMatrix(0, 4), "");
    EXPECT_EQ(g.cellBackColor(0, 4), 0u);
    // Going down to one cell and up again discards everything.
    g.setRows(1);
    g.setCols(1);
    g.setRows(4);
    g.setCols(5);
    EXPECT_EQ(g.textMatrix(0, 0), "");
    g.clear();
    EXPECT_EQ(g.rows(), 4);
}

TYPED_TEST(FlexGridTest, MergesEqualNeighboursOfMergedRowsOnly) {
    auto& g = this->grid;
    for (int c = 0; c < 3; ++c) g.setTextMatrix(0, c, QStringLiteral("JANUARY 2004"));
    g.setTextMatrix(0, 4, QStringLiteral("JANUARY 2004"));  // not a neighbour
    for (int c = 0; c < 3; ++c) g.setTextMatrix(1, c, QStringLiteral("same"));
    g.setMergeCells(ui::MergeRestrictRows);
    g.setMergeRow(0, true);
    EXPECT_EQ(g.mergedArea(0, 1), QRect(0, 0, 3, 1));
    EXPECT_EQ(g.mergedArea(0, 4), QRect(4, 0, 1, 1));
    EXPECT_EQ(g.mergedArea(0, 3), QRect(3, 0, 1, 1));  // empty cells stay apart
    EXPECT_EQ(g.mergedArea(1, 1), QRect(1, 1, 1, 1));  // row 1 does not merge
    EXPECT_EQ(g.view()->columnSpan(0, 0), 3);
    // Changing a text splits the area.
    g.setTextMatrix(0, 1, QStringLiteral("FEBRUARY 2004"));
    EXPECT_EQ(g.mergedArea(0, 0), QRect(0, 0, 1, 1));
    g.setMergeCells(ui::MergeNever);
    g.setTextMatrix(0, 1, QStringLiteral("JANUARY 2004"));
    EXPECT_EQ(g.mergedArea(0, 0), QRect(0, 0, 1, 1));
}

TYPED_TEST(FlexGridTest, SizesAndCellPlacesAreInTwips) {
    auto& g = this->grid;
    g.setRowHeight(1, 300);
    g.setColWidth(2, 450);
    g.setColWidth(0, 600);
    g.setColWidth(1, 150);
    g.setRowHeight(0, 240);
    EXPECT_EQ(g.rowHeight(1), 300);
    EXPECT_EQ(g.colWidth(2), 450);
    g.setCurrentCell(1, 2);
    const QRect r = g.cellRect();
    const int frame = g.view()->frameWidth() * 15;
    EXPECT_EQ(r, QRect(frame + 750, frame + 240, 450, 300));
}

TYPED_TEST(FlexGridTest, CellsOutsideTheGridAreRefused) {
    auto& g = this->grid;
    EXPECT_THROW(g.textMatrix(4, 0), ui::GridRangeError);
    EXPECT_THROW(g.setTextMatrix(0, 5, QStringLiteral("x")), ui::GridRangeError);
    EXPECT_THROW(g.setCurrentCell(-1, 0), ui::GridRangeError);
    EXPECT_THROW(g.setRowHeight(9, 100), ui::GridRangeError);
    EXPECT_THROW(g.removeItem(4), ui::GridRangeError);
}

TYPED_TEST(FlexGridTest, AClickMakesTheCellCurrent) {
    auto& g = this->grid;
    g.resize(400, 200);
    g.show();
    const QRect place = g.view()->visualRect(g.view()->model()->index(2, 3));
    QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 3);
    EXPECT_EQ(g.cellAt(place.center()), QPoint(3, 2));
}

TYPED_TEST(FlexGridTest, FixedCellsAreShadedUnlessColoured) {
    auto& g = this->grid;
    g.setFixedRows(1);
    EXPECT_TRUE(g.view()->model()->index(0, 3).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(g.view()->model()->index(1, 3).data(Qt::BackgroundRole).isValid());
    g.setCellBackColor(0, 3, 0xFFFF);
    EXPECT_EQ(qvariant_cast<QColor>(g.view()->model()->index(0, 3).data(Qt::BackgroundRole)), QColor(255, 255, 0));
}

// Two fixed rows and one fixed column stay where they are while the rest
// scrolls down and right, as a spreadsheet's frozen headings do: read off
// the drawn grid, each cell painted in a colour of its own.
TYPED_TEST(FlexGridTest, FixedRowsAndColumnsStayInPlaceWhileTheRestScrolls) {
    auto& g = this->grid;
    g.setRows(40);
    g.setCols(12);
    auto colour = [](int r, int c) { return quint32(r * 5 + 256 * (c * 20) + 65536 * 100); };
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 12; ++c) g.setCellBackColor(r, c, colour(r, c));
    // Three equal cells of the first row, merged: the merge scrolls along.
    for (int c = 5; c <= 7; ++c) {
        g.setTextMatrix(0, c, QStringLiteral(" "));
        g.setCellBackColor(0, c, colour(0, 5));
    }
    g.setMergeCells(ui::MergeRestrictRows);
    g.setMergeRow(0, true);
    this->showWithFixedCells();
    QTableView* v = g.view();
    // The place of the cell (row, col) before any scroll, in the grid's coordinates.
    auto slot = [&](int r, int c) {
        QRect at = v->visualRect(v->model()->index(r, c));
        at.moveTopLeft(v->viewport()->mapTo(&g, at.topLeft()));
        return at;
    };
    const QRect places[4][4] = {{slot(0, 0), slot(0, 1), slot(0, 2), slot(0, 3)},
                               {slot(1, 0), slot(1, 1), slot(1, 2), slot(1, 3)},
                               {slot(2, 0), slot(2, 1), slot(2, 2), slot(2, 3)},
                               {slot(3, 0), slot(3, 1), slot(3, 2), slot(3, 3)}};
    v->verticalScrollBar()->setValue(10);
    v->horizontalScrollBar()->setValue(4);
    QCoreApplication::processEvents();
    ASSERT_EQ(v->verticalScrollBar()->value(), 10);
    ASSERT_EQ(v->horizontalScrollBar()->value(), 4);
    const QImage drawn = g.grab().toImage();
    auto shown = [&](int i, int j) { return drawn.pixelColor(places[i][j].topLeft() + QPoint(3, 3)); };
    auto cellColour = [&](int r, int c) { return designColour(colour(r, c)); };
    // Below and beside the fixed cells, the first cells shown are those
    // after the ones scrolled past.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const int r = i < 2 ? i : i + 10;
            const int c = j < 1 ? j : (i == 0 ? 5 : j + 4);  // row 0's columns 5 to 7 are one cell
            EXPECT_EQ(shown(i, j), cellColour(r, c)) << "slot " << i << ", " << j << " shows " << r << ", " << c;
            const QPoint inViewport = v->viewport()->mapFrom(&g, places[i][j].topLeft() + QPoint(3, 3));
            EXPECT_EQ(g.cellAt(inViewport), QPoint(c, r)) << i << ", " << j;
        }
    // The merged cells (now columns 1 to 3 of the fixed rows) show no line between them.
    // (A cell's place leaves out the grid line on its right.)
    EXPECT_EQ(drawn.pixelColor(places[0][1].right() + 1, places[0][1].center().y()), cellColour(0, 5));
    EXPECT_NE(drawn.pixelColor(places[1][1].right() + 1, places[1][1].center().y()), cellColour(1, 5));

    // A click where a fixed cell is drawn reaches that cell, whose place
    // is where it was before the scroll.
    QSignalSpy clicks(&g, &ui::GridWidget::cellClicked);
    for (auto [i, j, r, c] : {std::tuple{0, 0, 0, 0}, std::tuple{1, 2, 1, 6}, std::tuple{3, 0, 13, 0}}) {
        const QPoint at = places[i][j].center();
        QWidget* hit = g.childAt(at);
        ASSERT_NE(hit, nullptr);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&g, at));
        EXPECT_EQ(g.row(), r);
        EXPECT_EQ(g.col(), c);
        ASSERT_FALSE(clicks.isEmpty());
        EXPECT_EQ(clicks.takeLast(), QVariantList({r, c}));
    }
    g.setCurrentCell(1, 0);
    const QPoint corner = v->mapTo(&g, QPoint(g.cellRect().x() / 15, g.cellRect().y() / 15));
    EXPECT_EQ(corner, places[1][0].topLeft());
}

// A cell brought into view is never left under the fixed cells, even
// when these are taller than the others.
TYPED_TEST(FlexGridTest, ACellBroughtIntoViewIsBesideTheFixedCells) {
    auto& g = this->grid;
    g.setRows(50);
    g.setCols(20);
    g.setRowHeight(0, 2 * g.rowHeight(1));
    this->showWithFixedCells();
    QTableView* v = g.view();
    auto seen = [&](int r, int c) {
        const QRect at = v->visualRect(v->model()->index(r, c));
        return g.cellAt(at.center()) == QPoint(c, r) && v->viewport()->rect().contains(at);
    };
    for (auto [r, c] : {std::pair{45, 15}, std::pair{3, 2}, std::pair{30, 1}, std::pair{49, 19}, std::pair{2, 1}}) {
        g.scrollToCell(r, c);
        EXPECT_TRUE(seen(r, c)) << r << ", " << c;
    }
    EXPECT_EQ(v->verticalScrollBar()->value(), 0);
    EXPECT_EQ(v->horizontalScrollBar()->value(), 0);
}

}  // namespace
