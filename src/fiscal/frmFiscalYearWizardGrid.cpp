// Step 7 of the creation wizard: the grid of the entitlements to reproduce
// and the two editors laid over a row's hours and minutes.
#include "fiscal/frmFiscalYearWizard.h"

#include "fiscal/FiscalYearWizardTexts.h"
#include "ui/FlexGrid.h"
#include "ui/GridHeadingFit.h"
#include "ui/KeyFilters.h"
#include "ui/NumberLimit.h"
#include "ui/Twips.h"
#include "ui/WaitCursor.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

using namespace modCommon;

namespace {

// More than a look: GridEntitlements recognises an edited row by this exact colour, so no other
// code may paint the first column of a row with it.
constexpr quint32 kRed = 255;
// The order must match the cells built in LoadEntitlements. The columns up to Minutes are visible;
// those from RowIndex on have width 0 and carry data for GridEntitlements and the editors.
enum GridColumn { Unit = 0, Employee, Category, Hours, Minutes, RowIndex, EmployeeId, CategoryId, CarryOver, Decimal };

} // namespace

// Lays out the empty grid and connects its signals. To be called once per window, since a second
// call would connect the handlers twice.
void frmFiscalYearWizard::SetGrid() {
    ui::FlexGrid& g = *flxEntitlements;
    g.setRows(1);
    g.setCols(10);
    g.setFixedRows(0);
    const fiscal::WizardCaptions c = fiscal::WizardCaptionTexts();
    QStringList captions;
    for (const QString& caption : c.gridColumns) captions << caption;
    // The captions go in at index 0, in front of the single empty row. That empty row stays at the
    // end of the grid from then on, which is why data rows run from 1 to rows() - 2.
    g.addRow(captions, g.rows() - 1);
    for (int col = 0; col < 5; ++col) g.setCellAlignment(0, col, ui::AlignCenterBottom);
    const int x = pixelsToTwips(g.fontMetrics().horizontalAdvance(QLatin1Char('X')));
    const double widths[] = {19, 19, 18.5, 8, 8};
    // Visible widths are given in widths of the letter X, so they follow the font: with an X of
    // 120 twips, 18.5 becomes 2220.
    for (int col = 0; col < 10; ++col) g.setColWidth(col, col < 5 ? int(widths[col] * x) : 0);
    g.setFixedRows(1);
    ui::FitFixedRowHeadings(g);
    connect(&g, &ui::GridWidget::cellClicked, this, &frmFiscalYearWizard::flxEntitlements_Click);
    // A scroll either way moves the cells from under the editors.
    for (QScrollBar* bar : {g.view()->verticalScrollBar(), g.view()->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &frmFiscalYearWizard::flxEntitlements_Scroll);
}

// Prepares both editors, hidden until a row is clicked. They are shared by all rows; miEditedRow
// tells which one they stand for.
void frmFiscalYearWizard::SetUpEditors() {
    for (QLineEdit* editor : {txtEntitlement_Hours, txtEntitlement_Minutes}) {
        editor->setAlignment(Qt::AlignCenter);
        editor->hide();
        InstallGridEditorKeys(editor, [this] { EditorKey(Qt::Key_Escape); });
        // Qt asks the filter installed last first, so eventFilter below sees the arrow keys and
        // Enter before any filter added earlier.
        editor->installEventFilter(this);
    }
    // As many hours as the entitlement windows take.
    ui::InstallNumberLimit(txtEntitlement_Hours, numbertext::kMostHours);
    // textEdited reports typing only, not setText, so filling the editors for a newly clicked row
    // does not count as a change.
    connect(txtEntitlement_Hours, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != msEditorTextOnFocus) mblnEditorChanged = -1;
    });
    connect(txtEntitlement_Minutes, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = fiscal::MinutesEditorText(text);
        // Setting the text here does not raise textEdited again, so the handler does not call
        // itself.
        if (kept != text) txtEntitlement_Minutes->setText(kept);
        if (kept != msEditorTextOnFocus) mblnEditorChanged = -1;
    });
}

