// The year-to-date statistics and the year-to-date time-bank statistics on
// the list report frame: the category rows and their figures, the category
// lists by scope, the time-banked row, the time-bank figures, the scopes,
// hidden time-bank categories, failed reads, the French total row in the
// outputs and the mailing, with today fixed, on both engines.
#include "ListReportFixture.h"
#include "support/PdfWords.h"

#include "core/EmployeesListCache.h"
#include "reports/CategoryChoice.h"
#include "reports/ListFamilies.h"
#include "reports/ReportHtmlPage.h"
#include "reports/ReportTextExport.h"
#include "reports/YearToDate.h"
#include "db/ServerEngine.h"

#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace {

// SetUp lays out categories and department links; a test then adds entitlements and attendance,
// queues the answers to the pickers, builds a report window and compares its grid as plain strings
// from rowsBySection. Tests that need one way of reading call RunListReport themselves, and
// categoriesOf goes below the grid to the figures object.
class YtdReportsTest : public ListReportTest {
protected:
    void SetUp() override {
        ListReportTest::SetUp();
        // A skip in the base class only leaves the base's own SetUp, so this one has to stop by
        // itself before it touches the database.
        if (IsSkipped()) return;
        // Mid-year leaves room for records some days before and after today inside the fiscal
        // year.
        clock.moment = QDateTime(QDate(2026, 6, 15), QTime(9, 0));
        // A day number, so tests write today + 1 or today - 3. It stays at 15 June when a test
        // moves the clock, and so do the records dated from it.
        today = day2026(6, 15);
        // The fixture's own two categories stay out of these reports' lists.
        db.Execute("UPDATE Categories SET Active = 0 WHERE RecordID IN (?, ?)", {vacation, secret});
        // The three flags are monitored, public and restricted, in that order.
        holiday = regular("Holidays", "Congés", 1, 1, 0);
        doctor = regular("Doctor", "Médecin", 1, 1, 0);
        training = regular("Training", "Formation", 0, 0, 0);
        unused = regular("Unused", "Inutilisée", 0, 0, 0);
        // Restricted is what makes a category hidden: it is listed only when hidden ones are
        // included.
        hidden = regular("Hush", "Chut", 0, 1, 1);
        // Public but inactive, so it must stay out of the lists even when its id is chosen.
        retired = regular("Retired", "Retirée", 0, 1, 0, 0);
        // The reports find the time-bank categories by system name. The display names differ from
        // it, so a heading shows which of the two was read.
        accumulated = bank("Time accumulated", "Banked", "Accumulé");
        claimed = bank("Time claimed", "Claimed", "Réclamé");
        paid = bank("Time paid", "Paid", "Payé");
        borrowed = bank("Time borrowed", "Borrowed", "Emprunté");
        for (qint32 c : {holiday, doctor, training}) link(c, sales, 1);
        // A link row with IsUsed 0 exists but does not count: Unused must not appear for people of
        // the sales department.
        link(unused, sales, 0);
        link(training, ops, 1);
    }

