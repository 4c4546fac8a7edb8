#pragma once
// How a window's save meets a commit whose answer was lost: after the
// write, what reading back found is told (a save found written finishes as
// any save does), and a save not known is kept; pressed again, the kept
// save is read back before anything is written, so nothing is written
// twice and no earlier change is taken for another workstation's.
#include "core/LostAnswer.h"
#include "ui/DataWindow.h"

#include <functional>

namespace ui {

// The notices, in the window's language.
// `typedKept`: the window still holds what was typed (a save that failed);
// not when it lets the change go.
void TellNotSaved(const dao::DaoError& lost, bool english, bool typedKept = true);
void TellStillUnknown(const lostanswer::Settled& lost, bool english);
void TellEarlierSaved(bool english);
// A kept save let go while it still cannot be read back.
void TellForgottenUnknown(const dao::DaoError& lost, bool english);

// What follows a save found saved, as after any save (its mails,
// reminders, counts and redraws, the completion message with `note`, the
// window shown as the database holds it): `kept` is the save as the window
// held it when it was written, which may not be what it holds now.
template <typename Change>
using AfterSave = std::function<void(const Change& kept, const QString& note)>;

// Before the window writes `now`: the save kept in `pending`, read back on
// the database `connect` gives (`letGo` then lets that connection go, before
// anything is told). False when the save may go on writing (nothing kept,
// or it was not saved); true when it must not: the earlier save was found
// saved (`completed` ran for it, its note saying, when the window holds
// another change since, that this one was not written: pressed again, it
// goes through every check), or it is still not known (told). A window
// that shows the entry again as the database holds it after a change made
// since gives `shownAgain`, which then runs instead of `completed` (what
// follows that save, its notice, the entry read again).
template <typename Change>
bool SettleEarlierSave(lostanswer::Pending<Change>& pending, const std::function<dao::Database()>& connect,
                       const Change& now, bool english, const AfterSave<Change>& completed,
                       const std::function<void()>& letGo = {}, const AfterSave<Change>& shownAgain = {}) {
    if (!pending.IsKept()) return false;
    const lostanswer::Settled lost = pending.Lost();
    const Change kept = pending.Kept();
    lostanswer::Earlier earlier = lostanswer::Earlier::Unknown;
    try {
        earlier = pending.Settle(connect(), now);
    } catch (const dao::DaoError&) {
        // Not connected: still not known.
    }
    if (letGo) letGo();
    switch (earlier) {
    case lostanswer::Earlier::None: return false;
    case lostanswer::Earlier::Same:
        completed(kept, lostanswer::FoundText(lost, lostanswer::Found::Saved, english));
        break;
    case lostanswer::Earlier::Other:
        (shownAgain ? shownAgain : completed)(kept, lostanswer::EarlierSavedText(english));
        break;
    case lostanswer::Earlier::Unknown: TellStillUnknown(lost, english); break;
    }
    return true;
}

// The same for a window that connects for each save: connected for the
// read back alone, let go before anything is told.
template <typename Change>
bool SettleEarlierSave(DataWindow& window, lostanswer::Pending<Change>& pending, const Change& now, bool english,
                       const AfterSave<Change>& completed, const AfterSave<Change>& shownAgain = {}) {
    const bool settled = SettleEarlierSave<Change>(
        pending,
        [&] {
            window.ConnectForSave();
            return window.datAbsence.database();
        },
        now, english, completed, [&] { window.DisconnectFromDatabase(); }, shownAgain);
    window.DisconnectFromDatabase();
    return settled;
}

// Before the window lets go of the save kept in `pending` (closed, read
// again, another entry picked): read back on the database `connect` gives,
// and done with. Found saved, `completed` runs for it as after any save;
// found not saved, that is told; still not known, the user is told to look
// before making the change again. Nothing is kept afterwards. True when
// `completed` ran.
template <typename Change>
bool SettleBeforeForgetting(lostanswer::Pending<Change>& pending, const std::function<dao::Database()>& connect,
                            bool english, const AfterSave<Change>& completed, const std::function<void()>& letGo = {}) {
    if (!pending.IsKept()) return false;
    const lostanswer::Settled lost = pending.Lost();
    const Change kept = pending.Kept();
    lostanswer::Found found = lostanswer::Found::Unknown;
    try {
        found = lostanswer::ReadBack(connect(), lost.wasSaved());
    } catch (const dao::DaoError&) {
        // Not connected: still not known.
    }
    pending.Clear();
    if (letGo) letGo();
    switch (found) {
    case lostanswer::Found::Saved: completed(kept, lostanswer::FoundText(lost, found, english)); break;
    case lostanswer::Found::NotSaved: TellNotSaved(lost, english, false); break;
    case lostanswer::Found::Unknown: TellForgottenUnknown(lost, english); break;
    }
    return found == lostanswer::Found::Saved;
}

// The same for a window that connects for each save.
template <typename Change>
bool SettleBeforeForgetting(DataWindow& window, lostanswer::Pending<Change>& pending, bool english,
                            const AfterSave<Change>& completed) {
    const bool saved = SettleBeforeForgetting<Change>(
        pending,
        [&] {
            window.ConnectForSave();
            return window.datAbsence.database();
        },
        english, completed, [&] { window.DisconnectFromDatabase(); });
    window.DisconnectFromDatabase();
    return saved;
}

// After the write of `save` threw `e`: true when it was a lost answer read
// back as saved (`completed` ran with the note). Otherwise a lost answer
// found not saved is told, and anything else goes to `showError`; a save
// not known is kept in `pending` for the next press.
template <typename Change>
bool SavedDespite(const dao::DaoError& e, lostanswer::Pending<Change>& pending, const Change& save, bool english,
                  const std::function<void(const QString& note)>& completed, const std::function<void()>& showError) {
    const auto* lost = dynamic_cast<const lostanswer::Settled*>(&e);
    if (lost && lost->found() == lostanswer::Found::Saved) {
        completed(lostanswer::FoundText(e, lost->found(), english));
        return true;
    }
    if (lost) pending.Keep(*lost, save);
    if (lost && lost->found() == lostanswer::Found::NotSaved) TellNotSaved(e, english);
    else showError();
    return false;
}

// `text` with the note of a lost answer read back, when there is one.
QString WithNote(const QString& text, const QString& note);

} // namespace ui
