#pragma once
// A printed PDF read back: every word with its place (pdftotext -bbox), by
// page, and the colour printed at a place (pdftoppm). Places in points (a
// twip is a twentieth of a point).
#include <QString>
#include <vector>

struct Word {
    QString text;
    double x, y;  // top-left corner
    double right = 0;
};
using PdfPage = std::vector<Word>;

std::vector<PdfPage> PdfWords(const QString& pdf);
// The first word of a page with this text; null when there is none.
const Word* Find(const PdfPage& words, const QString& text);
// Every word of a page with this text.
std::vector<Word> FindAll(const PdfPage& words, const QString& text);
// The colour (0xBBGGRR) printed at (x, y) twips of a page (from 1).
quint32 PdfColourAt(const QString& pdf, int page, double xTwips, double yTwips);
