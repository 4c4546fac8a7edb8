// The start-up windows keep the places, sizes, colours and fonts they
// were drawn with.
#include "support/DesignedPlaces.h"
#include "support/TallyraTest.h"

#include "ui/Twips.h"
#include "core/modCommon.h"
#include "startup/frmChangePassword.h"
#include "startup/frmLogin.h"
#include "startup/frmSplashScreen.h"
#include "startup/frmUpdateAdminInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using StartupWindowLayoutTest = TallyraTest;

// Label text colour that all four tests compare against. QColor equality also takes in the alpha,
// which defaults to 255 here, so a translucent label of the same blue would fail.
const QColor kDarkBlue(0, 0, 128);

// Everything is read straight after construction, so the constructor alone must set the sizes,
// colours and fonts. No show or Load comes first.
TEST_F(StartupWindowLayoutTest, SplashScreen) {
    frmSplashScreen splash;
    EXPECT_EQ(splash.size(), twipsSize(7065, 4815));
    // Each entry is left, top, width and height in twips, 1440 to the inch. Shape1 runs past the
    // window on three sides: it starts at -30 and ends at -30 + 4860 = 4830, below the window's
    // 4815, so only its right edge, at 975, lies inside, 15 short of the picture frame at 990.
    ExpectDesignedPlaces(splash, {{"lblName", 60, 90, 2685, 585},
                                  {"lblVersion", 90, 510, 2685, 585},
                                  {"Shape1", -30, -30, 1005, 4860},
                                  {"imgSplashScreen", 990, 0, 6090, 4815}});
    EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(splash.lblName->palette().color(QPalette::WindowText), kDarkBlue);
    EXPECT_TRUE(splash.lblName->font().bold());
    EXPECT_EQ(splash.lblName->font().pointSizeF(), 18.0);
    // Sizes in quarter points are exact in binary, so plain equality works on them. pointSizeF
    // gives -1 for a font set in pixels, so these fonts must be set in points.
    EXPECT_EQ(splash.lblVersion->font().pointSizeF(), 15.75);
    // family() gives the name asked for, not the font the system matched, so this holds on a
    // machine without Arial.
    EXPECT_EQ(splash.lblVersion->font().family(), "Arial");
    // No picture is drawn: the frame stays empty.
    EXPECT_TRUE(splash.imgSplashScreen->pixmap().isNull());
}

