// The wizard's steps, buttons and the rules of its input boxes.
#include "SetUpWizardFixture.h"

#include "core/EndProgram.h"
#include "core/Environment.h"
#include "startup/SetUpWizardInputs.h"
#include "startup/frmChangePassword.h"

#include <QLabel>
#include <QSet>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using namespace wizardinputs;

// Drives the set-up wizard through its own controls, by clicks, typed keys and direct calls of the
// focus-loss handlers, and reads back button states, captions and the messages that prompter
// recorded. The SetUpWizardInputs tests need no window and call the conversion functions alone. In
// the others, load, toLocation and toAdministrator each build a fresh wizard and stop at a known
// step, so references into an earlier wizard must not outlive such a call. A question's answer is
// queued with answerButton before the action that raises it.
class SetUpWizardStepsTest : public SetUpWizardFixture {};

TEST(SetUpWizardInputs, TheFiscalYearRunsFromTheFirstOfTheMonthToTheDayBeforeAYearLater) {
    // The two March starts pin the leap-year rule: the day before 1 March 2024 is 29 February, the
    // day before 1 March 2025 is the 28th. A January start is the case whose end stays in the same
    // calendar year.
    struct Case {
        const char* year;
        const char* month;
        QDate start, end;
        const char* shown;
    } cases[] = {
        {"2005", "4", {2005, 4, 1}, {2006, 3, 31}, "31-Mar-2006"},
        {"2005", "1", {2005, 1, 1}, {2005, 12, 31}, "31-Dec-2005"},
        {"2023", "3", {2023, 3, 1}, {2024, 2, 29}, "29-Feb-2024"},
        {"2024", "3", {2024, 3, 1}, {2025, 2, 28}, "28-Feb-2025"},
    };
    for (const Case& c : cases) {
        const auto span = FiscalYearFrom(c.year, c.month);
        // The span is dereferenced below, so an empty result has to stop the test here.
        ASSERT_TRUE(span) << c.year << "-" << c.month;
        EXPECT_EQ(span->start, dayNumber(c.start));
        EXPECT_EQ(span->end, dayNumber(c.end));
        EXPECT_EQ(FormatDate(span->end), c.shown);
    }
    EXPECT_EQ(FormatDate(dayNumber(QDate(2005, 4, 1))), "01-Apr-2005");
    // Months 0 and 13 lie just outside the range, "05" is a year without its century and "x" is no
    // number. Each must give an empty result instead of a shifted date.
    for (auto [year, month] : {std::pair{"2005", "0"}, {"2005", "13"}, {"05", "4"}, {"2005", "x"}})
        EXPECT_FALSE(FiscalYearFrom(year, month)) << year << "-" << month;
}

TEST(SetUpWizardInputs, EntitlementsConvertWithTheMinutesRoundedToFiveDecimals) {
    EXPECT_FLOAT_EQ(DecimalHours(120, 0), 120.0f);
    EXPECT_FLOAT_EQ(DecimalHours(0, 45), 0.75f);
    EXPECT_FLOAT_EQ(DecimalHours(7, 30), 7.5f);
    // 20 / 60 is 0.333333..., held as 0.33333. The comparison allows only a few units in the last
    // place of a float, so an unrounded third would fail.
    EXPECT_FLOAT_EQ(DecimalHours(0, 20), 0.33333f);
    EXPECT_EQ(DecimalHours(0, 0), 0.0f);
    EXPECT_EQ(LeadingNumber(""), 0);
    // A leading zero must not turn the text into an octal number, in which 8 is no digit. Reading
    // stops at the first character that is not a digit, so "12ab" gives 12, and an empty box
    // counts as 0.
    EXPECT_EQ(LeadingNumber("08"), 8);
    EXPECT_EQ(LeadingNumber("12ab"), 12);
    EXPECT_TRUE(MinutesOutOfRange("60"));
    EXPECT_FALSE(MinutesOutOfRange("59"));
}

