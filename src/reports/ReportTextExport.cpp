/*
 * Walks a report grid once and turns it into tab-separated text. writeReportText remembers the
 * section given by the last run of heading rows and puts its four names in front of each record
 * row that follows. Its lines gather in a ReportTextSink, which remembers a failed write until the
 * closing flush reports it. The same walk fills memory in reportTextExport and a file in
 * saveReportText, while writeReportFile stores bytes made beforehand.
 */
#include "reports/ReportTextExport.h"

#include "core/PrivateFiles.h"
#include "reports/ReportMailing.h"
#include "ui/OneLineText.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>

namespace reports {

namespace {

// Fills a level for which the section has no heading row.
const QString kBlanks = QStringLiteral("   ");

struct Section {
    QString organization, department, group, employee;
};

// The lines gathered a few kilobytes at a time, then handed to the device.
class ReportTextSink {
public:
    explicit ReportTextSink(QIODevice& device) : device_(device) {}
    // A TAB or line break inside a field (a title naming a unit) is written
    // as a blank: in this file it would start a new column or line.
    void line(const QStringList& fields) {
        QStringList oneLine;
        oneLine.reserve(fields.size());
        for (const QString& field : fields) oneLine << ui::OneLineText(field);
        pending_ += oneLine.join(QLatin1Char('\t')).toUtf8();
        pending_ += "\r\n";
        if (pending_.size() >= kHeld) flush();
    }
    // Skips the field cleaning and the line ending, which the byte-order mark must not get.
    void raw(const char* bytes) { pending_ += bytes; }
    bool flush() {
        // After one failed or short write nothing more goes to the device; the text is still
        // dropped, so memory stays bounded while the walk runs to its end.
        if (good_ && !pending_.isEmpty() && device_.write(pending_) != pending_.size()) good_ = false;
        pending_.clear();
        return good_;
    }

private:
    static constexpr qsizetype kHeld = 64 * 1024;
    QIODevice& device_;
    QByteArray pending_;
    bool good_ = true;
};

bool startsWithLabel(const QString& text, QString (*label)(bool)) {
    return text.startsWith(label(true)) || text.startsWith(label(false));
}

// Reads the heading rows that open a section; returns the last of them.
int readSection(const ReportGrid& grid, int row, Section& section) {
    // The first heading row is taken as the organization without a look at its label, and the
    // lower levels are reset so that none carries over from the section before.
    section = {headingName(grid.text(row, 0)), kBlanks, kBlanks, kBlanks};
    int r = row + 1;
    for (; r < grid.rowCount() && grid.kind(r) == RowKind::Heading; ++r) {
        const QString text = grid.text(r, 0);
        // A heading with neither label counts as the employee's.
        QString& target = startsWithLabel(text, departmentLabel) ? section.department
                          : startsWithLabel(text, groupLabel)    ? section.group
                                                                 : section.employee;
        target = headingName(text);
    }
    return r - 1;
}

}  // namespace

bool writeReportText(QIODevice& device, const ReportGrid& grid, const ReportHeadings& h, bool english,
                     const QDate& today, const std::function<void(int, int)>& progress) {
    ReportTextSink out(device);
    out.raw("\xEF\xBB\xBF");
    out.line({h.titleLabel, h.title});
    out.line({h.scopeLabel, h.scope});
    out.line({h.subtitleLabel, h.subtitle});
    const QLocale locale(english ? QLocale::English : QLocale::French, QLocale::Canada);
    out.line({QStringLiteral("Date"), locale.toString(today, QStringLiteral("ddd dd-MMM-yyyy"))});
    out.line({});

    const int visible = grid.visibleColumns();
    QStringList heading = english ? QStringList{"Organization (Division)", "Department", "Group", "Employee"}
                                  : QStringList{"Organisation (Division)", "Département", "Groupe", "Employé(e)"};
    // Row 0 holds the column titles, so the walk below starts at row 1.
    for (int c = 0; c < visible; ++c)
        heading << grid.text(0, c);
    out.line(heading);

    // Rows before any heading (the absenteeism report by date) carry empty section fields.
    Section section;
    const int sections = progress ? SectionCount(grid) : 0;
    int reached = 0;
    for (int r = 1; r < grid.rowCount(); ++r) {
        const RowKind kind = grid.kind(r);
        if (kind == RowKind::Heading) {
            if (progress) progress(++reached, sections);
            // With headings in rows 5 to 7 this sets r to 7, and the loop's own step goes on at
            // row 8.
            r = readSection(grid, r, section);
            continue;
        }
        if (kind != RowKind::Detail && kind != RowKind::NoRecords)
            continue;
        const QStringList cells = grid.cells(r);
        if (cells.value(0).isEmpty())
            continue;
        QStringList line{section.organization, section.department, section.group, section.employee};
        for (int c = 0; c < visible; ++c) {
            // Past the last cell value() gives an empty text, so a short row still fills every
            // column.
            const QString cell = cells.value(c);
            // In a no-records row the first cell equals itself, so its text always becomes dashes,
            // as does each repeat of it; differing cells stay.
            line << (kind == RowKind::NoRecords && cell == cells.value(0) ? QStringLiteral(" ---") : cell);
        }
        out.line(line);
    }
    return out.flush();
}

QByteArray reportTextExport(const ReportGrid& grid, const ReportHeadings& headings, bool english, const QDate& today,
                            const std::function<void(int, int)>& progress) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeReportText(buffer, grid, headings, english, today, progress);
    return bytes;
}

bool saveReportText(const QString& path, const ReportGrid& grid, const ReportHeadings& headings, bool english,
                    const QDate& today, const std::function<void(int, int)>& progress, QString* error) {
    // Open, write and flush run in this order and stop at the first failure. The flush is tested
    // because QFile buffers its writes: a full disk may show only there.
    QFile file(path);
    // A new file is its owner's alone: reports hold personal data.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, privatefiles::kFileMode) ||
        !writeReportText(file, grid, headings, english, today, progress) || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.close();
    return true;
}

bool writeReportFile(const QString& path, const QByteArray& bytes, QString* error) {
    QFile file(path);
    // A new file is its owner's alone: reports hold personal data.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, privatefiles::kFileMode) || file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.close();
    return true;
}

}  // namespace reports
