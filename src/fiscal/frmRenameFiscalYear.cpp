/*
 * Gives a chosen fiscal year a new name in the database, then copies that name to the shared
 * variables and the label that show it. A pick in the list sets miSelectedFiscalYear and fills the
 * name field. cmdOK_Click then checks the name against years read afresh, asks for confirmation,
 * settles an earlier rename whose answer was lost, and only then writes. A rename that took place
 * ends in Renamed, which closes the dialog; a name in use or a year renamed elsewhere leaves it
 * open. Connections are opened for one piece of work and dropped before its outcome is told.
 */
#include "fiscal/frmRenameFiscalYear.h"

#include "fiscal/ClosingScheduleTexts.h"
#include "fiscal/FiscalYearRenaming.h"
#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/MessageBox.h"
#include "ui/OneLineText.h"
#include "ui/PendingSave.h"
#include "ui/Prompter.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

using namespace modCommon;

namespace {

int renameTell(const fiscal::CreationMessage& m, int buttonSet, int picture) {
    return ShowMessage(m.title, m.text, buttonSet, picture);
}

} // namespace

frmRenameFiscalYear::frmRenameFiscalYear(QLabel* yearLabel, QWidget* parent)
    : QDialog(parent), DataWindow(QStringLiteral("frmRenameFiscalYear")), mainYearLabel_(yearLabel) {
    setObjectName(QStringLiteral("frmRenameFiscalYear"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(6300, 4785));
    auto frame = [this](const char* name, int top, int height) {
        auto* f = placedControl<QFrame>(this, name, 120, top, 6060, height);
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
        return f;
    };
    auto heading = [](QFrame* frame, const char* name) {
        auto* l = placedControl<QLabel>(frame, name, 120, 90, 5820, 300);
        setDesignFont(l, 8.25, true);
        return l;
    };
    fraStep1 = frame("fraStep1", 120, 2820);
    lblStep1 = heading(fraStep1, "lblStep1");
    lstFiscalYear = placedControl<QListWidget>(fraStep1, "lstFiscalYear", 120, 450, 5820, 2250);
    fraStep2 = frame("fraStep2", 3060, 1020);
    lblStep2 = heading(fraStep2, "lblStep2");
    txtNewName = placedControl<QLineEdit>(fraStep2, "txtNewName", 120, 480, 5820, 330);
    txtNewName->setMaxLength(kNameLength);
    InstallKeyFilter(txtNewName, KeyFilter::Apostrophe);
    txtNewName->installEventFilter(this);
    cmdOK = placedControl<QPushButton>(this, "cmdOK", 1560, 4230, 1440, 405);
    // OK starts disabled and is switched by txtNewName_Change, which wants both a picked year and
    // a name that is not blank.
    cmdOK->setEnabled(false);
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 3300, 4230, 1440, 405);

    // A pick selects; the list getting the focus only moves its cursor, so
    // the dialog still opens with nothing picked.
    connect(lstFiscalYear, &QListWidget::itemSelectionChanged, this, &frmRenameFiscalYear::lstFiscalYear_Click);
    connect(txtNewName, &QLineEdit::textChanged, this, &frmRenameFiscalYear::txtNewName_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmRenameFiscalYear::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRenameFiscalYear::cmdCancel_Click);
}

// When the years cannot be read, ReadYears has already told the user; the dialog still opens, with
// an empty list and therefore no way to enable OK.
void frmRenameFiscalYear::Form_Load() {
    setWindowTitle(fiscal::RenameCaption());
    lblStep1->setText(fiscal::RenameStep1());
    lblStep2->setText(fiscal::RenameStep2());
    cmdOK->setText(fiscal::OkCaption());
    cmdCancel->setText(fiscal::CancelCaption());
    std::vector<fiscal::FiscalYearRow> years;
    if (ReadYears(years)) ListYears(years);
}

void frmRenameFiscalYear::ListYears(const std::vector<fiscal::FiscalYearRow>& years) {
    // Signals are held while the list is rebuilt, so losing the old selection does not run
    // lstFiscalYear_Click. RenamedElsewhere resets miSelectedFiscalYear itself for that reason.
    const QSignalBlocker block(lstFiscalYear);
    lstFiscalYear->clear();
    for (const fiscal::FiscalYearRow& y : years) {
        // Passing the list as parent both adds the item and gives the list its ownership.
        auto* item = new QListWidgetItem(y.name, lstFiscalYear);
        item->setData(Qt::UserRole, y.id);
    }
}

