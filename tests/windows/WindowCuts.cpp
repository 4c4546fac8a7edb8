/*
 * Walks the visible descendants of a window and collects a description of each text that is found
 * cut. CutTexts drives it: it skips hidden controls, tests whether a control's text reaches past
 * its ancestors, then passes the control to the checks for captions, text boxes, lists, grid
 * headings and group titles. The checks append to one shared list, so a control can be reported
 * more than once and an empty list means nothing was found. Sizes and fonts are read as they
 * stand, so the window must be laid out and fitted before the call.
 */
#include "WindowCuts.h"

#include "ui/CaptionFit.h"
#include "ui/FlexGrid.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTableView>

namespace {

QString describe(const QWidget* control, const QString& text, const QString& why) {
    return control->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\" ") + why;
}

QString captionOf(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return {};
}

// Whether a control lies inside a scrolled area, where reaching past its
// parent is the point.
bool isScrolled(const QWidget* control, const QWidget* window) {
    // Climbs from the parent, so a scroll area does not count as scrolled by its own viewport.
    // Only a widget that is the viewport itself qualifies: a control placed beside it in the same
    // area is still held to its parent's edges.
    for (const QWidget* w = control->parentWidget(); w && w != window; w = w->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()))
            if (area->viewport() == w) return true;
    return false;
}

// Where a control draws its text, in its own coordinates: one line of its
// font, or the whole control for wrapped labels, boxes, lists and grids.
QRect textPlace(const QWidget* control) {
    const QString caption = captionOf(control);
    if (caption.isEmpty()) return control->rect();
    const QSize line(control->fontMetrics().horizontalAdvance(caption), control->fontMetrics().height());
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const QRect room = label->contentsRect();
        if (label->wordWrap()) return room;
        // The line is cut down to the label's room, so a caption too long for its own label is
        // left to captionCuts; here only the place it can occupy counts.
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(), line.boundedTo(room.size()), room);
    }
    if (qobject_cast<const QPushButton*>(control))
        return QStyle::alignedRect(control->layoutDirection(), Qt::AlignCenter, line.boundedTo(control->size()),
                                   control->rect());
    // An indicator, then the text.
    const QSize shown(line.width() + control->height(), line.height());
    return QStyle::alignedRect(control->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                               shown.boundedTo(control->size()), control->rect());
}

// Whether the parents of a control, up to the window, hide part of its text.
bool reachesPastItsParents(const QWidget* control, const QWidget* window) {
    const QRect text = textPlace(control);
    // Moves the text's rectangle into each parent's coordinates in turn and keeps the part inside
    // that parent, the window being the last. Moving leaves the size alone, so a smaller size at
    // the end means something was clipped: 80 px of text starting at x 50 in a parent 100 px wide
    // keeps 50 px.
    QRect seen = text;
    for (const QWidget* w = control; w != window && w->parentWidget(); w = w->parentWidget()) {
        seen.translate(w->pos());
        seen &= w->parentWidget()->rect();
    }
    return seen.size() != text.size();
}

void captionCuts(QWidget* control, QStringList& cut) {
    if (!ui::CaptionFits(control))
        cut << describe(control, captionOf(control),
                        QStringLiteral("(%1x%2 px, %3 pt)")
                            .arg(control->width())
                            .arg(control->height())
                            .arg(control->font().pointSizeF()));
}

void textBoxCuts(const QLineEdit* box, QStringList& cut) {
    // With another echo mode the box does not display the text itself, so its width would say
    // nothing.
    if (box->text().isEmpty() || box->echoMode() != QLineEdit::Normal) return;
    QStyleOptionFrame option;
    option.initFrom(box);
    // initFrom fills only the general widget state; the style needs the frame's width to work out
    // the contents rectangle, and it is 0 for a box without a frame.
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    // Two pixels are taken off at each side: contents 100 px wide without text margins leave 96 px
    // for the text.
    const int room = contents.width() - margins.left() - margins.right() - 2 * 2;  // the box's own margin
    // A line edit scrolls to keep its cursor in view, and setText leaves the cursor at the end.
    // Overlong text is therefore accepted only with the cursor at 0, where the start shows.
    if (box->fontMetrics().horizontalAdvance(box->text()) <= room) return;
    // Too long for the box: its start at least is shown.
    if (box->cursorPosition() != 0)
        cut << describe(box, box->text(), QStringLiteral("shows its end in %1 px").arg(room));
}

