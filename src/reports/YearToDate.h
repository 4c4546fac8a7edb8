#pragma once
// The two year-to-date families' figures, without the window: what their
// statements read over the displayed fiscal year and the cells made of it.
// Each reads its figures for the whole scope in a few grouped statements
// (RecordReading::WholeScope) or per employee (PerEmployee); both give the
// same grid.
#include "db/Dao.h"
#include "reports/ListReport.h"

#include <QHash>
#include <QSet>

#include <array>
#include <functional>
#include <map>
#include <optional>

namespace reports {

// The global scope's label of both year-to-date families.
inline constexpr const char* kYtdGlobalScopeLabel = "Scope of the report:";

// Whose figures a grouped read covers, as a condition on a column that
// holds an employee id. Every employee of the year needs none (the
// category ids read are the year's); a narrower scope names the ids of the
// employees the report listed, never the scope's filter run again: an
// employee moved, renamed or deactivated at another workstation since the
// list was read keeps his figures.
struct YtdEmployees {
    enum class Kind { Everyone, Listed } kind = Kind::Everyone;
    std::vector<qint32> ids;
    static YtdEmployees Only(qint32 employeeId);
    // The listed employees, a bounded number per statement.
    static std::vector<YtdEmployees> Listed(const std::vector<EmployeeSlot>& employees);
    // " AND <column> ..." with its values appended, or nothing.
    QString condition(const QString& column, QVariantList& params) const;
};

// ---- Year-to-date statistics -----------------------------------------------

struct YtdCategory {
    qint32 id = 0;
    QString name;
    int monitored = 0;  // RequiresMonitoring
    int hidden = 0;     // Restricted
    int isPublic = 0;
    float annualEntitlement = 0, carriedOver = 0, taken = 0, booked = 0;
};

// A category row's sixteen cells for the employee (his days, his rights).
QStringList YtdCategoryCells(const YtdCategory& category, const EmployeeSlot& employee);

class YtdStatisticsFigures : public SectionFigures {
public:
    // The chosen categories, their department links and the time banked of
    // the scope (all of the scope's figures in whole-scope reading).
    // Null (err holds why) when a read failed.
    static std::unique_ptr<YtdStatisticsFigures> Read(const FigureInputs& in, ResumeNext& err);

    // The employee's categories in name order with their figures; each
    // hidden one listed sets the hidden-category flag.
    bool CategoriesOf(const EmployeeSlot& employee, std::vector<YtdCategory>& out, ResumeNext& err);
    float TimeBanked(const EmployeeSlot& employee, ResumeNext& err, bool& ok);

    bool addRows(ReportGrid& grid, SectionContext& section, ResumeNext& err) override;

private:
    explicit YtdStatisticsFigures(const FigureInputs& in);
    bool readReportWide(ResumeNext& err);
    // The figures of the employees the condition names.
    bool readEmployees(const YtdEmployees& who, ResumeNext& err);
    qint32 linkedDepartment(const EmployeeSlot& employee) const;

    DataWindow& data_;
    ListScope scope_;
    pickers::ReportMembers& members_;
    RecordReading reading_;
    bool english_;
    qint32 today_;
    std::vector<YtdCategory> chosen_;       // in name order
    std::map<qint32, QSet<qint32>> links_;  // department -> categories it uses
    qint32 scopeDepartment_ = 0;            // the department of the narrower scopes
    std::vector<qint32> bankCategories_;    // the year's time-bank categories
    QSet<qint32> hiddenBankCategories_;     // of them, the hidden ones
    struct Entitlement {
        float annual = 0, carried = 0;
    };
    QHash<quint64, Entitlement> entitlements_;  // (employee, category)
    QHash<quint64, std::pair<float, float>> sums_;  // (employee, category) -> taken, booked
    QHash<qint32, float> banked_;
    QSet<qint32> hiddenBanked_;  // employees whose time banked counts a hidden category's records
    QSet<qint32> read_;  // employees whose figures are in
};

// ---- Year-to-date time-bank statistics -------------------------------------

struct YtdTimeBankCategory {
    QString name;
    qint32 id = 0;
    int restricted = 0;
};

// The year's four time-bank categories by SystemName, in the order
// accumulated, claimed, paid, borrowed; a missing one keeps an empty name.
using YtdTimeBankCategories = std::array<YtdTimeBankCategory, 4>;

// The figures row's five texts from the four sums as stored: claimed, paid
// and borrowed reversed, the balance in single precision.
QStringList YtdTimeBankCells(const std::array<float, 4>& storedSums, float dailyHours);

class YtdTimeBankFigures : public SectionFigures {
public:
    static std::unique_ptr<YtdTimeBankFigures> Read(const FigureInputs& in, ResumeNext& err);
    QStringList columnTitles() const override;
    bool addRows(ReportGrid& grid, SectionContext& section, ResumeNext& err) override;
    std::optional<dao::Database::Read> readBesideEmployees() const override;
    bool takeBesideEmployees(dao::Recordset& rows, ResumeNext& err) override;

private:
    explicit YtdTimeBankFigures(const FigureInputs& in);
    bool readSums(const YtdEmployees& who, ResumeNext& err);
    // The listed employees' sums, read once the list is in (narrower scopes).
    bool readListedSums(ResumeNext& err);
    QString sumsByEmployeeSql(const YtdEmployees& who, QVariantList& params) const;
    std::function<void(const dao::Recordset&)> sumsByEmployeeRow();

    DataWindow& data_;
    RecordReading reading_;
    bool english_;
    YtdTimeBankCategories categories_;
    struct Banked {
        std::array<float, 4> stored{};  // the sums as stored
        std::array<bool, 4> found{};    // some live record counted
    };
    QHash<qint32, Banked> sums_;  // by employee
    QSet<qint32> read_;
    std::optional<YtdEmployees> scope_;  // whose sums are read beside the employee list
    const std::vector<EmployeeSlot>& employees_;  // the run's list, filled after Read
    bool listedRead_ = false;
};

// Runs a statement through the window's data control (one reconnect) and
// hands each row to `eachRow`; false (err set) when a read failed. No row
// is no error.
bool YtdEachRow(DataWindow& data, ResumeNext& err, const QString& sql, const QVariantList& params,
                const std::function<void(const dao::Recordset&)>& eachRow);
// The same through the typed read, for the reads of many rows: no
// recordset is made, and the server's values come in binary. `start` runs
// before each attempt, so that a read begun again after its reconnect
// starts from nothing.
bool YtdEachTypedRow(DataWindow& data, ResumeNext& err, const QString& sql, const QVariantList& params,
                     const std::function<void()>& start, const std::function<void(const dao::TypedRow&)>& eachRow);
// The same over rows already read.
bool YtdEachRowOf(dao::Recordset& rs, ResumeNext& err, const std::function<void(const dao::Recordset&)>& eachRow);

}  // namespace reports
