#include "reports/ListReport.h"
#include "ui/ErrorGuard.h"

#include "core/Environment.h"
#include "core/TimeConversion.h"
#include "core/modCommon.h"
#include "reports/PickerCallers.h"
#include "reports/CategoryChoice.h"
#include "reports/ListFamilies.h"
#include "reports/ReportCommands.h"
#include "reports/ReportMailing.h"
#include "reports/ReportRun.h"
#include "reports/frmReports.h"
#include "ui/DataWindow.h"
#include "db/BoundArray.h"
#include "db/BoundList.h"
#include "ui/MessageBox.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <bit>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <cmath>

using namespace modCommon;

namespace reports {

namespace {

std::function<void(int)>& employeeRowHook() {
    static std::function<void(int)> hook;
    return hook;
}

std::function<void(int)>& betweenReadsHook() {
    static std::function<void(int)> hook;
    return hook;
}

// Employees whose records one statement reads on the database file: a
// chunk of a year's records is read in a small fraction of a second. The
// server reads the whole scope in one statement.
constexpr size_t kEmployeesPerFileRead = 50;
size_t& employeesPerReadSetting() {
    static size_t employees = 0;  // the program's own number
    return employees;
}
size_t employeesPerRead(bool onServer, size_t employees) {
    if (employeesPerReadSetting() > 0) return employeesPerReadSetting();
    // The server binds the scope's employees as one array, whatever their number.
    return onServer ? std::max<size_t>(employees, 1) : kEmployeesPerFileRead;
}

// The employees' condition and order over Employees_List (its columns
// prefixed by `table`), with the fiscal year and the member bound.
struct EmployeeFilter {
    QString where;
    QString order;
    QStringList orderKeys;  // the scope's name columns, as ordered
    QVariantList params;
};

EmployeeFilter employeeFilter(const ListScopeRow& row, qint32 member, bool english, const QString& table,
                              bool ratedOnly) {
    EmployeeFilter f;
    f.where = table + QStringLiteral("FiscalYear = ?");
    f.params << giFiscalYear;
    if (ratedOnly) f.where += QStringLiteral(" AND ") + table + QStringLiteral("HourlyRate > 0");
    if (row.listColumn) {
        f.where += QStringLiteral(" AND ") + table + QLatin1String(row.listColumn) + QStringLiteral(" = ?");
        f.params << member;
    }
    QStringList keys;
    for (const QString& key : english ? row.englishOrder : row.frenchOrder) {
        f.orderKeys << key;
        keys << table + key + QStringLiteral(" COLLATE LOCALE");
    }
    keys << table + QStringLiteral("EmplID");
    f.order = keys.join(QStringLiteral(", "));
    return f;
}

QString employeeListSql(const EmployeeFilter& f, bool english) {
    const QString lang = english ? QStringLiteral("English") : QStringLiteral("French");
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("Org%1Name").arg(lang), QStringLiteral("Org")},
        {QStringLiteral("Dept%1Name").arg(lang), QStringLiteral("Dept")},
        {QStringLiteral("Group%1Name").arg(lang), QStringLiteral("Grp")},
        {QStringLiteral("FamilyName"), QStringLiteral("FamilyName")},
        {QStringLiteral("FirstName"), QStringLiteral("FirstName")}};
    // The names the list is ordered by come first, each as the order
    // compares it: the server's sort then reads each key from the head of
    // its rows rather than stepping over every column before it at each
    // comparison (a third of a global list's time). The values are the
    // same texts.
    QStringList columns;
    for (const QString& key : f.orderKeys)
        for (const auto& [column, alias] : names)
            if (column == key) columns << column + QStringLiteral(" COLLATE LOCALE AS ") + alias;
    for (const auto& [column, alias] : names)
        if (!f.orderKeys.contains(column)) columns << column + QStringLiteral(" AS ") + alias;
    columns << QStringLiteral("EmplID, DeptID, GroupID, EMail, DailyHours, HourlyRate, CanViewComments, CanViewHidden");
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM Employees_List WHERE ") + f.where + QStringLiteral(" ORDER BY ") + f.order;
}

