// The import wizard as the administrator meets it: Special > "Import an
// employee from another database" in the real main window with the
// program's own hooks, on both engines; its pages, the file's hand-over,
// the place lists by rights and the category chooser.
#include "ExportFixture.h"

#include "core/EndProgram.h"
#include "employees/EmployeeImport.h"
#include "employees/ImportWizardTexts.h"
#include "employees/frmEmployeeImportWizard.h"
#include "main/MainWindowHooks.h"
#include "main/frmMain.h"
#include "startup/UserLogin.h"
#include "support/CommitRelay.h"
#include "support/LostDatabase.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cfloat>
#include <functional>
#include <utility>

using namespace modCommon;

namespace {

class ImportWizardTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        if (IsSkipped()) return;
        setEndProgramThrows(true);
        db.Execute("UPDATE Categories SET IsPublic = 1");
        head = insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Head"},
                                               {"OrganizationFrenchName", "Siège"}, {"Active", 1}});
        db.Execute("UPDATE Employees SET OrganizationLevelRead = 1, DepartmentLevelRead = 1 WHERE RecordID = ?", {admin});
        connectProgram();
        login::LoadUser(gdbDatabase, qint32(admin), "ADMIN");
        gwsWorkspace.Close();
        mainwin::resetHooks();
        main = std::make_unique<frmMain>();
        main->Load();
        main->timAbsence->stop();
        main->timTimeOut->stop();
    }
    void TearDown() override {
        main.reset();
        mainwin::resetHooks();
        ExportFixture::TearDown();
    }
    void openWizard(std::function<void(frmEmployeeImportWizard&)> drive) {
        prompter.answerModal([drive](QDialog& d) {
            drive(dynamic_cast<frmEmployeeImportWizard&>(d));
            return int(QDialog::Rejected);
        });
        main->menuItem("mnuSpecialImportEmployee")->trigger();
    }
    static int rowOf(QListWidget* list, qint64 id) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toLongLong() == id) return i;
        return -1;
    }
    // From the review page through the location (the organisation, listed
    // once its page shows) and the categories to IMPORT.
    static void importInto(frmEmployeeImportWizard& w, qint64 organization) {
        w.cmdNext->click();
        w.cmdNext->click();
        w.lstOrganization_Click(rowOf(w.lstOrganization, organization));
        w.cmdNext->click();
        w.cmdNext->click();
        w.cmdNext->click();  // IMPORT
    }
    QStringList titles() const {
        QStringList out;
        for (const auto& m : prompter.messages) out << m.title;
        return out;
    }
    void writeFile(const QString& file, const exportfile::EmployeeExport& data) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*exportfile::WriteExport(data));
    }

    std::unique_ptr<frmMain> main;
    qint64 head = 0;
};

TEST_P(ImportWizardTest, FromTheSpecialMenuAnEmployeeIsImportedPageByPage) {
    const QString file = path("out/helene.exp");
    ASSERT_EQ(run(helene, file).outcome, employees::ExportRunResult::Outcome::Exported);
    ASSERT_TRUE(main->menuItem("mnuSpecialImportEmployee")->isEnabled());
    prompter.answerFile(file);
    openWizard([&](frmEmployeeImportWizard& w) {
        EXPECT_EQ(w.windowTitle(), "EMPLOYEE RECORD IMPORT WIZARD");
        EXPECT_TRUE(main->mblnSuspendTimer);
        EXPECT_EQ(w.pages->currentIndex(), 0);
        EXPECT_FALSE(w.cmdPrevious->isEnabled());
        w.cmdNext->click();
        ASSERT_EQ(w.pages->currentIndex(), 1);
        // The fullest page fits a 1366 x 768 screen.
        EXPECT_LE(w.sizeHint().width(), 1366);
        EXPECT_LE(w.sizeHint().height(), 700);
        EXPECT_EQ(prompter.fileDialogs.size(), 1u);
        EXPECT_EQ(prompter.fileDialogs[0].filter, "exp(*.exp)");
        EXPECT_FALSE(prompter.fileDialogs[0].save);
        EXPECT_EQ(w.txtFamilyName->text(), "Bœuf");
        EXPECT_TRUE(w.txtFamilyName->isReadOnly());
        EXPECT_EQ(w.txtHourlyRate->text(), "25.50");
        EXPECT_EQ(w.txtDateOfBirth->text(), "2000-01-01");
        EXPECT_EQ(w.lblFirstHalf_Start[1]->text(), "00:00");
        EXPECT_EQ(w.lblSecondHalf_End[1]->text(), "08:30");
        EXPECT_EQ(w.lblFirstHalf_Start[0]->text(), "");
        // Wednesday has hours but no times: its total shows.
        EXPECT_EQ(w.lblDailyTotal[3]->text(), "07:30");
        EXPECT_EQ(w.lblDailyTotal[0]->text(), "");
        // The file is read once; the edits stay.
        w.txtID->setText("E-999");
        w.cmdPrevious->click();
        w.cmdNext->click();
        EXPECT_EQ(prompter.fileDialogs.size(), 1u);
        EXPECT_EQ(w.txtID->text(), "E-999");
        // Page 3: Next waits for an organisation, on every arrival.
        w.cmdNext->click();
        EXPECT_EQ(w.pages->currentIndex(), 2);
        EXPECT_FALSE(w.cmdNext->isEnabled());
        w.cmdPrevious->click();
        w.cmdNext->click();
        EXPECT_FALSE(w.cmdNext->isEnabled());
        w.lstOrganization_Click(rowOf(w.lstOrganization, head));
        EXPECT_TRUE(w.cmdNext->isEnabled());
        // Page 4: one row per entitlement line, matched by name.
        w.cmdNext->click();
        ASSERT_EQ(w.flxCategories->rowCount(), 7);
        EXPECT_EQ(w.flxCategories->item(0, 0)->text(), "Vacation");
        EXPECT_EQ(w.flxCategories->item(0, 1)->text(), "150:00");
        EXPECT_EQ(w.flxCategories->item(1, 2)->text(), "-(10:00)");
        EXPECT_EQ(w.flxCategories->item(0, 5)->text(), QString::number(vacation));
        EXPECT_TRUE(w.flxCategories->isColumnHidden(5));  // the ids are the program's, not the user's
        // The chooser: Escape closes it without changing the match.
        w.flxCategories_Click(0);
        EXPECT_FALSE(w.cboCategories->isHidden());
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.cboCategories->isHidden());
        EXPECT_EQ(w.flxCategories->item(0, 5)->text(), QString::number(vacation));
        // A time-bank row opens no chooser.
        w.flxCategories_Click(6);
        EXPECT_TRUE(w.cboCategories->isHidden());
        // Page 5 and back: Next gets its caption back.
        w.cmdNext->click();
        EXPECT_EQ(w.cmdNext->text(), "IMPORT");
        w.cmdPrevious->click();
        EXPECT_EQ(w.cmdNext->text(), "Next");
        w.cmdNext->click();
        w.cmdNext->click();
    });
    EXPECT_EQ(prompter.modalForms, std::vector<QString>{"frmEmployeeImportWizard"});
    // "Time paid" has no active local category: the warning, then the
    // confirmation naming the line left out (Old leave has no entitlement line).
    EXPECT_EQ(titles(), (QStringList{"WARNING!", "CONFIRM:", "OPERATION COMPLETED:"}));
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_TRUE(prompter.messages[0].text.contains(" - Time paid\r\n"));
    EXPECT_TRUE(prompter.messages[1].text.contains("1 attendance record(s)"));
    // Her login is still held by her deactivated row: she arrives without one, and is told so.
    EXPECT_TRUE(prompter.messages[2].text.contains("imported without a login name"));
    const qint64 id = db.Scalar("SELECT RecordID FROM Employees WHERE EnteredBy = 'IMPORTED'").toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(db.Scalar("SELECT EmployeeID FROM Employees WHERE RecordID = ?", {id}).toString(), "E-999");
    EXPECT_EQ(db.Scalar("SELECT OrganizationID FROM Employees WHERE RecordID = ?", {id}).toLongLong(), head);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ?", {id}).toInt(), 3);
    EXPECT_FALSE(main->mblnSuspendTimer);
}