TEST_F(SetUpWizardStepsTest, OnlyALanguageCanBeChosenAtFirstAndItsCaptionsFollowEveryStep) {
    load();
    // Until a language is picked there is no road forward, back or out by button, and the captions
    // stay bilingual.
    EXPECT_FALSE(wizard->cmdNext->isEnabled() || wizard->cmdPrevious->isEnabled() || wizard->cmdCancel->isEnabled());
    EXPECT_EQ(wizard->cmdNext->text(), "Next / Suivant");
    EXPECT_EQ(wizard->cmdPrevious->text(), QString::fromUtf8("Previous / Précédent"));
    EXPECT_EQ(wizard->msDatabaseLocation, path("Tallyra.mdb"));
    EXPECT_TRUE(frmSetUpWizard::IsInView(wizard->fraStep1));
    EXPECT_EQ(wizard->cboStartYear->count(), 6);
    EXPECT_EQ(wizard->cboStartYear->itemText(0), "2026");
    EXPECT_EQ(wizard->cboStartMonth->itemText(11), "12");
    // The lists are filled but nothing is preselected, so the user has to supply a year.
    EXPECT_EQ(wizard->cboStartYear->currentText(), QString());

    wizard->optEnglish->click();
    EXPECT_EQ(wizard->cmdCancel->text(), "Cancel");
    next();
    EXPECT_EQ(wizard->lblTitle[1]->text(), "INITIAL CONFIGURATION");
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    EXPECT_FALSE(wizard->optNewSQLDatabase->isEnabled() || wizard->optExistingSQLDatabase->isEnabled());
    // Returning to the first step brings the bilingual captions back although English was chosen,
    // because the language can still be changed there.
    wizard->cmdPrevious->click();
    EXPECT_FALSE(wizard->cmdPrevious->isEnabled());
    EXPECT_EQ(wizard->cmdPrevious->text(), QString::fromUtf8("Previous / Précédent"));
    wizard->optFrench->click();
    next();
    EXPECT_EQ(wizard->lblTitle[1]->text(), "CONFIGURATION INITIALE");
    EXPECT_EQ(wizard->cmdNext->text(), "Suivant");
    wizard->optExistingAccessDatabase->click();
    next();
    // With an existing database the location step is the last one, so Next turns into the finish
    // button. Choosing a new database instead must turn it back, as the checks further down show.
    EXPECT_EQ(wizard->cmdNext->text(), "TERMINER");
    EXPECT_EQ(wizard->lblStep3_Description->text(), QString::fromUtf8("SPÉCIFIER OÙ LA Banque de données RÉSIDE"));
    wizard->cmdPrevious->click();
    wizard->optNewAccessDatabase->click();
    next();
    EXPECT_EQ(wizard->cmdNext->text(), "Suivant");
    EXPECT_EQ(wizard->cmdRelocateDatabase->text(), "Relocaliser la banque de données");
    EXPECT_EQ(wizard->lblDatabasePath->text(), path("Tallyra.mdb"));
}

// Every step's picture is drawn, not an empty bordered square.
TEST_F(SetUpWizardStepsTest, EveryStepShowsItsPicture) {
    load();
    for (QLabel* image : wizard->imgStep) {
        SCOPED_TRACE(image->objectName().toStdString());
        const QImage drawn = image->pixmap().toImage();
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn.size(), image->size());
        QSet<QRgb> colours;
        // Every fourth pixel in both directions is enough to tell a drawing from a plain square: a
        // blank with a border would yield about two colours, and at least four are asked for.
        for (int y = 0; y < drawn.height(); y += 4)
            for (int x = 0; x < drawn.width(); x += 4) colours.insert(drawn.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << "a drawing, not a blank";
    }
}