// A statement run through the window's data control with its one reconnect;
// an empty result is no error. The records (a year of them in a global
// report) are read once, forward, holding only the current one; the employee
// list is read whole, so that the file is free while the slots are built.
void openRows(DataWindow& data, ResumeNext& err, const QString& sql, const QVariantList& params,
              dao::RecordsetType type = dao::dbOpenDynaset) {
    OpenQueryWithRetry(data, err, sql, params, type);
    if (err.Number() == dao::errNoCurrentRecord) err.Clear();
}

// Restores gsngHoursWorkedDaily on every way out of a report.
class DailyHoursKept {
public:
    DailyHoursKept() : kept_(gsngHoursWorkedDaily) {}
    ~DailyHoursKept() { gsngHoursWorkedDaily = kept_; }
    DailyHoursKept(const DailyHoursKept&) = delete;
    DailyHoursKept& operator=(const DailyHoursKept&) = delete;

private:
    float kept_;
};

class Run {
public:
    Run(ListReportHost& host, const ListFamily& family, ListScope scope, RecordReading reading)
        : host_(host), family_(family), scope_(listScope(scope)), reading_(reading), run_(host.Run()),
          members_(host.Members()), english_(gblnEnglish == -1) {}

    void operator()() {
        DailyHoursKept dailyHours;
        run_.mblnBuildingReport = true;
        const bool knownOnEntry = !scope_.pickerFlag || ScopeMember(scope_.scope, members_) != 0;
        if (knownOnEntry && !host_.ScopeInReach()) return;
        if (!host_.ReportPreparation()) return;
        if (!knownOnEntry) {
            ask(*scope_.pickerFlag);
            if (ScopeMember(scope_.scope, members_) == 0) return cancel();
            if (!host_.ScopeInReach()) return;
        }
        if (family_.scopeChecked && !family_.scopeChecked(host_)) return;
        if (family_.asksCategories) {
            ask(gblnSelectCategories);
            if (gsSelectedCategories.isEmpty() || pickers::SelectedCategoryIds().empty()) return cancel();
        }
        if (!family_.coversFiscalYear) {
            host_.AskPeriod();
            if (members_.mlStartDate == 0) return cancel();
        }
        const bool figuresFirst = family_.figures && family_.figuresBeforeEmployees;
        if (figuresFirst && !readFigures()) return;
        if (!readEmployees()) return;
        writeHeadings();
        if (family_.beforeSections) family_.beforeSections(run_);
        if (family_.figures && !figuresFirst && !readFigures()) return;
        const QStringList titles = figures_ ? figures_->columnTitles() : QStringList();
        QVector<ReportColumn> columns;
        for (const ListColumn& c : family_.columns) {
            const QString own = english_ ? QString::fromUtf8(c.english) : QString::fromUtf8(c.french);
            columns.push_back({columns.size() < titles.size() ? titles[columns.size()] : own, c.factor, c.align});
        }
        host_.Grid().setHeader(columns, host_.XWidth());
        if (!(figures_ ? addFigureSections() : addSections())) return;
        run_.mblnReportCompleted = true;
        host_.Progress(QString());
        run_.mblnBuildingReport = false;
    }

private:
    void ask(qint16& flag) {
        flag = -1;
        struct Clear {
            qint16& flag;
            ~Clear() { flag = 0; }
        } clear{flag};
        host_.AskCriteria();
    }

    void cancel() { run_.mblnReportCancelled = true; }

    // The family's figures, read once the employees are known; a read that
    // fails after its reconnect stops the report.
    bool readFigures() {
        ResumeNext err;
        const FigureInputs in{host_.Data(), slots_, scope_.scope, run_, members_, english_, reading_};
        figures_ = family_.figures(in, err);
        if (figures_) return true;
        fail(err);
        return false;
    }

