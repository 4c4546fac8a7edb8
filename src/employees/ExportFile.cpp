/*
 * Turns an employee's export into the bytes of a file and reads such bytes back, refusing whatever
 * the form cannot carry. WriteExport puts out the employee line, the entitlement lines, the
 * section line and the attendance lines; ReadExport walks them in that order, cuts each line with
 * Values and converts the pieces through LineReader. The first fault met in reading is thrown as a
 * Refusal, which ReadExport turns into the result's error and ReadErrorMessage into text. The
 * order of the values is repeated in the writer, the line readers and FieldName, so the three
 * change together.
 */
#include "employees/ExportFile.h"

#include "core/Windows1252.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exportfile {

// ReadExport compares a whole line with these bytes, so case and blanks count. It holds no
// separator, while an entitlement line needs three, so the two cannot be confused.
const QByteArray kSectionLine = QByteArrayLiteral("Attendance \xBB");

namespace {

// The same code in two forms: the byte searched for in a line, and the character a text must not
// contain, since it would split the value in two when read back.
constexpr char kSeparator = char(0xAE);
const QChar kSeparatorChar(0x00AE);

// ---- value forms ---------------------------------------------------------

// 10 to the power of 0 to 15: the writer's digits at most.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// General form with at most `digits` significant digits, written into
// `out` (room for 64 characters); its length.
int GeneralChars(double value, int digits, char* out) {
    // Infinity and NaN come out as "0" here, so a caller that must not lose them checks
    // beforehand, as WriteExport does. A negative zero also loses its sign.
    if (value == 0 || !std::isfinite(value)) {
        out[0] = '0';
        return 1;
    }
    // A whole number of at most `digits` digits is written as it is, as the
    // rounding below would leave it (the most usual values: hours, days).
    if (std::fabs(value) < kPowersOfTen[digits] && std::trunc(value) == value)
        return int(std::to_chars(out, out + 64, qint64(value)).ptr - out);
    // So is a single of one or two decimals (a half or a quarter hour): a
    // single times 100 is exact in a double, so when that is a whole number
    // the single is exactly that many hundredths.
    if (digits == 7 && double(float(value)) == value) {
        // 7.5 gives 75 at one place and is written "7.5"; 0.25 gives 2.5, not whole, then 25 at
        // two places and is written "0.25". A single such as 1.05 is not exactly 105 hundredths
        // and goes on to the rounding below.
        for (int places = 1; places <= 2; ++places) {
            const double scaled = std::fabs(value) * kPowersOfTen[places];
            // The scaled number may have no more digits than allowed. 123456.75 would need eight,
            // so it falls through and is rounded to "123456.8".
            if (scaled >= kPowersOfTen[digits] || std::trunc(scaled) != scaled) continue;
            const qint64 scaledWhole = qint64(scaled), unit = qint64(kPowersOfTen[places]);
            char* o = out;
            if (value < 0) *o++ = '-';
            o = std::to_chars(o, o + 24, scaledWhole / unit).ptr;
            *o++ = '.';
            // The last decimal is not 0: one place fewer would have matched.
            const qint64 fraction = scaledWhole % unit;
            if (places == 2 && fraction < 10) *o++ = '0';
            o = std::to_chars(o, o + 4, fraction).ptr;
            return int(o - out);
        }
    }
    char text[64];  // "-d.dddde+XX"
    // The precision counts the decimals after the first digit, hence digits - 1. The conversion
    // rounds and carries by itself: 9.99999999 at seven digits comes out as 1.000000e+01, so the
    // digits and the exponent taken from it already agree.
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    char mantissa[32];
    int size = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') mantissa[size++] = *p;
    // Steps over the 'e'. A plus sign is skipped as well, because std::from_chars accepts a minus
    // sign but not a plus.
    ++p;
    if (*p == '+') ++p;
    int exponent = 0;
    std::from_chars(p, r.ptr, exponent);
    while (size > 1 && mantissa[size - 1] == '0') --size;
    if (size == 1 && mantissa[0] == '0') {
        out[0] = '0';
        return 1;
    }
    char* o = out;
    if (negative) *o++ = '-';
    const auto digitsOf = [&o, &mantissa](int from, int to) {
        for (int i = from; i < to; ++i) *o++ = mantissa[i];
    };
    // The power form is for numbers below 0.000001 or with more whole digits than allowed. At
    // seven digits 12345678 becomes "1.234568E+07", and 0.0000001 becomes "1E-07", while 0.000001
    // is still written out in full.
    if (exponent < -6 || exponent >= digits) {
        *o++ = mantissa[0];
        if (size > 1) {
            *o++ = '.';
            digitsOf(1, size);
        }
        *o++ = 'E';
        *o++ = exponent < 0 ? '-' : '+';
        const int power = std::abs(exponent);
        // The power has at least two digits, so 7 is written "07"; one of three digits is written
        // as it is.
        if (power < 10) *o++ = '0';
        o = std::to_chars(o, o + 8, power).ptr;
    } else if (exponent < 0) {
        *o++ = '0';
        *o++ = '.';
        // 0.0125 has the digits 125 and exponent -2: one zero follows the point, then the digits.
        for (int i = 0; i < -exponent - 1; ++i) *o++ = '0';
        digitsOf(0, size);
    } else {
        // An exponent of 1 means two digits before the point: 4008 with exponent 1 is "40.08".
        const int whole = exponent + 1;
        if (size <= whole) {
            digitsOf(0, size);
            // The trailing zeros were dropped from the digits and are put back here. 1999999.875
            // rounds to 2.000000e+06, which leaves the single digit 2, and six zeros make it
            // "2000000".
            for (int i = size; i < whole; ++i) *o++ = '0';
        } else {
            digitsOf(0, whole);
            *o++ = '.';
            digitsOf(whole, size);
        }
    }
    return int(o - out);
}

QString GeneralText(double value, int digits) {
    char text[64];
    return QString::fromLatin1(text, GeneralChars(value, digits, text));
}

// Reads the number at the start of a value of `n` characters, each fetched through `at`, so bytes
// and UTF-16 text share one reader. It reports no error: reading stops at the first character that
// does not fit, and a value without digits is 0. "7,5" therefore gives 7, as the comma ends the
// number.
template <class At>
double ReadNumberOf(qsizetype n, At at) {
    // A plain number of up to 15 digits with or without a point (days,
    // flags, most hours) is read at once: its digits as a whole number and
    // a power of ten are exact in a double, and their quotient is rounded
    // once, to the double nearest to the number, as the general way below
    // gives it.
    if (n > 0 && n <= 17) {
        // 17 characters are a minus sign, a point and 15 digits. Even 17 digits fit the qint64, so
        // the sum below cannot overflow before the digit count is checked.
        const bool minus = at(0) == '-';
        qsizetype k = minus ? 1 : 0;
        qint64 whole = 0;
        int digits = 0, places = -1;
        for (; k < n; ++k) {
            const auto c = at(k);
            if (c >= '0' && c <= '9') {
                whole = whole * 10 + (c - '0');
                ++digits;
                if (places >= 0) ++places;
            } else if (c == '.' && places < 0) {
                places = 0;
            } else {
                break;
            }
        }
        // A value counts here only when it was used up to its last character; one with a blank, a
        // plus sign or an exponent starts again below. "12.50" gives 1250 with two places, so 1250
        // / 100 = 12.5.
        if (k == n && digits > 0 && digits <= 15) {
            // Returning here keeps "-0" from becoming a negative zero; the end of the general way
            // does the same.
            if (whole == 0) return 0;
            const double value = places > 0 ? double(whole) / kPowersOfTen[places] : double(whole);
            return minus ? -value : value;
        }
    }
    qsizetype i = 0;
    auto blank = [&](qsizetype k) { return at(k) == ' ' || at(k) == '\t'; };
    auto skipBlanks = [&] {
        while (i < n && blank(i)) ++i;
    };
    auto digit = [&](qsizetype k) { return at(k) >= '0' && at(k) <= '9'; };
    skipBlanks();
    bool negative = false;
    if (i < n && (at(i) == '+' || at(i) == '-')) {
        negative = at(i) == '-';
        ++i;
    }
    // value = 0.<significant> x 10^scale, written "0.<significant>e<scale>"
    // in place for the conversion.
    constexpr std::size_t kKeptDigits = 800;
    char text[kKeptDigits + 32];  // only what is written is read
    text[0] = '0';
    text[1] = '.';
    std::size_t kept = 0;
    long long scale = 0;
    bool anyDigit = false, point = false;
    for (; i < n; ++i) {
        // Blanks are passed over inside the number too: "1 234.5" is 1234.5.
        if (blank(i)) continue;
        if (digit(i)) {
            anyDigit = true;
            const char c = char(at(i));
            // Leading zeros are not kept; after the point each lowers the scale instead. "0.0025"
            // keeps 25 with scale -2, that is 0.25e-2. "120" keeps all three digits with scale 3,
            // that is 0.120e3.
            if (kept == 0 && c == '0') {
                if (point) --scale;
                continue;
            }
            if (kept < kKeptDigits) text[2 + kept++] = c;
            if (!point) ++scale;
        } else if (at(i) == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Only zeros were read: the answer is 0 whatever exponent follows, so it is not looked at.
    if (!anyDigit || kept == 0) return 0;
    if (i < n && (at(i) == 'E' || at(i) == 'e')) {
        qsizetype j = i + 1;
        while (j < n && blank(j)) ++j;
        bool negativePower = false;
        if (j < n && (at(j) == '+' || at(j) == '-')) {
            negativePower = at(j) == '-';
            ++j;
        }
        long long power = 0;
        bool powerDigit = false;
        for (; j < n; ++j) {
            if (blank(j)) continue;
            if (!digit(j)) break;
            powerDigit = true;
            // Stops growing once it has six digits, far beyond what a double can hold, so a long
            // row of exponent digits cannot overflow it.
            if (power < 100000) power = power * 10 + (at(j) - '0');
        }
        // An 'E' without digits after it changes nothing: "5E" is 5.
        if (powerDigit) scale += negativePower ? -power : power;
    }
    double value = 0;
    // The range of a double ends near 1e308 and 1e-324, so scales beyond 400 either way are
    // settled without converting. Too large gives infinity, which the callers in LineReader
    // refuse; too small leaves 0.
    if (scale > 400) {
        value = HUGE_VAL;
    } else if (scale >= -400) {
        char* end = text + 2 + kept;
        *end++ = 'e';
        end = std::to_chars(end, text + sizeof text, scale).ptr;
        const auto r = std::from_chars(text, end, value);
        // std::from_chars leaves `value` untouched when the result is out of range, so the sign of
        // the scale tells whether it was too large or too small.
        if (r.ec == std::errc::result_out_of_range) value = scale > 0 ? HUGE_VAL : 0;
    }
    if (value == 0) return 0;
    return negative ? -value : value;
}

// ---- lines ---------------------------------------------------------------

// Walks the lines of the file: a line ends at LF (a CR before it is part of
// the line end); the empty rest after the last line end is no line.
class Lines {
public:
    // Holds a view, not a copy: the bytes must outlive this object and the lines it hands out.
    explicit Lines(QByteArrayView bytes) : bytes_(bytes) {}
    std::optional<QByteArrayView> next() {
        if (pos_ >= bytes_.size()) return std::nullopt;
        qsizetype end = bytes_.indexOf('\n', pos_);
        qsizetype after = end + 1;
        // A last line without a line end still counts as a line.
        if (end < 0) end = after = bytes_.size();
        QByteArrayView line = bytes_.sliced(pos_, end - pos_);
        // The CR is dropped only before an LF. On a last line without one it stays part of the
        // text.
        if (end < bytes_.size() && line.endsWith('\r')) line.chop(1);
        pos_ = after;
        ++number_;
        return line;
    }
    // The number of the line last returned, counted from 1; 0 before the first call of next().
    int number() const { return number_; }

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    int number_ = 0;
};

// The exception that carries an error out of the nested readers. It is thrown by Refuse and caught
// in ReadExport, so it does not reach the callers of this namespace.
struct Refusal {
    ExportReadError error;
};

using LineKind = ExportReadError::LineKind;

[[noreturn]] void Refuse(ExportReadError::Kind kind, int line, int value = 0, LineKind lineKind = LineKind::Employee,
                         const QString& detail = {}, const QString& limit = {}) {
    ExportReadError e;
    e.kind = kind;
    e.line = line;
    e.value = value;
    e.lineKind = lineKind;
    e.detail = detail;
    e.limit = limit;
    throw Refusal{e};
}

// A character no text of the file may hold: a control character (C0, DEL
// or C1); a tab only in a free text.
bool IsControl(QChar c, bool freeText) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0x7F) return false;
    if (c == QLatin1Char('\t')) return !freeText;
    return c.category() == QChar::Other_Control;
}

// A value as the file carries it: written and read back. Checks on this
// value decide alike for a file and for the file written from what it gave.
double Carried(float value) {
    char text[64];
    const int n = GeneralChars(double(value), 7, text);
    // A single of 0.1 widens to 0.10000000149 in a double; written with seven digits it is "0.1",
    // and reading gives the double nearest to 0.1.
    return ReadNumberOf(n, [&text](qsizetype i) { return text[i]; });
}

// The values of a line: `terminated` values each ended by a separator, and
// with `rest` one more value holding the rest of the line.
// `values` is the caller's, kept from line to line.
void Values(std::vector<QByteArrayView>& values, QByteArrayView line, int lineNumber, int terminated, bool rest,
            LineKind kind) {
    // The pieces are views into `line` and replace those of the line before, so a LineReader over
    // the same vector must be finished with by then.
    values.clear();
    values.reserve(std::size_t(terminated) + 1);
    qsizetype pos = 0;
    for (int k = 1; k <= terminated; ++k) {
        const qsizetype sep = line.indexOf(kSeparator, pos);
        // An empty line is refused here as well, with value 1 missing: blank lines are not
        // skipped.
        if (sep < 0) Refuse(ExportReadError::Kind::MissingValue, lineNumber, k, kind);
        // The column is counted from 1, hence sep + 1.
        if (sep + 1 > kMaxSeparatorColumn) Refuse(ExportReadError::Kind::SeparatorTooFar, lineNumber, k, kind);
        values.push_back(line.sliced(pos, sep - pos));
        pos = sep + 1;
    }
    // Without `rest`, anything after the last separator is ignored; this is how the employee line
    // is read.
    if (rest) values.push_back(line.sliced(pos));
}

// Converts the values of one line, naming the line and value on a refusal.
class LineReader {
public:
    // Keeps a reference to the vector, and the value numbers `k` of its methods count from 1, as
    // in the error messages and FieldName.
    LineReader(const std::vector<QByteArrayView>& values, int line, LineKind kind)
        : values_(values), line_(line), kind_(kind) {}
    QString text(int k, bool freeText = false) const {
        const QString t = cp1252::Decode(at(k));
        // The detail is the character's code in decimal, so a tab is reported as 9.
        for (QChar c : t)
            if (IsControl(c, freeText))
                refuse(ExportReadError::Kind::ControlCharacter, k, QString::number(c.unicode()));
        return t;
    }
    double number(int k) const {
        const QByteArrayView v = at(k);
        return ReadNumberOf(v.size(), [&](qsizetype i) { return v[i]; });
    }
    float single(int k) const {
        const double v = number(k);
        // Checked before narrowing, because converting a double beyond the range of a single is
        // undefined.
        if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) refuse(ExportReadError::Kind::OutOfRange, k);
        return float(v);
    }
    // A single of at most `most` either way.
    float within(int k, double most) const {
        const float v = single(k);
        if (std::fabs(double(v)) > most) tooMany(k, v, most);
        return v;
    }
    [[noreturn]] void tooMany(int k, float value, double most) const {
        refuse(ExportReadError::Kind::TooManyHours, k, SingleText(value), SingleText(float(most)));
    }
    // The rate stays a double and is not narrowed to a single, so only infinity is refused.
    double rate(int k) const {
        const double v = number(k);
        if (!std::isfinite(v)) refuse(ExportReadError::Kind::OutOfRange, k);
        return v;
    }
    qint64 whole(int k, double low, double high) const {
        // Rounded before the limits are checked, a half going to the even number: "2.5" gives 2
        // and "3.5" gives 4. The cast comes after the check, so it cannot overflow.
        const double v = RoundHalfEven(number(k));
        if (!std::isfinite(v) || v < low || v > high) refuse(ExportReadError::Kind::OutOfRange, k);
        return qint64(v);
    }
    qint32 day(int k) const { return qint32(whole(k, kFirstDay, kLastDay)); }
    // The whole 16-bit range is accepted and kept as read, so a flag is not reduced to 0 or 1.
    qint16 flag(int k) const { return qint16(whole(k, -32768, 32767)); }
    // A date of the employee line: only a value of two characters or more.
    qint32 date(int k) const {
        // A single digit therefore reads as 0, which is why CarriableDate keeps the days 1 to 9
        // from being written.
        if (at(k).size() < 2) return 0;
        // The fraction is cut off, not rounded as in whole(): "36526.75" is day 36526.
        const double v = std::trunc(number(k));
        if (!std::isfinite(v) || v < kFirstDay || v > kLastDay) refuse(ExportReadError::Kind::OutOfRange, k);
        return qint32(v);
    }

private:
    [[noreturn]] void refuse(ExportReadError::Kind kind, int k, const QString& detail = {},
                             const QString& limit = {}) const {
        Refuse(kind, line_, k, kind_, detail, limit);
    }
    QByteArrayView at(int k) const { return values_[std::size_t(k - 1)]; }
    const std::vector<QByteArrayView>& values_;
    int line_;
    LineKind kind_;
};

