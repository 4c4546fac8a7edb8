#pragma once
// Reads a printed PDF back: its words with their places (pdftotext -bbox)
// and the colour at a place (pdftoppm). Places in points, 20 twips each.
#include <QString>
#include <vector>

struct PdfWord {
    QString text;
    double x, y;  // top-left corner, points
    double right;
};
using PdfPage = std::vector<PdfWord>;

// Every word of the document, page by page.
std::vector<PdfPage> PdfWords(const QString& pdf);
// The first word with this text; null when there is none.
const PdfWord* FindWord(const PdfPage& words, const QString& text);
// Every word with this text.
std::vector<PdfWord> FindWords(const PdfPage& words, const QString& text);
// The colour (0xBBGGRR) printed at (x, y) twips of a page (from 1).
quint32 PdfColourAt(const QString& pdf, int page, double xTwips, double yTwips);
