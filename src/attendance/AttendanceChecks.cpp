#include "attendance/AttendanceChecks.h"

#include "attendance/HoursText.h"
#include "core/Environment.h"

#include <QLocale>

#include <algorithm>

namespace attendance {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString pick(bool english, const char* en, const char* fr) {
    return english ? QString::fromUtf8(en) : QString::fromUtf8(fr);
}

float SumOf(dao::Database db, const QString& sql, const QVariantList& params) {
    const QVariant sum = db.Scalar(sql, params);
    return sum.isNull() ? 0.0f : float(sum.toDouble());
}

} // namespace

QString DayText(qint32 day, bool english, bool monthName) {
    const QLocale locale(english ? QLocale::English : QLocale::French, QLocale::Canada);
    const QDate date = dateFromDayNumber(day);
    auto bare = [](QString s) { return s.remove(QLatin1Char('.')); };
    const QString month = monthName ? bare(locale.monthName(date.month(), QLocale::ShortFormat))
                                    : QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    return bare(locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) + QLatin1Char('-') + month +
           QLatin1Char('-') + QString::number(date.year());
}

std::optional<CheckMessage> ValidateRecords(qint32 employee, qint32 category, float duration, float start,
                                            float end, bool english) {
    CheckMessage m;
    m.title = pick(english, "ERROR:", "ERREUR:");
    if (employee == 0) {
        m.text = pick(english, "You must select an employee from the list!",
                      "Vous devez sélectionner un(e) employé(e) dans la liste!");
        m.focus = QStringLiteral("lstWho");
    } else if (category == 0) {
        m.text = pick(english, "You must select a category of attendance from the list!",
                      "Vous devez sélectionner une catégorie dans la liste!");
        m.focus = QStringLiteral("cboCategories");
    } else if (duration == 0) {
        m.text = pick(english, "You must specify a duration for the attendance record(s)!",
                      "Vous devez spécifier la durée des absences!");
        m.focus = QStringLiteral("txtDurationInHours");
    } else if (start > 0 && start == end) {
        m.text = pick(english, "The start time and the end time of an attendance record cannot be the same!",
                      "L'heure de début et l'heure de fin d'une absence ne peuvent pas être la même!");
        m.focus = QStringLiteral("cboEndTime");
    } else {
        return std::nullopt;
    }
    return m;
}

float EntitlementOf(dao::Database db, qint32 employee, qint32 category) {
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT AnnualEntitlement, CarriedOver FROM Entitlements WHERE CategoryID = ? AND "
                       "EmployeeID = ? AND Active = 1 ORDER BY RecordID"),
        {category, employee});
    if (rs.isEOF()) return 0.0f;
    return float(rs.Fields(QStringLiteral("CarriedOver")).toDouble()) +
           float(rs.Fields(QStringLiteral("AnnualEntitlement")).toDouble());
}

float TimeBankOf(dao::Database db, qint32 employee, qint32 leaveOut) {
    return SumOf(db,
                 QStringLiteral("SELECT SUM(Attendance.TotalDuration) FROM Attendance INNER JOIN Categories ON "
                                "Attendance.CategoryID = Categories.RecordID WHERE Attendance.EmployeeID = ? AND "
                                "Attendance.CancelledDate = 0 AND Categories.TimeBankRelated = 1 AND "
                                "Attendance.RecordID <> ?"),
                 {employee, leaveOut});
}

EntitlementUse EntitlementUseOf(dao::Database db, qint32 employee, qint32 category, qint32 leaveOut) {
    const QString sql = QStringLiteral(
        "SELECT SUM(TotalDuration) FROM Attendance WHERE CategoryID = ? AND EmployeeID = ? AND CancelledDate = 0 "
        "AND Submitted = ? AND RecordID <> ?");
    return {SumOf(db, sql, {category, employee, 0, leaveOut}), SumOf(db, sql, {category, employee, 1, leaveOut})};
}

