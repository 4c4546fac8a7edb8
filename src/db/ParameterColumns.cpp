/*
 * Reads the text of an INSERT or UPDATE and tells, for each `?` in it, which column of which table
 * the value goes into unchanged. A quick look at the first word turns other statements away; the
 * rest are split into tokens, and Reader follows the INSERT or UPDATE shape over them, cutting
 * lists into ranges of token indexes. A `?` that is not stored as it stands keeps an empty column
 * name, and a shape that is not followed gives a default result. Results are kept per thread,
 * keyed by the statement's text.
 */
#include "db/ParameterColumns.h"

#include "db/SqlText.h"

#include <QHash>

#include <functional>
#include <vector>

namespace dao {

namespace {

// Views into the statement, which outlives the reading.
struct Token {
    enum Kind { Word, QuotedName, Parameter, Literal, Punctuation } kind;
    QStringView text;    // a quoted name without its quotes
    int parameter = -1;  // ordinal of a `?`

    // Matches bare words only, so a column quoted as "FROM" or [SET] is never taken for the
    // keyword.
    bool is(const char* keyword) const {
        return kind == Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }
    bool is(QChar c) const { return kind == Punctuation && text.size() == 1 && text[0] == c; }
    bool isName() const { return kind == QuotedName || kind == Word; }
};

// Quoted stretches and comments are tried before `?` and words, so a question mark inside a string
// or a comment does not shift the ordinals of the real parameters.
std::vector<Token> tokens(const QString& s) {
    std::vector<Token> out;
    const QStringView all(s);
    int parameters = 0;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (const qsizetype skip = sql::skipLength(s, i)) {
            if (c == QLatin1Char('"') || c == QLatin1Char('[')) {
                // The skipped length counts both delimiters: `[Name]` is 6 long, and its text is
                // the 4 characters after the bracket.
                out.push_back({Token::QuotedName, all.mid(i + 1, skip - 2)});
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('$')) {
                out.push_back({Token::Literal, all.mid(i, skip)});
            }  // comments leave nothing
            i += skip;
        } else if (c == QLatin1Char('?')) {
            out.push_back({Token::Parameter, all.mid(i, 1), parameters++});
            ++i;
        } else if (sql::isWordChar(c)) {
            qsizetype j = i;
            while (j < n && sql::isWordChar(s[j])) ++j;
            out.push_back({Token::Word, all.mid(i, j - i)});
            i = j;
        } else {
            out.push_back({Token::Punctuation, all.mid(i, 1)});
            ++i;
        }
    }
    return out;
}

// Whether the statement stores rows: its first word, after blanks and
// comments, is INSERT or UPDATE. Saves reading every other statement.
bool storesRows(const QString& s) {
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i].isSpace()) {
            ++i;
        } else if (const qsizetype skip = sql::skipLength(s, i); skip && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('/'))) {
            i += skip;
        } else {
            break;
        }
    }
    // Compares six letters without looking for the end of the word, so a longer word starting the
    // same way passes here; Reader compares whole words and refuses it.
    const QStringView word = QStringView(s).mid(i, 6);
    return word.compare(QLatin1String("INSERT"), Qt::CaseInsensitive) == 0 ||
           word.compare(QLatin1String("UPDATE"), Qt::CaseInsensitive) == 0;
}

struct Range {
    size_t begin, end;  // tokens [begin, end)
    size_t size() const { return end - begin; }
};

// The comma-separated items from `from` on, at the nesting level they start
// at, up to a closing parenthesis of that level or a token `stop` accepts
// there. `next` receives where the list ended.
std::vector<Range> items(const std::vector<Token>& t, size_t from, const std::function<bool(const Token&)>& stop,
                         size_t& next) {
    // A semicolon ends the statement, whatever the list.
    const auto ends = [&stop](const Token& token) { return token.is(QLatin1Char(';')) || stop(token); };
    // At least one range comes out, even from an empty list. For `a, f(b, c))` the ranges are `a`
    // and `f(b, c)`: the inner comma sits at depth 1 and does not split, and `next` is left on the
    // last parenthesis, not past it.
    std::vector<Range> out;
    int depth = 0;
    size_t start = from, i = from;
    for (; i < t.size(); ++i) {
        if (t[i].is(QLatin1Char('('))) {
            ++depth;
        } else if (t[i].is(QLatin1Char(')'))) {
            if (depth == 0) break;
            --depth;
        } else if (depth == 0 && t[i].is(QLatin1Char(','))) {
            out.push_back({start, i});
            start = i + 1;
        } else if (depth == 0 && ends(t[i])) {
            break;
        }
    }
    out.push_back({start, i});
    next = i;
    return out;
}

class Reader {
public:
    explicit Reader(const QString& statement) : t_(tokens(statement)) {
        for (const Token& token : t_)
            if (token.kind == Token::Parameter) ++parameters_;
    }

