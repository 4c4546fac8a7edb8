// No caption of the category, entitlement, holiday, palette and list
// windows is cut off, in either language.
#include "CategoryFixture.h"

#include "structure/frmCategories.h"
#include "structure/frmEntitlements.h"
#include "structure/frmHolidays.h"
#include "structure/frmLists.h"
#include "structure/frmSelectColor.h"
#include "support/TextsFit.h"

using namespace modCommon;

namespace {

// Puts each window into the states in which its captions differ and hands it to ExpectTextsFit,
// once with gblnEnglish at -1 and once at 0. The globals are set before the loop because both
// passes share them. The windows are built inside it, after the language is set, so each pass
// starts with new ones.
class CategoryWindowsTextsFitTest : public CategoryFixture {};

TEST_P(CategoryWindowsTextsFitTest, EveryCaptionFitsInBothLanguages) {
    addCategory("Vacation");
    gsUserName = "ADMIN";
    giAccessToCategoriesModule = 1;
    giAccessToEntitlementsModule = 1;
    glFiscalYearStartDate = 45658;
    glFiscalYearEndDate = 46022;
    for (qint16 language : {qint16(-1), qint16(0)}) {
        gblnEnglish = language;
        frmCategories categories;
        ASSERT_TRUE(categories.Form_Load());
        ExpectTextsFit(categories);
        categories.cmdAdd_Click();  // "SAVE"
        ExpectTextsFit(categories);
        // Cancel ends the add begun above, so Modify starts a new operation. Index 0 exists
        // because a category was added at the top.
        categories.cmdCancelOperation_Click();
        categories.cmdModify_Click();
        categories.cboRecords_Click(0);  // "UPDATE"
        ExpectTextsFit(categories);

        frmEntitlements entitlements;
        ASSERT_TRUE(entitlements.Form_Load());
        ExpectTextsFit(entitlements);

        frmHolidays holidays;
        ASSERT_TRUE(holidays.Form_Load());
        holidays.cmdAdd_Click();
        ExpectTextsFit(holidays);
        holidays.cmdQuit_Click();

        frmSelectColor palette;
        // Set before Load, and the same accented name is used in both passes.
        palette.msCategory = QStringLiteral("Rendez-vous chez le médecin");
        palette.Load();
        ExpectTextsFit(palette);

        frmLists list;
        ExpectTextsFit(list);
    }
}

TALLYRA_ON_BOTH_ENGINES(CategoryWindowsTextsFitTest);

} // namespace
