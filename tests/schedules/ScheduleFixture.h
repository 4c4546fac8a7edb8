/*
 * Seeds one fiscal year's data straight into the tables, scripts the answers to the dialogs and
 * opens a frmSchedules over the result, so that a test can run a schedule without a user. The unit
 * helpers return record ids that employee() takes, and its id in turn goes to record(). The picker
 * helpers only hand the prompter a callback that runs when a dialog is shown, so they must be
 * called before the step that shows it, in the order the dialogs appear. The language, the year
 * and the scope travel through modCommon globals, the units through members of the window.
 */
#pragma once
// A main database with one fiscal year (2027), units, categories, the cached
// employee list and attendance records, and the schedule window opened on it
// as the main window's schedule items open it, its pickers answered through
// the scripted prompter.
#include "support/MainRows.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "reports/frmSelectPeriod.h"
#include "reports/frmSelectReportCriteria.h"
#include "schedules/frmSchedules.h"
#include "schedules/frmSelectWeekdays.h"
#include "ui/CompactFlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>

inline qint32 day(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }

class ScheduleTest : public MainSessionTest {
public:
    void SetUp() override {
        MainSessionTest::SetUp();
        // A GTEST_SKIP in the base SetUp returns only from that function; without this check the
        // inserts below would still run in a skipped test.
        if (IsSkipped()) return;
        using namespace modCommon;
        // The id is narrowed to qint16, the type in which this class keeps a year.
        // ReloadEmployeesList is stored as 0, and employee() writes the cached list itself.
        year = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2027"},
                                                    {"CommencingDate", day(2027, 1, 1)},
                                                    {"EndingDate", day(2027, 12, 31)},
                                                    {"ReloadEmployeesList", 0}}));
        // The globals must name the row just inserted and repeat its two dates. They outlive a
        // test, so they are set again before each one.
        giFiscalYear = year;
        glFiscalYearStartDate = day(2027, 1, 1);
        glFiscalYearEndDate = day(2027, 12, 31);
        // English is -1 here, not 1; 0 selects French.
        gblnEnglish = -1;
        giCanGenerateReports = 1;
        giGlobalLevelRead = giOrganizationLevelRead = giDepartmentLevelRead = giGroupLevelRead = 1;
    }

    // Without a French name the English one fills both columns, so a test that ignores language
    // never meets an empty unit name.
    qint16 organization(const QString& english, const QString& french = {}) {
        return qint16(insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", english},
                                                      {"OrganizationFrenchName", french.isEmpty() ? english : french},
                                                      {"Active", 1}}));
    }
    // org must be an id returned by organization(), since the row stores it as the department's
    // parent.
    qint32 department(qint16 org, const QString& english, const QString& french = {}) {
        return qint32(insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", org},
                                                    {"DepartmentEnglishName", english},
                                                    {"DepartmentFrenchName", french.isEmpty() ? english : french},
                                                    {"Active", 1}}));
    }
    qint32 group(qint16 org, qint32 dept, const QString& english) {
        return qint32(insertRow(db, "Groups", {{"FiscalYear", year}, {"OrganizationID", org}, {"DepartmentID", dept},
                                               {"GroupEnglishName", english}, {"GroupFrenchName", english},
                                               {"Active", 1}}));
    }
    // Table and column names cannot be bound as SQL parameters, so they are put into the text and
    // must be literals from the calling code; the id is bound. An id of 0 stands for no unit and
    // gives an empty string without a query, which lets employee() take an employee without a
    // department or group.
    QString name(const char* table, const char* column, qint32 id) {
        if (id == 0) return {};
        return db.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE RecordID = ?").arg(column, table), {id}).toString();
    }
    // An employee of the year and his row of the cached list.
    qint32 employee(qint16 org, qint32 dept, qint32 grp, const QString& family, const QString& first,
                    const QString& eMail = {}) {
        // Inserted first because the cached row needs the new id in EmplID.
        const qint32 id = qint32(insertRow(db, "Employees", {{"FiscalYear", year}, {"OrganizationID", org},
                                                             {"DepartmentID", dept}, {"GroupID", grp},
                                                             {"FamilyName", family}, {"FirstName", first},
                                                             {"EMailAddress", eMail}}));
        // The cached row holds copies of the unit names as they are now. The units must therefore
        // exist before their employees, and a unit renamed later keeps its old name here.
        insertRow(db, "Employees_List",
                  {{"FiscalYear", year}, {"OrgID", org}, {"DeptID", dept}, {"GroupID", grp}, {"EmplID", id},
                   {"OrgEnglishName", name("Organizations", "OrganizationEnglishName", org)},
                   {"OrgFrenchName", name("Organizations", "OrganizationFrenchName", org)},
                   {"DeptEnglishName", name("Departments", "DepartmentEnglishName", dept)},
                   {"DeptFrenchName", name("Departments", "DepartmentFrenchName", dept)},
                   {"GroupEnglishName", name("Groups", "GroupEnglishName", grp)},
                   {"GroupFrenchName", name("Groups", "GroupFrenchName", grp)},
                   {"FamilyName", family}, {"FirstName", first}, {"EMail", eMail}});
        return id;
    }
    qint32 category(const QString& english, const QString& french = {}, int restricted = 0) {
        return qint32(insertRow(db, "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", english},
                                                   {"CategoryFrenchName", french.isEmpty() ? english : french},
                                                   {"Restricted", restricted}, {"Active", 1}, {"IsPublic", 1}}));
    }
    // total goes into both TotalDuration and Duration, so a record whose two values differ needs
    // its own insert. date is a day number, as day() returns it.
    qint32 record(qint32 employeeId, qint32 categoryId, qint32 date, double total, int wholeDay, int submitted = 0,
                  int cancelled = 0) {
        return qint32(insertRow(db, "Attendance", {{"FiscalYear", year}, {"EmployeeID", employeeId},
                                                   {"CategoryID", categoryId}, {"RecordDate", date},
                                                   {"TotalDuration", total}, {"Duration", total},
                                                   {"WholeDay", wholeDay}, {"Submitted", submitted},
                                                   {"CancelledDate", cancelled}}));
    }

    // Picker answers, in the order the builder asks.
    void pickUnit(qint32 id) {
        // The id is captured by value because the callback runs after pickUnit has returned.
        prompter.answerModal([id](QDialog& d) {
            // The cast to a reference throws std::bad_cast when another dialog is showing, so
            // answers given in the wrong order fail here and not in some later comparison.
            auto& p = dynamic_cast<frmSelectReportCriteria&>(d);
            // Rows are matched by the record id in their user data, not by position or text. An id
            // that is not listed leaves the current row as the dialog had it.
            for (int i = 0; i < p.lstSingleSelection->count(); ++i)
                if (p.lstSingleSelection->item(i)->data(Qt::UserRole).toInt() == id) p.lstSingleSelection->setCurrentRow(i);
            p.lstSingleSelection_Click();
            p.cmdOK_Click();
            return p.result();
        });
    }
    void tickCategories(std::vector<qint32> ids) {
        prompter.answerModal([ids](QDialog& d) {
            auto& p = dynamic_cast<frmSelectReportCriteria&>(d);
            // Adds ticks and removes none: an item the dialog opened as checked stays checked. Ids
            // missing from the list are passed over without an error.
            for (int i = 0; i < p.lstMultipleSelection->count(); ++i) {
                QListWidgetItem* item = p.lstMultipleSelection->item(i);
                if (std::find(ids.begin(), ids.end(), item->data(Qt::UserRole).toInt()) != ids.end()) {
                    // The state is set before the handler runs, so the handler sees the item
                    // already ticked.
                    item->setCheckState(Qt::Checked);
                    p.lstMultipleSelection_Click(item);
                }
            }
            p.cmdOK_Click();
            return p.result();
        });
    }
    void choosePeriod(qint32 from, qint32 to) {
        prompter.answerModal([from, to](QDialog& d) {
            // Each combo's handler is called after its index is set, and To is looked up only
            // after cboFrom_Click, so the search sees the To list as that handler leaves it. A day
            // that is not listed makes findData return -1, which clears the combo's selection.
            auto& p = dynamic_cast<frmSelectPeriod&>(d);
            p.cboFrom->setCurrentIndex(p.cboFrom->findData(from));
            p.cboFrom_Click();
            p.cboTo->setCurrentIndex(p.cboTo->findData(to));
            p.cboTo_Click();
            p.cmdOK_Click();
            return p.result();
        });
    }
    // Slots 0 (Sunday) to 6; none given: Monday to Friday as it opens.
    void chooseWeekdays(std::vector<int> picked = {}) {
        prompter.answerModal([picked](QDialog& d) {
            auto& p = dynamic_cast<frmSelectWeekdays&>(d);
            // Only boxes that differ from the wish are clicked, so that each click moves a box to
            // the right state. With {6} and Monday to Friday ticked at opening, boxes 1 to 5 are
            // cleared, 6 is ticked and 0 is left alone. An empty list means no change, so it
            // cannot ask for a week without any day.
            if (!picked.empty())
                for (int i = 0; i < 7; ++i)
                    if (p.chkWeekday[size_t(i)]->isChecked() !=
                        (std::find(picked.begin(), picked.end(), i) != picked.end()))
                        p.chkWeekday[size_t(i)]->click();
            p.cmdOK_Click();
            return p.result();
        });
    }
    void cancelPicker() {
        // No cast here, so this answers whichever dialog is shown next.
        prompter.answerModal([](QDialog& d) {
            d.reject();
            return int(QDialog::Rejected);
        });
    }
    // Categories, period and weekdays.
    void answerAll(std::vector<qint32> categories, qint32 from, qint32 to, std::vector<int> weekdays = {}) {
        tickCategories(std::move(categories));
        choosePeriod(from, to);
        chooseWeekdays(std::move(weekdays));
    }

    // The window as a schedule item opens it, activated once.
    std::unique_ptr<frmSchedules> open(const QString& scope, qint16 org = 0, qint32 dept = 0, qint32 grp = 0) {
        // Scope and unit ids are in place before Form_Load, so loading and activating can both
        // rely on them. Ids left at 0 name no unit. Any picker that these two calls show must have
        // its answer given before open() is called; the caller owns the window returned.
        modCommon::gsScheduleType = scope;
        auto w = std::make_unique<frmSchedules>();
        w->miOrganization = org;
        w->mlDepartment = dept;
        w->mlGroup = grp;
        w->Form_Load();
        w->Form_Activate();
        return w;
    }

    // Column 0 of every row below the headings.
    static QStringList column0(const ui::GridWidget& g) {
        QStringList rows;
        // Rows of zero height and the empty last row are listed too, so expected lists have to
        // include them.
        for (int r = 1; r < g.rows(); ++r) rows << g.textMatrix(r, 0);
        return rows;
    }
    static QStringList row(const ui::GridWidget& g, int r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c) cells << g.textMatrix(r, c);
        return cells;
    }

    // Set by SetUp and stored in the rows the helpers insert; 0 until then.
    qint16 year = 0;
};
