#pragma once
// Costs the test programs lower, never the program: the key derivation of
// encrypted database files and the digests of fixture passwords. One test
// of each keeps the program's own figure.
#include <QString>

// Rounds every test connection derives a file key with (set at start-up).
inline constexpr int kTestKeyDerivationRounds = 2;

// A password digest as the program stores one (salted Argon2id of the
// upper-case password) at the lowest cost: the digest names its own cost,
// so passwords::Matches checks it like any other.
QString FixtureDigest(const QString& typed);

// With TALLYRA_TEST_CPU_LOG set (scripts/ci-cost sets it through
// scripts/test), appends one line to that file when the program ends: the
// processor seconds it and the children it waited for spent (user, system)
// and the tests its --gtest_filter names (under ctest, the group it ran).
void LogProcessorTimeAtExit(int argc, char** argv);
