// The closing wizard as the administrator drives it: its steps, its two
// lists and their ticks, Cancel, the abort of a next year without its
// time-bank categories, and FINISH.
#include "CreationFixture.h"

#include "core/modCommon.h"
#include "fiscal/CloseCommand.h"
#include "fiscal/frmCloseFiscalYear.h"
#include "main/MainWindowHooks.h"
#include "main/frmMain.h"
#include "support/CommitRelay.h"
#include "support/PdfWords.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace modCommon;

namespace {

QStringList tickedTexts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
    return out;
}

} // namespace

class CloseWizardTest : public ClosingYearTest {
protected:
    void SetUp() override {
        ClosingYearTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        untouched = written();
        open();
    }
    void TearDown() override {
        wizard.reset();
        ClosingYearTest::TearDown();
    }
    void open() {
        wizard = std::make_unique<frmCloseFiscalYear>();
        wizard->msFiscalYear = QStringLiteral("2026");
        wizard->miFiscalYear = qint16(id["year"]);
        wizard->mlFiscalYearEndDate = day(2026, 12, 31);
        ASSERT_TRUE(wizard->Form_Load());
        wizard->show();
    }
    void timeBankRecord(const char* employee, qint32 category, double hours) {
        insert("Attendance", {{"FiscalYear", id["year"]}, {"EmployeeID", id[employee]}, {"CategoryID", category},
                              {"RecordDate", day(2026, 3, 2)}, {"Duration", hours}, {"TotalDuration", hours},
                              {"TimeMultiplicator", 1}, {"EnteredBy", "MARY"}});
    }
    qint32 nextCategory(const char* systemName) const {
        return onMain("SELECT RecordID FROM Categories WHERE FiscalYear = ? AND SystemName = ?", {next, systemName})
            .toInt();
    }
    double carried() const {
        return onMain("SELECT SUM(CarriedOver) FROM Entitlements WHERE FiscalYear = ?", {next}).toDouble();
    }
    // What a closing writes, in one text: carried amounts, next-year
    // records and the stamp.
    QString written() const {
        return QString::number(carried()) + "|" +
               onMain("SELECT COUNT(*) FROM Attendance WHERE FiscalYear = ?", {next}).toString() + "|" +
               onMain("SELECT ClosedBy FROM FiscalYears WHERE RecordID = ?", {id.at("year")}).toString() + "@" +
               onMain("SELECT ClosedDate FROM FiscalYears WHERE RecordID = ?", {id.at("year")}).toString();
    }
    void expectCleared() const {
        EXPECT_EQ(wizard->miStep, 0);
        EXPECT_TRUE(wizard->msFiscalYear.isEmpty());
        EXPECT_EQ(wizard->miFiscalYear, 0);
        EXPECT_EQ(wizard->mlFiscalYearEndDate, 0);
        EXPECT_EQ(wizard->mblnAbortWizard, 0);
        EXPECT_EQ(wizard->mlTimeAccumulatedCategory, 0);
        EXPECT_EQ(wizard->mlTimeBorrowedCategory, 0);
        EXPECT_EQ(wizard->lstEntitlements->count(), 0);
        EXPECT_EQ(wizard->lstTimeBanks->count(), 0);
    }

    // The closing from the main window's menu, its COMMIT cut as `cut`
    // says, then FINISH again (its messages `titlesAgain`).
    void finishTwiceFromTheMenu(CommitRelay::Cut cut, const QStringList& titlesAgain, bool untickedSince = false);

    std::unique_ptr<frmCloseFiscalYear> wizard;
    QString untouched;  // written() before any closing
};