// On the server, the connection drops at the import's COMMIT after the
// server carried it out, and the server cannot be reached at once: the
// administrator is told that it is not known whether the employee arrived
// and to import again from the wizard. IMPORT again reads that run back
// first and ends as an import does, writing nobody twice; with his first
// name corrected on the review page meanwhile, the correction is told as
// not written. Cancelled instead, the run is read back before the wizard
// goes, and ends the same way.
TEST_P(ImportWizardTest, AnImportWhoseAnswerIsLostIsImportedAgainWithoutASecondCopy) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    const QString file = path("out/helene.exp");
    ASSERT_EQ(run(helene, file).outcome, employees::ExportRunResult::Outcome::Exported);
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    enum class Then { ImportAgain, CorrectAndImportAgain, Cancel };
    for (const Then then : {Then::ImportAgain, Then::CorrectAndImportAgain, Then::Cancel}) {
        SCOPED_TRACE(then == Then::ImportAgain ? "same names" : then == Then::Cancel ? "cancelled" : "corrected");
        prompter.messages.clear();
        employees::setImportStepHook([&relay](const QString& step) {
            if (step == "Commit") relay.loseNextCommitAnswer(true);
        });
        prompter.answerFile(file);
        openWizard([&](frmEmployeeImportWizard& w) {
            importInto(w, head);
            employees::setImportStepHook({});
            relay.refuseNewConnections(false);
            ASSERT_EQ(titles(), (QStringList{"WARNING!", "CONFIRM:", "AN ERROR HAS OCCURRED:"}));
            const QString told = prompter.messages.back().text;
            EXPECT_TRUE(told.startsWith("The connection to the database was lost as the import was being saved:"))
                << told.toStdString();
            EXPECT_TRUE(told.contains("Import him again from this window")) << told.toStdString();
            EXPECT_TRUE(w.cmdNext->isEnabled());
            prompter.messages.clear();
            if (then == Then::CorrectAndImportAgain) w.txtFirstName->setText(w.txtFirstName->text() + "x");
            if (then == Then::Cancel) w.cmdCancel->click();
            else w.cmdNext->click();  // IMPORT again: the first run's own commit settles it
        });
        ASSERT_FALSE(titles().isEmpty());
        EXPECT_EQ(titles()[0], "OPERATION COMPLETED:");
        EXPECT_FALSE(titles().contains("CONFIRM:")) << "nothing asked, nothing written again";
        const QString done = prompter.messages[0].text;
        EXPECT_TRUE(done.startsWith("The new employee has been imported in your database.")) << done.toStdString();
        EXPECT_TRUE(done.contains("the database shows that the change was saved")) << done.toStdString();
        EXPECT_EQ(done.contains("What was changed in the window since was not written"),
                  then == Then::CorrectAndImportAgain)
            << done.toStdString();
        EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Employees WHERE EnteredBy = 'IMPORTED'").toInt(), 1);
        EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Employees WHERE EnteredBy = 'IMPORTED' AND FirstName LIKE '%x'")
                      .toInt(),
                  0);
        db.Execute("DELETE FROM Employees WHERE EnteredBy = 'IMPORTED'");
    }
    EXPECT_EQ(relay.cuts(), 3);
    main.reset();
}

