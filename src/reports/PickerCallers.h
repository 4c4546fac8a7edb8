#pragma once
// The windows that ask the two pickers their questions, as the pickers see
// them: the members a picker's OK writes, and the data control its lists are
// read through. A window registers itself for as long as it is open
// (OpenCaller); the pickers find it here.
#include <QString>
#include <QtGlobal>

class DataWindow;

namespace pickers {

// The report window's answer members.
struct ReportMembers {
    qint32 mlStartDate = 0;
    qint32 mlEndDate = 0;
    qint16 miOrganization = 0;
    qint32 mlDepartment = 0;
    qint32 mlGroup = 0;
    qint32 mlEmployee = 0;
    QString msOrganization;
    QString msDepartment;
    QString msGroup;
    QString msEmployee;
    bool mblnHiddenCatgFound = false;
    bool mblnIncludeHiddenCatg = false;
};

// The schedules window's answer members.
struct ScheduleMembers {
    qint16 miOrganization = 0;
    qint32 mlDepartment = 0;
    qint32 mlGroup = 0;
    qint32 mlStartDate = 0;
    qint32 mlEndDate = 0;
};

// The weekly variance window's answer members.
struct FluctuationMembers {
    qint32 mlStartDate = 0;
    qint32 mlEndDate = 0;
};

template <class Members>
struct Caller {
    Members* members = nullptr;
    DataWindow* window = nullptr;
};

struct Callers {
    Caller<ReportMembers> reports;         // frmReports
    Caller<ScheduleMembers> schedules;     // frmSchedules
    Caller<FluctuationMembers> variance;   // frmFluctuationReport
    DataWindow* mainWindow = nullptr;      // frmMain (the request form's categories)
};

Callers& callers();

// Registers a caller window while it is open; the previous one comes back
// when it closes.
template <class Members>
class OpenCaller {
public:
    OpenCaller(Caller<Members>& slot, Members* members, DataWindow* window) : slot_(slot), previous_(slot) {
        slot_ = {members, window};
    }
    ~OpenCaller() { slot_ = previous_; }
    OpenCaller(const OpenCaller&) = delete;
    OpenCaller& operator=(const OpenCaller&) = delete;

private:
    Caller<Members>& slot_;
    Caller<Members> previous_;
};

} // namespace pickers
