#pragma once
// The employee export file (".exp"): one employee of one fiscal year, his
// entitlement lines and his attendance records, carried from one database
// to another. Both sides use this one codec, so they agree byte for byte.
//
// Layout: lines ending in CR LF, Windows-1252, values separated by "®"
// (0xAE) with no quoting or escape.
//   1. the employee line: 51 values, each followed by "®";
//   2. entitlement lines: English name, French name, annual entitlement,
//      carried over (the year's time-bank categories last, named by their
//      system name twice, with 0 and 0);
//   3. the section line "Attendance »";
//   4. attendance lines: 13 values.
// Needs the standard library and Qt Core only (the reader's fuzz target
// builds without widgets or a database).
#include "core/NumberText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace exportfile {

// Employee line, positions 1 to 51.
struct ExportedEmployee {
    QString familyName, firstName, staffNumber, addressLine1, city, provinceState, country, phoneHome, phoneOffice;
    // Day numbers; 0 = no date. The reader takes a date only from a value
    // of at least two characters ("" and "0" are no date).
    qint32 dateOfBirth = 0, dateOfHire = 0;
    double hourlyRate = 0;
    std::array<float, 7> hoursWorked{};  // Sunday to Saturday
    // Sunday to Saturday, each day's first half start and end, then its
    // second half start and end: index 4 * day + part.
    std::array<float, 28> schedule{};
    QString loginId, password, email;
    float hoursWorkedDaily = 0;
    bool operator==(const ExportedEmployee&) const = default;
};

struct ExportedEntitlement {
    QString englishName, frenchName;
    float annualEntitlement = 0, carriedOver = 0;
    QString name(bool english) const { return english ? englishName : frenchName; }
    bool operator==(const ExportedEntitlement&) const = default;
};

struct ExportedRecord {
    qint32 recordDate = 0;
    QString englishName, frenchName;  // the system name twice for a time-bank category
    float duration = 0, startTime = 0, endTime = 0, timeMultiplicator = 0, totalDuration = 0;
    qint16 wholeDay = 0;
    QString comment;
    qint16 justified = 0;
    qint32 enteredDate = 0, cancelledDate = 0;
    QString category(bool english) const { return english ? englishName : frenchName; }
    bool operator==(const ExportedRecord&) const = default;
};

struct EmployeeExport {
    ExportedEmployee employee;
    std::vector<ExportedEntitlement> entitlements;  // time-bank lines included
    std::vector<ExportedRecord> records;
    bool operator==(const EmployeeExport&) const = default;
};

// Limits of the reader.
constexpr int kMaxEntitlementLines = 251;
constexpr int kMaxAttendanceLines = 32767;
constexpr int kMaxSeparatorColumn = 32767;  // a needed "®" beyond this character refuses the line
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
// Day numbers of 1 January 100 and 31 December 9999, the program's dates.
constexpr qint32 kFirstDay = -657434;
constexpr qint32 kLastDay = 2958465;
// Hours the reader takes, in either sign: a duration or the hours worked
// of one day hold at most a day; a time of day at most the next day's end
// (an end on the next day has 24 added); a record's total duration at most
// a day times its multiplicator (1 when below it), which is at most the
// attendance dialog's largest. An entitlement line holds at most what the entitlement boxes
// take (99999 hours 59 minutes), and so may a record of a time-bank
// category, which can carry a year's balance into the next year.
constexpr double kDayHours = 24;
constexpr double kLatestTime = 48;
constexpr double kMostMultiplicator = 3.75;
constexpr double kMostEntitlementHours = numbertext::kMostHours + 59.0 / 60;

extern const QByteArray kSectionLine;  // "Attendance »" in Windows-1252

// The value forms. Single-precision values carry at most 7 significant
// digits, the hourly rate at most 15: a full stop whatever the locale, no
// trailing zeros, exponent form ("1E-07") below 0.000001 and from 10^digits
// on, never "-0".
QString SingleText(float value);
QString RateText(double value);
QString WholeText(qint64 value);
// The longest leading decimal number of a value (sign, digits, full stop,
// digits, exponent), blanks ignored; 0 when it starts with none. A number
// beyond a double reads as an infinity (the caller refuses it).
double ReadNumber(QStringView value);
// Rounded to the nearest whole number, a half to the even neighbour.
double RoundHalfEven(double value);

// Whether a text value can travel in the file: no "®", no line break, no
// other control character (a free text, the address or a comment, may hold
// a tab), and every character in the code page.
bool Carriable(const QString& text, bool freeText = false);

// The four system names that name the time-bank categories in the file.
bool IsTimeBankName(const QString& name);

// Whether a date of the employee line can travel: the reader takes a date
// only from two characters or more, so days 1 to 9 would arrive as none.
bool CarriableDate(qint32 day);

// The file's bytes; nullopt when a text value cannot travel (see Carriable),
// a date cannot (see CarriableDate) or a number is not finite.
std::optional<QByteArray> WriteExport(const EmployeeExport& data);

// Why a file was refused. `line` and `value` count from 1 (0 = the file).
struct ExportReadError {
    enum class Kind {
        Format,              // the first line holds no "®"
        Empty,               // no line at all
        MissingValue,        // the line ends before a value it needs
        SeparatorTooFar,     // a needed "®" beyond the 32767th character
        TooManyEntitlements, // a 252nd entitlement line
        TooManyRecords,      // a 32768th attendance line
        OutOfRange,          // a number its value cannot hold
        TooLarge,            // a file beyond kMaxFileBytes
        Unreadable,          // the file could not be opened or read, or is no regular file
        ControlCharacter,    // a text holding a control character
        TooManyHours,        // hours beyond what the value can hold (see kDayHours)
    };
    enum class LineKind { Employee, Entitlement, Attendance };
    Kind kind = Kind::Format;
    int line = 0;
    int value = 0;
    LineKind lineKind = LineKind::Employee;
    // Unreadable: the system's reason. ControlCharacter: the character's
    // code. TooManyHours: the value as read.
    QString detail;
    QString limit;  // TooManyHours: the most the value can hold
    bool notRegularFile = false;  // Unreadable: a named pipe, a device, a folder
    // The number of the "UNABLE TO PROCEED:" message, and its description.
    long number() const;
    QString description(bool english) const;
};

struct ExportReadResult {
    std::optional<EmployeeExport> data;  // set only when the whole file was read
    ExportReadError error;
    bool ok() const { return data.has_value(); }
};

// Reads the bytes of a file whole: a complete export or one error.
ExportReadResult ReadExport(QByteArrayView bytes);
// Reads a file from disk and then its bytes: only a regular file (a named
// pipe or a device is refused at once, never opened to wait on), and none
// beyond kMaxFileBytes.
ExportReadResult ReadExportFile(const QString& path);

// The name of value `value` of a line, as the reader's messages give it.
QString FieldName(ExportReadError::LineKind kind, int value, bool english);

// The message the importing side shows for a refused file.
struct ReadMessage {
    QString title;
    QString text;
    int picture = 0;
};
ReadMessage ReadErrorMessage(const ExportReadError& error, bool english);

} // namespace exportfile