// The organisation chosen on the work location page is deactivated at
// another workstation before IMPORT: nobody is imported, the wizard says
// why and is back on that page with the lists as they are now; once the
// organisation is active again and chosen anew, the import goes through.
TEST_P(ImportWizardTest, APlaceDeactivatedElsewhereBeforeTheImportIsChosenAgain) {
    const QString file = path("out/helene.exp");
    ASSERT_EQ(run(helene, file).outcome, employees::ExportRunResult::Outcome::Exported);
    prompter.answerFile(file);
    openWizard([&](frmEmployeeImportWizard& w) {
        w.cmdNext->click();
        w.cmdNext->click();
        w.lstOrganization_Click(rowOf(w.lstOrganization, head));
        w.cmdNext->click();
        w.cmdNext->click();
        onMain("UPDATE Organizations SET Active = 0 WHERE RecordID = ?", {head});
        w.cmdNext->click();  // IMPORT
        ASSERT_EQ(titles().last(), "OPERATION DENIED:");
        EXPECT_TRUE(prompter.messages.back().text.startsWith("The work location you chose was changed or deactivated"))
            << prompter.messages.back().text.toStdString();
        EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Employees WHERE EnteredBy = 'IMPORTED'").toInt(), 0);
        EXPECT_EQ(w.pages->currentIndex(), 2);
        EXPECT_EQ(rowOf(w.lstOrganization, head), -1);
        EXPECT_FALSE(w.cmdNext->isEnabled());
        EXPECT_EQ(w.cmdNext->text(), "Next");

        onMain("UPDATE Organizations SET Active = 1 WHERE RecordID = ?", {head});
        w.cmdPrevious->click();
        w.cmdNext->click();
        w.lstOrganization_Click(rowOf(w.lstOrganization, head));
        prompter.messages.clear();
        w.cmdNext->click();
        w.cmdNext->click();
        w.cmdNext->click();  // IMPORT
    });
    EXPECT_EQ(titles().last(), "OPERATION COMPLETED:");
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Employees WHERE EnteredBy = 'IMPORTED' AND OrganizationID = ?", {head})
                  .toInt(),
              1);
}

// Another workstation imports the same file while the user reads the
// import's confirmation: IMPORT asks about the duplicate, as the check
// before the confirmation asks, before anything is written.
TEST_P(ImportWizardTest, AnEmployeeOfTheSameNamesAddedElsewhereDuringTheConfirmationIsAskedAbout) {
    const QString file = path("out/helene.exp");
    ASSERT_EQ(run(helene, file).outcome, employees::ExportRunResult::Outcome::Exported);
    struct AddedAtConfirmation : ui::ScriptedPrompter {
        std::function<void()> atConfirmation;
        ui::MessageBoxAnswer messageBox(const ui::MessageBoxRequest& r) override {
            if (atConfirmation && r.title == "CONFIRM:" && r.text.startsWith("Import ")) std::exchange(atConfirmation, {})();
            return ScriptedPrompter::messageBox(r);
        }
    } scripted;
    ui::setPrompter(&scripted);
    const auto importedCount = [&] {
        return db.Scalar("SELECT COUNT(*) FROM Employees WHERE EnteredBy = 'IMPORTED'").toInt();
    };
    const auto importOnce = [&](int answerToDuplicate) {
        scripted.messages.clear();
        scripted.atConfirmation = [&] {
            onMain("INSERT INTO Employees (FiscalYear, OrganizationID, FamilyName, FirstName, DeactivatedDate) "
                   "VALUES (?, ?, 'BŒUF', 'HÉLÈNE', 0)",
                   {year, head});
            scripted.answerButton(1).answerButton(answerToDuplicate);  // Yes to the import, then the duplicate
        };
        scripted.answerFile(file);
        scripted.answerModal([&](QDialog& d) {
            auto& w = dynamic_cast<frmEmployeeImportWizard&>(d);
            importInto(w, head);
            return int(QDialog::Rejected);
        });
        main->menuItem("mnuSpecialImportEmployee")->trigger();
        EXPECT_FALSE(scripted.atConfirmation) << "the confirmation was asked";
        QStringList asked;
        for (const auto& m : scripted.messages) asked << m.text;
        EXPECT_EQ(asked.filter(QRegularExpression("^You already have a Hélène Bœuf in your database")).size(), 1)
            << asked.join(" / ").toStdString();
    };
    importOnce(2);  // No: nothing imported
    EXPECT_EQ(importedCount(), 0);
    // The check before the confirmation finds none again.
    onMain("UPDATE Employees SET DeactivatedDate = 46100 WHERE FamilyName = 'BŒUF'");
    importOnce(1);  // Yes: imported beside the two of her names
    EXPECT_EQ(importedCount(), 1);
    ui::setPrompter(&prompter);
}

// The wizard checks the user and the year again when it opens.
TEST_P(ImportWizardTest, AYearClosedMeanwhileRefusesTheWizard) {
    db.Execute("UPDATE FiscalYears SET ClosedDate = 46300 WHERE RecordID = ?", {year});
    main->menuItem("mnuSpecialImportEmployee")->trigger();
    EXPECT_TRUE(prompter.modalForms.empty());
    EXPECT_EQ(titles(), QStringList{"OPERATION DENIED!"});
    EXPECT_FALSE(main->mblnSuspendTimer);
}

// The review page's "Total hours worked daily" row stands only for a
// schedule of daily totals (a day with hours and no times); a schedule of
// times shows its four rows alone.
TEST_P(ImportWizardTest, TheDailyTotalsRowShowsOnlyForAScheduleOfDailyTotals) {
    exportfile::EmployeeExport timed;
    timed.employee.familyName = "Timed";
    timed.employee.firstName = "Tom";
    for (size_t d = 1; d <= 5; ++d) {
        timed.employee.schedule[4 * d] = 8;
        timed.employee.schedule[4 * d + 1] = 12;
        timed.employee.schedule[4 * d + 2] = 13;
        timed.employee.schedule[4 * d + 3] = 17;
        timed.employee.hoursWorked[d] = 8;
    }
    exportfile::EmployeeExport totals = timed;
    totals.employee.familyName = "Totals";
    totals.employee.schedule.fill(0);
    writeFile(path("out/timed.exp"), timed);
    writeFile(path("out/totals.exp"), totals);
    struct Case {
        const char* file;
        bool shown;
    };
    for (const Case& c : {Case{"out/timed.exp", false}, Case{"out/totals.exp", true}}) {
        SCOPED_TRACE(c.file);
        prompter.answerFile(path(c.file));
        openWizard([&](frmEmployeeImportWizard& w) {
            w.show();
            w.cmdNext->click();
            ASSERT_EQ(w.pages->currentIndex(), 1);
            EXPECT_EQ(w.lblDailyTotal[1]->isVisible(), c.shown);
            EXPECT_EQ(w.findChild<QLabel*>("lblDailyTotals")->isVisible(), c.shown);
            EXPECT_TRUE(w.lblFirstHalf_Start[1]->isVisible());
            if (c.shown) {
                EXPECT_EQ(w.lblDailyTotal[1]->text(), "08:00");
            }
            w.cmdCancel->click();
        });
    }
}

