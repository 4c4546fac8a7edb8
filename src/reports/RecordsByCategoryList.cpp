// The two lists of live records by category, one family each on the list
// report frame: the attendance records under the categories the user picks
// (List_RegularCtg_Global, _Org, _Dept, _Group, _Indiv), never a time-bank
// one, and the records under the four time-bank categories (List_TimeBank_…).
// Both list pending requests, show the comment by the user's right, and
// close each section with its signed total in the employee's days; a listed
// record of a hidden category sets the hidden-category flag in both, so the
// window never mails it.
#include "core/TimeConversion.h"
#include "db/BoundList.h"
#include "core/modCommon.h"
#include "db/Dao.h"
#include "reports/CategoryChoice.h"
#include "reports/ListFamilies.h"
#include "reports/PickerCallers.h"
#include "reports/ReportRun.h"
#include "ui/MessageBox.h"

#include <QHash>

#include <cmath>
#include <cstring>

using namespace modCommon;

namespace reports {

namespace {

// A figure's text with what the conversion left in the shared registers,
// for the same figure, day length and language met again: a report of
// thousands of employees repeats few of them, and the conversion costs far
// more than the look-up.
struct ConvertedFigure {
    QString text;
    float hours = 0, minutes = 0;
    bool countedDays = false;
    qint16 days = 0;
};

QHash<quint64, ConvertedFigure>& convertedFigures(bool english) {
    static thread_local QHash<quint64, ConvertedFigure> byLanguage[2];
    return byLanguage[english ? 1 : 0];
}

quint64 figureKey(float total, float dailyHours) {
    quint32 a = 0, b = 0;
    std::memcpy(&a, &total, sizeof a);
    std::memcpy(&b, &dailyHours, sizeof b);
    return (quint64(a) << 32) | b;
}

}  // namespace

QString SectionTotalText(float total, float dailyHours) {
    gsngHours = 0;
    gsngMinutes = 0;
    gsngDecimalHours = 0;
    gblnShowDays = dailyHours == 0 ? 0 : -1;
    gsngHoursWorkedDaily = dailyHours;
    // A figure past the range of a single cannot be shown: its cell says so.
    if (!std::isfinite(total)) return OverflowCellText();
    QHash<quint64, ConvertedFigure>& known = convertedFigures(gblnEnglish == -1);
    const quint64 key = figureKey(total, dailyHours);
    if (const auto it = known.constFind(key); it != known.constEnd()) {
        gsTimeText = it->text;
        gsngHours = it->hours;
        gsngMinutes = it->minutes;
        if (it->countedDays) giDays = it->days;
        return gsTimeText;
    }
    gsTimeText = QString::number(double(total), 'g', 9);
    constexpr qint16 kUnset = -32768;  // a count of days never reads so
    const qint16 daysBefore = giDays;
    giDays = kUnset;
    try {
        ConvertTime();
    } catch (const dao::DaoError& e) {
        giDays = daysBefore;
        if (e.number() != 6) throw;
        return OverflowCellText();
    }
    ConvertedFigure converted{gsTimeText, gsngHours, gsngMinutes, giDays != kUnset, giDays};
    if (!converted.countedDays) giDays = daysBefore;
    if (known.size() >= 4096) known.clear();
    known.insert(key, converted);
    return gsTimeText;
}

QString OverflowCellText() { return Tr("#Overflow", "#Dépassement"); }

namespace {

struct Kind {
    bool timeBank;
    const char* totalEnglish;
    const char* totalFrench;
};

const Kind kRegular{false, "TOTAL DURATION OF THE ATTENDANCE RECORDS:", "DURÉE TOTALE DES ENREGISTREMENTS:"};
const Kind kTimeBank{true, "TOTAL TIME BANKED/USED DURING THE SPECIFIED PERIOD:",
                     "TOTAL DU TEMPS ACCUMULÉ/UTILISÉ DURANT LA PÉRIODE:"};

QString yesNo(const QVariant& value, bool english) {
    const bool yes = value.toInt() == 1;
    if (english) return yes ? QStringLiteral("YES") : QStringLiteral("NO");
    return yes ? QStringLiteral("OUI") : QStringLiteral("NON");
}

QStringList recordRow(const Kind& kind, const dao::Recordset& rs, SectionContext& section) {
    auto field = [&rs](const char* name) { return rs.Fields(QLatin1String(name)).Value(); };
    const int restricted = field("Restricted").toInt();
    if (restricted == 1) section.members.mblnHiddenCatgFound = true;
    const float duration = float(field("TotalDuration").toDouble());
    section.total = double(float(section.total) + duration);  // summed in single precision, with its sign
    const QStringList cells{DayText(field("RecordDate").toInt()),
                            field(section.english ? "CategoryEnglishName" : "CategoryFrenchName").toString(),
                            HoursText(field("StartTime").toDouble()),
                            HoursText(field("EndTime").toDouble()),
                            HoursText(kind.timeBank ? std::fabs(duration) : duration),
                            yesNo(field("Justified"), section.english),
                            yesNo(field("Submitted"), section.english),
                            giCanViewComments == 1 ? field("Comment").toString().trimmed() : QStringLiteral("  "),
                            DayText(field("EnteredDate").toInt()),
                            QString(),
                            QString(),
                            QString(),
                            QStringLiteral("7"),
                            QString::number(restricted),
                            QString::number(section.employee.canViewComments),
                            QString::number(section.employee.canViewHidden)};
    return cells;
}

ListFamily recordsFamily(const Kind& kind) {
    ListFamily f;
    if (kind.timeBank) {
        f.commandPrefix = QStringLiteral("TIME BANK RECORDS");
        f.titleEnglish = "List of records under the four «time bank categories»";
        f.titleFrench = "Liste des enregistrements sous les catégories des «banques de temps»";
    } else {
        f.commandPrefix = QStringLiteral("REGULAR CATEGORY LIST");
        f.titleEnglish = "List of attendance records under specific categories of attendance";
        f.titleFrench = "Liste des absences sous des catégories spécifiques";
        f.asksCategories = true;
    }
    f.columns = {{"Date", "Date", 10, CellAlign::LeftCentre},
                 {"Category", "Catégorie", 13, CellAlign::LeftCentre},
                 {"Start time", "Début", 6.5, CellAlign::CentreBottom},
                 {"End time", "Fin", 6.5, CellAlign::CentreBottom},
                 {"Duration", "Durée", 7, CellAlign::CentreBottom},
                 {"Justified?", "Justifiée?", 9, CellAlign::CentreBottom},
                 {"Pending request?", "À approuver?", 9, CellAlign::CentreBottom},
                 {"Comment", "Commentaire", 15, CellAlign::LeftCentre},
                 {"Entered date", "Enregistrée", 9, CellAlign::LeftCentre}};
    f.emptyEnglish = "No attendance records found for this employee.";
    f.emptyFrench = "Aucun enregistrement trouvé pour cet(te) employé(e).";
    f.keepsComments = true;
    f.records.columns = QStringLiteral(
        "Attendance.RecordDate, Attendance.StartTime, Attendance.EndTime, Attendance.TotalDuration, "
        "Attendance.Justified, Attendance.Submitted, Attendance.Comment, Attendance.EnteredDate, "
        "Categories.CategoryEnglishName, Categories.CategoryFrenchName, Categories.Restricted");
    // The records are found by their employees (a few at a time); the plus
    // keeps the file engine's planner from looking them up by category,
    // through every employee's records, instead.
    f.records.joins = QStringLiteral(" INNER JOIN Categories ON +Attendance.CategoryID = Categories.RecordID");
    f.records.dateColumn = QStringLiteral("Attendance.RecordDate");
    f.records.order = QStringLiteral("Attendance.RecordDate, Attendance.StartTime, Attendance.RecordID");
    if (kind.timeBank) {
        f.records.conditions = [](QVariantList&) {
            QString sql = QStringLiteral("Categories.TimeBankRelated = 1 AND Attendance.CancelledDate = 0");
            if (giAccessToRestrictedCategory == 0) sql += QStringLiteral(" AND Categories.Restricted = 0");
            return sql;
        };
    } else {
        // The chosen ids are bound, one placeholder each.
        f.records.conditions = [](QVariantList& params) {
            return QStringLiteral("Categories.TimeBankRelated = 0 AND Attendance.CancelledDate = 0 AND "
                                  "+Attendance.CategoryID IN (") +
                   dao::BindList(pickers::SelectedCategoryIds(), params) + QLatin1Char(')');
        };
    }
    f.detailRow = [&kind](const dao::Recordset& rs, SectionContext& section) { return recordRow(kind, rs, section); };
    f.beforeSections = [](ReportRun& run) {
        run.mblnCommentColumn = true;
        run.miCommentColumn = 7;
    };
    f.closingRow = [&kind](ReportGrid& grid, const SectionContext& section) {
        grid.addTotalRow(modCommon::Tr(kind.totalEnglish, kind.totalFrench),
                         SectionTotalText(float(section.total), section.employee.dailyHours), 6);
    };
    return f;
}

}  // namespace

const ListFamily& RecordsByCategoryList() {
    static const ListFamily family = recordsFamily(kRegular);
    return family;
}

const ListFamily& TimeBankRecordsList() {
    static const ListFamily family = recordsFamily(kTimeBank);
    return family;
}

}  // namespace reports
