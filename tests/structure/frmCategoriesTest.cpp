// The category window: who may open it, what it enables for each kind of
// category, an add that survives a failure, and the refusal of the system
// categories.
#include "CategoryFixture.h"

#include "structure/frmCategories.h"
#include "ui/ErrorGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

using namespace modCommon;

namespace {

// Drives the category window by calling its handlers directly, then checks the messages kept by
// the prompter, the state of the widgets and the rows stored. The usual order is Form_Load,
// Form_Activate, then two clicks on one button: the first enters the add, modify or deactivate
// state, the second asks for confirmation and writes. For a modification or a deactivation, pick
// chooses the category between the two clicks. Rights, language and closing date are globals, set
// before the window that reads them is built.
class frmCategoriesTest : public CategoryFixture {
protected:
    void SetUp() override {
        CategoryFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it adds rows for a test that will not run.
        if (IsSkipped()) return;
        giAccessToCategoriesModule = 1;
        sales = addDepartment("Sales");
        // The one employee most tests have. The counts of entitlement rows rest on it: 1 after a
        // plain add, and 102 where a test adds 101 more.
        addEmployee("Seller", sales);
    }
    // Chooses a category by the name shown in the current language. The index is set before the
    // handler is called with it, so the box and the handler agree. A name not in the list gives -1
    // and fails the assertion, which ends pick but not the test that called it.
    void pick(frmCategories& w, const QString& name) {
        const int index = w.cboRecords->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        w.cboRecords->setCurrentIndex(index);
        w.cboRecords_Click(index);
    }
    qint32 sales = 0;
};

TEST_P(frmCategoriesTest, RefusedWithoutTheModuleRightOrInAClosedYear) {
    struct Case {
        int right;
        int closed;
        bool opens;
    };
    // The right and the closing date are tried one at a time: no right in an open year, then the
    // right in a year with a closing date. Only the right together with a closing date of 0 opens
    // the window.
    for (const Case& c : {Case{0, 0, false}, Case{1, 45900, false}, Case{1, 0, true}}) {
        giAccessToCategoriesModule = qint16(c.right);
        glFiscalYearClosedDate = c.closed;
        // Cleared for each case, so that the count of one message below is that of this refusal.
        prompter.messages.clear();
        frmCategories w;
        EXPECT_EQ(w.Form_Load(), c.opens) << c.right << " " << c.closed;
        if (!c.opens) {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED:");
        }
    }
}

// Names with accents take their place in the alphabet, not after Z.
TEST_P(frmCategoriesTest, CategoriesAndDepartmentsAreListedInAlphabeticalOrder) {
    // In French the lists show the French names. For departments added with one name, that is the
    // name followed by \" fr\", as the expectations below show.
    gblnEnglish = 0;
    // Added in an order that is not alphabetical, so the order of insertion cannot pass for a
    // sort. By character code É (U+00C9) comes after Z (U+005A), which would put École after Zoo.
    for (const char* name : {"Zoo", "École", "Absence"})
        addCategory(name, {{"CategoryFrenchName", QString::fromUtf8(name)}});
    addDepartment("Études");
    addDepartment("Zeta");
    frmCategories w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    const auto index = [&](const QString& name) { return w.cboRecords->findText(name); };
    EXPECT_LT(index("Absence"), index("École"));
    EXPECT_LT(index("École"), index("Zoo"));
    // The department list has no lookup by text here, so its items are copied to a string list
    // whose indexes give their order. Sales comes from SetUp.
    QStringList departments;
    for (int i = 0; i < w.lstUserDepartments->count(); ++i) departments << w.lstUserDepartments->item(i)->text();
    EXPECT_LT(departments.indexOf("Études fr"), departments.indexOf("Sales fr"));
    EXPECT_LT(departments.indexOf("Sales fr"), departments.indexOf("Zeta fr"));
}

TEST_P(frmCategoriesTest, ShowingEnablesWhatEachKindMayChange) {
    // One category of each kind: Training has no system name, Vacation has one, and Banked has one
    // and is also related to the time bank.
    addCategory("Training", {{"StandardEntitlement", 37.5}, {"RequiresMonitoring", 1}});
    addCategory("Vacation", {{"SystemName", "Vacation"}, {"CanBeRemoved", 0}});
    addCategory("Banked", {{"SystemName", "Time accumulated"}, {"TimeBankRelated", 1}, {"CanBeRemoved", 0}});
    struct Case {
        const char* name;
        // The first flag covers the colour, the standard entitlement, the carry-over and the
        // hidden box. The second covers the absence and public boxes, which the Vacation case
        // shows locked while the first four stay open.
        bool options, absenceAndPublic;
    };
    for (const Case& c : {Case{"Training", true, true}, Case{"Vacation", true, false}, Case{"Banked", false, false}}) {
        // A new window for each case, so that what one category enabled or disabled cannot carry
        // over to the next.
        frmCategories w;
        ASSERT_TRUE(w.Form_Load());
        w.Form_Activate();
        w.cmdModify_Click();
        pick(w, c.name);
        // The name and the code stay open to change in all three kinds, system categories
        // included.
        EXPECT_TRUE(w.txtEnglishName->isEnabled()) << c.name;
        EXPECT_TRUE(w.txtCategoryCode->isEnabled()) << c.name;
        // With a category chosen the button reads UPDATE: the next click on it would save.
        EXPECT_EQ(w.cmdModify->text(), "UPDATE");
        for (QWidget* x : std::initializer_list<QWidget*>{w.cmdColorAssigned, w.optStandardEntitlement,
                                                          w.chkCarryOver, w.chkHiddenCategory})
            EXPECT_EQ(x->isEnabled(), c.options) << c.name << " " << x->objectName().toStdString();
        EXPECT_EQ(w.chkConstitutesAnAbsence->isEnabled(), c.absenceAndPublic) << c.name;
        EXPECT_EQ(w.chkCategoryIsPublic->isEnabled(), c.absenceAndPublic) << c.name;
    }
    frmCategories w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.cmdModify_Click();
    pick(w, "Training");
    EXPECT_TRUE(w.optStandardEntitlement->isChecked());
    // The stored 37.5 hours are shown in two boxes: 37 whole hours, and 0.5 x 60 = 30 minutes.
    EXPECT_EQ(w.txtAnnualEntitlement_Hours->text(), "37");
    EXPECT_EQ(w.txtAnnualEntitlement_Minutes->text(), "30");
}

TEST_P(frmCategoriesTest, AnAddThatFailsWritesNothingAndASecondSaveAddsOneCategory) {
    frmCategories w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.cmdAdd_Click();
    w.txtEnglishName->setText("Courses");
    w.optStandardEntitlement->setChecked(true);
    // The handler is called after the button is checked, as a user's click would do both; the
    // hours are filled in after it.
    w.optStandardEntitlement_Click();
    w.txtAnnualEntitlement_Hours->setText("7");
    w.txtAnnualEntitlement_Minutes->setText("75");
    // 75 is not a number of minutes below 60, so leaving the box empties it. The confirmation then
    // reads 7 hours and 0, and the category is stored with 7.0.
    w.txtAnnualEntitlement_Minutes_LostFocus();
    EXPECT_EQ(w.txtAnnualEntitlement_Minutes->text(), "");

    // With its table renamed, the write of the category's departments fails during the save, after
    // the user has confirmed.
    structureOnMain("ALTER TABLE CategoriesDepartments RENAME TO Links");
    prompter.messages.clear();
    w.cmdAdd_Click();  // Yes to the confirmation, then the error
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "CONFIRM:");
    EXPECT_NE(prompter.messages[0].text.indexOf("Every employee is entitled to 7 hours and 0 for this category"), -1);
    EXPECT_EQ(prompter.messages[1].title, "AN ERROR HAS OCCURRED:");
    // No category is left behind by the failed save, so the second one cannot produce a duplicate.
    EXPECT_EQ(count("Categories"), 0);
    // The window stays in the add state with what was typed, and does not ask for a reload of the
    // categories, since nothing changed.
    EXPECT_EQ(w.cmdAdd->text(), "SAVE");
    EXPECT_FALSE(w.mblnReloadCategories);