    bool addFigureSections() {
        int shownPercent = -1;
        for (size_t i = 0; i < slots_.size(); ++i) {
            const EmployeeSlot& slot = slots_[i];
            // One figures row per employee is quickly made: the box shows
            // the employee at each percent of the list, and events run then.
            const int percent = int(i * 100 / slots_.size());
            if (percent != shownPercent) {
                shownPercent = percent;
                host_.Progress(Tr("Compiling report for ", "Compilation du rapport de ") + slot.employee +
                               Tr("...", " en cours..."));
            }
            addHeadings(slot);
            SectionContext section{slot, run_, members_, english_};
            ResumeNext err;
            if (!figures_->addRows(host_.Grid(), section, err)) {
                fail(err);
                return false;
            }
            gsngHoursWorkedDaily = dailyHoursAtStart_;
        }
        return true;
    }

    void fail(const ResumeNext& err) {
        host_.Progress(QString());
        host_.ShowFailure(FailedReadText(err));
    }

    // The employees of the scope, each once and in order. A reconnect while
    // the list is read starts it again from its first row with the counters
    // cleared.
    bool readEmployees() {
        const EmployeeFilter filter =
            employeeFilter(scope_, ScopeMember(scope_.scope, members_), english_, QString(),
                           family_.ratedEmployeesOnly);
        const QString sql = employeeListSql(filter, english_);
        const std::optional<dao::Database::Read> beside = figures_ ? figures_->readBesideEmployees() : std::nullopt;
        ResumeNext err;
        for (int restarts = 0;; ++restarts) {
            dao::Recordset list, besideRows;
            if (beside) {
                openBeside({{sql, filter.params}, *beside}, list, besideRows, err);
            } else {
                openRows(host_.Data(), err, sql, filter.params);
                if (err.Number() == 0) err.PassOver([&] { list = host_.Data().datAbsence.recordset(); });
            }
            if (err.Number() != 0) break;
            clearEmployees();
            if (readEmployeeRows(list, err)) {
                if (!beside || figures_->takeBesideEmployees(besideRows, err)) return true;
                break;
            }
            if (!IsReconnectError(err.Number()) || restarts == 2) break;
            err.Clear();
            host_.Data().ConnectToDatabase();
        }
        fail(err);
        return false;
    }

    // The employee list and the read beside it in one trip, with the
    // statement's one reconnect.
    void openBeside(const std::vector<dao::Database::Read>& reads, dao::Recordset& list, dao::Recordset& beside,
                    ResumeNext& err) {
        const auto open = [&] {
            return err.PassOver([&] {
                std::vector<dao::Recordset> rows = host_.Data().datAbsence.database().OpenRecordsets(reads);
                list = rows[0];
                beside = rows[1];
            });
        };
        err.Clear();
        if (open() || !IsReconnectError(err.Number())) return;
        err.Clear();
        host_.Data().ConnectToDatabase();
        open();
    }

    void clearEmployees() {
        slots_.clear();
        run_.mlEmployeesInReport = run_.mlEmployeesWithEMail = 0;
        run_.mblnSomeCannotViewHidden = run_.mblnSomeCannotViewComments = false;
    }

    bool readEmployeeRows(dao::Recordset& rs, ResumeNext& err) {
        std::optional<EmployeeFields> fields;
        for (;;) {
            bool atEnd = true;
            if (!err.PassOver([&] { atEnd = rs.isEOF(); })) return false;
            if (atEnd) return true;
            EmployeeSlot slot;
            if (!err.PassOver([&] {
                    if (!fields) fields.emplace(rs);
                    slot = employeeSlot(*fields);
                }))
                return false;
            store(slot);
            if (employeeRowHook()) employeeRowHook()(int(slots_.size()) - 1);
            if (!err.PassOver([&] { rs.MoveNext(); })) return false;
        }
    }

