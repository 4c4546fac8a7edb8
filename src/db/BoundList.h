#pragma once
// The placeholders of an IN (…) list, its values appended to the statement's
// parameters: ids reach a statement as bound values, never as its text.
#include <QString>
#include <QStringList>
#include <QVariantList>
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

} // namespace dao
