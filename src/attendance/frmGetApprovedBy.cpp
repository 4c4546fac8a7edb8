/*
 * Gathers the employees who may approve a leave request and lets the requester pick one in a modal
 * dialog. Ask builds the dialog, has Form_Load fill it, then shows it. ApproverCandidates turns
 * the requester's place in the hierarchy into display lines with employee ids, and each list row
 * carries its id in Qt::UserRole. Selecting a row copies that id to mlSelectedApprover, and only
 * cmdSelect_Click passes it on to the shared members of frmAttendance, so cancelling leaves the
 * earlier value there untouched.
 */
#include "attendance/frmGetApprovedBy.h"

#include "attendance/frmAttendance.h"
#include "core/modCommon.h"
#include "ui/FormDesign.h"
#include "ui/ErrorGuard.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace attendance {

std::vector<ApproverCandidate> ApproverCandidates(dao::Database db, qint32 requester, qint16 organization,
                                                  qint32 department, qint32 group, bool english) {
    const QString lang = english ? QStringLiteral("English") : QStringLiteral("French");
    // Only fixed column names, joins and conditions fill %1 to %3. The values are bound to the
    // question marks, so their order must stay fiscal year, requester, then the level's own id.
    const QString base = QStringLiteral(
        "SELECT Employees.RecordID, Employees.FamilyName, Employees.FirstName, %1 AS Location FROM Employees %2 WHERE "
        "Employees.FiscalYear = ? AND Employees.IsAuthorizedToApprove = 1 AND Employees.DeactivatedDate = 0 AND "
        "Employees.RecordID <> ? AND %3 ORDER BY Employees.FamilyName COLLATE LOCALE, "
        "Employees.FirstName COLLATE LOCALE, Employees.RecordID");
    const QString departments = QStringLiteral("LEFT JOIN Departments ON Employees.DepartmentID = Departments.RecordID");
    struct Level {
        bool runs;
        QString location, join, condition;
        QVariantList params;
    };
    // Ordered from the closest level to the widest. A requester with group 0, department 12 and
    // organization 3 skips the first entry and gets the ungrouped approvers of department 12, then
    // those of organization 3 without a department, then those without an organization.
    const Level levels[] = {
        {group != 0, QStringLiteral("Departments.Department%1Name").arg(lang), departments,
         QStringLiteral("Employees.GroupID = ?"), {group}},
        {department != 0, QStringLiteral("Departments.Department%1Name").arg(lang), departments,
         QStringLiteral("Employees.DepartmentID = ? AND Employees.GroupID = 0"), {department}},
        {organization != 0, QStringLiteral("Organizations.Organization%1Name").arg(lang),
         QStringLiteral("LEFT JOIN Organizations ON Employees.OrganizationID = Organizations.RecordID"),
         QStringLiteral("Employees.OrganizationID = ? AND Employees.DepartmentID = 0"), {organization}},
        {true, QStringLiteral("''"), QString(), QStringLiteral("Employees.OrganizationID = 0"), {}},
    };
    std::vector<ApproverCandidate> candidates;
    for (size_t i = 0; i < 4; ++i) {
        const Level& level = levels[i];
        // An id of 0 means the requester has no such level. Running the query anyway would match
        // employees of the whole table who also have 0 there.
        if (!level.runs) continue;
        QVariantList params{giFiscalYear, requester};
        params += level.params;
        dao::Recordset rs = db.OpenRecordset(base.arg(level.location, level.join, level.condition), params);
        for (; !rs.isEOF(); rs.MoveNext()) {
            const QString names = rs.Fields(QStringLiteral("FamilyName")).toString().trimmed() + QStringLiteral(", ") +
                                  rs.Fields(QStringLiteral("FirstName")).toString().trimmed();
            const QString location = rs.Fields(QStringLiteral("Location")).toString().left(20).trimmed();
            // The location is cut, trimmed and padded back to 20 characters, so the slashes line
            // up in the list's fixed-width font: "Finance" gets 13 spaces before " / ". The last
            // level (i = 3) has no location and shows the name alone.
            candidates.push_back({i < 3 ? location.leftJustified(20, QLatin1Char(' ')) + QStringLiteral(" / ") + names
                                        : names,
                                  rs.Fields(QStringLiteral("RecordID")).toInt()});
        }
    }
    return candidates;
}

} // namespace attendance

