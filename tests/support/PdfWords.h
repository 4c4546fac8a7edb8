#pragma once
// A printed PDF read back with pdftotext -bbox: every word with its
// top-left corner in points (a twip is a twentieth of a point), by page.
#include <QString>
#include <vector>

struct Word {
    QString text;
    double x, y;
};

std::vector<std::vector<Word>> PdfWords(const QString& pdf);
// The first word of a page with this text; null when there is none.
const Word* Find(const std::vector<Word>& words, const QString& text);
