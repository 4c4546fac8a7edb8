// Setting another person's password lets the setter log in as her, so it is
// allowed only where he could grant every right she holds; his own password
// is always his to set.
#include "EmployeeYearFixture.h"

#include "core/PasswordDigest.h"
#include "employees/EmployeeModify.h"
#include "support/TestCosts.h"

using namespace employees;

namespace {

class PasswordSettingTest : public EmployeeYearFixture {
protected:
    ModifyOutcome setPassword(qint64 emp, const QString& password) {
        dao::Recordset row = db.OpenRecordset("SELECT * FROM Employees WHERE RecordID = ?", {emp});
        Modification m;
        m.record = RecordFromRow(row);
        row.Close();
        // As the window digests what was typed, at the tests' cost: the
        // rights are under test here, not the digest.
        m.record.Password = FixtureDigest(password);
        m.passwordTyped = true;
        m.fiscalYear = year;
        return ModifyEmployee(db, m).outcome;
    }
    bool holds(qint64 emp, const QString& password) {
        return passwords::Matches(value("SELECT Password FROM Employees WHERE RecordID = ?", {emp}).toString(),
                                  password);
    }
};

TEST_P(PasswordSettingTest, APasswordIsSetOnlyForAPersonWhoseEveryRightTheSetterCouldGrant) {
    // The setter modifies his department (Sales) and holds its read level.
    logIn(acme, sales, north, "D", "D");
    struct Case {
        const char* held;  // the colleague's rights, set on another workstation
        bool allowed;
    };
    const Case cases[] = {
        {"SelfLevelRead", true},
        {"DepartmentLevelRead", true},
        {"DepartmentLevelModify", true},
        {"GroupLevelCreate", false},  // the setter holds no create right to give
        {"GlobalLevelRead", false},
        {"OrganizationLevelRead", false},
        {"IsAuthorizedToApprove", false},
        {"AccessToEmployeesModule", false},
        {"AccessToOrganizationsModule", false},
        {"CanGenerateReports", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        const QString before = QStringLiteral("OLD%1").arg(++n);
        const qint64 colleague = employee("Doe", QStringLiteral("Ann%1").arg(n), acme, sales, south,
                                          {{"Password", FixtureDigest(before)}});
        auto other = dao::DBEngine::CreateWorkspace();
        openMain(other).Execute(QStringLiteral("UPDATE Employees SET %1 = 1 WHERE RecordID = ?").arg(c.held),
                                {colleague});
        other.Close();
        EXPECT_EQ(setPassword(colleague, "NEW"),
                  c.allowed ? ModifyOutcome::Modified : ModifyOutcome::PasswordBeyondGrant);
        EXPECT_EQ(holds(colleague, "NEW"), c.allowed);
        EXPECT_EQ(holds(colleague, before), !c.allowed) << "a refusal writes nothing";
    }
    // His own password, whatever he holds.
    db.Execute("UPDATE Employees SET GlobalLevelRead = 1, IsAuthorizedToApprove = 1 WHERE RecordID = ?", {user});
    EXPECT_EQ(setPassword(user, "MINE"), ModifyOutcome::Modified);
    EXPECT_TRUE(holds(user, "MINE"));
}

TALLYRA_ON_BOTH_ENGINES(PasswordSettingTest);

} // namespace