TEST_P(CloseWizardTest, StepsMoveBothWaysAndListsAreLoadedOnlyWhileEmpty) {
    struct Move {
        const char* action;  // "next", "previous", or a change made before the next move
        int step;
        bool previousEnabled;
        bool printShown;
        const char* nextCaption;
        int entitlementItems;
        int timeBankItems;
    };
    // The fixture's year has entitlement balances but no time-bank record:
    // the time-bank list comes out empty until one is entered.
    const int balances = 4;
    const Move moves[] = {
        {"next", 2, true, false, "Next", balances, 0},
        {"untick first entitlement", 2, true, false, "Next", balances, 0},
        {"previous", 1, false, false, "Next", balances, 0},
        {"next", 2, true, false, "Next", balances, 0},
        {"next", 3, true, false, "Next", balances, 0},
        {"enter a time-bank record", 3, true, false, "Next", balances, 0},
        {"previous", 2, true, false, "Next", balances, 0},
        {"next", 3, true, false, "Next", balances, 1},
        {"enter a time-bank record", 3, true, false, "Next", balances, 1},
        {"next", 4, true, true, "FINISH", balances, 1},
        {"previous", 3, true, false, "Next", balances, 1},
        {"next", 4, true, true, "FINISH", balances, 1},
    };
    const qint32 accumulated = systemCategories[4];
    QString firstEntitlement;
    for (const Move& m : moves) {
        SCOPED_TRACE(std::string(m.action) + " -> step " + std::to_string(m.step));
        const QString action = QString::fromLatin1(m.action);
        if (action == "next") wizard->cmdNext->click();
        else if (action == "previous") wizard->cmdPrevious->click();
        else if (action == "untick first entitlement") {
            firstEntitlement = wizard->lstEntitlements->item(0)->text();
            wizard->lstEntitlements->item(0)->setCheckState(Qt::Unchecked);
        } else timeBankRecord(wizard->lstTimeBanks->count() == 0 ? "boss" : "clerk", accumulated, 2.5);
        EXPECT_EQ(wizard->miStep, m.step);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(wizard->fraStep[size_t(s)]->isVisible(), s == m.step - 1) << s;
        EXPECT_EQ(wizard->cmdPrevious->isEnabled(), m.previousEnabled);
        EXPECT_TRUE(wizard->cmdNext->isEnabled());
        EXPECT_TRUE(wizard->cmdCancel->isEnabled());
        EXPECT_EQ(wizard->cmdPrintReport->isVisible(), m.printShown);
        EXPECT_EQ(wizard->cmdNext->text(), m.nextCaption);
        EXPECT_EQ(wizard->lstEntitlements->count(), m.entitlementItems);
        EXPECT_EQ(wizard->lstTimeBanks->count(), m.timeBankItems);
        if (!firstEntitlement.isEmpty()) {
            EXPECT_FALSE(tickedTexts(wizard->lstEntitlements).contains(firstEntitlement));
        }
    }
    EXPECT_TRUE(wizard->lblStep4_Details->text().startsWith("You are now ready to close fiscal year 2026."));
    EXPECT_EQ(written(), untouched);
}

TEST_P(CloseWizardTest, SelectAndDeselectAllActOnTheirOwnListOnly) {
    timeBankRecord("boss", systemCategories[4], 1);
    timeBankRecord("clerk", systemCategories[4], -2);
    wizard->cmdNext->click();
    wizard->cmdNext->click();
    ASSERT_EQ(wizard->lstTimeBanks->count(), 2);
    EXPECT_TRUE(tickedTexts(wizard->lstTimeBanks).isEmpty());  // nothing ticked at first
    const QStringList entitlementTicks = tickedTexts(wizard->lstEntitlements);
    ASSERT_FALSE(entitlementTicks.isEmpty());  // the ones that may be carried over
    ASSERT_LT(entitlementTicks.size(), wizard->lstEntitlements->count());

    wizard->optSelectAllTimeBanks->click();
    EXPECT_EQ(tickedTexts(wizard->lstTimeBanks).size(), 2);
    EXPECT_EQ(tickedTexts(wizard->lstEntitlements), entitlementTicks);
    wizard->lstTimeBanks->item(1)->setCheckState(Qt::Unchecked);  // a tick changed afterwards stays
    EXPECT_EQ(tickedTexts(wizard->lstTimeBanks).size(), 1);
    wizard->optDeselectAllTimeBanks->click();
    EXPECT_TRUE(tickedTexts(wizard->lstTimeBanks).isEmpty());

    wizard->cmdPrevious->click();
    wizard->optSelectAllEntitl->click();
    EXPECT_EQ(tickedTexts(wizard->lstEntitlements).size(), wizard->lstEntitlements->count());
    wizard->optDeselectAllEntitl->click();
    EXPECT_TRUE(tickedTexts(wizard->lstEntitlements).isEmpty());
    EXPECT_TRUE(wizard->optDeselectAllEntitl->isChecked());
    EXPECT_FALSE(wizard->optSelectAllEntitl->isChecked());
    EXPECT_TRUE(wizard->optDeselectAllTimeBanks->isChecked());  // a group of its own
}