// Rebuilds the grid when an earlier choice has changed; otherwise the rows and the hours edited in
// them stay. Returns false when the read failed.
bool frmFiscalYearWizard::LoadEntitlements() {
    if (mblnReloadEntitlements == 0) return true;
    // Editors showing a row of the grid about to be rebuilt are closed.
    HideEditors();
    mblnEditorChanged = 0;
    miEditedRow = 0;
    return ShowReadError([&] {
        WaitCursor wait;
        ui::FlexGrid& g = *flxEntitlements;
        // Before the reads: a commit elsewhere during them moves it too.
        entitlementsReadAt_ = gdbDatabase.CurrentChangeMark();
        const qint64 toProcess = fiscal::CountEntitlementsToProcess(gdbDatabase, giFiscalYear, excluded);
        // Going down to one row drops all but the heading, and going up to two brings back the
        // empty last row. With three entitlements the grid ends at five rows: heading 0, data 1 to
        // 3, empty row 4.
        g.setRows(1);
        g.setRows(2);
        workRows_.clear();
        if (toProcess == 0) return;  // the flags stay: the next arrival rebuilds
        workRows_ = fiscal::LoadWorkRows(gdbDatabase, giFiscalYear, excluded);
        for (size_t i = 0; i < workRows_.size(); ++i) {
            const fiscal::GridRow& r = workRows_[i];
            const fiscal::HoursMinutes hm = fiscal::SplitHours(r.work.entitlement);
            const QStringList cells = {r.deptOrg,
                                       r.employee,
                                       r.category,
                                       QString::number(hm.hours),
                                       QString::number(hm.minutes),
                                       QString::number(i),
                                       QString::number(r.work.employeeId),
                                       QString::number(r.work.categoryId),
                                       QString::number(r.work.carryOver),
                                       fiscal::DecimalText(r.work.entitlement)};
            // Cells one by one: a name holding a TAB must not move the
            // hidden row index FINISH reads back.
            g.addRow(cells, g.rows() - 1);
            // The row just added is at rows() - 2, before the empty one. An inactive row is only
            // flattened, so GridEntitlements still returns it.
            if (r.work.active == 0) g.setRowHeight(g.rows() - 2, 0);
        }
        // Lowered only once all rows are in: a read that throws leaves the flag up, and the next
        // arrival starts over.
        mblnReloadEntitlements = 0;
        mblnEntitlementsModified = 0;
    });
}

// Joins each grid row with its work row through the hidden index. Without entitlements the grid
// has two rows, the loop runs from 1 to 0 and the result is empty.
std::vector<fiscal::EntitlementWorkRow> frmFiscalYearWizard::GridEntitlements() const {
    std::vector<fiscal::EntitlementWorkRow> rows;
    const ui::FlexGrid& g = *flxEntitlements;
    for (int r = 1; r <= g.rows() - 2; ++r) {
        const size_t index = size_t(g.textMatrix(r, RowIndex).toLongLong());
        if (index >= workRows_.size()) continue;
        fiscal::EntitlementWorkRow row = workRows_[index].work;
        row.edited = g.cellForeColor(r, Unit) == kRed;
        if (row.edited) row.editedHours = g.textMatrix(r, Decimal).toDouble();
        rows.push_back(row);
    }
    return rows;
}

void frmFiscalYearWizard::HideEditors() {
    txtEntitlement_Hours->hide();
    txtEntitlement_Minutes->hide();
}

// Moves the editors' contents into the row miEditedRow names. It must run before that row number
// changes or the editors are refilled. A row outside the data does nothing and leaves
// mblnEditorChanged as it was.
void frmFiscalYearWizard::WriteBackEditedRow() {
    ui::FlexGrid& g = *flxEntitlements;
    const int row = miEditedRow;
    if (row < 1 || row > g.rows() - 2) return;
    const double hours = fiscal::RecalculateEntitlement(txtEntitlement_Hours->text(), txtEntitlement_Minutes->text());
    g.setTextMatrix(row, Decimal, fiscal::DecimalText(hours));
    mblnEntitlementsModified = -1;
    g.setTextMatrix(row, Hours, QString::number(fiscal::EditorNumber(txtEntitlement_Hours->text())));
    g.setTextMatrix(row, Minutes, QString::number(fiscal::EditorNumber(txtEntitlement_Minutes->text())));
    for (int col = Unit; col <= Minutes; ++col) g.setCellForeColor(row, col, kRed);
    mblnEditorChanged = 0;
}

