// A report of several employees printed to a PDF file and mailed, as a
// user reaches it from the real main window's Reports menu with the
// program's own windows: each employee's pages go to a file of their own,
// and the user is told once which files were written; a mailing tells that
// it has ended and to how many it went.
#include "main/ReportMenusFixture.h"

#include "reports/frmMail.h"
#include "support/MailFixture.h"
#include "support/PdfWords.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

using namespace modCommon;

namespace {

// Three employees of one department are put into a global report, which is then printed twice, in
// English and in French, and mailed once. Every run goes through runReport: it queues the answers
// first and then runs the menu commands, so the windows open and close inside those calls. What a
// run does with the finished report is passed in as a function and executed while the report
// window is still open. The results are read outside the program: the PDF files on disk, the
// relay's received mail and the prompter's recorded messages.
class ReportFilesMenusTest : public WithRelaySink<ReportMenusTest> {
protected:
    void SetUp() override {
        WithRelaySink<ReportMenusTest>::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so this one
        // has to stop by itself before it touches the database.
        if (SetUpStopped()) return;
        setEnvironment(&ticking);
        // Comes before the inserts below, which use the year, dept, group and boss it fills in.
        addReader({"AccessToEmployeesModule"});
        const qint32 vacation = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, "
                                       "Active, IsPublic) VALUES (?, 'Vacation', 'Vacances', 1, 1)",
                                       {year})
                                    .toInt();
        onMain("INSERT INTO CategoriesDepartments (FiscalYear, CategoryID, DepartmentID, IsUsed) VALUES (?, ?, ?, 1)",
               {year, vacation, dept});
        const qint32 ann = addEmployee(year, "AWEST", {}, 1, dept, group);
        const qint32 bob = addEmployee(year, "BNORTH", {}, 1, dept, group);
        // BNORTH is left without an address on purpose: the mailing must reach two people and list
        // the third.
        onMain("UPDATE Employees SET EMailAddress = 'boss@example.org' WHERE RecordID = ?", {boss});
        onMain("UPDATE Employees SET EMailAddress = 'awest@example.org' WHERE RecordID = ?", {ann});
        // Day 46100 lies inside the year's 46023 to 46387, so each of the three has an absence to
        // report and the count of 3 checked before printing holds.
        for (const qint32 e : {boss, ann, bob}) {
            onMain("UPDATE Employees SET HourlyRate = 25 WHERE RecordID = ?", {e});
            onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, OrganizationID, DepartmentID, GroupID, "
                   "CategoryID, RecordDate, TotalDuration, SubmittedDateTime, CancelledDate, Submitted) "
                   "VALUES (?, ?, 1, ?, ?, ?, 46100, 7.5, 46090, 0, 0)",
                   {year, e, dept, group, vacation});
        }
    }
    // Runs the family's global report from the menu; `act` gets its window.
    void runReport(frmMain& m, const char* family, const char* global, bool period,
                   const std::function<void(frmReports&)>& act) {
        // Answers are used in the order queued, so the report window's comes first. Its pickers
        // open from Form_Activate, inside this handler, and take the answers queued after it. By
        // the time `act` runs they are used up, and whatever `act` queues goes to the print or
        // mail step.
        prompter.answerModal([&](QDialog& d) {
            auto& w = static_cast<frmReports&>(d);
            w.Form_Activate();
            act(w);
            return int(QDialog::Rejected);
        });
        answerFirstCategory();
        // Queued just for a family that asks for a period; an answer nobody asks for would stay in
        // the queue and fail the allAnswered check below.
        if (period) answerWholeYear();
        m.RunMenuCommand(QLatin1String(family));
        m.RunMenuCommand(QLatin1String(global));
        EXPECT_TRUE(prompter.allAnswered());
    }
    // Handed over by address in SetUp, so it is a member that lasts through the test body.
    MovingClock ticking;  // the mailing's pauses pass
};

