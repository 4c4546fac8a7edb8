// The absenteeism report by date (Report_Absenteeism_Global, _Org, _Dept,
// _Group, _Indiv): day by day over the chosen period, the effective records
// (neither cancelled nor pending) of the chosen categories, one row each,
// within a day by organisation, department, group and person. No sections:
// the rows follow the header directly. The scope filters the record's own
// unit columns (the units it was written under), while the names shown come
// from the employee's row of the cache, so an employee without a cache row
// (a deactivated one) is never listed.
#include "core/Environment.h"
#include "ui/ErrorGuard.h"
#include "db/BoundList.h"
#include "core/modCommon.h"
#include "db/Dao.h"
#include "reports/AbsenteeismReports.h"
#include "reports/CategoryChoice.h"
#include "reports/PickerCallers.h"
#include "reports/ReportRun.h"
#include "ui/DataWindow.h"
#include "ui/MessageBox.h"

#include <QHash>

#include <algorithm>
#include <optional>

using namespace modCommon;

namespace reports {

namespace {

// The texts and the filter column of one report scope. A null filter means that no unit condition
// is added to the query.
struct ByDateScope {
    const char* filter;  // the record's own column, bound to the member
    const char* titleEnglish;
    const char* titleFrench;
    const char* labelEnglish;
    const char* labelFrench;
};

// The scope's numeric value is the index, so the rows must stay in the order of the ListScope
// values. The table is static, so the returned reference stays valid for the whole run.
const ByDateScope& byDateScope(ListScope scope) {
    static const ByDateScope kByDateScopes[] = {
        {nullptr, "Absenteeism report", "Rapport d'absentéisme", "Report scope:", "Portée du rapport:"},
        {"Attendance.OrganizationID", "Organizational Absenteeism Report", "Rapport d'absentéisme par organisation",
         "Organization:", "Organisation:"},
        {"Attendance.DepartmentID", "Departmental Absenteeism Report", "Rapport d'absentéisme départemental",
         "Department:", "Département:"},
        {"Attendance.GroupID", "Group Absenteeism Report", "Rapport d'absentéisme par groupe", "Group:", "Groupe:"},
        {"Attendance.EmployeeID", "Individual Absenteeism Report", "Rapport d'absentéisme individuel", "Employee:",
         "Employé(e):"},
    };
    return kByDateScopes[int(scope)];
}

// The order must match the cells built in detailRow: nine columns here, nine texts there. The
// number is the width factor handed to the grid together with the host's XWidth.
const ListColumn kByDateColumns[] = {
    {"Date", "Date", 7, CellAlign::LeftCentre},
    {"Organization", "Organisation", 12, CellAlign::LeftCentre},
    {"Department", "Département", 12, CellAlign::LeftCentre},
    {"Group", "Groupe", 12, CellAlign::LeftCentre},
    {"Person absent", "Personne absente", 12, CellAlign::LeftCentre},
    {"Category", "Catégorie", 12, CellAlign::LeftCentre},
    {"Start time", "Début", 5.5, CellAlign::CentreBottom},
    {"End time", "Fin", 5.5, CellAlign::CentreBottom},
    {"Duration", "Durée", 7, CellAlign::CentreBottom},
};

// One run of the report, from the questions to the last row. It keeps references to the host and
// to the host's run state and members, so it must not outlive the host. The row count and the day
// texts belong to a single run.
class ByDateRun {
public:
    ByDateRun(ListReportHost& host, ListScope scope, DayReading reading)
        : host_(host), scope_(scope), texts_(byDateScope(scope)), reading_(reading), run_(host.Run()),
          members_(host.Members()), english_(gblnEnglish == -1) {}

