// The main window's controls at their designed places (twips).
#include "main/frmMain.h"

#include "ui/FlexGrid.h"

#include "ui/FormDesign.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Builds the main window's widgets at fixed places in twips and leaves their pointers in the
// members the rest of the class works through. Small helpers place a frame or a label and set its
// look, and toolPicture draws the tool tiles in code. Order of creation matters: a parent must
// exist before its children, and of two siblings at the same place the later one lies on top. Each
// tool relies on this, lying over a grey twin that shows when the tool is hidden.
const QColor kWindowGrey = designColour(0x00E0E0E0);

// The position is relative to the parent, not to the window. A frame without a border still gets
// the window grey.
QFrame* frame(QWidget* parent, const char* name, int left, int top, int width, int height, bool border) {
    auto* f = placedControl<QFrame>(parent, name, left, top, width, height);
    f->setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
    setBackColour(f, kWindowGrey);
    return f;
}

QLabel* label(QWidget* parent, const char* name, int left, int top, int width, int height, bool border = false,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = placedControl<QLabel>(parent, name, left, top, width, height);
    l->setAlignment(align);
    if (border) l->setFrameShape(QFrame::Box);
    return l;
}

// A tool's picture: a rounded tile with the tool's sign; the greyed twin
// shows the same tile in grey.
QPixmap toolPicture(const QString& sign, bool enabled, const QSize& size) {
    QPixmap pixmap(size);
    // A new QPixmap has undefined content, so without this fill the corners outside the rounded
    // tile could show stray pixels.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(enabled ? QColor(0x2f, 0x6f, 0xb5) : QColor(0xb0, 0xb0, 0xb0));
    p.setPen(Qt::NoPen);
    // The tile is drawn one pixel inside the picture's edges, which leaves room for the smoothed
    // outline.
    p.drawRoundedRect(pixmap.rect().adjusted(1, 1, -1, -1), 6, 6);
    p.setPen(enabled ? Qt::white : QColor(0xe8, 0xe8, 0xe8));
    QFont font = p.font();
    font.setBold(true);
    // The sign scales with the tile: a picture 40 pixels high gets a 20-pixel font. The height
    // must be at least 2, because Qt does not accept a pixel size of 0.
    font.setPixelSize(size.height() / 2);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, sign);
    return pixmap;
}

} // namespace

