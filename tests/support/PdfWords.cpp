/*
 * Reads a PDF back through the Poppler command line tools: pdftotext gives the words with their
 * boxes, which Find() and FindAll() search by exact text, and pdftoppm renders one page so that a
 * pixel's colour can be read.
 */
#include "support/PdfWords.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

std::vector<PdfPage> PdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<PdfPage> pages;
    // One pattern matches both page openings and words, so a single pass in document order puts
    // each word on the page opened last. The captures are left, top, right and text; the bottom
    // edge is matched but not kept.
    static const QRegularExpression word(
        QStringLiteral(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) pages.emplace_back();
        else if (!pages.empty()) {
            QString text = m.captured(4);
            text.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&apos;"), QLatin1String("'"));
            text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
            text.replace(QLatin1String("&quot;"), QLatin1String("\""));
            pages.back().push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
        }
    }
    return pages;
}

// The pointer leads into the given page, so it is valid only as long as that page is neither
// destroyed nor changed.
const Word* Find(const PdfPage& words, const QString& text) {
    for (const Word& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

std::vector<Word> FindAll(const PdfPage& words, const QString& text) {
    std::vector<Word> found;
    for (const Word& w : words)
        if (w.text == text) found.push_back(w);
    return found;
}

quint32 PdfColourAt(const QString& pdf, int page, double xTwips, double yTwips) {
    // At 144 dpi a pixel is 10 twips.
    QTemporaryDir dir;
    const QString prefix = QDir(dir.path()).filePath(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    p.waitForFinished(30000);
    // With -singlefile the tool adds no page number to the prefix, so the name is known in
    // advance.
    const QImage image(prefix + QStringLiteral(".png"));
    // Rounds down to the pixel: 1440 and 1449 twips both fall on pixel 144, one inch from the
    // edge.
    const QColor c = image.pixelColor(int(xTwips / 10), int(yTwips / 10));
    // Red is the low byte: pure red gives 0x0000FF and pure blue 0xFF0000.
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}