TEST_P(CloseWizardTest, CancelOnAnyStepWritesNothingAndTheNextOpeningStartsCleared) {
    timeBankRecord("boss", systemCategories[4], 1);
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        open();
        for (int s = 1; s < step; ++s) wizard->cmdNext->click();
        ASSERT_EQ(wizard->miStep, step);
        wizard->cmdCancel->click();
        EXPECT_EQ(wizard->result(), QDialog::Rejected);
        EXPECT_FALSE(wizard->isVisible());
        expectCleared();
        EXPECT_EQ(written(), untouched);
    }
    // The same window opened again shows step 1 with empty lists.
    wizard->msFiscalYear = QStringLiteral("2026");
    wizard->miFiscalYear = qint16(id["year"]);
    wizard->mlFiscalYearEndDate = day(2026, 12, 31);
    ASSERT_TRUE(wizard->Form_Load());
    EXPECT_EQ(wizard->miStep, 1);
    EXPECT_FALSE(wizard->cmdPrevious->isEnabled());
}

TEST_P(CloseWizardTest, ANextYearWithoutItsTimeBankCategoriesEndsTheWizardAtStepThree) {
    onMain("UPDATE Categories SET SystemName = 'Other' WHERE RecordID = ?", {nextCategory("Time accumulated")});
    gblnEnglish = 0;  // the message is English whatever the language
    wizard->cmdNext->click();
    wizard->cmdNext->click();
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().text.section("\r\n", 0, 0),
              "Time bank information from the next fiscal year could not be retrieved!");
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_FALSE(wizard->fraStep[2]->isVisible());
    expectCleared();
    EXPECT_EQ(written(), untouched);
}

// Progress comes after every line, faster than a box can show it: the box
// skips texts in a burst, but the last one told reaches it as soon as the
// event loop turns (behind a message box, at the latest).
TEST_P(CloseWizardTest, ABurstOfProgressEndsOnTheLastTextTold) {
    for (int i = 1; i <= 2000; ++i) wizard->ShowProgress(QString::number(i));
    QCoreApplication::processEvents();
    EXPECT_EQ(wizard->txtProgress->toPlainText(), "2000");
    EXPECT_TRUE(wizard->txtProgress->isVisible());
}

