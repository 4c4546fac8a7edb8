// The category chosen in the attendance dialog is read in two steps, its
// row and then the employee's entitlement of it; another workstation that
// begins to hold the database between them leaves no category chosen: the
// save refuses, and no check runs on an entitlement that was not read
// (never taken as 0, "no limit"). Chosen again once the database answers,
// the category brings its entitlement and its question.
#include "AttendanceFixture.h"

#include "support/HeldBetweenReads.h"

#include <QComboBox>
#include <QPushButton>
#include <memory>

using namespace modCommon;

namespace {

class AttendancePickReadsTest : public AttendanceTest {};

TEST_P(AttendancePickReadsTest, ACategoryWhoseEntitlementWasNotReadIsNotChosen) {
    // 8 h of the 10 h entitlement used; 3 h more would exceed it.
    insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", vacation},
                          {"RecordDate", day(2004, 2, 2)}, {"TotalDuration", 8.0}, {"Duration", 8.0}});
    for (const char* mode : {"create", "submit"}) {
        SCOPED_TRACE(mode);
        const bool submit = QLatin1String(mode) == QLatin1String("submit");
        if (submit) {
            grant("Self");
            glUserID = qint32(ann);
            gsUserName = QStringLiteral("ANNROY");
            onHelperSession([](dao::Database db) { storeSessionUser(db); });
        }
        frmAttendance::members().msEmployee = QStringLiteral("Ann Roy");
        glEmployee = qint32(ann);
        auto dialog = open(mode, {day(2004, 3, 1)});
        typeDuration(*dialog, "3", "00");
        auto ws = dao::DBEngine::CreateWorkspace();
        {
            HeldBetweenReads hold(openMain(ws), engine() == Engine::Server);
            prompter.messages.clear();
            hold.at(QStringLiteral("Entitlements"));
            choose(dialog->cboCategories, "Vacation");
        }
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_TRUE(prompter.messages.back().text.contains("busy", Qt::CaseInsensitive))
            << prompter.messages.back().text.toStdString();
        EXPECT_NE(dialog->cboCategories->currentText(), "Vacation");

        // The save as a user presses it: refused, nothing written.
        prompter.messages.clear();
        prompter.answerButton(1).answerButton(1);  // Yes to whatever is asked
        dialog->cmdAddOrUpdate_Click();
        EXPECT_FALSE(dialog->recordsSaved());
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.front().text, "You must select a category of attendance from the list!");
        EXPECT_EQ(rows("Attendance", {"RecordID"}).size(), 1);

        // Chosen again: the entitlement is weighed, the question asked
        // (a request is refused), No writes nothing.
        choose(dialog->cboCategories, "Vacation");
        prompter.messages.clear();
        prompter.answerButton(2);  // No
        dialog->cmdAddOrUpdate_Click();
        EXPECT_FALSE(dialog->recordsSaved());
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.front().title, submit ? "OPERATION DENIED!" : "WARNING:")
            << prompter.messages.front().text.toStdString();
        EXPECT_EQ(rows("Attendance", {"RecordID"}).size(), 1);
        dialog->cmdQuit_Click();
        ws.Close();
    }
}

TALLYRA_ON_BOTH_ENGINES(AttendancePickReadsTest);

} // namespace
