// Attendance is written with the rights of now: a user whom the
// administrator deactivated, stripped of the right or whose login name he
// gave to another on his own workstation is refused at the next create,
// modification or removal, and nothing of it is written.
#include "AttendanceFixture.h"

#include "attendance/AttendanceWriter.h"
#include "attendance/RecordRemoval.h"
#include "core/RightsNow.h"
#include "ui/Prompter.h"

#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>
#include <utility>

using namespace modCommon;

namespace {

class AttendanceRightsOfNowTest : public AttendanceTest {
protected:
    attendance::RecordValues values(float total) const {
        attendance::RecordValues v;
        v.fiscalYear = 1;
        v.employee = qint32(ann);
        v.organization = qint16(org);
        v.department = qint32(dept);
        v.group = qint32(group);
        v.category = qint32(sick);
        v.duration = v.total = total;
        v.userName = QStringLiteral("ULA");
        v.today = day(2004, 3, 1);
        return v;
    }
    // Ann's sick record of 1 March, and the dialog opened to modify it or to
    // add a record on 2 March, filled with two hours of vacation.
    std::unique_ptr<frmAttendance> openTwoHoursOfVacation(bool modify) {
        const qint64 record = insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", sick},
                                                    {"RecordDate", day(2004, 3, 1)}, {"Duration", 4.0},
                                                    {"TotalDuration", 4.0}, {"TimeMultiplicator", 1.0}});
        frmAttendance::members() = {};
        frmAttendance::members().mlRecordID = modify ? qint32(record) : 0;
        frmAttendance::members().mblnIgnoreConflictingRecords = -1;
        glCategory = modify ? qint32(sick) : 0;
        glEmployee = qint32(ann);
        auto dialog = open(modify ? "modify" : "create", {day(2004, 3, modify ? 1 : 2)});
        choose(dialog->cboCategories, "Vacation");
        typeDuration(*dialog, "2", "00");
        return dialog;
    }
    // Everything a write of these three could touch.
    QList<QVariantMap> attendanceState() {
        auto state = rows("Attendance", {"RecordID", "TotalDuration", "ModifiedBy", "CancelledDate", "CancelledBy"});
        state << rows("Attendance_Modifications", {"RecordID"});
        return state;
    }
};

TEST_P(AttendanceRightsOfNowTest, AWithdrawnUserIsRefusedAtHisNextWriteAndNothingIsWritten) {
    struct Write {
        const char* name;
        const char* right;  // the column the write needs
        std::function<void(qint32 record)> run;
    };
    const Write writes[] = {
        {"create", "GlobalLevelCreate",
         [&](qint32) { EXPECT_FALSE(attendance::WriteNewRecords(gdbDatabase, values(8), {day(2004, 3, 2)})); }},
        {"modify", "GlobalLevelModify", [&](qint32 record) { attendance::ModifyRecord(gdbDatabase, record, values(4)); }},
        {"remove", "GlobalLevelModify",
         [&](qint32 record) {
             const auto done = attendance::CancelRecords(gdbDatabase, {record}, qint32(ann), false, qint32(user), "ULA",
                                                         day(2004, 3, 1));
             EXPECT_EQ(done.cancelled.size(), 1u);
         }},
    };
    struct Withdrawal {
        const char* name;
        const char* set;  // run by the administrator's workstation; empty: nothing withdrawn
    };
    const Withdrawal withdrawals[] = {
        {"nothing withdrawn", ""},
        {"deactivated", "DeactivatedDate = 38000"},
        {"right taken away", "%1 = 0"},
        {"login name given to another", "LoginID = 'OTHER'"},
    };
    for (const Write& w : writes) {
        for (const Withdrawal& o : withdrawals) {
            SCOPED_TRACE(std::string(w.name) + ", " + o.name);
            grant("Global");  // the user's row as at his login
            const qint32 record = qint32(insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann},
                                                               {"CategoryID", sick}, {"RecordDate", day(2004, 3, 1)},
                                                               {"Duration", 8.0}, {"TotalDuration", 8.0}}));
            const bool withdrawn = *o.set != '\0';
            if (withdrawn) {
                QString set = QString::fromLatin1(o.set);
                set.replace(QStringLiteral("%1"), QLatin1String(w.right));
                onMain(QStringLiteral("UPDATE Employees SET ") + set + QStringLiteral(" WHERE RecordID = ?"), {user});
            }
            const auto before = attendanceState();
            try {
                w.run(record);
                EXPECT_FALSE(withdrawn) << "written";
                EXPECT_NE(attendanceState(), before);
            } catch (const dao::DaoError& e) {
                EXPECT_TRUE(withdrawn) << e.text().toStdString();
                EXPECT_EQ(e.number(), rights::errNoLongerAllowed);
                EXPECT_EQ(attendanceState(), before);
            }
            onMain("DELETE FROM Attendance");
            onMain("DELETE FROM Attendance_Modifications");
        }
    }
}

