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
void TellNotSaved(const dao::DaoError& lost, bool english);
void TellStillUnknown(const lostanswer::Settled& lost, bool english);
void TellEarlierSaved(bool english);

// Before the window writes `now`: the save kept in `pending`, read back on
// the database `connect` gives. False when the save may go on writing
// (nothing kept, or it was not saved); true when it must not: the earlier
// save was this very one (`completed` ran with the note), it was another
// change (told; `showAgain` ran to show the database as it is), or it is
// still not known (told).
template <typename Change>
bool SettleEarlierSave(lostanswer::Pending<Change>& pending, const std::function<dao::Database()>& connect,
                       const Change& now, bool english, const std::function<void(const QString& note)>& completed,
                       const std::function<void()>& showAgain) {
    if (!pending.IsKept()) return false;
    const lostanswer::Settled lost = pending.Lost();
    lostanswer::Earlier earlier = lostanswer::Earlier::Unknown;
    try {
        earlier = pending.Settle(connect(), now);
    } catch (const dao::DaoError&) {
        // Not connected: still not known.
    }
    switch (earlier) {
    case lostanswer::Earlier::None: return false;
    case lostanswer::Earlier::Same: completed(lostanswer::FoundText(lost, lostanswer::Found::Saved, english)); break;
    case lostanswer::Earlier::Other:
        TellEarlierSaved(english);
        showAgain();
        break;
    case lostanswer::Earlier::Unknown: TellStillUnknown(lost, english); break;
    }
    return true;
}

// The same for a window that connects for each save: connected for the
// read back alone, let go before anything is told.
template <typename Change>
bool SettleEarlierSave(DataWindow& window, lostanswer::Pending<Change>& pending, const Change& now, bool english,
                       const std::function<void(const QString& note)>& completed,
                       const std::function<void()>& showAgain) {
    const bool settled = SettleEarlierSave<Change>(
        pending,
        [&] {
            window.ConnectForSave();
            return window.datAbsence.database();
        },
        now, english,
        [&](const QString& note) {
            window.DisconnectFromDatabase();
            completed(note);
        },
        [&] {
            window.DisconnectFromDatabase();
            showAgain();
        });
    window.DisconnectFromDatabase();
    return settled;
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