// `years` is assigned only once the read has returned, so after a failure it still holds what the
// caller put in. RenamedElsewhere relies on the false answer to clear it.
bool frmRenameFiscalYear::ReadYears(std::vector<fiscal::FiscalYearRow>& years) {
    ResumeNext err;
    err.PassOver([&] {
        ConnectToDatabase();
        years = fiscal::ReadFiscalYears(gdbDatabase);
    });
    // Runs after a failed read as well, and before the message, so that no connection stays open
    // while the user reads it.
    DisconnectPassingOver(*this);
    if (err.Number() == 0) return true;
    renameTell(fiscal::ReadFailedMessage(err.Number(), err.Description()), 0, 0);
    return false;
}

void frmRenameFiscalYear::lstFiscalYear_Click() {
    const QList<QListWidgetItem*> picked = lstFiscalYear->selectedItems();
    if (picked.isEmpty()) return;
    const QListWidgetItem* item = picked.front();
    // The id is set before the text, because setText can run txtNewName_Change, which looks at the
    // id.
    miSelectedFiscalYear = qint16(item->data(Qt::UserRole).toInt());
    txtNewName->setText(item->text());
    txtNewName->setFocus();
    txtNewName->selectAll();
    // Called directly because setText sends no signal when the field already holds the same text;
    // OK would then not follow the new pick.
    txtNewName_Change();
}

void frmRenameFiscalYear::txtNewName_Change() {
    // A name of blanks would be stored empty: OK waits for a real name.
    cmdOK->setEnabled(miSelectedFiscalYear != 0 && !txtNewName->text().trimmed().isEmpty());
}

void frmRenameFiscalYear::txtNewName_GotFocus() { txtNewName->selectAll(); }

// The flag starts at 0 and becomes -1 only at the end, so a failed read counts as a name not
// available. The years are read again instead of taken from the list, so that names given since
// the dialog opened are seen.
void frmRenameFiscalYear::HasNameBeenUsed() {
    mblnNameAvailable = 0;
    std::vector<fiscal::FiscalYearRow> years;
    if (!ReadYears(years)) return;
    if (fiscal::IsYearNameUsed(years, miSelectedFiscalYear, txtNewName->text())) {
        renameTell(fiscal::RenameNameUsedMessage(), 0, 0);
        txtNewName->setFocus();
        return;
    }
    mblnNameAvailable = -1;
}

void frmRenameFiscalYear::cmdOK_Click() {
    ui::MakeOneLine(txtNewName);
    HasNameBeenUsed();
    if (mblnNameAvailable == 0) return;
    // The result of the check serves one press only; the next OK has to check again.
    mblnNameAvailable = 0;
    const QList<QListWidgetItem*> picked = lstFiscalYear->selectedItems();
    const QString oldName = picked.isEmpty() ? QString() : picked.front()->text();
    if (renameTell(fiscal::RenameQuestion(oldName, txtNewName->text()), gblnEnglish == -1 ? 4 : 9, 1) == 7) return;
    // The trimmed name is what is written and later shown: " 2025 " becomes "2025". The same value
    // is compared with a rename kept in pending_.
    const Rename rename{miSelectedFiscalYear, txtNewName->text().trimmed()};
    const bool english = gblnEnglish == -1;
    const auto renamed = [this](const Rename& done, const QString& note) { Renamed(done, note); };
    // Pressed again after a lost answer: the earlier rename is read back
    // first, so its outcome is told for what it is.
    if (ui::SettleEarlierSave<Rename>(
            pending_,
            [this] {
                ConnectForSave();
                return gdbDatabase;
            },
            rename, english, renamed, [this] { DisconnectPassingOver(*this); }))
        return;
    // This starting value is never read: either the call below replaces it or the exception leaves
    // before the tests on it.
    fiscal::RenameOutcome outcome = fiscal::RenameOutcome::NameUsed;
    try {
        ConnectForSave();
        outcome = fiscal::RenameFiscalYear(gdbDatabase, rename.year, rename.name, {}, oldName);
    } catch (const dao::DaoError& e) {
        DisconnectPassingOver(*this);
        // The first callback ends the dialog as a normal rename would; the second tells the error
        // and leaves the dialog open with the pick and the typed name kept.
        ui::SavedDespite<Rename>(e, pending_, rename, english,
                                 [&](const QString& note) { Renamed(rename, note); }, [&] {
                                     // A lostanswer::Settled error is told as an unknown outcome;
                                     // other database errors are told as a failed rename, with
                                     // their number.
                                     if (dynamic_cast<const lostanswer::Settled*>(&e))
                                         renameTell(fiscal::RenameUnknownMessage(e.text()), 0, 0);
                                     else
                                         renameTell(fiscal::RenameFailedMessage(e.number(), e.description()), 0, 0);
                                 });
        return;
    }
    DisconnectPassingOver(*this);
    if (outcome == fiscal::RenameOutcome::RenamedMeanwhile) return RenamedElsewhere();
    if (outcome == fiscal::RenameOutcome::NameUsed) {
        // Another workstation gave the name to a year meanwhile.
        renameTell(fiscal::RenameNameUsedMessage(), 0, 0);
        txtNewName->setFocus();
        return;
    }
    Renamed(rename, QString());
}