std::optional<CheckMessage> EntitlementMessage(DialogMode mode, float entitlement, const EntitlementUse& use,
                                               float grandTotal, const QString& categoryText, bool english) {
    if (entitlement == 0 || float(use.used + use.requested + grandTotal) <= entitlement) return std::nullopt;
    const bool submit = mode == DialogMode::Submit;
    const float balance = entitlement - (use.used + use.requested + grandTotal);
    CheckMessage m;
    m.picture = 0;
    if (submit) {
        m.title = pick(english, "OPERATION DENIED!", "OPÉRATION REFUSÉE!");
        m.buttonSet = 0;
    } else {
        m.title = pick(english, "WARNING:", "ATTENTION:");
        m.buttonSet = english ? 4 : 9;
    }
    QString opening;
    QStringList labels;
    QString closing;
    if (english) {
        opening = (submit ? QStringLiteral("You are about to exceed your annual entitlement ")
                          : QStringLiteral("You are about to exceed this employee's annual entitlement ")) +
                  QStringLiteral("for the category «");
        labels = {"Annual entitlement:    \t", "Time used to date:     \t", "Records to be approved:\t",
                  "Total time required:   \t", "New balance:  \t\t"};
        closing = submit ? QStringLiteral("Ask your supervisor to process your request for leave.")
                         : QStringLiteral("Proceed anyway?");
    } else if (!submit) {
        opening = QStringLiteral("Vous êtes sur le point d'excéder le temps alloué annuellement à cet employé pour la "
                                 "catégorie «");
        labels = {"Temps alloué annuellement: \t", "Temps utilisé à ce jour:   \t", "Absences non approuvées:   \t",
                  "Total du temps requis:     \t", "Nouveau solde: \t\t"};
        closing = QStringLiteral("Souhaitez-vous tout-de-même continuer?");
    } else {
        opening = QStringLiteral("Vous êtes sur le point d'excéder le temps qui vous est alloué annuellement pour la "
                                 "catégorie «");
        labels = {"Temps alloué annuellement:\t\t", "Temps utilisé à ce jour:\t\t", "Demandes de congé non traitées:\t",
                  "Total du temps requis:\t\t", "Nouveau solde:\t\t\t"};
        closing = QStringLiteral("Veuillez vous tourner vers votre supérieur(e) afin qu'il(elle) traite votre "
                                 "demande de congé.");
    }
    const float figures[5] = {entitlement, use.used, use.requested, grandTotal, balance};
    QString lines;
    for (int i = 0; i < 5; ++i) lines += labels[i] + HoursText(figures[i]) + kCrLf;
    m.text = opening + categoryText + QStringLiteral("»!") + kCrLf + kCrLf + lines + kCrLf + closing;
    return m;
}

