#pragma once
// The tables of both databases as the data dictionary writes them down,
// typed out by hand: names, kinds and the input limits of the windows.
// The schema the program creates is held against this listing, so a column
// renamed, retyped or narrowed in the program's own description shows up.
#include <QString>
#include <vector>

namespace listing {

// The kinds of the data dictionary.
enum class Kind {
    Key,       // autonumber key
    Int16,     // 16-bit integer
    Int32,     // 32-bit integer
    Single,    // 32-bit floating point
    Double,    // 64-bit floating point
    Text,      // up to 255 characters
    LongText,  // more than 255 characters
    Boolean,   // true or false (Configuration only)
    DateTime,  // date and time of day
    DayNumber, // whole days, a 32-bit integer
    Moment,    // a day number with the time of day as fraction, single
    Hours,     // decimal hours, single
    Flag,      // 16-bit integer holding 0 or 1
};

struct Column {
    QString name;
    Kind kind;
    int inputLimit = 0;  // 0: no window limits it
};

struct Table {
    QString name;
    std::vector<Column> columns;
};

// "Tallyra.mdb", history tables included.
const std::vector<Table>& mainTables();
// "Config.mdb".
const std::vector<Table>& configTables();
// The server's error table (the server mode logs errors there).
const Table& errorLogTable();

} // namespace listing