TEST_P(ImportWizardTest, ARefusedFileLeavesPageOneEmptyAndASecondRunHoldsOnlyItsOwnLines) {
    exportfile::EmployeeExport longer;
    longer.employee.familyName = "Long";
    longer.employee.firstName = "Lina";
    longer.employee.email = "lina@example.org";
    longer.employee.hourlyRate = 8;
    longer.entitlements = {{"Vacation", "Vacances", 10, 0}, {"Extra", "Extra", 1, 0}, {"More", "Plus", 2, 0}};
    exportfile::EmployeeExport shorter;
    shorter.employee.familyName = "Short";
    shorter.employee.firstName = "Sam";
    shorter.entitlements = {{"Vacation", "Vacances", 5, 0}};
    writeFile(path("out/long.exp"), longer);
    writeFile(path("out/short.exp"), shorter);
    writeFile(path("out/LONG.EXP"), longer);
    QFile bad(path("out/bad.exp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no separator here\r\n");
    bad.close();

    gblnEnglish = 0;
    prompter.answerFile(path("out/LONG.EXP")).answerFile(path("out/bad.exp")).answerFile(path("out/long.exp"));
    openWizard([&](frmEmployeeImportWizard& w) {
        w.cmdNext->click();  // refused by its name, silently
        EXPECT_EQ(w.pages->currentIndex(), 0);
        EXPECT_TRUE(prompter.messages.empty());
        w.cmdNext->click();  // refused by its content
        EXPECT_EQ(w.pages->currentIndex(), 0);
        EXPECT_FALSE(w.cmdPrevious->isEnabled());
        EXPECT_EQ(titles(), QStringList{"ERREUR!"});
        EXPECT_EQ(w.txtFamilyName->text(), "");
        w.cmdNext->click();
        EXPECT_EQ(w.txtHourlyRate->text(), "08.00");
        w.cmdNext->click();
        w.lstOrganization_Click(rowOf(w.lstOrganization, head));
        w.cmdNext->click();
        EXPECT_EQ(w.flxCategories->rowCount(), 3);
        // The French names for a French user.
        EXPECT_EQ(w.flxCategories->item(0, 0)->text(), "Vacances");
        w.cmdCancel->click();
    });
    prompter.answerFile(path("out/short.exp"));
    openWizard([&](frmEmployeeImportWizard& w) {
        EXPECT_TRUE(w.msImportFile.isEmpty());
        w.cmdNext->click();
        EXPECT_EQ(w.txtFamilyName->text(), "Short");
        EXPECT_EQ(w.txtEMail->text(), "");
        EXPECT_EQ(w.txtHourlyRate->text(), "0.00");
        w.cmdNext->click();
        w.lstOrganization_Click(rowOf(w.lstOrganization, head));
        w.cmdNext->click();
        EXPECT_EQ(w.flxCategories->rowCount(), 1);
    });
}

// The review page's rate box takes what the employee window's takes: digits
// and a point, at most 99999.99, typed or pasted. A file's rate beyond that
// (below 0, or past what a cost can hold) is shown for correction and never
// stored: Next stays on the page until it is corrected.
TEST_P(ImportWizardTest, TheRateBoxTakesWhatTheEmployeeWindowTakesAndAFilesRateBeyondItIsCorrected) {
    exportfile::EmployeeExport negative;
    negative.employee.familyName = "Minus";
    negative.employee.firstName = "Mia";
    negative.employee.hourlyRate = -25;
    exportfile::EmployeeExport huge = negative;
    huge.employee.familyName = "Huge";
    huge.employee.hourlyRate = 123456789012.0;
    writeFile(path("out/negative.exp"), negative);
    writeFile(path("out/huge.exp"), huge);
    const auto nextIsRefused = [this](frmEmployeeImportWizard& w) {
        prompter.messages.clear();
        w.cmdNext->click();
        EXPECT_EQ(w.pages->currentIndex(), 1);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "ERROR!");
        EXPECT_EQ(prompter.messages[0].text,
                  "Please correct the hourly rate: it must be a number from 0.00 to 99999.99.");
        EXPECT_EQ(w.txtHourlyRate->selectedText(), w.txtHourlyRate->text());
    };
    const QString tooLarge = "This number is too large: the largest accepted here is 99999.99.";

    prompter.answerFile(path("out/huge.exp"));
    openWizard([&](frmEmployeeImportWizard& w) {
        w.show();
        w.cmdNext->click();
        ASSERT_EQ(w.pages->currentIndex(), 1);
        EXPECT_EQ(w.txtHourlyRate->text(), "123456789012.00");
        nextIsRefused(w);
        nextIsRefused(w);  // as often as it is asked
        w.cmdCancel->click();
    });
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Employees WHERE EnteredBy = 'IMPORTED'").toInt(), 0);

    prompter.answerFile(path("out/negative.exp"));
    openWizard([&](frmEmployeeImportWizard& w) {
        w.show();
        w.cmdNext->click();
        ASSERT_EQ(w.pages->currentIndex(), 1);
        EXPECT_EQ(w.txtHourlyRate->text(), "-25.00");
        nextIsRefused(w);
        // Typed: the minus sign and letters are refused, a sixth whole digit too.
        prompter.messages.clear();
        QTest::keyClicks(w.txtHourlyRate, "-2x5");
        EXPECT_EQ(w.txtHourlyRate->text(), "25");
        QTest::keyClicks(w.txtHourlyRate, "0000");
        EXPECT_EQ(w.txtHourlyRate->text(), "25000");
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, tooLarge);
        // Pasted: too large is put back, the minus sign is dropped.
        prompter.messages.clear();
        QApplication::clipboard()->setText("123456789012");
        w.txtHourlyRate->selectAll();
        w.txtHourlyRate->paste();
        EXPECT_EQ(w.txtHourlyRate->text(), "25000");
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, tooLarge);
        QApplication::clipboard()->setText("-7.25");
        w.txtHourlyRate->selectAll();
        w.txtHourlyRate->paste();
        EXPECT_EQ(w.txtHourlyRate->text(), "7.25");
        prompter.messages.clear();
        w.cmdNext->click();
        EXPECT_EQ(w.pages->currentIndex(), 2);
        EXPECT_TRUE(prompter.messages.empty());
        w.lstOrganization_Click(rowOf(w.lstOrganization, head));
        w.cmdNext->click();
        w.cmdNext->click();
        w.cmdNext->click();  // IMPORT
    });
    EXPECT_EQ(titles().back(), "OPERATION COMPLETED:");
    EXPECT_DOUBLE_EQ(db.Scalar("SELECT HourlyRate FROM Employees WHERE EnteredBy = 'IMPORTED'").toDouble(), 7.25);
}

