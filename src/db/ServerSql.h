#pragma once
// The program's statements as the database server reads them. One text
// runs on both engines; on the server, `?` becomes `$1`…`$n`, quoted and
// bracketed names fold to lower case as unquoted names do, LIKE
// becomes ILIKE (the file engine's LIKE ignores case), and `x COLLATE
// LOCALE` compares x as plain text under the "locale" collation, and a
// unary plus in front of a name (`+column`, which keeps the file engine off
// an index) goes. Literals and comments pass unchanged.
#include <QHash>
#include <QString>
#include <QStringList>

namespace dao::server {

struct Translated {
    QString text;
    int parameters = 0;
    // Names as the statement spells them, by their lower-case form, so that
    // result columns keep the program's spelling.
    QHash<QString, QString> spellings;
};

Translated translate(const QString& statement);

// The statements of a script, split at semicolons outside literals,
// quoted names and comments; blank parts are dropped.
QStringList splitStatements(const QString& script);

} // namespace dao::server
