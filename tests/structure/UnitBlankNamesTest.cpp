// A name of blanks in the organisation, department and group windows is an
// empty name: saved, it takes the other language's name; both blank, the
// save is refused. Each window's add and modify, read back from the table.
#include "StructureFixture.h"

#include "structure/frmDepartments.h"
#include "structure/frmGroups.h"
#include "structure/frmOrganizations.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <functional>
#include <memory>
#include <tuple>

using namespace modCommon;
using namespace structure;

namespace {

// Puts pairs of typed names through the add of each unit window, then through two modifications,
// and compares the messages shown and the rows stored with what is expected. The windows are
// handled through their common base UnitWindow; only fillTheRest looks at the concrete type, for
// the fields that differ. All kinds and cases of a test share one database, so the order counts:
// the modifications start from the "Office" row that the first add case left.
struct BlankNameCase {
    const char *typedEnglish, *typedFrench;
    const char *savedEnglish, *savedFrench;  // null: refused
};

// Blanks around a real name are dropped as well: " Bureau " beside a tab is stored as "Bureau" in
// both columns, while " Whole " and " Entier " each keep their own column. The last two rows have
// nothing to borrow from and must be refused.
const BlankNameCase kBlankNameCases[] = {
    {"Office", "   ", "Office", "Office"},
    {"\t", " Bureau ", "Bureau", "Bureau"},
    {" Works\t", "\r\n", "Works", "Works"},
    {" Whole ", " Entier ", "Whole", "Entier"},
    {" \t ", "  ", nullptr, nullptr},
    {"", "\t\r\n", nullptr, nullptr},
};

// The table name also gives the stem of the name columns, see stored.
struct UnitKindUnderTest {
    const char* table;
    const char* unit;  // as the refusal names it
    std::function<std::unique_ptr<UnitWindow>()> open;
};

class UnitBlankNamesTest : public StructureTest {
protected:
    void SetUp() override {
        StructureTest::SetUp();
        if (IsSkipped()) return;
        // One of each parent: the windows choose it themselves.
        const int head = addOrganization("Head", "Siège");
        addDepartment(head, "Payroll", "Paie");
    }
    // Takes the window over and hands it back even when Open fails. The failure is only recorded,
    // as a fatal assertion cannot be used in a function that returns a value.
    static std::unique_ptr<UnitWindow> opened(std::unique_ptr<UnitWindow> w) {
        EXPECT_TRUE(w->Open());
        return w;
    }
    // What each window needs besides the names: an address, or a parent
    // (the organisations added make the choice the user's).
    static void fillTheRest(UnitWindow& w) {
        // The match is exact and must be unique. A failed assertion here leaves only the lambda,
        // so the test runs on with no parent picked.
        const auto pick = [](QListWidget* list, const char* name) {
            const auto found = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << name;
            list->setCurrentItem(found[0]);
        };
        if (auto* o = dynamic_cast<frmOrganizations*>(&w)) {
            o->txtAddressLine1->setText("1 Main St");
            o->txtCity->setText("Ottawa");
            o->txtState->setText("Ontario");
            o->txtCountry->setText("Canada");
        } else if (auto* d = dynamic_cast<frmDepartments*>(&w)) {
            pick(d->lstOrganizations, "Head");
        } else if (auto* g = dynamic_cast<frmGroups*>(&w)) {
            pick(g->lstDepartments, "Payroll");
        }
    }
    // The column stem is the singular of the table, as in DepartmentEnglishName. Returning the
    // count lets the caller ask for exactly one row, so a doubled save shows up too.
    int stored(const UnitKindUnderTest& kind, const QString& english, const QString& french) const {
        const QString t = QString::fromLatin1(kind.table);
        const QString stem = t == "Organizations" ? "Organization" : t == "Departments" ? "Department" : "Group";
        return count("SELECT COUNT(*) FROM " + t + " WHERE " + stem + "EnglishName = ? AND " + stem + "FrenchName = ?",
                     {english, french});
    }
    int rows(const UnitKindUnderTest& kind) const {
        return count(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(kind.table));
    }
};

TEST_P(UnitBlankNamesTest, ANameOfBlanksTakesTheOtherLanguagesNameInEverySave) {
    const UnitKindUnderTest kinds[] = {
        {"Organizations", "organization", [] { return opened(std::make_unique<frmOrganizations>()); }},
        {"Departments", "department", [] { return opened(std::make_unique<frmDepartments>()); }},
        {"Groups", "group", [] { return opened(std::make_unique<frmGroups>()); }},
    };
    // The organizations added in the first round are still there for the departments, which is why
    // the parent has to be picked by name.
    for (const UnitKindUnderTest& kind : kinds) {
        for (const BlankNameCase& c : kBlankNameCases) {
            SCOPED_TRACE(std::string(kind.table) + ": " + c.typedEnglish + "|" + c.typedFrench);
            const int before = rows(kind);
            auto w = kind.open();
            // The first click starts the add, the second, after the boxes are filled, saves it.
            w->cmdAdd_Click();
            w->txtEnglishName->setText(QString::fromUtf8(c.typedEnglish));
            w->txtFrenchName->setText(QString::fromUtf8(c.typedFrench));
            fillTheRest(*w);
            // Drops earlier messages, so that the first and last ones checked below belong to this
            // save.
            prompter.messages.clear();
            w->cmdAdd_Click();
            ASSERT_FALSE(prompter.messages.empty());
            // A refusal is the only message of the save, and the row count stays as it was.
            if (!c.savedEnglish) {
                ASSERT_EQ(prompter.messages.size(), 1u);
                EXPECT_EQ(prompter.messages[0].text,
                          QStringLiteral("You must specify a name for the ") + kind.unit + QLatin1Char('!'));
                EXPECT_EQ(rows(kind), before);
                continue;
            }
            EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral(" name:")));
            EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
            EXPECT_EQ(stored(kind, c.savedEnglish, c.savedFrench), 1);
            // The list must offer the name as stored: findText matches the whole text by default,
            // so an entry with its blanks left on would not be found.
            EXPECT_GE(w->cboRecords->findText(QString::fromUtf8(c.savedEnglish)), 0);
        }
        // A modification with the French box emptied to blanks, then the English.
        for (const auto& [chosen, english, french, saved] :
             {std::tuple{"Office", "Office 2", " \t", "Office 2"}, std::tuple{"Office 2", "\n", "Bureau 2", "Bureau 2"}}) {
            // The second round needs the first: "Office" becomes "Office 2" in both languages, and
            // that row is then found again and becomes "Bureau 2" in both.
            SCOPED_TRACE(std::string(kind.table) + ": modify " + chosen);
            auto w = kind.open();
            w->cmdModify_Click();
            const int index = w->cboRecords->findText(QString::fromUtf8(chosen));
            ASSERT_GE(index, 0);
            w->cboRecords->setCurrentIndex(index);
            // Qt does not emit activated for a selection made in code, so the handler is called
            // directly.
            w->cboRecords_Click(index);
            // Only the names are typed: the chosen row already has its address or parent, so
            // fillTheRest is not called.
            w->txtEnglishName->setText(QString::fromUtf8(english));
            w->txtFrenchName->setText(QString::fromUtf8(french));
            prompter.messages.clear();
            w->cmdModify_Click();
            ASSERT_FALSE(prompter.messages.empty());
            EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
            EXPECT_EQ(stored(kind, saved, saved), 1);
        }
    }
}

// Instantiates the TEST_P above, which would not run otherwise.
TALLYRA_ON_BOTH_ENGINES(UnitBlankNamesTest);

} // namespace
