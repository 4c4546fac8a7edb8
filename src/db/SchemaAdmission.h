#pragma once
// Which rows of a database file's schema the program wrote. Whoever holds
// the file and its key can rebuild a table so that a CHECK, a DEFAULT or an
// index expression of theirs runs inside every workstation's writes; the
// program admits its own definitions only.
#include <QByteArray>
#include <QString>

namespace dao::engine {

// One row of the schema as the file holds it; `sql` is null for an index
// the file made for a key.
struct SchemaRow {
    QByteArray type;
    QByteArray name;
    QByteArray table;
    QByteArray sql;
    bool sqlIsNull = false;
    bool hasPages = false;
};

// True for a table or index the program makes:
// - a table of the program's (by name) whose every column is defined as
//   the program defines it, in any order, as created at any level and
//   grown by the upgrades' added columns;
// - an index on such a table that is one of the program's own indexes;
// - any other table or index holding no expression at all (no CHECK, no
//   computed column, no DEFAULT but a literal; an index of plain columns),
//   or only column definitions the program writes; an index on it that is
//   one of the program's own indexes, made on a program table since
//   renamed to it.
// Anything else (a trigger, a view, a virtual table, a text of any other
// shape) is not. Verdicts are remembered by the row's text, so a later
// connection to the same file only looks them up.
bool admittedSchemaRow(const SchemaRow& row);

} // namespace dao::engine

namespace dao::testing {

// Admits one more definition (a column or a table constraint, as written)
// in a table, for tests that make a write fail through a constraint;
// forgotten by ForgetAdmittedDefinitions.
void AdmitDefinition(const QString& table, const QString& definition);
// Admits one more index on a table of the program's, its statement as
// written.
void AdmitIndex(const QString& statement);
void ForgetAdmittedDefinitions();

} // namespace dao::testing
