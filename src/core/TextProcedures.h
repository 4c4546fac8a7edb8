#pragma once
// Two text procedures of the shared module; their results land in
// modCommon::gsCapitalizedName and modCommon::gsHTMLText.
#include <QString>
#include <QVariant>

namespace modCommon {

// First letter upper case, the rest lower case, and the letter after the
// first hyphen upper case (jean-pierre gives Jean-Pierre).
void CapitalizeName(const QString& text);

// Escapes &, <, > and " (existing character references pass unchanged) and
// writes twelve French accented letters as their named entities.
void EncodeAccentsForHTML(const QVariant& value);

} // namespace modCommon
