#pragma once
// The entitlement editor: one employee's active entitlement rows of the
// displayed year in a grid, edited in place by a row editor laid over a
// row; changed rows turn red and the save stores exactly the red rows.
#include "core/LostAnswer.h"
#include "structure/EntitlementEditorData.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class FlexGrid;
}

class frmEntitlements : public QDialog, public DataWindow {
    Q_OBJECT
public:
    // The refusal of a save holding rows of hidden categories the user may
    // no longer see.
    static QString HiddenWithdrawnText();
    explicit frmEntitlements(QWidget* parent = nullptr);

    QLabel* lblSelectEmployee;
    QComboBox* cboRecords;
    QLabel* lblInstructions;
    ui::FlexGrid* flxEntitlements;
    QLabel* lblFiscalYear;
    QLineEdit* txtFiscalYear;
    QPushButton* cmdUpdateEntitlements;
    QPushButton* cmdQuit;
    QPushButton* cmdCancelOperation;
    // The row editor.
    QLineEdit* txtCategory;
    QLineEdit* txtCarriedOver_Hours;
    QLineEdit* txtCarriedOver_Minutes;
    QPushButton* cmdPositiveNegative;
    QLineEdit* txtEntitlement_Hours;
    QLineEdit* txtEntitlement_Minutes;
    QLineEdit* txtTotalEntitlement;
    QLineEdit* txtCarryOver;
    QCheckBox* chkCarryOver;

    qint32 mlRecordID = 0;
    bool mblnLoading = false;
    bool mblnNoEmployees = false;
    QString msFocusText;
    int miEditorRow = 0;
    int miEditorColumn = 0;
    bool mblnRowChanged = false;

    // False (after the refusal) without the entitlements right or in a
    // closed year; the window is then not shown.
    bool Form_Load();
    // Fills the list; false when it came out empty (the window closes).
    bool Form_Activate();
    void LoadCaptions();
    void LoadEmployees();
    // False when the read failed (told): the grid stays empty.
    bool LoadEntitlements();
    void ResetVariables();
    void RecalculateEntitlement();
    void cboRecords_Click(int index);
    void cmdCancelOperation_Click();
    void cmdQuit_Click();

    // The row editor.
    void flxEntitlements_Click(int row, int col);
    void EditorKeyDown(int key);
    void Box_GotFocus(QLineEdit* box);
    void Box_LostFocus(QLineEdit* box);
    void Box_Change(QLineEdit* box);
    void cmdPositiveNegative_Click();
    void chkCarryOver_Click();
    void EscapeEditor();
    bool EditorOpen() const;
    void WriteBackRow();

    // The save.
    void cmdUpdateEntitlements_GotFocus();
    void cmdUpdateEntitlements_Click();

protected:
    void reject() override {}  // the window's own buttons are the only way out
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearGrid();
    void PlaceEditor(int row);
    void HideEditor();
    void FocusByColumn();
    void MoveEditor(int row);
    // The grid scrolled: the editor would no longer be over its row.
    void GridScrolled();
    // Someone saved this employee's rows meanwhile: tell and show them anew.
    void ReloadChangedMeanwhile();
    // The right to hidden categories was withdrawn meanwhile and a changed
    // row is of one: tell and show the rows he may see now.
    void ReloadHiddenWithdrawn();
    // The values a row was loaded with, put back when an edit is abandoned,
    // and the stored state the save checks is still there.
    struct Loaded {
        QString carried, annual;
        entitlements::StoredState stored;
    };
    std::map<int, Loaded> mLoaded;
    bool mblnPlacing = false;
    // The rows of an employee a save writes.
    struct Save {
        qint32 employee = 0;
        std::vector<entitlements::RowToSave> rows;
        bool operator==(const Save&) const = default;
    };
    // The save whose answer was lost and could not be read back, looked for
    // before the next save writes anything.
    lostanswer::Pending<Save> mPending;
    // What follows a save the database holds (`note`: what reading back
    // found after a lost answer).
    void AfterSave(const QString& note);
    // True when the earlier save kept in mPending lets nothing be written now
    // (told here, or completed when it was this very save).
    bool SettleEarlierSave(const Save& save);
    // Before the window lets the kept save go: read back and done with.
    void SettleKeptSave();
};

// Opens the entitlement editor over `parent`.
void ShowEntitlementsWindow(QWidget* parent);