    // Goes through the steps in a fixed order: scope, categories, period, scope name, headings,
    // column header, rows. A step that is refused, cancelled or failed ends the run, and
    // mblnReportCompleted is set only after all rows have been read.
    void operator()() {
        run_.mblnBuildingReport = true;
        const ListScopeRow& row = listScope(scope_);
        // The window's scope check comes before anything is read.
        const bool knownOnEntry = !row.pickerFlag || ScopeMember(scope_, members_) != 0;
        if (knownOnEntry && !host_.ScopeInReach()) return;
        if (!host_.ReportPreparation()) return;
        if (!knownOnEntry) {
            ask(*row.pickerFlag);
            // Still 0 after the picker means that nothing was chosen, which counts as a
            // cancellation. The reach check follows, now that there is a member to check.
            if (ScopeMember(scope_, members_) == 0) return cancel();
            if (!host_.ScopeInReach()) return;
        }
        ask(gblnSelectCategories);
        // Both the text and the ids read from it must hold something. An empty id list would leave
        // the query's IN condition without values.
        if (gsSelectedCategories.isEmpty() || pickers::SelectedCategoryIds().empty()) return cancel();
        host_.AskPeriod();
        // A start date of 0 after the question means that no period was given.
        if (members_.mlStartDate == 0) return cancel();
        QString scopeName;
        if (!readScopeText(scopeName)) return;
        writeHeadings(scopeName);
        QVector<ReportColumn> columns;
        for (const ListColumn& c : kByDateColumns)
            columns.push_back({english_ ? QString::fromUtf8(c.english) : QString::fromUtf8(c.french), c.factor,
                               c.align});
        host_.Grid().setHeader(columns, host_.XWidth());
        const bool read = reading_ == DayReading::PerDay ? readEachDay() : readWholePeriod();
        if (!read) return;
        run_.mblnReportCompleted = true;
        host_.Progress(QString());
        run_.mblnBuildingReport = false;
        // Row numbers start at 0, so with 40 rows in the grid the last one is 39. The value is
        // left untouched when nothing was listed.
        if (listed_ > 0) run_.mlLastSectionRow = host_.Grid().rowCount() - 1;
    }

private:
    // The flag tells the criteria window which question to ask. It is -1 only during the call and
    // goes back to 0 on every way out, an exception included, so that the next question does not
    // find it still set.
    void ask(qint16& flag) {
        flag = -1;
        struct Clear {
            qint16& flag;
            ~Clear() { flag = 0; }
        } clear{flag};
        host_.AskCriteria();
    }

    // Only records the cancellation; the caller has to return as well, which is why it is used as
    // "return cancel()".
    void cancel() { run_.mblnReportCancelled = true; }

    void fail(const ResumeNext& err) {
        host_.Progress(QString());
        host_.ShowFailure(FailedReadText(err));
    }

    // The picker's name, or, for a member the menu preset, the unit's or
    // employee's name in the current language read now.
    bool readScopeText(QString& text) {
        // The language becomes part of the column name: Organization%1Name turns into
        // OrganizationEnglishName or OrganizationFrenchName.
        const QString lang = english_ ? QStringLiteral("English") : QStringLiteral("French");
        QString picked, sql;
        switch (scope_) {
        case ListScope::Global:
            text = Tr("All organizations, departments, groups and employees",
                      "Toutes les organisations, tous les départements, groupes et employés");
            return true;
        case ListScope::Organization:
            picked = members_.msOrganization;
            sql = QStringLiteral("SELECT Organization%1Name AS Name FROM Organizations WHERE RecordID = ?").arg(lang);
            break;
        case ListScope::Department:
            picked = members_.msDepartment;
            sql = QStringLiteral("SELECT Department%1Name AS Name FROM Departments WHERE RecordID = ?").arg(lang);
            break;
        case ListScope::Group:
            picked = members_.msGroup;
            sql = QStringLiteral("SELECT Group%1Name AS Name FROM Groups WHERE RecordID = ?").arg(lang);
            break;
        case ListScope::Employee:
            picked = members_.msEmployee;
            sql = QStringLiteral("SELECT FamilyName, FirstName FROM Employees WHERE RecordID = ?");
            break;
        }
        // A name that is already known saves the query.
        if (!picked.isEmpty()) {
            text = picked;
            return true;
        }
        ResumeNext err;
        OpenQueryWithRetry(host_.Data(), err, sql, {ScopeMember(scope_, members_)});
        // The report goes on with an empty scope text; a missing row is not treated as a failure.
        if (err.Number() == dao::errNoCurrentRecord) return true;  // no such row: no name
        if (err.Number() == 0) {
            const dao::Recordset& rs = host_.Data().datAbsence.recordset();
            // The field reads can fail too. They run through err, which is tested again below, so
            // such an error is reported in the same way as a failed query.
            err.PassOver([&] {
                text = scope_ == ListScope::Employee
                           ? rs.Fields(QStringLiteral("FamilyName")).toString().trimmed() + QStringLiteral(", ") +
                                 rs.Fields(QStringLiteral("FirstName")).toString().trimmed()
                           : rs.Fields(QStringLiteral("Name")).toString().trimmed();
            });
        }
        if (err.Number() == 0) return true;
        fail(err);
        return false;
    }