    qint32 regular(const QString& english, const QString& french, int monitored, int isPublic, int restricted,
                   int active = 1) {
        return qint32(insertRow(db, "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", english},
                                                   {"CategoryFrenchName", french}, {"RequiresMonitoring", monitored},
                                                   {"IsPublic", isPublic}, {"Restricted", restricted},
                                                   {"TimeBankRelated", 0}, {"Active", active}, {"SystemName", ""}}));
    }
    // Time-bank categories are public and active but never monitored here; TimeBankRelated keeps
    // them out of the regular category rows.
    qint32 bank(const QString& systemName, const QString& english, const QString& french, int restricted = 0) {
        return qint32(insertRow(db, "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", english},
                                                   {"CategoryFrenchName", french}, {"SystemName", systemName},
                                                   {"RequiresMonitoring", 0}, {"IsPublic", 1},
                                                   {"Restricted", restricted}, {"TimeBankRelated", 1}, {"Active", 1}}));
    }
    void link(qint32 category, qint32 department, int used) {
        insertRow(db, "CategoriesDepartments",
                  {{"FiscalYear", year}, {"CategoryID", category}, {"DepartmentID", department}, {"IsUsed", used}});
    }
    void entitle(qint32 who, qint32 category, double annual, double carried, int active = 1) {
        insertRow(db, "Entitlements", {{"FiscalYear", year}, {"EmployeeID", who}, {"CategoryID", category},
                                       {"AnnualEntitlement", annual}, {"CarriedOver", carried}, {"Active", active}});
    }
    // With a day length above 0 the figures read as days and hours, with 0 as plain hours: 12.5
    // hours are "1 days 05:00" at 7.5 and "12:30" at 0.
    void hours(qint32 who, double daily) {
        db.Execute("UPDATE Employees SET HoursWorkedDaily = ? WHERE RecordID = ?", {daily, who});
    }
    // The category picker ticks these entries (the hidden mark included); none: Cancel.
    void answerCategories(const QStringList& names) {
        // Call this before the report is started, in the order in which the dialogs will open: the
        // handler casts the dialog it gets to the category picker without checking. The names are
        // captured by value because the handler runs after this function has returned.
        prompter.answerModal([names](QDialog& d) {
            auto& picker = static_cast<frmSelectReportCriteria&>(d);
            for (int i = 0; i < picker.lstMultipleSelection->count(); ++i) {
                QListWidgetItem* item = picker.lstMultipleSelection->item(i);
                if (names.contains(item->text())) item->setCheckState(Qt::Checked);
            }
            if (names.isEmpty()) return int(QDialog::Rejected);
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
    }
    // These are the English names, so the picker must be in English when it opens.
    void answerAllRegular() { answerCategories({"Holidays", "Doctor", "Training", "Unused"}); }

    // Per section: the employee, then each detail row's visible cells and the total row.
    static QStringList rowsBySection(const ReportGrid& g, int visible) {
        QStringList out;
        // Row 0 holds the column headings.
        for (int r = 1; r < g.rowCount(); ++r) {
            // The employee's name stands in the row just above the e-mail row, hence r - 1; the "#
            // " marks where a section begins.
            if (g.kind(r) == RowKind::EMail) out << "# " + headingName(g.text(r - 1, 0));
            if (g.kind(r) == RowKind::Detail) out << g.cells(r).mid(0, visible).join(" | ");
            if (g.kind(r) == RowKind::Total) out << g.text(r, 0) + " " + g.text(r, 1);
        }
        return out;
    }

    // The categories that the statistics list for `who`, read directly.
    QStringList categoriesOf(ListScope scope, qint32 member, const EmployeeSlot& who, bool includeHidden,
                             bool* flag = nullptr) {
        // The scope's enum value picks the word, so the order here must follow ListScope.
        static const char* words[] = {"GLOBAL", "ORGANIZATION", "DEPARTMENT", "GROUP", "EMPLOYEE"};
        auto w = window(QString("YTD STATS ") + words[int(scope)], member);
        EXPECT_TRUE(w->ReportPreparation());
        // Set after the preparation and before the read, so that the read works with the caller's
        // answer about hidden categories.
        w->mblnIncludeHiddenCatg = includeHidden;
        const std::vector<EmployeeSlot> people{who};
        ResumeNext err;
        const FigureInputs in{*w, people, scope, *w, *w, true, RecordReading::WholeScope};
        auto figures = YtdStatisticsFigures::Read(in, err);
        EXPECT_TRUE(figures) << err.Text().toStdString();
        std::vector<YtdCategory> got;
        // ASSERT macros cannot be used in a function that returns a value, so a failed read is
        // recorded by the EXPECT above and the rest is skipped by hand.
        if (figures) {
            EXPECT_TRUE(figures->CategoriesOf(who, got, err));
        }
        // Taken after CategoriesOf, so that the flag reflects the reading and the listing alike.
        if (flag) *flag = w->mblnHiddenCatgFound;
        QStringList names;
        for (const YtdCategory& c : got) names << c.name;
        return names;
    }
    // Only the two ids are filled in; a department of 0 stands for an employee without one.
    EmployeeSlot slot(qint32 who, qint32 department) {
        EmployeeSlot s;
        s.employeeId = who;
        s.departmentId = department;
        return s;
    }
    // Stores the answer as if the picker had been used, without a dialog. The text of each item is
    // only its id, so the names in the results must come from the database.
    void chooseIds(const std::vector<qint32>& ids) {
        std::vector<pickers::ListItem> items;
        for (qint32 id : ids) items.push_back({QString::number(id), id, false});
        pickers::WriteCategoryAnswer(items);
    }

    qint32 today = 0;
    qint32 holiday = 0, doctor = 0, training = 0, unused = 0, hidden = 0, retired = 0;
    qint32 accumulated = 0, claimed = 0, paid = 0, borrowed = 0;
};

// ---- the category rows --------------------------------------------------

TEST_P(YtdReportsTest, CategoryCellsFollowMonitoringEntitlementAndTheDayLength) {
    // English is -1 and French 0, as in gblnEnglish. The cells hold the seven visible columns
    // only; the other nine are checked apart.
    struct Case {
        int english;
        YtdCategory c;
        float dailyHours;
        const char* cells;
    };
    // The last four numbers of a category are entitlement, carried over, taken and booked. In the
    // first case 80 + 4 = 84, and less 10 and 6 it leaves 68. With a 7.5-hour day, 75 - 12.5 =
    // 62.5 hours are 8 days (60 hours) and 02:30.
    const Case cases[] = {
        {-1, {1, "Holidays", 1, 0, 1, 80, 4, 10, 6}, 0, "Holidays | 80:00 | 04:00 | 84:00 | 10:00 | 06:00 | 68:00"},
        // Monitored without an entitlement: the carried-over balance still counts.
        {-1, {1, "Doctor", 1, 0, 1, 0, 4, 7.5f, 0}, 0,
         "Doctor | Not specified | 04:00 | 04:00 | 07:30 | 00:00 | -(03:30)"},
        {-1, {1, "Doctor", 1, 0, 1, 0, 0, 2, 1}, 0, "Doctor | Not specified | 00:00 | 00:00 | 02:00 | 01:00 | -(03:00)"},
        // Not monitored: zeros but for the real sums.
        {-1, {1, "Training", 0, 0, 0, 0, 0, 3, 2}, 0, "Training | 00:00 | 00:00 | 00:00 | 03:00 | 02:00 | 00:00"},
        {-1, {1, "Holidays", 1, 0, 1, 75, 0, 12.5f, 0}, 7.5f,
         "Holidays | 10 days 00:00 | 0 days 00:00 | 10 days 00:00 | 1 days 05:00 | 0 days 00:00 | 8 days 02:30"},
        {0, {1, "Congés", 1, 0, 1, 0, -2, 0, 0}, 7.5f,
         "Congés | Non spécifié | -(0 jours 02:00) | -(0 jours 02:00) | 0 jours 00:00 | 0 jours 00:00 | "
         "-(0 jours 02:00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        gblnEnglish = qint16(c.english);
        EmployeeSlot e;
        e.dailyHours = c.dailyHours;
        e.canViewComments = 1;
        const QStringList cells = YtdCategoryCells(c.c, e);
        // The slices below count on 16 cells: seven visible ones, five empty ones and four marks.
        ASSERT_EQ(cells.size(), 16);
        EXPECT_EQ(cells.mid(0, 7).join(" | "), c.cells);
        EXPECT_EQ(cells.mid(7), (QStringList{"", "", "", "", "", "0", "0", "1", "0"}));
    }
    // Each computed figure is rounded to single precision once.
    EmployeeSlot e;
    // The single nearest to 0.1 + 0.2 is not their exact sum, so a tiny remainder may be left once
    // 0.1 and 0.2 are taken off. It must still read as 00:00, without the brackets of a negative
    // figure.
    const YtdCategory tiny{1, "x", 1, 0, 1, 0.1f, 0.2f, 0.1f, 0.2f};
    EXPECT_EQ(YtdCategoryCells(tiny, e)[6], "00:00");
}

// Martin's holidays show the rule: a record dated up to today is taken, a later one is booked, and
// both lower the balance. On 15 June that is 7.5 taken and 4 booked, 84 - 11.5 = 72.5. Moving the
// clock shifts hours between the two columns but leaves the balance alone.
TEST_P(YtdReportsTest, FiguresAreReadPerEmployeeAndCategoryWithTodayAsTheLine) {
    entitle(martin, holiday, 80, 4);
    entitle(martin, training, 50, 5);   // not monitored: never shown
    entitle(young, doctor, 0, 3);       // monitored at 0: "Not specified"
    record(martin, today, {{"CategoryID", holiday}, {"TotalDuration", 7.5}});       // taken
    record(martin, today + 1, {{"CategoryID", holiday}, {"TotalDuration", 4.0}});   // booked
    // This pending record and the cancelled one after it must not count; with them another 16
    // hours would be gone.
    record(martin, today - 3, {{"CategoryID", holiday}, {"TotalDuration", 8.0}, {"Submitted", 1}});
    record(martin, today - 4, {{"CategoryID", holiday}, {"TotalDuration", 8.0}, {"CancelledDate", today}});
    // Doctor has no entitlement for Martin, so these 1.5 hours alone make the balance -(01:30).
    record(martin, today + 9, {{"CategoryID", doctor}, {"TotalDuration", 1.5}});
    record(young, today - 10, {{"CategoryID", training}, {"TotalDuration", 3.0}});
    record(young, today - 11, {{"CategoryID", doctor}, {"TotalDuration", 2.0}});
    hours(young, 7.5);
    struct Case {
        QDate today;
        QStringList rows;
    };
    // Martin has no department, so he gets the public categories. Training is not public and is
    // missing from his rows, although it was ticked and has an entitlement.
    const Case cases[] = {
        {QDate(2026, 6, 15),
         {"# Martin, Anne", "Doctor | Not specified | 00:00 | 00:00 | 00:00 | 01:30 | -(01:30)",
          "Holidays | 80:00 | 04:00 | 84:00 | 07:30 | 04:00 | 72:30", "TOTAL TIME BANKED: 00:00"}},
        // A year that has ended: everything taken; one not begun: everything booked.
        {QDate(2027, 3, 1),
         {"# Martin, Anne", "Doctor | Not specified | 00:00 | 00:00 | 01:30 | 00:00 | -(01:30)",
          "Holidays | 80:00 | 04:00 | 84:00 | 11:30 | 00:00 | 72:30", "TOTAL TIME BANKED: 00:00"}},
        {QDate(2025, 12, 1),
         {"# Martin, Anne", "Doctor | Not specified | 00:00 | 00:00 | 00:00 | 01:30 | -(01:30)",
          "Holidays | 80:00 | 04:00 | 84:00 | 00:00 | 11:30 | 72:30", "TOTAL TIME BANKED: 00:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        // One minute before midnight, so that only the date can decide between taken and booked.
        clock.moment = QDateTime(c.today, QTime(23, 59));
        // Each report that asks for categories opens its own picker, so an answer is queued in
        // every pass.
        answerAllRegular();
        const auto w = report("YTD STATS EMPLOYEE", martin);
        ASSERT_FALSE(w->unloaded());
        EXPECT_EQ(rowsBySection(w->grid(), 7), c.rows);
    }
    // A department's links: its categories, public or not, with the days of 7.5 hours.
    clock.moment = QDateTime(QDate(2026, 6, 15), QTime(9, 0));
    answerAllRegular();
    // Young belongs to sales, whose links bring in Training although it is not public. His Doctor
    // balance is the 3 hours carried over less the 2 taken, 1 hour; his Training hours appear as
    // taken but leave the balance at zero.
    const auto w = report("YTD STATS EMPLOYEE", young);
    EXPECT_EQ(rowsBySection(w->grid(), 7),
              (QStringList{"# Young, Ian",
                           "Doctor | Not specified | 0 days 03:00 | 0 days 03:00 | 0 days 02:00 | 0 days 00:00 | "
                           "0 days 01:00",
                           "Holidays | Not specified | 0 days 00:00 | 0 days 00:00 | 0 days 00:00 | 0 days 00:00 | "
                           "0 days 00:00",
                           "Training | 0 days 00:00 | 0 days 00:00 | 0 days 00:00 | 0 days 03:00 | 0 days 00:00 | "
                           "0 days 00:00",
                           "TOTAL TIME BANKED: 0 days 00:00"}));
}

// A category named with a TAB or a line break keeps its figures under their
// own headings, in the window and the text file; the time-bank heading
// named so stays one column.
TEST_P(YtdReportsTest, ATabOrLineBreakInACategoryNameMovesNoFigure) {
    // 80 + 4 - 10 = 74 in every pass: the records stay the same and only the names change.
    entitle(martin, holiday, 80, 4);
    record(martin, today, {{"CategoryID", holiday}, {"TotalDuration", 10.0}});
    record(martin, today, {{"CategoryID", accumulated}, {"TotalDuration", 6.0}});
    // A tab would split a cell in the grid or the text file, a line break would split a row, and
    // the third name holds another control character.
    const char* names[] = {"Annual\tLeave", "Annual\r\nLeave", "Annual\x1b" "Leave"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString bankName = QString(name).replace("Annual", "Banked");
        db.Execute("UPDATE Categories SET CategoryEnglishName = ? WHERE RecordID = ?", {name, holiday});
        db.Execute("UPDATE Categories SET CategoryEnglishName = ? WHERE RecordID = ?", {bankName, accumulated});
        // The picker lists the name as it is stored, so the raw name is what ticks it.
        answerCategories({name});
        const auto w = report("YTD STATS EMPLOYEE", martin);
        ASSERT_FALSE(w->unloaded());
        const ReportGrid& g = w->grid();
        // Each control character becomes one space, so a carriage return with its line feed leaves
        // two.
        const QString shown = QString(name).contains('\r') ? "Annual  Leave" : "Annual Leave";
        EXPECT_EQ(rowsBySection(g, 7), (QStringList{"# Martin, Anne",
                                                    shown + " | 80:00 | 04:00 | 84:00 | 10:00 | 00:00 | 74:00",
                                                    "TOTAL TIME BANKED: 06:00"}));
        for (int r = 0; r < g.rowCount(); ++r)
            if (g.kind(r) == RowKind::Detail) {
                // A name that split would push the later cells along; columns 12 and 13 would then
                // no longer hold their marks.
                ASSERT_EQ(g.cells(r).size(), ReportGrid::kColumns);
                EXPECT_EQ(g.cells(r).mid(12, 2), (QStringList{"0", "0"}));  // print mark, restricted
            }
        const QString text = QString::fromUtf8(reportTextExport(g, {}, true, clock.today()));
        // The text is matched with its tabs and line end, so a figure that slid under another
        // heading would fail here.
        EXPECT_TRUE(text.contains("\tMartin, Anne\t" + shown + "\t80:00\t04:00\t84:00\t10:00\t00:00\t74:00\r\n"))
            << text.toStdString();

        // The time-bank report asks for no categories, so no picker answer is queued. Its first
        // heading is the renamed category.
        const auto bank = report("YTD TIME BANK EMPLOYEE", martin);
        ASSERT_FALSE(bank->unloaded());
        EXPECT_EQ(bank->grid().cells(0).mid(0, 5), (QStringList{QString(shown).replace("Annual", "Banked"), "Claimed", "Paid", "Borrowed", "Balance"}));
        EXPECT_EQ(rowsBySection(bank->grid(), 5),
                  (QStringList{"# Martin, Anne", "06:00 | 00:00 | 00:00 | 00:00 | 06:00"}));
    }
}

TEST_P(YtdReportsTest, CategoryListsFollowTheScopeTheChoiceAndTheHiddenRule) {
    // Retired and the time-bank category are chosen too, yet no case lists them: one is inactive,
    // the other does not belong among the regular rows.
    chooseIds({holiday, doctor, training, unused, hidden, retired, accumulated});
    struct Case {
        const char* what;
        ListScope scope;
        qint32 member;
        EmployeeSlot who;
        bool includeHidden;
        QStringList names;
        bool flag;
    };
    // In the organization and global scopes the employee's own department decides, in the
    // department and group scopes the unit's. That is why Able gets Training in the department
    // case although his slot has no department. The flag is raised only where Hush is really
    // listed: including hidden categories does not raise it for Able, since Hush has no link to
    // ops.
    const Case cases[] = {
        {"no department: the public ones", ListScope::Global, 0, slot(martin, 0), false, {"Doctor", "Holidays"}, false},
        {"his department's links", ListScope::Global, 0, slot(young, sales), false,
         {"Doctor", "Holidays", "Training"}, false},
        {"hidden while included", ListScope::Organization, zeta, slot(martin, 0), true,
         {"Doctor", "Holidays", "Hush"}, true},
        {"the other department", ListScope::Organization, alpha, slot(able, ops), true, {"Training"}, false},
        {"the department scope's links", ListScope::Department, ops, slot(able, 0), true, {"Training"}, false},
        {"the group's department", ListScope::Group, teamB, slot(doe1, 0), false,
         {"Doctor", "Holidays", "Training"}, false},
        {"the employee's own department", ListScope::Employee, young, slot(young, sales), false,
         {"Doctor", "Holidays", "Training"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool flag = false;
        EXPECT_EQ(categoriesOf(c.scope, c.member, c.who, c.includeHidden, &flag), c.names);
        EXPECT_EQ(flag, c.flag);
    }
    // Only the chosen ones, in the French name order.
    chooseIds({holiday, training});
    // French is switched on before the window is made, so both the names and their order come from
    // the French column.
    gblnEnglish = 0;
    auto w = window("YTD STATS EMPLOYEE", young);
    ASSERT_TRUE(w->ReportPreparation());
    const std::vector<EmployeeSlot> people{slot(young, sales)};
    ResumeNext err;
    auto figures = YtdStatisticsFigures::Read({*w, people, ListScope::Employee, *w, *w, false,
                                               RecordReading::WholeScope},
                                              err);
    ASSERT_TRUE(figures);
    std::vector<YtdCategory> got;
    ASSERT_TRUE(figures->CategoriesOf(people[0], got, err));
    // The two elements are read by index below, so a wrong count must stop the test first.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "Congés");
    EXPECT_EQ(got[1].name, "Formation");
}

// Martin's inactive 10 was entered first and must be passed over; of his active 70 and 90 the
// earlier one counts. Young's rows are both active, so his first, 30, counts.
TEST_P(YtdReportsTest, OfTwoEntitlementRowsTheActiveOneIsRead) {
    entitle(martin, holiday, 10, 0, 0);
    entitle(martin, holiday, 70, 1, 1);
    entitle(martin, holiday, 90, 2, 1);
    entitle(young, holiday, 30, 0, 1);
    entitle(young, holiday, 40, 0, 1);
    // The two ways of reading must settle on the same row. RunListReport is called directly
    // because it takes the way of reading as an argument.
    for (const RecordReading reading : {RecordReading::WholeScope, RecordReading::PerEmployee}) {
        answerCategories({"Holidays"});
        auto w = window("YTD STATS GLOBAL");
        RunListReport(*w, YearToDateStatistics(), ListScope::Global, reading);
        // Three columns are enough: the name, the entitlement and the carried-over hours.
        const QStringList rows = rowsBySection(w->grid(), 3);
        EXPECT_TRUE(rows.contains("Holidays | 70:00 | 01:00")) << rows.join("\n").toStdString();
        EXPECT_TRUE(rows.contains("Holidays | 30:00 | 00:00"));
    }
}

// Future and pending records count, cancelled ones do not: Martin has 10 + 2.5 = 12.5 hours, at
// 7.5 a day 1 day 05:00. With the cancelled -6 he would have 6.5.
TEST_P(YtdReportsTest, TheTimeBankedRowCountsEveryLiveTimeBankRecord) {
    record(martin, today + 40, {{"CategoryID", accumulated}, {"TotalDuration", 10.0}});                  // future
    record(martin, today, {{"CategoryID", accumulated}, {"TotalDuration", 2.5}, {"Submitted", 1}});       // pending
    record(martin, today, {{"CategoryID", claimed}, {"TotalDuration", -6.0}, {"CancelledDate", today}});  // cancelled
    record(able, today, {{"CategoryID", claimed}, {"TotalDuration", -3.25}});
    record(young, today, {{"CategoryID", accumulated}, {"TotalDuration", 12.5}});
    hours(martin, 7.5);
    hours(able, 7.5);
    // The program's general day length, set to a value no employee has. Young has no length of his
    // own and must show 12:30, not the 2 days that 6.25 would give; the check in the loop also
    // wants the global unchanged after the report.
    gsngHoursWorkedDaily = 6.25f;
    for (const int english : {-1, 0}) {
        gblnEnglish = qint16(english);
        answerCategories({english ? "Holidays" : "Congés"});
        const auto w = report("YTD STATS GLOBAL");
        ASSERT_FALSE(w->unloaded());
        const QStringList rows = rowsBySection(w->grid(), 7);
        const QString label = english ? "TOTAL TIME BANKED: " : "TEMPS EN BANQUE: ";
        const QString days = english ? " days " : " jours ";
        // Looks from the employee's heading down for the first total row. An absent employee gives
        // index -1, the loop does not run, and the empty text fails the comparison.
        auto bankedOf = [&rows, &label](const QString& employee) {
            for (int i = int(rows.indexOf("# " + employee)); i >= 0 && i < rows.size(); ++i)
                if (rows[i].startsWith(label)) return rows[i];
            return QString();
        };
        EXPECT_EQ(bankedOf("Able, Eve"), label + "-(0" + days + "03:15)");
        EXPECT_EQ(bankedOf("Martin, Anne"), label + "1" + days + "05:00");
        EXPECT_EQ(bankedOf("Young, Ian"), label + "12:30");
        EXPECT_EQ(bankedOf("Zorro, Cid"), label + "00:00");
        EXPECT_FLOAT_EQ(gsngHoursWorkedDaily, 6.25f);
        // The row: 275 twips, not merged, its figure in column 1, a total by kind.
        const ReportGrid& g = w->grid();
        // The last total is the last row but one, since one more row closes the grid.
        const int last = g.rowCount() - 2;
        EXPECT_EQ(g.kind(last), RowKind::Total);
        EXPECT_EQ(g.height(last), ReportGrid::kTotalHeight);
        EXPECT_FALSE(g.merged(last));
        EXPECT_EQ(g.text(last, 2), "");
    }
}

// ---- the time-bank statistics ------------------------------------------

TEST_P(YtdReportsTest, TimeBankCellsReverseTheTakingsAndComputeTheBalance) {
    // The four stored sums are accumulated, claimed, paid and borrowed, with the signs they have
    // in the records.
    struct Case {
        int english;
        std::array<float, 4> stored;
        float dailyHours;
        const char* cells;
    };
    // Takings are stored as negatives and shown reversed, while the balance is the plain sum of
    // the four. So 10 and -4 show as 10:00 and 04:00 with 6 left, and a claim stored as +3 shows
    // as -(03:00) and raises the balance to 13. Reversing a zero must still give a plain 00:00.
    const Case cases[] = {
        {-1, {10, -4, 0, 0}, 0, "10:00 | 04:00 | 00:00 | 00:00 | 06:00"},
        {-1, {10, 3, 0, 0}, 0, "10:00 | -(03:00) | 00:00 | 00:00 | 13:00"},
        {-1, {0, 0, 0, 0}, 0, "00:00 | 00:00 | 00:00 | 00:00 | 00:00"},
        {-1, {0, 0, 0, 0}, 7.5f, "0 days 00:00 | 0 days 00:00 | 0 days 00:00 | 0 days 00:00 | 0 days 00:00"},
        {-1, {20, 0, 0, 0}, 7.5f, "2 days 05:00 | 0 days 00:00 | 0 days 00:00 | 0 days 00:00 | 2 days 05:00"},
        {-1, {4, -6, 0, 0}, 7.5f, "0 days 04:00 | 0 days 06:00 | 0 days 00:00 | 0 days 00:00 | -(0 days 02:00)"},
        {-1, {2, -5, -1, -0.5f}, 0, "02:00 | 05:00 | 01:00 | 00:30 | -(04:30)"},
        {0, {0, -4, 0, 0}, 7.5f, "0 jours 00:00 | 0 jours 04:00 | 0 jours 00:00 | 0 jours 00:00 | -(0 jours 04:00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        gblnEnglish = qint16(c.english);
        EXPECT_EQ(YtdTimeBankCells(c.stored, c.dailyHours).join(" | "), c.cells);
    }
}

TEST_P(YtdReportsTest, TimeBankReportReadsTheYearsCategoriesBySystemName) {
    // Neither a future date nor, in the next line, a pending mark keeps a record out of the time
    // bank; only the cancelled -8 is dropped, so 4 hours are claimed.
    record(martin, today + 30, {{"CategoryID", accumulated}, {"TotalDuration", 10.0}});
    record(martin, today, {{"CategoryID", claimed}, {"TotalDuration", -4.0}, {"Submitted", 1}});
    record(martin, today, {{"CategoryID", claimed}, {"TotalDuration", -8.0}, {"CancelledDate", today}});
    // "Time paid" twice: the later row wins; its records count.
    const qint32 paidAgain = bank("Time paid", "Paid again", "Payé encore");
    // This hour sits on the earlier "Time paid" category and is left out: Paid shows 02:00, not
    // 03:00.
    record(martin, today, {{"CategoryID", paid}, {"TotalDuration", -1.0}});
    record(martin, today, {{"CategoryID", paidAgain}, {"TotalDuration", -2.0}});
    // No "Time borrowed": an empty heading and zeros.
    db.Execute("UPDATE Categories SET SystemName = ? WHERE RecordID = ?", {"time borrowed", borrowed});
    record(martin, today, {{"CategoryID", borrowed}, {"TotalDuration", -5.0}});
    const auto w = report("YTD TIME BANK EMPLOYEE", martin);
    ASSERT_FALSE(w->unloaded());
    const ReportGrid& g = w->grid();
    EXPECT_EQ(g.cells(0).mid(0, 5), (QStringList{"Banked", "Claimed", "Paid again", "", "Balance"}));
    EXPECT_EQ(rowsBySection(g, 5), (QStringList{"# Martin, Anne", "10:00 | 04:00 | 02:00 | 00:00 | 04:00"}));
    EXPECT_EQ(g.visibleColumns(), 5);
    EXPECT_EQ(g.span(2), 5);
    EXPECT_EQ(w->txtReportTitle->text(), "Year-to-date time bank statistics");
    EXPECT_EQ(w->lblReportSubtitle->text(), "Fiscal year:");
    EXPECT_EQ(w->txtReportSubtitle->text(), gsFiscalYear);
    // No restricted category is involved, so the flag stays down and mailing stays open.
    EXPECT_FALSE(w->mblnHiddenCatgFound);
    EXPECT_TRUE(w->cmdEMail->isEnabled());
}

// ---- scopes -------------------------------------------------------------

TEST_P(YtdReportsTest, ScopesListTheirEmployeesHeadingsAndTexts) {
    gsFiscalYear = "2026";
    struct Case {
        const char* command;
        qint32 member;
        QStringList label;  // English, French
        QString scope;
        QStringList headings;  // the first section's heading rows
        int employees;
    };
    const QString all = "All organizations, departments, groups and employees";
    // The headings depend on the scope and on the family. For an employee without department and
    // group the statistics print both headings empty, while the time-bank report leaves them out.
    // The idle group has no one: no headings and an empty scope text.
    const Case cases[] = {
        {"YTD STATS GLOBAL", 0, {"Scope of the report:", "Portée du rapport:"}, all,
         {"ORGANIZATION (DIVISION):  Alpha", "DEPARTMENT:  Ops", "EMPLOYEE:  Able, Eve"}, 8},
        {"YTD STATS ORGANIZATION", zeta, {"Organization (division):", "Organisation (division):"}, "Zeta",
         {"ORGANIZATION (DIVISION):  Zeta", "EMPLOYEE:  Martin, Anne"}, 7},
        {"YTD STATS DEPARTMENT", sales, {"Department:", "Département:"}, "Sales",
         {"ORGANIZATION (DIVISION):  Zeta", "DEPARTMENT:  Sales", "EMPLOYEE:  Young, Ian"}, 6},
        {"YTD STATS GROUP", teamB, {"Group:", "Groupe:"}, "Team B",
         {"ORGANIZATION (DIVISION):  Zeta", "DEPARTMENT:  Sales", "GROUP:  Team B", "EMPLOYEE:  Doe, Dan"}, 5},
        {"YTD STATS EMPLOYEE", martin, {"Employee:", "Employé(e):"}, "Martin, Anne",
         {"ORGANIZATION (DIVISION):  Zeta", "DEPARTMENT:  ", "GROUP:  ", "EMPLOYEE:  Martin, Anne"}, 1},
        {"YTD STATS GROUP", idle, {"Group:", "Groupe:"}, "", {}, 0},
        {"YTD TIME BANK GLOBAL", 0, {"Scope of the report:", "Portée du rapport:"}, all,
         {"ORGANIZATION (DIVISION):  Alpha", "DEPARTMENT:  Ops", "EMPLOYEE:  Able, Eve"}, 8},
        {"YTD TIME BANK ORGANIZATION", zeta, {"Organization (Division):", "Organisation (division):"}, "Zeta",
         {"ORGANIZATION (DIVISION):  Zeta", "EMPLOYEE:  Martin, Anne"}, 7},
        {"YTD TIME BANK DEPARTMENT", sales, {"Department:", "Département:"}, "Sales",
         {"ORGANIZATION (DIVISION):  Zeta", "DEPARTMENT:  Sales", "EMPLOYEE:  Young, Ian"}, 6},
        {"YTD TIME BANK EMPLOYEE", martin, {"Employee:", "Employé(e):"}, "Martin, Anne",
         {"ORGANIZATION (DIVISION):  Zeta", "EMPLOYEE:  Martin, Anne"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const bool stats = QString(c.command).startsWith("YTD STATS");
        for (const int english : {-1, 0}) {
            gblnEnglish = qint16(english);
            // Emptied in every pass, so the list of dialogs checked below belongs to one report.
            prompter.modalForms.clear();
            // The picker shows names in the current language, so the tick has to use that language
            // too.
            if (stats) answerCategories({english ? "Holidays" : "Congés"});
            const auto w = report(c.command, c.member);
            ASSERT_FALSE(w->unloaded());
            EXPECT_EQ(w->lblReportScope->text(), c.label[english ? 0 : 1]);
            if (!english) continue;
            EXPECT_EQ(w->txtReportScope->text(), c.scope);
            EXPECT_EQ(w->mlEmployeesInReport, c.employees);
            QStringList headings;
            const ReportGrid& g = w->grid();
            // The first section's headings begin at row 2 and end at the first row of another
            // kind.
            for (int r = 2; r < g.rowCount() && g.kind(r) == RowKind::Heading; ++r) headings << g.text(r, 0);
            EXPECT_EQ(headings, c.headings);
            // Only the empty report has a fixed size, two rows; with employees listed this
            // comparison asks nothing.
            EXPECT_EQ(g.rowCount(), c.employees == 0 ? 2 : g.rowCount());
            // The statistics open the category picker and nothing else; the time-bank report opens
            // no dialog.
            EXPECT_EQ(QStringList(prompter.modalForms.begin(), prompter.modalForms.end()),
                      stats ? QStringList{"frmSelectReportCriteria"} : QStringList{});
        }
    }
    // The department scope by group name (no group first); the group of a
    // department scope shown only where there is one.
    gblnEnglish = -1;
    answerCategories({"Holidays"});
    const auto dept = report("YTD STATS DEPARTMENT", sales);
    // Ian is in the department but in no group, and people without a group come first.
    EXPECT_EQ(sections(dept->grid()).first(), "Young, Ian <ian@example.org>");
    EXPECT_EQ(dept->mlEmployeesWithEMail, 4);
}

// No unit is passed to the reports here, so every scope but the global one first asks for it.
// Leaving a picker must close the window silently.
TEST_P(YtdReportsTest, AnUnansweredPickerClosesTheWindowWithoutAWord) {
    struct Case {
        const char* command;
        bool scopeChosen;  // the scope picker answered, then the category picker left
        int pickers;
    };
    const Case cases[] = {
        {"YTD STATS GLOBAL", false, 1},
        {"YTD STATS ORGANIZATION", true, 2},
        {"YTD STATS DEPARTMENT", false, 1},  // no category picker after a cancelled scope
        {"YTD TIME BANK GROUP", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        prompter.modalForms.clear();
        prompter.messages.clear();
        // Answers are used in the order they are queued, so the scope's answer goes in before the
        // refusal that the category picker gets.
        if (c.scopeChosen) answerCriteria("Zeta");
        prompter.answerModal([](QDialog&) { return int(QDialog::Rejected); });
        const auto w = report(c.command);
        EXPECT_TRUE(w->unloaded());
        EXPECT_TRUE(prompter.messages.empty());
        // An answer left over would mean that a picker never opened.
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(int(prompter.modalForms.size()), c.pickers);
        // Only the row of column headings is there: nothing was built before the window closed.
        EXPECT_EQ(w->grid().rowCount(), 1);
    }
}

// ---- mendings -----------------------------------------------------------

// A hidden time-bank category bars the mail and warns only where a listed
// employee's figures count its records; one that only someone outside the
// report uses changes nothing.
TEST_P(YtdReportsTest, AHiddenTimeBankCategoryKeepsAReportFromTheMailOnlyWhereItsRecordsCount) {
    // Time claimed becomes hidden. Young has an effective record on it, Martin only a cancelled
    // one, so reports that include Young raise the flag and Martin's do not. Group team B does not
    // contain Young and stays clear, while the sales department does contain him.
    db.Execute("UPDATE Categories SET Restricted = 1 WHERE RecordID = ?", {claimed});
    record(young, today, {{"CategoryID", claimed}, {"TotalDuration", -2.0}});
    record(martin, today, {{"CategoryID", accumulated}, {"TotalDuration", 2.0}});
    record(martin, today, {{"CategoryID", claimed}, {"TotalDuration", -1.0}, {"CancelledDate", today}});
    struct Case {
        const char* command;
        qint32 member;
        bool hidden;
    };
    const Case cases[] = {
        {"YTD STATS EMPLOYEE", martin, false}, {"YTD TIME BANK EMPLOYEE", martin, false},
        {"YTD STATS EMPLOYEE", young, true},   {"YTD TIME BANK EMPLOYEE", young, true},
        {"YTD STATS GROUP", teamB, false},     {"YTD TIME BANK DEPARTMENT", sales, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.member));
        prompter.messages.clear();
        if (QString(c.command).startsWith("YTD STATS")) answerCategories({"Holidays"});
        const auto w = report(c.command, c.member);
        ASSERT_FALSE(w->unloaded());
        EXPECT_EQ(w->mblnHiddenCatgFound, c.hidden);
        EXPECT_EQ(w->cmdEMail->isEnabled(), !c.hidden);
        // A hidden category closes the mail only; printing stays possible.
        EXPECT_TRUE(w->cmdPrint->isEnabled());
        // The count is asserted before the first message is read by index.
        ASSERT_EQ(prompter.messages.size(), c.hidden ? 1u : 0u);
        if (c.hidden) {
            EXPECT_EQ(prompter.messages[0].title, "WARNING!");
        }
    }
}

// A working day of 2^-10 hours (about 0.001, held exactly by a single)
// makes 40 hours banked 40,960 days, past a 16-bit day count; sums past
// the range of a single cannot be shown and say so in their cells. Neither
// family ends the program, in either way of reading.
TEST_P(YtdReportsTest, FiguresPastTheDayCountOrTheRangeOfASingleStayInTheirCells) {
    hours(martin, 0.0009765625);
    record(martin, today, {{"CategoryID", accumulated}, {"TotalDuration", 40.0}});
    // One record is dated today and one tomorrow, so taken and booked each hold 3.0e38, which a
    // single can still hold (its largest value is about 3.4e38). Only the balance, minus 6.0e38,
    // leaves the range.
    record(martin, today, {{"CategoryID", holiday}, {"TotalDuration", 3.0e38}});
    record(martin, today + 1, {{"CategoryID", holiday}, {"TotalDuration", 3.0e38}});
    // 3.0e38 hours at 1,024 days an hour is a day count of 42 digits. The pattern asks for at
    // least 30 and does not fix them, as the digits depend on rounding.
    const QRegularExpression days("^\\d{30,} days \\d\\d:\\d\\d$");
    struct Stage {
        bool claimedPastTheRange;
        const char* banked;
        const char* bankRow;
    };
    // The stages build on each other: the second adds two claims of -3.0e38, whose sum a single
    // cannot hold, while the accumulated 40 hours stay readable. The order must therefore stay as
    // it is.
    const Stage stages[] = {
        {false, "40960 days 00:00",
         "40960 days 00:00 | 0 days 00:00 | 0 days 00:00 | 0 days 00:00 | 40960 days 00:00"},
        {true, "#Overflow", "40960 days 00:00 | #Overflow | 0 days 00:00 | 0 days 00:00 | #Overflow"},
    };
    for (const Stage& stage : stages) {
        // Added once per stage, outside the loop over the ways of reading, so that both ways see
        // the same records.
        if (stage.claimedPastTheRange)
            for (int i = 0; i < 2; ++i) record(martin, today, {{"CategoryID", claimed}, {"TotalDuration", -3.0e38}});
        for (const RecordReading reading : {RecordReading::WholeScope, RecordReading::PerEmployee}) {
            SCOPED_TRACE(std::string(stage.banked) + (reading == RecordReading::WholeScope ? " whole" : " each"));
            answerCategories({"Holidays"});
            auto stats = window("YTD STATS EMPLOYEE", martin);
            RunListReport(*stats, YearToDateStatistics(), ListScope::Employee, reading);
            ASSERT_TRUE(stats->mblnReportCompleted);
            const QStringList rows = rowsBySection(stats->grid(), 7);
            ASSERT_EQ(rows.size(), 3) << rows.join("\n").toStdString();
            const QStringList holidays = rows[1].split(" | ");
            ASSERT_EQ(holidays.size(), 7);
            EXPECT_EQ(holidays.mid(0, 4), (QStringList{"Holidays", "Not specified", "0 days 00:00", "0 days 00:00"}));
            EXPECT_TRUE(days.match(holidays[4]).hasMatch()) << holidays[4].toStdString();
            // Taken and booked hold the same amount, so their texts must be equal.
            EXPECT_EQ(holidays[5], holidays[4]);
            EXPECT_EQ(holidays[6], "#Overflow");  // nothing minus twice the largest single
            EXPECT_EQ(rows[2], QString("TOTAL TIME BANKED: ") + stage.banked);

            auto bank = window("YTD TIME BANK EMPLOYEE", martin);
            RunListReport(*bank, YearToDateTimeBank(), ListScope::Employee, reading);
            ASSERT_TRUE(bank->mblnReportCompleted);
            EXPECT_EQ(rowsBySection(bank->grid(), 5), (QStringList{"# Martin, Anne", stage.bankRow}));
        }
    }
    // The cells are made directly from an infinite sum here, to see the French word. The balance
    // takes the infinity in and shows the same word.
    gblnEnglish = 0;
    EXPECT_EQ(YtdTimeBankCells({0, std::numeric_limits<float>::infinity(), 0, 0}, 0).join(" | "),
              "00:00 | #Dépassement | 00:00 | 00:00 | #Dépassement");
}

TEST_P(YtdReportsTest, AReadThatFailsStopsTheReportWithItsError) {
    record(martin, today, {{"CategoryID", accumulated}, {"TotalDuration", 2.0}});
    for (const RecordReading reading : {RecordReading::WholeScope, RecordReading::PerEmployee})
        for (const ListFamily* family : {&YearToDateStatistics(), &YearToDateTimeBank()}) {
            SCOPED_TRACE(family->commandPrefix.toStdString());
            prompter.messages.clear();
            if (family->asksCategories) answerCategories({"Holidays"});
            auto w = window(family->commandPrefix + " EMPLOYEE", martin);
            // The preparation runs while the table is still there, so the failure can only come
            // from the report's own reads.
            ASSERT_TRUE(w->ReportPreparation());
            structureOnMain("ALTER TABLE Attendance RENAME TO AttendanceAway");
            RunListReport(*w, *family, ListScope::Employee, reading);
            // Renamed back before the checks, because an ASSERT that fails leaves the test at once
            // and the table would stay away.
            structureOnMain("ALTER TABLE AttendanceAway RENAME TO Attendance");
            EXPECT_FALSE(w->mblnReportCompleted);
            // The building mark stays up, since the report stopped before it reached its end.
            EXPECT_TRUE(w->mblnBuildingReport);
            // One message only: the failure is not reported again further on.
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].title, "UNABLE TO PROCEED:");
        }
}

// The many-row reads of the figures go through the typed read with the
// data control's one reconnect: a read that meets a lost connection runs
// once more from nothing (what the first attempt took is dropped), and one
// that fails for itself is not run again and keeps its error.
TEST_P(YtdReportsTest, ATypedFiguresReadConnectsOnceAgainAndStartsFromNothing) {
    record(martin, today, {{"CategoryID", holiday}, {"TotalDuration", 7.5}});
    record(young, today, {{"CategoryID", holiday}, {"TotalDuration", 2.0}});
    auto w = window("YTD STATS GLOBAL");
    int starts = 0;
    std::vector<std::pair<qint64, double>> rows;
    // Called at the beginning of each attempt. It has to empty the rows, or a second attempt would
    // add to what the first one had already taken.
    const auto start = [&] {
        ++starts;
        rows.clear();
    };
    const auto take = [&](const dao::TypedRow& row) { rows.emplace_back(row.whole(0), row.number(1)); };
    const QString sql = "SELECT EmployeeID, TotalDuration FROM Attendance WHERE CategoryID = ? ORDER BY EmployeeID";
    // The query sorts by employee id, and which of the two ids is lower is not assumed.
    const std::vector<std::pair<qint64, double>> expected{{std::min(martin, young), martin < young ? 7.5 : 2.0},
                                                         {std::max(martin, young), martin < young ? 2.0 : 7.5}};

    // Closing the workspace makes the first attempt meet a lost connection, hence the two starts
    // expected below.
    dao::DBEngine::Workspaces(0).Close();
    ResumeNext err;
    EXPECT_TRUE(YtdEachTypedRow(*w, err, sql, {holiday}, start, take)) << err.Text().toStdString();
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(rows, expected);

    starts = 0;
    // There is no table of this name in this test, so the statement itself fails on a working
    // connection: one start, no second attempt, and the error stays in err.
    EXPECT_FALSE(YtdEachTypedRow(*w, err, "SELECT EmployeeID FROM AttendanceAway", {}, start, take));
    EXPECT_EQ(starts, 1);
    EXPECT_NE(err.Number(), 0);
}

TEST_P(YtdReportsTest, TheFrenchTimeBankedRowIsATotalForTheExportAndThePage) {
    record(martin, today, {{"CategoryID", accumulated}, {"TotalDuration", 3.0}});
    for (const int english : {-1, 0}) {
        SCOPED_TRACE(english);
        // The language changes the row's label, so an export that knew total rows by the English
        // text would let the French one through. Both outputs must go by the row's kind.
        gblnEnglish = qint16(english);
        answerCategories({english ? "Holidays" : "Congés"});
        const auto w = report("YTD STATS EMPLOYEE", martin);
        const ReportGrid& g = w->grid();
        const QString label = english ? "TOTAL TIME BANKED:" : "TEMPS EN BANQUE:";
        const QString text = QString::fromUtf8(reportTextExport(g, {}, english == -1, clock.today()));
        // The text export leaves total rows out, while the category rows stay in.
        EXPECT_FALSE(text.contains(label)) << text.toStdString();
        EXPECT_TRUE(text.contains(english ? "Holidays" : "Congés"));
        int eMailRow = 0;
        while (g.kind(eMailRow) != RowKind::EMail) ++eMailRow;
        const QString page =
            QString::fromUtf8(reportHtmlPage(g, eMailRow, {}, english == -1, clock.today()));
        // On the page the total is kept, with its label in bold in a cell across six columns.
        EXPECT_TRUE(page.contains("<TD Colspan=6><B>" + label)) << page.toStdString();
    }
}

TEST_P(YtdReportsTest, TheFrenchTimeBankedRowPrintsAsTheSectionsTotalLine) {
    record(martin, today, {{"CategoryID", accumulated}, {"TotalDuration", 3.0}});
    gblnEnglish = 0;
    answerCategories({"Congés"});
    const auto w = report("YTD STATS EMPLOYEE", martin);
    ASSERT_TRUE(w->cmdPrint->isEnabled());
    // Queued before the click, since the print dialog opens inside it.
    prompter.answerPrintDialogWithPdf(path("ytd.pdf"));
    w->cmdPrint_Click();
    const std::vector<PdfPage> pages = PdfWords(path("ytd.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    // The PDF is searched word by word, so only the last word of the label is looked for.
    const Word* label = Find(pages[0], "BANQUE:");
    const Word* figure = Find(pages[0], "03:00");
    // Both pointers are used in the next check, so a missing word has to stop the test here.
    ASSERT_TRUE(label && figure);
    EXPECT_NEAR(label->y, figure->y, 0.5);  // one line: the label, then its figure
    EXPECT_TRUE(Find(pages[0], "Congés"));
}

// The per-employee reading gives the reference grid, and the two whole-scope readings must match
// it row by row.
TEST_P(YtdReportsTest, BothWaysOfReadingBuildTheSameGrid) {
    for (qint32 who : {martin, young, able, doe1}) {
        record(who, today - 2, {{"CategoryID", holiday}, {"TotalDuration", 7.5}});
        record(who, today + 2, {{"CategoryID", training}, {"TotalDuration", 1.25}});
        record(who, today, {{"CategoryID", accumulated}, {"TotalDuration", 3.5}});
        record(who, today, {{"CategoryID", claimed}, {"TotalDuration", -1.0}});
        entitle(who, holiday, 75, 2.5);
    }
    // One employee with a day length, so that both forms of figures are compared.
    hours(young, 7.5);
    for (const ListFamily* family : {&YearToDateStatistics(), &YearToDateTimeBank()}) {
        SCOPED_TRACE(family->commandPrefix.toStdString());
        // Per employee, the whole scope, and the whole scope three
        // employees a statement (slices that part a department).
        struct Way {
            RecordReading reading;
            int perRead;
        };
        QStringList grids[3];
        // With eight employees, three a statement makes reads of 3, 3 and 2. A 0 sets no limit of
        // the test's own.
        const Way ways[] = {{RecordReading::PerEmployee, 0}, {RecordReading::WholeScope, 0}, {RecordReading::WholeScope, 3}};
        for (size_t way = 0; way < std::size(ways); ++way) {
            if (family->asksCategories) answerAllRegular();
            setEmployeesPerRead(ways[way].perRead);
            auto w = window(family->commandPrefix + " GLOBAL");
            RunListReport(*w, *family, ListScope::Global, ways[way].reading);
            // Reset before the ASSERT, so that a failure cannot carry the small limit into later
            // tests.
            setEmployeesPerRead(0);
            ASSERT_TRUE(w->mblnReportCompleted);
            // Each line joins the dumped form of a row with its cells, so that a difference in
            // kind, height or hidden columns shows as well as one in the figures.
            for (int r = 0; r < w->grid().rowCount(); ++r)
                grids[way] << dump(w->grid())[r] + " | " + w->grid().cells(r).join("|");
        }
        EXPECT_EQ(grids[0], grids[1]);
        EXPECT_EQ(grids[0], grids[2]);
        // One total row for each of the eight employees in the statistics; the time-bank report
        // has none.
        EXPECT_EQ(grids[0].filter(QRegularExpression("^total ")).size(), family->asksCategories ? 8 : 0);
    }
}

// Another workstation moves an employee out of the unit (or deactivates
// him) and rebuilds the employee list while the report reads it: the
// employees the report listed keep their figures, read by their ids.
TEST_P(YtdReportsTest, AnEmployeeMovedOrDeactivatedWhileTheListIsReadKeepsHisFigures) {
    record(young, today - 2, {{"CategoryID", holiday}, {"TotalDuration", 7.5}});
    record(young, today, {{"CategoryID", accumulated}, {"TotalDuration", 3.5}});
    entitle(young, holiday, 75, 2.5);
    // Runs one department report and returns the rows of Young's section without its heading. With
    // no change given it yields the reference that the disturbed runs must equal.
    const auto youngsSection = [&](const ListFamily& family, const char* change) {
        // The run before may have moved or deactivated him, so he is put back, and the cached list
        // rebuilt, before each report.
        db.Execute("UPDATE Employees SET OrganizationID = ?, DepartmentID = ?, DeactivatedDate = 0 WHERE RecordID = ?",
                   {zeta, sales, young});
        employeeslist::ReloadEmployeesList(db, year);
        bool changed = false;
        setEmployeeRowHook([&](int) {
            // The hook is called for each row of the list, but the change must happen once, at the
            // first call.
            if (!change || changed) return;
            changed = true;
            const QString sql = QString::fromLatin1(change);
            // The move takes three values and the deactivation one; the text of the statement
            // tells which it is.
            db.Execute(sql, sql.contains("DepartmentID") ? QVariantList{alpha, ops, young} : QVariantList{young});
            employeeslist::ReloadEmployeesList(db, year);
        });
        if (family.asksCategories) answerAllRegular();
        auto w = window(family.commandPrefix + " DEPARTMENT", sales);
        RunListReport(*w, family, ListScope::Department, RecordReading::WholeScope);
        // The hook refers to locals of this lambda, so it must be gone before they are.
        setEmployeeRowHook({});
        // Makes sure the hook really fired; otherwise equal rows would prove nothing.
        EXPECT_EQ(changed, change != nullptr);
        EXPECT_TRUE(w->mblnReportCompleted);
        const QStringList rows = rowsBySection(w->grid(), family.asksCategories ? 7 : 5);
        const int at = rows.indexOf(QRegularExpression("^# Young, Ian"));
        // The section ends at the next employee's heading, or at the end of the rows when he is
        // the last one.
        int next = rows.indexOf(QRegularExpression("^# "), at + 1);
        if (next < 0) next = rows.size();
        return at < 0 ? QStringList() : rows.mid(at + 1, next - at - 1);
    };
    const char* const changes[] = {"UPDATE Employees SET OrganizationID = ?, DepartmentID = ? WHERE RecordID = ?",
                                   "UPDATE Employees SET DeactivatedDate = 46100 WHERE RecordID = ?"};
    for (const ListFamily* family : {&YearToDateStatistics(), &YearToDateTimeBank()}) {
        const QStringList unchanged = youngsSection(*family, nullptr);
        // His 3.5 banked hours must be in the reference, or two empty sections would compare as
        // equal.
        ASSERT_TRUE(unchanged.join("|").contains("03:30")) << unchanged.join("\n").toStdString();
        if (family->asksCategories) {
            EXPECT_TRUE(unchanged.join("|").contains("07:30")) << unchanged.join("\n").toStdString();
        }
        for (const char* change : changes) {
            SCOPED_TRACE(family->commandPrefix.toStdString() + " / " + change);
            EXPECT_EQ(youngsSection(*family, change), unchanged);
        }
    }
}

// The whole scope's time-bank sums come as one row per employee; read per
// employee they come as one row per category. Both give the same rows,
// figures and hidden-category flag in every scope.
TEST_P(YtdReportsTest, TimeBankSumsOfAWholeScopeMatchThoseReadPerEmployee) {
    // Entered after the fixture's "Time paid", so it takes that one's place and the -2 on the
    // earlier category is not counted.
    const qint32 paidAgain = bank("Time paid", "Paid again", "Payé encore");  // the later one counts
    db.Execute("UPDATE Categories SET Restricted = 1 WHERE RecordID = ?", {borrowed});
    record(martin, day2026(1, 1), {{"CategoryID", accumulated}, {"TotalDuration", 7.5}});
    record(martin, day2026(12, 31), {{"CategoryID", accumulated}, {"TotalDuration", 2.25}});
    // One day before the fiscal year, yet counted: Martin has 7.5 + 2.25 + 1 = 10.75 hours, shown
    // as 10:45.
    record(martin, day2026(1, 1) - 1, {{"CategoryID", accumulated}, {"TotalDuration", 1.0}});  // no date limit
    record(martin, today, {{"CategoryID", claimed}, {"TotalDuration", -3.0}, {"CancelledDate", today}});
    record(martin, today, {{"CategoryID", claimed}, {"TotalDuration", -1.5}, {"Submitted", 1}});
    record(martin, today, {{"CategoryID", paid}, {"TotalDuration", -2.0}});
    record(martin, today, {{"CategoryID", paidAgain}, {"TotalDuration", -0.75}});
    // Young's hours on the restricted category raise the flag for the global and sales reports.
    // Able's record on it is cancelled, so the ops report must stay without it.
    record(young, today, {{"CategoryID", borrowed}, {"TotalDuration", -4.0}});
    // A record of zero hours, an employee with no time-bank record at all and one whose sums
    // cancel out each have to give the same row in both ways.
    record(young, today, {{"CategoryID", accumulated}, {"TotalDuration", 0.0}});
    record(able, today, {{"CategoryID", borrowed}, {"TotalDuration", -6.0}, {"CancelledDate", today}});
    record(zorro, today, {{"CategoryID", holiday}, {"TotalDuration", 8.0}});
    record(doe1, today, {{"CategoryID", accumulated}, {"TotalDuration", 3.5}});
    record(doe1, today + 1, {{"CategoryID", claimed}, {"TotalDuration", -3.5}});
    hours(young, 7.5);
    struct Case {
        ListScope scope;
        const char* word;
        qint32 member;
        bool hidden;
    };
    const Case cases[] = {{ListScope::Global, "GLOBAL", 0, true},
                          {ListScope::Department, "DEPARTMENT", sales, true},
                          {ListScope::Department, "DEPARTMENT", ops, false},
                          {ListScope::Employee, "EMPLOYEE", martin, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.member));
        // The index is the value of the reading, so the two names must keep the values 0 and 1.
        QStringList grids[2];
        bool hidden[2] = {};
        for (const RecordReading reading : {RecordReading::PerEmployee, RecordReading::WholeScope}) {
            auto w = window(QString("YTD TIME BANK ") + c.word, c.member);
            RunListReport(*w, YearToDateTimeBank(), c.scope, reading);
            ASSERT_TRUE(w->mblnReportCompleted);
            for (int r = 0; r < w->grid().rowCount(); ++r)
                grids[int(reading)] << dump(w->grid())[r] + " | " + w->grid().cells(r).join("|");
            hidden[int(reading)] = w->mblnHiddenCatgFound;
        }
        EXPECT_EQ(grids[0], grids[1]);
        EXPECT_EQ(hidden[0], c.hidden);
        EXPECT_EQ(hidden[1], c.hidden);
        if (c.scope == ListScope::Employee) {
            // 10.75 accumulated, 1.5 claimed and 0.75 paid leave 8.5. The cancelled claim of 3 and
            // the 2 hours on the earlier category are not in it.
            EXPECT_TRUE(grids[1].contains("detail 240 10:45 | 10:45|01:30|00:45|00:00|08:30"))
                << grids[1].join("\n").toStdString();
        }
    }
}

// The whole scope's time-bank sums need no employee list: they come in the
// list's own trip, so that once the list is in nothing more is read. A
// connection closed in the middle of the list reads both again.
TEST_P(YtdReportsTest, TimeBankSumsComeWithTheEmployeeListAndAreReadAgainWithIt) {
    record(martin, today, {{"CategoryID", accumulated}, {"TotalDuration", 7.5}});
    record(young, today, {{"CategoryID", claimed}, {"TotalDuration", -1.5}});
    record(doe1, today, {{"CategoryID", borrowed}, {"TotalDuration", -2.0}});
    // Takes the place of the fixture's report() within this test. It removes the hook after each
    // run, so every run needs its hook set again beforehand.
    const auto report = [&] {
        auto w = window("YTD TIME BANK GLOBAL");
        RunListReport(*w, YearToDateTimeBank(), ListScope::Global, RecordReading::WholeScope);
        setEmployeeRowHook({});
        EXPECT_TRUE(w->mblnReportCompleted);
        QStringList rows;
        for (int r = 0; r < w->grid().rowCount(); ++r)
            rows << dump(w->grid())[r] + " | " + w->grid().cells(r).join("|");
        return rows;
    };
    qint64 tripsAtList = -1;
    setEmployeeRowHook([&](int row) {
        // The count of trips is noted at the list's first row. If it is the same at the end, the
        // sums were already in by then.
        if (row == 0) tripsAtList = dao::serverRoundTrips();
    });
    const QStringList expected = report();
    // Round trips are compared on the server engine only.
    if (engine() == Engine::Server) {
        EXPECT_EQ(dao::serverRoundTrips(), tripsAtList);  // nothing read once the list is in
    }
    EXPECT_TRUE(expected.contains("detail 240 07:30 | 07:30|00:00|00:00|00:00|07:30"))
        << expected.join("\n").toStdString();

    int closings = 0;
    setEmployeeRowHook([&](int row) {
        // Every pass over row 2 is counted, but only the first one closes the connection, so the
        // second reading can finish.
        if (row == 2 && closings++ == 0) dao::DBEngine::Workspaces(0).Close();
    });
    // Equal to the undisturbed run: what came in before the break must not be counted twice.
    EXPECT_EQ(report(), expected);
    EXPECT_EQ(closings, 2);  // the second reading passed row 2 too
}

// While the figures are made, the progress box names the employee under
// way and events run, so the window repaints: each shown text is what a
// timer that fires whenever events run finds there. A list this short
// shows every employee.
TEST_P(YtdReportsTest, TheProgressBoxNamesEachEmployeeWhileEventsRun) {
    auto w = window("YTD TIME BANK GLOBAL");
    QStringList seen;
    QTimer tick;
    // With an interval of 0 the timer fires whenever events are processed, so it sees each text
    // that was on screen while events ran.
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const QString text = w->txtProgress->text();
        // The timer may fire several times for one employee; a text is noted only when it differs
        // from the last one.
        if (text.startsWith("Compiling") && (seen.isEmpty() || seen.last() != text)) seen << text;
    });
    tick.start();
    RunListReport(*w, YearToDateTimeBank(), ListScope::Global, RecordReading::WholeScope);
    tick.stop();
    ASSERT_TRUE(w->mblnReportCompleted);
    const QStringList names = sections(w->grid());
    EXPECT_EQ(names.size(), 8);
    QStringList expected;  // the two Doe, Dan read as one text
    for (const QString& section : names) {
        // The address is cut off at " <". For a section without one indexOf gives -1, and left(-1)
        // returns the whole text.
        const QString text = "Compiling report for " + section.left(section.indexOf(" <")) + "...";
        if (expected.isEmpty() || expected.last() != text) expected << text;
    }
    EXPECT_EQ(seen, expected);
    // The progress box is gone once the report is complete.
    EXPECT_TRUE(w->txtProgress->isHidden());
}

using YtdReportsMailTest = WithReportMailing<YtdReportsTest>;

TEST_P(YtdReportsMailTest, TheTimeBankStatisticsReachEachEmployeeWithHisOwnSection) {
    // The set-up may have stopped the test already; the return keeps the body from running without
    // its fixture.
    if (SetUpStopped()) return;
    // One of the two employees named Doe, Dan loses his address, which leaves two in the group who
    // can get mail, and only one page under that name.
    db.Execute("UPDATE Employees SET EMailAddress = '' WHERE RecordID = ?", {doe2});
    record(zorro, today, {{"CategoryID", accumulated}, {"TotalDuration", 6.0}});
    record(doe1, today, {{"CategoryID", accumulated}, {"TotalDuration", 1.5}});
    gsUserName = "BOSS";
    gsReportFileName = "Time bank cummulative report.html";
    const auto w = report("YTD TIME BANK GROUP", teamB);
    ASSERT_TRUE(w->cmdEMail->isEnabled());
    EXPECT_EQ(w->mlEmployeesWithEMail, 2);
    mailReport(*w);
    const QList<ReceivedMail> mails = sink->received();
    ASSERT_EQ(mails.size(), 2);
    QStringList seen;
    for (const ReceivedMail& mail : mails) {
        ASSERT_EQ(mail.attachments.size(), 1);
        const QString page = QString::fromUtf8(mail.attachments[0].data);
        // The recipient decides which section is expected. Each page is checked for its own name
        // and figure and against the other's, so a mail with the whole report would fail.
        const bool forZorro = mail.recipients == QStringList{"cid@example.org"};
        EXPECT_TRUE(page.contains(forZorro ? "Zorro, Cid" : "Doe, Dan"));
        EXPECT_FALSE(page.contains(forZorro ? "Doe, Dan" : "Zorro, Cid"));
        EXPECT_TRUE(page.contains(forZorro ? "06:00" : "01:30"));
        EXPECT_FALSE(page.contains(forZorro ? "01:30" : "06:00"));
        seen << mail.recipients;
    }
    // The order in which the mails arrive is not part of the test.
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"cid@example.org", "dan1@example.org"}));
}

TALLYRA_ON_BOTH_ENGINES(YtdReportsTest);
// The mail suite derives from the other one but runs only the cases declared under its own name,
// so it needs its own instantiation.
TALLYRA_ON_BOTH_ENGINES(YtdReportsMailTest);

}  // namespace
