#pragma once
// The departments of the displayed fiscal year, each under one active
// organisation: adds them (linked to every category of the year), renames
// them or moves them to another organisation with their groups and
// employees, deactivates them with their groups and reactivates them with
// their groups and employees.
#include "structure/ChildUnitWindow.h"

class frmDepartments : public structure::ChildUnitWindow {
    Q_OBJECT
public:
    explicit frmDepartments(QWidget* parent = nullptr);

    QListWidget* lstOrganizations;
    // The chosen organisation and its text; the department's organisation
    // as it was chosen, against which a move is told.
    qint32& miOrganizationID = parentId_;
    QString& msOrganization = parentText_;
    qint32& miLoadedOrganizationID = loadedParentId_;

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
