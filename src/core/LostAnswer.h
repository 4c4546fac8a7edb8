#pragma once
// A commit whose answer was lost (3036) is settled by reading back what it
// wrote on a new session, never by writing it again: the writer then does
// what follows a save when the change is there, keeps what was typed when
// it is not, and says the change may have been saved (look first) when the
// database cannot be read again. Never "try again".
#include "db/Dao.h"

#include <QString>
#include <functional>
#include <utility>

namespace lostanswer {

enum class Found { Saved, NotSaved, Unknown };

// A read of what a commit wrote: true when it is in the database.
using WasSaved = std::function<bool(dao::Database)>;

// Runs `wasSaved` on `db` (a new session after the lost answer): Unknown
// when the read itself fails or there is none.
Found ReadBack(dao::Database db, const WasSaved& wasSaved);

// The lost answer's error, with what reading back found and how to read
// back again (for a later try after Unknown, which must look first).
class Settled : public dao::DaoError {
public:
    Settled(const dao::DaoError& lost, Found found, WasSaved wasSaved = {})
        : dao::DaoError(lost), found_(found), wasSaved_(std::move(wasSaved)) {}
    Found found() const { return found_; }
    const WasSaved& wasSaved() const { return wasSaved_; }

private:
    Found found_;
    WasSaved wasSaved_;
};

// Commits `transaction` (of `db`); a lost answer is read back by
// `wasSaved` and thrown as Settled. Every other error is thrown as it comes.
void Commit(dao::Transaction& transaction, dao::Database db, const WasSaved& wasSaved);

// What a message tells after a lost answer: what reading back found
// (Saved, NotSaved) or, for Unknown, the error's number and description,
// which say the change may have been saved and to look first.
QString FoundText(const dao::DaoError& lost, Found found, bool english);

// An earlier change of a window whose answer was lost and could not be
// read back, read back before the window writes what it holds now: what
// was found, told for what it is. `what` names the change ("«Payroll
// East»", "your new password"). Unknown says that it still cannot be read,
// that nothing more was written and that what was typed is kept.
QString EarlierFoundText(Found found, const QString& what, bool english);
// The title of that message.
QString EarlierChangeTitle(Found found, bool english);

} // namespace lostanswer
