#pragma once
// A main database that goes away between two actions and comes back: on
// the server engine a private throwaway server of this test (a fast stop,
// then a start on the same port), so that the shared server of the run
// stays up for the tests running beside it; on the file engine the data
// folder moved aside and back.
#include "support/EngineTest.h"

#include <QString>

class LostDatabase {
public:
    // Before MainDatabaseTest::SetUp on the server engine: starts the
    // private server with the template database and points this process's
    // test server at it. Does nothing on the file engine.
    static void prepare(Engine engine);

    LostDatabase(Engine engine, QString dataFolder) : engine_(engine), dataFolder_(std::move(dataFolder)) {}
    ~LostDatabase();
    LostDatabase(const LostDatabase&) = delete;
    LostDatabase& operator=(const LostDatabase&) = delete;

    void goAway();
    void comeBack();
    // What the "cannot be reached" message names: the server's address or
    // the data folder.
    QString address() const;

private:
    Engine engine_;
    QString dataFolder_;
    bool away_ = false;
};
