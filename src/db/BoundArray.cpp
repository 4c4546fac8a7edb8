/*
 * Writes a bound array as text by walking the bytes the NumberArray constructor laid out, so the
 * two must agree on the layout.
 */
#include "db/BoundArray.h"

#include "db/BoundList.h"

namespace dao {

namespace {

quint64 readBits(const char* at, int width) {
    quint64 value = 0;
    // Without the cast, a negative char would sign-extend over the higher bytes already gathered.
    for (int i = 0; i < width; ++i) value = (value << 8) | quint8(at[i]);
    return value;
}

} // namespace

QString NumberArray::text() const {
    QByteArray out("{");
    // An empty array has no dimension entry, so its header is 8 bytes shorter.
    const char* at = bytes_.constData() + (size_ > 0 ? 20 : 12);
    for (qsizetype i = 0; i < size_; ++i) {
        const int width = int(readBits(at, 4));
        const quint64 bits = readBits(at + 4, width);
        at += 4 + width;
        if (i > 0) out += ',';
        if (type_ == kFloat8Array) {
            out += ExactNumberText(std::bit_cast<double>(bits));
        } else {
            // Sign-extended from the value's width.
            const int unused = 64 - 8 * width;
            // A smallint -2 is read as 65534; shifting up 48 bits and back down as signed restores
            // -2.
            out += QByteArray::number(qint64(bits << unused) >> unused);
        }
    }
    out += '}';
    return QString::fromLatin1(out);
}

} // namespace dao