TimeBankAnswer TimeBankCheck(const QString& systemName, float grandTotal, float balance, int dates,
                             const QString& employeeName, const QString& claimedName, const QString& categoryText,
                             bool english) {
    TimeBankAnswer a;
    const float required = -grandTotal;
    const bool claim = systemName == QLatin1String("Time paid") || systemName == QLatin1String("Time claimed");
    if (claim && required > balance) {
        a.question = TimeBankQuestion::Refused;
        a.message.title = pick(english, "OPERATION DENIED!", "OPÉRATION REFUSÉE!");
        a.message.text = english ? QStringLiteral("The total time required for these attendance records (") +
                                       HoursText(required) + QStringLiteral(") exceeds the employee's time banked (") +
                                       HoursText(balance) + QStringLiteral(")!")
                                 : QStringLiteral("Le temps total requis pour ces enregistrements (") +
                                       HoursText(required) +
                                       QStringLiteral(") excède le solde du temps en banque de l'employé(e) (") +
                                       HoursText(balance) + QStringLiteral(")!");
    } else if (systemName == QLatin1String("Time borrowed") && required <= balance) {
        const bool one = dates == 1;
        a.question = TimeBankQuestion::OfferClaim;
        a.message.title = pick(english, "CONFIRM:", "VEUILLEZ CONFIRMER:");
        a.message.buttonSet = english ? 4 : 9;
        a.message.picture = 2;
        if (english)
            a.message.text = employeeName + QStringLiteral(" has accumulated enough time (") + HoursText(balance) +
                             (one ? QStringLiteral(") to cover this attendance record (")
                                  : QStringLiteral(") to cover these attendance records (")) +
                             HoursText(required) + QStringLiteral(")!") + kCrLf + kCrLf +
                             (one ? QStringLiteral("Do you wish to submit the new attendance record as «")
                                  : QStringLiteral("Do you wish to submit the new attendance records as «")) +
                             claimedName + QStringLiteral("» instead of ") + categoryText + QStringLiteral("?");
        else
            a.message.text = employeeName + QStringLiteral(" a accumulé suffisamment de temps (") + HoursText(balance) +
                             (one ? QStringLiteral(") pour couvrir cette absence (")
                                  : QStringLiteral(") pour couvrir ces absences (")) +
                             HoursText(required) + QStringLiteral(")!") + kCrLf + kCrLf +
                             (one ? QStringLiteral("Souhaitez-vous convertir cette absence en «")
                                  : QStringLiteral("Souhaitez-vous convertir ces absences en «")) +
                             claimedName + QStringLiteral("» plutôt que ") + categoryText + QStringLiteral("?");
    }
    return a;
}

OtherRecords OtherRecordsOn(dao::Database db, qint32 employee, const std::vector<qint32>& dates, qint32 leaveOut,
                            bool english) {
    OtherRecords found;
    const QString name = english ? QStringLiteral("CategoryEnglishName") : QStringLiteral("CategoryFrenchName");
    for (qint32 date : dates) {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Categories.%1 AS CategoryName, Attendance.TotalDuration FROM Attendance INNER JOIN "
                           "Categories ON Attendance.CategoryID = Categories.RecordID WHERE Attendance.EmployeeID = ? "
                           "AND Attendance.RecordDate = ? AND Attendance.CancelledDate = 0 AND Attendance.RecordID <> ? "
                           "ORDER BY Attendance.RecordID")
                .arg(name),
            {employee, date, leaveOut});
        if (rs.isEOF()) continue;
        found.lines += DayText(date, english) + QLatin1Char('\t') +
                       rs.Fields(QStringLiteral("CategoryName")).toString().left(20) + QLatin1Char('\t') +
                       HoursText(float(rs.Fields(QStringLiteral("TotalDuration")).toDouble())) + kCrLf;
        ++found.dates;
    }
    return found;
}

std::vector<qint64> OtherRecordIds(dao::Database db, qint32 employee, const std::vector<qint32>& dates,
                                   qint32 leaveOut) {
    std::vector<qint64> ids;
    for (qint32 date : dates) {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT RecordID FROM Attendance WHERE EmployeeID = ? AND RecordDate = ? AND "
                           "CancelledDate = 0 AND RecordID <> ?"),
            {employee, date, leaveOut});
        for (; !rs.isEOF(); rs.MoveNext()) ids.push_back(rs.Fields(QStringLiteral("RecordID")).toLongLong());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

CheckMessage OtherRecordsMessage(const OtherRecords& found, bool english) {
    CheckMessage m;
    m.title = pick(english, "WARNING:", "ATTENTION:");
    m.text = (english ? QStringLiteral("The following attendance records have been found for this employee:")
                      : QStringLiteral("Les enregistrements suivants ont été trouvés pour cet(te) employé(e):")) +
             kCrLf + kCrLf + found.lines + kCrLf +
             pick(english, "Proceed anyway?", "Souhaitez-vous tout-de-même continuer?");
    m.buttonSet = english ? 4 : 9;
    m.outline = found.dates > 9;
    return m;
}

} // namespace attendance
