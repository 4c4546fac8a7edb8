// The organisation window against a real main database: what each
// operation writes, and what a refusal or a failure leaves behind.
#include "StructureFixture.h"

#include "structure/frmOrganizations.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;
using namespace structure;

namespace {

// Drives the organisation window through its buttons and list, then reads the tables, the message
// boxes and the error log to see what each operation left. The buttons work in two steps: a first
// click starts an operation, choosing or typing fills it, and a second click on the same button
// carries it out. Answers must be queued on the prompter before the click or choice that raises
// the question. Many tests change the database between those steps, playing another workstation or
// a failing engine, and expect either the whole operation or none of it.
const QStringList kOrganizationColumns = {
    "RecordID", "FiscalYear", "OrganizationFrenchName", "OrganizationEnglishName", "AddressLine1", "AddressLine2",
    "Suite", "City", "StateProvince", "Country", "ZipCode", "EnteredDate", "EnteredBy", "ModifiedDate", "ModifiedBy",
    "Active", "PreviousID"};

// The helpers go through the window's own handlers, so the tests see the same checks and messages
// as a user. The prompter keeps its messages for the whole test, which is why loops clear them
// between cases.
class OrganizationWindowTest : public StructureTest {
protected:
    void choose(frmOrganizations& w, const QString& name) {
        const int index = w.cboRecords->findText(name);
        // A failed assertion here leaves only this helper: the calling test goes on, with the name
        // reported.
        ASSERT_GE(index, 0) << name.toStdString();
        w.cboRecords->setCurrentIndex(index);
        w.cboRecords_Click(index);
    }
    // The first click starts the modification and the second one saves it. No answer is queued
    // here, so a test that wants other than the prompter's default has to queue it beforehand.
    void modify(frmOrganizations& w, const QString& name, const QString& city) {
        w.cmdModify_Click();
        choose(w, name);
        w.txtCity->setText(city);
        w.cmdModify_Click();
    }
    void deactivate(frmOrganizations& w, const QString& name) {
        w.cmdDeactivate_Click();
        choose(w, name);
        w.cmdDeactivate_Click();
    }
    std::vector<QString> titles() const {
        std::vector<QString> t;
        for (const auto& m : prompter.messages) t.push_back(m.title);
        return t;
    }
    int active(const QString& table, int id) const { return value(table, id, "Active").toInt(); }
};

TEST_P(OrganizationWindowTest, AddsTheTypedOrganisationAndMarksTheEmployeeListStale) {
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    w.cmdAdd_Click();
    EXPECT_EQ(w.cmdAdd->text(), "SAVE");
    EXPECT_FALSE(w.cmdQuit->isEnabled());
    // Only the French name is typed, with blanks around it. The English one is filled from it, and
    // both are stored trimmed.
    w.txtFrenchName->setText("  Bureau  ");
    w.txtAddressLine1->setText(" 1 Main St ");
    w.txtCity->setText("Ottawa");
    w.txtState->setText("Ontario");
    w.txtCountry->setText("Canada");
    w.txtZipCode->setText("K1A 0B1");
    prompter.answerButton(1).answerButton(1);  // Yes, then OK
    w.cmdAdd_Click();

    ASSERT_EQ(titles(), (std::vector<QString>{"CONFIRM:", "OPERATION COMPLETED:"}));
    // The question already shows the copied English name and the trimmed address. The empty second
    // address line and suite leave no gap.
    EXPECT_EQ(prompter.messages[0].text,
              "Add the following organization to your database?\r\n\r\nOrganization English name:\tBureau\r\n"
              "Organization French name:  \tBureau\r\nAddress:\t\t\t1 Main St\r\n\t\t\tOttawa, Ontario, Canada");
    // Nothing else adds organisations in this test, so the highest id is the new row.
    const int id = count("SELECT MAX(RecordID) FROM Organizations");
    // The values follow the order of kOrganizationColumns. A new row has its entry stamp but an
    // empty modification stamp, is active, and has 0 as PreviousID.
    EXPECT_EQ(rowValues("Organizations", kOrganizationColumns, "RecordID = ?", {id}),
              (QVariantList{id, year, "Bureau", "Bureau", "1 Main St", "", "", "Ottawa", "Ontario", "Canada",
                            "K1A 0B1", kToday, "CLERK", 0, "", 1, 0}));
    // The employee list is built from these names too, so a save marks it for reloading; tests of
    // refused and failed operations expect 0 here.
    EXPECT_EQ(staleFlag(), 1);
    EXPECT_TRUE(w.buttons().idle());
    EXPECT_EQ(w.cmdAdd->text(), "Add");
    EXPECT_TRUE(w.txtFrenchName->text().isEmpty());
    EXPECT_GE(w.cboRecords->findText("Bureau"), 0);
}

TEST_P(OrganizationWindowTest, NoToTheConfirmationKeepsWhatWasTyped) {
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    w.cmdAdd_Click();
    w.txtEnglishName->setText("Office");
    for (QLineEdit* box : {w.txtAddressLine1, w.txtCity, w.txtState, w.txtCountry}) box->setText("x");
    // Button 2 is No.
    prompter.answerButton(2);
    w.cmdAdd_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Organizations"), 0);
    EXPECT_EQ(w.txtFrenchName->text(), "Office") << "the copy stays in the box";
    EXPECT_EQ(w.cmdAdd->text(), "SAVE");
}

TEST_P(OrganizationWindowTest, EachModificationKeepsTheRowAsItWasBefore) {
    const int id = addOrganization("Sales", "Ventes");
    // Read before the window touches anything: the history row must later equal it in all columns,
    // the empty modification stamp included.
    const QVariantList original = rowValues("Organizations", kOrganizationColumns, "RecordID = ?", {id});
    {
        // The block destroys the first window before the session passes to another user.
        frmOrganizations w;
        ASSERT_TRUE(w.Open());
        modify(w, "Sales", "Toronto");
        EXPECT_EQ(titles().back(), "OPERATION COMPLETED:");
        EXPECT_TRUE(w.buttons().idle());
    }
    EXPECT_EQ(rowValues("Organizations_Modifications", kOrganizationColumns, "RecordID = ?", {id}), original);
    EXPECT_EQ(value("Organizations", id, "City"), "Toronto");
    EXPECT_EQ(value("Organizations", id, "ModifiedBy"), "CLERK");
    EXPECT_EQ(value("Organizations", id, "ModifiedDate"), kToday);
    EXPECT_EQ(staleFlag(), 1);

    // A second user on the next day, so the stamp of the first change differs from that of the
    // second in both name and date.
    gsUserName = "OTHER";
    storeSession();
    clock.moment = clock.moment.addDays(1);
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    modify(w, "Sales", "Montréal");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Organizations_Modifications WHERE RecordID = ?", {id}), 2);
    // The second history row is the state after the first change: Toronto, stamped by CLERK on the
    // first day. This shows that the copy takes the old stamp along and not the one about to be
    // written.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Organizations_Modifications WHERE ModifiedBy = 'CLERK' AND "
                    "ModifiedDate = ? AND City = 'Toronto'",
                    {kToday}),
              1);
}