ExportedEmployee ReadEmployeeLine(QByteArrayView line, std::vector<QByteArrayView>& values) {
    // All 51 values must end with a separator, the last one too; WriteExport puts one before the
    // line end.
    Values(values, line, 1, 51, false, LineKind::Employee);
    const LineReader r(values, 1, LineKind::Employee);
    ExportedEmployee e;
    // The order of these pointers is the order of the values in the file. Only the address line
    // may hold a tab.
    QString* texts[] = {&e.familyName, &e.firstName, &e.staffNumber, &e.addressLine1, &e.city,
                        &e.provinceState, &e.country, &e.phoneHome, &e.phoneOffice};
    for (int k = 0; k < 9; ++k) *texts[k] = r.text(k + 1, texts[k] == &e.addressLine1);
    e.dateOfBirth = r.date(10);
    e.dateOfHire = r.date(11);
    e.hourlyRate = r.rate(12);
    for (int d = 0; d < 7; ++d) e.hoursWorked[std::size_t(d)] = r.within(13 + d, kDayHours);
    // Seven days of four times each, day after day: value 20 is the first time of the first day
    // and value 47 the last of the seventh.
    for (int s = 0; s < 28; ++s) e.schedule[std::size_t(s)] = r.within(20 + s, kLatestTime);
    e.loginId = r.text(48);
    e.password = r.text(49);
    e.email = r.text(50);
    e.hoursWorkedDaily = r.within(51, kDayHours);
    return e;
}

