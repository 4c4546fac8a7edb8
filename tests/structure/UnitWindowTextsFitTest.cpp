// No caption of the unit windows is cut off, in either language and in
// either caption of the two-click buttons.
#include "StructureFixture.h"

#include "structure/frmDepartments.h"
#include "structure/frmGroups.h"
#include "structure/frmOrganizations.h"

#include <QLabel>
#include <QPushButton>
#include <memory>

using namespace modCommon;

namespace {

void expectTextsFit(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const QSize room = label->contentsRect().size();
        const bool fits = label->wordWrap()
                              ? label->heightForWidth(room.width()) <= room.height() &&
                                    label->fontMetrics().horizontalAdvance(label->text().section(' ', 0, 0)) <=
                                        room.width()
                              : label->sizeHint().width() <= room.width();
        EXPECT_TRUE(fits) << window.objectName().toStdString() << "." << label->objectName().toStdString() << ": "
                          << label->text().toStdString() << " needs " << label->fontMetrics().horizontalAdvance(label->text())
                          << " px in " << room.width() << " x " << room.height();
    }
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text().isEmpty()) continue;
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width())
            << window.objectName().toStdString() << "." << button->objectName().toStdString();
    }
}

class UnitWindowTextsFitTest : public StructureTest {};

TEST_P(UnitWindowTextsFitTest, EveryCaptionFitsInBothLanguages) {
    const int org = addOrganization("Sales", "Ventes");
    addDepartment(org, "Payroll", "Paie");
    for (qint16 language : {qint16(-1), qint16(0)}) {
        gblnEnglish = language;
        std::vector<std::unique_ptr<structure::UnitWindow>> windows;
        windows.push_back(std::make_unique<frmOrganizations>());
        windows.push_back(std::make_unique<frmDepartments>());
        windows.push_back(std::make_unique<frmGroups>());
        for (auto& w : windows) {
            ASSERT_TRUE(w->Open());
            expectTextsFit(*w);
            w->cmdAdd_Click();  // "SAVE"
            expectTextsFit(*w);
            w->cmdCancelOperation_Click();
            w->cmdModify_Click();
            w->cboRecords_Click(0);  // "UPDATE"
            expectTextsFit(*w);
        }
    }
}

TALLYRA_ON_BOTH_ENGINES(UnitWindowTextsFitTest);

} // namespace
