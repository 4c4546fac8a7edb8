/*
 * Exercises the message box window from a filled request to the answer read back. A test describes
 * the box in a request, hands it to Prepare, which sets captions and layout, then shows it and
 * presses buttons or keys as a user would. The press closes the window and leaves a one-based
 * button number, with any typed text and the tick, in answer(). The last test goes through
 * ShowMessageBox instead, where the result arrives in giMessageResult.
 */
#include "ui/MessageBox.h"
#include "ui/Twips.h"
#include "ui/frmMessageBox.h"
#include "core/modCommon.h"
#include "support/TallyraTest.h"

#include "support/CoreTestHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace modCommon;

namespace {

ui::MessageBoxRequest request(int set, QStringList captions, int picture = 0) {
    ui::MessageBoxRequest r;
    r.title = QStringLiteral("CONFIRM:");
    r.text = QStringLiteral("Remove the record?");
    r.buttonSet = set;
    r.captions = std::move(captions);
    r.picture = picture;
    return r;
}

} // namespace

class frmMessageBoxTest : public TallyraTest {
protected:
    frmMessageBox box;
};

TEST_F(frmMessageBoxTest, YesAndNoAreCentredAndTheWarningShowsOnceOnScreen) {
    box.Prepare(request(4, {"Yes", "No"}, 0));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("CONFIRM:"));
    EXPECT_EQ(box.txtMsgBxMessage->toPlainText(), QStringLiteral("Remove the record?"));
    // The two buttons and the 150 twips between them are centred as a group: 2632 + 1635 + 150 =
    // 4417, and half of the 3420 total added to 2632 puts the centre at 4342.
    EXPECT_EQ(box.cmdMsgBxButton[0]->geometry(), twipsRect(2632, 2610, 1635, 285));
    EXPECT_EQ(box.cmdMsgBxButton[1]->geometry(), twipsRect(4417, 2610, 1635, 285));
    EXPECT_TRUE(box.isModal());
    box.open();
    EXPECT_TRUE(box.cmdMsgBxButton[1]->isVisible());
    EXPECT_FALSE(box.cmdMsgBxButton[2]->isVisible());
    EXPECT_TRUE(waitFor([&] { return box.pictureShown(); }));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(box.pictures[size_t(i)]->isVisible(), i == 0) << i;

    QTest::mouseClick(box.cmdMsgBxButton[1], Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.answer().button, 2);
    // The answer holds the position, 2 for the second button; the caption then turns it into the
    // result code, so No at position 2 gives 7.
    EXPECT_EQ(MessageResultFor(QStringLiteral("No"), box.answer().button), 7);
    EXPECT_FALSE(box.pictures[0]->isVisible());
}

TEST_F(frmMessageBoxTest, CallerCaptionsSizeTheirButtons) {
    box.Prepare(request(12, {"Microsoft Access", "SQL Server"}));
    // Widths differ with the captions here, 2000 and 1250, yet the group keeps the same centre:
    // 2642 + (2000 + 150 + 1250) / 2 = 4342.
    EXPECT_EQ(box.cmdMsgBxButton[0]->geometry(), twipsRect(2642, 2610, 2000, 285));
    EXPECT_EQ(box.cmdMsgBxButton[1]->geometry(), twipsRect(4792, 2610, 1250, 285));
    EXPECT_EQ(box.cmdMsgBxButton[0]->text(), QStringLiteral("Microsoft Access"));
}

TEST_F(frmMessageBoxTest, PictureSixIsAnEmptyBorderedFrame) {
    box.Prepare(request(0, {"OK"}, 6));
    box.open();
    ASSERT_TRUE(waitFor([&] { return box.pictureShown(); }));
    QLabel* frame = box.pictures[6];
    EXPECT_EQ(frame->objectName(), QStringLiteral("imgAlternatePicture"));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->pixmap().isNull());
    EXPECT_EQ(frame->frameShape(), QFrame::Box);
    EXPECT_FALSE(box.pictures[0]->isVisible());
    box.reject();
}