TEST_P(OrganizationWindowTest, AFailedUpdateLeavesNoHistoryAndTheWindowEditing) {
    const int id = addOrganization("Sales", "Ventes");
    // Makes updates of the live table fail, but not writes to the history table. A copy made
    // before the failing update has to be undone with it.
    failWrites("Organizations", "UPDATE");
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    modify(w, "Sales", "Toronto");
    ASSERT_EQ(titles().back(), "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages.back().text.contains("injected failure"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Organizations_Modifications"), 0);
    // Ottawa is the city that addOrganization gives.
    EXPECT_EQ(value("Organizations", id, "City"), "Ottawa");
    EXPECT_EQ(staleFlag(), 0);
    const QStringList log = errorLogLines();
    ASSERT_EQ(log.size(), 1);
    // A log line has its fields separated by tabs, among them the window and the handler in which
    // the error surfaced.
    EXPECT_TRUE(log[0].contains("\tfrmOrganizations\tcmdModify_Click\t"));
    // The window must stay ready for another try: the typed city is kept, UPDATE can be pressed
    // again, and quitting stays blocked until the operation is finished or cancelled.
    EXPECT_TRUE(w.cmdModify->isEnabled());
    EXPECT_EQ(w.cmdModify->text(), "UPDATE");
    EXPECT_EQ(w.txtCity->text(), "Toronto");
    EXPECT_FALSE(w.cmdQuit->isEnabled());
}