TEST_P(CloseWizardTest, FinishClosesTheYearAfterYesAndKeepsStepFourOtherwise) {
    timeBankRecord("clerk", systemCategories[7], -3.75);  // time borrowed
    wizard->cmdNext->click();
    wizard->optDeselectAllEntitl->click();
    wizard->lstEntitlements->item(0)->setCheckState(Qt::Checked);
    wizard->cmdNext->click();
    wizard->optSelectAllTimeBanks->click();
    wizard->cmdNext->click();
    const auto entitlements = wizard->EntitlementLines();
    ASSERT_TRUE(entitlements[0].ticked);
    const QStringList ticks = tickedTexts(wizard->lstEntitlements) + tickedTexts(wizard->lstTimeBanks);
    const double carriedBefore = carried();

    // No: step 4 as it was.
    prompter.answerButton(2);
    wizard->cmdNext->click();
    EXPECT_EQ(prompter.messages.back().title, "CONFIRM:");
    EXPECT_EQ(wizard->miStep, 4);
    EXPECT_EQ(wizard->cmdNext->text(), "FINISH");
    EXPECT_TRUE(wizard->cmdPrintReport->isVisible());
    EXPECT_TRUE(wizard->cmdNext->isEnabled());
    EXPECT_EQ(written(), untouched);

    // Refused (the successor's entitlement row is gone): nothing written,
    // the lists and ticks kept.
    const QVariant successorRow = onMain("SELECT RecordID FROM Entitlements WHERE FiscalYear = ? AND EmployeeID = ? "
                                         "AND CategoryID = ?",
                                         {next, entitlements[0].successorEmployee, entitlements[0].successorCategory});
    onMain("UPDATE Entitlements SET FiscalYear = 0 WHERE RecordID = ?", {successorRow});
    prompter.messages.clear();
    wizard->cmdNext->click();
    EXPECT_EQ(messageTitles(), QStringList({"CONFIRM:", "CLOSING REFUSED:"}));
    EXPECT_EQ(written(), untouched);
    EXPECT_EQ(wizard->miStep, 4);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(wizard->cmdCancel->isEnabled());
    EXPECT_EQ(tickedTexts(wizard->lstEntitlements) + tickedTexts(wizard->lstTimeBanks), ticks);

    // Yes: the ticked balances go over once, the year is stamped, the window goes.
    onMain("UPDATE Entitlements SET FiscalYear = ? WHERE RecordID = ?", {next, successorRow});
    prompter.messages.clear();
    wizard->cmdNext->click();
    EXPECT_EQ(messageTitles(), QStringList({"CONFIRM:", "OPERATION COMPLETED:"}));
    EXPECT_NEAR(carried(), carriedBefore + double(entitlements[0].balance), 1e-4);
    EXPECT_TRUE(written().endsWith("|1|ADMIN@" + QString::number(today))) << written().toStdString();
    EXPECT_EQ(onMain("SELECT TotalDuration FROM Attendance WHERE FiscalYear = ?", {next}).toDouble(), -3.75);
    EXPECT_EQ(onMain("SELECT CategoryID FROM Attendance WHERE FiscalYear = ?", {next}).toInt(),
              nextCategory("Time borrowed"));
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_FALSE(wizard->isVisible());
    expectCleared();
}

// The same closing kept, the wizard cancelled: read back before it goes,
// found saved it ends as a closing does.
TEST_P(CloseWizardTest, CancelAfterALostAnswerEndsTheClosingFoundSaved) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    wizard.reset();
    dao::DBEngine::Workspaces(0).Close();
    pointProgramAtServer(relay.app(serverDatabase()));
    open();
    for (int step = 0; step < 3; ++step) wizard->cmdNext->click();
    relay.loseNextCommitAnswer(true);
    wizard->cmdNext->click();  // FINISH, Yes
    relay.refuseNewConnections(false);
    ASSERT_TRUE(prompter.messages.back().text.contains("may have been saved"));
    prompter.messages.clear();
    wizard->cmdCancel->click();
    EXPECT_EQ(messageTitles(), QStringList({"OPERATION COMPLETED:"}));
    EXPECT_TRUE(prompter.messages.back().text.startsWith("Fiscal year 2026 is now closed!"));
    EXPECT_TRUE(prompter.messages.back().text.contains("the database shows that the change was saved"));
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(relay.cuts(), 1);
}

