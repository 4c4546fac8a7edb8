#pragma once
// Numbers bound to a server statement as one array parameter, in the
// server's binary form: the client writes each value's bytes, not its
// digits, and the server takes them without parsing a number. Tens of
// thousands of values go to one statement this way (the closing's
// balances, a new year's entitlements).
//
// Only server statements take an array; the file refuses one (it binds
// values one by one, see BoundList.h).
#include <QByteArray>
#include <QMetaType>
#include <QVariant>

#include <bit>
#include <type_traits>
#include <vector>

namespace dao {

class NumberArray {
public:
    NumberArray() = default;

    // 16-, 32- and 64-bit integers become smallint[], integer[] and
    // bigint[]; doubles double precision[], each to its last bit, but a
    // zero without its sign (as the file keeps it, and as its text did).
    template <typename Number>
    explicit NumberArray(const std::vector<Number>& values) {
        static_assert(std::is_same_v<Number, double> || (std::is_integral_v<Number> && std::is_signed_v<Number> &&
                                                         (sizeof(Number) == 2 || sizeof(Number) == 4 ||
                                                          sizeof(Number) == 8)),
                      "an array holds signed 16-, 32- or 64-bit integers or doubles");
        constexpr bool real = std::is_floating_point_v<Number>;
        constexpr int width = int(sizeof(Number));
        const quint32 element = real ? kFloat8 : width == 2 ? kInt2 : width == 4 ? kInt4 : kInt8;
        type_ = real ? kFloat8Array : width == 2 ? kInt2Array : width == 4 ? kInt4Array : kInt8Array;
        size_ = qsizetype(values.size());
        // The header (dimensions, null flag, element type), the dimension's
        // length and lower bound, then each value's length and bytes.
        const bool empty = values.empty();
        bytes_.resize(12 + (empty ? 0 : 8) + size_ * (4 + width));
        char* at = bytes_.data();
        at = put(at, quint32(empty ? 0 : 1));
        at = put(at, quint32(0));
        at = put(at, element);
        if (!empty) {
            at = put(at, quint32(size_));
            at = put(at, quint32(1));
        }
        for (Number value : values) {
            at = put(at, quint32(width));
            if constexpr (real) {
                if (value == 0) value = 0;
                at = put(at, std::bit_cast<quint64>(value));
            } else {
                using Bits = std::make_unsigned_t<Number>;
                at = put(at, Bits(value));
            }
        }
    }

    // The server's type of the array (its OID).
    quint32 type() const { return type_; }
    // The array as the server would write it ("{1,-2.5}", each double to
    // its last bit), for a log that shows what a statement was given.
    QString text() const;
    // The array as the server receives it in binary.
    const QByteArray& bytes() const { return bytes_; }
    qsizetype size() const { return size_; }

    static constexpr quint32 kInt2 = 21, kInt4 = 23, kInt8 = 20, kFloat8 = 701;
    static constexpr quint32 kInt2Array = 1005, kInt4Array = 1007, kInt8Array = 1016, kFloat8Array = 1022;

private:
    // `value` in network byte order.
    template <typename Bits>
    static char* put(char* at, Bits value) {
        for (int shift = int(sizeof(Bits)) * 8 - 8; shift >= 0; shift -= 8) *at++ = char((value >> shift) & 0xff);
        return at;
    }

    quint32 type_ = 0;
    qsizetype size_ = 0;
    QByteArray bytes_;
};

// `values` as one bound array parameter of a server statement.
template <typename Number>
QVariant NumbersArray(const std::vector<Number>& values) {
    return QVariant::fromValue(NumberArray(values));
}

// The array `value` holds, or null when it holds none.
inline const NumberArray* BoundArrayOf(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<NumberArray>() ? static_cast<const NumberArray*>(value.constData())
                                                                   : nullptr;
}

} // namespace dao
