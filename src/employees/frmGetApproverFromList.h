#pragma once
// The list picker: any employee of the fiscal year who is authorised to
// approve requests for leave, from the employee list cache, in four fixed
// columns (organisation, department, group, name).
#include "db/Dao.h"

#include <QDialog>
#include <QString>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace employees {
// What the employee window hands over to the picker and reads back.
struct ApproverHandOver {
    qint32 mlRecordID = 0;  // the employee being edited; 0 for a new one
    qint32 mlApprover = 0;  // the chosen approver, 0 = none
    QString msApprover;     // his name column, trimmed
};
ApproverHandOver& approverHandOver();

inline constexpr int kApproverLineLength = 70;
struct ApproverListEntry {
    QString line;  // 70 characters: 18 organisation, 16 department, 14 group, 22 name
    qint32 id = 0;
};
// One line in the fixed columns; each value cut to leave one blank before
// the next column.
QString ApproverListLine(const QString& org, const QString& dept, const QString& grp, const QString& family,
                         const QString& first);
// The active approvers of the year held by the employee list cache, sorted by
// organisation, department, group and name; `excluded` (the employee being
// edited) is left out so that nobody approves his own requests. A failed
// read raises its error.
std::vector<ApproverListEntry> ApproverList(dao::Database db, qint16 fiscalYear, bool english, qint32 excluded);
} // namespace employees

class frmGetApproverFromList : public QDialog {
    Q_OBJECT
public:
    explicit frmGetApproverFromList(QWidget* parent = nullptr);

    QString msEmployee;

    QFrame* Shape1;
    QLabel* lblInstructions;
    QLabel* lblApproversList;
    QListWidget* lstApproversList;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;

    void Form_Load();
    void LoadApproversList();
    void lstApproversList_Click();
    void cmdSelect_Click();
    void cmdClose_Click();

    // Clears the hand-over's choice, shows the picker for `employeeName`
    // and leaves the choice (if any) in approverHandOver().
    static void Ask(const QString& employeeName, QWidget* parent = nullptr);

private:
    void FitLineWidth();
    qint32 mlSelectedApprover = 0;
    QString msSelectedApprover;
};
