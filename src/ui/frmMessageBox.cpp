/*
 * Shows a modal message and reports which button ended it. The constructor builds every control
 * once, Prepare() fills and lays them out for one request, and exec() then shows the window;
 * showEvent() starts the timer that brings up the picture. A button click stores its number in
 * pressed_ and closes the window through done(), after which answer() reads the result.
 * InstallMessageBoxWindow() runs this sequence on a new window for each request.
 */
#include "ui/frmMessageBox.h"

#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/MessageBox.h"
#include "ui/MoodPictures.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

namespace {

// The order is the picture number: the constructor and Prepare() use it as the index into
// pictures.
const char* const kPictureControls[8] = {"imgWarning",   "imgPresenting",       "imgInforming", "imgCongratulating",
                                         "imgPaniquing", "imgAshamed", "imgAlternatePicture", "imgSad"};

} // namespace

frmMessageBox::frmMessageBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMessageBox"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(modCommon::kMessageBoxWidth, modCommon::kMessageBoxHeight));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);

    for (int i = 0; i < 8; ++i) {
        QRect place = twipsRect(45, 45, 2355, 2490);
        if (i == 7) place = twipsRect(30, 30, 2355, 2490);
        if (i == 6) place = twipsRect(315, 315, 1815, 1905);
        pictures[size_t(i)] = placedControl<QLabel>(this, kPictureControls[i], place);
        pictures[size_t(i)]->setScaledContents(true);
        if (i == 5 || i == 6 || i == 7) pictures[size_t(i)]->setFrameShape(QFrame::Box);
        if (i != 6) pictures[size_t(i)]->setPixmap(PaintMood(i, place.size()));
        pictures[size_t(i)]->hide();
    }

    shpOutlineMessage = placedControl<QFrame>(this, "shpOutlineMessage", twipsRect(2430, 45, 6225, 2490));
    shpOutlineMessage->setFrameShape(QFrame::Box);
    shpOutlineMessage->hide();

    txtMsgBxMessage = placedControl<QTextEdit>(this, "txtMsgBxMessage", twipsRect(2475, 90, 6135, 2385));
    txtMsgBxMessage->setReadOnly(true);
    txtMsgBxMessage->setFrameShape(QFrame::NoFrame);
    // A click may focus the text, for selecting and copying, but Tab passes it by.
    txtMsgBxMessage->setFocusPolicy(Qt::ClickFocus);
    txtMsgBxMessage->setAcceptRichText(false);

    // Lies over the last 240 twips of the text: both end at 8610 (2475 + 6135 and 8370 + 240). It
    // is created after the text and so stacks above it.
    txtHideScrollBar = placedControl<QLineEdit>(this, "txtHideScrollBar", twipsRect(8370, 90, 240, 2400));
    txtHideScrollBar->setFrame(false);
    txtHideScrollBar->setEnabled(false);
    txtHideScrollBar->setFocusPolicy(Qt::NoFocus);

    txtMsgBxInputBox = placedControl<QLineEdit>(this, "txtMsgBxInputBox", twipsRect(2520, 2205, 5880, 285));
    InstallKeyFilter(txtMsgBxInputBox, KeyFilter::InputLine);
    txtMsgBxInputBox->hide();

    chkStopAsking = placedControl<QCheckBox>(this, "chkStopAsking", twipsRect(2520, 2250, 6030, 240));
    chkStopAsking->setFocusPolicy(Qt::TabFocus);
    chkStopAsking->hide();
    // Ticking the box blocks the first button alone; the lambda reads the array when the box is
    // toggled, by which time the buttons below exist.
    connect(chkStopAsking, &QCheckBox::toggled, this, [this](bool ticked) { cmdMsgBxButton[0]->setEnabled(!ticked); });

    static const int designedLefts[4] = {765, 2520, 4275, 6030};
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "cmdMsgBxButton" + QByteArray::number(i + 1);
        auto* button = placedControl<QPushButton>(this, name.constData(),
                                            twipsRect(designedLefts[i], modCommon::kMessageButtonTop,
                                                      modCommon::kMessageButtonWidth, modCommon::kMessageButtonHeight));
        // No button takes the focus or Enter until Prepare() picks the default one.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] {
            // Numbered from 1, so that 0 can mean no button was pressed.
            pressed_ = i + 1;
            accept();
        });
        cmdMsgBxButton[size_t(i)] = button;
    }
    for (int i = 0; i < 3; ++i) setTabOrder(cmdMsgBxButton[size_t(i)], cmdMsgBxButton[size_t(i) + 1]);
    setTabOrder(cmdMsgBxButton[3], txtMsgBxInputBox);
    setTabOrder(txtMsgBxInputBox, chkStopAsking);

    timMessageBoxTimer = new QTimer(this);
    timMessageBoxTimer->setObjectName(QStringLiteral("timMessageBoxTimer"));
    // The timer repeats every 10 ms until done() stops it; pictureShown_ makes the later ticks do
    // nothing.
    timMessageBoxTimer->setInterval(10);
    connect(timMessageBoxTimer, &QTimer::timeout, this, &frmMessageBox::showPicture);
}