// Must run before any method that follows a control pointer, such as LoadCaptions, since most of
// these members have no initial value.
void frmMain::CreateControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainArea"));
    // Qt reports pointer moves without a pressed button only to widgets that track the mouse.
    central->setMouseTracking(true);
    setCentralWidget(central);
    setBackColour(central, kWindowGrey);
    resize(twipsSize(11100, 6510));

    timAbsence = new QTimer(this);
    timAbsence->setObjectName(QStringLiteral("timAbsence"));
    // Both timers get an interval of 1000 milliseconds here, but neither is started.
    timAbsence->setInterval(1000);
    timTimeOut = new QTimer(this);
    timTimeOut->setObjectName(QStringLiteral("timTimeOut"));
    timTimeOut->setInterval(1000);

    fraSelection = frame(central, "fraSelection", 0, 0, 9795, 375, false);
    lblCurrentSelection = label(fraSelection, "lblCurrentSelection", 90, 60, 2955, 285);
    lblCurrentSelection_DISPLAY =
        label(fraSelection, "lblCurrentSelection_DISPLAY", 3030, 30, 2355, 315, true, Qt::AlignCenter);
    // Created before imgUpdateSelection at the same place, so it is covered for as long as that
    // picture is shown.
    imgUpdateSelection_Disabled = label(fraSelection, "imgUpdateSelection_Disabled", 5430, 30, 315, 315, true);
    imgUpdateSelection = label(fraSelection, "imgUpdateSelection", 5430, 30, 315, 315);
    imgUpdateSelection->setPixmap(toolPicture(QStringLiteral("…"), true, imgUpdateSelection->size()));
    lblCategories = label(fraSelection, "lblCategories", 5790, 60, 1395, 285, false, Qt::AlignCenter);
    cboCategories = placedControl<QComboBox>(fraSelection, "cboCategories", 7170, 30, 2055, 315);

    flxCalendar = placedControl<ui::FlexGrid>(central, "flxCalendar", 60, 600, 9555, 5355);
    // Has the same rectangle as the grid and is created after it, so showing this frame hides the
    // whole grid. The progress bar is its child and appears and disappears with it.
    fraHideCalendar = frame(central, "fraHideCalendar", 60, 600, 9555, 5355, false);
    pgrLoadingCalendar = placedControl<QProgressBar>(fraHideCalendar, "pgrLoadingCalendar", 200, 4000, 9155, 255);
    fraHideCalendar->hide();

    fraFooter = frame(central, "fraFooter", 30, 6030, 9765, 375, false);
    cmdPreviousYear = placedControl<QPushButton>(fraFooter, "cmdPreviousYear", 30, 15, 285, 360);
    cmdPreviousYear->setText(QStringLiteral("«"));
    lblFiscalYear = label(fraFooter, "lblFiscalYear", 360, 60, 1575, 315, true, Qt::AlignCenter);
    cmdNextYear = placedControl<QPushButton>(fraFooter, "cmdNextYear", 1980, 15, 285, 360);
    cmdNextYear->setText(QStringLiteral("»"));
    lblRequests = label(fraFooter, "lblRequests", 3510, 15, 4155, 345, false, Qt::AlignCenter);
    setBackColour(lblRequests, designColour(0x000000FF));
    setForeColour(lblRequests, Qt::white);
    lblRequests->setWordWrap(true);
    lblRequests->hide();
    lblTotalForTheYear = label(fraFooter, "lblTotalForTheYear", 7680, 90, 645, 285, false,
                               Qt::AlignRight | Qt::AlignVCenter);
    // Set once here because the word is the same in both languages; LoadCaptions does not touch
    // it.
    lblTotalForTheYear->setText(QStringLiteral("TOTAL:"));
    lblTotalForTheYear_DISPLAY =
        label(fraFooter, "lblTotalForTheYear_DISPLAY", 8370, 60, 1245, 315, true, Qt::AlignCenter);

    fraToolBox = frame(central, "fraToolBox", 9810, 30, 870, 6675, true);
    struct Tool {
        // Address of the member pointer, so the loop below can store each new label in its own
        // member.
        QLabel** control;
        const char* name;
        const char* twin;
        const char* sign;
        int top;
    };
    const Tool tools[] = {
        {&imgCreateSingle, "imgCreateSingle", "imgCreateSingle_DISABLED", "1", 210},
        {&imgCreateMultiple, "imgCreateMultiple", "imgCreateMultiple_DISABLED", "+", 900},
        {&imgCreateConsecutive, "imgCreateConsecutive", "imgCreateConsecutive_DISABLED", "»", 1590},
        {&imgModify, "imgModify", "imgModify_DISABLED", "✎", 2280},
        {&imgRemove, "imgRemove", "imgRemove_DISABLED", "✕", 2970},
        {&imgSubmit, "imgSubmit", "imgSubmit_DISABLED", "?", 3660},
        {&imgApprove, "imgApprove", "imgApprove_DISABLED", "✓", 4350},
    };
    // The tiles are 615 high and their tops lie 690 apart: the first ends at 825 and the next
    // starts at 900, which leaves a gap of 75. A new tool has to fit this rhythm and stay above
    // imgZoom at 4980.
    for (const Tool& t : tools) {
        // The twin has to be made before the tool, or it would lie on top and cover the coloured
        // picture.
        QLabel* twin = label(fraToolBox, t.twin, 120, t.top, 615, 615);
        twin->setPixmap(toolPicture(QString::fromUtf8(t.sign), false, twin->size()));
        *t.control = label(fraToolBox, t.name, 120, t.top, 615, 615);
        (*t.control)->setPixmap(toolPicture(QString::fromUtf8(t.sign), true, twin->size()));
        (*t.control)->setMouseTracking(true);
        (*t.control)->installEventFilter(this);
        // The key is the tool's own name, not the twin's, so a lookup starts from the tool's
        // objectName.
        disabledTwins_.insert(QString::fromLatin1(t.name), twin);
    }
    imgUpdateSelection->installEventFilter(this);
    imgZoom = label(fraToolBox, "imgZoom", 120, 4980, 615, 135, true);
    // Any picture put on this label is stretched to its 615 by 135 twips, whatever its own
    // proportions.
    imgZoom->setScaledContents(true);
    imgZoom->setMouseTracking(true);
    imgZoom->installEventFilter(this);
    imgZoom->hide();
    imgTimeBank = label(fraToolBox, "imgTimeBank", 60, 5160, 750, 930);
    lblTimeBank = label(fraToolBox, "lblTimeBank", 60, 5160, 750, 285, false, Qt::AlignCenter);
    lblTimeBank->setWordWrap(true);
    txtTimeBanked = placedControl<QLineEdit>(fraToolBox, "txtTimeBanked", 60, 5790, 750, 315);
    txtTimeBanked->setReadOnly(true);
    txtTimeBanked->setAlignment(Qt::AlignCenter);
    lblMultiple = label(fraToolBox, "lblMultiple", 60, 4980, 750, 180, false, Qt::AlignCenter);
    lblMultiple->hide();
    cmdQuit = placedControl<QPushButton>(fraToolBox, "cmdQuit", 60, 6120, 765, 285);

    // Created after the calendar and its cover, so it lies over both when it is shown.
    txtTimeOut = placedControl<QLineEdit>(central, "txtTimeOut", 630, 2850, 9735, 285);
    txtTimeOut->setReadOnly(true);
    txtTimeOut->setFrame(false);
    txtTimeOut->setAlignment(Qt::AlignCenter);
    setBackColour(txtTimeOut, designColour(0x000000FF));
    setForeColour(txtTimeOut, designColour(0x00FFFFFF));
    setDesignFont(txtTimeOut, 8.25, true);
    txtTimeOut->hide();

    txtSelect = placedControl<QPlainTextEdit>(central, "txtSelect", 0, 0, 2895, 1125);
    txtSelect->setReadOnly(true);
    setBackColour(txtSelect, designColour(0x00C0FFFF));
    setForeColour(txtSelect, designColour(0x00800000));
    txtSelect->hide();

    fraShowRecords = frame(central, "fraShowRecords", 60, 600, 4000, 2000, true);
    fraShowRecords->hide();

    // Hidden until the first polling tick builds the calendar.
    for (QWidget* w : {static_cast<QWidget*>(fraSelection), flxCalendar, static_cast<QWidget*>(fraFooter),
                       static_cast<QWidget*>(fraToolBox)}) {
        // Hiding the four containers is enough: their children stay invisible until the container
        // is shown, and keep their own shown or hidden state.
        w->hide();
        w->setMouseTracking(true);
        // Events of these areas reach frmMain::eventFilter before the area handles them itself.
        w->installEventFilter(this);
    }
}

// Only the coloured picture changes. Hiding it uncovers the grey twin at the same place, so a tool
// seems to turn grey rather than vanish.
void frmMain::SetToolShown(QLabel* tool, bool shown) { tool->setVisible(shown); }