    // The list's columns, found by name once for all its rows.
    struct EmployeeFields {
        explicit EmployeeFields(const dao::Recordset& rs)
            : org(rs.Fields(QStringLiteral("Org"))), dept(rs.Fields(QStringLiteral("Dept"))),
              deptId(rs.Fields(QStringLiteral("DeptID"))), dailyHours(rs.Fields(QStringLiteral("DailyHours"))),
              hourlyRate(rs.Fields(QStringLiteral("HourlyRate"))), grp(rs.Fields(QStringLiteral("Grp"))),
              groupId(rs.Fields(QStringLiteral("GroupID"))), familyName(rs.Fields(QStringLiteral("FamilyName"))),
              firstName(rs.Fields(QStringLiteral("FirstName"))), emplId(rs.Fields(QStringLiteral("EmplID"))),
              canViewComments(rs.Fields(QStringLiteral("CanViewComments"))),
              canViewHidden(rs.Fields(QStringLiteral("CanViewHidden"))), eMail(rs.Fields(QStringLiteral("EMail"))) {}
        dao::Field org, dept, deptId, dailyHours, hourlyRate, grp, groupId, familyName, firstName, emplId,
            canViewComments, canViewHidden, eMail;
    };

    static EmployeeSlot employeeSlot(const EmployeeFields& f) {
        EmployeeSlot s;
        s.organization = f.org.toString();
        s.department = f.dept.toString();
        s.departmentId = f.deptId.toInt();
        s.dailyHours = float(f.dailyHours.toDouble());
        s.hourlyRate = float(f.hourlyRate.toDouble());
        s.group = f.grp.toString();
        s.groupId = f.groupId.toInt();
        s.employee = f.familyName.toString() + QStringLiteral(", ") + f.firstName.toString();
        s.employeeId = f.emplId.toInt();
        s.canViewComments = f.canViewComments.toInt();
        s.canViewHidden = f.canViewHidden.toInt();
        s.eMail = f.eMail.toString();
        return s;
    }

    void store(const EmployeeSlot& slot) {
        slots_.push_back(slot);
        ++run_.mlEmployeesInReport;
        if (family_.keepsComments && slot.canViewComments == 0) run_.mblnSomeCannotViewComments = true;
        if (slot.canViewHidden == 0) run_.mblnSomeCannotViewHidden = true;
        // The mailing's own rule for an address it can use.
        if (UsableAddress(slot.eMail)) ++run_.mlEmployeesWithEMail;
    }

    void writeHeadings() {
        const QLocale locale = environment().systemLocale();
        auto day = [&locale](qint32 d) { return locale.toString(dateFromDayNumber(d), QStringLiteral("ddd dd-MMM-yyyy")); };
        ReportHeadings h;
        h.titleLabel = Tr("Report name:", "Nom du rapport:");
        h.title = Tr(family_.titleEnglish, family_.titleFrench);
        if (family_.coversFiscalYear) {
            h.subtitleLabel = Tr("Fiscal year:", "Année fiscale:");
            h.subtitle = gsFiscalYear;
        } else {
            h.subtitleLabel = Tr("Period covered:", "Période couverte:");
            h.subtitle =
                Tr("From ", "Du ") + day(members_.mlStartDate) + Tr(" to ", " au ") + day(members_.mlEndDate);
        }
        const bool organization = scope_.scope == ListScope::Organization;
        const char* frenchLabel =
            organization && family_.frenchOrganizationLabel ? family_.frenchOrganizationLabel : scope_.labelFrench;
        const char* englishLabel = scope_.labelEnglish;
        if (organization && family_.englishOrganizationLabel) englishLabel = family_.englishOrganizationLabel;
        if (scope_.scope == ListScope::Global && family_.englishGlobalLabel) englishLabel = family_.englishGlobalLabel;
        h.scopeLabel = Tr(englishLabel, frenchLabel);
        h.scope = scopeText();
        host_.WriteHeadings(h);
    }

