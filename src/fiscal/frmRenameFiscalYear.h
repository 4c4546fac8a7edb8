#pragma once
// The administrator gives a fiscal year, open or closed, a new name that no
// other year bears; the shared names of the displayed, previous and next
// years and the main window's year label follow at once.
#include "core/LostAnswer.h"
#include "core/modCommon.h"
#include "fiscal/FiscalYearSuccession.h"
#include "ui/DataWindow.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmRenameFiscalYear : public QDialog, public DataWindow {
    Q_OBJECT
public:
    // `yearLabel` is the main window's lblFiscalYear (may be null).
    explicit frmRenameFiscalYear(QLabel* yearLabel, QWidget* parent = nullptr);

    QFrame* fraStep1;
    QLabel* lblStep1;
    QListWidget* lstFiscalYear;
    QFrame* fraStep2;
    QLabel* lblStep2;
    QLineEdit* txtNewName;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Captions and the years, by their first day.
    void Form_Load();
    void lstFiscalYear_Click();
    void txtNewName_Change();
    void txtNewName_GotFocus();
    // Sets mblnNameAvailable: -1 when no other year bears the name.
    void HasNameBeenUsed();
    void cmdOK_Click();
    void cmdCancel_Click();

    qint16 selectedFiscalYear() const { return miSelectedFiscalYear; }

    static constexpr int kNameLength = 35;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every year on the dialog's own connection; a failure is shown and
    // the answer is false (never an empty list).
    bool ReadYears(std::vector<fiscal::FiscalYearRow>& years);
    // The list shows `years`, nothing chosen.
    void ListYears(const std::vector<fiscal::FiscalYearRow>& years);
    void ShowNewName(qint16 year, const QString& name);
    // A rename whose answer was lost and could not be read back: read back
    // before OK writes again, and before the dialog goes.
    struct Rename {
        qint16 year = 0;
        QString name;
        bool operator==(const Rename&) const = default;
    };
    lostanswer::Pending<Rename> pending_;
    // What follows a rename the database holds: the notice (with `note`),
    // the new name where the program shows it.
    void Renamed(const Rename& done, const QString& note);
    // Renamed at another workstation since it was shown: told, the list read again.
    void RenamedElsewhere();

    QLabel* mainYearLabel_;
    qint16 miSelectedFiscalYear = 0;
    modCommon::Flag mblnNameAvailable = 0;
};

namespace fiscal {
// mnuSpecialFiscalYearRename's window, shown modally.
void ShowRenameFiscalYear(QWidget* parent, QLabel* yearLabel);
} // namespace fiscal