    void writeHeadings(const QString& scopeName) {
        // Day and month names follow the system's locale, while the words around them follow the
        // language chosen in the program.
        const QLocale locale = environment().systemLocale();
        auto day = [&locale](qint32 d) {
            return locale.toString(dateFromDayNumber(d), QStringLiteral("ddd dd-MMM-yyyy"));
        };
        ReportHeadings h;
        h.titleLabel = Tr("Report name:", "Nom du rapport:");
        h.title = Tr(texts_.titleEnglish, texts_.titleFrench);
        h.subtitleLabel = Tr("Period covered:", "Période couverte:");
        h.subtitle = Tr("From ", "Du ") + day(members_.mlStartDate) + Tr(" to ", " au ") + day(members_.mlEndDate);
        h.scopeLabel = Tr(texts_.labelEnglish, texts_.labelFrench);
        h.scope = scopeName;
        host_.WriteHeadings(h);
    }

    // The statement of one day ("RecordDate = ?") or of the period; every
    // value bound. Names sort with the locale collation, the record id last.
    QString recordSql(bool wholePeriod, QVariantList& params) const {
        const QString lang = english_ ? QStringLiteral("English") : QStringLiteral("French");
        QString sql =
            QStringLiteral("SELECT Attendance.RecordDate, Attendance.StartTime, Attendance.EndTime, "
                           "Attendance.TotalDuration, Categories.Restricted, Employees_List.Org%1Name AS Org, "
                           "Employees_List.Dept%1Name AS Dept, Employees_List.Group%1Name AS Grp, "
                           "Employees_List.FamilyName, Employees_List.FirstName, Categories.Category%1Name AS Catg "
                           "FROM Attendance INNER JOIN Employees_List ON Attendance.EmployeeID = Employees_List.EmplID "
                           "INNER JOIN Categories ON Attendance.CategoryID = Categories.RecordID WHERE ")
                .arg(lang);
        // The date values must be the first parameters: the reading loops overwrite params[0], and
        // params[1] for a period, before each query. The later values have to be appended in the
        // order of their question marks.
        if (wholePeriod) {
            sql += QStringLiteral("Attendance.RecordDate BETWEEN ? AND ?");
            params << members_.mlStartDate << members_.mlEndDate;
        } else {
            sql += QStringLiteral("Attendance.RecordDate = ?");
            params << members_.mlStartDate;
        }
        // The column name comes from the fixed table above and the member's id is bound as a
        // value.
        if (texts_.filter) {
            sql += QStringLiteral(" AND ") + QLatin1String(texts_.filter) + QStringLiteral(" = ?");
            params << ScopeMember(scope_, members_);
        }
        // BindList receives params to add the category ids, so this must stay after the scope
        // value has been appended.
        sql += QStringLiteral(" AND Attendance.CancelledDate = 0 AND Attendance.Submitted = 0 AND "
                              "+Attendance.CategoryID IN (") +
               dao::BindList(pickers::SelectedCategoryIds(), params) + QStringLiteral(") ORDER BY ");
        // A period is sorted by date first. In the one-day form the date is the same for all rows,
        // and the order of days comes from the loop. The record id at the end settles the order of
        // rows whose names are all equal.
        if (wholePeriod) sql += QStringLiteral("Attendance.RecordDate, ");
        sql += QStringLiteral("Employees_List.Org%1Name COLLATE LOCALE, Employees_List.Dept%1Name COLLATE LOCALE, "
                              "Employees_List.Group%1Name COLLATE LOCALE, Employees_List.FamilyName COLLATE LOCALE, "
                              "Employees_List.FirstName COLLATE LOCALE, Attendance.RecordID")
                   .arg(lang);
        return sql;
    }