ExportedEntitlement ReadEntitlementLine(QByteArrayView line, int number, std::vector<QByteArrayView>& values) {
    Values(values, line, number, 3, true, LineKind::Entitlement);
    const LineReader r(values, number, LineKind::Entitlement);
    // Expressions in braces are evaluated from left to right, so with several bad values the first
    // one is reported.
    return {r.text(1), r.text(2), r.within(3, kMostEntitlementHours), r.within(4, kMostEntitlementHours)};
}

ExportedRecord ReadAttendanceLine(QByteArrayView line, int number, std::vector<QByteArrayView>& values) {
    Values(values, line, number, 12, true, LineKind::Attendance);
    const LineReader r(values, number, LineKind::Attendance);
    ExportedRecord a;
    a.recordDate = r.day(1);
    a.englishName = r.text(2);
    a.frenchName = r.text(3);
    // A time-bank record may carry a year's balance (the closing's).
    const bool timeBank = a.englishName == a.frenchName && IsTimeBankName(a.englishName);
    // The larger limit needs both names to be the same time-bank name; when they differ, the limit
    // of a day applies.
    const double day = timeBank ? kMostEntitlementHours : kDayHours;
    a.duration = r.within(4, day);
    a.startTime = r.within(5, kLatestTime);
    a.endTime = r.within(6, kLatestTime);
    a.timeMultiplicator = r.within(7, kMostMultiplicator);
    a.totalDuration = r.single(8);
    // Compared as the file carries both values, with room for their
    // rounding to seven digits: 24 x 1.67 may be written as 40.08. A
    // multiplicator of 0 is one never set (a row written without it).
    const double most = day * std::max(std::fabs(Carried(a.timeMultiplicator)), 1.0);
    // The total is held against the most a day allows, not against this record's own duration. A
    // multiplicator of 0.5 counts as 1 here, so it does not lower the limit, and its sign does not
    // matter. The message names the limit without the margin.
    if (std::fabs(Carried(a.totalDuration)) > most * (1 + 1e-5)) r.tooMany(8, a.totalDuration, most);
    a.wholeDay = r.flag(9);
    a.comment = r.text(10, true);
    a.justified = r.flag(11);
    a.enteredDate = r.day(12);
    a.cancelledDate = r.day(13);
    return a;
}