// From the main window's Special menu on the server, with the time-bank
// balances ticked alone: the closing's COMMIT cut with the server away a moment,
// so the wizard keeps the closing it could not read back. FINISH again
// reads it back first: the year is closed once and each balance carried
// once, the completion told once, and the wizard goes. A tick taken off
// since is told as not written.
void CloseWizardTest::finishTwiceFromTheMenu(CommitRelay::Cut cut, const QStringList& titlesAgain,
                                             bool untickedSince) {
    CommitRelay relay;
    wizard.reset();
    dao::DBEngine::Workspaces(0).Close();
    pointProgramAtServer(relay.app(serverDatabase()));
    // The year has ended; its closing is not announced (No to announcing it).
    clock.moment = QDateTime(QDate(2027, 1, 20), QTime(9, 0));
    mainwin::resetHooks();
    frmMain main;
    main.msEmployee = QStringLiteral("Ada Admin");
    main.Load();
    main.timAbsence->stop();
    main.timTimeOut->stop();
    prompter.messages.clear();
    QStringList titlesFirst, again;
    QString completion;
    prompter.answerButton(2);
    prompter.answerModal([&](QDialog& dialog) {
        auto& w = dynamic_cast<frmCloseFiscalYear&>(dialog);
        w.cmdNext->click();
        w.optDeselectAllEntitl->click();
        w.cmdNext->click();
        w.optSelectAllTimeBanks->click();
        w.cmdNext->click();
        if (cut == CommitRelay::Cut::AfterCommit) relay.loseNextCommitAnswer(true);
        else relay.dropNextCommit(true);
        prompter.messages.clear();
        w.cmdNext->click();  // FINISH, Yes
        relay.refuseNewConnections(false);
        titlesFirst = messageTitles();
        EXPECT_TRUE(prompter.messages.back().text.contains("may have been saved"))
            << prompter.messages.back().text.toStdString();
        EXPECT_EQ(w.miStep, 4) << "the wizard stays on its last step";
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE FiscalYear = ?", {next}).toInt(),
                  cut == CommitRelay::Cut::AfterCommit ? 1 : 0);
        if (untickedSince) {
            w.cmdPrevious->click();
            w.optDeselectAllTimeBanks->click();
            w.cmdNext->click();
        }
        prompter.messages.clear();
        w.cmdNext->click();  // FINISH again
        again = messageTitles();
        completion = prompter.messages.empty() ? QString() : prompter.messages.back().text;
        return w.result();
    });
    main.RunMenuCommand("mnuSpecialFiscalYearClose");
    ASSERT_EQ(prompter.modalForms, std::vector<QString>{"frmCloseFiscalYear"});
    EXPECT_EQ(titlesFirst, QStringList({"CONFIRM:", "AN ERROR HAS OCCURRED:"}));
    EXPECT_EQ(again, titlesAgain);
    EXPECT_TRUE(completion.startsWith("Fiscal year 2026 is now closed!")) << completion.toStdString();
    // Found saved, it is this closing's, never one "already closed" by another.
    EXPECT_EQ(completion.contains("the database shows that the change was saved"), cut == CommitRelay::Cut::AfterCommit)
        << completion.toStdString();
    EXPECT_EQ(completion.contains("What was changed in the window since was not written"), untickedSince)
        << completion.toStdString();
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE FiscalYear = ?", {next}).toInt(), 1) << "carried once";
    EXPECT_EQ(onMain("SELECT TotalDuration FROM Attendance WHERE FiscalYear = ?", {next}).toDouble(), -3.75);
    EXPECT_EQ(onMain("SELECT ClosedBy FROM FiscalYears WHERE RecordID = ?", {id.at("year")}).toString(), "ADMIN");
    EXPECT_EQ(relay.cuts(), 1);
}