    QString scopeText() const {
        if (scope_.scope == ListScope::Global)
            return Tr("All organizations, departments, groups and employees",
                      "Toutes les organisations, tous les départements, groupes et employés");
        if (slots_.empty()) return {};
        const EmployeeSlot& first = slots_.front();
        switch (scope_.scope) {
        case ListScope::Organization: return first.organization;
        case ListScope::Department: return first.department;
        case ListScope::Group: return first.group;
        default: return first.employee;
        }
    }

    // ---- sections ----

    // The family's record statement: for one employee (his id bound first),
    // or for the employees of `chunk`, whose records come in the slots'
    // order, each employee's in the family's order. The chunk's ids are
    // bound; a record is matched to its slot by its employee's id, never by
    // where it stands beside the employee list, which may have changed
    // since it was read.
    //
    // With `placesJoined` (the server), the chunk's ids and places are a
    // joined pair of arrays instead: ordering by a CASE costs every record a test of
    // each id before its own, which a chunk of a whole year's employees
    // cannot afford; the join finds each record's place in one look-up.
    QString recordSql(QVariantList& params, const EmployeeSlot* chunk = nullptr, size_t chunkSize = 0,
                      bool placesJoined = false) const {
        const RecordQuery& q = family_.records;
        QString sql = QStringLiteral("SELECT Attendance.EmployeeID AS SectionEmployee, ") + q.columns +
                      QStringLiteral(" FROM Attendance") + q.joins;
        if (chunk && placesJoined) {
            // The ids and their places as two bound arrays, however many
            // employees: a statement of one bound value per employee would
            // take more values than the server's client library can have
            // described (some 7,500). An id listed twice keeps its first place.
            std::vector<qint32> ids, places;
            std::unordered_set<qint32> listed;
            for (size_t i = 0; i < chunkSize; ++i) {
                if (!listed.insert(chunk[i].employeeId).second) continue;
                ids.push_back(chunk[i].employeeId);
                places.push_back(qint32(i));
            }
            sql += QStringLiteral(" INNER JOIN unnest(CAST(? AS INTEGER ARRAY), CAST(? AS INTEGER ARRAY)) AS "
                                  "ReportPlaces (EmployeeID, Place) ON ReportPlaces.EmployeeID = Attendance.EmployeeID "
                                  "WHERE ") +
                   q.dateColumn + QStringLiteral(" BETWEEN ? AND ?");
            params << dao::NumbersArray(ids) << dao::NumbersArray(places) << members_.mlStartDate << members_.mlEndDate;
            if (q.conditions) {
                const QString more = q.conditions(params);
                if (!more.isEmpty()) sql += QStringLiteral(" AND ") + more;
            }
            return sql + QStringLiteral(" ORDER BY ReportPlaces.Place, ") + q.order;
        }
        sql += QStringLiteral(" WHERE Attendance.EmployeeID ");
        std::vector<qint32> ids;
        if (chunk) {
            for (size_t i = 0; i < chunkSize; ++i) ids.push_back(chunk[i].employeeId);
            sql += QStringLiteral("IN (") + dao::BindList(ids, params) + QLatin1Char(')');
        } else {
            sql += QStringLiteral("= ?");
            params << qint32(0);  // each section's employee
        }
        sql += QStringLiteral(" AND ") + q.dateColumn + QStringLiteral(" BETWEEN ? AND ?");
        params << members_.mlStartDate << members_.mlEndDate;
        if (q.conditions) {
            const QString more = q.conditions(params);
            if (!more.isEmpty()) sql += QStringLiteral(" AND ") + more;
        }
        sql += QStringLiteral(" ORDER BY ");
        if (chunk) {
            // The slot's place is a number the program makes; the id is bound.
            sql += QStringLiteral("CASE Attendance.EmployeeID");
            for (size_t i = 0; i < ids.size(); ++i) {
                sql += QStringLiteral(" WHEN ? THEN ") + QString::number(i);
                params << ids[i];
            }
            sql += QStringLiteral(" END, ");
        }
        return sql + q.order;
    }

