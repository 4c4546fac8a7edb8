#pragma once
// Another workstation that begins to hold the main database between two
// reads of the program: once the program is about to send a statement that
// names the table armed (at()), or at once (now()), a second connection
// holds the file in an exclusive transaction, or on the server locks that
// table against readers, past the program's short busy timeout, until
// release(). The reads before it succeed; the one that meets it fails as
// a database held.
#include "db/Dao.h"

#include <QString>

class HeldBetweenReads {
public:
    // `other`: the second workstation's connection to the main database.
    HeldBetweenReads(dao::Database other, bool server);
    ~HeldBetweenReads();
    HeldBetweenReads(const HeldBetweenReads&) = delete;
    HeldBetweenReads& operator=(const HeldBetweenReads&) = delete;

    // The hold begins before the program's first statement naming `table`.
    void at(const QString& table);
    // The hold of `table` begins before the program's first statement
    // naming `trigger`: what the program reads after that step meets it.
    void at(const QString& trigger, const QString& table);
    // The hold begins now, on `table` (the whole file on the file engine).
    void now(const QString& table);
    void release();
    bool holding() const { return holding_; }

private:
    void hold(const QString& table);
    dao::Database other_;
    bool server_;
    bool holding_ = false;
    int savedTimeout_;
};
