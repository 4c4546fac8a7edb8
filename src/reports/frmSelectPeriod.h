#pragma once
// The period picker: the whole fiscal year, one of twelve month options or
// a From-To range of the year's days, or a single start day. Its caller sets
// the mode in the shared state, shows it modally and reads the answer.
#include "reports/PeriodChoice.h"

#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class frmSelectPeriod : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectPeriod(QWidget* parent = nullptr);
    ~frmSelectPeriod() override;

    QFrame* Shape1;
    QLabel* lblInstructions;
    std::array<QRadioButton*, 12> optMonth;
    QRadioButton* optFiscalYear;
    QFrame* Shape2;
    QLabel* lblFrom;
    QComboBox* cboFrom;
    QLabel* lblTo;
    QComboBox* cboTo;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Captions, month options, the day lists and the control states of the
    // mode the shared state sets.
    void Form_Load();
    void optFiscalYear_Click();
    void optMonth_Click(int index);
    void cboFrom_Click();
    void cboTo_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    const pickers::PeriodChoice& choice() const { return *choice_; }

    // Loads the picker and shows it modally; the answer is where the mode's
    // caller reads it.
    static void Ask(QWidget* parent = nullptr);

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowChosenDays();
    void SetListText(QComboBox* list, qint32 day);
    void TypingGuard(QComboBox* list);
    void Refuse(const QString& text);

    std::unique_ptr<pickers::PeriodChoice> choice_;
    QString msRestoreText;
    bool mblnSettingText = false;
};