TEST_P(ReportFilesMenusTest, EachEmployeesFileIsNamedOnceAndAMailingTellsItsEnd) {
    frmMain& m = readersWindow();
    struct Case {
        const char* family;
        const char* global;
        bool period;
        bool english;
        const char* file;
        QString title;
        QString text;
    };
    const QString folder = QDir::toNativeSeparators(path(QStringLiteral("out")));
    // With three employees the first file keeps the chosen name and the others count from 2, hence
    // "-2" to "-3" in both texts. The accented strings go through fromUtf8, and so does the file
    // name when its path is built.
    const Case cases[] = {
        {"mnuReportsYTD", "mnuReportsYTD_Global", false, true, "ytd.pdf", "REPORT PRINTED:",
         "The report was printed to 3 files, one per employee, in the folder:\r\n\r\n" + folder +
             "\r\n\r\nytd.pdf, then ytd-2.pdf to ytd-3.pdf\r\n\r\nEach file holds the pages of one employee, in "
             "the order of the report."},
        {"mnuReportsAbsenteeismCost", "mnuReportsAbsenteeismCost_Global", true, false, "coût.pdf",
         QString::fromUtf8("RAPPORT IMPRIMÉ:"),
         QString::fromUtf8("Le rapport a été imprimé dans 3 fichiers, un par employé(e), dans le répertoire:\r\n\r\n") +
             folder +
             QString::fromUtf8("\r\n\r\ncoût.pdf, puis coût-2.pdf à coût-3.pdf\r\n\r\nChaque fichier contient les "
                               "pages d'un(e) employé(e), dans l'ordre du rapport.")},
    };
    QDir().mkpath(path(QStringLiteral("out")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.global);
        // True is -1 in this flag, as in the mailing part below.
        gblnEnglish = c.english ? -1 : 0;
        prompter.messages.clear();
        const QString first = path(QStringLiteral("out/") + QString::fromUtf8(c.file));
        runReport(m, c.family, c.global, c.period, [&](frmReports& w) {
            // A failed assertion here leaves only this lambda; the print is then not started and
            // the message count below fails as well.
            ASSERT_EQ(w.mlEmployeesInReport, 3);
            prompter.answerPrintToPdf(first);
            w.cmdPrint->click();
        });
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, c.title);
        EXPECT_EQ(prompter.messages[0].text, c.text);
        // Drops the four characters of ".pdf": "out/ytd.pdf" gives "out/ytd", from which
        // "out/ytd-2.pdf" is built. The two cases use different base names, so files left by the
        // first cannot satisfy the second.
        const QString base = first.chopped(4);
        const QStringList files = {first, base + "-2.pdf", base + "-3.pdf"};
        QStringList names;
        for (const QString& f : files) {
            const auto pages = PdfWords(f);
            ASSERT_EQ(pages.size(), 1u) << f.toStdString();
            // Every name found in every file is collected, so an employee who also appeared in a
            // colleague's file would push the total past 3.
            for (const char* family : {"Jboss", "Awest", "Bnorth"})
                if (Find(pages[0], QLatin1String(family))) names << QLatin1String(family);
        }
        EXPECT_EQ(names.size(), 3) << names.join(' ').toStdString();  // one employee in each file
        EXPECT_FALSE(QFile::exists(base + "-4.pdf"));
    }

    // The mailing: two with an address get the report, the third is listed.
    gblnEnglish = -1;
    // The last printing was in French and left its notice in the list; both must be reset for the
    // English text and the message count below.
    prompter.messages.clear();
    runReport(m, "mnuReportsYTD", "mnuReportsYTD_Global", false, [&](frmReports& w) {
        prompter.answerButton(1);  // yes to the employee without an address
        prompter.answerModal([](QDialog& d) {
            static_cast<frmMail&>(d).cmdOK_Click();
            return int(QDialog::Accepted);
        });
        w.cmdEMail->click();
    });
    EXPECT_EQ(sink->received().size(), 2);
    // The question about the missing address comes first and the closing notice second, so the
    // notice is read at index 1.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "WARNING:");
    EXPECT_TRUE(prompter.messages[1].text.startsWith(
        "The mailing has ended: the report was sent by e-mail to 2 employee(s).\r\n\r\nThe report was not sent to "
        "these employees, who have no usable e-mail address:\r\n\r\n"))
        << prompter.messages[1].text.toStdString();
    // The text has to end with this name, so nobody is listed after Bnorth.
    EXPECT_TRUE(prompter.messages[1].text.endsWith(", Bnorth\r\n")) << prompter.messages[1].text.toStdString();
}

TALLYRA_ON_BOTH_ENGINES(ReportFilesMenusTest);

}  // namespace