    void showDay(qint32 day) {
        host_.Progress(Tr("Processing records on ", "Compilation des absences du ") + dayText(day) +
                       Tr("...", " en cours..."));
    }

    // Asked for on every row: the run keeps each day's text at hand.
    const QString& dayText(qint32 day) {
        // The reference points into the hash, and a later insertion may move its entries. Use or
        // copy the text at once, as both callers do.
        auto found = dayTexts_.constFind(day);
        if (found == dayTexts_.constEnd()) found = dayTexts_.insert(day, CachedDayText(day, QStringLiteral("dd-MMM")));
        return *found;
    }

    // Runs the same statement once for each day, both ends included: days 100 to 102 make three
    // queries. Only the first parameter changes between them.
    bool readEachDay() {
        QVariantList params;
        const QString sql = recordSql(false, params);
        for (qint32 day = members_.mlStartDate; day <= members_.mlEndDate; ++day) {
            showDay(day);
            params[0] = day;
            ResumeNext err;
            OpenQueryWithRetry(host_.Data(), err, sql, params, dao::dbOpenForwardOnly);
            // A day without records is normal and simply adds no rows.
            if (err.Number() == dao::errNoCurrentRecord) continue;
            if (err.Number() != 0 || !addRows(err, nullptr)) {
                fail(err);
                return false;
            }
        }
        return true;
    }

    // The period in one statement on the server, its rows read as the
    // report moves through them. On the database file a read holds the
    // file's lock until its last row, and a save at another workstation
    // would wait for the whole report: there the period is read a month at
    // a time, the read ended between months.
    bool readWholePeriod() {
        QVariantList params;
        const QString sql = recordSql(true, params);
        const qint32 last = members_.mlEndDate;
        const bool onServer = host_.Data().datAbsence.database().IsServer();
        // On the server the step is the whole period, so the loop runs once: days 100 to 170 give
        // a step of 71. On the file the same period is read as 100 to 130, 131 to 161 and 162 to
        // 170.
        const qint32 daysPerRead = onServer ? last - members_.mlStartDate + 1 : kDaysPerFileRead;
        int reads = 0;
        for (qint32 first = members_.mlStartDate; first <= last; first += daysPerRead) {
            // Skipped before the first read. From the second on it is given the number of reads
            // already done, starting with 1.
            if (reads++ > 0) NoteBetweenReads(reads - 1);
            params[0] = first;
            // The last read is cut at the end of the period, which is seldom a multiple of the
            // step.
            params[1] = std::min(last, first + daysPerRead - 1);
            showDay(first);
            ResumeNext err;
            OpenQueryWithRetry(host_.Data(), err, sql, params, dao::dbOpenForwardOnly);
            if (err.Number() == dao::errNoCurrentRecord) continue;
            // The first day is already on display, so addRows changes the progress text only when
            // a record of another day comes up.
            qint32 shown = first;
            if (err.Number() != 0 || !addRows(err, &shown)) {
                fail(err);
                return false;
            }
        }
        return true;
    }