// The literals hold accented letters in UTF-8, so they must not be read as Latin-1.
QString Pick(bool english, const char* en, const char* fr) {
    return english ? QString::fromUtf8(en) : QString::fromUtf8(fr);
}

} // namespace

// Seven digits for a single and fifteen for a double: decimal numbers of that many digits come
// back unchanged through the type, and the digits beyond would show its binary rounding.
QString SingleText(float value) { return GeneralText(double(value), 7); }
QString RateText(double value) { return GeneralText(value, 15); }
QString WholeText(qint64 value) { return QString::number(value); }

double ReadNumber(QStringView value) {
    return ReadNumberOf(value.size(), [&](qsizetype i) { return value[i].unicode(); });
}

// Works from the floor, so negative numbers follow the same rule: -2.5 has floor -3, which is odd,
// and gives -2. Infinity and NaN are returned as they are for the caller to refuse.
double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2) == 0 ? below : below + 1;
}

// The same test as the `text` step of WriteExport, offered beforehand. The two must stay alike, or
// a text accepted here would still end the writing.
bool Carriable(const QString& text, bool freeText) {
    for (QChar c : text)
        if (c == kSeparatorChar || IsControl(c, freeText) || !cp1252::EncodeChar(c)) return false;
    return true;
}

// The match is exact, case included; ReadAttendanceLine gives such records the larger limit on
// hours.
bool IsTimeBankName(const QString& name) {
    return name == QLatin1String("Time accumulated") || name == QLatin1String("Time claimed") ||
           name == QLatin1String("Time paid") || name == QLatin1String("Time borrowed");
}

