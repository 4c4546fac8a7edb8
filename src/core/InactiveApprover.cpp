#include "core/InactiveApprover.h"

namespace approvers {

std::optional<InactiveApprover> FindInactiveApprover(dao::Database db, qint16 fiscalYear, qint32 main, qint32 backup) {
    for (const auto& [level, id] : {std::pair{ApproverLevel::Main, main}, std::pair{ApproverLevel::Backup, backup}}) {
        if (id == 0) continue;
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT FiscalYear, DeactivatedDate, FirstName, FamilyName "
                                                            "FROM Employees WHERE RecordID = ?"),
                                             {id});
        if (rs.isEOF()) return InactiveApprover{level, id, QStringLiteral("#%1").arg(id)};
        if (rs.Fields(QStringLiteral("FiscalYear")).toInt() == fiscalYear &&
            rs.Fields(QStringLiteral("DeactivatedDate")).toInt() == 0)
            continue;
        return InactiveApprover{level, id,
                                (rs.Fields(QStringLiteral("FirstName")).toString().trimmed() + QLatin1Char(' ') +
                                 rs.Fields(QStringLiteral("FamilyName")).toString().trimmed())
                                    .trimmed()};
    }
    return std::nullopt;
}

} // namespace approvers