    static constexpr qint32 kDaysPerFileRead = 31;

    // The fields of a detail row, found once per statement.
    struct RowFields {
        // The fields are looked up by name once and then read again for each row as the recordset
        // moves. They belong to the result that is open now, so addRows builds a new set for each
        // query.
        explicit RowFields(const dao::Recordset& rs)
            : day(rs.Fields(QStringLiteral("RecordDate"))), restricted(rs.Fields(QStringLiteral("Restricted"))),
              org(rs.Fields(QStringLiteral("Org"))), dept(rs.Fields(QStringLiteral("Dept"))),
              grp(rs.Fields(QStringLiteral("Grp"))), familyName(rs.Fields(QStringLiteral("FamilyName"))),
              firstName(rs.Fields(QStringLiteral("FirstName"))), category(rs.Fields(QStringLiteral("Catg"))),
              start(rs.Fields(QStringLiteral("StartTime"))), end(rs.Fields(QStringLiteral("EndTime"))),
              duration(rs.Fields(QStringLiteral("TotalDuration"))) {}
        dao::Field day, restricted, org, dept, grp, familyName, firstName, category, start, end, duration;
    };

    // The rows of the open result; `shownDay`, where given, follows the
    // records' days in the progress text.
    bool addRows(ResumeNext& err, qint32* shownDay) {
        dao::Recordset& rs = host_.Data().datAbsence.recordset();
        // Optional because looking up the fields can itself fail, and it therefore has to happen
        // inside PassOver and not at the declaration.
        std::optional<RowFields> fields;
        if (!err.PassOver([&] { fields.emplace(rs); })) return false;
        // Every recordset step goes through err: the end test, the reading of the row and the
        // move. At the first failure the method returns false and leaves the error in err for the
        // caller to report.
        for (;;) {
            bool atEnd = true;
            if (!err.PassOver([&] { atEnd = rs.isEOF(); })) return false;
            if (atEnd) return true;
            QStringList row;
            // The row is built completely before it goes to the grid, so a failing field adds no
            // partial row. Rows added earlier stay there.
            if (!err.PassOver([&] { row = detailRow(*fields, shownDay); })) return false;
            host_.Grid().addDetailRow(row);
            // Counts over all reads of the run, not just this result.
            ++listed_;
            if (!err.PassOver([&] { rs.MoveNext(); })) return false;
        }
    }

    QStringList detailRow(const RowFields& f, qint32* shownDay) {
        const qint32 day = f.day.toInt();
        // A null shownDay means that the caller reports the days itself, as readEachDay does.
        if (shownDay && day != *shownDay) {
            *shownDay = day;
            showDay(day);
        }
        // Records for the host that a restricted category came up in the result. The row is listed
        // like the others.
        if (f.restricted.toInt() == 1) members_.mblnHiddenCatgFound = true;
        // The cells must follow the order of kByDateColumns. Family and first name share one cell.
        return {dayText(day),
                f.org.toString(),
                f.dept.toString(),
                f.grp.toString(),
                f.familyName.toString() + QStringLiteral(", ") + f.firstName.toString(),
                f.category.toString(),
                HoursText(f.start.toDouble()),
                HoursText(f.end.toDouble()),
                HoursText(f.duration.toDouble())};
    }

    ListReportHost& host_;
    ListScope scope_;
    const ByDateScope& texts_;
    DayReading reading_;
    ReportRun& run_;
    pickers::ReportMembers& members_;
    bool english_;
    int listed_ = 0;
    QHash<qint32, QString> dayTexts_;
};

}  // namespace

// Builds a run object for this call alone, so the row count and the cached day texts start empty
// each time.
void RunAbsenteeismByDate(ListReportHost& host, ListScope scope, DayReading reading) {
    ByDateRun(host, scope, reading)();
}

}  // namespace reports