frmGetApprovedBy::frmGetApprovedBy(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmGetApprovedBy")) {
    setObjectName(QStringLiteral("frmGetApprovedBy"));
    // Only a title is requested, without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(7500, 5400));
    setBackColour(this, Qt::white);
    Shape1 = placedControl<QFrame>(this, "Shape1", 90, 60, 7320, 4680);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 150, 120, 7200, 690);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    setDesignFont(lblInstructions, 9.75, true, false, QStringLiteral("MS Sans Serif"));
    setForeColour(lblInstructions, designColour(0x800000));
    lstApprovalList = placedControl<QListWidget>(this, "lstApprovalList", 150, 840, 7200, 3840);
    setDesignFont(lstApprovalList, 9.75, false, false, QStringLiteral("Courier New"));
    cmdSelect = placedControl<QPushButton>(this, "cmdSelect", 150, 4860, 5100, 420);
    cmdSelect->setEnabled(false);
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 5400, 4860, 1950, 420);
    // This signal also fires for keyboard selection and when a selection is lost, which a click
    // signal would miss.
    connect(lstApprovalList, &QListWidget::itemSelectionChanged, this, &frmGetApprovedBy::lstApprovalList_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmGetApprovedBy::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGetApprovedBy::cmdCancel_Click);
}

// LoadEmployees handles its own database error, so the captions are set even when the list could
// not be read.
void frmGetApprovedBy::Form_Load() {
    LoadEmployees();
    setWindowTitle(Tr("Request for leave", "Demande de congé"));
    lblInstructions->setText(Tr("SELECT THE NAME OF THE EMPLOYEE WHO WILL APPROVE YOUR REQUEST FOR LEAVE FROM THIS LIST",
                                "SÉLECTIONNEZ LE NOM DE L'EMPLOYÉ(E) À QUI VOUS SOUHAITEZ SOUMETTRE VOTRE DEMANDE DE "
                                "CONGÉ"));
    cmdSelect->setText(Tr("Forward request for leave to the selected employee",
                          "Soumettre demande de congé à l'employé sélectionné"));
    cmdCancel->setText(Tr("Cancel", "Annuler"));
}

void frmGetApprovedBy::LoadEmployees() {
    lstApprovalList->clear();
    try {
        ConnectToDatabase();
        // The whole result is built before the first row is added, so an error in a later level
        // never leaves a partial list. The language flag counts as English only at -1; any other
        // value gives French locations.
        for (const auto& c : attendance::ApproverCandidates(gdbDatabase, glEmployee, giOrganization, glDepartment,
                                                            glGroup, gblnEnglish == -1)) {
            // Passing the list as parent appends the row and gives the list ownership of it.
            auto* item = new QListWidgetItem(c.line, lstApprovalList);
            item->setData(Qt::UserRole, c.id);
        }
    } catch (const dao::DaoError& e) {
        // A list that could not be read is not an empty one: only Cancel.
        lstApprovalList->clear();
        lstApprovalList->setEnabled(false);
        ShowRecoverableError(e);
    }
}

void frmGetApprovedBy::lstApprovalList_Click() {
    QListWidgetItem* item = lstApprovalList->currentItem();
    // The current item can exist without being selected, so both are checked. Without a selection
    // the id returns to 0 and the button is disabled, which keeps 0 from being forwarded.
    const bool selected = item && item->isSelected();
    mlSelectedApprover = selected ? item->data(Qt::UserRole).toInt() : 0;
    cmdSelect->setEnabled(selected);
}

void frmGetApprovedBy::cmdSelect_Click() {
    frmAttendance::members().mlApprovedBy_Level1 = mlSelectedApprover;
    accept();
}

void frmGetApprovedBy::cmdCancel_Click() {
    mlSelectedApprover = 0;
    reject();
}

// Returns nothing, so a caller learns the choice from the shared field. Form_Load must come before
// showModal because the constructor leaves the list and captions empty.
void frmGetApprovedBy::Ask(QWidget* parent) {
    frmGetApprovedBy picker(parent);
    picker.Form_Load();
    ui::prompter().showModal(picker);
}