TEST_P(CloseWizardTest, FinishAgainAfterALostAnswerClosesTheYearOnce) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    timeBankRecord("clerk", systemCategories[7], -3.75);
    const struct {
        const char* name;
        CommitRelay::Cut cut;
        QStringList titlesAgain;
        bool untickedSince;
    } cases[] = {
        {"found saved", CommitRelay::Cut::AfterCommit, {"OPERATION COMPLETED:"}, false},
        {"found saved, a tick taken off since", CommitRelay::Cut::AfterCommit, {"OPERATION COMPLETED:"}, true},
        {"found not saved", CommitRelay::Cut::BeforeCommit, {"CONFIRM:", "OPERATION COMPLETED:"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The year open again, nothing carried.
        onMain("DELETE FROM Attendance WHERE FiscalYear = ?", {next});
        onMain("UPDATE FiscalYears SET ClosedDate = 0, ClosedBy = '' WHERE RecordID = ?", {id.at("year")});
        prompter.modalForms.clear();
        finishTwiceFromTheMenu(c.cut, c.titlesAgain, c.untickedSince);
    }
}

// Step 4's report prints the balances as the lists stand and gives the
// wizard its buttons back.
TEST_P(CloseWizardTest, PrintReportPrintsTheBalancesAndGivesTheButtonsBack) {
    for (int i = 0; i < 3; ++i) wizard->cmdNext->click();
    ASSERT_EQ(wizard->miStep, 4);
    ASSERT_GT(wizard->lstEntitlements->count(), 0);
    const QString employee = wizard->lstEntitlements->item(0)->text().section(QLatin1Char(' '), 0, 0);

    const QString pdf = path("closing.pdf");
    prompter.answerPrintDialogWithPdf(pdf);
    wizard->cmdPrintReport->click();
    QStringList words;
    for (const PdfPage& page : PdfWords(pdf))
        for (const Word& w : page) words << w.text;
    EXPECT_TRUE(words.contains("2026"));
    EXPECT_TRUE(words.contains(employee)) << employee.toStdString();
    EXPECT_EQ(wizard->miStep, 4);
    for (QWidget* w : {static_cast<QWidget*>(wizard->cmdCancel), static_cast<QWidget*>(wizard->cmdNext),
                       static_cast<QWidget*>(wizard->cmdPrevious), static_cast<QWidget*>(wizard->cmdPrintReport)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(written(), untouched);
}

TEST_P(CloseWizardTest, AFailedReadShowsItsErrorAndTheListIsReadAgainLater) {
    dao::DBEngine::Workspaces(0).Close();  // the wizard's connection is gone
    wizard->cmdNext->click();
    EXPECT_EQ(wizard->miStep, 2);
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.back().text.contains("3420")) << prompter.messages.back().text.toStdString();
    EXPECT_EQ(wizard->lstEntitlements->count(), 0);
    EXPECT_TRUE(wizard->cmdNext->isEnabled());

    wizard->ConnectToDatabase();
    wizard->cmdPrevious->click();
    wizard->cmdNext->click();
    EXPECT_GT(wizard->lstEntitlements->count(), 0);
}

TEST_P(CloseWizardTest, OnlyTheAdministratorOpensIt) {
    gsUserName = QStringLiteral("MARY");
    gsAdministratorName = QStringLiteral("Ada Root");
    frmCloseFiscalYear refused;
    refused.msFiscalYear = QStringLiteral("2026");
    refused.miFiscalYear = qint16(id["year"]);
    EXPECT_FALSE(refused.Form_Load());
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "OPERATION DENIED!");
    EXPECT_TRUE(prompter.messages.back().text.contains("Ada Root"));
    EXPECT_EQ(refused.miFiscalYear, 0);
    EXPECT_EQ(written(), untouched);
}

TEST_P(CloseWizardTest, TheCloseCommandOpensItOnTheDueYear) {
    wizard.reset();
    QString shown;
    int loaded = 0;
    prompter.answerModal([&](QDialog& dialog) {
        auto& opened = dynamic_cast<frmCloseFiscalYear&>(dialog);
        shown = opened.msFiscalYear + "/" + QString::number(opened.miStep);
        opened.cmdNext->click();
        loaded = opened.lstEntitlements->count();
        opened.cmdCancel->click();
        return opened.result();
    });
    fiscal::closingWindows().closingWizard(nullptr, "2026", qint16(id["year"]), day(2026, 12, 31));
    EXPECT_EQ(prompter.modalForms, std::vector<QString>{"frmCloseFiscalYear"});
    EXPECT_EQ(shown, "2026/1");
    EXPECT_GT(loaded, 0);
    EXPECT_EQ(written(), untouched);
}

// A balance list that failed to load is not a year without balances: FINISH
// is refused until it loads, and then its -3.75 h are carried.
TEST_P(CloseWizardTest, FinishIsRefusedWhileABalanceListFailedToLoad) {
    timeBankRecord("clerk", systemCategories[7], -3.75);
    wizard->cmdNext->click();                // step 2 loads
    dao::DBEngine::Workspaces(0).Close();    // the connection is gone for step 3
    wizard->cmdNext->click();
    ASSERT_EQ(wizard->miStep, 3);
    EXPECT_EQ(wizard->lstTimeBanks->count(), 0);
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.back().text.contains("3420")) << prompter.messages.back().text.toStdString();
    wizard->ConnectToDatabase();
    wizard->cmdNext->click();
    ASSERT_EQ(wizard->miStep, 4);
    // Nor is the report printed: a list not read would print as a year
    // without balances of its kind.
    prompter.messages.clear();
    const int printDialogs = prompter.printDialogsShown;
    prompter.answerPrintDialogWithPdf(path("unread.pdf"));
    wizard->cmdPrintReport->click();
    EXPECT_EQ(prompter.printDialogsShown, printDialogs);
    EXPECT_FALSE(QFileInfo::exists(path("unread.pdf")));
    EXPECT_EQ(messageTitles(), QStringList({"UNABLE TO PROCEED:"}));
    EXPECT_TRUE(wizard->cmdPrintReport->isEnabled());
    prompter.answerPrintDialogWithPdf({});
    prompter.messages.clear();
    wizard->cmdNext->click();  // FINISH
    EXPECT_EQ(messageTitles(), QStringList({"CLOSING REFUSED:"}));
    EXPECT_EQ(written(), untouched);
    EXPECT_EQ(wizard->miStep, 4);
    EXPECT_TRUE(wizard->isVisible());

    // Back to step 2 and on: the list is read again, then the closing runs.
    wizard->cmdPrevious->click();
    wizard->cmdPrevious->click();
    wizard->cmdNext->click();
    ASSERT_EQ(wizard->lstTimeBanks->count(), 1);
    wizard->optSelectAllTimeBanks->click();
    wizard->cmdNext->click();
    prompter.messages.clear();
    wizard->cmdNext->click();
    EXPECT_EQ(messageTitles(), QStringList({"CONFIRM:", "OPERATION COMPLETED:"}));
    EXPECT_EQ(onMain("SELECT TotalDuration FROM Attendance WHERE FiscalYear = ?", {next}).toDouble(), -3.75);
}

