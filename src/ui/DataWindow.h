#pragma once
// What every window that reads or writes the main database carries: its
// data control and the connection routine. Disconnecting closes the shared
// default workspace, so every window's query objects become invalid; the
// reconnect-and-retry helpers below let readers recover from that.
#include "db/Dao.h"
#include "db/ResumeNext.h"

#include <QString>
#include <functional>

class DataWindow {
public:
    explicit DataWindow(QString windowName) : windowName_(std::move(windowName)) {}
    virtual ~DataWindow() = default;
    DataWindow(const DataWindow&) = delete;
    DataWindow& operator=(const DataWindow&) = delete;

    dao::DataControl datAbsence;
    const QString& windowName() const { return windowName_; }

    // Opens the main database in the default workspace, attaches datAbsence
    // to it and logs the connection. A database that cannot be reached, or
    // that another workstation holds (3211/3260: a year closing, an
    // upgrade), is thrown to the caller; any other failure shows the fatal
    // message and ends the program (the start-up window asks instead).
    virtual void ConnectToDatabase();
    // The connection of a save whose window keeps what the user typed: the
    // same, named for the saves that tell a busy database themselves.
    void ConnectForSave() { ConnectToDatabase(); }
    // Closes the default workspace (every window's database objects) and
    // logs the disconnection.
    virtual void DisconnectFromDatabase();

protected:
    virtual void ConnectionFailed(const dao::DaoError& error);

private:
    QString windowName_;
};

// The disconnection of a procedure that runs to its end whatever fails: a
// failure (the log line that cannot be written, 75) is passed over.
void DisconnectPassingOver(DataWindow& window);
// Connected for a scope: connects at once and disconnects on every way out,
// a failing disconnection passed over.
class ConnectedScope {
public:
    explicit ConnectedScope(DataWindow& window) : window_(window) { window_.ConnectToDatabase(); }
    ~ConnectedScope() { DisconnectPassingOver(window_); }
    dao::Database db() const { return window_.datAbsence.database(); }
    ConnectedScope(const ConnectedScope&) = delete;
    ConnectedScope& operator=(const ConnectedScope&) = delete;

private:
    DataWindow& window_;
};

// The disconnection of a window's own command: a failure is shown with its
// number and description, and the result is false.
bool DisconnectShowingError(DataWindow& window);

// The main database file of gsDatabasePath ("Tallyra.mdb" in any case):
// for a running program the one it opened there (RunningMainFile).
QString MainDatabaseFile();
// The main database file of a folder: "Tallyra.mdb", or the one file there
// whose name differs from it in case alone. A folder holding several such
// files raises SeveralMainFiles (ui/MainDatabaseFiles.h), naming them, so
// that neither is opened.
QString MainDatabaseFileIn(const QString& folder);

// The fatal connection message in the current language; with
// `askToLocate` its last line asks whether to locate the database instead.
struct MessageTexts {
    QString title;
    QString text;
};
// The server mode's message when no server could be reached at all.
MessageTexts ServerUnavailableMessage();
MessageTexts FatalConnectionMessage(const dao::DaoError& error, bool askToLocate);

// 3420 (object no longer valid) and 91 (object not set): the errors after
// which a reader connects again and repeats its steps once.
bool IsReconnectError(long number);

// The two read forms below leave every failure in `err`, one that another
// workstation or the network caused included: their callers tell it
// (FailedReadText, ShowFailedRead in ui/ErrorGuard.h) and show nothing of
// the read in its place.
// Query form: sets the record source, refreshes the control and moves to its
// first row, errors recorded in `err`; after 3420 or 91 the window
// connects again and the three steps run once more. A reader that goes
// through the rows once, forward, asks for dao::dbOpenForwardOnly.
void OpenQueryWithRetry(DataWindow& window, ResumeNext& err, const QString& sql, const QVariantList& params = {},
                        dao::RecordsetType type = dao::dbOpenDynaset);

// Row form: runs `eachRow` for every row from the current one on. When
// moving to the next row fails with 3420 or 91, the window connects again
// and the loop resumes at the row it had reached, so no row is skipped or
// read twice. Other errors of the move are left in `err` and end the loop.
void ForEachRowWithRetry(DataWindow& window, ResumeNext& err, const std::function<void(dao::Recordset&)>& eachRow);