    ParameterColumns read() {
        if (at(0).is("INSERT") && at(1).is("INTO")) return insert();
        if (at(0).is("UPDATE")) return update();
        return {};
    }

private:
    // Past the end it gives an empty token that matches no keyword, character or name, so the
    // callers can look ahead without checking bounds.
    const Token& at(size_t i) const {
        static const Token none{Token::Punctuation, QStringView()};
        return i < t_.size() ? t_[i] : none;
    }

    // One empty entry per `?` in the whole statement, so an ordinal from the tokens is a valid
    // index into the columns.
    ParameterColumns mapped(const QString& table) const {
        return {table, QStringList(parameters_, QString())};
    }

    ParameterColumns insert() const {
        if (!at(2).isName() || !at(3).is(QLatin1Char('('))) return {};
        size_t i = 0;
        QStringList columns;
        for (const Range& r : items(t_, 4, [](const Token&) { return false; }, i)) {
            if (r.size() != 1 || !t_[r.begin].isName()) return {};
            columns << t_[r.begin].text.toString();
        }
        if (!at(i).is(QLatin1Char(')'))) return {};
        ParameterColumns out = mapped(at(2).text.toString());
        ++i;
        if (at(i).is("VALUES")) {
            ++i;
            while (at(i).is(QLatin1Char('('))) {
                // Ordinals run on from row to row: with columns (a, b), `VALUES (?, 1), (?, ?)`
                // gives a, a, b.
                const std::vector<Range> row = items(t_, i + 1, [](const Token&) { return false; }, i);
                if (!store(row, columns, out)) return {};
                i += 1;  // past ")"
                if (!at(i).is(QLatin1Char(','))) break;
                ++i;
            }
            return out;
        }
        if (at(i).is("SELECT")) {
            ++i;
            if (at(i).is("DISTINCT") || at(i).is("ALL")) ++i;
            // FROM ends the list only outside parentheses, so a subquery among the selected values
            // stays one item.
            std::vector<Range> selected = items(t_, i, [](const Token& token) { return token.is("FROM"); }, i);
            // "? AS name" and "? name" store the parameter as it is.
            for (Range& r : selected)
                if (r.size() >= 2 && t_[r.begin].kind == Token::Parameter &&
                    (r.size() == 2 ? t_[r.begin + 1].isName() : r.size() == 3 && t_[r.begin + 1].is("AS")))
                    r.end = r.begin + 1;
            if (!store(selected, columns, out)) return {};
            return out;
        }
        return {};
    }

    ParameterColumns update() const {
        if (!at(1).isName()) return {};
        size_t i = 2;
        if (at(i).is("AS")) ++i;
        // In `UPDATE t AS x SET`, AS moves the index from 2 to 3 and the alias to 4, where SET
        // must stand.
        if (!at(i).is("SET")) ++i;  // an alias
        if (!at(i).is("SET")) return {};
        ParameterColumns out = mapped(at(1).text.toString());
        const auto ends = [](const Token& token) { return token.is("WHERE") || token.is("FROM") || token.is("RETURNING"); };
        // `SET a = ?, b = b + ?` maps the first parameter to a; the second is part of an
        // expression and stays empty, as do those after WHERE.
        for (const Range& r : items(t_, i + 1, ends, i)) {
            if (r.size() == 3 && t_[r.begin].isName() && t_[r.begin + 1].is(QLatin1Char('=')) &&
                t_[r.begin + 2].kind == Token::Parameter)
                out.columns[t_[r.begin + 2].parameter] = t_[r.begin].text.toString();
        }
        return out;
    }

    // One row of values for the columns: a lone `?` goes into its column.
    bool store(const std::vector<Range>& values, const QStringList& columns, ParameterColumns& out) const {
        // Values and columns pair by position, so a differing count, as with `SELECT *` for two
        // columns, makes the caller drop the whole result.
        if (values.size() != size_t(columns.size())) return false;
        for (size_t k = 0; k < values.size(); ++k) {
            const Range& r = values[k];
            if (r.size() == 1 && t_[r.begin].kind == Token::Parameter) out.columns[t_[r.begin].parameter] = columns[int(k)];
        }
        return true;
    }

    std::vector<Token> t_;
    int parameters_ = 0;
};

} // namespace

ParameterColumns parameterColumns(const QString& statement) {
    if (!storesRows(statement)) return {};
    // A batch repeats one long text many times: read each text once.
    thread_local QHash<QString, ParameterColumns> read;
    thread_local qsizetype characters = 0;
    if (const auto it = read.constFind(statement); it != read.constEnd()) return *it;
    constexpr qsizetype kCharactersKept = 1 << 20;
    // The limit counts characters of statement text, not entries. With 1,000,000 held, a new text
    // of 60,000 would pass 1,048,576, so everything is dropped and the count restarts at 60,000. A
    // single text above the limit is still kept, until the next new one.
    if (characters + statement.size() > kCharactersKept) {
        read.clear();
        characters = 0;
    }
    characters += statement.size();
    // Default results are kept too, so a statement that could not be followed is not read again.
    // The names were copied out of the tokens, so they outlive the Reader and its views.
    return *read.insert(statement, Reader(statement).read());
}

} // namespace dao
