#pragma once
// Bringing a server database up to date: workstations never change a
// server database's structure, so its owner runs the upgrades that it
// lacks from the installation tool, with the same changes the login makes
// to a database file.
#include "core/LostAnswer.h"
#include "db/Dao.h"
#include "startup/LoginNameRepair.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace serverupgrade {

// The upgrade's COMMIT lost its answer: what reading back found (whether
// the server committed that very transaction), with the levels it brought.
class CommitAnswerLost : public lostanswer::Settled {
public:
    CommitAnswerLost(const lostanswer::Settled& lost, QStringList brought)
        : lostanswer::Settled(lost), brought_(std::move(brought)) {}
    const QStringList& brought() const { return brought_; }

private:
    QStringList brought_;
};

// Runs, in one exclusive transaction, the upgrades whose marks the
// database lacks, in order, after copying every table into a backup schema
// named after the first one ("tallyra_before_106", "tallyra_106",
// "tallyra_11"; a taken name gets "_2", "_3", ...). The cost fill treats
// the year the start-up would open on `today` and the year after it.
// Returns the levels brought in ("1.06", "1.10", "1.20"; empty when the
// database was current) and sets `backup` to the schema made. A
// dao::DaoError leaves the database as it was, but for a lost answer to
// the COMMIT (CommitAnswerLost, below). In the same transaction,
// the tables the program updates in bulk get the room on their pages a new
// database has (serverdb::keepRoomForUpdates); `rewritten` names them.
// `loginNames` receives the login names the upgrade to 1.20 had to give in
// place of those upper case made one (LoginNameRepair.h). The outputs are
// set before the commit: should its answer be lost, CommitAnswerLost is
// thrown (a DaoError too) with what reading back found.
QStringList UpgradeServerDatabase(dao::Database owner, qint32 today, QString* backup = nullptr,
                                  QStringList* rewritten = nullptr, std::vector<LoginNameChange>* loginNames = nullptr);

} // namespace serverupgrade
