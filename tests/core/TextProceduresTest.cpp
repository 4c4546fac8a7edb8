/*
 * Checks two text helpers that leave their result in a global, gsCapitalizedName or gsHTMLText,
 * which the next call overwrites.
 */
#include "core/TextProcedures.h"
#include "core/modCommon.h"

#include "support/CoreTestHelpers.h"

#include <gtest/gtest.h>

using namespace modCommon;

// The other letters become lower case, and a space or an apostrophe starts no new capital. Only
// the first hyphen counts: "marie-claire-anne" becomes "Marie-Claire-anne".
TEST(CapitalizeName, FirstLetterAndTheLetterAfterTheFirstHyphen) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"jean-pierre", "Jean-Pierre"},   {"JEAN-PIERRE", "Jean-Pierre"},
        {"marie-claire-anne", "Marie-Claire-anne"},
        {"mcdonald", "Mcdonald"},         {"de la tour", "De la tour"},
        {"-paul", "-Paul"},               {"jean-", "Jean-"},
        {"x", "X"},                       {"", ""},
        {"émile", "Émile"},               {"o'neil", "O'neil"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        CapitalizeName(text);
        EXPECT_EQ(gsCapitalizedName, QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << "the argument is left unchanged";
    }
}

// An ampersand that already begins a reference, such as "&nbsp;" or "&#233;", is kept, while a
// lone one or the one in "&;" becomes "&amp;". Letters outside the twelve, such as "ç" and "Î",
// pass unchanged.
TEST(EncodeAccentsForHTML, EscapesMarkupAndTwelveFrenchLetters) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Réunion", "R&eacute;union"},
        {"ÉTÉ À L'ÎLE", "&Eacute;T&Eacute; &Agrave; L'ÎLE"},
        {"R&D", "R&amp;D"},
        {"a < b > c", "a &lt; b &gt; c"},
        {"Schedule date: &nbsp;12-Jan-2004", "Schedule date: &nbsp;12-Jan-2004"},
        {"Reçu", "Reçu"},
        {"", ""},
        {"âÂàÀéÉèÈêÊôÔ", "&acirc;&Acirc;&agrave;&Agrave;&eacute;&Eacute;&egrave;&Egrave;&ecirc;&Ecirc;&ocirc;&Ocirc;"},
        {"&#233; & &x; &;", "&#233; &amp; &x; &amp;;"},
        {"<b>&", "&lt;b&gt;&amp;"},
        {"Say \"no\"", "Say &quot;no&quot;"},
    };
    for (const auto& c : cases) {
        EncodeAccentsForHTML(QString::fromUtf8(c.text));
        EXPECT_EQ(gsHTMLText, QString::fromUtf8(c.expected)) << c.text;
    }
}

// After the first pass the text holds references only, "&Eacute;t&eacute; &amp; &lt;b&gt;", and
// the second must leave each ampersand alone. The copy is needed because both passes write to
// gsHTMLText.
TEST(EncodeAccentsForHTML, EscapingTwiceKeepsTheReferencesAndTakesAnyValue) {
    EncodeAccentsForHTML(QStringLiteral("Été & <b>"));
    const QString once = gsHTMLText;
    EncodeAccentsForHTML(once);
    EXPECT_EQ(gsHTMLText, once);

    EncodeAccentsForHTML(QVariant(12.5));
    EXPECT_EQ(gsHTMLText, QStringLiteral("12.5"));
}
