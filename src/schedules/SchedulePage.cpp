/*
 * Turns the finished grid into a web page in Windows-1252 bytes and makes file names for it.
 * SchedulePage writes the titles, then walks the grid's rows once: bold rows open a block with its
 * headings and a repeat of the day headings, visible employee rows become table rows, and the rest
 * is passed over. Text from the grid and titles is escaped as it goes in, and ToWindows1252
 * converts the whole at the end. The accent step hands its result over in a global, so pages must
 * be built one at a time.
 */
#include "schedules/SchedulePage.h"

#include "core/Environment.h"
#include "core/TextProcedures.h"
#include "core/modCommon.h"
#include "ui/FlexGrid.h"
#include "ui/PrintSurface.h"

#include <QFileInfo>
#include <QStringList>

namespace schedules {

namespace {

// Accented letters as named references, after escaping.
QString Encoded(const QString& escaped) {
    // The call leaves its result in gsHTMLText, and returning a copy keeps it from the next call.
    // Escaping afterwards would spoil the ampersand of each reference made here.
    modCommon::EncodeAccentsForHTML(escaped);
    return modCommon::gsHTMLText;
}

class PageLines {
public:
    void add(int indent, const QString& line) {
        text_ += QString(indent, QLatin1Char('\t')) + line + QStringLiteral("\r\n");
    }
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace

QString EscapeForPage(const QString& text) {
    QString out = text;
    // The ampersand goes first; done later it would escape the ones that the other two
    // replacements bring in. Quotes are left alone, so the result suits text between tags and not
    // attribute values.
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

QByteArray SchedulePage(const ui::GridWidget& grid, const SchedulePageTexts& t, bool english, const QDate& today) {
    const QString n = QString::number(grid.cols());
    const QString colspan = QStringLiteral("<TD Colspan=") + n + QStringLiteral(">");
    // Label and text are escaped apart from each other, so that the hard space between them stays
    // a reference.
    auto pair = [](const QString& label, const QString& text) {
        return Encoded(EscapeForPage(label) + QStringLiteral(" &nbsp;") + EscapeForPage(text));
    };
    PageLines page;
    page.add(0, QStringLiteral("<HTML>"));
    page.add(0, QStringLiteral("<HEAD>"));
    page.add(0, QStringLiteral("<TITLE>") + Encoded(EscapeForPage(ui::VersionLine() + QStringLiteral("  -  ") + t.title)) +
                    QStringLiteral("</TITLE>"));
    for (const char* line : {"<SCRIPT LANGUAGE=JAVASCRIPT>", "<!--", "self.focus();", "// -->", "</SCRIPT>", "</HEAD>",
                             "<BODY BGCOLOR=#FFFFFF>", "<TABLE Width=100% CellSpacing=0 CellPadding=4 Border=1>"})
        page.add(0, QString::fromLatin1(line));
    page.add(1, QStringLiteral("<TR>"));
    page.add(2, colspan + QStringLiteral("<B> &nbsp; ") + pair(t.titleLabel, t.title) + QStringLiteral("</B>"));
    page.add(2, QStringLiteral("<BR>"));
    page.add(2, QStringLiteral("<B> &nbsp; ") + pair(t.scopeLabel, t.scope) + QStringLiteral("</B>"));
    page.add(2, QStringLiteral("<BR>"));
    page.add(2, QStringLiteral("<B> &nbsp; ") + pair(t.subtitleLabel, t.subtitle) + QStringLiteral("</B>"));
    page.add(2, QStringLiteral("<BR>"));
    const QString date = environment().systemLocale().toString(today, QStringLiteral("dd-MMM-yyyy"));
    page.add(2, QStringLiteral("<B> &nbsp; ") +
                    Encoded((english ? QStringLiteral("Schedule date: &nbsp;") : QStringLiteral("Date de l'horaire: &nbsp;")) +
                            EscapeForPage(date)) +
                    QStringLiteral("</B></TD>"));
    page.add(1, QStringLiteral("</TR>"));

    auto heading = [&](int row) {
        return QStringLiteral("<font size=-2><B>") + Encoded(EscapeForPage(grid.textMatrix(row, 0))) +
               QStringLiteral("</B></font>");
    };
    const int rows = grid.rows();
    // The loop steps r itself: the heading branch has already moved past its rows when it
    // continues.
    for (int r = 1; r < rows;) {
        if (grid.cellFontBold(r, 0)) {
            page.add(1, QStringLiteral("<TR>"));
            page.add(2, colspan + heading(r));
            ++r;
            // One block takes at most three bold rows, for organisation, department and group; a
            // fourth in a row would open a block of its own.
            for (int joined = 1; joined < 3 && r < rows && grid.cellFontBold(r, 0); ++joined, ++r) {
                page.add(2, QStringLiteral("<BR>"));
                page.add(2, heading(r));
            }
            page.add(1, QStringLiteral("</TR>"));
            page.add(1, QStringLiteral("<TR>"));
            page.add(2, QStringLiteral("<TD Align=Center><font size=-2><B><BR>") +
                            (english ? QStringLiteral("EMPLOYEE") : QStringLiteral("EMPLOY&Eacute;(E)")) +
                            QStringLiteral("</B></font></TD>"));
            for (int c = 1; c < grid.cols(); ++c) {
                const QString h = EscapeForPage(grid.textMatrix(0, c));
                // Works on the shape DayHeading gives: " Mo 3" yields "Mo" and " 3", and " We 12"
                // yields "We" and "12".
                page.add(2, QStringLiteral("<TD Align=Center><font size=-3><B>") + h.mid(1, 2) + QStringLiteral("<BR>") +
                                h.right(2) + QStringLiteral("</B></font></TD>"));
            }
            page.add(1, QStringLiteral("</TR>"));
            continue;
        }
        // The text test leaves out the blank rows between blocks and the grid's empty last row;
        // the height test leaves out the address rows that Fill set to 0, so the e-mail addresses
        // stay off the page.
        if (!grid.textMatrix(r, 0).isEmpty() && grid.rowHeight(r) > 1) {
            page.add(1, QStringLiteral("<TR>"));
            for (int c = 0; c < grid.cols(); ++c) {
                // Cells skip the accent step; their accented letters reach ToWindows1252 as they
                // are.
                const QString cell = grid.textMatrix(r, c);
                page.add(2, QStringLiteral("<TD Align=Center><font size=-3>") +
                                (cell.isEmpty() ? QStringLiteral("&nbsp;") : EscapeForPage(cell)) +
                                QStringLiteral("</font></TD>"));
            }
            page.add(1, QStringLiteral("</TR>"));
        }
        ++r;
    }
    page.add(0, QStringLiteral("</TABLE>"));
    page.add(0, QStringLiteral("<H4>"));
    page.add(0, QStringLiteral("<B><FONT COLOR = Blue>X</FONT></B><FONT COLOR = Black> = ") +
                    (english ? QStringLiteral("Whole day") : QStringLiteral("Journée entière")) +
                    QStringLiteral("</FONT>"));
    page.add(0, QStringLiteral("<BR>"));
    page.add(0, QStringLiteral("<B><FONT COLOR = Blue>O</FONT></B><FONT COLOR = Black> = ") +
                    (english ? QStringLiteral("Part of the day") : QStringLiteral("Une partie de la journée")) +
                    QStringLiteral("</FONT>"));
    page.add(0, QStringLiteral("</H4>"));
    page.add(0, QStringLiteral("</HTML>"));
    return ToWindows1252(page.text());
}

QByteArray ToWindows1252(const QString& text) {
    // 0x80 to 0x9F of the code page; 0 where it holds nothing.
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray out;
    out.reserve(text.size());
    // Whole code points, so that a surrogate pair becomes one reference and not two: U+1F600 gives
    // &#128512;.
    const QList<uint> codes = text.toUcs4();
    for (uint code : codes) {
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out.append(char(code));
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i)
            if (high[i] != 0 && high[i] == code) found = i;
        // The position in the table gives the byte: the euro sign is at 0 and becomes 0x80. A
        // character the code page lacks becomes a decimal reference, which only HTML understands:
        // U+0142 gives &#322;.
        if (found >= 0) out.append(char(0x80 + found));
        else out.append("&#" + QByteArray::number(code) + ";");
    }
    return out;
}

QString CleanPageName(const QString& chosenFileName) {
    // "Mai 2.Final.HTML" becomes "mai_2_final.html": the ending is taken off before the dots are
    // replaced and put back after. Another ending counts as part of the name, so "page.htm" gives
    // "page_htm.html". A name with nothing before the ending gives an empty string.
    QString name = QFileInfo(chosenFileName).fileName().toLower();
    if (name.endsWith(QLatin1String(".html"))) name.chop(5);
    if (name.isEmpty()) return {};
    for (const QChar c : {QLatin1Char(' '), QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('.')})
        name.replace(c, QLatin1Char('_'));
    return name + QStringLiteral(".html");
}

QString ProposedPageName(const QString& title, const QString& scope, qint32 startDay, qint32 endDay) {
    constexpr qsizetype kMostNameCharacters = 60;
    const QString what = title.trimmed().isEmpty() ? scope : title;
    QString name;
    // A run of other characters becomes one underscore, and none at the start: "Équipe A / Nuit"
    // gives "équipe_a_nuit".
    for (const QChar c : what.left(kMostNameCharacters).toLower()) {
        const bool kept = c.isLetterOrNumber() || c == QLatin1Char('-');
        if (kept) name += c;
        else if (!name.isEmpty() && !name.endsWith(QLatin1Char('_'))) name += QLatin1Char('_');
    }
    if (name.endsWith(QLatin1Char('_'))) name.chop(1);
    if (name.isEmpty()) name = QStringLiteral("schedule");
    const QString iso = QStringLiteral("yyyy-MM-dd");
    return name + QLatin1Char('_') + dateFromDayNumber(startDay).toString(iso) + QLatin1Char('_') +
           dateFromDayNumber(endDay).toString(iso) + QStringLiteral(".html");
}

} // namespace schedules
