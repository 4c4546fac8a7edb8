// Names that two workstations give at once: another workstation adds (or
// renames a unit or category to) the typed name after the window checked
// its list, while the confirmation is read. The write asks the names again
// under the writers' lock and refuses with the window's own message, so a
// year never gets two organisations, departments or categories of one
// name; a name the window's check lets through (another case) still saves.
#include "StructureFixture.h"

#include "structure/frmCategories.h"
#include "structure/frmDepartments.h"
#include "structure/frmOrganizations.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <utility>

using namespace modCommon;

namespace {

// Runs `meanwhile` (the other workstation) as the first question is asked.
class NameTakenPrompter : public ui::ScriptedPrompter {
public:
    // Left empty, the prompter behaves like the plain scripted one.
    std::function<void()> meanwhile;
    ui::MessageBoxAnswer messageBox(const ui::MessageBoxRequest& request) override {
        // The action is taken out of the member before it is run, so it happens once, at the first
        // box, and not again for the result message that follows.
        if (meanwhile) std::exchange(meanwhile, {})();
        return ScriptedPrompter::messageBox(request);
    }
};

// One collision between two workstations, shared by the three windows. The typed name is Legal
// throughout; `elsewhere` is what the other side manages to store first.
struct NameTakenCase {
    const char* what;
    bool rename;            // modify an existing entry rather than add one
    const char* elsewhere;  // the English name the other workstation gives
    bool refused;
};

const NameTakenCase kNameTakenCases[] = {
    {"added under the same name", false, "Legal", true},
    {"renamed to the same name", true, "Legal", true},
    {"another case is another name", false, "LEGAL", false},
};

// Replaces the fixture's prompter with one that lets a second workstation act while a question is
// open. Each test resets its table, brings a window to the point of saving, and hands saveWith()
// the other side's change and the button to press. expectOutcome() then judges the last message
// and the number of rows bearing the name.
class NameTakenAtSaveTest : public StructureTest {
protected:
    void SetUp() override {
        StructureTest::SetUp();
        if (IsSkipped()) return;
        giAccessToCategoriesModule = 1;
        storeSession();
        sales = addOrganization("Sales", "Ventes");
        ui::setPrompter(&acting);
    }
    void TearDown() override {
        // `acting` is a member and dies with this object, so the fixture's prompter is put back
        // first, before the base class tears down.
        ui::setPrompter(&prompter);
        StructureTest::TearDown();
    }
    // The list's click handler is called by hand after the selection, and it is this call that
    // brings the record into the window. A template, because the three windows share member names
    // but are different classes.
    template <class Window>
    static void choose(Window& w, const char* entry) {
        w.cboRecords->setCurrentIndex(w.cboRecords->findText(QLatin1String(entry)));
        w.cboRecords_Click(w.cboRecords->currentIndex());
    }
    // The save: Yes to the confirmation, during which `meanwhile` runs.
    void saveWith(const std::function<void()>& meanwhile, const std::function<void()>& click) {
        // expectOutcome() reads the last message, so those of an earlier save must not remain.
        acting.messages.clear();
        acting.meanwhile = meanwhile;
        // Button 1 is Yes for the question and OK for a notice. Three are queued so that the boxes
        // of either outcome find an answer.
        acting.answerButton(1).answerButton(1).answerButton(1);
        click();
    }
    // `named` is counted without regard to case. After a refusal only the other workstation's row
    // bears the name, so 1; when LEGAL and Legal are both allowed to stand, 2.
    void expectOutcome(const NameTakenCase& c, const QString& refusal, int named) {
        ASSERT_FALSE(acting.messages.empty()) << c.what;
        const auto& last = acting.messages.back();
        if (c.refused) {
            EXPECT_EQ(last.title, Tr("ERROR:", "ERREUR:")) << c.what;
            EXPECT_EQ(last.text, refusal) << c.what;
            EXPECT_EQ(named, 1) << c.what << ": one entry of the name";
        } else {
            EXPECT_EQ(last.title, Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:")) << c.what;
            EXPECT_EQ(named, 2) << c.what;
        }
    }

    NameTakenPrompter acting;
    int sales = 0;
};

TEST_P(NameTakenAtSaveTest, AnOrganisationNameGivenElsewhereMeanwhileIsRefused) {
    for (const NameTakenCase& c : kNameTakenCases) {
        // Removes what the previous case added on either side but keeps Sales, whose id the rename
        // case needs.
        onMain("DELETE FROM Organizations WHERE RecordID <> ?", {sales});
        if (c.rename) onMain("UPDATE Organizations SET OrganizationEnglishName = 'Sales' WHERE RecordID = ?", {sales});
        // The window is built anew after the reset, so its list and its own name check start from
        // the cleaned table.
        frmOrganizations w;
        ASSERT_TRUE(w.Open());
        if (c.rename) {
            w.cmdModify_Click();
            choose(w, "Sales");
        } else {
            w.cmdAdd_Click();
            for (QLineEdit* box : {w.txtAddressLine1, w.txtCity, w.txtState, w.txtCountry}) box->setText("x");
        }
        w.txtEnglishName->setText("Legal");
        // The French name never collides: the other side uses Autre, and a rename keeps Sales's
        // own Ventes. A refusal can then come from the English name only.
        w.txtFrenchName->setText(c.rename ? "Ventes" : "Juridique");
        // The insert happens while the question is open, after the window's own check has found
        // the name free. Only the second check, made by the write, can catch it.
        saveWith([&] { addOrganization(QString::fromLatin1(c.elsewhere), "Autre"); },
                 [&] { c.rename ? w.cmdModify_Click() : w.cmdAdd_Click(); });
        expectOutcome(c,
                      "The English name you specified for the organization has already been used in fiscal year "
                      "2026!",
                      count("SELECT COUNT(*) FROM Organizations WHERE UPPER(OrganizationEnglishName) = 'LEGAL'"));
        if (c.refused) {
            EXPECT_EQ(w.txtEnglishName->text(), "Legal") << c.what << ": what was typed is kept";
            // The button still has its saving caption, so the user can correct the name and press
            // it again.
            EXPECT_EQ(c.rename ? w.cmdModify->text() : w.cmdAdd->text(), c.rename ? "UPDATE" : "SAVE") << c.what;
        }
    }
}

TEST_P(NameTakenAtSaveTest, ADepartmentNameGivenElsewhereMeanwhileIsRefusedInFrenchToo) {
    for (const bool inEnglish : {true, false}) {
        for (const NameTakenCase& c : kNameTakenCases) {
            // Set before the window is created, since captions, list entries and messages follow
            // it. -1 stands for English and 0 for French.
            gblnEnglish = inEnglish ? -1 : 0;
            onMain("DELETE FROM Departments");
            const int payroll = addDepartment(sales, "Payroll", "Paie");
            frmDepartments w;
            ASSERT_TRUE(w.Open());
            if (c.rename) {
                w.cmdModify_Click();
                // The list shows names in the session's language, so the same department is found
                // under another text in French.
                choose(w, inEnglish ? "Payroll" : "Paie");
            } else {
                w.cmdAdd_Click();
            }
            w.txtEnglishName->setText("Legal");
            w.txtFrenchName->setText("Juridique");
            saveWith([&] { addDepartment(sales, QString::fromLatin1(c.elsewhere), "Autre"); },
                     [&] { c.rename ? w.cmdModify_Click() : w.cmdAdd_Click(); });
            // In French the clash is still on the English name, so the message must speak of the
            // "nom anglais".
            expectOutcome(c,
                          inEnglish ? "The English name you specified for the department has already been used in "
                                      "fiscal year 2026!"
                                    : "Le nom anglais du département a déjà été utilisé au cours de l'année fiscale "
                                      "2026!",
                          count("SELECT COUNT(*) FROM Departments WHERE UPPER(DepartmentEnglishName) = 'LEGAL'"));
            // A refused rename must leave the old name in the row.
            if (c.refused && c.rename) {
                EXPECT_EQ(value("Departments", payroll, "DepartmentEnglishName"), "Payroll") << c.what;
            }
        }
    }
    // The flag is a global, so English is put back for whatever runs next.
    gblnEnglish = -1;
}

TEST_P(NameTakenAtSaveTest, ACategoryNameGivenElsewhereMeanwhileIsRefused) {
    for (const NameTakenCase& c : kNameTakenCases) {
        onMain("DELETE FROM Categories");
        addCategory("Training", 1);
        frmCategories w;
        // This window is brought up through its load and activate handlers instead of the Open()
        // used by the other two.
        ASSERT_TRUE(w.Form_Load());
        w.Form_Activate();
        if (c.rename) {
            w.cmdModify_Click();
            choose(w, "Training");
        } else {
            w.cmdAdd_Click();
            w.optNoAnnualEntitlement->setChecked(true);
        }
        w.txtEnglishName->setText("Legal");
        w.txtFrenchName->setText("Juridique");
        saveWith([&] { addCategory(QString::fromLatin1(c.elsewhere), 1); },
                 [&] { c.rename ? w.cmdModify_Click() : w.cmdAdd_Click(); });
        expectOutcome(c,
                      "The English name you specified for the category has already been used in fiscal year 2026!",
                      count("SELECT COUNT(*) FROM Categories WHERE UPPER(CategoryEnglishName) = 'LEGAL'"));
        if (c.refused) {
            // A category refused at the write must not leave entitlement rows for employees
            // behind.
            EXPECT_EQ(count("SELECT COUNT(*) FROM Entitlements"), 0) << c.what;
        }
        // After a refusal the window is still in the middle of its operation; cancelling ends that
        // before the window is destroyed.
        w.cmdCancelOperation_Click();
    }
}

TALLYRA_ON_BOTH_ENGINES(NameTakenAtSaveTest);

} // namespace
