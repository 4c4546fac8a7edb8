#pragma once
// The groups of the displayed fiscal year, each under one active
// department: adds them, renames them or moves them under another
// department with every employee of the group, deactivates and reactivates
// them with their employees. Group names may repeat.
#include "structure/ChildUnitWindow.h"

class frmGroups : public structure::ChildUnitWindow {
    Q_OBJECT
public:
    explicit frmGroups(QWidget* parent = nullptr);

    QListWidget* lstDepartments;
    // The chosen department, its text and its organisation; the group's
    // department as it was chosen, against which a move is told.
    qint32& miDepartmentID = parentId_;
    QString& msDepartment = parentText_;
    qint32& miOrganizationID = parentsParentId_;
    qint32& miLoadedDepartmentID = loadedParentId_;

    void LoadCaptions() override;

protected:
    std::vector<structure::UnitEntry> readParents(dao::Database db) override;
    std::vector<structure::UnitEntry> readUnits(dao::Database db, bool activeOnly) override;
    QString noParentText() const override;
    qint32 parentOf(const structure::RowState& row) const override;
    structure::Validation check() const override;
    QString addConfirmation(const QString& englishName, const QString& frenchName) const override;
    QString renameConfirmation(const QString& englishName, const QString& frenchName) const override;
    QString moveWarning() const override;
    QString addedText() const override;
    void addUnit(dao::Database db, qint32 parentId, const QString& englishName, const QString& frenchName) override;
    void modifyUnit(dao::Database db, qint32 parentId, const QString& englishName,
                    const QString& frenchName) override;
    Texts kindTexts() const override;
};
