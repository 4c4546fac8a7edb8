// The entitlement row editor: nine controls laid over one grid row; a row
// left after an edit is written back into the grid in red.
#include "structure/frmEntitlements.h"

#include "core/modCommon.h"
#include "structure/EntitlementRecord.h"
#include "ui/FlexGrid.h"
#include "ui/FormDesign.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;
using namespace entitlements;

namespace {
// The colour doubles as the mark of a changed row: EscapeEditor tests column 0 for it, and the
// save collects rows by comparing that column with the literal 255. A new value here must be
// carried over there too.
constexpr quint32 kRed = 255;

// Goes through a number and back, so the grid receives whole-number text whatever was typed; the
// cast to long drops a fraction.
QString plainNumber(const QLineEdit* box) { return QString::number(long(LeadingNumber(box->text()))); }
} // namespace

// txtCategory stands for all nine controls, which are shown and hidden together. The isHidden test
// makes the editor count as open even while the window itself is not yet on screen.
bool frmEntitlements::EditorOpen() const { return txtCategory->isVisible() || !txtCategory->isHidden(); }

// Writes nothing back, so a caller that wants to keep the edit calls WriteBackRow first.
// txtCategory is hidden first: when hiding a focused box makes it lose the focus, Box_LostFocus
// already finds the editor closed and recalculates nothing.
void frmEntitlements::HideEditor() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtCategory, txtCarriedOver_Hours, txtCarriedOver_Minutes,
                                                      cmdPositiveNegative, txtEntitlement_Hours,
                                                      txtEntitlement_Minutes, txtTotalEntitlement, txtCarryOver,
                                                      chkCarryOver})
        w->hide();
}

void frmEntitlements::PlaceEditor(int row) {
    // Filling the boxes fires their change handlers. While this flag is set, Box_Change,
    // chkCarryOver_Click and GridScrolled return at once, so loading a row is not taken for an
    // edit.
    mblnPlacing = true;
    ui::FlexGrid* g = flxEntitlements;
    const QPoint origin(pixelsToTwips(g->x()), pixelsToTwips(g->y()));
    // The position in this array is the grid column the control covers, 0 to 7.
    QWidget* controls[] = {txtCategory,          txtCarriedOver_Hours,   txtCarriedOver_Minutes, cmdPositiveNegative,
                           txtEntitlement_Hours, txtEntitlement_Minutes, txtTotalEntitlement,    txtCarryOver};
    for (int c = 0; c < 8; ++c) {
        // cellRect() and text() answer for the current cell, so the cell must be selected before
        // either is read.
        g->setCurrentCell(row, c);
        const QRect cell = g->cellRect();
        QWidget* w = controls[c];
        // Column 3 is a button and takes its sign as a caption; column 7 gets no text, since
        // txtCarryOver is just the background for the check box.
        if (c == 3) cmdPositiveNegative->setText(g->text());
        else if (c != 7) static_cast<QLineEdit*>(w)->setText(g->text());
        w->setGeometry(twipsRect(origin.x() + cell.x(), origin.y() + cell.y(), g->colWidth(c), cell.height()));
        w->show();
        w->raise();
    }
    // Centres the check box on its background: with a left edge of 100, a width of 40 and a check
    // box 16 wide, it lands at 100 + 20 - 8 = 112.
    const QRect box = txtCarryOver->geometry();
    chkCarryOver->adjustSize();
    chkCarryOver->move(box.left() + box.width() / 2 - chkCarryOver->width() / 2,
                       box.top() + box.height() / 2 - chkCarryOver->height() / 2);
    // Text beginning with N clears the box; anything else, an empty cell included, ticks it.
    chkCarryOver->setChecked(!g->textMatrix(row, 7).startsWith(QLatin1Char('N')));
    chkCarryOver->show();
    chkCarryOver->raise();
    g->setCurrentCell(row, 7);
    mblnPlacing = false;
}