// The typed name is dropped along with the pick, because it was chosen for a year whose name has
// since changed. With the id at 0, OK stays disabled until another year is picked.
void frmRenameFiscalYear::RenamedElsewhere() {
    renameTell(fiscal::RenamedMeanwhileMessage(), 0, 0);
    // The list is read again: it shows the name the year bears now.
    miSelectedFiscalYear = 0;
    std::vector<fiscal::FiscalYearRow> years;
    // A list that cannot be read again is left empty, not as it was.
    if (!ReadYears(years)) years.clear();
    ListYears(years);
    txtNewName->clear();
    txtNewName_Change();
}

// Works from `done`, not from the field or the selection: a rename settled late may concern
// another year or name than the dialog shows now.
void frmRenameFiscalYear::Renamed(const Rename& done, const QString& note) {
    const fiscal::CreationMessage m = fiscal::RenamedMessage();
    ShowMessage(m.title, ui::WithNote(m.text, note), 0, 3);
    ShowNewName(done.year, done.name);
    miSelectedFiscalYear = 0;
    accept();
}

// The three shared ids are tried in turn. If giFiscalYear is 5 and giPreviousFiscalYear is 4,
// renaming year 5 changes gsFiscalYear and the label, while renaming year 4 changes
// gsPreviousFiscalYear alone. A year that matches none changes nothing here.
void frmRenameFiscalYear::ShowNewName(qint16 year, const QString& name) {
    if (year == giFiscalYear) {
        gsFiscalYear = name;
        if (mainYearLabel_) mainYearLabel_->setText(name);
    } else if (year == giPreviousFiscalYear) {
        gsPreviousFiscalYear = name;
    } else if (year == giNextFiscalYear) {
        gsNextFiscalYear = name;
    }
}

void frmRenameFiscalYear::cmdCancel_Click() {
    // A rename kept after a lost answer ends as a rename does before the
    // dialog goes (Renamed closes it).
    ui::SettleBeforeForgetting<Rename>(
        pending_,
        [this] {
            ConnectForSave();
            return gdbDatabase;
        },
        gblnEnglish == -1, [this](const Rename& done, const QString& note) { Renamed(done, note); },
        [this] { DisconnectPassingOver(*this); });
    miSelectedFiscalYear = 0;
    mblnNameAvailable = 0;
    // Named explicitly, since the override of reject calls this method and would never return.
    QDialog::reject();
}

// Escape takes this path too, so a pending rename is settled there as well.
void frmRenameFiscalYear::reject() { cmdCancel_Click(); }

bool frmRenameFiscalYear::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtNewName && event->type() == QEvent::FocusIn) txtNewName_GotFocus();
    return QDialog::eventFilter(watched, event);
}

namespace fiscal {

void ShowRenameFiscalYear(QWidget* parent, QLabel* yearLabel) {
    frmRenameFiscalYear dialog(yearLabel, parent);
    dialog.Form_Load();
    ui::prompter().showModal(dialog);
}

} // namespace fiscal
