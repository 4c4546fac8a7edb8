#pragma once
// The Windows-1252 code page, one byte per character, for files that
// another workstation reads with that code page. The five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the code
// points of the same number and encode back, so every byte survives a
// decode and encode. Nothing is ever replaced: a character outside the
// code page is reported, not written as "?". Needs Qt Core only.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace cp1252 {

QString Decode(QByteArrayView bytes);
// The byte of a character, or nullopt when the code page lacks it.
std::optional<char> EncodeChar(QChar c);
// Whether every character of the text has its byte.
bool Encodable(const QString& text);
// The bytes of the text, or nullopt when a character has none.
std::optional<QByteArray> Encode(const QString& text);

} // namespace cp1252