bool CarriableDate(qint32 day) { return day < 1 || day > 9; }

std::optional<QByteArray> WriteExport(const EmployeeExport& data) {
    // The bytes are written as the values come, each text checked and
    // encoded in one pass; a value that cannot travel ends the writing.
    struct Refused {};
    std::string out;
    // An estimate that spares regrowing the buffer, not a limit.
    out.reserve(4096 + 128 * (data.entitlements.size() + data.records.size()));
    const auto text = [&out](const QString& t, bool freeText = false) {
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            if (u >= 0x20 && u < 0x7F) {  // printable ASCII: its own byte
                out += char(u);
                continue;
            }
            const std::optional<char> b = cp1252::EncodeChar(c);
            // The separator has a byte of its own in the code page, so encoding alone would let it
            // through; it is refused by name.
            if (c == kSeparatorChar || IsControl(c, freeText) || !b) throw Refused{};
            out += *b;
        }
    };
    const auto number = [&out](double v, int digits) {
        char chars[64];
        out.append(chars, std::size_t(GeneralChars(v, digits, chars)));
    };
    const auto single = [&number](float v) {
        // GeneralChars would write infinity as "0" and the loss would go unseen, so the export is
        // refused.
        if (!std::isfinite(v)) throw Refused{};
        number(double(v), 7);
    };
    const auto whole = [&out](qint64 v) {
        char chars[24];
        out.append(chars, std::to_chars(chars, chars + sizeof chars, v).ptr);
    };
    const auto sep = [&out] { out += kSeparator; };
    const auto crlf = [&out] { out += "\r\n"; };
    // A refused value anywhere discards all that was written so far: the caller gets the complete
    // file or nothing.
    try {
        const ExportedEmployee& e = data.employee;
        if (!std::isfinite(e.hourlyRate) || !CarriableDate(e.dateOfBirth) || !CarriableDate(e.dateOfHire))
            return std::nullopt;
        for (const QString* t : {&e.familyName, &e.firstName, &e.staffNumber, &e.addressLine1, &e.city,
                                 &e.provinceState, &e.country, &e.phoneHome, &e.phoneOffice}) {
            text(*t, t == &e.addressLine1);
            sep();
        }
        whole(e.dateOfBirth);
        sep();
        whole(e.dateOfHire);
        sep();
        number(e.hourlyRate, 15);
        sep();
        // The comma makes the value and its separator one statement, so both belong to the loop.
        for (float h : e.hoursWorked) single(h), sep();
        for (float h : e.schedule) single(h), sep();
        for (const QString* t : {&e.loginId, &e.password, &e.email}) text(*t), sep();
        single(e.hoursWorkedDaily);
        sep();
        crlf();

        for (const ExportedEntitlement& n : data.entitlements) {
            text(n.englishName), sep(), text(n.frenchName), sep();
            // No separator after the last value: the reader takes the rest of the line for it. The
            // attendance lines end the same way.
            single(n.annualEntitlement), sep(), single(n.carriedOver), crlf();
        }
        // Written even when there are no entitlements or no records, because only this line makes
        // ReadExport go over to attendance lines.
        out.append(kSectionLine.constData(), std::size_t(kSectionLine.size()));
        crlf();
        for (const ExportedRecord& a : data.records) {
            whole(a.recordDate), sep(), text(a.englishName), sep(), text(a.frenchName), sep();
            single(a.duration), sep(), single(a.startTime), sep(), single(a.endTime), sep();
            single(a.timeMultiplicator), sep(), single(a.totalDuration), sep(), whole(a.wholeDay), sep();
            text(a.comment, true), sep(), whole(a.justified), sep(), whole(a.enteredDate), sep();
            whole(a.cancelledDate), crlf();
        }
    } catch (const Refused&) {
        return std::nullopt;
    }
    return QByteArray(out.data(), qsizetype(out.size()));
}

