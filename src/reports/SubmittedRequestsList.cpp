// The submitted requests list (List_Submitted_Global, _Org, _Dept, _Group,
// _Indiv): the requests of the period with their state, the day of the
// decision and who took it. Hidden categories are never listed, whoever runs
// it, so it never sets the hidden-category flag.
#include "core/modCommon.h"
#include "db/Dao.h"
#include "reports/ListFamilies.h"

namespace reports {

// Picks the status text and the day and name that go with it. Status 3 gives "Denied" with the day
// from denied and the name from deniedBy, whatever the approval fields hold; 0 and 1 have no
// decision yet, so day and name stay empty.
RequestState RequestStateText(int requestStatus, double approved, const QString& approvedBy, double denied,
                              const QString& deniedBy, bool english) {
    switch (requestStatus) {
    case 0: return {english ? QStringLiteral("To be approved") : QStringLiteral("À être approuvée"), {}, {}};
    case 1: return {english ? QStringLiteral("Responsible notified") : QStringLiteral("Responsable avisé(e)"), {}, {}};
    // 4: the decision reported to the requester; a denied request is
    // cancelled and never listed, so what is left at 4 was approved.
    case 2:
    case 4: return {english ? QStringLiteral("Approved") : QStringLiteral("Approuvée"), MomentDayText(approved), approvedBy};
    case 3: return {english ? QStringLiteral("Denied") : QStringLiteral("Refusée"), MomentDayText(denied), deniedBy};
    }
    // An unknown status gives three empty texts; the request keeps its row in the list.
    return {};
}

namespace {

// Makes one detail row from the current record. The cells go by place, so their order must stay
// that of the columns in submittedFamily.
QStringList submittedRow(const dao::Recordset& rs, SectionContext& section) {
    // Fields are looked up by name, so each name used below must be among those selected in
    // records.columns.
    auto field = [&rs](const char* name) { return rs.Fields(QLatin1String(name)).Value(); };
    const RequestState state = RequestStateText(
        field("RequestStatus").toInt(), field("ApprovedDateTime").toDouble(), field("ApprovedBy").toString(),
        field("DeniedDateTime").toDouble(), field("DeniedBy").toString(), section.english);
    QStringList cells{DayText(field("RecordDate").toInt()),
                      field(section.english ? "CategoryEnglishName" : "CategoryFrenchName").toString(),
                      HoursText(field("StartTime").toDouble()),
                      HoursText(field("EndTime").toDouble()),
                      HoursText(field("TotalDuration").toDouble()),
                      DayText(field("SubmittedDateTime").toInt()),
                      state.status,
                      state.day,
                      state.by};
    // The nine cells are padded with empty ones up to the grid's full width.
    for (int c = cells.size(); c < ReportGrid::kColumns; ++c) cells << QString();
    return cells;
}

ListFamily submittedFamily() {
    ListFamily f;
    f.commandPrefix = QStringLiteral("SUBMITTED LIST");
    f.titleEnglish = "List of attendance records submitted for approval";
    f.titleFrench = "Liste des demandes de congé soumises pour approbation";
    // Nine columns, matched by place with the cells of submittedRow: a column added or moved here
    // needs the same change there.
    f.columns = {{"Date", "Date", 10, CellAlign::LeftCentre},
                 {"Category", "Catégorie", 10, CellAlign::LeftCentre},
                 {"Start time", "Début", 6.5, CellAlign::CentreBottom},
                 {"End time", "Fin", 6.5, CellAlign::CentreBottom},
                 {"Duration", "Durée", 7, CellAlign::CentreBottom},
                 {"Submitted date", "Date soumise", 9, CellAlign::CentreBottom},
                 {"Status", "Statu", 14, CellAlign::LeftCentre},
                 {"Approved / Denied", "Approuvée / Refusée", 11, CellAlign::LeftCentre},
                 {"Approved / Denied by", "Approuvée / Refusée par", 11, CellAlign::LeftCentre}};
    f.emptyEnglish = "No attendance records found for this employee.";
    f.emptyFrench = "Aucun enregistrement trouvé pour cet(te) employé(e).";
    f.frenchOrganizationLabel = "Organisation (Division):";
    f.keepsComments = true;
    f.records.columns = QStringLiteral(
        "Attendance.RecordDate, Attendance.StartTime, Attendance.EndTime, Attendance.TotalDuration, "
        "Attendance.SubmittedDateTime, Attendance.RequestStatus, Attendance.ApprovedDateTime, Attendance.ApprovedBy, "
        "Attendance.DeniedDateTime, Attendance.DeniedBy, Categories.CategoryEnglishName, "
        "Categories.CategoryFrenchName");
    // The join brings both category names and the Restricted column that the conditions test; a
    // record whose category does not exist drops out.
    f.records.joins = QStringLiteral(" INNER JOIN Categories ON Attendance.CategoryID = Categories.RecordID");
    f.records.dateColumn = QStringLiteral("Attendance.RecordDate");
    // RecordID comes last so that requests with the same day and start time keep a fixed order.
    f.records.order = QStringLiteral("Attendance.RecordDate, Attendance.StartTime, Attendance.RecordID");
    // The conditions are constants, so no value is bound. They leave out hidden categories,
    // records never submitted and cancelled ones; RequestStateText relies on the last when it
    // reads status 4 as approved.
    f.records.conditions = [](QVariantList&) {
        return QStringLiteral(
            "Categories.Restricted = 0 AND Attendance.SubmittedDateTime > 0 AND Attendance.CancelledDate = 0");
    };
    f.detailRow = submittedRow;
    return f;
}

}  // namespace

const ListFamily& SubmittedRequestsList() {
    // Built on the first call and shared by all later ones, so the reference stays valid until the
    // program ends.
    static const ListFamily family = submittedFamily();
    return family;
}

}  // namespace reports
