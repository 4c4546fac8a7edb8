/*
 * Converts between Windows-1252 bytes and QString, one byte for one UTF-16 unit. Both directions
 * share one table for 0x80 to 0x9F; elsewhere byte and code point have the same number, so a table
 * entry's position is also its byte.
 */
#include "core/Windows1252.h"

#include <array>

namespace cp1252 {

namespace {

// 0x80..0x9F; the undefined bytes keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t CodePoint(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t(byte);
}

} // namespace

QString Decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = QChar(CodePoint(static_cast<unsigned char>(bytes[i])));
    return text;
}

std::optional<char> EncodeChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
    // The index gives the byte: U+2019 stands at 18, so it becomes 0x92. U+0080 is not in the
    // table and has no byte.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == u) return char(0x80 + i);
    return std::nullopt;
}

bool Encodable(const QString& text) {
    for (QChar c : text)
        if (!EncodeChar(c)) return false;
    return true;
}

std::optional<QByteArray> Encode(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::optional<char> b = EncodeChar(text[i]);
        // One character without a byte discards the whole result, so a caller never gets partial
        // output. Surrogates match nothing, so an emoji ends here.
        if (!b) return std::nullopt;
        bytes[i] = *b;
    }
    return bytes;
}

} // namespace cp1252
