/*
 * Converts text for display in two ways, capitalising a name and escaping text for HTML. Neither
 * procedure returns its result: each overwrites its own shared variable, so a caller has to copy
 * the value before the next call replaces it.
 */
#include "core/TextProcedures.h"

#include "core/modCommon.h"

#include <QRegularExpression>

namespace modCommon {

void CapitalizeName(const QString& text) {
    QString s = text.left(1).toUpper() + text.mid(1).toLower();
    const qsizetype hyphen = s.indexOf(QLatin1Char('-'));
    // Only the first hyphen counts: "MARY-ANN-LEE" becomes "Mary-Ann-lee". The size test leaves a
    // name ending in its hyphen as it is.
    if (hyphen >= 0 && hyphen + 1 < s.size()) s.replace(hyphen + 1, 1, s.mid(hyphen + 1, 1).toUpper());
    gsCapitalizedName = s;
}

void EncodeAccentsForHTML(const QVariant& value) {
    // Matches named and decimal references only; the ampersand of a hexadecimal one such as
    // "&#xE9;" is escaped like any other.
    static const QRegularExpression reference(QStringLiteral("&(?:[A-Za-z0-9]+|#[0-9]+);"));
    static const struct {
        char16_t letter;
        const char* entity;
    } accents[] = {
        {u'â', "&acirc;"},  {u'Â', "&Acirc;"},  {u'à', "&agrave;"}, {u'À', "&Agrave;"},
        {u'é', "&eacute;"}, {u'É', "&Eacute;"}, {u'è', "&egrave;"}, {u'È', "&Egrave;"},
        {u'ê', "&ecirc;"},  {u'Ê', "&Ecirc;"},  {u'ô', "&ocirc;"},  {u'Ô', "&Ocirc;"},
    };
    const QString text = value.toString();
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            const auto m = reference.match(text, i, QRegularExpression::NormalMatch,
                                           QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                out += m.captured(0);
                // The loop adds the last step itself: "&lt;" at 0 has length 4, so i becomes 3
                // here and 4 on the next round.
                i += m.capturedLength(0) - 1;
            } else {
                out += QStringLiteral("&amp;");
            }
            continue;
        }
        if (c == QLatin1Char('<')) out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>')) out += QStringLiteral("&gt;");
        else if (c == QLatin1Char('"')) out += QStringLiteral("&quot;");
        else {
            const char* entity = nullptr;
            // A letter missing from the table, such as ç, is copied unchanged.
            for (const auto& a : accents)
                if (c.unicode() == a.letter) entity = a.entity;
            if (entity) out += QLatin1String(entity);
            else out += c;
        }
    }
    gsHTMLText = out;
}

} // namespace modCommon
