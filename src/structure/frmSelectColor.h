#pragma once
// The colour palette of the category window: 20 swatches, an outline on
// the chosen one, OK hands the colour back.
#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QPushButton;

struct Swatch {
    int index;
    quint32 colour;  // red in the low byte
    int left, top;   // twips
};
// The swatches in their drawn order (row by row).
const std::array<Swatch, 20>& PaletteSwatches();
// The outline's corner for a colour: 30 twips above and left of its
// swatch; the drawn place (around swatch 5) for a colour not in the palette.
QPoint OutlinePlace(quint32 colour);

class frmSelectColor : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectColor(QWidget* parent = nullptr);

    quint32 mlColorCode = 0;
    QString msCategory;

    QLabel* lblInstructions;
    std::array<QLabel*, 20> lblColor{};
    QFrame* shpOuline;
    QPushButton* cmdOK;
    // The colour OK handed back; the opener reads it after the window.
    quint32 chosenColour() const { return mlColorCode; }

    void Load();
    void lblColor_Click(int index);
    void cmdOK_Click();

protected:
    void reject() override {}  // OK is the only way out
    bool eventFilter(QObject* watched, QEvent* event) override;
};
