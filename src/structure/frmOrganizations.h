#pragma once
// The organisations of the displayed fiscal year: their two names and
// postal address. Adds, modifies, deactivates (with their departments and
// groups) and reactivates them (with their departments, groups and
// employees); nothing is ever deleted.
#include "structure/UnitWindow.h"

class frmOrganizations : public structure::UnitWindow {
    Q_OBJECT
public:
    explicit frmOrganizations(QWidget* parent = nullptr);

    QLabel* lblAddress;
    QLineEdit* txtAddressLine1;
    QLineEdit* txtAddressLine2;
    QLabel* lblRoomNumber;
    QLineEdit* txtRoomNumber;
    QLabel* lblCity;
    QLineEdit* txtCity;
    QLabel* lblState;
    QLineEdit* txtState;
    QLabel* lblCountry;
    QLineEdit* txtCountry;
    QLabel* lblZipCode;
    QLineEdit* txtZipCode;

    void LoadCaptions() override;
    // Every organisation of the year, active or not.
    void LoadRecords() override;
    // The active organisations only (the choice of one to deactivate).
    void LoadActiveRecords() override;
    void ValidateRecord();
    // The nine boxes as typed.
    structure::OrganizationFields typedFields() const;

protected:
    bool LoadForOpening() override;
    void setEditBoxesEnabled(bool on) override;
    void clearEditBoxes() override;
    void showChosen(const structure::RowState& row) override;
    void SaveNew() override;
    void SaveModification() override;
    bool ConfirmDeactivation() override;
    Texts kindTexts() const override;
    void focusBox(structure::UnitBox box) override;

private:
    std::vector<QLineEdit*> addressBoxes() const;
    QString confirmationLines(const structure::OrganizationFields& f) const;
    void loadList(bool activeOnly);
};
