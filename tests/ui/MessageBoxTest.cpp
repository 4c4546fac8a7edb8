/*
 * Checks the message box from its arguments to the global registers that hold its answer, and then
 * the placing of its buttons. A test queues an answer on a scripted prompter, calls ShowMessageBox
 * or ShowMessage, and reads the recorded request and globals such as giMessageResult. The answer
 * must be queued first, because the registers are already filled when the call returns. These
 * globals outlive a call, so some tests check what a later or nested box leaves in them. The
 * layout tests need no prompter: they turn captions into widths and widths into places, in twips.
 */
#include "ui/MessageBox.h"
#include "core/modCommon.h"
#include "support/TallyraTest.h"

#include "support/CoreTestHelpers.h"

using namespace modCommon;

namespace {

// One box to show and the answers expected from it. The number of codes is also the expected
// number of visible buttons; callerCaptions stays empty for the sets that bring their own
// captions.
struct Press {
    int set;
    std::vector<const char*> callerCaptions;
    std::vector<int> codes;  // the answer of each visible button, in order
};

// A known caption, English or French, gives its fixed code wherever it stands: "Annuler" is 2 even
// as second button. Other captions give 7 plus their position, so "Three" in third place is 10.
// Case matters, as "ok" in third place is also 10 and not 1. Other tests pick rows by index, so a
// new row belongs at the end.
const Press kAnswerTable[] = {
    {0, {}, {1}},
    {1, {}, {1, 2}},
    {2, {}, {3, 4, 5}},
    {3, {}, {6, 7, 2}},
    {4, {}, {6, 7}},
    {5, {}, {4, 2}},
    {6, {}, {1, 2}},
    {7, {}, {3, 4, 5}},
    {8, {}, {6, 7, 2}},
    {9, {}, {6, 7}},
    {10, {}, {4, 2}},
    {11, {"OK"}, {1}},
    {11, {"Continue"}, {8}},
    {12, {"Microsoft Access", "SQL Server"}, {8, 9}},
    {12, {"Oui", "Non"}, {6, 7}},
    {13, {"Open tutorial", "Open organizations creation program", "Cancel"}, {8, 9, 2}},
    {13, {"Abort", "Réessayer", "Ignorer"}, {3, 4, 5}},
    {14, {"One", "Annuler", "Three", "Four"}, {8, 2, 10, 11}},
    {14, {"Yes", "No", "ok", "Interrompre"}, {6, 7, 10, 3}},
};

void show(const Press& p, int picture = 0) {
    QString caption[4];
    // There is room for four captions at most; those not given stay null strings.
    for (size_t i = 0; i < p.callerCaptions.size(); ++i) caption[i] = QString::fromUtf8(p.callerCaptions[i]);
    gsMessageTitle = QStringLiteral("CONFIRM:");
    gsMessageText = QStringLiteral("Go on?");
    ShowMessageBox(gsMessageText, gsMessageTitle, p.set, picture, caption[0], caption[1], caption[2], caption[3]);
}

} // namespace

class MessageBoxTest : public TallyraTest {};

TEST_F(MessageBoxTest, AnswerFollowsThePressedButtonsCaption) {
    for (const Press& p : kAnswerTable) {
        for (size_t button = 1; button <= p.codes.size(); ++button) {
            prompter.answerButton(int(button));
            show(p);
            EXPECT_EQ(giMessageResult, p.codes[button - 1]) << "set " << p.set << " button " << button;
            EXPECT_EQ(giMessageButtonCount, int(p.codes.size())) << "set " << p.set;
        }
        // Closing the box must give 2 even for sets where no button has that code, such as set 0
        // with its single OK.
        prompter.answerClose();
        show(p);
        EXPECT_EQ(giMessageResult, 2) << "set " << p.set << " closed";
    }
}