// The number ReadErrorMessage puts before the description. Different kinds may share one, so it
// does not identify the kind.
long ExportReadError::number() const {
    switch (kind) {
    case Kind::Format: return 0;
    case Kind::Empty: return 62;
    case Kind::MissingValue:
    case Kind::SeparatorTooFar: return 5;
    case Kind::TooManyEntitlements:
    case Kind::TooManyRecords: return 9;
    case Kind::OutOfRange: return 6;
    case Kind::TooLarge: return 7;
    case Kind::Unreadable: return 75;
    case Kind::ControlCharacter: return 5;
    case Kind::TooManyHours: return 6;
    }
    return 0;
}

QString ExportReadError::description(bool english) const {
    const QString l = QString::number(line), v = QString::number(value);
    switch (kind) {
    case Kind::Format:
        return Pick(english, "The contents of the specified file are not in the expected format!",
                    "Le contenu du fichier spécifié est illisible!");
    case Kind::Empty: return Pick(english, "The file is empty.", "Le fichier est vide.");
    case Kind::MissingValue:
        return Pick(english, "Line %1 ends before its value %2.", "La ligne %1 se termine avant sa valeur %2.").arg(l, v);
    case Kind::SeparatorTooFar:
        return Pick(english, "Line %1: value %2 ends beyond the 32767th character of the line.",
                    "Ligne %1: la valeur %2 se termine au-delà du 32767e caractère de la ligne.")
            .arg(l, v);
    case Kind::TooManyEntitlements:
        return Pick(english, "Line %1 is the 252nd entitlement line; a file holds at most 251.",
                    "La ligne %1 est la 252e ligne de droits annuels; un fichier en contient au plus 251.")
            .arg(l);
    case Kind::TooManyRecords:
        return Pick(english, "Line %1 is the 32768th attendance line; a file holds at most 32767.",
                    "La ligne %1 est la 32768e ligne d'absences; un fichier en contient au plus 32767.")
            .arg(l);
    case Kind::OutOfRange:
        return Pick(english, "Line %1, value %2: the number is beyond what this value can hold.",
                    "Ligne %1, valeur %2: le nombre dépasse ce que cette valeur peut contenir.")
            .arg(l, v);
    case Kind::TooLarge:
        return Pick(english, "The file is larger than 64 MB.", "Le fichier dépasse 64 Mo.");
    case Kind::Unreadable:
        // `detail` is the system's or Qt's own text and is not translated; only the case of a file
        // that is not ordinary has wording in both languages.
        return Pick(english, "The file cannot be read: %1", "Le fichier ne peut être lu: %1")
            .arg(notRegularFile ? Pick(english, "it is not an ordinary file (a named pipe, a device or a folder).",
                                       "ce n'est pas un fichier ordinaire (un tube nommé, un périphérique ou un "
                                       "dossier).")
                                : detail);
    case Kind::ControlCharacter:
        // The texts are put in by one call of arg, so a percent sign inside one of them is not
        // taken for a further place to fill.
        return Pick(english, "Line %1, value %2 (%3): the text holds a control character (code %4).",
                    "Ligne %1, valeur %2 (%3): le texte contient un caractère de contrôle (code %4).")
            .arg(l, v, FieldName(lineKind, value, english), detail);
    case Kind::TooManyHours:
        return Pick(english, "Line %1, value %2 (%3): %4 is beyond %5, the most this value can hold.",
                    "Ligne %1, valeur %2 (%3): %4 dépasse %5, le plus que cette valeur puisse contenir.")
            .arg(l, v, FieldName(lineKind, value, english), detail, limit);
    }
    return {};
}

