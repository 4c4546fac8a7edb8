#pragma once
// "End the program at once": closes what is open and leaves the process.
// Under test it throws ProgramEnded instead, which the test catches.
#include <exception>

struct ProgramEnded : std::exception {
    const char* what() const noexcept override { return "program ended"; }
};

[[noreturn]] void EndProgram();
// Tests switch the real end off.
void setEndProgramThrows(bool throws);