TEST_F(MessageBoxTest, TheBoxIsAskedWithTitleTextSetAndPicture) {
    const struct {
        int picture;
        int shown;
        const char* name;
    } pictures[] = {{0, 0, "Warning"},   {3, 3, "Congratulating"}, {6, 6, "AlternatePicture"},
                    {7, 7, "Sad"},       {12, 0, "Warning"},       {-1, 0, "Warning"}};
    // Picture numbers 12 and -1 are not known ones and must fall back to 0, "Warning", both in the
    // request and in the global name.
    for (const auto& pic : pictures) {
        prompter.messages.clear();
        show(kAnswerTable[8], pic.picture);
        ASSERT_EQ(prompter.messages.size(), 1u);
        const ui::MessageBoxRequest& r = prompter.messages[0];
        EXPECT_EQ(r.title, QStringLiteral("CONFIRM:"));
        EXPECT_EQ(r.text, QStringLiteral("Go on?"));
        EXPECT_EQ(r.buttonSet, 8);
        EXPECT_EQ(r.captions, (QStringList{"Oui", "Non", "Annuler"}));
        EXPECT_EQ(r.picture, pic.shown) << pic.picture;
        EXPECT_EQ(gsMessagePicture, QString::fromUtf8(pic.name));
    }
}

TEST_F(MessageBoxTest, AnUnknownButtonSetStillGivesAButtonToCloseTheBox) {
    for (int set : {15, -1}) {
        prompter.messages.clear();
        gsMessageTitle = QStringLiteral("NOTE:");
        ShowMessageBox(QStringLiteral("Saved."), gsMessageTitle, set, 3);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].captions, QStringList{"OK"}) << set;
        EXPECT_EQ(giMessageResult, 1) << set;
    }
}

TEST_F(MessageBoxTest, FixedSetsClearHiddenCaptionsWhileCallerSetsLeaveThem) {
    show(kAnswerTable[17]);  // set 14: four captions
    // Set 12 has two buttons, so it replaces the first two captions and "Three" survives from the
    // box before. Set 3 then writes its own third caption and empties the fourth, which it does
    // not use.
    show(kAnswerTable[13]);  // set 12: two captions
    EXPECT_EQ(gsButtonCaption1, QStringLiteral("Microsoft Access"));
    EXPECT_EQ(gsButtonCaption3, QStringLiteral("Three"));
    show(kAnswerTable[3]);  // set 3
    EXPECT_EQ(gsButtonCaption3, QStringLiteral("Cancel"));
    EXPECT_EQ(gsButtonCaption4, QString());
}

TEST_F(MessageBoxTest, InputLineAndStopAskingComeBackInTheirRegisters) {
    prompter.answerButton(1, QStringLiteral("Left early"));
    QString title = QStringLiteral("REASON:");
    ShowMessageBox(QStringLiteral("Why?"), title, 1, 1, {}, {}, {}, {}, -1);
    EXPECT_EQ(gblnMessageInputLine, -1);
    EXPECT_TRUE(prompter.messages.back().inputLine);
    EXPECT_EQ(gsMessageInput, QStringLiteral("Left early"));

    // ShowMessage takes the title first and the text second, the reverse of ShowMessageBox. It
    // asks for no input line, so the flag and the text left by the previous box must both be
    // reset.
    ShowMessage(QStringLiteral("NOTE:"), QStringLiteral("Done"), 0, 1);
    EXPECT_EQ(gblnMessageInputLine, 0);
    EXPECT_FALSE(prompter.messages.back().inputLine);
    EXPECT_EQ(gsMessageInput, QString());

    gblnShowStopAsking = -1;
    // The third argument ticks the stop-asking box. Button 2 of set 9 is the French No, so the
    // call itself returns 7, and the tick arrives as -1, the value these flags use for true.
    prompter.answerButton(2, {}, true);
    EXPECT_EQ(ShowMessage(QStringLiteral("CONFIRMER:"), QStringLiteral("Voir le tutoriel?"), 9, 2), 7);
    EXPECT_TRUE(prompter.messages.back().showStopAsking);
    EXPECT_EQ(gblnStopAsking, -1);
}

