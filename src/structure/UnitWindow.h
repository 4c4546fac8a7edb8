#pragma once
// The design the organisation, department and group windows share: a list
// of units to choose from lying over the current language's name box, two
// name boxes (the current language's on top), two-click Add, Modify and
// Deactivate, a stop-sign button that cancels, and Close, enabled only
// when no operation is under way (the windows have no close box). Each
// window connects at the start of a data operation and disconnects at its
// end. The kind-specific parts (boxes, checks, questions, writes) are the
// windows' own.
#include "core/LostAnswer.h"
#include "structure/UnitButtons.h"
#include "structure/UnitStore.h"
#include "structure/UnitValidation.h"
#include "ui/DataWindow.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace structure {

class UnitWindow : public QDialog, public DataWindow {
    Q_OBJECT
public:
    QLabel* lblEnglishName;
    QLineEdit* txtEnglishName;
    QLabel* lblFrenchName;
    QLineEdit* txtFrenchName;
    QComboBox* cboRecords;
    QLabel* lblFiscalYear;
    QLineEdit* txtFiscalYear;
    QPushButton* cmdAdd;
    QPushButton* cmdModify;
    QPushButton* cmdDeactivate;
    QPushButton* cmdQuit;
    QPushButton* cmdCancelOperation;

    // The unit chosen in cboRecords (0 = none) and its current-language
    // name as stored; a change of either name box empties the name.
    qint32 miRecordID = 0;
    QString msOriginalName;
    bool mblnDeactivating = false;
    bool mblnRecordValidated = false;

    // The window's opening: captions, the access check and the lists. False
    // when the window refused to open (the user was told why) and must not
    // be shown.
    bool Open();

    void cmdAdd_Click();
    void cmdModify_Click();
    void cmdDeactivate_Click();
    void cmdCancelOperation_Click();
    void cmdQuit_Click();
    // A unit picked in the list (the entry at `index`).
    void cboRecords_Click(int index);
    // Text typed into the list's edit part.
    void cboRecords_Change();

    virtual void LoadCaptions() = 0;
    virtual void LoadRecords() = 0;
    virtual void LoadActiveRecords() = 0;
    virtual void ResetVariables();

    // The units cboRecords lists now, in its order.
    const std::vector<UnitEntry>& records() const { return records_; }
    const UnitButtons& buttons() const { return buttons_; }

protected:
    UnitWindow(UnitKind kind, const char* name, QWidget* parent);

    // The controls every unit window has, at their designed places (twips).
    struct NamePlaces {
        int labelLeft, labelWidth, boxLeft, boxWidth, englishTop, frenchTop;
    };
    void buildNameRows(const NamePlaces& places);
    void buildFiscalYearLine(int labelLeft, int labelWidth, int boxLeft, int boxWidth, int top);
    void buildButtonRow(const std::vector<int>& lefts, int top, int cancelLeft, int cancelTop);
    QLabel* designLabel(const char* name, int left, int top, int width, int height);
    QLineEdit* designBox(const char* name, int left, int top, int width, int maxLength);
    // A box with its label on the same line (the label 30 twips lower, 255 high).
    struct LabelledBoxPlace {
        int labelLeft, labelWidth, boxLeft, top, boxWidth, maxLength;
    };
    QLineEdit* designLabelledBox(QLabel*& label, const char* labelName, const char* boxName,
                                 const LabelledBoxPlace& place);
    // The frame drawn around a band of controls.
    void designFrame(const char* name, int left, int top, int width, int height);
    // In French the French name row takes the upper place and the first tab.
    void PlaceNameRowsForLanguage();
    // The common captions (buttons, tooltips of the list and the cancel button).
    void LoadButtonCaptions(const char* listTipEnglish, const char* listTipFrench);
    // Binds the selection of all text on focus and the apostrophe filter.
    void prepareEditBox(QLineEdit* box);

    // Fills cboRecords with these entries' current-language names.
    void fillRecords(std::vector<UnitEntry> entries);
    // Shows the state held in buttons_ on the controls.
    void applyButtons();
    UnitButtons buttons_;
    // The chosen unit's row as read, against which a change is written.
    RowState asRead_;
    UnitKind kind_;

