#pragma once
// The installation's settings file, read exactly as the administrator wrote
// it: a value is the text after '=' up to the line end, unchanged (commas,
// backslashes, '@', ';' and '#' included). A value written between double
// quotes is the text between them, so blanks at its ends can be kept. What
// cannot be read without guessing (blanks at the ends of an unquoted value,
// an unclosed quote, a setting written twice, a line that is no setting)
// is refused with the setting named, never read as something else.
#include <QMap>
#include <QString>
#include <exception>

namespace ini {

enum class Problem {
    Unreadable,     // the file exists but cannot be read
    NotUtf8,        // the file is not UTF-8 text
    NotASetting,    // a line that is no [section], comment or name=value
    BlanksAtEnds,   // an unquoted value beginning or ending with a blank
    UnclosedQuote,  // a value opening a double quote it does not close
    WrittenTwice,   // one setting written on two lines
    NotAPort,       // a port that is no whole number from 1 to 65535
};

// A settings file the program refuses to read.
class Refused : public std::exception {
public:
    Refused(QString file, int line, QString setting, Problem problem)
        : file_(std::move(file)), line_(line), setting_(std::move(setting)), problem_(problem) {}
    const char* what() const noexcept override;
    // What is wrong and what to do, in English (true) or French (false).
    QString message(bool english) const;
    const QString& setting() const { return setting_; }
    Problem problem() const { return problem_; }

private:
    QString file_;
    int line_;          // 0 when the problem is the whole file's
    QString setting_;   // "Section/Name"; empty for a line or file problem
    Problem problem_;
    mutable QByteArray what_;
};

// The values of an INI file, keyed "Section/Name" (a name before any
// section is kept alone). A missing file gives no values.
QMap<QString, QString> readFile(const QString& path);

// A value as this reader gives it back unchanged.
QString written(const QString& value);

} // namespace ini