// A box shown while another waits (another window's timer) answers its own
// caller, and the first box still answers from its own captions.
TEST_F(MessageBoxTest, ABoxShownWhileAnotherIsOpenLeavesTheFirstOnesAnswer) {
    class NestingPrompter : public ui::ScriptedPrompter {
    public:
        int innerResult = -1;
        ui::MessageBoxAnswer messageBox(const ui::MessageBoxRequest& request) override {
            // Must be read before the base class call, which records the request and makes the
            // list non-empty. The nested call then finds it filled, so it does not open a third
            // box.
            const bool outer = messages.empty();
            auto answer = ScriptedPrompter::messageBox(request);
            if (outer) {
                gsMessageTitle = QStringLiteral("NEW REQUESTS:");
                gsMessageText = QStringLiteral("Approve now?");
                ShowMessageBox(gsMessageText, gsMessageTitle, 14, 2, "Later", "Now", "Never", "Cancel", -1);
                innerResult = giMessageResult;
            }
            return answer;
        }
    } nesting;
    // Answers are used in the order queued: the outer box takes button 2 before the inner one
    // opens and takes button 3.
    nesting.answerButton(2, QStringLiteral("outer text")).answerButton(3, QStringLiteral("inner text"));
    ui::setPrompter(&nesting);

    gsMessageTitle = QStringLiteral("CONFIRM:");
    gsMessageText = QStringLiteral("Delete?");
    ShowMessageBox(gsMessageText, gsMessageTitle, 4, 0, {}, {}, {}, {}, -1);

    EXPECT_EQ(nesting.innerResult, 10);
    // Judged by the inner box's captions, button 2 would be "Now" and give 9. The checks below
    // make sure that the title, text, button set, captions and count are the first box's again.
    EXPECT_EQ(giMessageResult, 7) << "the first box's \"No\", not the second box's second caption";
    EXPECT_EQ(gsMessageInput, QStringLiteral("outer text"));
    EXPECT_EQ(gsMessageTitle, QStringLiteral("CONFIRM:"));
    EXPECT_EQ(gsMessageText, QStringLiteral("Delete?"));
    EXPECT_EQ(giMessageButtons, 4);
    EXPECT_EQ(gsButtonCaption1, QStringLiteral("Yes"));
    EXPECT_EQ(gsButtonCaption3, QString());
    EXPECT_EQ(giMessageButtonCount, 2);
}

TEST(MessageBoxLayout, ButtonsAreCentredOrKeepTheirDesignedPlaces) {
    const struct {
        int set;
        QStringList captions;
        std::vector<ButtonPlace> places;
    } cases[] = {
        {0, {"OK"}, {{3525, 1635}}},
        {4, {"Yes", "No"}, {{2632, 1635}, {4417, 1635}}},
        {3, {"Yes", "No", "Cancel"}, {{1740, 1635}, {3525, 1635}, {5310, 1635}}},
        {12, {"Microsoft Access", "SQL Server"}, {{2642, 2000}, {4792, 1250}}},
        {13, {"Seven.1", "Seven.2", "Seven.3"}, {{2932, 840}, {3922, 840}, {4912, 840}}},
        {11, {"Continue"}, {{3842, 1000}}},
        {14, {"A", "Bb", "Ccc", "Fifteen letters"}, {{765, 120}, {2520, 240}, {4275, 360}, {6030, 1800}}},
        // 10200 twips of captions: narrowed in proportion into the window, 120 from each edge.
        {13, {"SMTP server set in tallyra.ini", "This computer's mail command", "Do not specify at this time"},
         {{120, 2874}, {3144, 2683}, {5977, 2587}}},
    };
    // Centred buttons stand 150 apart in a window 8685 wide: two of 1635 take 3420, leaving (8685
    // - 3420) / 2 = 2632.5, rounded to 2632. Set 14 keeps fixed left edges 1755 apart whatever the
    // widths. In the narrowed case 8685 - 240 - 300 = 8145 is left for captions, so 3600 becomes
    // 3600 * 8145 / 10200 = 2874, cut down and not rounded, which keeps the row within the edges.
    for (const auto& c : cases)
        EXPECT_EQ(PositionMessageBoxButtons(MessageButtonWidths(c.set, c.captions)), c.places) << "set " << c.set;
}

TEST(MessageBoxLayout, HalvesRoundToTheEvenTwip) {
    // (8685 - 840 - 840 - 150) / 2 = 3427.5 gives 3428
    EXPECT_EQ(PositionMessageBoxButtons({840, 840})[0].left, 3428);
    EXPECT_EQ(PositionMessageBoxButtons({843})[0].left, 3921);  // 3921 from 3921.0
    // The second argument replaces the window width of 8685. The halves in this test go up to an
    // even number; those that go down, such as 3842.5 to 3842, are in the test above, so both are
    // needed to tell this rule from plain rounding up.
    EXPECT_EQ(PositionMessageBoxButtons({1000}, 8686)[0].left, 3843);
    EXPECT_EQ(PositionMessageBoxButtons({1000}, 8687)[0].left, 3844);  // 3843.5 -> 3844
}