    // Kind-specific parts of the shared flows.
    virtual bool LoadForOpening() = 0;          // false: the window closes itself
    virtual void setEditBoxesEnabled(bool on);  // the name boxes, and any others
    virtual void clearEditBoxes();
    virtual void setParentEnabled(bool) {}
    virtual void showChosen(const RowState& row) = 0;  // fills the boxes
    virtual void afterChoice() {}                       // marks the parent
    virtual void reloadOnModifyFirstClick() {}
    // The lists read again; false when the window closed instead.
    virtual bool ReloadLists() {
        LoadRecords();
        return true;
    }
    virtual void SaveNew() = 0;
    virtual void SaveModification() = 0;
    // The question before a deactivation; true to go on (none by default).
    virtual bool ConfirmDeactivation() { return true; }
    struct Texts {
        QString unitInactiveTitle, unitInactiveText;  // the reactivation question
        QString refusal, completedDeactivation;       // deactivation messages
    };
    virtual Texts kindTexts() const = 0;
    // A kind's texts around the parts all kinds share: the question
    // "reactivate «%1»?" between `inactiveText` and `reactivationNote`, and
    // "To deactivate %1" before `transferAdvice`.
    static Texts composeTexts(const QString& inactiveTitle, const QString& inactiveText,
                              const QString& reactivationNote, const QString& refusal,
                              const QString& transferAdvice, const QString& completedDeactivation);

    // Runs one write on the window's connection: an access refusal shows
    // "OPERATION DENIED:", an engine error its message with `errorIntro`
    // and one line in the error log under `procedure`. True when it passed.
    // `keepsEntry`: a save whose boxes keep what was typed when it fails.
    // A commit whose answer was lost passes when reading back found the
    // change (the completion message then says so), and fails otherwise.
    bool runWrite(const std::function<void(dao::Database)>& write, const char* procedure, const QString& errorIntro,
                  bool keepsEntry = false);
    // "OPERATION COMPLETED:" with the text, then the lists again and the
    // idle state.
    void completed(const QString& text);
    // The outcome of the checks: a refusal shows its message and moves the
    // focus; either way the name boxes keep the copy from the other
    // language. Sets and returns mblnRecordValidated.
    bool takeValidation(const Validation& v);
    // The second click's end: the write, then "OPERATION COMPLETED:" with
    // `completedText`; a failure leaves the window as it is.
    void saveAndComplete(const std::function<void(dao::Database)>& write, const char* procedure,
                         const QString& errorIntro, const QString& completedText);
    // Puts the focus into a box named by the checks.
    virtual void focusBox(UnitBox box);
    bool english() const;

    // The confirmation question: "CONFIRM:" with Yes / No; true on Yes.
    static bool confirm(const QString& text);

    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<UnitEntry> records_;
    QString settledNote_;  // what reading back found after a lost answer, for the completion message
    // A save as the window held it: the save's procedure, the unit chosen
    // and the text of every box and list; with the completion message it
    // ends with.
    struct UnitSave {
        QStringList held;
        QString completedText;
        bool operator==(const UnitSave& o) const { return held == o.held; }
    };
    // A save whose answer was lost and could not be read back: read back
    // before the next save writes anything, and before the window lets it
    // go (cancelled, closed, another unit picked).
    lostanswer::Pending<UnitSave> pending_;
    UnitSave saveOf(const char* procedure, const QString& completedText) const;
    // True when the kept save lets nothing be written now: found saved (it
    // was completed as any save; what the window holds since was not
    // written), or still not known (told).
    bool settleEarlier(const UnitSave& now);
    // Before the window lets the kept save go: true when it was found saved
    // (completed, the window idle again).
    bool settleKept();
    // The write of `save`, kept when its answer is lost and not read back.
    bool runSave(const std::function<void(dao::Database)>& write, const char* procedure, const QString& errorIntro,
                 const UnitSave& save);
    bool runWriteKeeping(const std::function<void(dao::Database)>& write, const char* procedure,
                         const QString& errorIntro, bool keepsEntry, const UnitSave* keep);
    bool reactivate(const QString& name);
    // Nothing chosen any more: the boxes empty, the list open for a choice.
    void forgetChoice();
};

// The line break and the tab of the windows' messages.
inline const QString kBreak = QStringLiteral("\r\n");
inline const QString kTab = QStringLiteral("\t");

// The texts of the error message the windows show: the intro line, the
// error's number and description, and the advice to try again (none after
// a lost answer, whose description says to look first).
QString ErrorMessageText(const QString& intro, long number, const QString& description);
QString AddErrorIntro();
QString ModifyErrorIntro();
QString RetrieveErrorIntro();
// "All modifications have been recorded."
QString AllModificationsRecorded();

} // namespace structure