    structureOnMain("ALTER TABLE Links RENAME TO CategoriesDepartments");
    // The same button again, with nothing typed anew: the save uses what the boxes still hold.
    w.cmdAdd_Click();
    EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
    // The French box was left empty, so the category takes its English name in both languages.
    EXPECT_EQ(count("Categories WHERE CategoryEnglishName = 'Courses' AND CategoryFrenchName = 'Courses'"), 1);
    // The colour stored for a category whose colour was not chosen in the window.
    EXPECT_EQ(value("SELECT CategoryColorCode FROM Categories").toString(), "65535");
    EXPECT_FLOAT_EQ(value("SELECT StandardEntitlement FROM Categories").toFloat(), 7.0f);
    // The department has one employee, so the save writes one entitlement row, not two after the
    // failed attempt.
    EXPECT_EQ(count("Entitlements WHERE Active = 1"), 1);
    EXPECT_TRUE(w.mblnReloadCategories);
    EXPECT_EQ(w.cmdAdd->text(), "Add");
}

// Two workstations: the next year was created at the other one after this
// run read its years. The add still reminds the user to create it there.
TEST_P(frmCategoriesTest, ANextYearCreatedElsewhereSinceTheLoginIsInTheReminder) {
    // The globals say that there is no next year while the table has one. The name 2026 in the
    // reminder can therefore come only from a read made after they were set.
    giNextFiscalYear = 0;  // as this run read the years
    gsNextFiscalYear.clear();
    glFiscalYearEndDate = 46022;
    // The next year starts at 46023, the day after the current one ends at 46022, and runs 46387 -
    // 46023 + 1 = 365 days.
    onMain("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate, ClosedDate, ReloadEmployeesList) "
           "VALUES ('2026', 46023, 46387, 0, 0)");
    frmCategories w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.cmdAdd_Click();
    w.txtEnglishName->setText("Courses");
    w.optStandardEntitlement->setChecked(true);
    w.optStandardEntitlement_Click();
    w.txtAnnualEntitlement_Hours->setText("7");
    prompter.messages.clear();
    w.cmdAdd_Click();
    // The confirmation, the reminder and the completion, in that order: the reminder comes once
    // the user has agreed to the add.
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.messages[1].title, "REMINDER:");
    EXPECT_TRUE(prompter.messages[1].text.contains("The next fiscal year (2026) having already been created"))
        << prompter.messages[1].text.toStdString();
    EXPECT_EQ(prompter.messages[2].title, "OPERATION COMPLETED:");
}

