#pragma once
// How many rounds derive the key of an encrypted database file. The program
// never sets it and keeps SQLCipher's own count; the test programs lower it,
// since deriving a key at full cost for every connection would take a large
// part of their run. A file made with one count opens only with the same.

namespace dao::testing {

// Rounds for every key given from now on; 0 (the default) keeps SQLCipher's.
void SetKeyDerivationRounds(int rounds);
int KeyDerivationRounds();

} // namespace dao::testing
