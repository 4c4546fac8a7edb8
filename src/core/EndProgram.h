#pragma once
// "End the program at once": closes what is open and leaves the process,
// with exit status 0 after a normal end (the user quit) and non-zero after
// a fatal error. Under test it throws ProgramEnded instead, which the test
// catches and which carries the status.
#include <exception>

inline constexpr int kNormalEnd = 0;
inline constexpr int kFatalEnd = 1;

struct ProgramEnded : std::exception {
    explicit ProgramEnded(int exitStatus = kNormalEnd) : status(exitStatus) {}
    const char* what() const noexcept override { return "program ended"; }
    int status;
};

[[noreturn]] void EndProgram(int exitStatus = kNormalEnd);
// The end after an error the program cannot go on from.
[[noreturn]] inline void EndProgramAfterError() { EndProgram(kFatalEnd); }
// Tests switch the real end off.
void setEndProgramThrows(bool throws);