// The category (0) and the total (6) are not for typing, so a click there goes to the neighbouring
// box: carried-over hours or entitlement minutes.
void frmEntitlements::FocusByColumn() {
    switch (miEditorColumn) {
    case 0: case 1: txtCarriedOver_Hours->setFocus(); break;
    case 2: txtCarriedOver_Minutes->setFocus(); break;
    case 3: cmdPositiveNegative->setFocus(); break;
    case 4: txtEntitlement_Hours->setFocus(); break;
    case 5: case 6: txtEntitlement_Minutes->setFocus(); break;
    default: chkCarryOver->setFocus(); break;
    }
}

void frmEntitlements::flxEntitlements_Click(int row, int col) {
    // Rows 0 and 1 and the last row hold no entitlement. With 6 rows, the editor opens on rows 2
    // to 4.
    if (mblnLoading || row < 2 || row >= flxEntitlements->rows() - 1) return;
    if (flxEntitlements->textMatrix(row, col).isEmpty()) return;
    // The row being left is stored before miEditorRow changes, because RecalculateEntitlement and
    // WriteBackRow both write to the row it names.
    if (EditorOpen() && mblnRowChanged) {
        RecalculateEntitlement();
        WriteBackRow();
    }
    miEditorRow = row;
    miEditorColumn = col;
    PlaceEditor(row);
    FocusByColumn();
    mblnRowChanged = false;
}

// Moves the open editor to another data row, keeping an edit of the one it leaves. The caller
// checks that the row is in range.
void frmEntitlements::MoveEditor(int row) {
    if (mblnRowChanged) {
        RecalculateEntitlement();
        WriteBackRow();
    }
    miEditorRow = row;
    // Scrolls before placing, as the controls are laid where the cell then is. Should this reach
    // GridScrolled, the editor is merely hidden: the changed flag is already down, so old texts
    // cannot land in the new row, and PlaceEditor shows the editor again.
    flxEntitlements->scrollToCell(row, 0);
    PlaceEditor(row);
    mblnRowChanged = false;
    txtCarriedOver_Hours->setFocus();
    // Called by hand because setFocus() on a box that already has the focus raises no event, and
    // msFocusText would keep the text of the previous row.
    Box_GotFocus(txtCarriedOver_Hours);
}

// The editor stays where it was placed, so once the grid moves under it,
// the row is written back as when it is left and the editor goes away:
// nothing is ever typed into a row that is not the one shown beneath.
void frmEntitlements::GridScrolled() {
    if (mblnPlacing || !EditorOpen()) return;
    if (mblnRowChanged) {
        RecalculateEntitlement();
        WriteBackRow();
    }
    HideEditor();
}

void frmEntitlements::EditorKeyDown(int key) {
    if (mblnLoading || !EditorOpen()) return;
    // With 7 rows the last data row is 5, so Down in row 5 and Up in row 2 do nothing.
    const int lastDataRow = flxEntitlements->rows() - 2;
    if (key == Qt::Key_Down && miEditorRow < lastDataRow) MoveEditor(miEditorRow + 1);
    if (key == Qt::Key_Up && miEditorRow > 2) MoveEditor(miEditorRow - 1);
}

// Keeps the text the box starts with; Box_Change and Box_LostFocus compare against it to tell an
// edit from a mere visit.
void frmEntitlements::Box_GotFocus(QLineEdit* box) {
    box->selectAll();
    msFocusText = box->text();
}

void frmEntitlements::Box_LostFocus(QLineEdit* box) {
    if (EditorOpen() && box->text() != msFocusText) RecalculateEntitlement();
}

void frmEntitlements::Box_Change(QLineEdit* box) {
    if (mblnPlacing || mblnLoading) return;
    // Minutes stop at 59: typing 75 turns the box to 0. The nested call made by setText then
    // decides whether that 0 differs from the text at focus, hence the return.
    if ((box == txtCarriedOver_Minutes || box == txtEntitlement_Minutes) && LeadingNumber(box->text()) > 59) {
        box->setText(QStringLiteral("0"));  // runs this handler again with "0"
        return;
    }
    // Typing the starting text back does not lower the flag again: once changed, the row stays
    // changed until it is written back or abandoned.
    if (box->text() != msFocusText) {
        mblnRowChanged = true;
        cmdUpdateEntitlements->setEnabled(true);
    }
}