    bool addSections() {
        ResumeNext err;
        if (reading_ == RecordReading::PerEmployee) {
            QVariantList params;
            const QString sql = recordSql(params);
            for (const EmployeeSlot& slot : slots_) {
                params[0] = slot.employeeId;
                openRows(host_.Data(), err, sql, params, dao::dbOpenForwardOnly);
                if (err.Number() != 0 || !addSection(slot, nobodyLater, err)) {
                    fail(err);
                    return false;
                }
            }
            return true;
        }
        // On the database file, the scope's records a few employees at a
        // time: a statement's read ends at its last row, before the next one
        // starts, so that a save at another workstation waits for one chunk
        // at most. The server holds no such lock: one statement, its rows
        // taken as they come.
        const bool onServer = host_.Data().datAbsence.database().IsServer();
        const size_t perRead = employeesPerRead(onServer, slots_.size());
        for (size_t first = 0; first < slots_.size(); first += perRead) {
            if (first > 0) NoteBetweenReads(int(first / perRead));
            const size_t count = std::min(perRead, slots_.size() - first);
            QVariantList params;
            const QString sql = recordSql(params, &slots_[first], count, onServer);
            openRows(host_.Data(), err, sql, params, dao::dbOpenForwardOnly);
            if (err.Number() != 0) {
                fail(err);
                return false;
            }
            // Each employee's place in the chunk, as the statement orders them.
            std::unordered_map<qint32, size_t> places;
            for (size_t i = first; i < first + count; ++i) places.emplace(slots_[i].employeeId, i - first);
            for (size_t i = first; i < first + count; ++i) {
                const auto later = [&places, place = i - first](qint32 owner) {
                    const auto found = places.find(owner);
                    return found != places.end() && found->second > place;
                };
                if (!addSection(slots_[i], later, err)) {
                    fail(err);
                    return false;
                }
            }
        }
        return true;
    }

    // Whether a record's employee comes after the current section's.
    using LaterEmployee = std::function<bool(qint32 employeeId)>;
    static bool nobodyLater(qint32) { return false; }

    // One employee's section: its headings, its records from the open
    // statement (up to the first record of an employee who comes later),
    // and its closing row.
    bool addSection(const EmployeeSlot& slot, const LaterEmployee& later, ResumeNext& err) {
        host_.Progress(Tr("Compiling report for ", "Compilation du rapport de ") + slot.employee +
                       Tr("...", " en cours..."));
        addHeadings(slot);
        SectionContext section{slot, run_, members_, english_};
        if (!addRecords(section, later, err)) return false;
        closeSection(section);
        gsngHoursWorkedDaily = dailyHoursAtStart_;
        return true;
    }

    void addHeadings(const EmployeeSlot& slot) {
        ReportGrid& grid = host_.Grid();
        grid.addEmptyRow();
        run_.miMergedColumns = family_.mergedColumns;
        run_.miMergedRowHeight = ReportGrid::kHeadingHeight;
        auto heading = [this](const QString& text, RowKind kind) {
            run_.msMergedRowText = text;
            host_.AddMergedRow(kind);
        };
        heading(organizationLabel(english_) + slot.organization, RowKind::Heading);
        const ListScope s = scope_.scope;
        const bool unitsShown = family_.scopeUnitHeadings;
        if (slot.departmentId > 0 ||
            (unitsShown && (s == ListScope::Department || s == ListScope::Group || s == ListScope::Employee)))
            heading(departmentLabel(english_) + slot.department, RowKind::Heading);
        if (slot.groupId > 0 || (unitsShown && (s == ListScope::Group || s == ListScope::Employee)))
            heading(groupLabel(english_) + slot.group, RowKind::Heading);
        heading(employeeLabel(english_) + slot.employee, RowKind::Heading);
        heading(slot.eMail, RowKind::EMail);
    }

