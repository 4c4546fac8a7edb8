#pragma once
// Engine errors beside those of DaoError.h: a database that cannot be
// reached and a damaged file, the rules that group errors for the windows,
// and the language of the standard descriptions.
#include "db/DaoError.h"

#include <functional>

namespace dao {

// A lost connection: the server stopped or cannot be reached again, or the
// database file's folder went away. The next action may succeed.
inline constexpr long errDatabaseUnreachable = 3043;
// The database file is damaged (its pages cannot be read as written).
inline constexpr long errDamagedFile = 3049;
// A database file holding triggers, views or virtual tables, which the
// program never creates: refused at open.
inline constexpr long errUntrustedObjects = 3112;
// Such objects added to the file while it is open: a statement that would
// run or use one is refused.
inline constexpr long errUntrustedObjectsAdded = 3113;
// The server ended a transaction its workstation left without a statement
// too long (frozen or cut off mid-save): nothing of it was written, and the
// next statement, once it is rolled back, runs on a new session.
inline constexpr long errTransactionTimedOut = 3034;

// The connection dropped after a COMMIT was sent and before its answer
// came: the change may have been saved or not. Never retried blindly: the
// user (or the caller) looks first.
inline constexpr long errCommitOutcomeUnknown = 3036;

inline bool isOutcomeUnknown(long number) { return number == errCommitOutcomeUnknown; }
inline bool isUnreachable(long number) { return number == errDatabaseUnreachable || number == errServerUnavailable; }
// Worth another try later, with what the user typed kept.
inline bool isRetryable(long number) {
    return isBusy(number) || isUnreachable(number) || number == errTransactionTimedOut;
}

// Where the engine learns the user's language: the standard descriptions
// are written in French while `french` answers true. Numbers stay.
void setFrenchTexts(std::function<bool()> french);
bool frenchTexts();

} // namespace dao
