#pragma once
// Reading a statement's text the way both engines do: what is a literal,
// a quoted name or a comment, and what is part of a word.
#include <QString>
#include <QVariantList>

namespace dao::sql {

bool isWordChar(QChar c);

// Length of the literal, quoted name ("…" or […]), dollar-quoted body or
// comment starting at i; 0 when none starts there.
qsizetype skipLength(const QString& s, qsizetype i);

// The statement with each ? replaced by its value written as a literal, for
// an error log that must show the row that failed. Never run it.
QString withValues(const QString& sql, const QVariantList& params);

} // namespace dao::sql
