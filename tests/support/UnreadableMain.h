#pragma once
// The program's main database unreadable for a while, its connection still
// open: on the file another workstation holds it in an exclusive
// transaction past a short busy timeout; on the server the program's
// session is ended and no new one can be made (the relay its connections
// go through refuses them).
#include "db/Dao.h"

class CommitRelay;

class UnreadableMain {
public:
    // `other`: a second workstation's connection to the main database (not
    // through the relay); `relay`: the program's road to the server, or
    // nullptr on the file.
    UnreadableMain(dao::Database other, CommitRelay* relay);
    ~UnreadableMain();
    UnreadableMain(const UnreadableMain&) = delete;
    UnreadableMain& operator=(const UnreadableMain&) = delete;

    // The program's connection (gdbDatabase) must be open.
    void begin();
    void end();

private:
    dao::Database other_;
    CommitRelay* relay_;
    int savedTimeout_;
    bool on_ = false;
};
