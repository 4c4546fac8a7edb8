// The cancelled records list (List_CancelledRecords_Global, _Org, _Dept,
// _Group, _Indiv): the records of the period cancelled other than by the
// denial of their request, with who entered and who cancelled each. Hidden
// categories are listed to a user who may see them, and the first one sets
// the hidden-category flag.
#include "core/modCommon.h"
#include "db/Dao.h"
#include "reports/ListFamilies.h"
#include "reports/PickerCallers.h"

namespace reports {

namespace {

// Turns one cancelled record into the sixteen cells that costRow also fills, but keeps no total.
// The duration is passed on as stored, where costRow takes its magnitude.
QStringList cancelledRow(const dao::Recordset& rs, SectionContext& section) {
    auto field = [&rs](const char* name) { return rs.Fields(QLatin1String(name)).Value(); };
    const int restricted = field("Restricted").toInt();
    // Reached only by a user with access to restricted categories, because the query leaves those
    // records out for others. The flag is raised and never lowered here.
    if (restricted == 1) section.members.mblnHiddenCatgFound = true;
    // The first nine cells must stay in the order of the columns in cancelledFamily. The position
    // that holds the unrounded rate in the cost report is a plain 0 here, since no rate is
    // involved.
    const QStringList cells{DayText(field("RecordDate").toInt()),
                            field(section.english ? "CategoryEnglishName" : "CategoryFrenchName").toString(),
                            HoursText(field("StartTime").toDouble()),
                            HoursText(field("EndTime").toDouble()),
                            HoursText(field("TotalDuration").toDouble()),
                            field("EnteredBy").toString().trimmed(),
                            DayText(field("EnteredDate").toInt()),
                            field("CancelledBy").toString().trimmed(),
                            DayText(field("CancelledDate").toInt()),
                            QString(),
                            QString(),
                            QString(),
                            QStringLiteral("0"),
                            QString::number(restricted),
                            QStringLiteral("0"),
                            QString::number(section.employee.canViewHidden)};
    return cells;
}

// Describes the list once for all scopes: unlike the cost report it has a single title, asks for
// no categories and sets no check of its own.
ListFamily cancelledFamily() {
    ListFamily f;
    f.commandPrefix = QStringLiteral("CANCELLED RECORDS LIST");
    f.titleEnglish = "Cancelled attendance records list";
    f.titleFrench = "Liste des enregistrements supprimés";
    f.columns = {{"Date", "Date", 10, CellAlign::LeftCentre},
                 {"Category", "Catégorie", 16, CellAlign::LeftCentre},
                 {"Start time", "Début", 7, CellAlign::CentreBottom},
                 {"End time", "Fin", 7, CellAlign::CentreBottom},
                 {"Duration", "Durée", 7, CellAlign::CentreBottom},
                 {"Entered by", "Enregistré par", 9, CellAlign::LeftCentre},
                 {"Entered date", "Date enregistré", 10, CellAlign::LeftCentre},
                 {"Cancelled by", "Annulé par", 9, CellAlign::LeftCentre},
                 {"Cancelled date", "Date d'annulation", 10, CellAlign::LeftCentre}};
    f.emptyEnglish = "No cancelled records found for this employee.";
    f.emptyFrench = "Aucun enregistrement annulé trouvé pour cet(te) employé(e).";
    f.records.columns = QStringLiteral(
        "Attendance.RecordDate, Attendance.StartTime, Attendance.EndTime, Attendance.TotalDuration, "
        "Attendance.CancelledBy, Attendance.CancelledDate, Attendance.EnteredBy, Attendance.EnteredDate, "
        "Categories.CategoryEnglishName, Categories.CategoryFrenchName, Categories.Restricted");
    // An inner join: a record whose category is no longer in Categories would not be listed.
    f.records.joins = QStringLiteral(" INNER JOIN Categories ON Attendance.CategoryID = Categories.RecordID");
    f.records.dateColumn = QStringLiteral("Attendance.RecordDate");
    // RecordID settles ties between records with the same day and start time, which keeps their
    // order the same from run to run.
    f.records.order = QStringLiteral("Attendance.RecordDate, Attendance.StartTime, Attendance.RecordID");
    f.records.conditions = [](QVariantList&) {
        // Both conditions are needed. A record with a cancelled date and a DeniedDateTime other
        // than 0 was ended by a denial and is left out; one with a cancelled date and a
        // DeniedDateTime of 0 is listed. No values are bound, so the parameter list stays
        // untouched.
        QString sql = QStringLiteral("Attendance.DeniedDateTime = 0 AND Attendance.CancelledDate > 0");
        // The access right is read each time the condition is built, not when the family is, so
        // the family kept below holds no user's right.
        if (modCommon::giAccessToRestrictedCategory == 0) sql += QStringLiteral(" AND Categories.Restricted = 0");
        return sql;
    };
    f.detailRow = cancelledRow;
    return f;
}

}  // namespace

const ListFamily& CancelledRecordsList() {
    // Built on the first call and kept, so the reference stays valid for the rest of the program.
    static const ListFamily family = cancelledFamily();
    return family;
}

}  // namespace reports