// Opens the editors over the clicked row. The heading, the empty last row and empty cells are
// ignored.
void frmFiscalYearWizard::flxEntitlements_Click(int row, int col) {
    ui::FlexGrid& g = *flxEntitlements;
    if (mblnIgnoreEvents == -1 || row < 1 || row > g.rows() - 2 || g.textMatrix(row, col).isEmpty()) return;
    const int previous = miEditedRow;
    // The previous row is written first, while miEditedRow and the editors still belong to it.
    if (txtEntitlement_Hours->isVisible() && mblnEditorChanged == -1 && previous > 0) WriteBackEditedRow();
    miEditedRow = qint16(row);
    miEditedColumn = qint16(col);
    msngEntitlementOnOpen = g.textMatrix(row, Decimal).toFloat();
    QTableView* view = g.view();
    for (auto [editor, column] : {std::pair{txtEntitlement_Hours, int(Hours)}, std::pair{txtEntitlement_Minutes, int(Minutes)}}) {
        editor->setText(g.textMatrix(row, column));
        QRect cell = view->visualRect(view->model()->index(row, column));
        // visualRect counts from the grid's viewport, while the editors are children of the step's
        // frame, so the corner is converted before it is used.
        cell.moveTopLeft(view->viewport()->mapTo(fraStep[6], cell.topLeft()));
        editor->setGeometry(cell);
        editor->show();
        editor->raise();
    }
    (miEditedColumn > Hours ? txtEntitlement_Minutes : txtEntitlement_Hours)->setFocus();
    mblnEditorChanged = 0;
}

// The editors do not move with the cells, so they are closed, after their change has been saved,
// rather than left lying over another row.
void frmFiscalYearWizard::flxEntitlements_Scroll() {
    if (!txtEntitlement_Hours->isVisible()) return;
    if (mblnEditorChanged == -1) WriteBackEditedRow();
    HideEditors();
}

// Escape gives up the typed text: the row is not written back, so its visible cells and colour
// stay as they were. Up and Down save the row and close the editors without opening another.
void frmFiscalYearWizard::EditorKey(int key) {
    if (mblnIgnoreEvents == -1) return;
    ui::FlexGrid& g = *flxEntitlements;
    switch (key) {
    case Qt::Key_Escape:
        if (miEditedRow >= 1 && miEditedRow <= g.rows() - 2)
            g.setTextMatrix(miEditedRow, Decimal, fiscal::DecimalText(msngEntitlementOnOpen));
        msngEntitlementOnOpen = 0;
        HideEditors();
        mblnEditorChanged = 0;
        break;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (key == Qt::Key_Down ? miEditedRow == g.rows() - 2 : miEditedRow == 2) return;
        if (mblnEditorChanged == -1) WriteBackEditedRow();
        mblnEditorChanged = 0;
        HideEditors();
        break;
    default: break;
    }
}

bool frmFiscalYearWizard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtEntitlement_Hours || watched == txtEntitlement_Minutes) {
        auto* editor = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusIn) {
            // The later comparisons use this text. It is shared by both editors and belongs to the
            // one that got the focus last.
            msEditorTextOnFocus = editor->text();
            editor->selectAll();
        } else if (event->type() == QEvent::FocusOut && editor == txtEntitlement_Hours &&
                   editor->text() != msEditorTextOnFocus && miEditedRow >= 1 &&
                   miEditedRow <= flxEntitlements->rows() - 2) {
            // Column 9 follows the hours at once; the row turns red only
            // when it is written back.
            flxEntitlements->setTextMatrix(miEditedRow, Decimal,
                                           fiscal::DecimalText(fiscal::RecalculateEntitlement(
                                               txtEntitlement_Hours->text(), txtEntitlement_Minutes->text())));
            mblnEntitlementsModified = -1;
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                EditorKey(key);
                // The key is consumed, so the line edit and the dialog do not act on it too.
                return true;
            }
            // Enter is swallowed because QDialog would otherwise press its default button from
            // within an editor.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
