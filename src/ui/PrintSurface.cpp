/*
 * Draws a document on a QPrinter through a QPainter scaled to twips, from the print dialog to the
 * end or the discarding of the job. Open, Start and NextJob give a surface whose painter has
 * already begun; drawing and setting calls pass through Step, which lets them run, skips them or
 * throws. The setters only store values, and Print, Line and Box apply them when they draw. A
 * surface has to be closed with EndDoc or Finish, because the destructor discards a document that
 * has not been ended.
 */
#include "ui/PrintSurface.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

namespace ui {

namespace {

// One countdown for the whole process, not one per surface, so a count set before a command of
// several jobs runs on from one job into the next.
int& failCountdown() {
    static int n = 0;
    return n;
}

// The lowest byte is red: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0, 255).
QColor Colour(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

// The families the documents name, on the metric-compatible faces.
QString Family(const QString& name) {
    if (name.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Serif");
    if (name.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    // Any other name, the default Arial included, comes out as the sans face.
    return QStringLiteral("Liberation Sans");
}

// Never returns, which is why Step can end on this call without a return value.
[[noreturn]] void Refused(const QString& what) {
    throw dao::DaoError(482, QStringLiteral("Printer error: %1").arg(what));
}

// Yes to "replace the file?"; a box closed without an answer keeps it.
bool ReplaceFileAsked(const QString& file) {
    using modCommon::Tr;
    const int answer = modCommon::ShowMessage(
        Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
        Tr("The file «%1» already exists. Do you want to replace it?",
           "Le fichier «%1» existe déjà. Souhaitez-vous le remplacer?")
            .arg(QDir::toNativeSeparators(file)),
        modCommon::gblnEnglish == -1 ? 4 : 9, 0);
    return answer == 6;
}

} // namespace

void PrintSurface::FailAtOperation(int n) { failCountdown() = n; }

// Not a plain query: each call on an open document uses up one step of the test countdown, so an
// operation must ask just once. With FailAtOperation(3) two calls pass (3 to 2, 2 to 1), the third
// reaches 0 and is refused, and later ones pass again. A document that is not open is refused
// first and leaves the count alone.
QString PrintSurface::Refusal() {
    if (ended_ || !painter_ || !painter_->isActive()) return QStringLiteral("the document is not open");
    if (failCountdown() > 0 && --failCountdown() == 0) return QStringLiteral("the printer stopped");
    return {};
}

// True means go on. On a refusal it returns false when failures are passed over, and throws
// otherwise, so callers must leave at once on false and change no state before asking.
bool PrintSurface::Step() {
    const QString refusal = Refusal();
    if (refusal.isEmpty()) return true;
    if (passOver_) return false;
    Refused(refusal);
}

std::unique_ptr<PrintSurface> PrintSurface::Open() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setCopyCount(1);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    if (!prompter().printDialog(*printer)) return nullptr;
    // The constructor is private, out of reach of make_unique, hence the plain new.
    return std::unique_ptr<PrintSurface>(new PrintSurface(std::move(printer)));
}

// Copies the settings to a fresh printer and leaves this surface as it is, so it also works after
// this document has ended. A refusal is thrown to the caller, not shown as Start does.
std::unique_ptr<PrintSurface> PrintSurface::NextJob(int jobNumber) const {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(printer_->outputFormat());
    if (printer_->outputFormat() == QPrinter::NativeFormat) printer->setPrinterName(printer_->printerName());
    // Every choice the dialog offered holds for every job of the command.
    printer->setPageLayout(printer_->pageLayout());
    printer->setCopyCount(printer_->copyCount());
    printer->setCollateCopies(printer_->collateCopies());
    printer->setDuplex(printer_->duplex());
    printer->setColorMode(printer_->colorMode());
    printer->setPageOrder(printer_->pageOrder());
    printer->setPaperSource(printer_->paperSource());
    printer->setFullPage(printer_->fullPage());
    printer->setDocName(printer_->docName());
    const QString file = printer_->outputFileName();
    if (!file.isEmpty()) {
        const QFileInfo info(file);
        const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
        // completeBaseName cuts only the last suffix: job 2 beside "a.b.pdf" becomes "a.b-2.pdf",
        // and a name without a suffix just gets "-2".
        const QString next = info.dir().filePath(info.completeBaseName() + QLatin1Char('-') +
                                                 QString::number(jobNumber) + suffix);
        // The user named the first file only: one of his beside it is
        // replaced only if he says so.
        if (QFileInfo(next).isFile() && !ReplaceFileAsked(next))
            Refused(modCommon::Tr("the file %1 already exists and was kept; this and the later sections were not "
                                  "printed",
                                  "le fichier %1 existe déjà et a été conservé; cette section et les suivantes n'ont "
                                  "pas été imprimées")
                        .arg(QDir::toNativeSeparators(next)));
        printer->setOutputFileName(next);
    }
    return std::unique_ptr<PrintSurface>(new PrintSurface(std::move(printer)));
}

// When begin fails this throws and the destructor does not run; the members free themselves.
// painter_ is declared after printer_ and so is destroyed first, while the device it paints on
// still exists.
PrintSurface::PrintSurface(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) Refused(QStringLiteral("the document cannot be started"));
    // One logical unit is one twip.
    const double scale = printer_->resolution() / 1440.0;
    // A twip is 1/1440 inch, so at 1200 dots per inch one unit is 1200 / 1440, about 0.83 dots.
    painter_->scale(scale, scale);
}

// Leaving a scope early, by a return or an exception, discards the unfinished document. The error
// is swallowed because a destructor must not throw.
PrintSurface::~PrintSurface() {
    if (!ended_) {
        try {
            KillDoc();
        } catch (const dao::DaoError&) {
        }
    }
}

QFont PrintSurface::Font() const {
    QFont f(Family(fontName_));
    // A point is 20 twips, so 10 points give 200 units and 8.25 give 165. The size is set in
    // pixels because the painter's scale already turns units into dots; a point size would be
    // converted a second time. Qt refuses a pixel size of 0 or less, hence the minimum of 1.
    f.setPixelSize(qMax(1, int(points_ * 20.0 + 0.5)));
    f.setBold(bold_);
    f.setItalic(italic_);
    return f;
}

void PrintSurface::SetFont(const QString& name, double points, bool bold, bool italic) {
    if (!Step()) return;
    fontName_ = name;
    points_ = points;
    bold_ = bold;
    italic_ = italic;
}

void PrintSurface::SetFontSize(double points) {
    if (!Step()) return;
    points_ = points;
}

void PrintSurface::SetBold(bool bold) {
    if (!Step()) return;
    bold_ = bold;
}

void PrintSurface::SetTextColour(quint32 bgr) {
    if (!Step()) return;
    textColour_ = bgr;
}

void PrintSurface::SetFill(quint32 bgr, bool solid) {
    if (!Step()) return;
    fill_ = bgr;
    solid_ = solid;
}

// Measuring does not go through Step: it uses up no test countdown and still answers when the
// printer refuses. The result is in twips, like the font's pixel size.
double PrintSurface::LineHeight() const { return QFontMetricsF(Font()).height(); }

double PrintSurface::TextWidth(const QString& text) const { return QFontMetricsF(Font()).horizontalAdvance(text); }

void PrintSurface::Print(const QString& text, bool endLine) {
    if (!Step()) return;
    const QFont font = Font();
    painter_->setFont(font);
    painter_->setPen(Colour(textColour_));
    // drawText places the baseline, while CurrentY is the top of the line, so the ascent is added.
    painter_->drawText(QPointF(CurrentX, CurrentY + QFontMetricsF(font).ascent()), text);
    if (endLine) {
        CurrentX = 0;
        CurrentY += LineHeight();
    } else {
        CurrentX += TextWidth(text);
    }
}

// The empty text draws nothing but still moves to the next line, by the height of the current
// font.
void PrintSurface::EndLine() { Print(QString(), true); }

void PrintSurface::Line(double x1, double y1, double x2, double y2, quint32 bgr) {
    if (!Step()) return;
    painter_->setPen(QPen(Colour(bgr), 10));  // thin but visible on paper
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PrintSurface::Box(double x1, double y1, double x2, double y2, quint32 bgr) {
    if (!Step()) return;
    painter_->setPen(QPen(Colour(bgr), 10));
    painter_->setBrush(solid_ ? QBrush(Colour(fill_)) : QBrush(Qt::NoBrush));
    // normalized() lets the two corners come in any order.
    painter_->drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    // Cleared so that the fill does not carry over to shapes drawn later.
    painter_->setBrush(Qt::NoBrush);
}

// Measured on the whole sheet, margins included: Letter is 612 points wide, which gives 12240
// twips.
double PrintSurface::PageWidth() const { return printer_->pageLayout().fullRect(QPageLayout::Point).width() * 20.0; }

double PrintSurface::PageHeight() const { return printer_->pageLayout().fullRect(QPageLayout::Point).height() * 20.0; }

// On Letter, 15840 twips high, the number starts at x 6120 and y 14540. The position is moved
// before Print asks the printer, so it stays moved even if the text is skipped; afterwards it is
// at the start of the line below.
void PrintSurface::PrintPageNumber(int number) {
    CurrentY = PageHeight() - 1300;
    CurrentX = PageWidth() / 2;
    Print(QStringLiteral(" ") + QString::number(number), true);
}

// The position goes back to the top left before the page is asked for. The font and colours are
// kept from page to page.
void PrintSurface::NewPage() {
    if (!Step()) return;
    CurrentX = CurrentY = 0;
    if (!printer_->newPage() && !passOver_) Refused(QStringLiteral("a new page cannot be started"));
}

void PrintSurface::EndDoc() {
    // Asks Refusal directly instead of Step, so that passing over failures cannot skip the end.
    const QString refusal = Refusal();
    if (!refusal.isEmpty()) Refused(refusal);
    ended_ = true;
    if (!painter_->end()) Refused(QStringLiteral("the document cannot be ended"));
}

bool PrintSurface::Finish() {
    try {
        EndDoc();
        return true;
    } catch (const dao::DaoError& e) {
        // Discarded before the message comes up, so no partial file is lying there while the user
        // reads it.
        KillDoc();
        ShowPrintFailure(e);
        return false;
    }
}

// Null stands for both a cancelled dialog and a refused document; the caller need not report
// either, as the refusal has been shown here.
std::unique_ptr<PrintSurface> PrintSurface::Start() {
    try {
        return Open();
    } catch (const dao::DaoError& e) {
        ShowPrintFailure(e);
        return nullptr;
    }
}

void ShowPrintFailure(const dao::DaoError& error) {
    modCommon::ShowMessage(modCommon::Tr("UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
                modCommon::Tr("The following error has occurred:", "L'erreur suivante est survenue:") +
                    QStringLiteral("\r\n\r\n") + error.text(),
                0, 0);
}

QString PrintSurface::PdfFile() const {
    return printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString();
}

// The order matters: ended_ is set first so the destructor does not discard again, the job is
// aborted before the painter ends so that ending does not send it, and the file is removed last,
// once the painter has finished with it.
void PrintSurface::KillDoc() {
    ended_ = true;
    printer_->abort();
    if (painter_->isActive()) painter_->end();
    if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty())
        QFile::remove(printer_->outputFileName());
}

QString VersionLine() {
    // The macro must expand to a string literal, since QStringLiteral is built at compile time.
    return QStringLiteral("TALLYRA VERSION ") + QStringLiteral(TALLYRA_VERSION);
}

QString PrintedDate() {
    const QLocale locale;
    const QDate d = environment().today();
    // Some languages abbreviate with a full stop; "juil." is printed as "juil".
    auto bare = [](QString s) { return s.remove(QLatin1Char('.')); };
    return bare(locale.dayName(d.dayOfWeek(), QLocale::ShortFormat)) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) + QLatin1Char('-') +
           bare(locale.monthName(d.month(), QLocale::ShortFormat)) + QLatin1Char('-') + QString::number(d.year());
}

} // namespace ui
