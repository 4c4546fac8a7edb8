// The weekday picker: Monday to Friday at every opening, OK only while a box
// is ticked, the shared weekdays mirroring the boxes, and Cancel (or any end
// but OK) clearing all seven.
#include "support/TallyraTest.h"

#include "core/modCommon.h"
#include "schedules/frmSelectWeekdays.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace modCommon;

namespace {

using Week = std::array<qint16, 7>;

// Drives the weekday picker through its boxes, buttons and handlers, and after each step compares
// the shared giSelectedWeekdays with seven expected values, Sunday first. That array outlives each
// dialog, so a test sees whatever the last picker left until Form_Load sets it again. Form_Load
// therefore has to run before any box is clicked, either called directly or by way of Ask.
Week chosen() {
    Week w{};
    for (int i = 0; i < 7; ++i) w[size_t(i)] = giSelectedWeekdays[size_t(i)];
    return w;
}

class WeekdayPickerTest : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        gblnEnglish = -1;
    }
    void click(frmSelectWeekdays& p, int index) {
        p.chkWeekday[size_t(index)]->click();
    }
};

TEST_F(WeekdayPickerTest, OpensOnMondayToFridayEveryTimeAndMirrorsTheBoxes) {
    for (int opening = 0; opening < 2; ++opening) {
        // All seven are set beforehand, so the zeros for Sunday and Saturday can only come from
        // the picker itself.
        giSelectedWeekdays.fill(1);
        frmSelectWeekdays p;
        p.Form_Load();
        EXPECT_EQ(chosen(), (Week{0, 1, 1, 1, 1, 1, 0}));
        EXPECT_TRUE(p.cmdOK->isEnabled());
        EXPECT_EQ(p.windowTitle(), "Specifying weekdays for the schedule");
        EXPECT_EQ(p.lblInstructions->text(), "Select the days of the week that you wish to include in the schedule");
        EXPECT_EQ(p.chkWeekday[0]->text(), "Sunday");
        EXPECT_EQ(p.chkWeekday[0]->objectName(), "chkWeekday(0)");
        // A choice of the first opening does not carry over.
        click(p, 0);
        click(p, 6);
    }
}

TEST_F(WeekdayPickerTest, OkNeedsATickedBox) {
    frmSelectWeekdays p;
    p.Form_Load();
    // Indexes 1 to 5 are the boxes ticked at opening, so these clicks untick them all.
    for (int i = 1; i <= 5; ++i) click(p, i);
    EXPECT_FALSE(p.cmdOK->isEnabled());
    EXPECT_EQ(chosen(), (Week{}));
    // Calling the handler directly gets past the disabled button, which would ignore a click; the
    // handler itself must refuse an empty week.
    p.cmdOK_Click();
    EXPECT_NE(p.result(), QDialog::Accepted);
    click(p, 0);
    click(p, 6);
    EXPECT_TRUE(p.cmdOK->isEnabled());
    EXPECT_EQ(chosen(), (Week{1, 0, 0, 0, 0, 0, 1}));
    p.cmdOK_Click();
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_EQ(chosen(), (Week{1, 0, 0, 0, 0, 0, 1}));
}

TEST_F(WeekdayPickerTest, CancelEscapeAndCloseLeaveSevenZeros) {
    const std::function<void(frmSelectWeekdays&)> ends[] = {
        [](frmSelectWeekdays& p) { p.cmdCancel->click(); },
        [](frmSelectWeekdays& p) { QTest::keyClick(&p, Qt::Key_Escape); },
        [](frmSelectWeekdays& p) { p.close(); },
    };
    for (const auto& end : ends) {
        frmSelectWeekdays p;
        p.Form_Load();
        // QDialog rejects from its close event only while visible, so the close() case needs the
        // window shown.
        p.show();
        // Six days are now set, so the seven zeros cannot be left over from an empty choice.
        p.chkWeekday[6]->click();
        end(p);
        EXPECT_EQ(chosen(), (Week{}));
        EXPECT_NE(p.result(), QDialog::Accepted);
    }
    // Through the prompter: a picker answered by anything but OK.
    prompter.answerModal([](QDialog&) { return int(QDialog::Rejected); });
    // The scripted answer presses no button of the dialog, yet the week must still be cleared.
    frmSelectWeekdays::Ask();
    EXPECT_EQ(chosen(), (Week{}));
    prompter.answerModal([](QDialog& d) {
        static_cast<frmSelectWeekdays&>(d).cmdOK_Click();
        return d.result();
    });
    // No box is touched, so the result is the Monday to Friday default, restored after the zeros
    // of the refusal before.
    frmSelectWeekdays::Ask();
    EXPECT_EQ(chosen(), (Week{0, 1, 1, 1, 1, 1, 0}));
}

TEST_F(WeekdayPickerTest, FrenchCaptions) {
    // Zero selects French; it is set before the dialog is built, replacing the -1 from SetUp.
    gblnEnglish = 0;
    frmSelectWeekdays p;
    p.Form_Load();
    EXPECT_EQ(p.windowTitle(), "Jours à inclure dans l'horaire");
    EXPECT_EQ(p.chkWeekday[6]->text(), "Samedi");
    EXPECT_EQ(p.cmdCancel->text(), "Annuler");
    EXPECT_EQ(p.cmdOK->text(), "OK");
}

} // namespace