    // The section's records from the open statement, which holds its
    // employee's records before those of the employees who come later. A
    // record of anyone else (none, as the statement is built) is passed over.
    bool addRecords(SectionContext& section, const LaterEmployee& later, ResumeNext& err) {
        dao::Recordset& rs = host_.Data().datAbsence.recordset();
        for (;;) {
            bool atEnd = true;
            if (!err.PassOver([&] { atEnd = rs.isEOF(); })) return false;
            if (atEnd) return true;
            qint32 owner = 0;
            if (!err.PassOver([&] { owner = rs.Fields(QStringLiteral("SectionEmployee")).toInt(); })) return false;
            if (later(owner)) return true;
            if (owner == section.employee.employeeId) {
                QStringList row;
                if (!err.PassOver([&] { row = family_.detailRow(rs, section); })) return false;
                host_.Grid().addDetailRow(row);
                ++section.records;
            }
            if (!err.PassOver([&] { rs.MoveNext(); })) return false;
        }
    }

    void closeSection(const SectionContext& section) {
        if (section.records == 0)
            host_.Grid().addNoRecordsRow(Tr(family_.emptyEnglish, family_.emptyFrench));
        else if (family_.closingRow)
            family_.closingRow(host_.Grid(), section);
    }

    ListReportHost& host_;
    const ListFamily& family_;
    const ListScopeRow& scope_;
    RecordReading reading_;
    ReportRun& run_;
    pickers::ReportMembers& members_;
    bool english_;
    float dailyHoursAtStart_ = gsngHoursWorkedDaily;
    std::vector<EmployeeSlot> slots_;
    std::unique_ptr<SectionFigures> figures_;
};

}  // namespace

const std::array<ListScopeRow, 5>& listScopes() {
    // The scope table: who the report is for, the rows of Employees_List, their
    // order and the header's scope line.
    static const std::array<ListScopeRow, 5> scopes = {{
        {ListScope::Global, "GLOBAL", nullptr, nullptr,
         {"OrgEnglishName", "DeptEnglishName", "GroupEnglishName", "FamilyName", "FirstName"},
         {"OrgFrenchName", "DeptFrenchName", "GroupFrenchName", "FamilyName", "FirstName"}, "Report scope:",
         "Portée du rapport:"},
        {ListScope::Organization, "ORGANIZATION", &gblnSelectOrganization, "OrgID",
         {"DeptEnglishName", "GroupEnglishName", "FamilyName", "FirstName"},
         {"DeptFrenchName", "GroupFrenchName", "FamilyName", "FirstName"}, "Organization (Division):",
         "Organisation (division):"},
        {ListScope::Department, "DEPARTMENT", &gblnSelectDepartment, "DeptID",
         {"GroupEnglishName", "FamilyName", "FirstName"}, {"GroupFrenchName", "FamilyName", "FirstName"},
         "Department:", "Département:"},
        {ListScope::Group, "GROUP", &gblnSelectGroup, "GroupID", {"FamilyName", "FirstName"},
         {"FamilyName", "FirstName"}, "Group:", "Groupe:"},
        {ListScope::Employee, "EMPLOYEE", &gblnSelectEmployee, "EmplID", {"FamilyName", "FirstName"},
         {"FamilyName", "FirstName"}, "Employee:", "Employé(e):"},
    }};
    return scopes;
}

const ListScopeRow& listScope(ListScope scope) { return listScopes()[size_t(scope)]; }

qint32 ScopeMember(ListScope scope, const pickers::ReportMembers& m) {
    switch (scope) {
    case ListScope::Organization: return m.miOrganization;
    case ListScope::Department: return m.mlDepartment;
    case ListScope::Group: return m.mlGroup;
    case ListScope::Employee: return m.mlEmployee;
    case ListScope::Global: break;
    }
    return 0;
}

void RunListReport(ListReportHost& host, const ListFamily& family, ListScope scope, RecordReading reading) {
    Run(host, family, scope, reading)();
}

