// The attendance dialog's boxes behave as desktop boxes while keeping their
// key filters: a click on the category's text opens its list, Ctrl+A in a
// duration box selects it all and the next digit replaces it.
#include "AttendanceFixture.h"

#include <QAbstractItemView>
#include <QTest>

using namespace modCommon;

namespace {

class AttendanceBoxesTest : public AttendanceTest {};

TEST_P(AttendanceBoxesTest, BoxesAnswerClicksAndKeysAsOnTheDesktop) {
    grant("Global");
    glEmployee = qint32(ann);
    auto dialog = open("create", {day(2004, 3, 1)});
    dialog->show();

    QLineEdit* categoryText = dialog->cboCategories->lineEdit();
    QTest::mouseClick(categoryText, Qt::LeftButton, {}, categoryText->rect().center());
    EXPECT_TRUE(dialog->cboCategories->view()->isVisible()) << "the list opened";
    dialog->cboCategories->hidePopup();

    struct Typing {
        QLineEdit* box;
        const char* before;
        const char* typed;
        const char* after;
    };
    for (const Typing& t : {Typing{dialog->txtDurationInHours, "07", "4", "4"},
                            Typing{dialog->txtDurationInMinutes, "30", "1x5", "15"}}) {
        SCOPED_TRACE(t.box->objectName().toStdString());
        t.box->setFocus();
        t.box->setText(QString::fromLatin1(t.before));
        QTest::keyClick(t.box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(t.box->selectedText(), QString::fromLatin1(t.before));
        QTest::keyClicks(t.box, QString::fromLatin1(t.typed));
        EXPECT_EQ(t.box->text(), QString::fromLatin1(t.after)) << "a letter stays filtered out";
    }
}

// The calendar's employee is loaded at the dialog's first activation only
// when the Who? list offers him: his approvers and schedule are not the
// dialog's while another employee is to be chosen.
TEST_P(AttendanceBoxesTest, TheDialogLoadsOnlyAnEmployeeItOffers) {
    for (const char* level : {"Self", "Global"}) {
        SCOPED_TRACE(level);
        grant(level);
        glEmployee = qint32(ann);
        frmAttendance::members().mlApprovedBy_Level1 = 0;
        auto dialog = open("create", {day(2004, 3, 1)});
        const bool offered = std::string(level) == "Global";
        EXPECT_EQ(frmAttendance::members().mlApprovedBy_Level1, offered ? qint32(approver) : 0);
    }
}

TALLYRA_ON_BOTH_ENGINES(AttendanceBoxesTest);

} // namespace
