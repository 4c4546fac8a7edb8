#pragma once
// A commit whose answer was lost (3036) is settled by reading back what it
// wrote on a new session, never by writing it again: the writer then does
// what follows a save when the change is there, keeps what was typed when
// it is not, and says the change may have been saved (look first) when the
// database cannot be read again. Never "try again".
#include "db/Dao.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace lostanswer {

enum class Found { Saved, NotSaved, Unknown };

// A read of what a commit wrote: true when it is in the database; a
// DaoError when it cannot be told. On the server the read is of the
// commit's own mark (ThisCommit); a writer's read of its rows serves only
// an engine that keeps no mark.
using WasSaved = std::function<bool(dao::Database)>;

// Runs `wasSaved` on `db` (a new session after the lost answer): Unknown
// when the read itself fails or there is none.
Found ReadBack(dao::Database db, const WasSaved& wasSaved);

// The read back of the commit whose answer `db` has just lost: whether the
// server committed that very transaction, asked by the mark it drew when it
// began (see dao::Database::OutcomeOf), once it is over there. Only that
// commit can leave it, so a change saved earlier with the same values is
// never taken for this one, and a COMMIT still under way is never read as
// not saved. `byValues`, the writer's own read of what it wrote, serves
// only an engine that keeps no mark (the file, whose COMMIT always
// answers). Called at once after the lost answer, before `db` begins
// another transaction.
WasSaved ThisCommit(dao::Database db, WasSaved byValues = {});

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

// Commits `transaction` (of `db`); a lost answer is read back (ThisCommit,
// with `wasSaved` for an engine without marks) and thrown as Settled, whose
// wasSaved() reads that commit back again later. Every other error is
// thrown as it comes.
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

// What the earlier save kept by a window became, read back before the
// window writes again.
enum class Earlier {
    None,       // nothing kept, or it was not saved: the save writes
    Same,       // saved, and the window still holds that change: done
    Other,      // saved, but the window holds a change made since: not written
    Unknown,    // still cannot be read back: nothing is written
};

// A save whose answer was lost and could not be read back, kept by its
// window while the same entry is being saved: pressed again, the save
// reads it back first and writes only when it was not saved, so nothing is
// ever written twice. `Change` is what the window held (compared with ==).
template <typename Change>
class Pending {
public:
    // Kept only when reading back found nothing (Unknown).
    void Keep(const Settled& lost, Change change) {
        if (lost.found() != Found::Unknown) return Clear();
        lost_.emplace(lost);
        change_ = std::move(change);
    }
    void Clear() { lost_.reset(); }
    bool IsKept() const { return lost_.has_value(); }
    const Settled& Lost() const { return *lost_; }
    // The change kept with it, as the window held it then.
    const Change& Kept() const { return change_; }

    // Reads the kept save back on `db` (forgotten once known) and compares
    // it with what the window holds `now`.
    Earlier Settle(dao::Database db, const Change& now) {
        if (!lost_) return Earlier::None;
        const Found found = ReadBack(db, lost_->wasSaved());
        if (found == Found::Unknown) return Earlier::Unknown;
        const bool same = change_ == now;
        Clear();
        if (found == Found::NotSaved) return Earlier::None;
        return same ? Earlier::Same : Earlier::Other;
    }

private:
    std::optional<Settled> lost_;
    Change change_{};
};

// Told after Earlier::Other: the earlier save is in the database, what the
// window holds since was not written.
QString EarlierSavedText(bool english);

// Told when a window lets a kept save go (closed, read again, another entry
// picked) and it still cannot be read back: `lost`'s own text (the change
// may have been saved, look first) and that the window no longer holds it.
QString ForgottenUnknownText(const dao::DaoError& lost, bool english);

} // namespace lostanswer
