// The request picker on both engines: the approvers level by level up the
// requester's hierarchy, the submit that waits for its choice, and a choice
// that leaves before the request is written.
#include "AttendanceFixture.h"

#include "attendance/frmGetApprovedBy.h"

#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace {

// Builds a ladder of approvers around the requester `ann`, one per level, plus two who must not be
// offered. The first test calls ApproverCandidates directly. The other two go through the submit
// dialog, where a handler given to `prompter` beforehand acts as the user once the picker opens.
// `ann` starts without a main approver, and that is what brings the picker up on submit.
class RequestPickerTest : public AttendanceTest {
protected:
    void SetUp() override {
        AttendanceTest::SetUp();
        // A skip raised in the base SetUp ends that function, not this one, so the inserts below
        // have to be guarded here.
        if (IsSkipped()) return;
        // A 0 for department or group places the approver higher up: (org, dept, 0) is department
        // level, (org, 0, 0) organization level, and (0, 0, 0) belongs nowhere. A nonzero
        // `deactivated` marks someone who has left.
        auto approverAt = [&](const char* family, qint64 o, qint64 d, qint64 g, int deactivated = 0) {
            return insert("Employees", {{"FiscalYear", 1}, {"OrganizationID", o}, {"DepartmentID", d}, {"GroupID", g},
                                        {"FamilyName", family}, {"FirstName", "A"}, {"IsAuthorizedToApprove", 1},
                                        {"DeactivatedDate", deactivated}});
        };
        // A second group in the requester's own department, so that Elsewhere differs from an
        // eligible approver by the group alone.
        const qint64 otherGroup = insert("Groups", {{"FiscalYear", 1}, {"OrganizationID", org}, {"DepartmentID", dept},
                                                    {"GroupEnglishName", "Desk"}, {"Active", 1}});
        deptLevel = approverAt("Deptonly", org, dept, 0);
        orgLevel = approverAt("Orgonly", org, 0, 0);
        free = approverAt("Free", 0, 0, 0);
        approverAt("Gone", org, dept, group, 38000);
        approverAt("Elsewhere", org, dept, otherGroup);
        // `ann` gets the right to approve herself, so her absence from the list proves that the
        // requester is left out, not that she lacked the right.
        onMain("UPDATE Employees SET AttendanceApprovedBy_Main = 0, IsAuthorizedToApprove = 1 WHERE RecordID = ?", {ann});
    }
    qint64 deptLevel = 0, orgLevel = 0, free = 0;
};

TEST_P(RequestPickerTest, CandidatesClimbTheRequestersHierarchyWithoutHimOrTheDeactivated) {
    auto db = openMain(dao::DBEngine::CreateWorkspace());
    auto ids = [](const std::vector<attendance::ApproverCandidate>& list) {
        std::vector<qint64> out;
        for (const auto& c : list) out.push_back(c.id);
        return out;
    };
    const auto all = attendance::ApproverCandidates(db, qint32(ann), qint16(org), qint32(dept), qint32(group), true);
    // The nearest level comes first: the two approvers of the group, then department, organization
    // and the one without a place. Gone and Elsewhere share the department but must be missing.
    EXPECT_EQ(ids(all), (std::vector<qint64>{backup, approver, deptLevel, orgLevel, free}));
    // The name of the level is padded so that the slashes line up: the 5 characters of Sales and
    // the 11 of Head office reach the same column. Someone without a level, as in all[4], gets
    // neither name nor slash.
    EXPECT_EQ(all[0].line, QStringLiteral("Sales                / Dan, Cy"));
    EXPECT_EQ(all[3].line, QStringLiteral("Head office          / Orgonly, A"));
    EXPECT_EQ(all[4].line, QStringLiteral("Free, A"));
    // The last argument picks the language of the level's name: true gives Sales, false gives
    // Ventes for the same first candidate.
    EXPECT_EQ(attendance::ApproverCandidates(db, qint32(ann), qint16(org), qint32(dept), qint32(group), false)[0].line,
              QStringLiteral("Ventes               / Dan, Cy"));
    // Without a group the list starts at the department.
    EXPECT_EQ(ids(attendance::ApproverCandidates(db, qint32(ann), qint16(org), qint32(dept), 0, true)),
              (std::vector<qint64>{deptLevel, orgLevel, free}));
}

