// The checks that need no window (typed dates, half days, daily hours, the
// e-mail address) and the confirmation summary in both languages.
#include "support/TallyraTest.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "employees/EmployeeChecks.h"
#include "employees/EmployeeSummary.h"
#include "ui/MessageBox.h"
#include "ui/frmMessageBox.h"

#include <QScrollBar>
#include <QTextEdit>

using namespace modCommon;
using namespace employees;

namespace {

// Feeds typed values to the employee checks and a made-up employee to the summary builder, and
// compares the results with fixed ones. someone() supplies that employee, and the tests change
// single fields of it. The language is no argument: the summary follows the global gblnEnglish (-1
// English, 0 French), so a test sets it before asking for the text. The last test carries the text
// on into a real message window.
class EmployeeSummaryTest : public TallyraTest {};

// A real date gives its day number, a complete but impossible one nullopt, and one with an empty
// part 0. So 1990/2/29 is nullopt, while 2/29 without a year is 0.
TEST_F(EmployeeSummaryTest, TypedDatesAreCheckedOnlyWhenComplete) {
    struct Case {
        const char *year, *month, *day;
        std::optional<qint32> expected;
    };
    const Case cases[] = {
        {"1968", "7", "4", dayNumber(QDate(1968, 7, 4))},
        {"1992", "2", "29", dayNumber(QDate(1992, 2, 29))},
        {"1990", "2", "29", std::nullopt},
        {"1990", "4", "31", std::nullopt},
        {"1990", "13", "1", std::nullopt},
        {"1990", "", "29", 0},
        {"", "2", "29", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TypedDate(c.year, c.month, c.day), c.expected) << c.year << "/" << c.month << "/" << c.day;
}

// The arguments are start and end, and 0 means not set, so a midnight start has to arrive as a
// tiny positive number: 0.0000001 to 4 passes where 0 to 12 is incomplete.
TEST_F(EmployeeSummaryTest, HalfDaysAndDailyHours) {
    EXPECT_EQ(CheckHalf(0, 0), HalfProblem::None);
    EXPECT_EQ(CheckHalf(0.0000001f, 0), HalfProblem::Incomplete);  // midnight counts as set
    EXPECT_EQ(CheckHalf(0, 12), HalfProblem::Incomplete);
    EXPECT_EQ(CheckHalf(12, 12), HalfProblem::EndNotAfterStart);
    EXPECT_EQ(CheckHalf(13, 12), HalfProblem::EndNotAfterStart);
    EXPECT_EQ(CheckHalf(0.0000001f, 4), HalfProblem::None);

    std::array<float, 8> week{};
    // Days at 0 do not count as different: five days of 7.5 give 7.5. One day at 4 makes the
    // answer 0, which is distinct from the nullopt of a week without hours.
    EXPECT_EQ(DailyHours(week), std::nullopt);
    for (size_t d = 1; d <= 5; ++d) week[d] = 7.5f;
    EXPECT_EQ(DailyHours(week), 7.5f);
    week[5] = 4;
    EXPECT_EQ(DailyHours(week), 0.0f);
}

TEST_F(EmployeeSummaryTest, AnEMailAddressIsOneAddress) {
    for (const char* good : {"ann@example.com", "a.b-c_d@mail.example.org"}) EXPECT_TRUE(IsSingleAddress(good)) << good;
    // A line break is refused like a comma: let through, it would begin a further header line in a
    // mail.
    for (const char* bad : {"ann", "@example.com", "ann@", "ann@a@b", "ann@example.com,bob@example.com",
                            "ann@example.com;bob@example.com", "ann @example.com", "ann@example.com\r\nBcc: x@y"})
        EXPECT_FALSE(IsSingleAddress(bad)) << bad;
}

SummaryInput someone(int workingDays) {
    SummaryInput in;
    in.firstName = "Ann";
    in.familyName = "Lee";
    in.staffNumber = " E-17 ";
    in.organization = "Acme";
    in.loginName = "alee";
    // d % 7 turns the seventh day into index 0, so someone(3) fills 1 to 3 and someone(7) the
    // whole week.
    for (int d = 1; d <= workingDays; ++d) {
        const size_t day = size_t(d % 7);  // Monday on, Sunday last
        in.hoursWorked[day] = 8;
        in.totalHours[day] = "8";
        in.totalMinutes[day] = "0";
    }
    // The profile line shows Read as 1 and Create as 2; Individual also shows 1 there, although
    // nothing is set here at that level.
    in.profile.at(Level::Group, Strength::Read) = 1;
    in.profile.at(Level::Department, Strength::Create) = 1;
    return in;
}

TEST_F(EmployeeSummaryTest, TheSummaryListsTheWeekOnOneOrTwoLines) {
    gblnEnglish = -1;
    struct Case {
        int days;
        const char* hours;
    };
    // The break comes after the third day listed and is not repeated: five days split 3 and 2,
    // seven split 3 and 4. Sunday leads because the list starts at index 0.
    const Case cases[] = {
        {3, "Hours worked:      \t\tMon - 08:00, Tue - 08:00, Wed - 08:00\r\n"},
        {5, "Hours worked:      \t\tMon - 08:00, Tue - 08:00, Wed - 08:00, \r\n\t\t\tThu - 08:00, Fri - 08:00\r\n"},
        {7, "Hours worked:      \t\tSun - 08:00, Mon - 08:00, Tue - 08:00, \r\n\t\t\tWed - 08:00, Thu - 08:00, "
            "Fri - 08:00, Sat - 08:00\r\n"},
    };
    for (const Case& c : cases) EXPECT_TRUE(SummaryText(someone(c.days)).contains(c.hours)) << c.days;

    // hoursWorked decides whether a day is listed, the text boxes what is printed for it: Friday
    // keeps 8 in hoursWorked and reads 10:30. With Tuesday gone, the break falls after Thursday,
    // now the third day listed.
    SummaryInput in = someone(5);
    in.totalHours[5] = "10";
    in.totalMinutes[5] = "30";
    in.hoursWorked[2] = 0;  // boxes with text, no hours: not listed
    EXPECT_TRUE(SummaryText(in).contains("Mon - 08:00, Wed - 08:00, Thu - 08:00, \r\n\t\t\tFri - 10:30\r\n"));
    in.irregularHours = true;
    EXPECT_TRUE(SummaryText(in).contains("Hours worked:      \t\tThis employee works irregular hours\r\n"));
}

TEST_F(EmployeeSummaryTest, TheWholeSummaryInBothLanguages) {
    SummaryInput in = someone(3);
    in.department = "Sales";
    gblnEnglish = -1;
    EXPECT_EQ(SummaryText(in).toStdString(),
              "Add the following employee record to your database?\r\n\r\n"
              "Name and ID:\t\tAnn Lee     E-17\r\n"
              "Organization:\t\tAcme\r\n"
              "Department:\t\tSales\r\n"
              "Hours worked:      \t\tMon - 08:00, Tue - 08:00, Wed - 08:00\r\n"
              "Username:\talee\r\n\r\n"
              "Security profile by level (0 = None, 1 = View, 2 = Add, 3 = Absolute):\r\n"
              "Global = 0\tOrganization = 0\tDepartment = 2\tGroup = 1\tIndividual = 1\t");
    gblnEnglish = 0;
    // adding picks the question, and irregularHours replaces the three days that are still filled
    // in. The group line appears now; above, without a group, it was left out.
    in.adding = false;
    in.irregularHours = true;
    in.group = "Night";
    EXPECT_EQ(SummaryText(in).toStdString(),
              "Souhaitez-vous modifier le dossier de l'employé(e) comme suit?\r\n\r\n"
              "Nom et identification:\t\tAnn Lee     E-17\r\n"
              "Organisation:\t\tAcme\r\n"
              "Département:\t\tSales\r\n"
              "Groupe:      \t\tNight\r\n"
              "Heures travaillées:\t\tCet(te) employé(e) travaille selon un horaire irrégulier.\r\n"
              "Nom d'usager:\talee\r\n\r\n"
              "Profil de sécurité par niveau (0 = Aucun, 1 = Lecture, 2 = Ajoût, 3 = Absolu):\r\n"
              "Global = 0, Organisation = 0, Département = 2, Groupe = 1, Individuel = 1\r\n");
}

// The longest summary in the message window: every line can be brought
// into view, in both languages.
TEST_F(EmployeeSummaryTest, TheMessageWindowShowsEveryLineOfTheLongestSummary) {
    SummaryInput in = someone(7);
    in.department = "Sales and marketing";
    in.group = "Night shift";
    for (size_t d = 0; d < 7; ++d) in.totalHours[d] = "10";
    for (int english : {-1, 0}) {
        gblnEnglish = english;
        for (bool adding : {true, false}) {
            in.adding = adding;
            frmMessageBox box;
            ui::MessageBoxRequest r;
            r.title = Tr("CONFIRM:", "VEUILLEZ CONFIRMER:");
            r.text = SummaryText(in);
            r.buttonSet = 4;
            r.captions = {Tr("Yes", "Oui"), Tr("No", "Non")};
            r.picture = 1;
            box.Prepare(r);
            // open() shows the window and returns at once. The sizes and the visible scroll bar
            // read below mean something only once the window is shown.
            box.open();
            QTextEdit* text = box.txtMsgBxMessage;
            const bool fits = text->document()->size().height() <= text->viewport()->height();
            EXPECT_TRUE(fits || (text->verticalScrollBar()->isVisible() && text->verticalScrollBar()->maximum() > 0))
                << (english ? "English" : "French") << (adding ? " add" : " modify");
            box.reject();
        }
    }
}

} // namespace
