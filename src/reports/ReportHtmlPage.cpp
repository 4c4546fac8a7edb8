/*
 * Builds the HTML page of one report section as UTF-8 bytes, adding line after line to a Page
 * buffer that is handed out at the end. The heading block comes from the inputs; then grid row 0
 * and the section's rows pass through small cell builders that return finished markup. One list of
 * column numbers serves headings and rows alike, which keeps them aligned. Grid text enters the
 * markup through enc.
 */
#include "reports/ReportHtmlPage.h"

#include "core/TextProcedures.h"
#include "core/modCommon.h"

#include <QLocale>

namespace reports {

namespace {

// EncodeAccentsForHTML leaves its result in the global gsHTMLText, which the next call overwrites.
// Returning it by value at once gives each caller its own copy, so several calls can stand in one
// expression.
QString enc(const QString& text) {
    modCommon::EncodeAccentsForHTML(text);
    return modCommon::gsHTMLText;
}

class Page {
public:
    void line(const QString& text) {
        m_out += text.toUtf8();
        m_out += "\r\n";
    }
    // The label goes in as it stands and only the value is encoded here, so a caller whose label
    // can hold accents must pass it through enc first.
    void labelRow(const QString& label, const QString& value) {
        line(QStringLiteral("\t<TR>"));
        line(QStringLiteral("\t\t<TD><H4><FONT COLOR = Blue>") + label + QStringLiteral("</FONT></H4></TD>"));
        line(QStringLiteral("\t\t<TD><H4><FONT COLOR = Black>&nbsp;&nbsp;") + enc(value) +
             QStringLiteral("</FONT></H4></TD>"));
        line(QStringLiteral("\t</TR>"));
    }
    void tableRow(const QStringList& cellLines) {
        line(QStringLiteral("\t<TR>"));
        for (const QString& cell : cellLines)
            line(QStringLiteral("\t\t") + cell);
        line(QStringLiteral("\t</TR>"));
    }
    QByteArray bytes() const { return m_out; }

private:
    QByteArray m_out;
};

QString boldCell(const QString& text, const QString& open = QStringLiteral("<TD>")) {
    return open + QStringLiteral("<font size=-3><B>") + enc(text) + QStringLiteral("</B></font></TD>");
}

QString spanningCell(int columns, const QString& text) {
    return QStringLiteral("<TD Colspan=%1><B>").arg(columns) + enc(text) + QStringLiteral("</B></font></TD>");
}

QStringList pageCells(const QStringList& cells, const QVector<int>& columns, const QString& open = QStringLiteral("<TD>")) {
    QStringList out;
    // value(c) gives an empty string past the end of a short row, so the row still gets one cell
    // for each listed column.
    for (int c : columns)
        out << boldCell(cells.value(c), open);
    return out;
}

QStringList sectionRowCells(const ReportGrid& grid, int row, const QVector<int>& columns) {
    const QStringList cells = grid.cells(row);
    const int n = int(columns.size());
    switch (grid.kind(row)) {
    case RowKind::Total: {
        // A total row repeats its label across the leading cells, so the first cell that differs
        // from cell 0 is the amount: with the label in cells 0 to 6 and 40 in cell 7, the value is
        // 40. The label then spans n - 1 columns and the value takes the last one.
        QString value;
        for (int c = 1; c < cells.size(); ++c)
            if (cells[c] != cells[0]) {
                value = cells[c];
                break;
            }
        return {spanningCell(n - 1, cells.value(0)), boldCell(value)};
    }
    case RowKind::NoRecords:
        return {spanningCell(n, cells.value(0))};
    default:
        return pageCells(cells, columns);
    }
}

}  // namespace

QString reportPageFileName(const QString& reportFileName) {
    return reportFileName.isEmpty() ? QStringLiteral("TALLYRA report.html") : reportFileName;
}

QByteArray reportHtmlPage(const ReportGrid& grid, int eMailRow, const ReportPageInputs& in, bool english,
                          const QDate& today) {
    const QString version = QStringLiteral(TALLYRA_VERSION);
    // The language also decides the day and month names of the report date; labelRow encodes their
    // accents.
    const QLocale locale(english ? QLocale::English : QLocale::French, QLocale::Canada);
    const QString fileName = reportPageFileName(in.fileName);
    Page page;
    page.line(QStringLiteral("<HTML>"));
    page.line(QStringLiteral("<HEAD>"));
    page.line(QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">"));
    page.line(QStringLiteral("<TITLE>TALLYRA VERSION ") + version + QStringLiteral("</TITLE>"));
    page.line(QStringLiteral("</HEAD>"));
    page.line(QStringLiteral("<BODY BGCOLOR=#FFFFFF>"));
    page.line(QStringLiteral("<HR>"));
    page.line(QStringLiteral("<BR>"));
    page.line(QStringLiteral("\t<FONT COLOR = Red><H2>TALLYRA VERSION ") + version + QStringLiteral("</FONT></H2>"));
    page.line(QStringLiteral("<BR>"));
    page.line(QStringLiteral("<TABLE CellSpacing=0 CellPadding=0 Border=0>"));
    // Drops the five characters of ".html": "TALLYRA report.html" is shown as "TALLYRA report".
    page.labelRow(english ? QStringLiteral("REPORT NAME:") : QStringLiteral("NOM DU RAPPORT:"), fileName.left(fileName.size() - 5));
    page.labelRow(enc(locale.toUpper(in.subtitleLabel)), in.subtitle);
    page.labelRow(enc(english ? QStringLiteral("EMPLOYEE:") : QStringLiteral("EMPLOYÉ(E):")), in.employee);
    page.labelRow(english ? QStringLiteral("REPORT DATE:") : QStringLiteral("DATE DU RAPPORT:"),
                  locale.toString(today, QStringLiteral("ddd dd-MMM-yyyy")));
    page.line(QStringLiteral("</TABLE>"));
    page.line(QStringLiteral("<BR>"));
    page.line(QStringLiteral("<TABLE Width=100% CellSpacing=0 CellPadding=2 Border=1>"));

    QVector<int> columns;
    for (int c = 0; c < grid.visibleColumns(); ++c)
        if (c != in.commentColumn)
            columns << c;
    page.tableRow(pageCells(grid.cells(0), columns, QStringLiteral("<TD Align=Center>")));
    // The section runs from the row below its e-mail row to the first row with an empty first
    // cell, or to the end of the grid.
    for (int r = eMailRow + 1; r < grid.rowCount() && !grid.text(r, 0).isEmpty(); ++r)
        page.tableRow(sectionRowCells(grid, r, columns));
    page.line(QStringLiteral("</TABLE>"));
    page.line(QStringLiteral("</HTML>"));
    return page.bytes();
}

}  // namespace reports
