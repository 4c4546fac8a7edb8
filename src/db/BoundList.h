#pragma once
// The placeholders of an IN (…) list, its values appended to the statement's
// parameters: ids reach a statement as bound values, never as its text.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <charconv>
#include <vector>

namespace dao {

// "?, ?, ?" for `count` values.
inline QString Placeholders(size_t count) {
    return QStringList(qsizetype(count), QStringLiteral("?")).join(QStringLiteral(", "));
}

enum class EmptyList { BindZero, LeaveEmpty };

// Placeholders for `ids`, each id appended to `params`. An empty list binds
// the one id 0, which no row has (an empty "IN ()" is no statement), unless
// the caller asks for it to stay empty.
template <typename Id>
QString BindList(const std::vector<Id>& ids, QVariantList& params, EmptyList empty = EmptyList::BindZero) {
    for (const Id& id : ids) params << id;
    if (ids.empty() && empty == EmptyList::BindZero) {
        params << Id(0);
        return QStringLiteral("?");
    }
    return Placeholders(ids.size());
}

// `ids` in consecutive slices of at most `perSlice`, each handed to `each`
// in order: a long list goes to a few statements.
template <typename Id, typename Each>
void ForEachSlice(const std::vector<Id>& ids, size_t perSlice, Each each) {
    for (size_t from = 0; from < ids.size(); from += perSlice)
        each(std::vector<Id>(ids.begin() + qsizetype(from),
                             ids.begin() + qsizetype(std::min(ids.size(), from + perSlice))));
}

// The text of a server array bound as one parameter ("{1,2.5}"), each item
// already written as the server reads it (numbers go quicker as a
// NumberArray, BoundArray.h). Only server statements take it.
inline QString ArrayText(const QStringList& items) {
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

// A double as the shortest text that reads back as the same double (a
// zero without its sign, as the file keeps it): many times quicker to make
// than 17 digits, which counts where tens of thousands of values go to one
// statement.
inline QByteArray ExactNumberText(double value) {
    if (value == 0) value = 0;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QByteArray(text, qsizetype(end - text));
}

} // namespace dao