TEST_F(SetUpWizardStepsTest, ANewDatabaseWalksEveryStepAndTheTermsMustBeAccepted) {
    toLocation(true, false);
    const std::vector<QFrame*> frames = {wizard->fraStep1, wizard->fraStep2, wizard->fraStep3,
                                         wizard->fraTermsAndConditions, wizard->fraStep4, wizard->fraStep5,
                                         wizard->fraStep6};
    // Compares each frame with the expected one, so it fails both when the wanted step is out of
    // view and when a second step is still showing.
    auto onlyInView = [&](QFrame* f) {
        for (QFrame* other : frames)
            if (frmSetUpWizard::IsInView(other) != (other == f)) return false;
        return true;
    };
    EXPECT_TRUE(onlyInView(wizard->fraStep3));
    next();
    EXPECT_TRUE(onlyInView(wizard->fraTermsAndConditions));
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    EXPECT_TRUE(wizard->txtTermsAndConditions->isReadOnly());
    wizard->optAccept->click();
    next();
    EXPECT_TRUE(onlyInView(wizard->fraStep4));
    // Going back keeps the acceptance, so Next is usable at once. Refusing withdraws it again.
    wizard->cmdPrevious->click();
    EXPECT_TRUE(wizard->optAccept->isChecked() && wizard->cmdNext->isEnabled());
    wizard->optRefuse->click();
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    wizard->optAccept->click();
    next();
    EXPECT_FALSE(wizard->cmdNext->isEnabled());

    // Fiscal year: typing computes nothing; leaving the box does.
    wizard->txtFiscalYearName->setText("FY");
    // Leaving the month while the year is still empty is an unfinished entry, not an error, so no
    // message may appear.
    wizard->cboStartMonth->setEditText("4");
    wizard->StartDate_LostFocus(wizard->cboStartMonth);
    EXPECT_TRUE(prompter.messages.empty());
    wizard->cboStartYear->setEditText("2026");
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    // Start year 2026 and month 4 give 1 April 2026 to 31 March 2027. Only now are both the name
    // and a computed date present, which is what Next waits for.
    wizard->StartDate_LostFocus(wizard->cboStartYear);
    EXPECT_TRUE(wizard->cmdNext->isEnabled());
    EXPECT_EQ(wizard->lblEndDate_Display->text(), "31-Mar-2027");
    wizard->txtFiscalYearName->setText(" \t ");  // blanks are no name
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    wizard->txtFiscalYearName->setText("FY");
    EXPECT_TRUE(wizard->cmdNext->isEnabled());
    // A rejected date must also wipe the earlier result: start date back to 0, end date emptied
    // and Next disabled. Otherwise the April 2026 span could be carried on under a month of 13.
    wizard->cboStartMonth->setEditText("13");
    wizard->StartDate_LostFocus(wizard->cboStartMonth);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "ERROR!");
    EXPECT_EQ(prompter.messages[0].text, "The date you just specified for the beginning of the fiscal year is invalid!");
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    EXPECT_EQ(wizard->mlStartDate, 0);
    EXPECT_EQ(wizard->lblEndDate_Display->text(), QString());
    wizard->cboStartMonth->setEditText("1");
    wizard->StartDate_LostFocus(wizard->cboStartMonth);
    next();
    EXPECT_TRUE(onlyInView(wizard->fraStep5));
    EXPECT_EQ(wizard->categories[2].name->text(), "Personal time");
    // The categories arrive with default names but no entitlement chosen, so the step cannot be
    // passed untouched.
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
}

TEST_F(SetUpWizardStepsTest, TheThreeEntitlementChoicesOfACategoryExcludeOneAnother) {
    toAdministrator();
    wizard->cmdPrevious->click();
    EXPECT_EQ(wizard->cmdNext->text(), "Next");
    auto& c = wizard->categories[0];
    // 7:30 with carry-over; ticking "varies" empties the time and keeps carry-over usable.
    ASSERT_TRUE(c.carryOver->isChecked());
    // Choosing "varies" also unticks carry-over but leaves it available, whereas "no entitlement"
    // further down disables it as well, there being nothing to carry over.
    c.varies->click();
    EXPECT_EQ(c.hours->text(), QString());
    EXPECT_EQ(c.minutes->text(), QString());
    EXPECT_TRUE(c.varies->isChecked());
    EXPECT_FALSE(c.noEntitlement->isChecked());
    EXPECT_TRUE(c.carryOver->isEnabled());
    EXPECT_FALSE(c.carryOver->isChecked());
    c.carryOver->click();
    c.noEntitlement->click();
    EXPECT_FALSE(c.varies->isChecked());
    EXPECT_FALSE(c.carryOver->isEnabled() || c.carryOver->isChecked());
    EXPECT_TRUE(wizard->cmdNext->isEnabled());
    // Typing a time is itself a choice: it unticks "no entitlement" and makes carry-over available
    // again.
    c.hours->setText("8");
    EXPECT_FALSE(c.noEntitlement->isChecked());
    EXPECT_TRUE(c.carryOver->isEnabled());
    c.hours->setText("0");
    // 75 minutes are emptied on leaving the box, not while typing. What remains is 0 hours and no
    // minutes, which is no entitlement, so Next is disabled until 0:05 is entered.
    c.minutes->setText("75");
    wizard->Minutes_LostFocus(0);
    EXPECT_EQ(c.minutes->text(), QString());
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    c.minutes->setText("5");
    EXPECT_TRUE(wizard->cmdNext->isEnabled());
    // Emptied names come back only when the step is shown again.
    c.name->clear();
    next();
    wizard->cmdPrevious->click();
    EXPECT_EQ(c.name->text(), "Vacation");
}

