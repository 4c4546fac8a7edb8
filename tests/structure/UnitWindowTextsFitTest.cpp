// No caption of the unit windows is cut off, in either language and in
// either caption of the two-click buttons.
#include "StructureFixture.h"

#include "structure/frmDepartments.h"
#include "structure/frmGroups.h"
#include "structure/frmOrganizations.h"
#include "support/TextsFit.h"

#include <QLabel>
#include <QPushButton>
#include <memory>

using namespace modCommon;

namespace {

// Measures the captions of the three unit windows in the idle, add and modify states, through one
// pass per language. Each window goes from add to modify by way of a cancel.
class UnitWindowTextsFitTest : public StructureTest {};

TEST_P(UnitWindowTextsFitTest, EveryCaptionFitsInBothLanguages) {
    const int org = addOrganization("Sales", "Ventes");
    addDepartment(org, "Payroll", "Paie");
    // -1 is English and 0 French. The windows are built after the language is set, so their
    // captions are made in it.
    for (qint16 language : {qint16(-1), qint16(0)}) {
        gblnEnglish = language;
        std::vector<std::unique_ptr<structure::UnitWindow>> windows;
        windows.push_back(std::make_unique<frmOrganizations>());
        windows.push_back(std::make_unique<frmDepartments>());
        windows.push_back(std::make_unique<frmGroups>());
        for (auto& w : windows) {
            ASSERT_TRUE(w->Open());
            ExpectTextsFit(*w);
            w->cmdAdd_Click();  // "SAVE"
            ExpectTextsFit(*w);
            // Leaves the add state, so that the next click on Modify starts a modification.
            w->cmdCancelOperation_Click();
            w->cmdModify_Click();
            w->cboRecords_Click(0);  // "UPDATE"
            ExpectTextsFit(*w);
        }
    }
}

TALLYRA_ON_BOTH_ENGINES(UnitWindowTextsFitTest);

} // namespace