// The dialog offers a user whose create right reaches his group the
// employees he approves in other groups too: his record for one of them is
// written while he is still her approver, and refused once another
// workstation has given her another approver.
TEST_P(AttendanceRightsOfNowTest, AnApproversRecordForAnEmployeeHeApprovesElsewhereIsWrittenWhileHeStillIs) {
    const qint64 other = insert("Groups", {{"FiscalYear", 1}, {"OrganizationID", org}, {"DepartmentID", dept},
                                           {"GroupEnglishName", "Stock"}, {"GroupFrenchName", "Stock"}, {"Active", 1}});
    onMain("UPDATE Employees SET GroupID = ?, AttendanceApprovedBy_Main = ? WHERE RecordID = ?", {other, user, ann});
    for (const bool stillHers : {true, false}) {
        SCOPED_TRACE(stillHers ? "still her approver" : "another approver given meanwhile");
        onMain("UPDATE Employees SET AttendanceApprovedBy_Main = ? WHERE RecordID = ?", {user, ann});
        grant("Group");
        auto dialog = open("create", {day(2004, 3, 2)});
        ASSERT_TRUE(dialog->lstWho->currentItem());
        ASSERT_EQ(dialog->lstWho->currentItem()->data(Qt::UserRole).toLongLong(), ann);
        choose(dialog->cboCategories, "Sick");
        typeDuration(*dialog, "8", "00");
        if (!stillHers) onMain("UPDATE Employees SET AttendanceApprovedBy_Main = ? WHERE RecordID = ?", {approver, ann});
        dialog->cmdAddOrUpdate_Click();
        EXPECT_EQ(dialog->recordsSaved(), stillHers);
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ?", {ann}).toInt(), stillHers ? 1 : 0);
        onMain("DELETE FROM Attendance");
    }
}

// Two workstations: the dialog listed the employee and his categories; the
// other one then deactivates the category, takes it from his department or
// deactivates him. The save writes nothing and says why; the dialog stays
// open. A modification that takes such a category is refused the same way,
// while one that keeps the record's own category is written.
TEST_P(AttendanceRightsOfNowTest, ACategoryOrEmployeeTakenAwayElsewhereSinceTheDialogListedThemTakesNoRecord) {
    struct Meanwhile {
        const char* name;
        const char* sql;  // run at the other workstation; ? = the category, then the employee
        const char* text;  // the start of what the user is told; empty: written
    };
    const Meanwhile cases[] = {
        {"nothing", "", ""},
        {"category deactivated",
         "UPDATE Categories SET Active = 0, CategoryEnglishName = '«DEACTIVATED»' WHERE RecordID = ? AND ? > 0",
         "The category «Vacation» was deactivated, or is no longer used by the employee's department"},
        {"category taken from his department",
         "UPDATE CategoriesDepartments SET IsUsed = 0 WHERE CategoryID = ? AND ? > 0",
         "The category «Vacation» was deactivated, or is no longer used by the employee's department"},
        {"employee deactivated", "UPDATE Employees SET DeactivatedDate = 38000 WHERE ? > 0 AND RecordID = ?",
         "Your security profile does not allow you to write attendance records for this employee."},
    };
    for (const char* mode : {"create", "modify"}) {
        for (const Meanwhile& c : cases) {
            SCOPED_TRACE(std::string(mode) + ", " + c.name);
            const bool modify = QLatin1String(mode) == QLatin1String("modify");
            const bool refused = *c.text != '\0';
            const bool categoryGone = refused && QByteArray(c.name).startsWith("category");
            auto dialog = openTwoHoursOfVacation(modify);
            if (*c.sql != '\0') onMain(QString::fromUtf8(c.sql), {vacation, ann});
            const auto before = attendanceState();
            prompter.messages.clear();
            dialog->cmdAddOrUpdate_Click();
            EXPECT_EQ(dialog->recordsSaved(), !refused);
            if (refused) {
                EXPECT_EQ(attendanceState(), before);
                ASSERT_FALSE(prompter.messages.empty());
                EXPECT_EQ(prompter.messages.back().title, categoryGone ? "OPERATION DENIED:" : "OPERATION DENIED!");
                EXPECT_TRUE(prompter.messages.back().text.startsWith(QString::fromUtf8(c.text)))
                    << prompter.messages.back().text.toStdString();
                if (categoryGone) {
                    EXPECT_TRUE(prompter.messages.back().text.contains("Nothing has been recorded"));
                }
                EXPECT_TRUE(dialog->cmdAddOrUpdate->isEnabled()) << "kept open";
            } else {
                EXPECT_NE(attendanceState(), before);
            }
            dialog.reset();
            onMain("DELETE FROM Attendance");
            onMain("DELETE FROM Attendance_Modifications");
            onMain("UPDATE Categories SET Active = 1, CategoryEnglishName = 'Vacation' WHERE RecordID = ?", {vacation});
            onMain("UPDATE CategoriesDepartments SET IsUsed = 1");
            onMain("UPDATE Employees SET DeactivatedDate = 0");
        }
    }
    // A modification keeping its own category, deactivated since, is written.
    const qint64 record = insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", sick},
                                                {"RecordDate", day(2004, 3, 1)}, {"Duration", 4.0},
                                                {"TotalDuration", 4.0}, {"TimeMultiplicator", 1.0}});
    frmAttendance::members() = {};
    frmAttendance::members().mlRecordID = qint32(record);
    frmAttendance::members().mblnIgnoreConflictingRecords = -1;
    glCategory = qint32(sick);
    auto dialog = open("modify", {day(2004, 3, 1)});
    typeDuration(*dialog, "5", "00");
    onMain("UPDATE Categories SET Active = 0 WHERE RecordID = ?", {sick});
    dialog->cmdAddOrUpdate_Click();
    EXPECT_TRUE(dialog->recordsSaved());
}