TEST_F(SetUpWizardStepsTest, TheAdministratorNeedsNamesAndAPasswordHeldInUpperCase) {
    toAdministrator();
    EXPECT_EQ(wizard->txtAdminPassword->text(), "S3CRET");
    EXPECT_EQ(wizard->txtAdminUsername->text(), "ADMIN");
    EXPECT_FALSE(wizard->txtAdminUsername->isEnabled());
    // Blanks count as text until the box is left. The focus-loss handler then trims them to
    // nothing, as it turned " s3cret " into "S3CRET" above, and Next follows.
    wizard->txtAdminPassword->setText("   ");
    EXPECT_TRUE(wizard->cmdNext->isEnabled());
    wizard->txtAdminPassword_LostFocus();
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    wizard->txtAdminPassword->setText("x");
    wizard->txtAdminFirstName->setText(" ");
    EXPECT_TRUE(wizard->cmdNext->isEnabled());
    wizard->txtAdminFirstName->clear();
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
}

TEST_F(SetUpWizardStepsTest, EachBoxFiltersWhatIsTyped) {
    toAdministrator();
    // The filters differ by box: a category name turns an apostrophe into a backtick and drops the
    // comma, while a first name keeps its apostrophe. The password drops blanks and the
    // exclamation mark but keeps the comma.
    struct Case {
        QWidget* box;
        const char* typed;
        const char* kept;
    } cases[] = {
        {wizard->categories[1].hours, "1a2-", "12"},
        {wizard->categories[1].minutes, "x4", "4"},
        {wizard->cboStartMonth, "1b", "1"},
        {wizard->categories[1].name, "O'Neil, Jr", "O`Neil Jr"},
        {wizard->txtAdminPhoneNumber, "555-12a3", "555-123"},
        {wizard->txtAdminPassword, "ab c!d,e", "abcd,e"},
        {wizard->txtAdminFirstName, "J'o!", "J'o!"},
    };
    for (const Case& c : cases) {
        QLineEdit* line = qobject_cast<QLineEdit*>(c.box);
        // A combo box is no line edit, so the first cast gives null for it and its inner edit box
        // is used.
        if (auto* combo = qobject_cast<QComboBox*>(c.box)) line = combo->lineEdit();
        line->clear();
        // Key events are needed because the filters act on typing; setText can put blanks into the
        // password box that typing would drop.
        QTest::keyClicks(line, c.typed);
        EXPECT_EQ(line->text(), c.kept) << c.typed;
    }
}

TEST_F(SetUpWizardStepsTest, TheAdministratorsBoxesTakeNoMoreThanThePlacesThatKeepAndCheckThem) {
    toAdministrator();
    struct Case {
        QLineEdit* box;
        int limit;
    } cases[] = {{wizard->txtAdminFamilyName, 35}, {wizard->txtAdminFirstName, 35},
                 {wizard->txtAdminPhoneNumber, 20}, {wizard->txtAdminPassword, 15}};
    for (const Case& c : cases) {
        c.box->clear();
        // One character more than the limit, and a digit because all four boxes accept it. A
        // shorter result would point to a filter and not to the limit.
        QTest::keyClicks(c.box, QString(c.limit + 1, QLatin1Char('7')));
        EXPECT_EQ(c.box->text().size(), c.limit) << c.box->objectName().toStdString();
    }
    // Whatever the wizard takes as a password can be typed where it is
    // changed.
    wizard->txtAdminPassword->clear();
    // The blank and the exclamation mark are dropped, and what is left still exceeds 15
    // characters, so both filter and limit are at work.
    QTest::keyClicks(wizard->txtAdminPassword, "a-b.c,d`e f!ghijklmnopq");
    wizard->txtAdminPassword_LostFocus();
    const QString stored = wizard->txtAdminPassword->text();
    EXPECT_EQ(stored.size(), 15);
    frmChangePassword change;
    // The stored password is retyped as a user would do it. A stricter filter or a shorter limit
    // in that window would lose characters and lock the user out of changing it.
    QTest::keyClicks(change.txtOldPassword, stored);
    EXPECT_EQ(change.txtOldPassword->text(), stored);
}

