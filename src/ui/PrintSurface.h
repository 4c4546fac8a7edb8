#pragma once
// The page every printed document draws on: positions in twips from the top
// left of the printable area, a current position that texts start from (by
// their top-left corner) and move, the current font and colours, lines and
// boxes, pages, and the end or cancel of the document. Colours are 0xBBGGRR.
// Every operation raises dao::DaoError when the printer refuses it, unless
// the document passes over failing steps.
#include "db/DaoError.h"

#include <QFont>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;

namespace ui {

class PrintSurface {
public:
    // Asks the print dialog (through the prompter) for the printer: one
    // copy, no page range, no selection. Null when the user cancelled.
    static std::unique_ptr<PrintSurface> Open();
    // Open, with a document that cannot be started reported to the user
    // ("UNABLE TO PROCEED:"): null when cancelled or refused.
    static std::unique_ptr<PrintSurface> Start();
    // A further document on the printer this one was given, for a print
    // command made of several jobs. Printed to a PDF file, job n (from 2)
    // goes beside the chosen file, as "name-n.pdf".
    std::unique_ptr<PrintSurface> NextJob(int jobNumber) const;
    ~PrintSurface();

    // From now on an operation the printer refuses is skipped and the
    // document goes on; ending the document is never skipped.
    void PassOverFailures(bool on) { passOver_ = on; }

    double CurrentX = 0;
    double CurrentY = 0;

    void SetFont(const QString& name, double points, bool bold = false, bool italic = false);
    void SetFontSize(double points);
    void SetBold(bool bold);
    void SetTextColour(quint32 bgr);
    void SetFill(quint32 bgr, bool solid);
    // Prints at the current position; staying on the line moves x past the
    // text, ending it returns x to 0 and moves y down one line.
    void Print(const QString& text, bool endLine = false);
    void EndLine();
    double TextWidth(const QString& text) const;
    double LineHeight() const;
    void Line(double x1, double y1, double x2, double y2, quint32 bgr = 0);
    void Box(double x1, double y1, double x2, double y2, quint32 bgr = 0);
    double PageWidth() const;
    double PageHeight() const;
    // The page number from the middle of the page, 1300 above its bottom.
    void PrintPageNumber(int number);
    void NewPage();
    void EndDoc();
    // EndDoc, with a document that cannot be ended reported to the user;
    // false then.
    bool Finish();
    // The PDF file the document is printed to; empty on a printer.
    QString PdfFile() const;
    // Discards the document: no file is left behind.
    void KillDoc();

    // Tests make the n-th operation from now fail (0: none).
    static void FailAtOperation(int n);

private:
    explicit PrintSurface(std::unique_ptr<QPrinter> printer);
    // Why the next operation cannot be done; empty when it can.
    QString Refusal();
    // False when the operation is to be skipped.
    bool Step();
    QFont Font() const;

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QString fontName_ = QStringLiteral("Arial");
    double points_ = 10;
    bool bold_ = false, italic_ = false;
    quint32 textColour_ = 0, fill_ = 0xFFFFFF;
    bool solid_ = false;
    bool ended_ = false;
    bool passOver_ = false;
};

// "UNABLE TO PROCEED:" with the error's number and description.
void ShowPrintFailure(const dao::DaoError& error);

// "TALLYRA VERSION 1.2.0"
QString VersionLine();
// "Fri 02-Jul-2004" with the system's abbreviations.
QString PrintedDate();

} // namespace ui
