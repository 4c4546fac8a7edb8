/*
 * Builds the palette dialog from one swatch table, which places the labels, gives them their
 * colours and turns both a colour into an outline position and a click into a colour. mlColorCode
 * and msCategory have to be set before Load, which writes the instructions and puts the outline
 * round the current colour. Clicks on the swatches reach lblColor_Click through the event filter;
 * it changes mlColorCode at once, so OK has only to close the window.
 */
#include "structure/frmSelectColor.h"

#include "core/modCommon.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace modCommon;

namespace {
constexpr int kSwatch = 675;
// 90 twips more than a swatch: with its corner 30 above and left, the outline stands out 30 at the
// top and left and 60 at the bottom and right.
constexpr int kOutline = 765;
constexpr QPoint kDrawnOutline{930, 1320};

QColor colourOf(quint32 windowsColour) {
    // Red is the low byte: 33023 (0x0080FF) gives red 255, green 128, blue 0.
    return QColor(int(windowsColour & 0xFF), int((windowsColour >> 8) & 0xFF), int((windowsColour >> 16) & 0xFF));
}
} // namespace

const std::array<Swatch, 20>& PaletteSwatches() {
    // The index is also the subscript into lblColor, so the twenty must stay distinct and within 0
    // to 19; a repeated one would leave a null slot.
    static const std::array<Swatch, 20> swatches = {{
        {19, 12648384, 180, 1350}, {5, 122555, 960, 1350},     {4, 125555, 1710, 1350},
        {0, 12632064, 2460, 1350}, {14, 12648447, 3210, 1350}, {15, 8454143, 180, 2160},
        {16, 65535, 960, 2160},    {13, 12632319, 1710, 2160}, {6, 300000, 2460, 2160},
        {7, 100000, 3210, 2160},   {2, 16777152, 180, 2970},   {1, 16761024, 930, 2970},
        {12, 16744576, 1710, 2970}, {10, 16711680, 2460, 2970}, {11, 16711935, 3210, 2970},
        {18, 8388608, 180, 3750},  {3, 8421376, 930, 3750},    {9, 33023, 1710, 3750},
        {17, 1000, 2460, 3750},    {8, 192, 3210, 3750},
    }};
    return swatches;
}

QPoint OutlinePlace(quint32 colour) {
    // The first swatch in index order that holds the colour.
    for (int index = 0; index < 20; ++index)
        for (const Swatch& s : PaletteSwatches())
            if (s.index == index && s.colour == colour) return {s.left - 30, s.top - 30};
    // Reached for a colour no swatch holds, such as the initial 0. mlColorCode is not touched, so
    // OK without a click hands that same colour back.
    return kDrawnOutline;
}

frmSelectColor::frmSelectColor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectColor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(twipsSize(4035, 4980));
    setBackColour(this, Qt::white);
    auto* frame = placedControl<QFrame>(this, "fraPalette", 60, 60, 3915, 4380);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(2);
    setForeColour(frame, QColor(0, 0, 128));
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 120, 120, 3795, 1140);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    setForeColour(lblInstructions, QColor(0, 0, 128));
    setDesignFont(lblInstructions, 9.75, false, false, QStringLiteral("MS Sans Serif"));
    for (const Swatch& s : PaletteSwatches()) {
        const QByteArray name = "lblColor" + QByteArray::number(s.index);
        QLabel* swatch = placedControl<QLabel>(this, name.constData(), s.left, s.top, kSwatch, kSwatch);
        swatch->setAutoFillBackground(true);
        setBackColour(swatch, colourOf(s.colour));
        // A QLabel has no clicked signal, so the dialog watches its events instead.
        swatch->installEventFilter(this);
        lblColor[size_t(s.index)] = swatch;
    }
    shpOuline = placedControl<QFrame>(this, "shpOuline", kDrawnOutline.x(), kDrawnOutline.y(), kOutline, kOutline);
    shpOuline->setFrameStyle(QFrame::Box | QFrame::Plain);
    shpOuline->setLineWidth(2);
    shpOuline->setStyleSheet(QStringLiteral("QFrame#shpOuline { border: 2px solid red; background: transparent; }"));
    // The outline lies over the swatch it marks; without this it would take the clicks meant for
    // that swatch.
    shpOuline->setAttribute(Qt::WA_TransparentForMouseEvents);
    cmdOK = placedControl<QPushButton>(this, "cmdOK", 1440, 4515, 1155, 345);
    cmdOK->setText(QStringLiteral("OK"));
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectColor::cmdOK_Click);
}

void frmSelectColor::Load() {
    lblInstructions->setText(
        gblnEnglish == -1
            ? QStringLiteral("Select the color you wish to assign to the category «") + msCategory +
                  QStringLiteral("» from the following color palette.")
            : QStringLiteral("Sélectionnez la couleur que vous souhaitez assigner à la catégorie «") + msCategory +
                  QStringLiteral("» parmi les choix suivants."));
    const QPoint at = OutlinePlace(mlColorCode);
    shpOuline->setGeometry(twipsRect(at.x(), at.y(), kOutline, kOutline));
    shpOuline->raise();
}

void frmSelectColor::lblColor_Click(int index) {
    for (const Swatch& s : PaletteSwatches())
        if (s.index == index) {
            mlColorCode = s.colour;
            shpOuline->setGeometry(twipsRect(s.left - 30, s.top - 30, kOutline, kOutline));
        }
}

void frmSelectColor::cmdOK_Click() { accept(); }

// The release of any mouse button chooses the swatch. The event still goes on to QDialog, so
// nothing is swallowed here.
bool frmSelectColor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        for (size_t i = 0; i < lblColor.size(); ++i)
            if (watched == lblColor[i]) lblColor_Click(int(i));
    return QDialog::eventFilter(watched, event);
}
