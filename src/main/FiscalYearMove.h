#pragma once
// A move of the main window to the neighbouring fiscal year, read in full
// before anything of the shared state changes: the target year, its own
// neighbour on the side of the move (by adjoining dates only) and the
// user's active row in it.
#include "db/Dao.h"

#include <QString>
#include <array>
#include <optional>

namespace mainwin {

struct FiscalYearValues {
    qint16 id = 0;
    QString name;
    qint32 start = 0, end = 0, closed = 0;
};

// The user's row of a year: identity, approver, units and the 25 rights in
// the order of modCommon::Rights().
struct UserYearRow {
    qint32 recordId = 0;
    qint32 approver = 0;
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
    std::array<qint16, 25> rights{};
};

struct YearMovePlan {
    FiscalYearValues target;
    qint16 neighbourId = 0;  // 0 and an empty name: none
    QString neighbourName;
    std::optional<UserYearRow> user;  // none: the second login decides
};

// The user's row is the one linked by PreviousID to his row `userRecordId`
// of the displayed year, still active and with the same login name.
// Throws DaoError when a read fails (a missing neighbour or user row is no
// failure).
YearMovePlan ReadYearMove(dao::Database db, bool forward, qint16 targetId, const QString& userName,
                          qint32 userRecordId);

// The user's row as the shared state: glUserID and the selection, approver,
// own units and rights.
void CommitUserRow(const UserYearRow& row);
// The year values: the displayed year becomes the neighbour on the side the
// move leaves; the target becomes the displayed year with its new
// neighbour.
void CommitYears(const YearMovePlan& plan, bool forward);

} // namespace mainwin
