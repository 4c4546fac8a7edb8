/*
 * Draws the attendance calendar and the leave request form by moving one print position down the
 * page, so each part starts where the one before it left CurrentY. Both documents run through
 * Heading and DrawCalendarBlock; the calendar then adds a colour legend, the form a table of
 * categories and two signature lines, and each ends the document itself. ReadRequestCategories
 * supplies the table's rows, and RequestFigures turns their hours into text through the shared
 * conversion globals.
 */
#include "reports/PrintedCalendar.h"
#include "db/BoundList.h"

#include "core/TimeConversion.h"
#include "core/modCommon.h"
#include "ui/FlexGrid.h"

#include <cmath>

namespace printing {

namespace {

// Left edge of each month's first day column. Seven columns of 350 follow, so the first month runs
// from 900 to 3350, the right side of its title box.
const double kMonthCells[4] = {900, 3450, 5950, 8450};
const double kTitleBoxes[4][2] = {{900, 3350}, {3450, 5850}, {5950, 8350}, {8450, 10900}};
// Each centre is the month's left edge plus 1225, half of seven full columns: 3450 gives 4675.
const double kTitleCentres[4] = {2125, 4675, 7175, 9675};
// The weekday names stand 50 inside their columns, the same inset as the day numbers below them.
const double kWeekdays[4] = {950, 3500, 6000, 8500};

QString calendarPick(bool english, const char* en, const char* fr) {
    return english ? QString::fromUtf8(en) : QString::fromUtf8(fr);
}

// The calendar gets its title and date on separate lines, the form on one line with the date at
// 6000.
void Heading(ui::PrintSurface& page, const QString& title, bool calendar, bool english) {
    const QString date = calendarPick(english, "Printed date:  ", "Date imprimé:  ") + ui::PrintedDate();
    page.CurrentX = page.CurrentY = 800;
    page.SetFont(QStringLiteral("Arial"), 12);
    page.Print(ui::VersionLine(), true);
    if (calendar) {
        page.EndLine();
        page.CurrentX = 800;
        page.Print(title, true);
        page.SetFontSize(10);
        page.CurrentX = 800;
        page.Print(date, true);
        page.EndLine();
    } else {
        page.CurrentX = 800;
        page.Print(title);
        page.CurrentX = 6000;
        page.Print(date, true);
        page.EndLine();
        page.SetFontSize(8);
    }
}

} // namespace

// Needs c.grid to be set, as it is used without a test. Starts at the page's current height and
// leaves CurrentY just below the totals box, where both callers go on.
void DrawCalendarBlock(ui::PrintSurface& page, const CalendarPage& c, bool requestForm, bool english) {
    const ui::GridWidget& g = *c.grid;
    page.SetFont(QStringLiteral("Arial"), requestForm ? 8 : 10);
    const double s = std::round(page.CurrentY);
    page.CurrentY = s + 75;
    auto at = [&](double x, const QString& text, bool bold, bool end = false) {
        page.SetBold(bold);
        page.CurrentX = x;
        page.Print(text, end);
    };
    at(900, c.selectionCaption, true);
    at(3700, c.selection, false);
    at(7300, calendarPick(english, "Category:", "Catégorie:"), true);
    at(8500, c.category, false, true);
    // The bottom is taken after the text is printed, so the box follows the height of the font,
    // which differs between the form and the calendar.
    const double e = std::round(page.CurrentY) + 75;
    page.Line(800, s, 11000, s);
    page.Line(800, s, 800, e);
    page.Line(11000, s, 11000, e);
    page.Line(800, e, 11000, e);
    page.CurrentY = e;
    page.EndLine();
    // Kept until all three bands are drawn, since the outer frame can only be closed once their
    // bottom is known.
    const double frameTop = std::round(page.CurrentY);
    page.CurrentY = frameTop + 100;
    page.SetFontSize(8);
    for (int band = 0; band < 3; ++band) {
        // A band takes nine grid rows: the titles, the weekday names, six weeks and one spacer
        // that is not printed. The bands therefore start at rows 0, 9 and 18, and the last row
        // read is 25.
        const int r = 9 * band;
        const double t = std::round(page.CurrentY);
        // The line is ended only to learn where the title box must stop; CurrentY then goes back
        // to t. The filled boxes are drawn before the titles, which they would otherwise cover.
        page.EndLine();
        const double u = std::round(page.CurrentY) + 75;
        page.SetFill(0xFF0000, true);
        for (const auto& box : kTitleBoxes) page.Box(box[0], t, box[1], u);
        page.CurrentY = t;
        page.SetBold(true);
        page.SetTextColour(0xFFFFFF);
        for (int m = 0; m < 4; ++m) {
            // Months are eight grid columns apart, seven days and a spacer, and the title stands
            // in the first of them.
            const QString title = g.textMatrix(r, 8 * m);
            // Centring uses the supplied measure when there is one, otherwise the page's own. A
            // width of 1000 in the first month starts the title at 2125 - 500 = 1625.
            const double width = std::round(c.measure ? c.measure(title) : page.TextWidth(title));
            page.CurrentX = kTitleCentres[m] - width / 2;
            page.Print(title, m == 3);
        }
        page.SetFill(0xFFFFFF, false);
        page.SetBold(false);
        page.SetTextColour(0);
        page.CurrentY = std::round(page.CurrentY) + 75;
        for (int m = 0; m < 4; ++m)
            for (int k = 0; k < 7; ++k) {
                page.CurrentX = kWeekdays[m] + 350 * k;
                page.Print(g.textMatrix(r + 1, 8 * m + k));
            }
        page.EndLine();
        const double v = std::round(page.CurrentY);
        // The frame round the weekday names waits until here because v, its bottom, depends on the
        // line just printed.
        for (const auto& box : kTitleBoxes) page.Box(box[0], u, box[1], v);
        double top = v;
        for (int week = 2; week <= 7; ++week) {
            const int row = r + week;
            // Receives the grid row, so the values are 2 to 7, 11 to 16 and 20 to 25. As events
            // may run inside, the grid must stay alive throughout the drawing.
            if (c.progress) c.progress(row);
            const double bottom = top + 300;
            for (int m = 0; m < 4; ++m)
                for (int k = 0; k < 7; ++k) {
                    const int col = 8 * m + k;
                    const double left = kMonthCells[m] + 350 * k;
                    // A stored colour of 0 means the day has no colour of its own, so its box is
                    // drawn without a fill.
                    const quint32 back = g.cellBackColor(row, col);
                    page.SetFill(back != 0 ? back : 0xFFFFFF, back != 0);
                    // Columns 14 and 22 are the last days of the second and third months. They are
                    // 50 narrower so that they end with their title boxes: 3450 + 2100 + 300 =
                    // 5850.
                    page.Box(left, top, left + (col == 14 || col == 22 ? 300 : 350), bottom);
                    if (requestForm) {
                        page.SetTextColour(g.cellForeColor(row, col));
                        page.SetBold(g.cellFontBold(row, col));
                    }
                    page.CurrentX = left + 50;
                    page.CurrentY = top + 25;
                    page.Print(g.textMatrix(row, col));
                }
            // Puts back the plain text state, so that a day's colour or weight does not carry into
            // what is printed next.
            page.SetTextColour(0);
            page.SetBold(false);
            page.EndLine();
            // Printing the days moves CurrentY, so it is set again from the row's bottom. After
            // the sixth week this is where the next band starts, or where the outer frame closes.
            page.CurrentY = bottom + 100;
            top = bottom;
        }
    }
    page.SetFill(0xFFFFFF, false);
    page.Box(800, frameTop, 11000, page.CurrentY);
    page.EndLine();
    page.SetFontSize(10);
    const double totalsTop = std::round(page.CurrentY);
    page.CurrentY = totalsTop + 75;
    at(900, c.totalCaption, true);
    at(2000, c.total, false);
    at(6000, calendarPick(english, "Time bank:  ", "Banque de temps:  "), true);
    at(8500, c.timeBank, false, true);
    page.Box(800, totalsTop, 11000, std::round(page.CurrentY) + 75);
    page.CurrentY = std::round(page.CurrentY) + 75;
}

void PrintCalendar(ui::PrintSurface& page, const CalendarPage& c, bool english) {
    Heading(page, calendarPick(english, "Attendance calendar", "Calendrier des absences"), true, english);
    DrawCalendarBlock(page, c, false, english);
    page.EndLine();
    page.EndLine();
    page.SetBold(true);
    const double l = std::round(page.CurrentY);
    // Offsets count down from l. The rows are 350 apart and their boxes 300 high, which leaves a
    // gap of 50 between colours.
    const struct {
        double offset;
        quint32 colour;
        const char *en, *fr;
    } rows[] = {{1400, c.timeBankColour, "Time accumulated, time claimed, time paid or time borrowed",
                 "Temps accumulé, temps réclâmé, temps payé ou temps emprunté"},
                {1750, c.multipleColour, "Different categories of attendance on the same date",
                 "Plus d'une catégorie d'absentéisme à la même date"},
                {2100, 0x00FFFF, "Other categories of attendance", "Autres catégories d'absentéisme"}};
    for (const auto& row : rows) {
        page.SetFill(row.colour, true);
        page.Box(800, l + row.offset, 1800, l + row.offset + 300, row.colour);
        page.CurrentX = 2100;
        page.CurrentY = l + row.offset + 75;
        page.Print(calendarPick(english, row.en, row.fr), true);
    }
    page.EndDoc();
}

std::vector<RequestCategory> ReadRequestCategories(dao::Database db, qint32 employee,
                                                   const std::vector<qint32>& categoryIds, bool english) {
    std::vector<RequestCategory> out;
    // With no category chosen there is nothing to look up, and the IN list would have no marks.
    if (categoryIds.empty()) return out;
    // Values are bound by position: the employee for the entitlement join, again for the
    // attendance sum, then the category ids for the IN list. A change in the order of the SQL must
    // be followed here.
    QVariantList params{employee, employee};
    const QString marks = dao::BindList(categoryIds, params);
    const QString name = english ? QStringLiteral("CategoryEnglishName") : QStringLiteral("CategoryFrenchName");
    // In one read: each chosen category, with each of its entitlement rows
    // for the employee (the one entered first counts) and its time used.
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT c.RecordID, c.%1 AS CategoryName, c.RequiresMonitoring, n.RecordID AS EntitlementID, "
                       "n.AnnualEntitlement, n.CarriedOver, u.Used FROM Categories c "
                       "LEFT JOIN Entitlements n ON n.CategoryID = c.RecordID AND n.EmployeeID = ? "
                       "LEFT JOIN (SELECT CategoryID, SUM(TotalDuration) AS Used FROM Attendance WHERE EmployeeID = ? "
                       "AND CancelledDate = 0 AND Submitted = 0 GROUP BY CategoryID) AS u ON u.CategoryID = c.RecordID "
                       "WHERE c.RecordID IN (%2) ORDER BY c.%1, c.RecordID")
            .arg(name, marks),
        params);
    const auto field = [&rs](const char* column) { return rs.Fields(QLatin1String(column)); };
    const dao::Field id = field("RecordID"), categoryName = field("CategoryName"), monitored = field("RequiresMonitoring"),
                     entitlementId = field("EntitlementID"), annual = field("AnnualEntitlement"),
                     carriedOver = field("CarriedOver"), used = field("Used");
    qint32 current = 0;
    QVariant first;  // the counted entitlement row of the current category
    for (; !rs.isEOF(); rs.MoveNext()) {
        // Rows of one category are adjacent because the query sorts by name and then by RecordID,
        // so a new id starts a new entry even when two names are equal. The test for an empty list
        // covers a first id equal to the starting 0.
        if (out.empty() || id.toInt() != current) {
            current = id.toInt();
            first = QVariant();
            RequestCategory c;
            c.name = categoryName.toString();
            c.monitored = monitored.toInt() == 1;
            // The time used is summed per category before the join, so several entitlement rows
            // repeat it without multiplying it, and reading it once is enough.
            c.used = float(used.toDouble());
            out.push_back(c);
        }
        const QVariant entitlement = entitlementId.Value();
        // Keeps the row with the lowest EntitlementID whatever order they arrive in: with 12, 7
        // and 9, 12 is taken, 7 replaces it and 9 is skipped. A category without an entitlement
        // stays in the list with zero figures.
        if (entitlement.isNull() || (!first.isNull() && first.toLongLong() < entitlement.toLongLong())) continue;
        first = entitlement;
        // Entitlements of a category that is not monitored are passed over, so both of its amounts
        // stay 0.
        if (out.back().monitored) {
            out.back().annual = float(annual.toDouble());
            out.back().carriedOver = float(carriedOver.toDouble());
        }
    }
    return out;
}