// Changed at another workstation since it was chosen, a city or only the
// case of the name (which the engines' comparison of texts passes over):
// the save is refused and the other change stays.
TEST_P(OrganizationWindowTest, AModificationMadeElsewhereMeanwhileIsNotOverwritten) {
    // One change made elsewhere. The column name goes into the SQL text because a placeholder can
    // stand for a value only.
    struct Elsewhere {
        const char* column;
        const char* value;
    };
    for (const Elsewhere& c : {Elsewhere{"City", "Québec"}, Elsewhere{"OrganizationEnglishName", "SALES"}}) {
        SCOPED_TRACE(c.column);
        onMain("DELETE FROM Organizations");
        const int id = addOrganization("Sales", "Ventes");
        prompter.messages.clear();
        frmOrganizations w;
        ASSERT_TRUE(w.Open());
        w.cmdModify_Click();
        choose(w, "Sales");
        // Runs between the choice, when the window read the row, and the save, which has to notice
        // the difference.
        onMain(QStringLiteral("UPDATE Organizations SET %1 = ? WHERE RecordID = ?").arg(QLatin1String(c.column)),
               {QString::fromUtf8(c.value), id});
        // The user edits a column the other workstation did not touch. The save is refused all the
        // same: it compares the row as a whole and does not merge changes.
        w.txtCountry->setText("France");
        w.cmdModify_Click();
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_TRUE(prompter.messages.back().text.contains("3197"));
        // For the SALES case this comparison is made by QString, which tells upper from lower
        // case, so it does show that the other spelling survived.
        EXPECT_EQ(value("Organizations", id, c.column), QString::fromUtf8(c.value));
        EXPECT_EQ(value("Organizations", id, "Country"), "Canada");
        // A refusal must leave no copy behind, just as a failed write does.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Organizations_Modifications"), 0);
        w.cmdCancelOperation_Click();
        w.cmdQuit_Click();
    }
}

// One of the two employees is already deactivated, and the other one is enough to block. The
// refusal comes at once, without the warning question, and the window goes back to idle instead of
// staying on the record.
TEST_P(OrganizationWindowTest, DeactivationIsRefusedWhileOneEmployeeIsActive) {
    const int org = addOrganization("Sales", "Ventes");
    const int dept = addDepartment(org, "Payroll", "Paie");
    addEmployee(org, dept, 0, 46000);
    addEmployee(org, dept, 0);
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    deactivate(w, "Sales");
    ASSERT_EQ(titles(), std::vector<QString>{"OPERATION NOT ALLOWED:"});
    EXPECT_TRUE(prompter.messages[0].text.contains("To deactivate Sales, you must first"));
    EXPECT_EQ(active("Organizations", org), 1);
    EXPECT_EQ(active("Departments", dept), 1);
    EXPECT_EQ(staleFlag(), 0);
    EXPECT_TRUE(w.buttons().idle());
}

// A second organisation with its own department and group runs alongside, so a cascade that
// reached too far would be seen. The first attempt is answered No, the second goes through.
TEST_P(OrganizationWindowTest, DeactivationTakesExactlyItsDepartmentsAndGroups) {
    const int org = addOrganization("Sales", "Ventes");
    const int dept = addDepartment(org, "Payroll", "Paie");
    const int group = addGroup(org, dept, "Team", "Équipe");
    const int other = addOrganization("Works", "Travaux");
    const int otherDept = addDepartment(other, "Audit", "Vérification");
    const int otherGroup = addGroup(other, otherDept, "Crew", "Brigade");
    addEmployee(org, dept, group, 46000);  // deactivated: does not count
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    prompter.answerButton(2);  // No to the warning
    deactivate(w, "Sales");
    EXPECT_EQ(titles(), std::vector<QString>{"WARNING:"});
    EXPECT_EQ(active("Organizations", org), 1);
    // After a No the organisation is still chosen, which is why a single click is enough for the
    // second attempt.
    EXPECT_TRUE(w.cmdDeactivate->isEnabled());

    w.cmdDeactivate_Click();  // Yes this time
    EXPECT_EQ(titles().back(), "OPERATION COMPLETED:");
    for (const auto& [table, id] : std::vector<std::pair<QString, int>>{
             {"Organizations", org}, {"Departments", dept}, {"Groups", group}})
        EXPECT_EQ(active(table, id), 0) << table.toStdString();
    for (const auto& [table, id] : std::vector<std::pair<QString, int>>{
             {"Organizations", other}, {"Departments", otherDept}, {"Groups", otherGroup}})
        EXPECT_EQ(active(table, id), 1) << table.toStdString();
    EXPECT_EQ(staleFlag(), 1);
    EXPECT_TRUE(w.buttons().idle());
    EXPECT_GE(w.cboRecords->findText("Sales"), 0) << "the full list is back";
}

