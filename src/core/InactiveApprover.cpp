/*
 * Checks approvers against their Employees rows as they stand now, and reads which approvers an
 * employee has. Both Find functions rest on UnableOne and differ in whether the right to approve
 * counts. A result names the approver who cannot serve and why; nullopt means that no obstacle was
 * found.
 */
#include "core/InactiveApprover.h"

namespace approvers {

namespace {

// The outer trim removes the joining blank when either name is empty.
QString NameOf(const dao::Recordset& rs) {
    return (rs.Fields(QStringLiteral("FirstName")).toString().trimmed() + QLatin1Char(' ') +
            rs.Fields(QStringLiteral("FamilyName")).toString().trimmed())
        .trimmed();
}

// The approver as his row stands: gone or left, unable to approve, or able
// (nullopt).
std::optional<InactiveApprover> UnableOne(dao::Database db, qint16 fiscalYear, ApproverLevel level, qint32 id,
                                          bool mustApprove) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT FiscalYear, DeactivatedDate, IsAuthorizedToApprove, "
                                                        "FirstName, FamilyName FROM Employees WHERE RecordID = ?"),
                                         {id});
    // With no row there is no name to show, so id 12 is reported as "#12".
    if (rs.isEOF()) return InactiveApprover{level, id, QStringLiteral("#%1").arg(id), Unable::Left};
    // Leaving is tested before the right to approve, so someone who fails both is reported as
    // Left. A row of another fiscal year counts as having left.
    if (rs.Fields(QStringLiteral("FiscalYear")).toInt() != fiscalYear ||
        rs.Fields(QStringLiteral("DeactivatedDate")).toInt() != 0)
        return InactiveApprover{level, id, NameOf(rs), Unable::Left};
    if (mustApprove && rs.Fields(QStringLiteral("IsAuthorizedToApprove")).toInt() != 1)
        return InactiveApprover{level, id, NameOf(rs), Unable::MayNotApprove};
    return std::nullopt;
}

} // namespace

std::optional<InactiveApprover> FindInactiveApprover(dao::Database db, qint16 fiscalYear, qint32 main, qint32 backup) {
    // Main comes first and the search stops there, so a backup who has also left is reported only
    // once the main approver is in order.
    for (const auto& [level, id] : {std::pair{ApproverLevel::Main, main}, std::pair{ApproverLevel::Backup, backup}}) {
        if (id == 0) continue;
        if (auto gone = UnableOne(db, fiscalYear, level, id, false)) return gone;
    }
    return std::nullopt;
}

std::optional<InactiveApprover> FindUndecidingApprover(dao::Database db, qint16 fiscalYear, ApproverLevel level,
                                                       qint32 id) {
    // Unlike above, 0 is not skipped and would be looked up as a RecordID.
    return UnableOne(db, fiscalYear, level, id, true);
}

ProfileApprovers ApproversOf(dao::Database db, qint32 employee) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT AttendanceApprovedBy_Main, AttendanceApprovedBy_Backup "
                                                        "FROM Employees WHERE RecordID = ?"),
                                         {employee});
    if (rs.isEOF()) return {};
    return {rs.Fields(QStringLiteral("AttendanceApprovedBy_Main")).toInt(),
            rs.Fields(QStringLiteral("AttendanceApprovedBy_Backup")).toInt()};
}

} // namespace approvers
