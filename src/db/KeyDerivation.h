#pragma once
// How many rounds derive the key of an encrypted database file. The program
// never sets it and keeps SQLCipher's own count; the test programs lower it,
// since deriving a key at full cost for every connection would take a large
// part of their run. A file made with one count opens only with the same.
//
// A process derives the key of a file once: the derived key is kept in
// memory (by password, the file's salt, its format and the rounds) and
// later connections to the file open with it, without deriving again. A
// file is tried in SQLCipher 3's format first (every file made before is
// in it), then in SQLCipher 4's, so a file of the 4's derives both keys at
// its first connection. A new file (CreateDatabase) and a backup's copy
// derive their own.

namespace dao::testing {

// Rounds for every key given from now on; 0 (the default) keeps SQLCipher's.
void SetKeyDerivationRounds(int rounds);
int KeyDerivationRounds();
// The keys this process derived from passwords so far (its own and
// SQLCipher's derivations).
int KeyDerivations();
// Encrypted files made from now on (CreateDatabase) in SQLCipher 3's
// format, as the program made them before it moved to SQLCipher 4, while
// `earlier` is set; in the program's own format again once it is not. A
// benchmark sets the two formats side by side with it.
void MakeFilesInEarlierFormat(bool earlier);

} // namespace dao::testing
