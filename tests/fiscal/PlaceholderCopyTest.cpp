// The rows that silence a tutorial offer (fiscal year 0, inactive or
// cancelled) must never reach a new fiscal year: not in the wizard's lists,
// not in its entitlement rows, not in what FINISH copies.
#include "CreationFixture.h"

#include "core/modCommon.h"
#include "fiscal/WizardEntitlements.h"
#include "fiscal/WizardLists.h"
#include "main/FirstUseData.h"

using mainwin::FirstUseCheck;

class PlaceholderCopyTest : public CreationTest {
protected:
    void SetUp() override {
        CreationTest::SetUp();
        if (IsSkipped()) return;
        modCommon::glUserID = id["boss"];
        modCommon::glCategory = systemCategories[0];
        for (FirstUseCheck check : {FirstUseCheck::Categories, FirstUseCheck::Holidays, FirstUseCheck::Entitlements,
                                    FirstUseCheck::AttendanceRecords, FirstUseCheck::Requests, FirstUseCheck::TimeBank})
            mainwin::WritePlaceholder(modCommon::gdbDatabase, check);
    }
};

TEST_P(PlaceholderCopyTest, NoPlaceholderIsOfferedOrCopiedIntoTheNewYear) {
    const auto year = qint16(id["year"]);
    for (const fiscal::ListItem& item : fiscal::LoadCategories(modCommon::gdbDatabase, year))
        EXPECT_NE(item.text, QStringLiteral("---"));
    const fiscal::Exclusions none;
    const auto rows = fiscal::LoadWorkRows(modCommon::gdbDatabase, year, none);
    for (const fiscal::GridRow& row : rows) EXPECT_NE(row.work.employeeId, 0) << "placeholder entitlement offered";

    const auto result = create(keepEverything());
    ASSERT_EQ(result.outcome, fiscal::CreationOutcome::Completed);
    const QVariantList newYear{result.newFiscalYear};
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Categories WHERE FiscalYear = ? AND CategoryEnglishName = '---'", newYear)
                  .toInt(), 0);
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Entitlements WHERE FiscalYear = ? AND (EmployeeID = 0 OR CategoryID = 0)",
                     newYear)
                  .toInt(), 0);
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE FiscalYear = ? AND CancelledBy = 'SYSTEM'", newYear).toInt(),
              0);
    // The placeholders themselves are still there, so the offers stay silent.
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE FiscalYear = 0 AND CancelledBy = 'SYSTEM'").toInt(), 3);
}

TALLYRA_ON_BOTH_ENGINES(PlaceholderCopyTest);
