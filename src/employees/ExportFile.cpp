#include "employees/ExportFile.h"

#include "core/Windows1252.h"

#include <QFile>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <string>

namespace exportfile {

const QByteArray kSectionLine = QByteArrayLiteral("Attendance \xBB");

namespace {

constexpr char kSeparator = char(0xAE);
const QChar kSeparatorChar(0x00AE);

// ---- value forms ---------------------------------------------------------

// General form with at most `digits` significant digits.
QString GeneralText(double value, int digits) {
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    const std::string text(buf, r.ptr);  // "-d.dddde+XX"
    const std::size_t e = text.find('e');
    const bool negative = text[0] == '-';
    std::string mantissa;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') mantissa += text[i];
    int exponent = std::stoi(text.substr(e + 1));
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    if (mantissa == "0") return QStringLiteral("0");
    std::string out = negative ? "-" : "";
    if (exponent < -6 || exponent >= digits) {
        out += mantissa[0];
        if (mantissa.size() > 1) out += '.' + mantissa.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        std::string power = std::to_string(std::abs(exponent));
        if (power.size() < 2) power.insert(0, "0");
        out += power;
    } else if (exponent < 0) {
        out += "0." + std::string(std::size_t(-exponent - 1), '0') + mantissa;
    } else {
        const std::size_t whole = std::size_t(exponent) + 1;
        if (mantissa.size() <= whole) {
            out += mantissa + std::string(whole - mantissa.size(), '0');
        } else {
            out += mantissa.substr(0, whole) + '.' + mantissa.substr(whole);
        }
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

template <class At>
double ReadNumberOf(qsizetype n, At at) {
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
    // value = 0.<significant> x 10^scale
    std::string significant;
    long long scale = 0;
    bool anyDigit = false, point = false;
    constexpr std::size_t kKeptDigits = 800;
    for (; i < n; ++i) {
        if (blank(i)) continue;
        if (digit(i)) {
            anyDigit = true;
            const char c = char(at(i));
            if (significant.empty() && c == '0') {
                if (point) --scale;
                continue;
            }
            if (significant.size() < kKeptDigits) significant += c;
            if (!point) ++scale;
        } else if (at(i) == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit || significant.empty()) return 0;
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
            if (power < 100000) power = power * 10 + (at(j) - '0');
        }
        if (powerDigit) scale += negativePower ? -power : power;
    }
    double value = 0;
    if (scale > 400) {
        value = HUGE_VAL;
    } else if (scale >= -400) {
        const std::string text = "0." + significant + "e" + std::to_string(scale);
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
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
    explicit Lines(QByteArrayView bytes) : bytes_(bytes) {}
    std::optional<QByteArrayView> next() {
        if (pos_ >= bytes_.size()) return std::nullopt;
        qsizetype end = bytes_.indexOf('\n', pos_);
        qsizetype after = end + 1;
        if (end < 0) end = after = bytes_.size();
        QByteArrayView line = bytes_.sliced(pos_, end - pos_);
        if (end < bytes_.size() && line.endsWith('\r')) line.chop(1);
        pos_ = after;
        ++number_;
        return line;
    }
    int number() const { return number_; }

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    int number_ = 0;
};

struct Refusal {
    ExportReadError error;
};

[[noreturn]] void Refuse(ExportReadError::Kind kind, int line, int value = 0) {
    ExportReadError e;
    e.kind = kind;
    e.line = line;
    e.value = value;
    throw Refusal{e};
}

// The values of a line: `terminated` values each ended by a separator, and
// with `rest` one more value holding the rest of the line.
std::vector<QByteArrayView> Values(QByteArrayView line, int lineNumber, int terminated, bool rest) {
    std::vector<QByteArrayView> values;
    values.reserve(std::size_t(terminated) + 1);
    qsizetype pos = 0;
    for (int k = 1; k <= terminated; ++k) {
        const qsizetype sep = line.indexOf(kSeparator, pos);
        if (sep < 0) Refuse(ExportReadError::Kind::MissingValue, lineNumber, k);
        if (sep + 1 > kMaxSeparatorColumn) Refuse(ExportReadError::Kind::SeparatorTooFar, lineNumber, k);
        values.push_back(line.sliced(pos, sep - pos));
        pos = sep + 1;
    }
    if (rest) values.push_back(line.sliced(pos));
    return values;
}

// Converts the values of one line, naming the line and value on a refusal.
class LineReader {
public:
    LineReader(const std::vector<QByteArrayView>& values, int line) : values_(values), line_(line) {}
    QString text(int k) const { return cp1252::Decode(at(k)); }
    double number(int k) const {
        const QByteArrayView v = at(k);
        return ReadNumberOf(v.size(), [&](qsizetype i) { return v[i]; });
    }
    float single(int k) const {
        const double v = number(k);
        if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) Refuse(ExportReadError::Kind::OutOfRange, line_, k);
        return float(v);
    }
    double rate(int k) const {
        const double v = number(k);
        if (!std::isfinite(v)) Refuse(ExportReadError::Kind::OutOfRange, line_, k);
        return v;
    }
    qint64 whole(int k, double low, double high) const {
        const double v = RoundHalfEven(number(k));
        if (!std::isfinite(v) || v < low || v > high) Refuse(ExportReadError::Kind::OutOfRange, line_, k);
        return qint64(v);
    }
    qint32 day(int k) const { return qint32(whole(k, kFirstDay, kLastDay)); }
    qint16 flag(int k) const { return qint16(whole(k, -32768, 32767)); }
    // A date of the employee line: only a value of two characters or more.
    qint32 date(int k) const {
        if (at(k).size() < 2) return 0;
        const double v = std::trunc(number(k));
        if (!std::isfinite(v) || v < kFirstDay || v > kLastDay) Refuse(ExportReadError::Kind::OutOfRange, line_, k);
        return qint32(v);
    }

private:
    QByteArrayView at(int k) const { return values_[std::size_t(k - 1)]; }
    const std::vector<QByteArrayView>& values_;
    int line_;
};

ExportedEmployee ReadEmployeeLine(QByteArrayView line) {
    const auto values = Values(line, 1, 51, false);
    const LineReader r(values, 1);
    ExportedEmployee e;
    QString* texts[] = {&e.familyName, &e.firstName, &e.staffNumber, &e.addressLine1, &e.city,
                        &e.provinceState, &e.country, &e.phoneHome, &e.phoneOffice};
    for (int k = 0; k < 9; ++k) *texts[k] = r.text(k + 1);
    e.dateOfBirth = r.date(10);
    e.dateOfHire = r.date(11);
    e.hourlyRate = r.rate(12);
    for (int d = 0; d < 7; ++d) e.hoursWorked[std::size_t(d)] = r.single(13 + d);
    for (int s = 0; s < 28; ++s) e.schedule[std::size_t(s)] = r.single(20 + s);
    e.loginId = r.text(48);
    e.password = r.text(49);
    e.email = r.text(50);
    e.hoursWorkedDaily = r.single(51);
    return e;
}

ExportedEntitlement ReadEntitlementLine(QByteArrayView line, int number) {
    const auto values = Values(line, number, 3, true);
    const LineReader r(values, number);
    return {r.text(1), r.text(2), r.single(3), r.single(4)};
}

ExportedRecord ReadAttendanceLine(QByteArrayView line, int number) {
    const auto values = Values(line, number, 12, true);
    const LineReader r(values, number);
    ExportedRecord a;
    a.recordDate = r.day(1);
    a.englishName = r.text(2);
    a.frenchName = r.text(3);
    a.duration = r.single(4);
    a.startTime = r.single(5);
    a.endTime = r.single(6);
    a.timeMultiplicator = r.single(7);
    a.totalDuration = r.single(8);
    a.wholeDay = r.flag(9);
    a.comment = r.text(10);
    a.justified = r.flag(11);
    a.enteredDate = r.day(12);
    a.cancelledDate = r.day(13);
    return a;
}

QString Pick(bool english, const char* en, const char* fr) {
    return english ? QString::fromUtf8(en) : QString::fromUtf8(fr);
}

} // namespace

QString SingleText(float value) { return GeneralText(double(value), 7); }
QString RateText(double value) { return GeneralText(value, 15); }
QString WholeText(qint64 value) { return QString::number(value); }

double ReadNumber(QStringView value) {
    return ReadNumberOf(value.size(), [&](qsizetype i) { return value[i].unicode(); });
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2) == 0 ? below : below + 1;
}

bool Carriable(const QString& text) {
    for (QChar c : text)
        if (c == kSeparatorChar || c == QLatin1Char('\r') || c == QLatin1Char('\n') || !cp1252::EncodeChar(c))
            return false;
    return true;
}

bool CarriableDate(qint32 day) { return day < 1 || day > 9; }

std::optional<QByteArray> WriteExport(const EmployeeExport& data) {
    QString out;
    bool carriable = true;
    auto text = [&](const QString& t) {
        if (!Carriable(t)) carriable = false;
        return t;
    };
    auto single = [&](float v) {
        if (!std::isfinite(v)) carriable = false;
        return SingleText(v);
    };
    const QString sep(kSeparatorChar);
    const QString crlf = QStringLiteral("\r\n");

    const ExportedEmployee& e = data.employee;
    QStringList employee = {text(e.familyName), text(e.firstName), text(e.staffNumber), text(e.addressLine1),
                            text(e.city), text(e.provinceState), text(e.country), text(e.phoneHome),
                            text(e.phoneOffice), WholeText(e.dateOfBirth), WholeText(e.dateOfHire)};
    if (!std::isfinite(e.hourlyRate) || !CarriableDate(e.dateOfBirth) || !CarriableDate(e.dateOfHire))
        carriable = false;
    employee << RateText(e.hourlyRate);
    for (float h : e.hoursWorked) employee << single(h);
    for (float s : e.schedule) employee << single(s);
    employee << text(e.loginId) << text(e.password) << text(e.email) << single(e.hoursWorkedDaily);
    out += employee.join(sep) + sep + crlf;

    for (const ExportedEntitlement& n : data.entitlements)
        out += text(n.englishName) + sep + text(n.frenchName) + sep + single(n.annualEntitlement) + sep +
               single(n.carriedOver) + crlf;
    out += QString::fromLatin1(kSectionLine) + crlf;
    for (const ExportedRecord& a : data.records)
        out += QStringList{WholeText(a.recordDate), text(a.englishName), text(a.frenchName), single(a.duration),
                           single(a.startTime), single(a.endTime), single(a.timeMultiplicator),
                           single(a.totalDuration), WholeText(a.wholeDay), text(a.comment), WholeText(a.justified),
                           WholeText(a.enteredDate), WholeText(a.cancelledDate)}
                   .join(sep) +
               crlf;
    if (!carriable) return std::nullopt;
    return cp1252::Encode(out);
}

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
        return Pick(english, "The file cannot be read: %1", "Le fichier ne peut être lu: %1").arg(detail);
    }
    return {};
}