TEST_P(RequestPickerTest, ASubmitWithoutMainApproverWaitsForThePickersChoice) {
    glUserID = qint32(ann);
    gsUserName = QStringLiteral("ANNROY");
    grant("Self");
    // The first answer cancels the picker. The cast is unchecked, so a handler like this fits only
    // a submit whose modal dialog is the picker.
    prompter.answerModal([](QDialog& d) {
        auto& picker = static_cast<frmGetApprovedBy&>(d);
        picker.cmdCancel_Click();
        return 0;
    });
    auto dialog = open("submit", {day(2004, 3, 1)});
    choose(dialog->cboCategories, "Sick");
    typeDuration(*dialog, "4", "00");
    dialog->cmdAddOrUpdate_Click();
    // Cancelling leaves the request unwritten and the dialog open with its entries, which the
    // second click further down relies on.
    EXPECT_FALSE(dialog->recordsSaved());
    EXPECT_TRUE(rows("Attendance", {"RecordID"}).isEmpty());

    prompter.answerModal([this](QDialog& d) {
        auto& picker = static_cast<frmGetApprovedBy&>(d);
        // Checked before a row is set, because choosing a row is what should enable the button.
        EXPECT_FALSE(picker.cmdSelect->isEnabled());
        // The row is found by the employee id kept under Qt::UserRole, so the test does not depend
        // on the order or wording of the list.
        for (int i = 0; i < picker.lstApprovalList->count(); ++i)
            if (picker.lstApprovalList->item(i)->data(Qt::UserRole).toLongLong() == orgLevel)
                picker.lstApprovalList->setCurrentRow(i);
        picker.cmdSelect_Click();
        return 1;
    });
    // The same dialog is submitted again without retyping: the category and the 4:00 are still
    // there from the cancelled try.
    dialog->cmdAddOrUpdate_Click();
    ASSERT_TRUE(dialog->recordsSaved());
    const auto written = rows("Attendance", {"SubmittedTo_First"});
    ASSERT_EQ(written.size(), 1);
    // The organization-level approver is not first in the list, so finding that id shows the
    // choice was stored and not simply the top row.
    EXPECT_EQ(written[0]["SubmittedTo_First"].toLongLong(), orgLevel);
}

// The approver picked leaves (deactivated at another workstation) before the
// request is written: nothing is written, and the next submit offers the
// picker again.
TEST_P(RequestPickerTest, APickedApproverDeactivatedElsewhereIsRefusedAndPickedAgain) {
    glUserID = qint32(ann);
    gsUserName = QStringLiteral("ANNROY");
    grant("Self");
    // Set before the dialog opens, since the category is then chosen by its French name and the
    // refusal is compared in French.
    gblnEnglish = 0;
    // Prepares the next picker answer. `chosen` and `leavesMeanwhile` are captured by value
    // because the handler runs later, during the click, when this call has already returned.
    auto pick = [this](qint64 chosen, bool leavesMeanwhile) {
        prompter.answerModal([this, chosen, leavesMeanwhile](QDialog& d) {
            auto& picker = static_cast<frmGetApprovedBy&>(d);
            for (int i = 0; i < picker.lstApprovalList->count(); ++i)
                if (picker.lstApprovalList->item(i)->data(Qt::UserRole).toLongLong() == chosen)
                    picker.lstApprovalList->setCurrentRow(i);
            picker.cmdSelect_Click();
            // The update falls between the choice and the return to the submit: the approver was
            // still active when picked and is gone by the time the request would be written.
            if (leavesMeanwhile)
                onMain("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = 'AILLEURS' WHERE RecordID = ?",
                       {day(2004, 2, 27), chosen});
            return 1;
        });
    };
    auto dialog = open("submit", {day(2004, 3, 1)});
    choose(dialog->cboCategories, "Maladie");
    typeDuration(*dialog, "4", "00");
    pick(orgLevel, true);
    dialog->cmdAddOrUpdate_Click();
    EXPECT_FALSE(dialog->recordsSaved());
    EXPECT_TRUE(rows("Attendance", {"RecordID"}).isEmpty());
    // Stops the test here if no message was shown, because back() on an empty list is undefined.
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, QString::fromUtf8("OPÉRATION REFUSÉE:"));
    // The message puts the first name first, A Orgonly, where the picker's list shows Orgonly, A.
    EXPECT_EQ(prompter.messages.back().text,
              QString::fromUtf8("Votre demande de congé ne peut pas être acheminée à A Orgonly, qui n'est plus un(e) "
                                "employé(e) actif(ve) de cette année fiscale. Rien n'a été enregistré : veuillez la "
                                "soumettre à nouveau et choisir un autre approbateur."));

    // A different approver than the refused one, so the row written below can only come from this
    // second choice.
    pick(deptLevel, false);
    dialog->cmdAddOrUpdate_Click();
    ASSERT_TRUE(dialog->recordsSaved());
    // Two openings show that the refused choice was dropped: had it been kept, the second submit
    // would not have asked again.
    EXPECT_EQ(prompter.modalForms, (std::vector<QString>{"frmGetApprovedBy", "frmGetApprovedBy"}));
    const auto written = rows("Attendance", {"SubmittedTo_First"});
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0]["SubmittedTo_First"].toLongLong(), deptLevel);
}

// Cases written with TEST_P run only once their suite is instantiated with parameters, which is
// done here.
TALLYRA_ON_BOTH_ENGINES(RequestPickerTest);

} // namespace
