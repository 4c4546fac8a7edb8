#include "fiscal/CollationRanks.h"

#include <QLocale>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>

namespace fiscal {

namespace {

// The collator's compare() in the C locale compares the texts' UTF-16 units
// one by one, each folded as Unicode folds case (a low surrogate as the
// code point of its pair) when case is ignored.
std::u32string foldedKey(const QString& text, bool ignoreCase) {
    std::u32string key(size_t(text.size()), U'\0');
    char16_t last = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        char32_t value = unit;
        if (ignoreCase && unit < 0x80) {
            if (unit >= u'A' && unit <= u'Z') value = unit + (u'a' - u'A');
        } else if (ignoreCase) {
            if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
                value = QChar::surrogateToUcs4(last, unit);
            value = QChar::toCaseFolded(value);
        }
        last = unit;
        key[size_t(i)] = value;
    }
    return key;
}

} // namespace

std::vector<int> CollationRanks(const QCollator& collator, const QStringList& texts) {
    const bool c = collator.locale().language() == QLocale::C;
    const bool ignoreCase = collator.caseSensitivity() == Qt::CaseInsensitive;
    // compare() puts an empty text before every other, whatever the
    // collator's key of a text it ignores whole.
    struct Key {
        bool filled;
        std::u32string folded;
        std::optional<QCollatorSortKey> collated;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(texts.size()));
    for (const QString& text : texts) {
        Key key{!text.isEmpty(), {}, std::nullopt};
        if (key.filled && c) key.folded = foldedKey(text, ignoreCase);
        if (key.filled && !c) key.collated.emplace(collator.sortKey(text));
        keys.push_back(std::move(key));
    }
    const auto compare = [](const Key& a, const Key& b) {
        if (!a.filled || !b.filled) return int(a.filled) - int(b.filled);
        return a.collated ? a.collated->compare(*b.collated) : a.folded.compare(b.folded);
    };
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return compare(keys[size_t(a)], keys[size_t(b)]) < 0; });
    std::vector<int> ranks(keys.size());
    for (size_t i = 0, r = 0; i < order.size(); ++i) {
        if (i > 0 && compare(keys[size_t(order[i - 1])], keys[size_t(order[i])]) != 0) ++r;
        ranks[size_t(order[i])] = int(r);
    }
    return ranks;
}

} // namespace fiscal