// Expects a newly built window: it shows buttons and marks the default one, but does not hide or
// unmark those of an earlier request.
void frmMessageBox::Prepare(const ui::MessageBoxRequest& r) {
    picture_ = (r.picture >= 0 && r.picture <= 7) ? r.picture : 0;
    setWindowTitle(r.title);
    txtMsgBxMessage->setPlainText(r.text);

    const std::vector<int> widths = modCommon::MessageButtonWidths(r.buttonSet, r.captions);
    const auto places = modCommon::PositionMessageBoxButtons(widths);
    for (size_t i = 0; i < places.size() && i < 4; ++i) {
        QPushButton* button = cmdMsgBxButton[i];
        button->setText(r.captions.value(int(i)));
        button->setGeometry(twipsRect(places[i].left, modCommon::kMessageButtonTop, places[i].width,
                                      modCommon::kMessageButtonHeight));
        button->show();
    }
    // Counted from 0, unlike pressed_. With two buttons, a default of 2 is out of range and falls
    // back to 0, the first.
    defaultButton_ = (r.defaultButton >= 0 && r.defaultButton < int(places.size())) ? r.defaultButton : 0;
    if (!places.empty()) {
        QPushButton* focus = cmdMsgBxButton[size_t(defaultButton_)];
        focus->setFocusPolicy(Qt::StrongFocus);
        focus->setAutoDefault(true);
    }

    chkStopAsking->setText(modCommon::Tr("Do not show me this message any more", "Ne plus afficher ce message à l'avenir"));
    // The text starts at 90 and must end above the extra control: 90 + 2085 = 2175 for the input
    // line at 2205, 90 + 2025 = 2115 for the check box at 2250.
    int messageHeight = 2385;
    if (r.inputLine) messageHeight = 2085;
    else if (r.showStopAsking) messageHeight = 2025;
    txtMsgBxInputBox->setVisible(r.inputLine);
    chkStopAsking->setVisible(r.showStopAsking);
    // Without the outline the strip covers the scroll bar's edge of the
    // text; the text then wraps before the strip instead of under it.
    const int messageWidth = r.outline ? 6135 : 8370 - 2475;
    txtMsgBxMessage->setGeometry(twipsRect(2475, 90, messageWidth, messageHeight));

    // A text longer than the box gets its scroll bar, outline or not: no
    // line may stay out of reach.
    txtMsgBxMessage->setVerticalScrollBarPolicy(r.outline ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    txtHideScrollBar->setVisible(!r.outline);
    shpOutlineMessage->setVisible(r.outline);

    setWindowModality(Qt::ApplicationModal);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    pressed_ = 0;
}

// isHidden() tells whether the check box itself was hidden. isVisible() would be false for every
// control once the dialog has closed, which is when the answer is read.
ui::MessageBoxAnswer frmMessageBox::answer() const {
    return {pressed_, txtMsgBxInputBox->text(), !chkStopAsking->isHidden() && chkStopAsking->isChecked()};
}

void frmMessageBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!pictureShown_) timMessageBoxTimer->start();
    cmdMsgBxButton[size_t(defaultButton_)]->setFocus();
}

void frmMessageBox::showPicture() {
    if (pictureShown_) return;
    pictures[size_t(picture_)]->show();
    pictureShown_ = true;
}

void frmMessageBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;  // Escape does nothing; there is no cancel button
    QDialog::keyPressEvent(event);
}

// Accepting and rejecting both end here, so the picture is put away on each way out and a later
// show can start the timer again.
void frmMessageBox::done(int result) {
    timMessageBoxTimer->stop();
    pictureShown_ = false;
    for (QLabel* picture : pictures) picture->hide();
    QDialog::done(result);
}

void InstallMessageBoxWindow() {
    ui::setRealMessageBox([](const ui::MessageBoxRequest& request) {
        frmMessageBox box;
        box.Prepare(request);
        // The result of exec() is not needed, since pressed_ carries the answer.
        box.exec();
        return box.answer();
    });
}