// Deactivates the employee at the other workstation while the user reads
// the dialog's confirmation question, then answers it as scripted.
class DeactivatingAtConfirmPrompter : public ui::ScriptedPrompter {
public:
    std::function<void()> atConfirmation;
    ui::MessageBoxAnswer messageBox(const ui::MessageBoxRequest& request) override {
        if (request.title == QLatin1String("CONFIRM:") && atConfirmation) std::exchange(atConfirmation, {})();
        return ScriptedPrompter::messageBox(request);
    }
};

// The dialog asks whether it may write for the employee at the click, then
// asks the user to confirm: one deactivated at another workstation during
// that question takes no record, new or modified, and the user is told why.
TEST_P(AttendanceRightsOfNowTest, AnEmployeeDeactivatedElsewhereDuringTheConfirmationTakesNoRecord) {
    for (const char* mode : {"create", "modify"}) {
        SCOPED_TRACE(mode);
        const bool modify = QLatin1String(mode) == QLatin1String("modify");
        auto dialog = openTwoHoursOfVacation(modify);
        DeactivatingAtConfirmPrompter deactivating;
        deactivating.atConfirmation = [&] {
            onMain("UPDATE Employees SET DeactivatedDate = 38000 WHERE RecordID = ?", {ann});
        };
        ui::setPrompter(&deactivating);
        const auto before = attendanceState();
        dialog->cmdAddOrUpdate_Click();
        ui::setPrompter(&prompter);
        EXPECT_FALSE(dialog->recordsSaved());
        EXPECT_EQ(attendanceState(), before);
        ASSERT_FALSE(deactivating.messages.empty());
        EXPECT_EQ(deactivating.messages.back().title, "OPERATION DENIED:");
        EXPECT_TRUE(deactivating.messages.back().text.startsWith("This employee was deactivated at another workstation"))
            << deactivating.messages.back().text.toStdString();
        dialog.reset();
        onMain("DELETE FROM Attendance");
        onMain("UPDATE Employees SET DeactivatedDate = 0");
    }
}

// Two workstations: the dialog read the employee's entitlement when the
// category was chosen; the other one then lowers it. The save's check
// weighs the entitlement of now: the warning shows its figure, and a No
// writes nothing.
TEST_P(AttendanceRightsOfNowTest, TheEntitlementCheckWeighsTheEntitlementOfNow) {
    frmAttendance::members() = {};
    frmAttendance::members().mblnIgnoreConflictingRecords = -1;
    glCategory = 0;
    auto dialog = open("create", {day(2004, 3, 2)});
    choose(dialog->cboCategories, "Vacation");  // 10 hours a year
    typeDuration(*dialog, "6", "00");
    onMain("UPDATE Entitlements SET AnnualEntitlement = 4 WHERE EmployeeID = ? AND CategoryID = ?", {ann, vacation});
    prompter.messages.clear();
    prompter.answerButton(2);  // No to the entitlement warning
    dialog->cmdAddOrUpdate_Click();
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages[0].title, "WARNING:");
    EXPECT_TRUE(prompter.messages[0].text.contains("04:00")) << prompter.messages[0].text.toStdString();
    EXPECT_TRUE(prompter.messages[0].text.contains("-(02:00)")) << prompter.messages[0].text.toStdString();
    EXPECT_FALSE(dialog->recordsSaved());
    EXPECT_TRUE(rows("Attendance", {"RecordID"}).isEmpty());
}

TALLYRA_ON_BOTH_ENGINES(AttendanceRightsOfNowTest);

} // namespace
