#pragma once
// The hourglass for the length of a scope: restored on every way out,
// failures included, so no error path leaves it up.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
