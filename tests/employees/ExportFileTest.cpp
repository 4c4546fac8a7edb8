// The employee export file's codec without a database: the value forms,
// the number readings, the reader's refusals and a round trip of every
// field.
#include "core/Windows1252.h"
#include "employees/ExportFile.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

using namespace exportfile;

namespace {

// The ® sign in Windows-1252. It separates values without any escape, which is why a text
// containing it cannot be written.
const QByteArray kSep = QByteArrayLiteral("\xAE");

// An employee line of `separators` separators (values empty).
QByteArray EmployeeLine(int separators = 51) { return QByteArray("Doe") + kSep.repeated(separators); }
// Four values with three separators: the last value ends with the line, unlike the employee line,
// which needs a separator after its last value too. The one name serves both languages.
QByteArray Entitlement(const QByteArray& name = "Vacation") { return name + kSep + name + kSep + "150" + kSep + "7.5"; }
// Thirteen values, twelve separators. The day comes first and the 1 before Trip is the ninth
// value, which the test of the 16-bit limit replaces by 32768.
QByteArray Record(int day = 46023) {
    return QByteArray::number(day) + kSep + "Vacation" + kSep + "Vacances" + kSep + "7.5" + kSep + "8.5" + kSep +
           "16" + kSep + "1" + kSep + "7.5" + kSep + "1" + kSep + "Trip" + kSep + "0" + kSep + "46000" + kSep + "0";
}

// Ends the last line as well, so an empty string at the end of the list gives a real empty line,
// whereas without it the file simply stops.
QByteArray File(const QList<QByteArray>& lines, const QByteArray& end = "\r\n") {
    QByteArray out;
    for (const QByteArray& l : lines) out += l + end;
    return out;
}

// A single is written with up to seven significant digits: 1234567 stays plain, while 12345678
// turns into 1.234568E+07. Small values keep the plain form down to 0.000001 and take an exponent
// below it. Negative zero loses its sign in both forms.
TEST(ExportValueForms, NumbersAreWrittenInTheFormsBothSidesRead) {
    struct Case {
        double value;
        // Chooses RateText, which keeps the digits of a double, over SingleText.
        bool rate;
        const char* text;
    } cases[] = {
        {0, false, "0"},          {7.5, false, "7.5"},         {0.0000001, false, "1E-07"},
        {-10, false, "-10"},      {25.5, false, "25.5"},       {double(0.1f), false, "0.1"},
        {-0.0, false, "0"},       {12.5, true, "12.5"},        {0.000001, false, "0.000001"},
        {1234567, false, "1234567"}, {12345678, false, "1.234568E+07"}, {-0.0, true, "0"},
        {123456.789012345, true, "123456.789012345"}, {1e-40, false, "9.999946E-41"},
        {150, false, "150"},      {16.25, false, "16.25"},
    };
    for (const Case& c : cases) {
        // The cast comes before the formatting, so the text shows the nearest float: 1e-40 has
        // none of its own and comes out as 9.999946E-41.
        const QString text = c.rate ? RateText(c.value) : SingleText(float(c.value));
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.value;
    }
}

// Reading never fails: it takes what forms a number from the left and ignores the rest, giving 0
// if there is nothing. Blanks are skipped even inside a number, so "7 .5" is 7.5, but a comma ends
// it and "12,5" is 12. An exponent without digits is dropped, as in "1E".
TEST(ExportValueForms, NumbersAreReadAsTheirLongestLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1E-07", 1e-7}, {"1e-07", 1e-7}, {" 7.5", 7.5},  {"7.5x", 7.5},   {"", 0},        {"x7", 0},
        {"-10", -10},    {"+3", 3},       {".5", 0.5},    {"7 .5", 7.5},   {"1E", 1},      {"2e+3", 2000},
        {"-0", 0},       {"0.0000001", 1e-7}, {"12,5", 12}, {"1.2.3", 1.2}, {"-", 0},       {"00012", 12},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    // Asks for the sign bit because -0.0 and 0 compare equal, so the table above cannot tell them
    // apart.
    EXPECT_FALSE(std::signbit(ReadNumber(u"-0.0")));
    // Too large a number reads as infinity and not as 0, so that a range check can still notice
    // it; too small a one becomes 0.
    EXPECT_TRUE(std::isinf(ReadNumber(u"1E400")));
    EXPECT_EQ(ReadNumber(u"1E-400"), 0);
    // The same overflow reached by 400 plain digits, without an exponent.
    EXPECT_TRUE(std::isinf(ReadNumber(QString(400, QLatin1Char('9')))));
}

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2; anything off the tie goes to the
// nearest, as 2.5001 to 3. The negative side mirrors this.
TEST(ExportValueForms, WholeNumbersRoundHalfToEven) {
    struct Case {
        double value, rounded;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(ExportCodePage, EveryByteDecodesAndEncodesBackAndNothingIsReplaced) {
    // Covers all 256 byte values in one text, so a byte that decoded to a replacement character or
    // shared its character with another would break the comparison.
    QByteArray all;
    for (int b = 0; b < 256; ++b) all += char(b);
    const QString text = cp1252::Decode(all);
    EXPECT_EQ(cp1252::Encode(text), all);
    EXPECT_EQ(cp1252::Decode("\x80\x9C\xE9\xAE\xBB"), QStringLiteral("€œé®»"));
    // Windows-1252 assigns no character to these five bytes. They decode to the code point of the
    // same number, which is what lets the full round trip above succeed.
    for (char b : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'})
        EXPECT_EQ(cp1252::Decode(QByteArray(1, b)).at(0).unicode(), char16_t(static_cast<unsigned char>(b)));
    // Encode gives no result for a text with a letter outside the page, instead of putting a
    // question mark in its place.
    EXPECT_FALSE(cp1252::Encode(QStringLiteral("Łódź")));
    EXPECT_FALSE(cp1252::Encodable(QString(QChar(0x0080))));  // a C1 code the page maps elsewhere
}

TEST(ExportCodePage, ATextTravelsOnlyWithoutSeparatorsLineBreaksAndForeignCharacters) {
    EXPECT_TRUE(Carriable(QStringLiteral("12, rue \"Principale\" — Œuvre")));
    // Encoding alone is not enough: U+0081 has a byte in the code page test above, yet it is
    // refused here along with the bell and the null character. A lone CR or LF is refused like the
    // pair, since either would break the line.
    for (const QString& bad : {QStringLiteral("a®b"), QStringLiteral("a\r\nb"), QStringLiteral("a\nb"),
                               QStringLiteral("a\rb"), QStringLiteral("Łódź"), QStringLiteral("a\ab"),
                               QString(QChar(0)), QString(QChar(0x81))})
        EXPECT_FALSE(Carriable(bad)) << bad.toStdString();
    // A tab only in a free text (the address, a comment).
    EXPECT_FALSE(Carriable(QStringLiteral("a\tb")));
    EXPECT_TRUE(Carriable(QStringLiteral("a\tb"), true));
    // The free-text flag lets the tab through and no other control character.
    EXPECT_FALSE(Carriable(QStringLiteral("a\ab"), true));
}

// The common starting point of the writing tests, which change one thing in it and write it again.
// Its values are picked for their forms: accents, quotes, commas, empty texts, negative numbers, a
// date below zero and numbers small enough to need an exponent.
EmployeeExport EveryField() {
    EmployeeExport d;
    ExportedEmployee& e = d.employee;
    e.familyName = QStringLiteral("Bœuf");
    e.firstName = QStringLiteral("Hélène");
    e.staffNumber = QStringLiteral("E-042");
    e.addressLine1 = QStringLiteral("12, rue \"Principale\"");
    e.city = QStringLiteral("Québec");
    e.provinceState = QStringLiteral("QC");
    e.country = QStringLiteral("Canada");
    // Stands next to an office phone of "0", so that a reader confusing an empty text with a zero
    // is caught.
    e.phoneHome = QString();
    e.phoneOffice = QStringLiteral("0");
    e.dateOfBirth = 36526;
    e.dateOfHire = -12;
    e.hourlyRate = 25.5;
    for (int i = 0; i < 7; ++i) e.hoursWorked[size_t(i)] = float(i) * 1.25f;
    // Slot 4 holds 1e-7, so the exponent form occurs in the middle of a long line; the others run
    // from 0.5 to 27.5.
    for (int i = 0; i < 28; ++i) e.schedule[size_t(i)] = i == 4 ? 1e-7f : float(i) + 0.5f;
    e.loginId = QStringLiteral("HBOEUF");
    e.password = QStringLiteral("$argon2id$v=19$m=1,t=2,p=1$c2FsdA$aGFzaA");
    e.email = QStringLiteral("h@example.org");
    e.hoursWorkedDaily = 7.5f;
    d.entitlements = {{QStringLiteral("Vacation"), QStringLiteral("Vacances"), 150, 7.5f},
                      {QStringLiteral("Sick"), QString(), 0.1f, -10},
                      {QStringLiteral("Time claimed"), QStringLiteral("Time claimed"), 0, 0}};
    ExportedRecord a;
    a.recordDate = 46023;
    a.englishName = QStringLiteral("Time claimed");
    a.frenchName = QStringLiteral("Time claimed");
    a.duration = 2;
    a.startTime = 1e-7f;
    a.endTime = 25.5f;
    a.timeMultiplicator = 1.5f;
    a.totalDuration = -3;
    a.wholeDay = 0;
    a.comment = QStringLiteral("a, \"b\" ; c");
    a.justified = 1;
    a.enteredDate = 46000;
    a.cancelledDate = 46010;
    d.records = {a, a};
    // The second record differs from the first in an empty comment, a value missing between two
    // separators, and in a last value of 0, which stands for not cancelled.
    d.records[1].comment.clear();
    d.records[1].cancelledDate = 0;
    return d;
}

// Writes and reads back the whole sample and compares it as one object, so a value shifted by one
// place shows as well as a wrong one.
TEST(ExportRoundTrip, EveryFieldWrittenIsReadBackAsItsValue) {
    const EmployeeExport meant = EveryField();
    const std::optional<QByteArray> bytes = WriteExport(meant);
    ASSERT_TRUE(bytes);
    const ExportReadResult read = ReadExport(*bytes);
    ASSERT_TRUE(read.ok()) << read.error.description(true).toStdString();
    EXPECT_EQ(*read.data, meant);
    // An empty text stays empty, a "0" text stays "0"; an empty French name
    // is no English one.
    EXPECT_TRUE(read.data->employee.phoneHome.isEmpty());
    EXPECT_EQ(read.data->employee.phoneOffice, QStringLiteral("0"));
    EXPECT_EQ(read.data->entitlements[1].name(false), QString());
    EXPECT_EQ(read.data->records[0].category(false), QStringLiteral("Time claimed"));
}

TEST(ExportRoundTrip, DatesNeedTwoCharactersAndAnEmptyNumberIsZero) {
    struct Case {
        QByteArray value;
        qint32 day;
    } cases[] = {{"", 0}, {"0", 0}, {"5", 0}, {"36526", 36526}, {"36526.9", 36526}, {"-1", -1}, {" 7", 7}};
    for (const Case& c : cases) {
        // Nine values stand before the date of birth, so it is the tenth. 9 and 42 separators make
        // the 51 that an employee line needs; all other values stay empty.
        QByteArray line = "Doe" + kSep.repeated(9) + c.value + kSep.repeated(42);
        const ExportReadResult r = ReadExport(File({line, "Attendance \xBB"}));
        ASSERT_TRUE(r.ok()) << c.value.toStdString();
        EXPECT_EQ(r.data->employee.dateOfBirth, c.day) << c.value.toStdString();
        EXPECT_EQ(r.data->employee.hourlyRate, 0);
    }
}

TEST(ExportRoundTrip, AValueTheFileCannotCarryIsNotWritten) {
    EmployeeExport d = EveryField();
    d.employee.addressLine1 = QStringLiteral("12 rue®Principale");
    EXPECT_FALSE(WriteExport(d));
    // Each attempt starts from a fresh sample, so that the refusal can be due only to the one
    // value changed after it.
    d = EveryField();
    d.records[0].comment = QStringLiteral("two\r\nlines");
    EXPECT_FALSE(WriteExport(d));
    d = EveryField();
    d.entitlements[0].annualEntitlement = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(WriteExport(d));
    d = EveryField();
    d.employee.dateOfHire = 8;  // one character: it would arrive as no date
    EXPECT_FALSE(WriteExport(d));
}

// The file as the value forms give it: every value's text joined by the
// separator, the whole encoded at once; nothing when a value cannot travel.
std::optional<QByteArray> WrittenSimply(const EmployeeExport& data) {
    // One refusal anywhere makes the whole file void. The flag only ever goes from true to false,
    // and the text is still built to its end before the flag is looked at.
    bool carriable = true;
    const auto text = [&](const QString& t, bool freeText = false) {
        carriable = carriable && Carriable(t, freeText);
        return t;
    };
    // Infinity and not-a-number have text forms of their own, which the file does not carry, so
    // they are caught before the text is made.
    const auto single = [&](float v) {
        carriable = carriable && std::isfinite(v);
        return SingleText(v);
    };
    const QString sep(QChar(0xAE)), crlf("\r\n");
    const ExportedEmployee& e = data.employee;
    QStringList employee = {text(e.familyName), text(e.firstName), text(e.staffNumber), text(e.addressLine1, true),
                            text(e.city), text(e.provinceState), text(e.country), text(e.phoneHome),
                            text(e.phoneOffice), WholeText(e.dateOfBirth), WholeText(e.dateOfHire),
                            RateText(e.hourlyRate)};
    // The rate and the two dates are written without the checking lambdas, so their conditions are
    // added here.
    carriable = carriable && std::isfinite(e.hourlyRate) && CarriableDate(e.dateOfBirth) && CarriableDate(e.dateOfHire);
    for (float h : e.hoursWorked) employee << single(h);
    for (float h : e.schedule) employee << single(h);
    employee << text(e.loginId) << text(e.password) << text(e.email) << single(e.hoursWorkedDaily);
    // Twelve values, 7 hours worked, 28 schedule slots and 4 closing values make 51. The separator
    // after the join is the 51st, which the reader demands; entitlement and attendance lines get
    // none at their end.
    QString out = employee.join(sep) + sep + crlf;
    for (const ExportedEntitlement& n : data.entitlements)
        out += text(n.englishName) + sep + text(n.frenchName) + sep + single(n.annualEntitlement) + sep +
               single(n.carriedOver) + crlf;
    out += QString::fromLatin1(kSectionLine) + crlf;
    for (const ExportedRecord& a : data.records)
        out += QStringList{WholeText(a.recordDate), text(a.englishName), text(a.frenchName), single(a.duration),
                           single(a.startTime), single(a.endTime), single(a.timeMultiplicator),
                           single(a.totalDuration), WholeText(a.wholeDay), text(a.comment, true),
                           WholeText(a.justified), WholeText(a.enteredDate), WholeText(a.cancelledDate)}
                   .join(sep) +
               crlf;
    if (!carriable) return std::nullopt;
    return cp1252::Encode(out);
}

// Compares WriteExport with the plain construction above, byte for byte. The cases that cannot be
// written matter as much: both sides must then refuse.
TEST(ExportRoundTrip, TheBytesAreTheValueFormsJoined) {
    struct Case {
        const char* what;
        std::function<void(EmployeeExport&)> change;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"every field", [](EmployeeExport&) {}},
        {"numbers at the edges of their forms",
         [](EmployeeExport& d) {
             // Pairs on both sides of a change of form, such as 1e-6 and 9.99e-7, and the ends of
             // the float range. 9999999.5f is already 10000000 when stored, since floats of that
             // size are one apart.
             const float values[] = {1234567, 12345678, 9999999.5f, 1e-6f, 9.99e-7f, -0.0f, -1e-30f, FLT_MAX,
                                     -FLT_MAX, FLT_MIN, 1e-45f, 0.30000001f, 100, 1e7f, 123.456f};
             // Fifteen values fill 28 slots: 0 to 14 take them as listed, 15 to 27 take the first
             // thirteen again with the sign turned. Slot 20 thus gets a positive zero where slot 5
             // has a negative one.
             for (size_t i = 0; i < d.employee.schedule.size(); ++i)
                 d.employee.schedule[i] = values[i % std::size(values)] * (i >= std::size(values) ? -1.f : 1.f);
             // Eighteen digits are more than a double holds exactly, so the rate form has to
             // round.
             d.employee.hourlyRate = 123456789012345678.0;
             d.records[0].totalDuration = 0.000123f;
             d.records[1].duration = -98765.43f;
             d.entitlements[0].carriedOver = 1e20f;
         }},
        {"more rates", [](EmployeeExport& d) { d.employee.hourlyRate = -0.000000123456789; }},
        {"letters of the code page beyond ASCII",
         [](EmployeeExport& d) {
             d.employee.city = QStringLiteral("Œuvre € ‰ ÿ ¤ ~ \u0081");
             d.records[0].comment = QStringLiteral("tab\there »");
         }},
        {"whole numbers at their edges",
         [](EmployeeExport& d) {
             d.records[0].recordDate = kFirstDay;
             d.records[0].enteredDate = kLastDay;
             // The ends of the 16-bit range, which can be written; the reader test refuses 32768,
             // one beyond.
             d.records[0].wholeDay = -32768;
             d.records[1].justified = 32767;
             // The longest one-digit negative date: with its sign it has two characters and so
             // still counts as a date, unlike the 3 used further down.
             d.employee.dateOfBirth = -9;
         }},
        {"a separator", [](EmployeeExport& d) { d.employee.email = QStringLiteral("a®b"); }},
        {"a tab outside a free text", [](EmployeeExport& d) { d.entitlements[1].frenchName = "a\tb"; }},
        {"a character beyond the code page", [](EmployeeExport& d) { d.records[1].comment = QStringLiteral("Ā"); }},
        {"a delete", [](EmployeeExport& d) { d.employee.loginId = QStringLiteral("a\x7F"); }},
        {"an infinite hour", [inf](EmployeeExport& d) { d.employee.hoursWorked[3] = -inf; }},
        {"a rate not a number", [](EmployeeExport& d) { d.employee.hourlyRate = std::nan(""); }},
        {"a one-character date", [](EmployeeExport& d) { d.employee.dateOfBirth = 3; }},
        {"no lines", [](EmployeeExport& d) { d.entitlements.clear(), d.records.clear(); }},
    };
    for (const Case& c : cases) {
        EmployeeExport d = EveryField();
        c.change(d);
        const std::optional<QByteArray> simple = WrittenSimply(d), written = WriteExport(d);
        // Checked apart from the bytes, because a refusal on one side alone would skip the
        // comparison below.
        EXPECT_EQ(written.has_value(), simple.has_value()) << c.what;
        if (written && simple) {
            EXPECT_EQ(*written, *simple) << c.what;
        }
    }
}

using Kind = ExportReadError::Kind;

TEST(ExportReader, RefusesWhatItCannotReadWhole) {
    QList<QByteArray> entitlements251;
    // 251 is the most entitlement lines a file may hold; the names are numbered so that no two
    // lines are alike.
    for (int i = 0; i < 251; ++i) entitlements251 << Entitlement("C" + QByteArray::number(i));
    QList<QByteArray> records800;
    for (int i = 0; i < 800; ++i) records800 << Record(46000 + i);
    QList<QByteArray> records32768;
    // One line more than the 32767 attendance lines the reader accepts.
    for (int i = 0; i < 32768; ++i) records32768 << Record();
    // Longer than the 32767 characters within which a needed separator must be found. Put before
    // the first separator it is refused; put after the last one it does no harm.
    const QByteArray longValue(40000, 'x');

    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<Kind> refusal;  // nullopt: read
        // Both stay 0 where the refusal does not point that far: an empty file has no line, and a
        // wrong format or too many lines concern no single value.
        int line = 0, value = 0;
        int entitlements = 0, records = 0;
    } cases[] = {
        {"no separator in the first line", File({"Doe, John", "Attendance \xBB"}), Kind::Format, 1},
        {"an empty file", QByteArray(), Kind::Empty},
        {"50 separators", File({EmployeeLine(50), "Attendance \xBB"}), Kind::MissingValue, 1, 51},
        {"text after the 51st separator", File({EmployeeLine(51) + "ignored\xAEtoo", "Attendance \xBB"}), std::nullopt},
        {"an empty line among the entitlements", File({EmployeeLine(), Entitlement(), "", Entitlement(), "Attendance \xBB"}),
         Kind::MissingValue, 3, 1},
        {"the end of the file is no line", File({EmployeeLine(), Entitlement(), "Attendance \xBB", Record()}),
         std::nullopt, 0, 0, 1, 1},
        {"a real empty last line", File({EmployeeLine(), "Attendance \xBB", Record(), ""}), Kind::MissingValue, 4, 1},
        {"251 entitlement lines", File(QList<QByteArray>{EmployeeLine()} + entitlements251 + QList<QByteArray>{"Attendance \xBB"}),
         std::nullopt, 0, 0, 251},
        {"a 252nd entitlement line",
         File(QList<QByteArray>{EmployeeLine()} + entitlements251 + QList<QByteArray>{Entitlement(), "Attendance \xBB"}),
         Kind::TooManyEntitlements, 253},
        {"800 attendance lines", File(QList<QByteArray>{EmployeeLine(), "Attendance \xBB"} + records800), std::nullopt, 0, 0,
         0, 800},
        {"32768 attendance lines", File(QList<QByteArray>{EmployeeLine(), "Attendance \xBB"} + records32768),
         Kind::TooManyRecords, 32770},
        {"the section line in another case", File({EmployeeLine(), "attendance \xBB", Record()}), Kind::MissingValue, 2, 1},
        {"the section line with a blank after it", File({EmployeeLine(), "Attendance \xBB ", Record()}),
         Kind::MissingValue, 2, 1},
        {"a whole number beyond 16 bits", File({EmployeeLine(), "Attendance \xBB", Record().replace("\xAE" "1\xAETrip", "\xAE" "32768\xAETrip")}),
         Kind::OutOfRange, 3, 9},
        {"a day number beyond the program's dates", File({EmployeeLine(), "Attendance \xBB", Record(2958466)}),
         Kind::OutOfRange, 3, 1},
        {"a single beyond its range", File({EmployeeLine(), Entitlement().replace("150", "1E39"), "Attendance \xBB"}),
         Kind::OutOfRange, 2, 3},
        {"a needed separator beyond the 32767th character", File({longValue + EmployeeLine(), "Attendance \xBB"}),
         Kind::SeparatorTooFar, 1, 1},
        {"a long last value", File({EmployeeLine(), "Attendance \xBB", Record() + longValue}), std::nullopt, 0, 0, 0, 1},
        {"a last line without its line end",
         File({EmployeeLine(), Entitlement(), "Attendance \xBB"}) + Record(), std::nullopt, 0, 0, 1, 1},
        {"LF line ends", File({EmployeeLine(), Entitlement(), "Attendance \xBB", Record()}, "\n"), std::nullopt, 0, 0, 1, 1},
        {"no section line", File({EmployeeLine(), Entitlement()}), std::nullopt, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExportReadResult r = ReadExport(c.bytes);
        if (!c.refusal) {
            ASSERT_TRUE(r.ok()) << r.error.description(true).toStdString();
            EXPECT_EQ(int(r.data->entitlements.size()), c.entitlements);
            EXPECT_EQ(int(r.data->records.size()), c.records);
            // A file that was read has no error to compare, so the checks below are for refusals
            // only.
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.kind, *c.refusal);
        EXPECT_EQ(r.error.line, c.line);
        EXPECT_EQ(r.error.value, c.value);
    }
}

// The days rise by one per line, so the first and last record show the order: 46000 + 799 is
// 46799.
TEST(ExportReader, KeepsEveryAttendanceLineInFileOrder) {
    QList<QByteArray> lines = {EmployeeLine(), "Attendance \xBB"};
    for (int i = 0; i < 800; ++i) lines << Record(46000 + i);
    const ExportReadResult r = ReadExport(File(lines));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.data->records.front().recordDate, 46000);
    EXPECT_EQ(r.data->records.back().recordDate, 46799);
}

// A wrong format has a title and sentence of its own. The other refusals shown share a frame of
// title, introduction, error number and detail, here 5 for a missing value and 62 for an empty
// file, and the number is the same in both languages.
TEST(ExportReader, MessagesNameTheLineAndValueInBothLanguages) {
    const ExportReadResult format = ReadExport(File({"plain text"}));
    ReadMessage m = ReadErrorMessage(format.error, true);
    EXPECT_EQ(m.title, QStringLiteral("ERROR!"));
    EXPECT_EQ(m.text, QStringLiteral("The contents of the specified file are not in the expected format!"));
    m = ReadErrorMessage(format.error, false);
    EXPECT_EQ(m.title, QStringLiteral("ERREUR!"));
    EXPECT_EQ(m.text, QStringLiteral("Le contenu du fichier spécifié est illisible!"));

    // With 50 separators the employee line fails at value 51, before the absent section line could
    // matter.
    const ExportReadResult missing = ReadExport(File({EmployeeLine(50)}));
    m = ReadErrorMessage(missing.error, true);
    EXPECT_EQ(m.title, QStringLiteral("UNABLE TO PROCEED:"));
    EXPECT_EQ(m.text, QStringLiteral("The following error has occurred:\r\n\r\n5: Line 1 ends before its value 51."));
    m = ReadErrorMessage(missing.error, false);
    EXPECT_EQ(m.title, QStringLiteral("CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"));
    EXPECT_EQ(m.text,
              QStringLiteral("L'erreur suivante est survenue:\r\n\r\n5: La ligne 1 se termine avant sa valeur 51."));
    EXPECT_EQ(ReadErrorMessage(ReadExport(QByteArray()).error, true).text,
              QStringLiteral("The following error has occurred:\r\n\r\n62: The file is empty."));
}

TEST(ExportReader, AFileThatCannotBeOpenedIsRefusedWithTheSystemsReason) {
    const ExportReadResult r = ReadExportFile(QStringLiteral("/nonexistent/folder/x.exp"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.kind, Kind::Unreadable);
    EXPECT_EQ(r.error.number(), 75);
    // The wording comes from the system and varies with it, so only its presence is checked.
    EXPECT_FALSE(r.error.detail.isEmpty());
}

} // namespace