// A name pasted from a spreadsheet brings its TAB or line break: the save
// keeps the name on one line, so the lists show it in one cell.
TEST_P(frmCategoriesTest, APastedTabOrLineBreakIsSavedAsABlank) {
    struct Case {
        const char* pasted;
        const char* saved;
    };
    // Each control character becomes one blank, so CR and LF leave two between Long and Illness.
    // The last literal is in two parts because D and a are hexadecimal digits, which the escape
    // \\x1b would otherwise take in.
    const Case cases[] = {{"Sick\tLeave", "Sick Leave"}, {"Long\r\nIllness", "Long  Illness"}, {"Odd\x1b" "Days", "Odd Days"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        frmCategories w;
        ASSERT_TRUE(w.Form_Load());
        w.Form_Activate();
        // Shown because Qt holds back the focus of a widget that is not visible yet.
        w.show();
        w.cmdAdd_Click();
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        w.txtEnglishName->setFocus();
        w.txtEnglishName->paste();
        // Proves that the box itself kept the control characters. Without this check the test
        // could pass with a box that had already dropped them, and say nothing of the save.
        ASSERT_EQ(w.txtEnglishName->text(), QString::fromLatin1(c.pasted));  // the paste took it in
        w.optStandardEntitlement->setChecked(true);
        w.optStandardEntitlement_Click();
        w.txtAnnualEntitlement_Hours->setText("40");
        prompter.messages.clear();
        w.cmdAdd_Click();
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
        // The French box was not filled, so both columns must hold the cleaned name.
        EXPECT_EQ(count("Categories WHERE CategoryEnglishName = ? AND CategoryFrenchName = ?", {c.saved, c.saved}), 1);
    }
}

// A name of blanks is an empty name: it takes the other language's name, so
// the confirmation quotes a name, each language's list holds the category,
// and the next category with a blank box is not taken for a used name.
TEST_P(frmCategoriesTest, ANameOfBlanksTakesTheOtherLanguagesName) {
    struct Case {
        bool english;
        const char *typedEnglish, *typedFrench;
        // A null savedEnglish marks a refused case, and shown is then the whole text of the
        // refusal. Otherwise shown is a part of the confirmation.
        const char *savedEnglish, *savedFrench;  // null: refused
        const char* shown;                       // the confirmation's name, or the refusal
    };
    // In the second case the English box holds a tab and the French one \" Cours \": both columns
    // get Cours, trimmed, and the English confirmation quotes it. Where both boxes hold a name, as
    // with Whole and Entier, each is only trimmed.
    const Case cases[] = {
        {true, "Courses", "   ", "Courses", "Courses", "Category name: \tCourses\r\n"},
        {true, "\t", " Cours ", "Cours", "Cours", "Category name: \tCours\r\n"},
        {false, " Training ", "\t \r\n", "Training", "Training", "Nom de la catégorie: \tTraining\r\n"},
        {true, " Whole ", " Entier ", "Whole", "Entier", "Category name: \tWhole\r\n"},
        {true, " \t ", "  ", nullptr, nullptr, "You must specify a name for the category!"},
        {false, "", "\t", nullptr, nullptr, "Vous devez spécifier le nom de la catégorie!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typedEnglish) + "|" + c.typedFrench);
        gblnEnglish = c.english ? -1 : 0;
        // Categories add up from one case to the next, so a refusal is checked against the count
        // before it, not against 0.
        const int before = count("Categories");
        frmCategories w;
        ASSERT_TRUE(w.Form_Load());
        w.Form_Activate();
        w.cmdAdd_Click();
        w.txtEnglishName->setText(QString::fromUtf8(c.typedEnglish));
        w.txtFrenchName->setText(QString::fromUtf8(c.typedFrench));
        // Without an annual entitlement there are no hours to fill in, which leaves the names as
        // the one thing tested.
        w.optNoAnnualEntitlement->setChecked(true);
        w.optNoAnnualEntitlement_Click();
        prompter.messages.clear();
        w.cmdAdd_Click();
        ASSERT_FALSE(prompter.messages.empty());
        if (!c.savedEnglish) {
            // The refusal comes alone: the names are checked before the confirmation is asked.
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, QString::fromUtf8(c.shown));
            EXPECT_EQ(count("Categories"), before);
            continue;
        }
        EXPECT_TRUE(prompter.messages[0].text.contains(QString::fromUtf8(c.shown))) << prompter.messages[0].text.toStdString();
        EXPECT_EQ(prompter.messages.back().title, c.english ? "OPERATION COMPLETED:" : "OPÉRATION COMPLÉTÉE:");
        EXPECT_EQ(count("Categories WHERE CategoryEnglishName = ? AND CategoryFrenchName = ?",
                        {QString::fromUtf8(c.savedEnglish), QString::fromUtf8(c.savedFrench)}),
                  1);
        // The list is searched for the name in the language of the window, where the new category
        // must appear at once.
        EXPECT_EQ(w.cboRecords->findText(QString::fromUtf8(c.english ? c.savedEnglish : c.savedFrench)) >= 0, true);
        EXPECT_EQ(w.cboRecords->findText(QString()), -1);
    }
    EXPECT_EQ(count("Categories WHERE CategoryEnglishName = '' OR CategoryFrenchName = ''"), 0);

    // The same through a modification: each box emptied to blanks in turn.
    gblnEnglish = -1;
    // The two rounds are a chain. The first starts from Courses, added by the first case above,
    // and leaves Cours modifié in both languages; the second finds it under that name and leaves
    // Courses again in both. Changing their order would make pick fail.
    for (const auto& [english, french, saved] :
         {std::tuple{"\t", "Cours modifié", "Cours modifié"}, std::tuple{"Courses again", " \n ", "Courses again"}}) {
        frmCategories w;
        ASSERT_TRUE(w.Form_Load());
        w.Form_Activate();
        w.cmdModify_Click();
        // The comparison with a std::string compares characters; two plain literals would compare
        // as addresses.
        pick(w, english == std::string("\t") ? "Courses" : "Cours modifié");
        w.txtEnglishName->setText(QString::fromUtf8(english));
        w.txtFrenchName->setText(QString::fromUtf8(french));
        prompter.messages.clear();
        w.cmdModify_Click();
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:") << saved;
        EXPECT_EQ(count("Categories WHERE CategoryEnglishName = ? AND CategoryFrenchName = ?",
                        {QString::fromUtf8(saved), QString::fromUtf8(saved)}),
                  1)
            << saved;
    }
}

// A read or a save that fails while no error line can be written (the log
// on a full device; on the server no right to add to its error table as
// well): the failure's own message is shown and the window goes on.
TEST_P(frmCategoriesTest, AFailureWhoseLogCannotBeWrittenIsShownAndTheWindowGoesOn) {
    addCategory("Courses");
    // From here on an error cannot be recorded. The window is built after this, so its whole run
    // is without a log.
    makeErrorLogFail();
    frmCategories w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    // Runs a handler under the guard that turns an escaped error into a message. The handlers
    // return nothing, so the lambda returns true once they are through, and the caller expects
    // that true back.
    const auto run = [](const std::function<void()>& handler) {
        return RunGuarded([&] {
            handler();
            return true;
        });
    };
    // Renamed after the window has loaded its list, so Courses can still be found and chosen and
    // the failure falls on the read of the category itself.
    structureOnMain("ALTER TABLE Categories RENAME TO Away");
    prompter.messages.clear();
    EXPECT_TRUE(run([&] {
        w.cmdModify_Click();
        pick(w, "Courses");  // the category's read fails
    }));
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
    // The user sees the error of the read, not a notice that the program has to stop.
    EXPECT_FALSE(prompter.messages.back().text.contains("shut down")) << prompter.messages.back().text.toStdString();
    structureOnMain("ALTER TABLE Away RENAME TO Categories");

    // The failed read left the window in a modification, so it is cancelled before an add begins.
    w.cmdCancelOperation_Click();
    w.cmdAdd_Click();
    w.txtEnglishName->setText("Training");
    w.optStandardEntitlement->setChecked(true);
    w.optStandardEntitlement_Click();
    w.txtAnnualEntitlement_Hours->setText("7");
    structureOnMain("ALTER TABLE CategoriesDepartments RENAME TO Links");
    prompter.messages.clear();
    EXPECT_TRUE(run([&] { w.cmdAdd_Click(); }));  // Yes to the confirmation, then the error
    // Exactly the confirmation and the error: the failure to write the log adds no message of its
    // own.
    ASSERT_EQ(prompter.messages.size(), 2u) << prompter.messages.back().text.toStdString();
    EXPECT_EQ(prompter.messages[1].title, "AN ERROR HAS OCCURRED:");
    EXPECT_FALSE(prompter.messages[1].text.contains("shut down"));
    // As after a failure that could be logged, the add is still open and can be saved again.
    EXPECT_EQ(w.cmdAdd->text(), "SAVE");
    structureOnMain("ALTER TABLE Links RENAME TO CategoriesDepartments");
}

TEST_P(frmCategoriesTest, TheSystemCategoriesCannotBeDeactivated) {
    const char* names[] = {"Vacation",         "Sick",         "Personal time", "Doctor appointments",
                           "Time accumulated", "Time claimed", "Time paid",     "Time borrowed"};
    // Each of the eight has its system name equal to its English name and is marked as not
    // removable.
    for (const char* name : names) addCategory(name, {{"SystemName", name}, {"CanBeRemoved", 0}});
    for (int english : {-1, 0}) {
        gblnEnglish = qint16(english);
        for (const char* name : names) {
            frmCategories w;
            ASSERT_TRUE(w.Form_Load());
            w.Form_Activate();
            w.cmdDeactivate_Click();
            pick(w, english ? QString::fromUtf8(name) : QString::fromUtf8(name) + " fr");
            // A system category can be chosen and the button stays enabled; the refusal comes with
            // the second click.
            ASSERT_TRUE(w.cmdDeactivate->isEnabled()) << name;
            prompter.messages.clear();
            w.cmdDeactivate_Click();
            // The refusal takes the place of the confirmation, so there is one message and no
            // question.
            ASSERT_EQ(prompter.messages.size(), 1u) << name;
            EXPECT_EQ(prompter.messages[0].title, english ? "OPERATION DENIED:" : "OPÉRATION REFUSÉE:");
            EXPECT_EQ(prompter.messages[0].text,
                      english ? "This category is «reserved» by the system and cannot be deactivated!"
                              : "Cette catégorie est «réservée» par le système et ne peut être désactivée!");
            EXPECT_TRUE(w.cmdAdd->isEnabled()) << "back in the idle state";
        }
    }
    // Sixteen attempts, eight names in two languages, leave all eight active.
    EXPECT_EQ(count("Categories WHERE Active = 1"), 8);
}

TEST_P(frmCategoriesTest, DeactivatingAUserCategoryAsksThenWrites) {
    const qint32 id = addCategory("Courses");
    frmCategories w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.cmdDeactivate_Click();
    pick(w, "Courses");
    // Answers the next question with No. The window keeps its state and its choice, since the
    // click after it goes on to deactivate without another pick.
    prompter.answerButton(2);  // No
    w.cmdDeactivate_Click();
    EXPECT_EQ(value("SELECT Active FROM Categories WHERE RecordID = ?", {id}).toInt(), 1);
    w.cmdDeactivate_Click();  // Yes
    EXPECT_EQ(prompter.messages.back().text, "The selected category has been deactivated.");
    // The row stays, with Active at 0 and its name replaced, so it can no longer be found in the
    // list as Courses.
    EXPECT_EQ(value("SELECT CategoryEnglishName FROM Categories WHERE RecordID = ?", {id}).toString(), "«DEACTIVATED»");
    EXPECT_EQ(w.cboRecords->findText("Courses"), -1);
}

// The wait notice lets events run while the entitlement rows are written:
// an Update, a cancel and a Close clicked meanwhile wait until the save is
// over, so the rows are those of one save of this category.
TEST_P(frmCategoriesTest, ClicksQueuedDuringTheWaitNoticeDoNotRunInsideTheSave) {
    const qint32 courses = addCategory("Courses", {{"StandardEntitlement", 0.0}});
    {
        // One transaction for the 101 employees, so that they are committed together.
        dao::Transaction t(db);
        for (int i = 0; i < 101; ++i) addEmployee(QStringLiteral("E%1").arg(i), sales);
        t.Commit();
    }
    frmCategories w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.cmdModify_Click();
    pick(w, "Courses");
    w.optStandardEntitlement->setChecked(true);
    w.optStandardEntitlement_Click();
    w.txtAnnualEntitlement_Hours->setText("7");
    prompter.messages.clear();
    bool noticeShown = false;
    // A zero timer fires when events are next processed. No event loop runs before the save, so
    // this happens at its wait notice, in the middle of the writes.
    QTimer::singleShot(0, &w, [&] {
        // The window is not shown in this test, so isVisible is false for its children. isHidden
        // still tells whether the notice itself was turned on.
        noticeShown = w.txtProgress->isVisible() || !w.txtProgress->isHidden();
        // Real clicks, not calls to the handlers, so that they pass through the buttons as a
        // user's would.
        w.cmdModify->click();
        w.cmdCancelOperation->click();
        w.cmdQuit->click();
    });
    w.cmdModify->click();  // the save; Yes to the confirmation
    // Lets whatever was put off run before anything is checked.
    QCoreApplication::processEvents();

    EXPECT_TRUE(noticeShown);
    QStringList titles;
    for (const auto& m : prompter.messages) titles << m.title;
    // One question and one completion: a second save would have added its own pair.
    EXPECT_EQ(titles, QStringList({"CONFIRM:", "OPERATION COMPLETED:"}));
    EXPECT_EQ(count("Entitlements WHERE CategoryID = ?", {courses}), 102);  // one row per employee, once
    // With the next check, shows that the save kept the category it began with: no row went to
    // another id or to 0.
    EXPECT_EQ(count("Entitlements WHERE CategoryID <> ?", {courses}), 0);
    EXPECT_EQ(count("CategoriesDepartments WHERE CategoryID = 0"), 0);
    EXPECT_FLOAT_EQ(value("SELECT StandardEntitlement FROM Categories WHERE RecordID = ?", {courses}).toFloat(), 7.0f);
    // The Close clicked during the save does not end the window, and the button works again
    // afterwards.
    EXPECT_EQ(w.result(), 0) << "the window stays open";
    EXPECT_EQ(w.cmdModify->text(), "Modify");
    EXPECT_TRUE(w.cmdQuit->isEnabled());
}

// Closed at another workstation after the window opened: nothing is added,
// modified or deactivated, and the user is told why.
TEST_P(frmCategoriesTest, AYearClosedElsewhereRefusesEveryWrite) {
    const qint32 courses = addCategory("Courses");
    frmCategories w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    // Changes the table alone. The global closing date of this run is left as it was, so the
    // refusals below need a fresh read at the save.
    db.Execute("UPDATE FiscalYears SET ClosedDate = 46023 WHERE RecordID = ?", {year});
    const QString refusal = "Fiscal year 2025 is closed: its list of categories can no longer be updated!";

    w.cmdAdd_Click();
    w.txtEnglishName->setText("Seminars");
    w.optNoAnnualEntitlement->setChecked(true);
    w.optNoAnnualEntitlement_Click();
    prompter.messages.clear();
    w.cmdAdd_Click();
    // The confirmation, then the refusal: the year is checked after the user has agreed.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "OPERATION DENIED:");
    EXPECT_EQ(prompter.messages[1].text, refusal);
    EXPECT_EQ(count("Categories WHERE CategoryEnglishName = 'Seminars'"), 0);

    // No cancel is needed here or before the deactivation below: a refusal has already brought the
    // window back to where a new operation can start.
    w.cmdModify_Click();
    pick(w, "Courses");
    w.txtEnglishName->setText("Lessons");
    prompter.messages.clear();
    w.cmdModify_Click();
    EXPECT_EQ(prompter.messages.back().text, refusal);
    w.cmdDeactivate_Click();
    pick(w, "Courses");
    prompter.messages.clear();
    w.cmdDeactivate_Click();
    EXPECT_EQ(prompter.messages.back().text, refusal);
    // Neither Lessons nor the name given to deactivated categories was written.
    EXPECT_EQ(value("SELECT CategoryEnglishName FROM Categories WHERE RecordID = ?", {courses}).toString(), "Courses");
    EXPECT_EQ(value("SELECT Active FROM Categories WHERE RecordID = ?", {courses}).toInt(), 1);
}

// Numbers the hours column cannot hold are refused as they are pasted or
// typed, with a message; the box keeps what it held.
TEST_P(frmCategoriesTest, TheHoursBoxRefusesNumbersItsColumnCannotHold) {
    addCategory("Training", {{"StandardEntitlement", 37.5}});
    frmCategories w;
    ASSERT_TRUE(w.Form_Load());
    w.Form_Activate();
    w.cmdModify_Click();
    pick(w, "Training");
    struct Case {
        QString pasted;
        const char* kept;
    };
    // 99999 is the last number taken and 100000 the first refused. The longer ones pass the limits
    // of a signed 64-bit integer, of a float (about 3.4e38) and of a double (about 1.8e308), so a
    // conversion that overflows must end in a refusal too.
    const Case cases[] = {
        {"99999", "99999"},
        {"100000", "37"},
        {"12345678901234567890", "37"},
        {"1" + QString(60, '0'), "37"},
        {QString(401, '9'), "37"},
    };
    for (const Case& c : cases) {
        w.txtAnnualEntitlement_Hours->setText("37");
        prompter.messages.clear();
        // Selected first, so the insertion replaces the 37 as a paste would. A refusal must bring
        // back the replaced text, not leave the box empty.
        w.txtAnnualEntitlement_Hours->selectAll();
        w.txtAnnualEntitlement_Hours->insert(c.pasted);
        EXPECT_EQ(w.txtAnnualEntitlement_Hours->text(), c.kept) << c.pasted.size() << " digits";
        EXPECT_EQ(prompter.messages.size(), QString(c.kept) == c.pasted ? 0u : 1u) << c.pasted.size() << " digits";
        if (!prompter.messages.empty()) {
            EXPECT_EQ(prompter.messages[0].title, "ERROR:");
            EXPECT_EQ(prompter.messages[0].text, "This number is too large: the largest accepted here is 99999.");
        }
    }
    // The last case left 37. Three zeros make 37000; the fourth would make 370000, so it and the
    // three after it are refused one by one.
    QTest::keyClicks(w.txtAnnualEntitlement_Hours, "0000000");  // typed after 37
    EXPECT_EQ(w.txtAnnualEntitlement_Hours->text(), "37000");
    prompter.messages.clear();
    w.cmdModify_Click();
    EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
    // The 30 minutes read from the stored 37.5 were not touched, so the save gives 37000 + 0.5.
    EXPECT_FLOAT_EQ(value("SELECT StandardEntitlement FROM Categories").toFloat(), 37000.5f);
}

TALLYRA_ON_BOTH_ENGINES(frmCategoriesTest);

} // namespace