// As the wizard reads the place lists, the local categories and, at
// IMPORT, the duplicates, the database does not answer (another workstation
// holds the file past the busy timeout; the server is taken away): each is
// told with the program's wording and the wizard stays on its page with
// nothing in place of what it could not read (no empty lists, no match
// against no category, no "no duplicate"); once the database answers the
// same steps go on and the employee arrives with his entitlements.
class ImportWizardHoldTest : public ImportWizardTest {
protected:
    void SetUp() override {
        LostDatabase::prepare(GetParam());
        // Shortened before any connection opens, so that each wait of the
        // program is cheap; the hold outlasts it all the same.
        savedTimeout_ = dao::DBEngine::busyTimeout();
        dao::DBEngine::setBusyTimeout(50);
        ImportWizardTest::SetUp();
    }
    void TearDown() override {
        ImportWizardTest::TearDown();
        dao::DBEngine::setBusyTimeout(savedTimeout_);
    }

private:
    int savedTimeout_ = 0;
};

TEST_P(ImportWizardHoldTest, ReadsThatFailAreToldAndTheWizardStaysOnItsPage) {
    const QString file = path("out/helene.exp");
    ASSERT_EQ(run(helene, file).outcome, employees::ExportRunResult::Outcome::Exported);
    auto holderSpace = dao::DBEngine::CreateWorkspace();
    dao::Database holder = openMain(holderSpace);
    LostDatabase server(engine(), path("Data"));
    const QString wording = engine() == Engine::File ? "The database is busy" : "cannot be reached";
    const auto whileStopped = [&](QPushButton* button) {
        const size_t before = prompter.messages.size();
        if (engine() == Engine::File) holder.BeginTrans(true);
        else server.goAway();
        button->click();
        if (engine() == Engine::File) holder.Rollback();
        else server.comeBack();
        QStringList told;
        for (size_t i = before; i < prompter.messages.size(); ++i) told << prompter.messages[i].text;
        return told;
    };
    const qint64 before = onMain("SELECT COUNT(*) FROM Employees").toLongLong();
    prompter.answerFile(file);
    openWizard([&](frmEmployeeImportWizard& w) {
        w.cmdNext->click();  // the file's page
        QStringList told = whileStopped(w.cmdNext);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(wording, Qt::CaseInsensitive)) << told[0].toStdString();
        EXPECT_EQ(w.pages->currentIndex(), 1);
        EXPECT_EQ(w.lstOrganization->count() + w.lstDepartment->count() + w.lstGroup->count(), 0);
        w.cmdNext->click();
        ASSERT_EQ(w.pages->currentIndex(), 2);
        w.lstOrganization_Click(rowOf(w.lstOrganization, head));

        told = whileStopped(w.cmdNext);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(wording, Qt::CaseInsensitive));
        EXPECT_EQ(w.pages->currentIndex(), 2);
        w.cmdNext->click();
        ASSERT_EQ(w.pages->currentIndex(), 3);
        EXPECT_EQ(w.flxCategories->item(0, 5)->text(), QString::number(vacation));

        w.cmdNext->click();  // the last page
        told = whileStopped(w.cmdNext);  // IMPORT
        ASSERT_EQ(told.size(), 1) << told.join("\n").toStdString();
        EXPECT_TRUE(told[0].contains(wording, Qt::CaseInsensitive));
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM Employees").toLongLong(), before);
        w.cmdNext->click();
    });
    holderSpace.Close();
    EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
    const qint64 id = onMain("SELECT RecordID FROM Employees WHERE EnteredBy = 'IMPORTED'").toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_GT(onMain("SELECT COUNT(*) FROM Entitlements WHERE EmployeeID = ? AND CategoryID = ?", {id, vacation})
                  .toInt(),
              0);
}