// One class has two layouts, and each is read only after Load. In the second, the boxes and
// buttons sit 537 lower than at start-up (75 to 612, 465 to 1002, 960 to 1497) and the two field
// labels 518 lower.
TEST_F(StartupWindowLayoutTest, LoginAtStartUpAndInTheSecondMode) {
    frmLogin start;
    start.Load();
    EXPECT_EQ(start.size(), twipsSize(4710, 1395));
    ExpectDesignedPlaces(start, {{"lblInstructions", 90, 30, 4545, 975},
                                 {"lblUsername", 90, 120, 2220, 270},
                                 {"txtUserName", 2310, 75, 2325, 345},
                                 {"lblPassword", 90, 480, 2220, 270},
                                 {"txtPassword", 2310, 465, 2325, 345},
                                 {"cmdOK", 1020, 960, 1140, 390},
                                 {"cmdCancel", 2550, 960, 1140, 390},
                                 {"txtProgress", 90, 60, 4545, 1305}});
    EXPECT_TRUE(start.lblInstructions->text().isEmpty());
    EXPECT_FALSE(start.cmdOK->isEnabled());
    // The progress box covers the same area as the fields, from 60 down to 1365, so it has to
    // start hidden or it would lie over them.
    EXPECT_TRUE(start.txtProgress->isHidden());
    EXPECT_EQ(start.lblUsername->palette().color(QPalette::WindowText), kDarkBlue);
    EXPECT_EQ(start.lblPassword->font().pointSizeF(), 9.75);
    EXPECT_TRUE(start.lblPassword->font().bold());
    // A text box fills with Base and writes with Text, whereas labels use WindowText. The palette
    // can be read while the box is hidden.
    EXPECT_EQ(start.txtProgress->palette().color(QPalette::Base), QColor(192, 0, 0));
    EXPECT_EQ(start.txtProgress->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(start.txtProgress->font().pointSizeF(), 12.0);

    modCommon::gsUserName = QStringLiteral("JDOE");
    frmLogin second;
    // The mode and the year are set between construction and Load, because the layout is checked
    // as Load leaves it.
    second.mblnLogingIntoDifferentFiscalYear = true;
    second.msFiscalYear = QStringLiteral("2026");
    second.Load();
    EXPECT_EQ(second.size(), twipsSize(4710, 2730));
    ExpectDesignedPlaces(second, {{"lblInstructions", 90, 30, 4545, 975},
                                  {"lblUsername", 90, 638, 2220, 270},
                                  {"txtUserName", 2310, 612, 2325, 345},
                                  {"lblPassword", 90, 998, 2220, 270},
                                  {"txtPassword", 2310, 1002, 2325, 345},
                                  {"cmdOK", 1020, 1497, 1140, 390},
                                  {"cmdCancel", 2550, 1497, 1140, 390}});
    // isVisibleTo tells whether the label would show along with its window, so the window need not
    // be on screen.
    EXPECT_TRUE(second.lblInstructions->isVisibleTo(&second));
    // Neither the two boxes nor a box and the buttons overlap.
    EXPECT_FALSE(second.txtUserName->geometry().intersects(second.txtPassword->geometry()));
    // By the designed places, the user name box ends at 612 + 345 = 957, 45 above the password
    // box, which ends at 1347, 150 above the buttons. This checks the real geometry, so a box that
    // grows taller is caught too.
    EXPECT_FALSE(second.txtPassword->geometry().intersects(second.cmdOK->geometry()));
}

TEST_F(StartupWindowLayoutTest, ChangePassword) {
    frmChangePassword dialog;
    EXPECT_EQ(dialog.size(), twipsSize(6420, 2550));
    // Rows are 405 apart: 540, 945, then 1755, which leaves 1350 for a row between. The last row
    // ends at 2085, inside the frame's bottom edge at 2130, and the buttons start below it at
    // 2205.
    ExpectDesignedPlaces(dialog, {{"lblInstructions", 45, 45, 6315, 465},
                                  {"Shape1", 45, 45, 6315, 2085},
                                  {"lblUserID", 90, 540, 4605, 330},
                                  {"txtUserID", 4770, 540, 1500, 330},
                                  {"lblOldPassword", 90, 945, 4605, 330},
                                  {"txtOldPassword", 4770, 945, 1500, 330},
                                  {"lblVerifyPassword", 90, 1755, 4605, 330},
                                  {"txtVerifyPassword", 4770, 1755, 1500, 330},
                                  {"cmdAccept", 1485, 2205, 1500, 330},
                                  {"cmdCancel", 3375, 2205, 1500, 330}});
    // Child widgets inherit their parent's palette, so the grey belongs in the Window role alone;
    // set on Base, it would reach the text boxes.
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
    // The window's grey does not fill the boxes.
    EXPECT_NE(dialog.txtNewPassword->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(dialog.lblNewPassword->palette().color(QPalette::WindowText), kDarkBlue);
    EXPECT_EQ(dialog.lblNewPassword->font().pointSizeF(), 9.75);
    EXPECT_TRUE(dialog.txtNewPassword->font().bold());
    EXPECT_EQ(dialog.txtNewPassword->font().pointSizeF(), 8.25);
    // Both are disabled from construction, before anything is typed.
    EXPECT_FALSE(dialog.txtUserID->isEnabled());
    EXPECT_FALSE(dialog.cmdAccept->isEnabled());
}

TEST_F(StartupWindowLayoutTest, AdministratorProfile) {
    frmUpdateAdminInfo dialog;
    EXPECT_EQ(dialog.size(), twipsSize(5655, 3330));
    // The phone box is narrower than the others to make room for the note beside it: it ends at
    // 2250 + 1875 = 4125 and the note starts at 4170, ending at 5505, within the 5535 where the
    // full-width boxes end.
    ExpectDesignedPlaces(dialog, {{"Shape1", 60, 30, 5535, 2805},
                                  {"lblInstructions", 120, 90, 5415, 855},
                                  {"lblCompany", 120, 1020, 2115, 285},
                                  {"txtCompany", 2250, 990, 3285, 345},
                                  {"lblFamilyName", 120, 1380, 2145, 285},
                                  {"txtPhoneNumber", 2250, 2070, 1875, 345},
                                  {"lblPhoneOptional", 4170, 2100, 1335, 285},
                                  {"txtEMail", 2250, 2430, 3285, 345},
                                  {"cmdUpdate", 1170, 2910, 1515, 345},
                                  {"cmdClose", 3000, 2910, 1515, 345}});
    EXPECT_EQ(dialog.lblEMail->palette().color(QPalette::WindowText), kDarkBlue);
    EXPECT_EQ(dialog.lblInstructions->font().pointSizeF(), 9.75);
    // The note is set apart from the bold or larger label text by italics and a smaller size, 8.25
    // against the 9.75 of the instructions.
    EXPECT_TRUE(dialog.lblPhoneOptional->font().italic());
    EXPECT_EQ(dialog.lblPhoneOptional->font().pointSizeF(), 8.25);
}

} // namespace
