#pragma once
// The weekday picker of a schedule: the user ticks the days of the week the
// schedule shows. The answer is giSelectedWeekdays (0 Sunday to 6 Saturday):
// at least one 1 after OK, all seven 0 after Cancel.
#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

class frmSelectWeekdays : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectWeekdays(QWidget* parent = nullptr);

    QFrame* Shape1;
    QLabel* lblInstructions;
    std::array<QCheckBox*, 7> chkWeekday;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void Form_Load();
    void chkWeekday_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

    // Loads the picker and shows it modally.
    static void Ask(QWidget* parent = nullptr);

protected:
    // Escape or a close is a Cancel.
    void reject() override;

private:
    bool cancelled_ = false;
};
