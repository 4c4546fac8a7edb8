// The absenteeism cost report (Report_AbsenteeismCost_Global, _Org, _Dept,
// _Group, _Indiv) on the list report frame, with its hourly-rate check: the
// rated employees of the scope, each record of the chosen categories valued
// at the employee's cached rate (pending requests too, cancelled records and
// time-bank categories never), and each section's total value.
#include "core/Environment.h"
#include "ui/ErrorGuard.h"
#include "db/BoundList.h"
#include "core/modCommon.h"
#include "db/Dao.h"
#include "reports/AbsenteeismReports.h"
#include "reports/CategoryChoice.h"
#include "reports/PickerCallers.h"
#include "reports/ReportCommands.h"
#include "reports/ReportRun.h"
#include "reports/frmReports.h"
#include "ui/DataWindow.h"
#include "ui/MessageBox.h"

#include <QHash>

#include <charconv>
#include <cmath>

using namespace modCommon;

namespace reports {

namespace {

// The two language titles of one scope. costFamily copies these pointers into the family, so they
// must be texts that live as long as the program, as literals do.
struct CostScopeTexts {
    const char* titleEnglish;
    const char* titleFrench;
};

// Indexed by int(scope) in costFamily, so the rows must keep the order of ListScope's values:
// global, organization, department, group, employee. A row out of place would put one scope's
// title on another's report without any error.
const CostScopeTexts kCostScopeTitles[] = {
    {"Global absenteeism cost report", "Rapport global des coûts de l'absentéisme"},
    {"Absenteeism cost report by organization", "Rapport des coûts de l'absentéisme par ORGANISATION (division)"},
    {"Absenteeism cost report by department", "Rapport des coûts de l'absentéisme par département"},
    {"Absenteeism cost report for a specific group", "Rapport des coûts de l'absentéisme par GROUPE"},
    {"Individual absenteeism cost report", "Rapport individuel des coûts de l'absentéisme"},
};

// The hourly-rate check's scope, by member precedence, and its refusal.
struct RateScope {
    // LookForHourlyRate splices this name into the SQL text, since a column cannot be a bound
    // parameter. It must therefore stay a fixed name from this file; the member's id is bound
    // separately.
    const char* column;  // the Employees_List column of the member; null: the year
    const char* messageEnglish;
    const char* messageFrench;
};

const RateScope kRateEmployee{"EmplID",
                              "No hourly rate is available for the selected employee. The requested cost "
                              "absenteeism report cannot be generated.",
                              "Aucun tarif horaire n'est disponible pour l'employé(e) sélectionné(e). Le rapport "
                              "demandé ne peut être généré."};
const RateScope kRateGroup{"GroupID",
                           "No hourly rate is available for any of the employees in the selected group. The "
                           "requested cost absenteeism report cannot be generated.",
                           "Aucun tarif horaire n'est disponible pour les employés du groupe sélectionné. Le rapport "
                           "demandé ne peut être généré."};
const RateScope kRateDepartment{"DeptID",
                                "No hourly rate is available for any of the employees in the selected department. "
                                "The requested cost absenteeism report cannot be generated.",
                                "Aucun tarif horaire n'est disponible pour les employés du département sélectionné. "
                                "Le rapport demandé ne peut être généré."};
const RateScope kRateOrganization{"OrgID",
                                  "No hourly rate is available for any of the employees in the selected "
                                  "organization. The requested cost absenteeism report cannot be generated.",
                                  "Aucun tarif horaire n'est disponible pour les employés de l'organisation "
                                  "sélectionnée. Le rapport demandé ne peut être généré."};
// The null column makes LookForHourlyRate add no member condition, so the whole displayed year is
// counted. It is also the starting choice there, kept when no member is above zero.
const RateScope kRateGlobal{nullptr,
                            "No hourly rate is available for any of the employees. The requested cost absenteeism "
                            "report cannot be generated.",
                            "Aucun tarif horaire n'est disponible pour vos employés. Le rapport demandé ne peut être "
                            "généré."};

// Only 1 counts as yes. A null value or text that is no number converts to 0 and so gives NO or
// NON, and any other number, -1 included, does too.
QString costYesNo(const QVariant& value, bool english) {
    const bool yes = value.toInt() == 1;
    if (english) return yes ? QStringLiteral("YES") : QStringLiteral("NO");
    return yes ? QStringLiteral("OUI") : QStringLiteral("NON");
}

// A float as its shortest round-trip decimal text ("10.01", "37.5").
QString shortestFloatText(float value) {
    // to_chars writes no terminating zero, so the length comes from result.ptr. It uses a point
    // whatever the regional settings are. Going through double instead would expose the binary
    // neighbour: the float 10.01 would read 10.0100002288818.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// Builds the cells of one record and, on the way, adds its cost to section.total, which the
// closing row prints. It must therefore run once per listed record: a second call for the same
// record would count its cost twice.
QStringList costRow(const dao::Recordset& rs, SectionContext& section) {
    auto field = [&rs](const char* name) { return rs.Fields(QLatin1String(name)).Value(); };
    const int restricted = field("Restricted").toInt();
    // The flag is only ever raised here, never lowered, so one restricted record is enough to
    // leave it set for the rest of the run.
    if (restricted == 1) section.members.mblnHiddenCatgFound = true;
    const float rate = section.employee.hourlyRate;
    // The duration shown and costed is its magnitude; costs and their sum in single precision.
    const float duration = std::fabs(float(field("TotalDuration").toDouble()));
    // A stored duration of -7.5 at a rate of 20 costs 150, not -150, because the magnitude was
    // taken above.
    const float cost = duration * rate;
    // The total is kept in a double but each addition is done in float. It adds the unrounded
    // costs, so it can differ from the sum of the printed ones: four records of 0.25 hours at
    // 10.01 cost 2.5025 each and print as 2.50, yet the total prints as 10.01.
    section.total = double(float(section.total) + cost);
    // The first nine cells follow the order of the nine columns in costFamily, so a column added
    // or moved there must be added or moved here too. The seven after them have no heading; among
    // them are the restricted mark, the rate as unrounded text and the employee's canViewHidden
    // value. cancelledRow fills the same sixteen positions.
    const QStringList cells{DayText(field("RecordDate").toInt()),
                            field(section.english ? "CategoryEnglishName" : "CategoryFrenchName").toString(),
                            HoursText(field("StartTime").toDouble()),
                            HoursText(field("EndTime").toDouble()),
                            HoursText(double(duration)),
                            costYesNo(field("Justified"), section.english),
                            costYesNo(field("Submitted"), section.english),
                            AmountText(rate),
                            AmountText(cost),
                            QString(),
                            QString(),
                            QString(),
                            QStringLiteral("7"),
                            QString::number(restricted),
                            shortestFloatText(rate),
                            QString::number(section.employee.canViewHidden)};
    return cells;
}

// Describes the cost report of one scope. Only the two titles depend on the scope; the columns,
// the query parts and the callbacks are the same for all five.
ListFamily costFamily(ListScope scope) {
    ListFamily f;
    // The commands registered in RegisterAbsenteeismReports begin with this same text, so the two
    // must be changed together.
    f.commandPrefix = QStringLiteral("ABSENTEEISM COST");
    f.titleEnglish = kCostScopeTitles[int(scope)].titleEnglish;
    f.titleFrench = kCostScopeTitles[int(scope)].titleFrench;
    f.columns = {{"Date", "Date", 10, CellAlign::LeftCentre},
                 {"Category", "Catégorie", 13, CellAlign::LeftCentre},
                 {"Start time", "Début", 6.5, CellAlign::CentreBottom},
                 {"End time", "Fin", 6.5, CellAlign::CentreBottom},
                 {"Duration", "Durée", 7, CellAlign::CentreBottom},
                 {"Justified?", "Justifiée?", 9, CellAlign::CentreBottom},
                 {"Pending request?", "À approuver?", 9, CellAlign::CentreBottom},
                 {"Hourly rate", "Taux horaire", 12, CellAlign::RightBottom},
                 {"Total cost", "Coût total", 12, CellAlign::RightBottom}};
    f.emptyEnglish = "No attendance records found for this employee.";
    f.emptyFrench = "Aucun enregistrement trouvé pour cet(te) employé(e).";
    f.asksCategories = true;
    // Goes with the check below, which counts only employees whose HourlyRate is above zero. If
    // one of the two changed alone, the check could pass for a scope in which the report lists
    // nobody.
    f.ratedEmployeesOnly = true;
    f.scopeChecked = [](ListReportHost& host) { return LookForHourlyRate(host); };
    f.records.columns = QStringLiteral(
        "Attendance.RecordDate, Attendance.StartTime, Attendance.EndTime, Attendance.TotalDuration, "
        "Attendance.Justified, Attendance.Submitted, Categories.CategoryEnglishName, Categories.CategoryFrenchName, "
        "Categories.Restricted");
    // The records are found by their employees (a few at a time); the plus
    // keeps the file engine's planner from looking them up by category,
    // through every employee's records, instead.
    f.records.joins = QStringLiteral(" INNER JOIN Categories ON +Attendance.CategoryID = Categories.RecordID");
    // Dates, like the other Attendance columns, carry their table name because the query joins
    // Categories.
    f.records.dateColumn = QStringLiteral("Attendance.RecordDate");
    // RecordID comes last to settle ties, so two records with the same day and start time come out
    // in the same order on every run.
    f.records.order = QStringLiteral("Attendance.RecordDate, Attendance.StartTime, Attendance.RecordID");
    // Pending requests are costed too; the chosen ids are bound, one placeholder each.
    f.records.conditions = [](QVariantList& params) {
        // Runs when the condition is needed, not when the family is built. That matters because
        // the families are built once and kept, while the chosen categories change from one report
        // to the next. BindList puts the ids in params as it writes the placeholders, so the two
        // stay in step.
        return QStringLiteral("Categories.TimeBankRelated = 0 AND Attendance.CancelledDate = 0 AND "
                              "+Attendance.CategoryID IN (") +
               dao::BindList(pickers::SelectedCategoryIds(), params) + QLatin1Char(')');
    };
    f.detailRow = costRow;
    f.closingRow = [](ReportGrid& grid, const SectionContext& section) {
        // The total goes back to float without loss, since costRow stored a float sum in it. The
        // rounding to two decimals happens only here, once, on the full sum.
        grid.addTotalRow(Tr("TOTAL VALUE OF THE TIME USED:", "VALEUR TOTALE DU TEMPS UTILISÉ DURANT LA PÉRIODE:"),
                         AmountText(float(section.total)), 7);
    };
    return f;
}

}  // namespace

// Works on text throughout: the shortest decimal form of the float is cut into its digits, the
// first two decimals are appended to the whole part, the third decides the rounding, and the
// separator and sign are put back last.
QString AmountText(float amount) {
    // Halves away from zero on the decimal text of the single value, as a
    // user reads it (2.675 gives 2.68), not on its binary neighbour.
    char buffer[128];
    // The fixed format rules out an exponent, which the digit handling below could not read. The
    // sign is dropped here and restored at the end, so rounding works on the magnitude and is the
    // same for 2.675 and -2.675.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(amount), std::chars_format::fixed);
    const std::string digits(buffer, result.ptr);
    const size_t point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    // Decimals beyond the end of the text count as 0, so 37.5 gives the digits 3750 and a whole
    // amount such as 40, which has no point, gives 4000.
    auto digitAt = [&fraction](size_t i) { return i < fraction.size() ? fraction[i] - '0' : 0; };
    // The whole part may exceed any integer type: carry through its digits.
    std::string cents = whole + char('0' + digitAt(0)) + char('0' + digitAt(1));
    // Only the third decimal is looked at, which is enough to round halves up: 1.0049 has a 4
    // there and stays 1.00, whatever follows.
    if (digitAt(2) >= 5) {
        // Trailing nines turn to 0 until a digit can take the carry. When all are nines a leading
        // 1 is added: 9.995 gives 999, then 000, then 1000, shown as 10.00.
        int i = int(cents.size()) - 1;
        while (i >= 0 && cents[size_t(i)] == '9') cents[size_t(i--)] = '0';
        if (i < 0)
            cents.insert(cents.begin(), '1');
        else
            ++cents[size_t(i)];
    }
    // Tested after rounding, so that -0.004, which becomes 000, is shown as 0.00 without a minus
    // sign.
    const bool zero = cents.find_first_not_of('0') == std::string::npos;
    const QString text = QString::fromStdString(cents);
    const QString decimal = environment().systemLocale().decimalPoint();
    // The whole part holds at least one digit, so cents has three or more and text always remains
    // in front of the separator.
    return (amount < 0 && !zero ? QStringLiteral("-") : QString()) + text.left(text.size() - 2) + decimal +
           text.right(2);
}

// Returns true only when at least one rated employee was counted. Both ways of returning false
// tell the user why and set mblnReportCancelled first, so a caller need not show a message of its
// own.
bool LookForHourlyRate(ListReportHost& host) {
    const pickers::ReportMembers& m = host.Members();
    ReportRun& run = host.Run();
    const RateScope* scope = &kRateGlobal;
    qint32 member = 0;
    // The first member above zero wins, and the narrower ones are tried first. With employee 12
    // and department 3 both set, only employee 12 is counted and the employee's refusal is the one
    // shown.
    if (m.mlEmployee > 0)
        scope = &kRateEmployee, member = m.mlEmployee;
    else if (m.mlGroup > 0)
        scope = &kRateGroup, member = m.mlGroup;
    else if (m.mlDepartment > 0)
        scope = &kRateDepartment, member = m.mlDepartment;
    else if (m.miOrganization > 0)
        scope = &kRateOrganization, member = m.miOrganization;
    // Counted where the report takes its employees: the displayed year's
    // cache, so a check that passes always lists someone.
    QString sql = QStringLiteral("SELECT COUNT(EmplID) AS Specified FROM Employees_List WHERE FiscalYear = ?");
    // The values must be added in the order of the question marks: the year first, then the member
    // if there is one. The rate condition that follows binds nothing.
    QVariantList params{giFiscalYear};
    if (scope->column) {
        sql += QStringLiteral(" AND ") + QLatin1String(scope->column) + QStringLiteral(" = ?");
        params << member;
    }
    sql += QStringLiteral(" AND HourlyRate > 0");
    // Cleared before the read so that a count left by an earlier check cannot survive a failure.
    run.mlRatedEmployees = 0;
    ResumeNext err;
    OpenQueryWithRetry(host.Data(), err, sql, params);
    if (err.Number() == 0)
        err.PassOver([&] {
            // COUNT gives one row even when nothing matches, so an empty scope reads as 0 here and
            // goes on to the refusal instead of failing.
            run.mlRatedEmployees = host.Data().datAbsence.recordset().Fields(QStringLiteral("Specified")).toInt();
        });
    // Catches a failure to open the query as well as one while reading the count. It comes before
    // the test of the count because a failed read also leaves 0, which would otherwise be reported
    // as missing hourly rates.
    if (err.Number() != 0) {
        run.mlRatedEmployees = 0;
        host.ShowFailure(FailedReadText(err));
        run.mblnReportCancelled = true;
        return false;
    }
    if (run.mlRatedEmployees > 0) return true;
    // The progress text is emptied before the message box opens.
    host.Progress(QString());
    ShowMessage(Tr("UNABLE TO PROCEED!", "IMPOSSIBLE DE GÉNÉRER CE RAPPORT!"),
                Tr(scope->messageEnglish, scope->messageFrench), 0, 0);
    run.mblnReportCancelled = true;
    return false;
}

const ListFamily& AbsenteeismCostReport(ListScope scope) {
    // All five families are built on the first call and kept until the program ends, so the
    // returned reference stays valid. The order must match ListScope's values, as the scope is the
    // index.
    static const ListFamily families[] = {costFamily(ListScope::Global), costFamily(ListScope::Organization),
                                          costFamily(ListScope::Department), costFamily(ListScope::Group),
                                          costFamily(ListScope::Employee)};
    return families[int(scope)];
}

void RegisterAbsenteeismReports(ReportRegistry& registry) {
    // The two families name the employee scope "INDIVIDUAL".
    for (const ListScopeRow& row : listScopes()) {
        // Copied out of the row because the handlers run long after this loop has ended; both
        // capture the value, not a reference to the row.
        const ListScope scope = row.scope;
        const QString word =
            scope == ListScope::Employee ? QStringLiteral("INDIVIDUAL") : QString::fromLatin1(row.commandWord);
        registry.add(QStringLiteral("ABSENTEEISM REPORT ") + word,
                     [scope](frmReports& window) { RunAbsenteeismByDate(window, scope); });
        registry.add(QStringLiteral("ABSENTEEISM COST ") + word, [scope](frmReports& window) {
            // The family is looked up when the command runs, so registering the commands does not
            // build the families.
            RunListReport(window, AbsenteeismCostReport(scope), scope);
        });
    }
}

}  // namespace reports