TEST_F(SetUpWizardStepsTest, StepsOutOfViewTakeNoFocus) {
    load();
    auto expectOnly = [&](QFrame* shown) {
        for (QFrame* step : {wizard->fraStep1, wizard->fraStep2, wizard->fraStep3, wizard->fraTermsAndConditions,
                             wizard->fraStep4, wizard->fraStep5, wizard->fraStep6}) {
            EXPECT_EQ(step->isVisibleTo(wizard.get()), step == shown) << step->objectName().toStdString();
            // What Tab walks through: no control of a hidden step.
            if (step != shown) {
                for (QWidget* control : step->findChildren<QWidget*>()) {
                    // The bitwise test binds tighter than the logical one, so this reads as
                    // visible and reachable by Tab.
                    EXPECT_FALSE(control->isVisibleTo(wizard.get()) && control->focusPolicy() & Qt::TabFocus)
                        << control->objectName().toStdString();
                }
            }
        }
    };
    expectOnly(wizard->fraStep1);
    toAdministrator();
    expectOnly(wizard->fraStep6);
    wizard->cmdPrevious->click();
    expectOnly(wizard->fraStep5);
}

TEST_F(SetUpWizardStepsTest, APickFromEitherDateListCountsAtOnce) {
    toAdministrator();
    wizard->cmdPrevious->click();
    wizard->cmdPrevious->click();
    // Emptying the year takes effect at once, without leaving the box, so no outdated end date
    // stays on show.
    wizard->cboStartYear->setEditText(QString());
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    EXPECT_TRUE(wizard->lblEndDate_Display->text().isEmpty());
    // The user picks the year in the list: the end date follows without
    // leaving the box.
    wizard->cboStartYear->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // has to emit it itself.
    emit wizard->cboStartYear->activated(1);
    EXPECT_FALSE(wizard->lblEndDate_Display->text().isEmpty());
    EXPECT_TRUE(wizard->cmdNext->isEnabled());
}

TEST_F(SetUpWizardStepsTest, EscapeOrClosingTakesTheCancelRoadOnEveryStep) {
    load();
    // Before a language is chosen, Cancel is disabled but Escape still asks.
    prompter.answerButton(2);
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].buttonSet == 4 || prompter.messages[0].buttonSet == 9);
    EXPECT_TRUE(wizard->isVisible());
    // Builds a new wizard in place of the first. The count of two messages below also shows that
    // the walk itself and the replacement asked nothing.
    toAdministrator();
    prompter.answerButton(2);
    wizard->close();
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(wizard->isVisible());
    prompter.answerButton(1);
    // Answering Yes ends the program, which the tests see as a ProgramEnded exception; answering
    // No above left the window open.
    EXPECT_THROW(wizard->close(), ProgramEnded);
}

TEST_F(SetUpWizardStepsTest, InformationButtonsAndCancel) {
    toLocation(false, false);
    wizard->cmdPrevious->click();
    wizard->cmdInfo_NewSQL->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "TALLYRA  -  Configuration initiale");
    EXPECT_EQ(prompter.messages[0].picture, 2);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(QString::fromUtf8("Sélectionnez cette option si vous installez")));

    prompter.answerButton(2);
    wizard->cmdCancel->click();
    EXPECT_EQ(prompter.messages[1].title, "ATTENTION:");
    EXPECT_EQ(prompter.messages[1].buttonSet, 9);
    prompter.answerButton(1);
    EXPECT_THROW(wizard->cmdCancel->click(), ProgramEnded);
    // Cancelling leaves the installed database in place and writes no Configuration row, so the
    // set-up can be started again.
    EXPECT_TRUE(QFile::exists(path("Tallyra.mdb")));
    EXPECT_TRUE(configRows().isEmpty());
}

} // namespace