TEST_F(frmMessageBoxTest, StopAskingDisablesTheFirstButtonWhileTicked) {
    gblnEnglish = 0;
    auto r = request(9, {"Oui", "Non"});
    r.showStopAsking = true;
    box.Prepare(r);
    box.open();
    EXPECT_EQ(box.chkStopAsking->text(), QStringLiteral("Ne plus afficher ce message à l'avenir"));
    EXPECT_EQ(box.txtMsgBxMessage->height(), twipsToPixels(2025));
    // The first click ticks and disables the button, the second gives it back, the third ticks
    // again. The second button must still answer then, and the tick travels with its answer.
    box.chkStopAsking->click();
    EXPECT_FALSE(box.cmdMsgBxButton[0]->isEnabled());
    box.chkStopAsking->click();
    EXPECT_TRUE(box.cmdMsgBxButton[0]->isEnabled());
    box.chkStopAsking->click();
    QTest::mouseClick(box.cmdMsgBxButton[1], Qt::LeftButton);
    EXPECT_EQ(box.answer().button, 2);
    EXPECT_TRUE(box.answer().stopAsking);
}

TEST_F(frmMessageBoxTest, TheDefaultButtonTakesEnterAndEscapeDoesNothing) {
    auto r = request(4, {"Yes", "No"});
    // defaultButton counts from 0 while the answer counts from 1, so 1 here means the second
    // button and ends as answer 2.
    r.defaultButton = 1;
    box.Prepare(r);
    box.show();
    box.activateWindow();
    // Qt reports a focus widget only while one of the program's windows is active, so the checks
    // and key clicks below need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    ASSERT_EQ(QApplication::focusWidget(), box.cmdMsgBxButton[1]);
    EXPECT_EQ(box.cmdMsgBxButton[0]->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.answer().button, 2);
}

TEST_F(frmMessageBoxTest, OutlineShowsTheScrollBarAndTheInputLineFiltersItsKeys) {
    auto r = request(1, {"OK", "Cancel"});
    r.outline = true;
    r.inputLine = true;
    r.text = QString(QStringLiteral("A long line of text.\n")).repeated(40);
    box.Prepare(r);
    box.open();
    EXPECT_TRUE(box.shpOutlineMessage->isVisible());
    EXPECT_FALSE(box.txtHideScrollBar->isVisible());
    EXPECT_TRUE(box.txtMsgBxMessage->verticalScrollBar()->isVisible());
    EXPECT_EQ(box.txtMsgBxMessage->height(), twipsToPixels(2085));
    // The apostrophe becomes a backquote, and the ampersand, double quotes, percent sign and bar
    // are dropped. The spaces on both sides of the ampersand stay, which is why two stand before
    // Co.
    QTest::keyClicks(box.txtMsgBxInputBox, QStringLiteral("O'Hara & \"Co\" 100%|"));
    EXPECT_EQ(box.txtMsgBxInputBox->text(), QStringLiteral("O`Hara  Co 100"));
    QTest::mouseClick(box.cmdMsgBxButton[0], Qt::LeftButton);
    EXPECT_EQ(box.answer().input, QStringLiteral("O`Hara  Co 100"));

    frmMessageBox plain;
    plain.Prepare(request(0, {"OK"}));
    plain.open();
    EXPECT_FALSE(plain.txtMsgBxInputBox->isVisible());
    EXPECT_FALSE(plain.shpOutlineMessage->isVisible());
    EXPECT_FALSE(plain.txtMsgBxMessage->verticalScrollBar()->isVisible());  // a short text needs none
    plain.reject();
}

// The program's own road: ShowMessageBox through the real prompter shows
// this window modally; the test presses a button from inside its loop.
TEST_F(frmMessageBoxTest, ShowMessageBoxShowsTheWindowModallyAndReadsItsAnswer) {
    ui::setPrompter(nullptr);
    InstallMessageBoxWindow();
    QTimer press;
    // ShowMessageBox does not return until the box closes, so the press has to come from a timer.
    // It repeats because the window may not be up at the first tick, and stops once it has
    // pressed.
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<frmMessageBox*>(w); shown && shown->isVisible()) {
                QTest::mouseClick(shown->cmdMsgBxButton[2], Qt::LeftButton);
                press.stop();
            }
    });
    press.start(20);
    QTimer::singleShot(10000, [] {  // never hang: close whatever is left
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<frmMessageBox*>(w)) shown->reject();
    });
    gsMessageTitle = QStringLiteral("CHOOSE:");
    gsMessageText = QStringLiteral("Which one?");
    ShowMessageBox(gsMessageText, gsMessageTitle, 13, 4, "Open tutorial", "Open organizations creation program",
                   "Cancel");
    // The third button is pressed, yet the result is 2 and not 3: it is a result code, not the
    // position.
    EXPECT_EQ(giMessageResult, 2);
    ui::setRealMessageBox({});
}
