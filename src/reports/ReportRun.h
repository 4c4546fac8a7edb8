#pragma once
// The report window's working values that its report methods write and its
// commands read: the run flags, the counters, the inputs of AddMergedRow and
// what the readers learn about comments and hidden categories. The window
// clears them whenever it closes, so every report starts from zero.
#include <QString>
#include <QtGlobal>

namespace reports {

struct ReportRun {
    qint32 mlEmployeeSlots = 0;
    qint32 mlCategorySlots = 0;
    // Inputs of AddMergedRow: the text, how many leading cells, the height.
    QString msMergedRowText;
    int miMergedColumns = 0;
    int miMergedRowHeight = 0;
    bool mblnBuildingReport = false;   // from a method's first step to its normal end
    bool mblnReportCancelled = false;  // a picker was left without an answer, or the report was refused
    bool mblnReportCompleted = false;  // the last section is built
    qint32 mlEmployeesInReport = 0;
    qint32 mlEmployeesWithEMail = 0;   // employees whose address the mailing can use
    bool mblnCommentColumn = false;
    int miCommentColumn = 0;
    bool mblnSomeCannotViewHidden = false;
    bool mblnSomeCannotViewComments = false;
    // The grid's last row of an absenteeism report by date that listed a
    // record (0: none); sectioned reports get it from the window.
    qint32 mlLastSectionRow = 0;
    qint32 mlRatedEmployees = 0;  // the cost report's scope: employees with an hourly rate
};

}  // namespace reports