TEST_P(ImportWizardTest, ThePlaceListsFollowTheReadRightsAndClicksHighlightTheParents) {
    const qint64 branch = insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Branch"},
                                                          {"Active", 1}});
    auto dept = [&](const char* name, qint64 org) {
        return insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", org},
                                             {"DepartmentEnglishName", name}, {"Active", 1}});
    };
    auto grp = [&](const char* name, qint64 org, qint64 d) {
        return insertRow(db, "Groups", {{"FiscalYear", year}, {"OrganizationID", org}, {"DepartmentID", d},
                                        {"GroupEnglishName", name}, {"Active", 1}});
    };
    const qint64 sales = dept("Sales", head), other = dept("Other", branch);
    dept("Support", head);
    const qint64 east = grp("East", head, sales);
    grp("North", head, sales);
    const qint64 west = grp("West", branch, other);
    struct Case {
        int global, organization, department;
        int organizations, departments, groups;
        bool orgEnabled, deptEnabled, groupEnabled;
    } cases[] = {{1, 1, 1, 2, 3, 3, true, true, true},
                 {0, 1, 1, 1, 2, 2, false, true, true},
                 {0, 0, 1, 1, 1, 2, false, false, true},
                 {0, 0, 0, 1, 1, 1, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.global << c.organization << c.department);
        giGlobalLevelRead = c.global;
        giOrganizationLevelRead = c.organization;
        giDepartmentLevelRead = c.department;
        giUserOrganization = qint16(head);
        glUserDepartment = qint32(sales);
        glUserGroup = qint32(east);
        frmEmployeeImportWizard w;
        w.ConnectToDatabase();
        w.LoadListBoxes();
        EXPECT_EQ(w.lstOrganization->count(), c.organizations);
        EXPECT_EQ(w.lstDepartment->count(), c.departments);
        EXPECT_EQ(w.lstGroup->count(), c.groups);
        EXPECT_EQ(w.lstOrganization->isEnabled(), c.orgEnabled);
        EXPECT_EQ(w.lstDepartment->isEnabled(), c.deptEnabled);
        EXPECT_EQ(w.lstGroup->isEnabled(), c.groupEnabled);
        if (c.global == 1) {
            w.lstGroup_Click(rowOf(w.lstGroup, west));
            EXPECT_EQ(w.miOrganizationID, branch);
            EXPECT_EQ(w.mlDepartmentID, other);
            EXPECT_EQ(w.mlGroupID, west);
            EXPECT_EQ(w.lstOrganization->currentRow(), rowOf(w.lstOrganization, branch));
            EXPECT_EQ(w.lstDepartment->currentRow(), rowOf(w.lstDepartment, other));
            w.lstOrganization_Click(rowOf(w.lstOrganization, head));
            EXPECT_EQ(w.mlDepartmentID, 0);
            EXPECT_EQ(w.mlGroupID, 0);
            EXPECT_TRUE(w.lstDepartment->selectedItems().isEmpty());
        }
        w.DisconnectFromDatabase();
    }
}

TEST_P(ImportWizardTest, AnotherDepartmentRebuildsTheMatchAndTheQuestionsLeadBackOrClose) {
    const qint64 sales = insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", head},
                                                       {"DepartmentEnglishName", "Sales"}, {"Active", 1}});
    const qint64 support = insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", head},
                                                         {"DepartmentEnglishName", "Support"}, {"Active", 1}});
    const qint64 training = category("Training", "Formation", 1);
    for (const auto& [dept, cat] : std::vector<std::pair<qint64, qint64>>{{sales, vacation}, {sales, training},
                                                                          {support, vacation}})
        insertRow(db, "CategoriesDepartments", {{"CategoryID", cat}, {"DepartmentID", dept}, {"IsUsed", 1}});
    // An active namesake in the chosen organisation.
    insertRow(db, "Employees", {{"FiscalYear", year}, {"OrganizationID", head}, {"FamilyName", "ROY"},
                                {"FirstName", "ZOÉ"}, {"DeactivatedDate", 0}});
    exportfile::EmployeeExport data;
    data.employee.familyName = "Roy";
    data.employee.firstName = "Zoé";
    data.entitlements = {{"Vacation", "Vacances", 10, 0}, {"Courses", "Cours", 5, 0}, {"Classes", "Classes", 1, 0}};
    writeFile(path("out/roy.exp"), data);
    const int employeesBefore = db.Scalar("SELECT COUNT(*) FROM Employees").toInt();

    prompter.answerFile(path("out/roy.exp"));
    prompter.answerButton(1).answerButton(2).answerButton(2);  // namesake: Yes; warning: No; namesake: No
    openWizard([&](frmEmployeeImportWizard& w) {
        w.cmdNext->click();
        w.cmdNext->click();
        w.lstDepartment_Click(rowOf(w.lstDepartment, sales));
        EXPECT_EQ(w.miOrganizationID, head);
        w.cmdNext->click();
        ASSERT_EQ(w.flxCategories->rowCount(), 3);
        EXPECT_EQ(w.flxCategories->item(0, 5)->text(), QString::number(vacation));
        EXPECT_EQ(w.flxCategories->item(1, 5)->text(), "");
        auto choose = [&](int row, qint64 id) {
            w.flxCategories_Click(row);
            w.cboCategories_Click(w.cboCategories->findData(qint32(id)));
        };
        choose(1, vacation);
        choose(2, training);
        EXPECT_EQ(w.flxCategories->item(2, 4)->text(), "Training");
        // Support offers no training: that manual match goes, the other stays.
        w.cmdPrevious->click();
        w.lstDepartment_Click(rowOf(w.lstDepartment, support));
        w.cmdNext->click();
        EXPECT_EQ(w.flxCategories->item(1, 5)->text(), QString::number(vacation));
        EXPECT_EQ(w.flxCategories->item(2, 5)->text(), "");
        EXPECT_EQ(w.cboCategories->count(), 1);
        // Import: the namesake (Yes), the warning (No) brings back page 4.
        w.cmdNext->click();
        w.cmdNext->click();
        EXPECT_EQ(w.pages->currentIndex(), 3);
        EXPECT_EQ(w.cmdNext->text(), "Next");
        EXPECT_EQ(w.flxCategories->item(1, 5)->text(), QString::number(vacation));
        // Again: No to the namesake closes the wizard.
        w.cmdNext->click();
        w.cmdNext->click();
        EXPECT_TRUE(w.msImportFile.isEmpty());
    });
    EXPECT_EQ(titles(), (QStringList{"CONFIRM:", "WARNING!", "CONFIRM:"}));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Employees").toInt(), employeesBefore);
    EXPECT_TRUE(prompter.allAnswered());
}