// Names value `value`, counted from 1, of a line of the given kind. The tables follow the order in
// which the line readers take the values; one moved there must move here, or a message names the
// wrong field.
QString FieldName(ExportReadError::LineKind kind, int value, bool english) {
    auto pick = [english](const char* en, const char* fr) { return Pick(english, en, fr); };
    switch (kind) {
    case LineKind::Employee: {
        static const char* const names[][2] = {
            {"family name", "nom de famille"},   {"first name", "prénom"},
            {"staff number", "numéro d'employé"}, {"address", "adresse"},
            {"city", "ville"},                    {"province or state", "province ou état"},
            {"country", "pays"},                  {"home phone", "téléphone à la maison"},
            {"office phone", "téléphone au bureau"}, {"date of birth", "date de naissance"},
            {"date of hire", "date d'embauche"},  {"hourly rate", "taux horaire"}};
        static const char* const days[][2] = {{"Sunday", "dimanche"},     {"Monday", "lundi"},
                                               {"Tuesday", "mardi"},       {"Wednesday", "mercredi"},
                                               {"Thursday", "jeudi"},      {"Friday", "vendredi"},
                                               {"Saturday", "samedi"}};
        static const char* const halves[][2] = {{"start of the first half", "début de la première moitié"},
                                                 {"end of the first half", "fin de la première moitié"},
                                                 {"start of the second half", "début de la seconde moitié"},
                                                 {"end of the second half", "fin de la seconde moitié"}};
        if (value >= 1 && value <= 12) return pick(names[value - 1][0], names[value - 1][1]);
        if (value >= 13 && value <= 19)
            return pick("hours worked on ", "heures travaillées le ") + pick(days[value - 13][0], days[value - 13][1]);
        if (value >= 20 && value <= 47) {
            // Value 26 gives 6 / 4 = 1 and a remainder of 2: Monday, start of the second half.
            const int d = (value - 20) / 4, h = (value - 20) % 4;
            return pick(days[d][0], days[d][1]) + QStringLiteral(", ") + pick(halves[h][0], halves[h][1]);
        }
        switch (value) {
        case 48: return pick("login name", "nom d'usager");
        case 49: return pick("password", "mot de passe");
        case 50: return pick("e-mail address", "adresse de courriel");
        case 51: return pick("hours worked daily", "heures travaillées par jour");
        }
        break;
    }
    case LineKind::Entitlement: {
        static const char* const names[][2] = {{"English name of the category", "nom anglais de la catégorie"},
                                               {"French name of the category", "nom français de la catégorie"},
                                               {"annual entitlement", "temps alloué annuellement"},
                                               {"carried over", "solde reporté"}};
        if (value >= 1 && value <= 4) return pick(names[value - 1][0], names[value - 1][1]);
        break;
    }
    case LineKind::Attendance: {
        static const char* const names[][2] = {
            {"date", "date"},
            {"English name of the category", "nom anglais de la catégorie"},
            {"French name of the category", "nom français de la catégorie"},
            {"duration", "durée"},
            {"start time", "heure de début"},
            {"end time", "heure de fin"},
            {"multiplicator", "multiplicateur"},
            {"total duration", "durée totale"},
            {"whole day", "journée entière"},
            {"comment", "commentaire"},
            {"justified", "justifié"},
            {"entry date", "date d'entrée"},
            {"cancellation date", "date d'annulation"}};
        if (value >= 1 && value <= 13) return pick(names[value - 1][0], names[value - 1][1]);
        break;
    }
    }
    // A value outside the tables is named by its number.
    return QString::number(value);
}