TEST_P(OrganizationWindowTest, AFailingCascadeLeavesEverythingActiveAndShowsTheError) {
    const int org = addOrganization("Sales", "Ventes");
    const int dept = addDepartment(org, "Payroll", "Paie");
    const int group = addGroup(org, dept, "Team", "Équipe");
    // The failure is placed at the lowest level of the cascade. Whatever was already updated in
    // the organisation and the department has to be undone, or the three would disagree.
    failWrites("Groups", "UPDATE");
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    // With no answer queued the warning still leads on to the write, as the error message after it
    // shows.
    deactivate(w, "Sales");
    ASSERT_EQ(titles(), (std::vector<QString>{"WARNING:", "AN ERROR HAS OCCURRED:"}));
    EXPECT_EQ(active("Organizations", org), 1);
    EXPECT_EQ(active("Departments", dept), 1);
    EXPECT_EQ(active("Groups", group), 1);
    EXPECT_EQ(staleFlag(), 0);
}

// Choosing an inactive organisation while modifying offers to bring it back with its departments,
// groups and employees. One employee was deactivated and one never was, so the test can tell which
// rows were really touched.
TEST_P(OrganizationWindowTest, ReactivationBringsBackEverythingBelowAndKeepsWhoDeactivatedTheEmployees) {
    const int org = addOrganization("Sales", "Ventes", 0);
    const int dept = addDepartment(org, "Payroll", "Paie", 0);
    const int group = addGroup(org, dept, "Team", "Équipe", 0);
    const int left = addEmployee(org, dept, group, 46000);
    const int stayed = addEmployee(org, dept, 0);
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    w.cmdModify_Click();
    // Queued before the choice, because it is the choice and not the button that raises the
    // question.
    prompter.answerButton(1);  // Yes
    choose(w, "Sales");
    ASSERT_EQ(titles(), std::vector<QString>{"ORGANIZATION INACTIVE:"});
    EXPECT_EQ(prompter.messages[0].buttonSet, 4);
    for (const auto& [table, id] : std::vector<std::pair<QString, int>>{
             {"Organizations", org}, {"Departments", dept}, {"Groups", group}})
        EXPECT_EQ(active(table, id), 1) << table.toStdString();
    // The three deactivation fields are emptied, which would lose who deactivated the employee and
    // why, and the row is stamped as modified by the current user.
    EXPECT_EQ(rowValues("Employees", {"DeactivatedDate", "DeactivatedBy", "ReasonForDeactivation", "ModifiedBy",
                                      "ModifiedDate"},
                        "RecordID = ?", {left}),
              (QVariantList{0, "", "", "CLERK", kToday}));
    // The copy in the history table is where the date, the person and the reason survive. It is
    // stored with an empty password.
    EXPECT_EQ(rowValues("Employees_Modifications", {"DeactivatedDate", "DeactivatedBy", "ReasonForDeactivation",
                                                    "Password"},
                        "RecordID = ?", {left}),
              (QVariantList{46000, "BOSS", "Left", ""}));
    // The employee who was active all along is not rewritten, so he gets no history row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Employees_Modifications WHERE RecordID = ?", {stayed}), 0);
    EXPECT_EQ(staleFlag(), 1);
    // After the reactivation the window goes straight on to editing the record, with no second
    // choice needed.
    EXPECT_EQ(w.cmdModify->text(), "UPDATE");
    EXPECT_FALSE(w.cboRecords->isVisible() && w.isVisible());
    EXPECT_TRUE(w.txtEnglishName->isEnabled());
}

TEST_P(OrganizationWindowTest, NoToTheReactivationWritesNothing) {
    const int org = addOrganization("Sales", "Ventes", 0);
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    w.cmdModify_Click();
    prompter.answerButton(2);
    choose(w, "Sales");
    EXPECT_EQ(active("Organizations", org), 0);
    // The record is shown but locked: declining leaves nothing to save, so both the button and the
    // boxes stay disabled.
    EXPECT_FALSE(w.cmdModify->isEnabled());
    EXPECT_FALSE(w.txtEnglishName->isEnabled());
    EXPECT_EQ(w.txtEnglishName->text(), "Sales");
}