// The chooser over the grid takes a category only from its open list (a
// click on an entry, or Enter on the highlighted one): keys and the wheel
// on the closed chooser leave the match as it was, and the chooser closes
// when the focus leaves it.
TEST_P(ImportWizardTest, TheChooserTakesAChoiceFromItsListOnly) {
    const qint64 training = category("Training", "Formation", 1);
    category("Sick leave", "Maladie", 1);
    db.Execute("UPDATE Categories SET IsPublic = 1");
    exportfile::EmployeeExport data;
    data.employee.familyName = "Roy";
    data.employee.firstName = "Zoé";
    data.entitlements = {{"Vacation", "Vacances", 10, 0}, {"Courses", "Cours", 5, 0}};
    writeFile(path("out/roy.exp"), data);
    prompter.answerFile(path("out/roy.exp"));
    openWizard([&](frmEmployeeImportWizard& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.cmdNext->click();
        w.cmdNext->click();
        w.lstOrganization_Click(rowOf(w.lstOrganization, head));
        w.cmdNext->click();
        QTableWidget* grid = w.flxCategories;
        ASSERT_EQ(grid->rowCount(), 2);
        auto clickRow = [&](int row) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
        };
        auto unchanged = [&](const char* what) {
            SCOPED_TRACE(what);
            EXPECT_EQ(grid->item(1, 4)->text(), "");
            EXPECT_EQ(grid->item(1, 5)->text(), "");
            EXPECT_EQ(w.mMatch[1].localId, 0);
            EXPECT_EQ(grid->item(0, 5)->text(), QString::number(vacation));
        };
        clickRow(1);
        ASSERT_FALSE(w.cboCategories->isHidden());
        ASSERT_TRUE(w.cboCategories->hasFocus());
        struct Key {
            const char* what;
            Qt::Key key;
            char letter;
        };
        for (const Key& k : {Key{"Down", Qt::Key_Down, 0}, Key{"Up", Qt::Key_Up, 0}, Key{"Page Down", Qt::Key_PageDown, 0},
                             Key{"End", Qt::Key_End, 0}, Key{"Home", Qt::Key_Home, 0}, Key{"a letter", Qt::Key_unknown, 't'},
                             Key{"another letter", Qt::Key_unknown, 'S'}}) {
            if (k.letter) QTest::keyClick(w.cboCategories, k.letter);
            else QTest::keyClick(w.cboCategories, k.key);
            unchanged(k.what);
            EXPECT_FALSE(w.cboCategories->isHidden()) << k.what;
        }
        for (const int delta : {-120, 120, -120}) {
            const QPointF at(5, 5);
            QWheelEvent wheel(at, w.cboCategories->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.cboCategories, &wheel);
            unchanged("the wheel");
        }
        // Enter on the highlighted entry of the open list takes it.
        w.cboCategories->showPopup();
        QAbstractItemView* list = w.cboCategories->view();
        list->setCurrentIndex(list->model()->index(w.cboCategories->findData(qint32(training)), 0));
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(grid->item(1, 4)->text(), "Training");
        EXPECT_EQ(grid->item(1, 5)->text(), QString::number(training));
        EXPECT_TRUE(w.cboCategories->isHidden());
        // Tab out of the chooser: it closes, the match stays.
        clickRow(0);
        ASSERT_FALSE(w.cboCategories->isHidden());
        QTest::keyClick(w.cboCategories, Qt::Key_Tab);
        EXPECT_FALSE(w.cboCategories->hasFocus());
        EXPECT_TRUE(w.cboCategories->isHidden());
        EXPECT_EQ(grid->item(0, 5)->text(), QString::number(vacation));
        EXPECT_EQ(grid->item(1, 5)->text(), QString::number(training));
        w.cmdCancel->click();
    });
}

// A category without a name in the user's language is matched by no name:
// neither a local category without one nor anything else.
TEST_P(ImportWizardTest, AnEmptyNameMatchesNoCategory) {
    const qint64 unnamed = category("Training", "", 1);
    db.Execute("UPDATE Categories SET IsPublic = 1");
    exportfile::EmployeeExport data;
    data.employee.familyName = "Roy";
    data.employee.firstName = "Zoé";
    data.entitlements = {{"Courses", "", 5, 0}, {"Vacation", "Vacances", 10, 0}};
    data.records = {{46030, "Courses", "", 7.5f, 0, 0, 1, 7.5f, 1, QString(), 0, 46030, 0}};
    writeFile(path("out/roy.exp"), data);
    gblnEnglish = 0;
    prompter.answerFile(path("out/roy.exp"));
    openWizard([&](frmEmployeeImportWizard& w) {
        w.cmdNext->click();
        w.cmdNext->click();
        w.lstOrganization_Click(rowOf(w.lstOrganization, head));
        w.cmdNext->click();
        ASSERT_EQ(w.flxCategories->rowCount(), 2);
        EXPECT_EQ(w.flxCategories->item(0, 5)->text(), "");
        EXPECT_EQ(w.flxCategories->item(1, 5)->text(), QString::number(vacation));
        w.cmdNext->click();
        w.cmdNext->click();  // the warning and the confirmation: Oui
    });
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.messages[0].title, "WARNING!");
    const qint64 id = db.Scalar("SELECT RecordID FROM Employees WHERE EnteredBy = 'IMPORTED'").toLongLong();
    ASSERT_GT(id, 0);
    // The new employee's row of that category holds none of the hours.
    EXPECT_EQ(db.Scalar("SELECT SUM(AnnualEntitlement) FROM Entitlements WHERE EmployeeID = ? AND CategoryID = ?",
                        {id, unnamed})
                  .toDouble(),
              0.0);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ? AND CategoryID = ?", {id, unnamed}).toInt(),
              0);
}