// Balances moved at another workstation after the lists loaded: the
// wizard shows them as they stand, keeps step 4, and FINISH again carries
// the new figures.
TEST_P(CloseWizardTest, BalancesMovedMeanwhileAreShownAgainBeforeTheClosing) {
    timeBankRecord("clerk", systemCategories[7], -3.75);
    wizard->cmdNext->click();
    wizard->cmdNext->click();
    wizard->optSelectAllTimeBanks->click();
    wizard->cmdNext->click();
    timeBankRecord("clerk", systemCategories[7], -1.25);  // saved elsewhere
    prompter.messages.clear();
    wizard->cmdNext->click();
    EXPECT_EQ(messageTitles(), QStringList({"CONFIRM:", "BALANCES CHANGED:"}));
    EXPECT_EQ(written(), untouched);
    EXPECT_EQ(wizard->miStep, 4);
    const auto banks = wizard->TimeBankLines();
    ASSERT_EQ(banks.size(), 1u);
    EXPECT_EQ(banks[0].balance, -5.0f);
    EXPECT_TRUE(banks[0].ticked);
    EXPECT_EQ(wizard->lstTimeBanks->item(0)->text(), banks[0].text());

    prompter.messages.clear();
    wizard->cmdNext->click();
    EXPECT_EQ(messageTitles(), QStringList({"CONFIRM:", "OPERATION COMPLETED:"}));
    EXPECT_EQ(onMain("SELECT TotalDuration FROM Attendance WHERE FiscalYear = ?", {next}).toDouble(), -5.0);
}

// The same record saved through the wizard's own connection (another
// window of the program shares it) is told as well: the closing never
// takes the lists as they stood for a change only this connection made.
TEST_P(CloseWizardTest, ARecordSavedThroughThisProgramsConnectionMeanwhileIsToldToo) {
    timeBankRecord("clerk", systemCategories[7], -3.75);
    wizard->cmdNext->click();
    wizard->cmdNext->click();
    wizard->optSelectAllTimeBanks->click();
    wizard->cmdNext->click();
    modCommon::gdbDatabase.Execute("UPDATE Attendance SET TotalDuration = -5 WHERE TotalDuration = -3.75");
    prompter.messages.clear();
    wizard->cmdNext->click();
    EXPECT_EQ(messageTitles(), QStringList({"CONFIRM:", "BALANCES CHANGED:"}));
    EXPECT_EQ(written(), untouched);
    const auto banks = wizard->TimeBankLines();
    ASSERT_EQ(banks.size(), 1u);
    EXPECT_EQ(banks[0].balance, -5.0f);
}

TALLYRA_ON_BOTH_ENGINES(CloseWizardTest);