TEST_P(OrganizationWindowTest, ARecordGoneMeanwhileIsAFailedReadNotAnEmptyOne) {
    const int id = addOrganization("Sales", "Ventes");
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    w.cmdModify_Click();
    // Deleted after the list was filled, so the name can still be chosen although its row is gone.
    onMain("DELETE FROM Organizations WHERE RecordID = ?", {id});
    choose(w, "Sales");
    ASSERT_EQ(titles(), std::vector<QString>{"AN ERROR HAS OCCURRED:"});
    // The reader must report the missing row. Showing empty boxes instead would let the user save
    // over nothing.
    EXPECT_TRUE(prompter.messages[0].text.startsWith(
        "The following error has occurred as the selected record was being retrieved:\r\n\r\n3021: "));
    EXPECT_TRUE(errorLogLines().last().contains("\tfrmOrganizations\tcboRecords_Click\t"));
    EXPECT_FALSE(w.cmdModify->isEnabled());
}

// A reason for refusing to open the window. ClosedDate 0 means the fiscal year is still open.
struct AccessCase {
    const char* what;
    int right;
    int closedDate;
};

TEST_P(OrganizationWindowTest, IsRefusedWithoutTheRightOrInAClosedYear) {
    // Each case has one obstacle only: the first lacks the right in an open year, the second has
    // the right in a closed one. Neither check can hide behind the other.
    const AccessCase cases[] = {{"no module right", 0, 0}, {"closed year", 1, 46380}};
    for (const AccessCase& c : cases) {
        giAccessToOrganizationsModule = qint16(c.right);
        onMain("UPDATE FiscalYears SET ClosedDate = ? WHERE RecordID = ?", {c.closedDate, year});
        prompter.messages.clear();
        frmOrganizations w;
        EXPECT_FALSE(w.Open()) << c.what;
        ASSERT_EQ(titles(), std::vector<QString>{"OPERATION DENIED:"}) << c.what;
    }
}

TEST_P(OrganizationWindowTest, ASaveIsRefusedOnceTheYearIsClosedMeanwhile) {
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    w.cmdAdd_Click();
    w.txtEnglishName->setText("Office");
    for (QLineEdit* box : {w.txtAddressLine1, w.txtCity, w.txtState, w.txtCountry}) box->setText("x");
    // The year was open when the window opened, so the check made at opening is not enough: the
    // save has to ask again.
    onMain("UPDATE FiscalYears SET ClosedDate = 46380 WHERE RecordID = ?", {year});
    w.cmdAdd_Click();
    EXPECT_EQ(titles().back(), "OPERATION DENIED:");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Organizations"), 0);
    // The operation is not thrown away by the refusal: the window still offers SAVE and keeps its
    // state.
    EXPECT_EQ(w.cmdAdd->text(), "SAVE");
}

TEST_P(OrganizationWindowTest, InFrenchTheFrenchNameRowComesFirst) {
    // Has to be set before the window is built, because captions, row order and tab order are laid
    // out from it.
    gblnEnglish = 0;
    frmOrganizations w;
    ASSERT_TRUE(w.Open());
    EXPECT_LT(w.txtFrenchName->y(), w.txtEnglishName->y());
    EXPECT_LT(w.lblFrenchName->y(), w.lblEnglishName->y());
    // The name row that comes first shares its place with the record list, so whichever language
    // leads has to move into exactly that spot.
    EXPECT_EQ(w.txtFrenchName->geometry(), w.cboRecords->geometry());
    // The tab order has to follow the swapped rows, or the focus would jump upwards.
    EXPECT_EQ(w.txtFrenchName->nextInFocusChain(), w.txtEnglishName);
    EXPECT_EQ(w.lblFrenchName->text(), "Nom français de l'organisation");
    // The optional name changes sides with the language: in French it is the English one that may
    // be left empty.
    EXPECT_EQ(w.lblEnglishName->text(), "Nom anglais de l'organisation (facultatif)");
    EXPECT_EQ(w.cmdAdd->text(), "Ajouter");
}

TALLYRA_ON_BOTH_ENGINES(OrganizationWindowTest);

} // namespace