// An entry wider than its list is cut when the list cannot scroll to it.
void listCuts(const QListView* list, QStringList& cut) {
    const QAbstractItemModel* model = list->model();
    if (!model || list->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) return;
    const int room = list->viewport()->width();
    // At most 500 rows are measured, which bounds the time spent on long lists; a wider entry
    // further down is not reported.
    for (int row = 0; row < model->rowCount(list->rootIndex()) && row < 500; ++row) {
        const QModelIndex index = model->index(row, list->modelColumn(), list->rootIndex());
        // The size hint comes from the item delegate, so it covers the entry's margins as well as
        // its text. An entry exactly as wide as the viewport passes.
        const int needed = list->sizeHintForIndex(index).width();
        if (needed > room)
            cut << describe(list, index.data().toString(), QStringLiteral("needs %1 of %2 px").arg(needed).arg(room));
    }
}

// Whether a cell's text fits the place its view gives the cell (its
// merged area), within the item's margins; wrapped over its lines when
// the view wraps.
bool cellTextFits(const QTableView* view, const QModelIndex& index, const QRect& place) {
    // A font set on the cell itself takes precedence over the view's, as it does when the cell is
    // painted.
    const QVariant given = index.data(Qt::FontRole);
    const QFont font = given.isValid() ? given.value<QFont>() : view->font();
    const QFontMetrics metrics(font, view);
    // Qt's item delegate leaves this margin at both sides of the text: with a metric of 2, a place
    // 80 px wide has 74 px for text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int width = place.width() - 2 * margin;
    const QString text = index.data().toString();
    // A fraction of a pixel past the cell is enough for the ellipsis.
    if (!view->wordWrap()) return QFontMetricsF(font, view).horizontalAdvance(text) <= width;
    // The great height leaves the wrapped text free to grow downwards, so its true height can be
    // compared with the cell. The width is still checked because a single word longer than the
    // line does not wrap.
    const QRect needed = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
    return needed.width() <= width && needed.height() <= place.height();
}

void gridHeadingCuts(const ui::GridWidget* grid, QStringList& cut) {
    for (int row = 0; row < grid->fixedRows(); ++row)
        for (int col = 0; col < grid->cols(); ++col) {
            // The area is in cells, not pixels: x is its first column and y its first row. A
            // heading merged over columns 2 to 4 is thus measured once, at column 2.
            const QRect area = grid->mergedArea(row, col);
            if (area.x() != col || area.y() != row) continue;  // drawn by the area's first cell
            // The cell is measured in the view that draws it, since visualRect and the index must
            // belong to the same view.
            const QTableView* view = grid->drawingView(row, col);
            const QModelIndex index = view->model()->index(row, col);
            const QRect place = view->visualRect(index);
            if (place.width() <= 0 || index.data().toString().isEmpty()) continue;  // a hidden column
            if (!cellTextFits(view, index, place))
                cut << describe(grid, index.data().toString(),
                                QStringLiteral("(heading %1, %2: %3x%4 px)")
                                    .arg(row)
                                    .arg(col)
                                    .arg(place.width())
                                    .arg(place.height()));
        }
}

void groupTitleCuts(const QGroupBox* box, QStringList& cut) {
    if (box->title().isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // right() is the last pixel inside the rectangle, so in a group 100 px wide a title may end at
    // 99 and is cut from 100 on.
    if (label.right() >= box->width()) cut << describe(box, box->title(), QStringLiteral("(group title)"));
}

}  // namespace

QStringList CutTexts(QWidget& window) {
    QStringList cut;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        // Asks whether the child would show if the window did, so a page or panel hidden inside
        // the window is left out.
        if (!child->isVisibleTo(&window)) continue;
        // The main window's legend pages its labels past its edge (Next, Previous).
        if (child->parentWidget() && child->parentWidget()->objectName() == QLatin1String("fraLegend")) continue;
        // Plain containers are left out, since one that extends past its parent cuts no text by
        // itself.
        const bool texted = !captionOf(child).isEmpty() || qobject_cast<QLineEdit*>(child) ||
                            qobject_cast<QListView*>(child) || qobject_cast<ui::GridWidget*>(child);
        // Scrolling excuses a control only from this test; the checks below still apply to it.
        if (texted && !isScrolled(child, &window) && reachesPastItsParents(child, &window))
            cut << describe(child, captionOf(child),
                            QStringLiteral("reaches past its window (%1,%2 %3x%4 in %5x%6)")
                                .arg(child->x())
                                .arg(child->y())
                                .arg(child->width())
                                .arg(child->height())
                                .arg(child->parentWidget()->width())
                                .arg(child->parentWidget()->height()));
        captionCuts(child, cut);
        if (const auto* box = qobject_cast<QLineEdit*>(child)) textBoxCuts(box, cut);
        if (const auto* list = qobject_cast<QListView*>(child)) listCuts(list, cut);
        if (const auto* grid = qobject_cast<ui::GridWidget*>(child)) gridHeadingCuts(grid, cut);
        if (const auto* group = qobject_cast<QGroupBox*>(child)) groupTitleCuts(group, cut);
    }
    return cut;
}
