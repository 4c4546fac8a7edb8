// The database settings dialog keeps the places it was drawn with.
#include "support/DesignedPlaces.h"
#include "support/TallyraTest.h"

#include "ui/Twips.h"
#include "schedules/frmConnect.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using frmConnectLayoutTest = TallyraTest;

// Builds the settings dialog without showing it and compares its size, control places, colours and
// font with fixed design values in twips.
TEST_F(frmConnectLayoutTest, DatabaseSettingsMode) {
    frmConnect dialog;
    EXPECT_EQ(dialog.size(), twipsSize(7200, 5415));
    // Each entry gives left, top, width and height. The frame ends at 1920 + 2865 = 4785, above
    // the buttons at 4950.
    ExpectDesignedPlaces(dialog, {{"lblInstructions", 90, 60, 7035, 1815},
                                  {"fraServer_Parameters", 60, 1920, 7095, 2865},
                                  {"cmdConnect", 1800, 4950, 3225, 345},
                                  {"cmdQuit", 5190, 4950, 1365, 345}});
    // The rows lie within the frame, 360 twips apart.
    ExpectDesignedPlaces(dialog, {{"lblIPAddress", 60, 420, 3200, 315},
                                  {"txtIPAddress", 3390, 420, 3645, 315},
                                  {"lblUsername", 60, 780, 3200, 315},
                                  {"txtPassword", 3390, 1140, 3645, 315},
                                  {"lblFolderName", 60, 1500, 3200, 315},
                                  {"txtFolderName", 3390, 1500, 3645, 315}});
    // Qt places a child relative to its parent, so the row positions above only hold while the
    // controls belong to the frame.
    EXPECT_EQ(dialog.txtFolderName->parentWidget()->objectName(), "fraServer_Parameters");
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(dialog.lblPassword->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // pointSizeF gives -1 for a font sized in pixels, so the size must be set in points.
    EXPECT_EQ(dialog.lblInstructions->font().pointSizeF(), 9.75);
}

} // namespace