// An address and a city as long as the employee window takes go through the
// real export, the file, the review page and the import whole; typing still
// stops at the page's limit.
TEST_P(ImportWizardTest, ALongAddressAndCityArriveWhole) {
    const QString address = "12, rue " + QString(247, QLatin1Char('a'));
    const QString city = "Saint-" + QString(194, QLatin1Char('c'));
    ASSERT_EQ(address.size(), 255);
    db.Execute("UPDATE Employees SET AddressLine1 = ?, City = ? WHERE RecordID = ?", {address, city, helene});
    const QString file = path("out/helene.exp");
    ASSERT_EQ(run(helene, file).outcome, employees::ExportRunResult::Outcome::Exported);
    prompter.answerFile(file);
    openWizard([&](frmEmployeeImportWizard& w) {
        w.cmdNext->click();
        EXPECT_EQ(w.txtAddressLine1->text(), address);
        EXPECT_EQ(w.txtCity->text(), city);
        // Typed text cannot make them longer.
        w.txtCity->end(false);
        QTest::keyClicks(w.txtCity, "xyz");
        EXPECT_EQ(w.txtCity->text(), city);
        w.cmdNext->click();
        w.lstOrganization_Click(rowOf(w.lstOrganization, head));
        w.cmdNext->click();
        w.cmdNext->click();
        w.cmdNext->click();
    });
    EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
    const qint64 id = db.Scalar("SELECT RecordID FROM Employees WHERE EnteredBy = 'IMPORTED'").toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(db.Scalar("SELECT AddressLine1 FROM Employees WHERE RecordID = ?", {id}).toString(), address);
    EXPECT_EQ(db.Scalar("SELECT City FROM Employees WHERE RecordID = ?", {id}).toString(), city);
}

// Hours past any integer's range show whole in the grid.
TEST_P(ImportWizardTest, HugeHoursShowWholeInTheGrid) {
    frmEmployeeImportWizard w;
    exportfile::EmployeeExport data;
    data.entitlements = {{"Vacation", "Vacances", 4294967296.0f, -4294967296.0f},
                         {"Courses", "Cours", FLT_MAX, FLT_MAX}};
    w.mImport = data;
    w.ConnectToDatabase();
    w.LoadCategories();
    w.LoadGrid();
    w.DisconnectFromDatabase();
    ASSERT_EQ(w.flxCategories->rowCount(), 2);
    EXPECT_EQ(w.flxCategories->item(0, 1)->text(), "4294967296:00");
    EXPECT_EQ(w.flxCategories->item(0, 2)->text(), "-(4294967296:00)");
    EXPECT_EQ(w.flxCategories->item(0, 3)->text(), "00:00");
    EXPECT_EQ(w.flxCategories->item(1, 1)->text(), "340282346638528859811704183484516925440:00");
    EXPECT_EQ(w.flxCategories->item(1, 3)->text(), "680564693277057719623408366969033850880:00");
}

TALLYRA_ON_BOTH_ENGINES(ImportWizardTest);
TALLYRA_ON_BOTH_ENGINES(ImportWizardHoldTest);

TEST(ImportWizardReviewPage, FiltersLimitsAndForms) {
    frmEmployeeImportWizard w;
    QTest::keyClicks(w.txtEMail, "a b'c@d.e_f\"#$?&*/\\<>[]{}:|~!+%");
    EXPECT_EQ(w.txtEMail->text(), "abc@d.e_f+%");
    QTest::keyClicks(w.txtPhoneHome, "(418) 555-01a2");
    EXPECT_EQ(w.txtPhoneHome->text(), "418555-012");
    QTest::keyClick(w.txtPhoneHome, Qt::Key_Backspace);
    EXPECT_EQ(w.txtPhoneHome->text(), "418555-01");
    struct Limit {
        QLineEdit* box;
        int limit;
        bool locked;
    } limits[] = {{w.txtID, 35, false},          {w.txtAddressLine1, 100, false}, {w.txtCity, 100, false},
                  {w.txtEMail, 75, false},       {w.txtFamilyName, 32767, true},  {w.txtFirstName, 32767, true},
                  {w.txtDateOfBirth, 32767, true}, {w.txtDateOfHire, 32767, true}};
    for (const Limit& l : limits) {
        EXPECT_EQ(l.box->maxLength(), l.limit) << l.box->objectName().toStdString();
        EXPECT_EQ(l.box->isReadOnly(), l.locked) << l.box->objectName().toStdString();
        if (l.locked) continue;
        // Typed or pasted text stops at the limit.
        QTest::keyClicks(l.box, QString(l.limit + 5, QLatin1Char('7')));
        EXPECT_EQ(l.box->text().size(), l.limit) << l.box->objectName().toStdString();
    }
    namespace tx = importwizard;
    EXPECT_EQ(tx::ClockText(0), "");
    EXPECT_EQ(tx::ClockText(0.0000001f), "00:00");
    EXPECT_EQ(tx::ClockText(8.5f), "08:30");
    EXPECT_EQ(tx::ClockText(25.5f), "25:30");
    EXPECT_EQ(tx::ClockText(4294967296.0f), "4294967296:00");
    EXPECT_EQ(tx::ClockText(FLT_MAX), "340282346638528859811704183484516925440:00");
    EXPECT_EQ(tx::ClockText(-FLT_MAX), "");
    EXPECT_EQ(tx::HoursText(-FLT_MAX), "-(340282346638528859811704183484516925440:00)");
    EXPECT_EQ(tx::HoursText(2147483647.5), "2147483647:30");
    EXPECT_EQ(tx::RateText(0), "0.00");
    EXPECT_EQ(tx::RateText(12.5), "12.50");
    EXPECT_EQ(tx::RateText(8), "08.00");
    EXPECT_EQ(tx::RateText(123), "123.00");
    EXPECT_EQ(tx::HoursText(-10), "-(10:00)");
    EXPECT_EQ(tx::HoursText(150), "150:00");
    EXPECT_EQ(tx::DateText(36526), "2000-01-01");
    EXPECT_EQ(tx::DateText(0), "");
}

} // namespace