ExportReadResult ReadExport(QByteArrayView bytes) {
    ExportReadResult result;
    try {
        Lines lines(bytes);
        const std::optional<QByteArrayView> first = lines.next();
        if (!first) Refuse(ExportReadError::Kind::Empty, 0);
        if (!first->contains(kSeparator)) Refuse(ExportReadError::Kind::Format, 1);
        EmployeeExport data;
        data.employee = ReadEmployeeLine(*first);
        bool attendance = false;
        while (const std::optional<QByteArrayView> line = lines.next()) {
            const int number = lines.number();
            if (!attendance) {
                if (*line == QByteArrayView(kSectionLine)) {
                    attendance = true;
                    continue;
                }
                if (int(data.entitlements.size()) == kMaxEntitlementLines)
                    Refuse(ExportReadError::Kind::TooManyEntitlements, number);
                data.entitlements.push_back(ReadEntitlementLine(*line, number));
            } else {
                if (int(data.records.size()) == kMaxAttendanceLines)
                    Refuse(ExportReadError::Kind::TooManyRecords, number);
                data.records.push_back(ReadAttendanceLine(*line, number));
            }
        }
        result.data = std::move(data);
    } catch (const Refusal& r) {
        result.error = r.error;
    }
    return result;
}

ExportReadResult ReadExportFile(const QString& path) {
    ExportReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error.kind = ExportReadError::Kind::Unreadable;
        result.error.detail = file.errorString();
        return result;
    }
    if (file.size() > kMaxFileBytes) {
        result.error.kind = ExportReadError::Kind::TooLarge;
        return result;
    }
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error.kind = ExportReadError::Kind::Unreadable;
        result.error.detail = file.errorString();
        return result;
    }
    if (bytes.size() > kMaxFileBytes) {
        result.error.kind = ExportReadError::Kind::TooLarge;
        return result;
    }
    return ReadExport(bytes);
}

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