// The sign has no focus text to compare with, so the totals are worked out here at once and the
// row counts as changed even after two clicks restore the sign.
void frmEntitlements::cmdPositiveNegative_Click() {
    cmdPositiveNegative->setText(cmdPositiveNegative->text() == kPlus ? kMinus : kPlus);
    mblnRowChanged = true;
    RecalculateEntitlement();
    cmdUpdateEntitlements->setEnabled(true);
}

// Needs no recalculation, because the carry-over choice is not among the values the total is
// computed from.
void frmEntitlements::chkCarryOver_Click() {
    if (mblnPlacing) return;
    mblnRowChanged = true;
    cmdUpdateEntitlements->setEnabled(true);
}

// Works from the editor's controls, yet writes the numbers straight into columns 9 to 11 of the
// grid row, before the row itself is written back. The save reads 9 and 10, which is why
// EscapeEditor has to put them back when an edit is dropped.
void frmEntitlements::RecalculateEntitlement() {
    const Recalculated r = entitlements::RecalculateEntitlement(
        {txtCarriedOver_Hours->text(), txtCarriedOver_Minutes->text(), cmdPositiveNegative->text(),
         txtEntitlement_Hours->text(), txtEntitlement_Minutes->text()});
    flxEntitlements->setTextMatrix(miEditorRow, 9, GridNumber(r.carriedOver));
    flxEntitlements->setTextMatrix(miEditorRow, 10, GridNumber(r.annual));
    txtTotalEntitlement->setText(r.totalText);
    flxEntitlements->setTextMatrix(miEditorRow, 11, GridNumber(r.total));
    flxEntitlements->setCurrentCell(miEditorRow, 11);
}

// Copies the total as RecalculateEntitlement last left it in its box and works nothing out itself.
// Columns 9 to 11 are not touched here.
void frmEntitlements::WriteBackRow() {
    ui::FlexGrid* g = flxEntitlements;
    const int r = miEditorRow;
    g->setTextMatrix(r, 1, plainNumber(txtCarriedOver_Hours));
    g->setTextMatrix(r, 2, plainNumber(txtCarriedOver_Minutes));
    g->setTextMatrix(r, 3, cmdPositiveNegative->text());
    g->setTextMatrix(r, 4, plainNumber(txtEntitlement_Hours));
    g->setTextMatrix(r, 5, plainNumber(txtEntitlement_Minutes));
    g->setTextMatrix(r, 6, txtTotalEntitlement->text());
    g->setTextMatrix(r, 7, YesNoText(chkCarryOver->isChecked() ? 1 : 0, gblnEnglish == -1));
    for (int c = 0; c < 8; ++c) g->setCellForeColor(r, c, kRed);
    mblnRowChanged = false;
}

void frmEntitlements::EscapeEditor() {
    HideEditor();
    mblnRowChanged = false;
    // The hidden numbers follow what the row shows again, so an abandoned
    // edit is never saved from a row that was already red.
    ui::FlexGrid* g = flxEntitlements;
    const int r = miEditorRow;
    // miEditorRow is 0 until a row has been opened, and there is then nothing to restore.
    if (r < 2 || r >= g->rows() - 1) return;
    // A red row holds an earlier edit that is still to be saved, so its numbers are rebuilt from
    // its visible columns; going back to the loaded values would lose that edit.
    if (g->cellForeColor(r, 0) == kRed) {
        const Recalculated shown = entitlements::RecalculateEntitlement(
            {g->textMatrix(r, 1), g->textMatrix(r, 2), g->textMatrix(r, 3), g->textMatrix(r, 4), g->textMatrix(r, 5)});
        g->setTextMatrix(r, 9, GridNumber(shown.carriedOver));
        g->setTextMatrix(r, 10, GridNumber(shown.annual));
        g->setTextMatrix(r, 11, GridNumber(shown.total));
    } else if (auto it = mLoaded.find(r); it != mLoaded.end()) {
        // An untouched row gets its loaded numbers back. The total in column 11 is emptied, since
        // Loaded keeps none.
        g->setTextMatrix(r, 9, it->second.carried);
        g->setTextMatrix(r, 10, it->second.annual);
        g->setTextMatrix(r, 11, QString());
    }
}
