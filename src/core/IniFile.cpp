/*
 * Reads a settings file into a map from "section/name" to value, and refuses the whole file at the
 * first line it cannot take literally. The bytes are decoded and cut into numbered lines, readFile
 * sorts these into comments, sections and settings, and valueOf applies the quoting rules. Each
 * refusal is thrown as Refused with the file, line, setting and problem that are known, from which
 * message builds a sentence in English or French.
 */
#include "core/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace ini {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

struct Line {
    int number;
    QString text;
};

QList<Line> linesOf(const QString& path, const QByteArray& bytes) {
    QByteArray content = bytes;
    if (content.startsWith("\xEF\xBB\xBF")) content.remove(0, 3);
    // Stateless decoding makes a character cut off at the end of the file an error, where a
    // stateful decoder would wait for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(content);
    if (utf8.hasError()) throw Refused(path, 0, {}, Problem::NotUtf8);
    QList<Line> lines;
    int number = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Every line is counted from 1, blank ones and comments too, so the number in a message
        // matches what an editor shows.
        ++number;
        // One trailing carriage return is dropped, so files with Windows line ends read the same
        // and valueOf does not see it.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        lines.append({number, line});
    }
    return lines;
}

// The value as written after '=' (quotes taken off a quoted value).
QString valueOf(const QString& path, const Line& line, const QString& setting, const QString& raw) {
    if (raw.startsWith(QLatin1Char('"'))) {
        // The size test catches a lone quote, which both starts and ends with one. Only the outer
        // pair comes off and there are no escapes: "a"b" gives a"b.
        if (raw.size() < 2 || !raw.endsWith(QLatin1Char('"')))
            throw Refused(path, line.number, setting, Problem::UnclosedQuote);
        return raw.mid(1, raw.size() - 2);
    }
    // A blank at either end is refused rather than trimmed silently, so a line written as name =
    // value fails: its raw value starts with a blank.
    if (!raw.isEmpty() && (isBlank(raw.front()) || isBlank(raw.back())))
        throw Refused(path, line.number, setting, Problem::BlanksAtEnds);
    return raw;
}

} // namespace

QMap<QString, QString> readFile(const QString& path) {
    QMap<QString, QString> values;
    QFile file(path);
    // A file that does not exist gives an empty map and is no error; one that exists but cannot be
    // opened is refused.
    if (!QFileInfo::exists(path)) return values;
    if (!file.open(QIODevice::ReadOnly)) throw Refused(path, 0, {}, Problem::Unreadable);
    QString section;
    for (const Line& line : linesOf(path, file.readAll())) {
        const QString trimmed = line.text.trimmed();
        // Only a whole line can be a comment; a ; or # after the equals sign belongs to the value.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']'))) throw Refused(path, line.number, {}, Problem::NotASetting);
            // The section holds until the next header, and [] goes back to names without a prefix.
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            continue;
        }
        // The first equals sign splits the line, so a value may contain more of them. The
        // untrimmed text is used because valueOf must see the blanks at the end.
        const qsizetype equals = line.text.indexOf(QLatin1Char('='));
        const QString name = line.text.left(equals).trimmed();
        // Without an equals sign the index is -1 and left() returns the whole line, so testing the
        // name alone would not be enough.
        if (equals < 0 || name.isEmpty()) throw Refused(path, line.number, {}, Problem::NotASetting);
        const QString setting = section.isEmpty() ? name : section + QLatin1Char('/') + name;
        // The full key is compared, case included: name under [a] and a/name before any section
        // are the same setting.
        if (values.contains(setting)) throw Refused(path, line.number, setting, Problem::WrittenTwice);
        values.insert(setting, valueOf(path, line, setting, line.text.mid(equals + 1)));
    }
    return values;
}

// Puts on the quotes that valueOf takes off, so blanks at the ends and inner quotes survive being
// read back.
QString written(const QString& value) { return QLatin1Char('"') + value + QLatin1Char('"'); }

const char* Refused::what() const noexcept {
    // The text is built on the first call and kept in the object, because the returned pointer has
    // to outlive this function.
    if (what_.isEmpty()) what_ = message(true).toUtf8();
    return what_.constData();
}

QString Refused::message(bool english) const {
    const QString fileName = QFileInfo(file_).fileName();
    // The wording depends on which of setting and line are known. Placeholders are replaced by
    // name since some sentences lack %1 or %3, and arg() would fill the lowest number present
    // instead.
    QString where;
    if (!setting_.isEmpty() && line_ > 0)
        where = english ? QStringLiteral("The setting %1 in %2 (line %3) cannot be read as it is written: ")
                        : QStringLiteral("Le paramètre %1 dans %2 (ligne %3) ne peut être lu tel qu'il est écrit: ");
    else if (!setting_.isEmpty())
        where = english ? QStringLiteral("The setting %1 in %2 cannot be read as it is written: ")
                        : QStringLiteral("Le paramètre %1 dans %2 ne peut être lu tel qu'il est écrit: ");
    else if (line_ > 0)
        where = english ? QStringLiteral("Line %3 of %2 cannot be read: ")
                        : QStringLiteral("La ligne %3 de %2 ne peut être lue: ");
    else
        where = english ? QStringLiteral("The file %2 cannot be read: ")
                        : QStringLiteral("Le fichier %2 ne peut être lu: ");
    where.replace(QLatin1String("%1"), setting_).replace(QLatin1String("%2"), fileName)
        .replace(QLatin1String("%3"), QString::number(line_));
    // The French texts hold accented letters, so the literals are decoded as UTF-8.
    auto tr = [english](const char* en, const char* fr) { return QString::fromUtf8(english ? en : fr); };
    switch (problem_) {
    case Problem::Unreadable:
        return where + tr("you may not read it. Give this account the right to read it.",
                          "vous n'avez pas le droit de le lire. Donnez à ce compte le droit de le lire.");
    case Problem::NotUtf8:
        return where + tr("it is not UTF-8 text. Save it again as UTF-8.",
                          "il n'est pas en texte UTF-8. Enregistrez-le de nouveau en UTF-8.");
    case Problem::NotASetting:
        return where + tr("it is neither a [section], a comment nor a setting written name=value.",
                          "elle n'est ni une [section], ni un commentaire, ni un paramètre écrit nom=valeur.");
    case Problem::BlanksAtEnds:
        return where + tr("its value begins or ends with a blank. Write the value between double quotes to keep "
                          "the blanks, or remove them.",
                          "sa valeur commence ou se termine par un espace. Écrivez la valeur entre guillemets "
                          "droits pour garder les espaces, ou retirez-les.");
    case Problem::UnclosedQuote:
        return where + tr("its value opens a double quote that it does not close. A value between double quotes "
                          "is read exactly as written between them.",
                          "sa valeur ouvre des guillemets qu'elle ne ferme pas. Une valeur entre guillemets est "
                          "lue exactement comme elle est écrite entre eux.");
    case Problem::WrittenTwice:
        return where + tr("it is written more than once. Keep only one of its lines.",
                          "il est écrit plus d'une fois. Ne gardez qu'une de ses lignes.");
    case Problem::NotAPort:
        return where + tr("its value must be a port number from 1 to 65535.",
                          "sa valeur doit être un numéro de port de 1 à 65535.");
    }
    return where;
}

} // namespace ini
