#pragma once
// One employee's section of a report as the page mailed to him: a heading
// block, then a table of the column headings and the section's rows.
// UTF-8 with its character set declared, CR LF after every line.
#include "reports/ReportGrid.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace reports {

struct ReportPageInputs {
    QString fileName;  // the report's page name, ending in ".html"
    QString subtitleLabel;
    QString subtitle;
    QString employee;
    int commentColumn = -1;  // left out of the page; -1 when the report has none
};

// The page's name: the report's own, or "TALLYRA report.html" when none is set.
QString reportPageFileName(const QString& reportFileName);

// The page for the section whose e-mail row is eMailRow.
QByteArray reportHtmlPage(const ReportGrid& grid, int eMailRow, const ReportPageInputs& inputs, bool english,
                          const QDate& today);

}  // namespace reports
