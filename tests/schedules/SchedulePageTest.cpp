// The schedule's web page: its bytes for a small schedule in both languages,
// the escaping of the window's texts, accented letters in the code page or
// as references, and the name the page is saved under.
#include "support/TallyraTest.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "schedules/ScheduleBuilder.h"
#include "schedules/ScheduleGrid.h"
#include "schedules/SchedulePage.h"
#include "ui/CompactFlexGrid.h"

using namespace schedules;

namespace {

qint32 pageDay(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }

// build() fills the grid and page() turns it into bytes, so build() has to come first and both
// need the same language.
class SchedulePageTest : public TallyraTest {
protected:
    ui::CompactFlexGrid grid{nullptr, 1, 16};  // the window's grid

    // Two blocks: Acme alone, then Acme, Sales and Counter; the days Friday
    // the 5th and Saturday the 6th.
    void build(bool english, const QString& name = "Doe, Ann", const QString& heading = "Acme") {
        // The global is set along with the argument so that code reading either one sees the same
        // language.
        modCommon::gblnEnglish = english ? -1 : 0;
        PrepareScheduleGrid(grid);
        // Saturday the 6th is one of the two days, so Monday to Friday would not be enough.
        Weekdays every{};
        every.fill(1);
        // A failed assertion leaves only build(); the calling test goes on with an unfinished
        // grid.
        ASSERT_TRUE(SetGrid(grid, pageDay(2027, 3, 5), pageDay(2027, 3, 6), every, english, 120));
        // An employee takes two rows: the visible line, then the e-mail address. Inserting at
        // rows() - 1 keeps the empty row last, and after the second insert the address stands at
        // rows() - 2, where a height of 0 hides it. The expected page has no address, so hidden
        // rows must not be printed.
        auto employee = [this](const QString& line) {
            grid.addItem(line, grid.rows() - 1);
            grid.addItem(QStringLiteral("someone@example.org"), grid.rows() - 1);
            grid.setRowHeight(grid.rows() - 2, 0);
        };
        // A blank row goes before each block, the first one included; that one is taken out again
        // at the end.
        grid.addItem(QString(), grid.rows() - 1);
        AddMergedRow(grid, OrganizationHeading(heading, english), 250);
        // TABs separate the cells: the name, X under Friday, nothing under Saturday. Roe, Bo has
        // the opposite, an empty Friday and O on Saturday.
        employee(name + "\tX\t");
        grid.addItem(QString(), grid.rows() - 1);
        AddMergedRow(grid, OrganizationHeading("Acme", english), 250);
        AddMergedRow(grid, DepartmentHeading("Sales", english), 250);
        AddMergedRow(grid, GroupHeading("Counter", english), 250);
        employee("Roe, Bo\t\tO");
        // Row 1 is the blank row put before the first block; without it the grid starts with a
        // section heading directly below the column headings.
        grid.removeItem(1);
    }
    QByteArray page(bool english, const QString& title = "Global schedule") {
        // The texts come as label and value in turn: name, categories, period. The values are not
        // translated here, so the period keeps its English form on the French page.
        const SchedulePageTexts texts{english ? "Schedule name:" : "Horaire:", title,
                                      english ? "Categories:" : "Catégorie(s):", "Vacation",
                                      english ? "Period covered:" : "Période couverte:", "From Fri 05-Mar-2027"};
        // The schedule date is passed in and fixed, so the expected bytes do not depend on the day
        // the test runs.
        return SchedulePage(grid, texts, english, QDate(2026, 12, 16));
    }
};

// Ends each line with CR LF, the last one too, so that blocks can be joined with + and need
// nothing in between.
QByteArray lines(std::initializer_list<const char*> list) {
    QByteArray out;
    for (const char* l : list) out += QByteArray(l) + "\r\n";
    return out;
}

TEST_F(SchedulePageTest, TheWholePageOfASmallScheduleInBothLanguages) {
    // Stops after opening the first table row, because the cell that follows depends on the texts
    // and the language.
    const QByteArray head = lines({"<HTML>", "<HEAD>", "<TITLE>TALLYRA VERSION 1.2.0  -  Global schedule</TITLE>",
                                   "<SCRIPT LANGUAGE=JAVASCRIPT>", "<!--", "self.focus();", "// -->", "</SCRIPT>",
                                   "</HEAD>", "<BODY BGCOLOR=#FFFFFF>",
                                   "<TABLE Width=100% CellSpacing=0 CellPadding=4 Border=1>", "\t<TR>"});
    auto dayHeadings = [](const char* employee, const char* friday, const char* saturday) {
        // The constData() pointers refer to temporaries that live until the end of this statement.
        // That is long enough only because lines() copies them within it; stored in variables
        // first, they would dangle.
        return lines({"\t<TR>",
                      (QByteArray("\t\t<TD Align=Center><font size=-2><B><BR>") + employee + "</B></font></TD>").constData(),
                      (QByteArray("\t\t<TD Align=Center><font size=-3><B>") + friday + "<BR> 5</B></font></TD>").constData(),
                      (QByteArray("\t\t<TD Align=Center><font size=-3><B>") + saturday + "<BR> 6</B></font></TD>").constData(),
                      "\t</TR>"});
    };
    build(true);
    // The whole English page is compared byte for byte. Colspan is 3 for the employee and two
    // days. The headings of a block share one table row, the second block's three being parted by
    // line breaks, and the column headings are repeated under each block. A heading such as " Fr
    // 5" is split before its number, and an empty cell becomes a non-breaking space.
    const QByteArray english =
        head +
        lines({"\t\t<TD Colspan=3><B> &nbsp; Schedule name: &nbsp;Global schedule</B>", "\t\t<BR>",
               "\t\t<B> &nbsp; Categories: &nbsp;Vacation</B>", "\t\t<BR>",
               "\t\t<B> &nbsp; Period covered: &nbsp;From Fri 05-Mar-2027</B>", "\t\t<BR>",
               "\t\t<B> &nbsp; Schedule date: &nbsp;16-Dec-2026</B></TD>", "\t</TR>", "\t<TR>",
               "\t\t<TD Colspan=3><font size=-2><B>ORGANIZATION (DIVISION):  Acme</B></font>", "\t</TR>"}) +
        dayHeadings("EMPLOYEE", "Fr", "Sa") +
        lines({"\t<TR>", "\t\t<TD Align=Center><font size=-3>Doe, Ann</font></TD>",
               "\t\t<TD Align=Center><font size=-3>X</font></TD>", "\t\t<TD Align=Center><font size=-3>&nbsp;</font></TD>",
               "\t</TR>", "\t<TR>", "\t\t<TD Colspan=3><font size=-2><B>ORGANIZATION (DIVISION):  Acme</B></font>",
               "\t\t<BR>", "\t\t<font size=-2><B>DEPARTMENT:  Sales</B></font>", "\t\t<BR>",
               "\t\t<font size=-2><B>GROUP:  Counter</B></font>", "\t</TR>"}) +
        dayHeadings("EMPLOYEE", "Fr", "Sa") +
        lines({"\t<TR>", "\t\t<TD Align=Center><font size=-3>Roe, Bo</font></TD>",
               "\t\t<TD Align=Center><font size=-3>&nbsp;</font></TD>", "\t\t<TD Align=Center><font size=-3>O</font></TD>",
               "\t</TR>", "</TABLE>", "<H4>",
               "<B><FONT COLOR = Blue>X</FONT></B><FONT COLOR = Black> = Whole day</FONT>", "<BR>",
               "<B><FONT COLOR = Blue>O</FONT></B><FONT COLOR = Black> = Part of the day</FONT>", "</H4>", "</HTML>"});
    EXPECT_EQ(page(true), english);

    // For French only the parts that differ are checked, as the layout is settled by the
    // comparison above.
    build(false);
    const QByteArray french = page(false, "Horaire global");
    EXPECT_TRUE(french.contains("<TITLE>TALLYRA VERSION 1.2.0  -  Horaire global</TITLE>\r\n"));
    EXPECT_TRUE(french.contains("\t\t<B> &nbsp; Cat&eacute;gorie(s): &nbsp;Vacation</B>\r\n"));
    EXPECT_TRUE(french.contains("\t\t<B> &nbsp; Date de l'horaire: &nbsp;16-Dec-2026</B></TD>\r\n"));
    EXPECT_TRUE(french.contains("<font size=-2><B>D&Eacute;PARTEMENT:  Sales</B></font>\r\n"));
    EXPECT_TRUE(french.contains(dayHeadings("EMPLOY&Eacute;(E)", "Ve", "Sa")));
    // Accents in the legend are single code page bytes, while the labels and headings above use
    // named entities. The literal is split after the escape because a hex escape takes in as many
    // hex digits as follow, and the next letter, e, is one.
    EXPECT_TRUE(french.contains("<FONT COLOR = Black> = Journ\xE9" "e enti\xE8" "re</FONT>\r\n"));
    EXPECT_TRUE(french.contains("<FONT COLOR = Black> = Une partie de la journ\xE9" "e</FONT>\r\n"));
    EXPECT_FALSE(french.contains("</BODY>"));
}

TEST_F(SchedulePageTest, TextsAreEscapedAndAccentsTakeTheirFormByPlace) {
    // The name holds two letters that the code page has, a long dash given as its three UTF-8
    // bytes, and an Omega that the code page lacks. The title and the unit name mix accents with
    // characters that HTML reserves.
    build(true, "Léo <Bo> & Co, Zoë\xE2\x80\x94Ω", "R&D <é>");
    const QByteArray p = page(true, "Été & <more>");
    // Title and headings write accents as named entities. In an employee's cell é, ë and the dash
    // are the single bytes E9, EB and 97, and Omega, U+03A9, becomes the decimal reference 937.
    // Reserved characters are escaped in all of these places, and only once.
    EXPECT_TRUE(p.contains("<TITLE>TALLYRA VERSION 1.2.0  -  &Eacute;t&eacute; &amp; &lt;more&gt;</TITLE>"));
    EXPECT_TRUE(p.contains("Schedule name: &nbsp;&Eacute;t&eacute; &amp; &lt;more&gt;</B>"));
    EXPECT_TRUE(p.contains("ORGANIZATION (DIVISION):  R&amp;D &lt;&eacute;&gt;</B>"));
    // A name keeps its letters in the code page; one it cannot hold is a reference.
    EXPECT_TRUE(p.contains("<font size=-3>L\xE9o &lt;Bo&gt; &amp; Co, Zo\xEB\x97&#937;</font>"));
}

TEST_F(SchedulePageTest, ThePageNameIsCleaned) {
    struct Case {
        const char* chosen;
        const char* name;
    };
    // Only the part after the last slash counts. A final .html is dropped in either case, the rest
    // is lowered, blanks, dots and backslashes become underscores, and .html is added. So june.htm
    // keeps its ending as part of the name, june_htm.html, and a choice with nothing before .html
    // gives an empty name.
    const Case cases[] = {
        {"/home/u/Schedule/June schedule.html", "june_schedule.html"},
        {"/home/u/Schedule/June schedule", "june_schedule.html"},
        {"/home/u/Schedule/.html", ""},
        {"/home/u/Schedule/june.htm", "june_htm.html"},
        {"/home/u/Schedule/June.HTML", "june.html"},
        {"/home/u/Schedule/a.b\\c.html", "a_b_c.html"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanPageName(c.chosen), c.name) << c.chosen;
}

TEST_F(SchedulePageTest, TheProposedNameIsOneTheUserCanKeep) {
    struct Case {
        const char* title;
        const char* scope;
        const char* proposed;
    };
    // The title is used first, then the scope if the title is blank, then the word schedule; a
    // title of dots has nothing left to keep and ends there as well. Runs of characters that
    // cannot stay shrink to one underscore, with none left at the end: " / " becomes _ and the
    // closing bracket vanishes. The accented é is kept, and the two dates follow as year, month
    // and day.
    const Case cases[] = {
        {"Global schedule", "Vacation", "global_schedule_2027-03-01_2027-03-05.html"},
        {"Ventes / Québec (Est)", "", "ventes_québec_est_2027-03-01_2027-03-05.html"},
        {"  ", "Vacation, Sick day", "vacation_sick_day_2027-03-01_2027-03-05.html"},
        {"", "", "schedule_2027-03-01_2027-03-05.html"},
        {"...", "", "schedule_2027-03-01_2027-03-05.html"},
    };
    const qint32 start = dayNumber(QDate(2027, 3, 1)), end = dayNumber(QDate(2027, 3, 5));
    for (const Case& c : cases) {
        // The literals are UTF-8, so they are converted explicitly to keep the é whole.
        const QString proposed = ProposedPageName(QString::fromUtf8(c.title), QString::fromUtf8(c.scope), start, end);
        EXPECT_EQ(proposed, QString::fromUtf8(c.proposed)) << c.title;
        // Kept as it stands, it is the name the page is saved under.
        EXPECT_EQ(CleanPageName("/home/u/Schedule/" + proposed), proposed) << c.title;
    }
}

} // namespace
