#pragma once
// The forty report commands, the registry by which each report family
// hands in its methods, and the rules the report window applies once a
// report is built.
#include "reports/ReportGrid.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class frmReports;

namespace reports {

// Every command the main window's report menus may send, in menu order.
const QStringList& reportCommands();

// Report methods registered by exact command text; a command with no method
// (an unknown text, or a family not built yet) finds nothing.
class ReportRegistry {
public:
    using Method = std::function<void(frmReports&)>;
    void add(const QString& command, Method method) { m_methods[command] = std::move(method); }
    void clear() { m_methods.clear(); }
    // Runs the command's method on the window; false when there is none.
    bool run(const QString& command, frmReports& window) const;
    // Whether a method is registered for the command.
    bool has(const QString& command) const;
    void remove(const QString& command) { m_methods.erase(command); }

private:
    std::map<QString, Method> m_methods;
};

// The slots of a work list: count times 1.25, a half going to the even neighbour.
qint32 reportSlots(qint64 count);

// The last section's organisation heading, scanned up from the last row to row 2; 0 when none.
int lastSectionRow(const ReportGrid& grid);

struct ReportButtons {
    bool print = false, exportFile = false, eMail = false, quit = true;
};

// The buttons once a section report is built; the absenteeism-by-date family
// sets print and export itself (by whether it listed a record).
ReportButtons reportButtons(const QString& command, const ReportGrid& grid, qint32 employeesInReport,
                            bool hiddenCategoryFound, bool absenteeismRecordListed = false);

}  // namespace reports
