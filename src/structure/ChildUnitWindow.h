#pragma once
// The department and group windows: a unit window whose units belong to a
// parent chosen in a list above the names (an organisation for a
// department, a department for a group). The year's only parent is chosen
// at once; a year without any refuses the window, which closes itself.
#include "structure/UnitWindow.h"

class QListWidget;

namespace structure {

class ChildUnitWindow : public UnitWindow {
    Q_OBJECT
public:
    QLabel* lblOrganization;  // the caption of the parent list

    void LoadRecords() override;
    void LoadActiveRecords() override;
    void ResetVariables() override;
    void ValidateRecord();
    // A parent clicked (or selected by the window) while its list is enabled.
    void ParentList_Click(int row);

    // The parents the list shows, in its order.
    const std::vector<UnitEntry>& parents() const { return parents_; }

    // The chosen department's or group's name as loaded: the name-in-use
    // check lets it pass. The unit windows share one member for it.
    QString& msLoadedName = msOriginalName;

protected:
    ChildUnitWindow(UnitKind kind, const char* name, const char* parentListName, QWidget* parent);

    // Each later activation (a message box or another window that covered
    // it closed) reads the lists again while the unit list is empty, and
    // closes the window when the year has no parent any more.
    bool event(QEvent* event) override;

    QListWidget* parentList_;
    // The chosen parent (0 = none) and its text as listed; the parent's own
    // parent (a department's organisation) for a group.
    qint32 parentId_ = 0;
    QString parentText_;
    qint32 parentsParentId_ = 0;
    // The parent of the unit as it was chosen: a move is told against it.
    qint32 loadedParentId_ = 0;
    bool mblnExitForm = false;
    bool activatedBefore_ = false;

    // What differs between departments and groups.
    virtual std::vector<UnitEntry> readParents(dao::Database db) = 0;
    virtual std::vector<UnitEntry> readUnits(dao::Database db, bool activeOnly) = 0;
    virtual QString noParentText() const = 0;  // the refusal of a year without parents
    virtual qint32 parentOf(const RowState& row) const = 0;
    virtual Validation check() const = 0;
    // The questions before a write, with the names as they will be stored.
    virtual QString addConfirmation(const QString& englishName, const QString& frenchName) const = 0;
    virtual QString renameConfirmation(const QString& englishName, const QString& frenchName) const = 0;
    virtual QString moveWarning() const = 0;
    virtual QString addedText() const = 0;
    virtual void addUnit(dao::Database db, qint32 parentId, const QString& englishName,
                         const QString& frenchName) = 0;
    virtual void modifyUnit(dao::Database db, qint32 parentId, const QString& englishName,
                            const QString& frenchName) = 0;
    void SaveNew() override;
    void SaveModification() override;

    bool LoadForOpening() override;
    void setParentEnabled(bool on) override;
    void showChosen(const RowState& row) override;
    void afterChoice() override;
    void reloadOnModifyFirstClick() override;
    // A year left without parents closes the window on every road that
    // reads the lists again, as at its opening.
    bool ReloadLists() override;
    void focusBox(UnitBox box) override;
    bool moves() const { return parentId_ != loadedParentId_; }
    // "«unit» ... «parent»": the name chosen from the list and the parent
    // selected now.
    QString chosenUnitName() const;
    QString selectedParentName() const;

private:
    std::vector<UnitEntry> parents_;
    bool loadFailed_ = false;
};

} // namespace structure
