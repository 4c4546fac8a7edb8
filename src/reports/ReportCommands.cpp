/*
 * Makes the command texts from families and scopes, runs a command through the registry's map, and
 * works out the window's buttons from the finished grid. reportButtons leans on lastSectionRow,
 * which in turn leans on the row order and labels that ReportGrid::addSection writes. A change to
 * those labels can therefore take printing away.
 */
#include "reports/ReportCommands.h"

#include <cmath>

namespace reports {

namespace {

const QString kAbsenteeismByDate = QStringLiteral("ABSENTEEISM REPORT");

}  // namespace

const QStringList& reportCommands() {
    static const QStringList commands = [] {
        const QStringList scopes{"GLOBAL", "ORGANIZATION", "DEPARTMENT", "GROUP", "EMPLOYEE"};
        const QStringList families{"YTD STATS",          "YTD TIME BANK",   "REGULAR CATEGORY LIST",
                                   "TIME BANK RECORDS",  "ABSENTEEISM COST", "CANCELLED RECORDS LIST",
                                   "SUBMITTED LIST",     "ABSENTEEISM REPORT"};
        QStringList all;
        for (const QString& family : families)
            for (const QString& scope : scopes) {
                // The two absenteeism families name the employee scope "INDIVIDUAL".
                const bool individual = family.startsWith("ABSENTEEISM") && scope == "EMPLOYEE";
                all << family + ' ' + (individual ? QStringLiteral("INDIVIDUAL") : scope);
            }
        return all;
    }();
    return commands;
}

bool ReportRegistry::run(const QString& command, frmReports& window) const {
    const auto found = m_methods.find(command);
    // A method registered empty counts as none, since calling an empty std::function would throw.
    if (found == m_methods.end() || !found->second)
        return false;
    found->second(window);
    return true;
}

bool ReportRegistry::has(const QString& command) const {
    const auto found = m_methods.find(command);
    return found != m_methods.end() && bool(found->second);
}

// 2 gives 2.5 and so 2 slots, while 6 gives 7.5 and so 8.
qint32 reportSlots(qint64 count) { return qint32(std::nearbyint(double(count) * 1.25)); }

int lastSectionRow(const ReportGrid& grid) {
    // With a header in row 0, addSection puts its empty row in row 1 and the first organisation
    // heading in row 2. "ORG" opens that label in both languages.
    for (int r = grid.rowCount() - 1; r >= 2; --r)
        if (grid.bold(r) && grid.text(r, 0).startsWith(QStringLiteral("ORG")))
            return r;
    return 0;
}

ReportButtons reportButtons(const QString& command, const ReportGrid& grid, qint32 employeesInReport,
                            bool hiddenCategoryFound, bool absenteeismRecordListed) {
    ReportButtons buttons;
    if (command.startsWith(kAbsenteeismByDate)) {
        buttons.print = buttons.exportFile = absenteeismRecordListed;
        return buttons;
    }
    const bool hasEmployees = employeesInReport > 0;
    buttons.print = hasEmployees && lastSectionRow(grid) > 0;
    buttons.exportFile = hasEmployees;
    // The shorter prefix also catches the absenteeism cost commands, which get past the first
    // test: they may print and export but not mail.
    buttons.eMail = hasEmployees && !hiddenCategoryFound && !command.startsWith(QStringLiteral("ABS"));
    return buttons;
}

}  // namespace reports
