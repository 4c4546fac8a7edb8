#include "db/SchemaAdmission.h"

#include "db/DatabaseSchema.h"

#include <QHash>
#include <QMutex>
#include <algorithm>
#include <optional>
#include <vector>

namespace dao::engine {

namespace {

// A schema text read as SQLite reads it: blanks and comments dropped, words
// and identifiers in ASCII upper case (SQLite's own folding), an identifier
// however quoted taken for its name. Two texts of equal tokens are one
// statement to SQLite.
enum class Tok : char { Word, Quoted, String, Number, Blob, Punct };

struct Token {
    Tok kind;
    QByteArray text;
    bool operator==(const Token&) const = default;
    bool is(Tok k, const char* t) const { return kind == k && text == t; }
    bool word(const char* t) const { return is(Tok::Word, t); }
    bool punct(const char* t) const { return is(Tok::Punct, t); }
};
using Tokens = std::vector<Token>;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool letter(uchar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool digit(uchar c) { return c >= '0' && c <= '9'; }
bool identChar(uchar c) { return letter(c) || digit(c) || c == '$'; }

QByteArray folded(QByteArray text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// The text between `open` at `i` and its `close`, a doubled close standing
// for itself; `i` moves past the close (or to the end of an unclosed one).
QByteArray quotedText(const QByteArray& s, qsizetype& i, char close) {
    QByteArray out;
    for (++i; i < s.size(); ++i) {
        if (s[i] != close) {
            out += s[i];
        } else if (close != ']' && i + 1 < s.size() && s[i + 1] == close) {
            out += close;
            ++i;
        } else {
            ++i;
            return out;
        }
    }
    out += '\0';  // unclosed: matches nothing the program writes
    return out;
}

Tokens tokenize(const QByteArray& s) {
    Tokens out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    const auto at = [&](qsizetype k) { return k < n ? s[k] : '\0'; };
    while (i < n) {
        const char c = s[i];
        if (blank(c)) {
            ++i;
        } else if (c == '-' && at(i + 1) == '-') {
            while (i < n && s[i] != '\n') ++i;
        } else if (c == '/' && at(i + 1) == '*') {
            const qsizetype end = s.indexOf("*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == '\'') {
            out.push_back({Tok::String, quotedText(s, i, '\'')});
        } else if (c == '"' || c == '`') {
            out.push_back({Tok::Quoted, folded(quotedText(s, i, c))});
        } else if (c == '[') {
            out.push_back({Tok::Quoted, folded(quotedText(s, i, ']'))});
        } else if ((c == 'x' || c == 'X') && at(i + 1) == '\'') {
            ++i;
            out.push_back({Tok::Blob, folded(quotedText(s, i, '\''))});
        } else if (digit(uchar(c)) || (c == '.' && digit(uchar(at(i + 1))))) {
            const qsizetype start = i;
            while (i < n && (identChar(uchar(s[i])) || s[i] == '.' ||
                             ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
                ++i;
            out.push_back({Tok::Number, folded(s.mid(start, i - start))});
        } else if (letter(uchar(c))) {
            const qsizetype start = i;
            while (i < n && identChar(uchar(s[i]))) ++i;
            out.push_back({Tok::Word, folded(s.mid(start, i - start))});
        } else {
            static const char* const pairs[] = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
            qsizetype len = 1;
            for (const char* p : pairs)
                if (c == p[0] && at(i + 1) == p[1]) len = 2;
            out.push_back({Tok::Punct, s.mid(i, len)});
            i += len;
        }
    }
    return out;
}

Tokens tokenize(const QString& s) { return tokenize(s.toUtf8()); }

bool ident(const Token& t) { return t.kind == Tok::Word || t.kind == Tok::Quoted; }
// Shadow tables of full-text indexes name themselves and their columns in
// string quotes, which SQLite takes for names there.
bool looseIdent(const Token& t) { return ident(t) || t.kind == Tok::String; }

// The name at `i` ("name" or "schema"."name"): its last part, `i` moved past
// it; `plain` when unqualified.
std::optional<QByteArray> objectName(const Tokens& t, size_t& i, bool& plain) {
    if (i >= t.size() || !looseIdent(t[i])) return std::nullopt;
    plain = !(i + 2 < t.size() && t[i + 1].punct(".") && looseIdent(t[i + 2]));
    i += plain ? 1 : 3;
    return folded(t[i - 1].text);
}

// The items of the parenthesised list opening at `i`, split at its own
// commas; `i` moves past its close. None when it is not closed or an item
// is empty.
std::optional<std::vector<Tokens>> listAt(const Tokens& t, size_t& i) {
    if (i >= t.size() || !t[i].punct("(")) return std::nullopt;
    std::vector<Tokens> items(1);
    int depth = 1;
    for (++i; i < t.size(); ++i) {
        if (t[i].punct("(")) ++depth;
        if (t[i].punct(")") && --depth == 0) break;
        if (depth == 1 && t[i].punct(",")) items.emplace_back();
        else items.back().push_back(t[i]);
    }
    if (i >= t.size()) return std::nullopt;
    ++i;
    for (const Tokens& item : items)
        if (item.empty()) return std::nullopt;
    return items;
}

// What the program writes of one of its tables: each column's definition,
// by upper-case name, and each index's statement.
struct ProgramTable {
    QHash<QByteArray, Tokens> columns;
    std::vector<Tokens> indexes;
};

QHash<QByteArray, ProgramTable> buildProgramTables() {
    QHash<QByteArray, ProgramTable> out;
    for (const auto* tables : {&schema::mainTables(), &schema::configTables()}) {
        for (const schema::Table& t : *tables) {
            ProgramTable& p = out[folded(t.name.toUtf8())];
            for (const schema::Column& c : t.columns)
                p.columns.insert(folded(c.name.toUtf8()), tokenize(schema::columnDefinition(c)));
            for (const QString& sql : schema::indexStatements(t) + schema::retiredIndexStatements(t)) {
                Tokens index = tokenize(sql);
                // Kept without "IF NOT EXISTS", as SQLite stores it.
                if (index.size() > 5 && index[2].word("IF")) index.erase(index.begin() + 2, index.begin() + 5);
                p.indexes.push_back(std::move(index));
            }
        }
    }
    return out;
}

const QHash<QByteArray, ProgramTable>& programTables() {
    static const QHash<QByteArray, ProgramTable> tables = buildProgramTables();
    return tables;
}

const ProgramTable* programTable(const QByteArray& name) {
    const auto it = programTables().find(name);
    return it == programTables().end() ? nullptr : &*it;
}

// One of the program's indexes, its table since renamed (a rename writes
// the table's new name into the index's text): the same statement but for
// the table's name, at `tableAt`.
bool programIndexOfRenamedTable(Tokens t, size_t tableAt) {
    for (auto it = programTables().begin(); it != programTables().end(); ++it) {
        t[tableAt] = Token{Tok::Quoted, it.key()};
        if (std::find(it->indexes.begin(), it->indexes.end(), t) != it->indexes.end()) return true;
    }
    return false;
}

// The process's verdicts by row, and the definitions tests admit.
struct Verdicts {
    QMutex mutex;
    QHash<QByteArray, bool> byRow;
    QHash<QByteArray, std::vector<Tokens>> extra;
};
Verdicts& verdicts() {
    static Verdicts v;
    return v;
}

bool admittedExtra(const QByteArray& table, const Tokens& item) {
    Verdicts& v = verdicts();
    const QMutexLocker lock(&v.mutex);
    const auto it = v.extra.find(table);
    return it != v.extra.end() && std::find(it->begin(), it->end(), item) != it->end();
}

// A column defined as the program defines a column of that name, of any kind.
bool programShaped(const Tokens& item) {
    if (item.empty() || !looseIdent(item[0])) return false;
    const QString name = QString::fromUtf8(item[0].text);
    for (int k = int(schema::Kind::Autonumber); k <= int(schema::Kind::Flag); ++k)
        if (tokenize(schema::columnDefinition(schema::Column{name, schema::Kind(k), 0, schema::Level::Base})) == item)
            return true;
    return false;
}

// A definition that holds an expression: a CHECK, a computed column or a
// DEFAULT in parentheses (a DEFAULT otherwise takes one literal).
bool holdsExpression(const Tokens& item) {
    for (size_t k = 0; k < item.size(); ++k) {
        const Token& t = item[k];
        if (t.word("CHECK") || t.word("AS") || t.word("GENERATED")) return true;
        if (t.word("DEFAULT") && k + 1 < item.size() && item[k + 1].punct("(")) return true;
    }
    return false;
}

bool admittedTable(const SchemaRow& row) {
    if (!row.sql.startsWith("CREATE TABLE ")) return false;
    const Tokens t = tokenize(row.sql);
    size_t i = 2;
    bool plain = true;
    const auto name = objectName(t, i, plain);
    if (!name || *name != folded(row.name) || *name != folded(row.table)) return false;
    const auto items = listAt(t, i);
    if (!items) return false;
    if (const ProgramTable* program = programTable(*name)) {
        if (!plain || i != t.size()) return false;
        for (const Tokens& item : *items) {
            const auto column = ident(item[0]) ? program->columns.find(item[0].text) : program->columns.end();
            if (column != program->columns.end() && *column == item) continue;
            if (!admittedExtra(*name, item)) return false;
        }
        return true;
    }
    for (; i < t.size(); ++i)
        if (t[i].kind != Tok::Word) return false;  // WITHOUT ROWID, nothing more
    for (const Tokens& item : *items)
        if (holdsExpression(item) && !programShaped(item) && !admittedExtra(*name, item)) return false;
    return true;
}

// A plain column of an index: its name, a collation, an order.
bool plainIndexColumn(const Tokens& item) {
    size_t k = 0;
    if (!looseIdent(item[k++])) return false;
    if (k + 1 < item.size() && item[k].word("COLLATE") && looseIdent(item[k + 1])) k += 2;
    if (k < item.size() && (item[k].word("ASC") || item[k].word("DESC"))) ++k;
    return k == item.size();
}

bool admittedIndex(const SchemaRow& row) {
    if (row.sqlIsNull) return true;  // made for a key of its table
    if (!row.sql.startsWith("CREATE INDEX ") && !row.sql.startsWith("CREATE UNIQUE INDEX ")) return false;
    const Tokens t = tokenize(row.sql);
    size_t i = t.size() > 1 && t[1].word("UNIQUE") ? 3 : 2;
    bool plain = true;
    const auto name = objectName(t, i, plain);
    if (!name || *name != folded(row.name) || i >= t.size() || !t[i].word("ON")) return false;
    const size_t tableAt = ++i;
    const auto table = objectName(t, i, plain);
    if (!table || !plain || *table != folded(row.table)) return false;
    const auto items = listAt(t, i);
    if (!items) return false;
    // The program's partial indexes are admitted as written, condition and all.
    if (const ProgramTable* program = programTable(*table))
        return std::find(program->indexes.begin(), program->indexes.end(), t) != program->indexes.end() ||
               (i == t.size() && admittedExtra(QByteArray(), t));
    if (i != t.size()) return programIndexOfRenamedTable(t, tableAt);  // else a WHERE is an expression
    for (const Tokens& item : *items)
        if (!plainIndexColumn(item)) return false;
    return true;
}

} // namespace

bool admittedSchemaRow(const SchemaRow& row) {
    if (!row.hasPages) return false;
    const bool table = row.type == "table";
    if (!table && row.type != "index") return false;
    if (row.sqlIsNull && table) return false;
    QByteArray key = row.type + '\0' + row.name + '\0' + row.table + '\0' + (row.sqlIsNull ? "N" : "S") + row.sql;
    Verdicts& v = verdicts();
    {
        const QMutexLocker lock(&v.mutex);
        if (const auto it = v.byRow.constFind(key); it != v.byRow.constEnd()) return *it;
    }
    const bool admitted = table ? admittedTable(row) : admittedIndex(row);
    const QMutexLocker lock(&v.mutex);
    constexpr qsizetype kMostVerdicts = 4096;
    if (v.byRow.size() >= kMostVerdicts) v.byRow.clear();
    v.byRow.insert(std::move(key), admitted);
    return admitted;
}

} // namespace dao::engine

namespace dao::testing {

void AdmitDefinition(const QString& table, const QString& definition) {
    auto& v = engine::verdicts();
    const QMutexLocker lock(&v.mutex);
    v.extra[engine::folded(table.toUtf8())].push_back(engine::tokenize(definition));
    v.byRow.clear();
}

void AdmitIndex(const QString& statement) {
    auto& v = engine::verdicts();
    const QMutexLocker lock(&v.mutex);
    v.extra[QByteArray()].push_back(engine::tokenize(statement));
    v.byRow.clear();
}

void ForgetAdmittedDefinitions() {
    auto& v = engine::verdicts();
    const QMutexLocker lock(&v.mutex);
    v.extra.clear();
    v.byRow.clear();
}

} // namespace dao::testing