void RegisterListFamily(ReportRegistry& registry, const ListFamily& family) {
    for (const ListScopeRow& row : listScopes()) {
        const ListScope scope = row.scope;
        registry.add(family.commandPrefix + QLatin1Char(' ') + QLatin1String(row.commandWord),
                     [&family, scope](frmReports& window) { RunListReport(window, family, scope); });
    }
}

void RegisterListReports(ReportRegistry& registry) {
    RegisterListFamily(registry, SubmittedRequestsList());
    RegisterListFamily(registry, CancelledRecordsList());
    RegisterListFamily(registry, RecordsByCategoryList());
    RegisterListFamily(registry, TimeBankRecordsList());
    RegisterListFamily(registry, YearToDateStatistics());
    RegisterListFamily(registry, YearToDateTimeBank());
}

ScopeEmployees ScopeEmployeesCondition(ListScope scope, const pickers::ReportMembers& members, const QString& table) {
    const EmployeeFilter f = employeeFilter(listScope(scope), ScopeMember(scope, members), true, table, false);
    return {f.where, f.params};
}

// Formatting by pattern costs far more than reading a record, and a year's
// report shows the same few hundred days and hour figures again and again:
// each text is made once per locale (days) or per value (hours).
constexpr qsizetype kKeptTexts = 4096;

QString CachedDayText(qint32 day, const QString& format) {
    thread_local QString textsLocale;
    thread_local QHash<QString, QHash<qint32, QString>> textsByFormat;
    const QLocale locale = environment().systemLocale();
    if (locale.name() != textsLocale) {
        textsByFormat.clear();
        textsLocale = locale.name();
    }
    QHash<qint32, QString>& texts = textsByFormat[format];
    if (const auto kept = texts.constFind(day); kept != texts.constEnd()) return *kept;
    if (texts.size() >= kKeptTexts) texts.clear();
    return texts.insert(day, locale.toString(dateFromDayNumber(day), format)).value();
}

QString DayText(qint32 day) { return CachedDayText(day, QStringLiteral("dd-MMM-yyyy")); }

QString MomentDayText(double moment) {
    if (moment == 0) return {};
    return DayText(qint32(std::floor(moment)));
}

QString HoursText(double hours) {
    // The conversion leaves its figures in the shared variables; a kept text
    // leaves the same ones.
    struct Converted {
        QString text;
        float hours;
        float minutes;
    };
    thread_local QHash<quint64, Converted> kept;
    const float dailyHours = gsngHoursWorkedDaily;
    const quint64 key = std::bit_cast<quint64>(hours);
    const bool keepable = std::isfinite(hours);
    if (keepable) {
        if (const auto found = kept.constFind(key); found != kept.constEnd()) {
            gsngDecimalHours = 0;
            gblnShowDays = 0;
            gsTimeText = found->text;
            gsngHours = found->hours;
            gsngMinutes = found->minutes;
            return gsTimeText;
        }
    }
    gsngHours = 0;
    gsngMinutes = 0;
    gsngDecimalHours = 0;
    gblnShowDays = 0;
    gsTimeText = QString::number(hours, 'g', 9);
    ConvertTime();
    gsngHoursWorkedDaily = dailyHours;
    if (keepable) {
        if (kept.size() >= kKeptTexts) kept.clear();
        kept.insert(key, Converted{gsTimeText, gsngHours, gsngMinutes});
    }
    return gsTimeText;
}

void setEmployeeRowHook(std::function<void(int row)> hook) { employeeRowHook() = std::move(hook); }

void setEmployeesPerRead(int employees) { employeesPerReadSetting() = employees > 0 ? size_t(employees) : 0; }

int EmployeesPerReadSetting() { return int(employeesPerReadSetting()); }

void setBetweenReadsHook(std::function<void(int readsDone)> hook) { betweenReadsHook() = std::move(hook); }

void NoteBetweenReads(int readsDone) {
    if (betweenReadsHook()) betweenReadsHook()(readsDone);
}

}  // namespace reports
