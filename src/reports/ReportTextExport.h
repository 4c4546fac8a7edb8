#pragma once
// The tab-separated copy of a report: a heading block, then one line per
// record row carrying its section's organisation, department, group and
// employee. UTF-8 with a byte-order mark and CR LF after every line, so
// names in any script survive and spreadsheets detect the encoding.
#include "reports/ReportGrid.h"

#include <QByteArray>
#include <QDate>
#include <QIODevice>
#include <QString>

#include <functional>

namespace reports {

struct ReportHeadings {
    QString titleLabel, title;
    QString scopeLabel, scope;
    QString subtitleLabel, subtitle;
};

// `progress` hears of each section as the walk reaches it: its number from 1, and how many there are.
QByteArray reportTextExport(const ReportGrid& grid, const ReportHeadings& headings, bool english, const QDate& today,
                            const std::function<void(int, int)>& progress = {});

// The same bytes written to `out` as they are made, a few kilobytes held at
// a time (a year's report of a large office is hundreds of megabytes);
// false when a write fails.
bool writeReportText(QIODevice& out, const ReportGrid& grid, const ReportHeadings& headings, bool english,
                     const QDate& today, const std::function<void(int, int)>& progress = {});

// The copy written into a new file, as writeReportFile writes one; false
// with the reason in error on a failure.
bool saveReportText(const QString& path, const ReportGrid& grid, const ReportHeadings& headings, bool english,
                    const QDate& today, const std::function<void(int, int)>& progress, QString* error);

// Writes a report file from scratch; false with the reason in error on a failure.
bool writeReportFile(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace reports