ExportReadResult ReadExport(QByteArrayView bytes) {
    ExportReadResult result;
    try {
        Lines lines(bytes);
        const std::optional<QByteArrayView> first = lines.next();
        if (!first) Refuse(ExportReadError::Kind::Empty, 0);
        // No separator at all in the first line means another sort of file. With at least one, a
        // line that is too short is reported by its missing value instead.
        if (!first->contains(kSeparator)) Refuse(ExportReadError::Kind::Format, 1);
        EmployeeExport data;
        std::vector<QByteArrayView> values;
        data.employee = ReadEmployeeLine(*first, values);
        bool attendance = false;
        while (const std::optional<QByteArrayView> line = lines.next()) {
            const int number = lines.number();
            if (!attendance) {
                // Looked for only until it is found. A second such line is read as an attendance
                // line and refused, as it has no separator.
                if (*line == QByteArrayView(kSectionLine)) {
                    attendance = true;
                    continue;
                }
                // Checked before the line is read, so a line too many is refused for that,
                // whatever it contains.
                if (int(data.entitlements.size()) == kMaxEntitlementLines)
                    Refuse(ExportReadError::Kind::TooManyEntitlements, number);
                data.entitlements.push_back(ReadEntitlementLine(*line, number, values));
            } else {
                if (int(data.records.size()) == kMaxAttendanceLines)
                    Refuse(ExportReadError::Kind::TooManyRecords, number);
                data.records.push_back(ReadAttendanceLine(*line, number, values));
            }
        }
        // Set only once every line was accepted, so a refused file leaves no partial data in the
        // result.
        result.data = std::move(data);
    } catch (const Refusal& r) {
        result.error = r.error;
    }
    return result;
}

ExportReadResult ReadExportFile(const QString& path) {
    ExportReadResult result;
    auto unreadable = [&result](const QString& reason, bool notRegular = false) {
        result.error.kind = ExportReadError::Kind::Unreadable;
        result.error.detail = reason;
        result.error.notRegularFile = notRegular;
        return result;
    };
    // Reads errno, so it is called directly after the call that failed, before another can change
    // it.
    auto systemReason = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    // Looked at before it is opened: opening a named pipe waits for a
    // writer, and reading a device may never end.
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return unreadable(systemReason());
    if (!S_ISREG(st.st_mode)) return unreadable({}, true);
    // Opened without waiting, in case another file took the name meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return unreadable(systemReason());
    // Asks the opened descriptor itself, since the name may have passed to another file after the
    // first look.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return unreadable({}, true);
    }
    QFile file;
    // Once opened, the QFile owns the descriptor and closes it on every return below; when this
    // fails it is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return unreadable(file.errorString());
    }
    if (file.size() > kMaxFileBytes) {
        result.error.kind = ExportReadError::Kind::TooLarge;
        return result;
    }
    // Asks for one byte more than allowed, so a file that grew after its size was checked is
    // noticed without reading it all.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    // Checked before the bytes are used: a failed read may give none, which would otherwise be
    // reported as an empty file.
    if (file.error() != QFileDevice::NoError) return unreadable(file.errorString());
    if (bytes.size() > kMaxFileBytes) {
        result.error.kind = ExportReadError::Kind::TooLarge;
        return result;
    }
    return ReadExport(bytes);
}

// Format has a title of its own and shows its description alone. Every other kind gets the common
// heading, then the number and the description, as in "62: The file is empty."
ReadMessage ReadErrorMessage(const ExportReadError& error, bool english) {
    if (error.kind == ExportReadError::Kind::Format)
        return {Pick(english, "ERROR!", "ERREUR!"), error.description(english), 0};
    return {Pick(english, "UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
            Pick(english, "The following error has occurred:", "L'erreur suivante est survenue:") +
                QStringLiteral("\r\n\r\n") + QString::number(error.number()) + QStringLiteral(": ") +
                error.description(english),
            2};
}

} // namespace exportfile
