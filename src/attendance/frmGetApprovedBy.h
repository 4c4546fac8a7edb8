#pragma once
// The request picker: a requester without a main approver names the
// employee who will approve his request, level by level up his own
// hierarchy (his group, his department, his organisation, then the
// approvers without an organisation).
#include "ui/DataWindow.h"

#include <QDialog>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace attendance {
struct ApproverCandidate {
    QString line;  // location cut and padded to 20, " / ", family, ", ", first
    qint32 id = 0;
};
// The candidates of every level in order, the requester and deactivated
// employees left out. A failed read raises its error.
std::vector<ApproverCandidate> ApproverCandidates(dao::Database db, qint32 requester, qint16 organization,
                                                  qint32 department, qint32 group, bool english);
} // namespace attendance

class frmGetApprovedBy : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmGetApprovedBy(QWidget* parent = nullptr);

    QFrame* Shape1;
    QLabel* lblInstructions;
    QListWidget* lstApprovalList;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;

    void Form_Load();
    void LoadEmployees();
    void lstApprovalList_Click();
    void cmdSelect_Click();
    void cmdCancel_Click();

    // Shows the picker; the choice lands in the attendance dialog's
    // mlApprovedBy_Level1.
    static void Ask(QWidget* parent = nullptr);

private:
    qint32 mlSelectedApprover = 0;
};
