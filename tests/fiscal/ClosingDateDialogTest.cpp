// The closing date dialog: the days it offers, the typing it undoes, and
// what OK and Cancel answer in the main window's reply member.
#include "core/modCommon.h"
#include "fiscal/CreationTexts.h"
#include "fiscal/frmGetFYClosingDate.h"
#include "support/TallyraTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

using namespace modCommon;

// Drives the closing date dialog without showing it modally: SetUp fills in the proposed date and
// the fiscal year, then calls Form_Load, which builds the list and the captions from them. The
// tests then type, pick or click through the dialog's own widgets and read the outcome from reply,
// the dialog's result and its fields. The fields are cleared once the dialog closes, so the answer
// outlives it only in reply.
class ClosingDateDialogTest : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        gblnEnglish = -1;
        dialog = std::make_unique<frmGetFYClosingDate>(reply);
        dialog->mlClosingDate = kYearEnd + 1;
        dialog->msFiscalYear = QStringLiteral("2026");
        dialog->Form_Load();
    }
    QComboBox& box() { return *dialog->cboScheduledClosingDate; }
    void type(const QString& text) { QTest::keyClicks(box().lineEdit(), text); }

    // A day serial, so adding 1 gives the next day: kYearEnd + 1 is 1 January 2027.
    static constexpr qint32 kYearEnd = 46387;  // Thu 31-Dec-2026
    // Declared before dialog, so it is destroyed after it; 0 stands for no answer.
    qint32 reply = 0;
    std::unique_ptr<frmGetFYClosingDate> dialog;
};

TEST_F(ClosingDateDialogTest, OffersTheNinetyTwoDaysAfterTheYearsEndInOrder) {
    // Item i is day kYearEnd + 1 + i, so index 91 is kYearEnd + 92, 2 April 2027.
    ASSERT_EQ(box().count(), 92);
    for (int i = 0; i < box().count(); ++i) {
        EXPECT_EQ(box().itemData(i).toInt(), kYearEnd + 1 + i);
        EXPECT_EQ(box().itemText(i), fiscal::DisplayDate(kYearEnd + 1 + i));
    }
    EXPECT_EQ(box().currentText(), fiscal::DisplayDate(kYearEnd + 1));
    EXPECT_EQ(dialog->msPreviousSelection, box().currentText());
    EXPECT_EQ(dialog->lblScheduledClosingDate->text(), "Scheduled closing date for fiscal year 2026:");
    EXPECT_TRUE(dialog->lblInstructions->text().startsWith(
        "Please specify the date you intend to close fiscal year 2026. That date"));
}

TEST_F(ClosingDateDialogTest, TypedTextIsUndoneAtOnceAndOkWithoutAPickAnswersTheDayAfterTheEnd) {
    // This day is among those offered, yet typing it does not choose it.
    type("2027-02-01");
    EXPECT_EQ(box().currentText(), fiscal::DisplayDate(kYearEnd + 1));
    EXPECT_EQ(dialog->mlClosingDate, kYearEnd + 1);
    dialog->cmdOK->click();
    EXPECT_EQ(reply, kYearEnd + 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->mlClosingDate, 0);
    EXPECT_TRUE(dialog->msFiscalYear.isEmpty());
    EXPECT_TRUE(dialog->msPreviousSelection.isEmpty());
}

TEST_F(ClosingDateDialogTest, TypingAfterAPickShowsThePickedDayAgain) {
    box().setCurrentIndex(9);
    // setCurrentIndex emits no activated signal as a user's pick does, so the handler is called
    // directly. Index 9 is kYearEnd + 10, 10 January 2027.
    dialog->cboScheduledClosingDate_Click(9);
    type("x");
    EXPECT_EQ(box().currentText(), fiscal::DisplayDate(kYearEnd + 10));
    dialog->cmdOK->click();
    EXPECT_EQ(reply, kYearEnd + 10);
}

TEST_F(ClosingDateDialogTest, CancelAsksAndOnlyAYesClosesWithoutAnAnswer) {
    // Queued before the click, because the question is answered while click() runs.
    prompter.answerButton(2);  // No: the dialog stays
    dialog->cmdCancel->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "CONFIRM:");
    EXPECT_EQ(prompter.messages[0].text, "Do you really want to cancel the closing of fiscal year 2026?");
    EXPECT_EQ(dialog->result(), 0);
    // QDialog::Rejected is 0 as well, so the date still held is what tells a dialog that stayed
    // from a cancelled one.
    EXPECT_EQ(dialog->mlClosingDate, kYearEnd + 1);

    prompter.answerButton(1);
    dialog->cmdCancel->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(reply, 0);
    EXPECT_EQ(dialog->mlClosingDate, 0);
    EXPECT_TRUE(dialog->msFiscalYear.isEmpty());
}

TEST_F(ClosingDateDialogTest, FrenchCaptions) {
    gblnEnglish = 0;
    // The fixture's dialog was already loaded in English, so a second one is built after the
    // switch.
    frmGetFYClosingDate french(reply);
    french.msFiscalYear = QStringLiteral("2026");
    french.mlClosingDate = kYearEnd + 1;
    french.Form_Load();
    EXPECT_EQ(french.windowTitle(), "Date de fermeture d'année fiscale");
    EXPECT_EQ(french.lblScheduledClosingDate->text(), "Date prévue pour la fermeture de l'année fiscale 2026:");
    EXPECT_EQ(french.cmdCancel->text(), "Annuler");
}