QStringList RequestFigures(const RequestCategory& c, float hoursWorkedDaily) {
    using namespace modCommon;
    auto text = [&](float value) {
        // A positive daily figure asks for days. This flag and the daily hours stay as set here
        // after the call, while the other globals are cleared again.
        gblnShowDays = hoursWorkedDaily > 0 ? -1 : 0;
        gsngHoursWorkedDaily = hoursWorkedDaily;
        gsngHours = gsngMinutes = gsngDecimalHours = 0;
        ConvertFigure(double(value), 9);
        // The text has to be copied before gsTimeText is cleared below.
        const QString t = gsTimeText;
        gsngHours = gsngMinutes = gsngDecimalHours = 0;
        gsTimeText.clear();
        return t;
    };
    const float entitlement = c.annual + c.carriedOver;
    // With 100 annual, 20 carried over and 30 used, the hours converted are 120, 30 and 90. A
    // category that is not monitored shows a balance of 0 rather than its used time as a negative.
    return {text(entitlement), text(c.used), text(c.monitored ? entitlement - c.used : 0.0f)};
}

void PrintRequestForm(ui::PrintSurface& page, const CalendarPage& calendar,
                      const std::vector<RequestCategory>& categories, float hoursWorkedDaily, bool english) {
    Heading(page, calendarPick(english, "REQUEST FOR LEAVE FORM", "FORMULAIRE DE DEMANDE DE CONGÉ"), false, english);
    DrawCalendarBlock(page, calendar, true, english);
    page.SetFont(QStringLiteral("Arial"), 10);
    page.EndLine();
    page.SetFont(QStringLiteral("Small Fonts"), 7);
    const QStringList headings = english ? QStringList{"CATEGORY", "ENTITL.", "USED", "BALANCE"}
                                         : QStringList{"CATÉGORIE", "ALLOUÉ", "UTILISÉ", "SOLDE"};
    struct Block {
        double left, right, name, cols[3];
    };
    // The two halves of the table: the frame's sides, the start of the names, and the starts of
    // the three figure columns.
    const Block blocks[2] = {{800, 5750, 850, {2750, 3750, 4750}}, {5800, 11000, 5850, {8000, 9000, 10000}}};
    int block = 0;
    // Both blocks on a page share headingY and top, so they start level; leftBottom stays 0 until
    // the left block is closed.
    double headingY = page.CurrentY, top = headingY - 50, leftBottom = 0;
    auto headingsAt = [&](const Block& b) {
        page.SetTextColour(255);
        page.SetBold(true);
        page.CurrentY = headingY;
        const double xs[4] = {b.name, b.cols[0], b.cols[1], b.cols[2]};
        for (int i = 0; i < 4; ++i) {
            page.CurrentX = xs[i];
            page.Print(headings[i], i == 3);
        }
        page.SetTextColour(0);
        page.SetBold(false);
    };
    auto frame = [&](const Block& b, double bottom) {
        page.Box(b.left, top, b.right, bottom);
        for (double x : b.cols) page.Line(x - 50, top, x - 50, bottom);
    };
    if (!categories.empty()) headingsAt(blocks[0]);
    for (size_t i = 0; i < categories.size(); ++i) {
        // Rows stop 3000 above the page's end, which leaves space for what follows the table. With
        // a height of 15000, a row that would start at 12000 or lower moves on to the next block.
        // The first row is exempt, so a block never closes with headings alone at the start of the
        // table.
        if (i > 0 && page.CurrentY >= page.PageHeight() - 3000) {
            if (block == 0) {
                leftBottom = page.CurrentY + 50;
                frame(blocks[0], leftBottom);
                block = 1;
                headingsAt(blocks[1]);
            } else {
                // Both blocks are full: the table goes on on a new page.
                frame(blocks[1], leftBottom);
                page.NewPage();
                // The new page carries no calendar, so its headings start near the top, and the
                // frame's top must be worked out again from them.
                headingY = 1000;
                top = headingY - 50;
                block = 0;
                leftBottom = 0;
                page.SetFont(QStringLiteral("Small Fonts"), 7);
                headingsAt(blocks[0]);
            }
        }
        const Block& b = blocks[block];
        page.CurrentX = b.name;
        for (const QChar ch : categories[i].name) {
            page.Print(QString(ch));
            // The name is printed one character at a time and cut once it comes within 200 of the
            // first figure column: at 2550 in the left block, at 7800 in the right.
            if (page.CurrentX >= b.cols[0] - 200) break;
        }
        const QStringList figures = RequestFigures(categories[i], hoursWorkedDaily);
        for (int k = 0; k < 3; ++k) {
            page.CurrentX = b.cols[k];
            page.Print(figures[k], k == 2);
        }
    }
    if (!categories.empty()) {
        if (block == 0) {
            frame(blocks[0], page.CurrentY + 50);
        } else {
            // The right block is closed level with the full left one, even when it holds fewer
            // rows.
            frame(blocks[1], leftBottom);
            // Takes off the 50 added when the left block was closed, so the signatures start below
            // the taller block and not beside it.
            page.CurrentY = leftBottom - 50;
        }
    }
    page.EndLine();
    page.EndLine();
    const QString signature(47, QLatin1Char('_')), dateLine(21, QLatin1Char('_'));
    double signatureX = 0, dateX = 0;
    for (int who = 0; who < 2; ++who) {
        page.SetFont(QStringLiteral("Arial"), 10);
        page.CurrentX = 800;
        page.Print(who == 0 ? calendarPick(english, "Requestor:       ", "Demandeur:       ")
                            : calendarPick(english, "Approved by:", "Approuvée par:"));
        // Measured on the first pass only and used for both, so the two signature lines align
        // although their labels differ in length; dateX works the same way.
        if (who == 0) signatureX = page.CurrentX;
        page.CurrentX = signatureX;
        page.Print(signature);
        if (who == 0) dateX = page.CurrentX + 400;
        page.CurrentX = dateX;
        page.Print(dateLine, true);
        page.SetFont(QStringLiteral("Small Fonts"), 7);
        page.CurrentX = signatureX;
        page.Print(QStringLiteral("Signature"));
        page.CurrentX = dateX;
        page.Print(QStringLiteral("Date"), true);
        // The blank lines separate the two signatures, so none follow the second.
        if (who == 0) {
            page.EndLine();
            page.EndLine();
        }
    }
    page.EndDoc();
}

} // namespace printing
