/*
 * Carries a changed hourly rate back over attendance records entered before the change.
 * UpdateHourlyRate gets a start day from AskRateStartDay, which shows the question and then the
 * period picker, and hands that day to ApplyRetroactiveRate, which recomputes the matching records
 * one by one. A day of 0 means that nothing is to be applied. The day travels to and from the
 * picker through globals of modCommon, so the order in which they are set, read and reset matters.
 */
#include "employees/RetroactiveRate.h"

#include "core/RecordCosts.h"
#include "core/modCommon.h"
#include "db/DaoError.h"
#include "reports/frmSelectPeriod.h"
#include "ui/MessageBox.h"

#include <vector>

using namespace modCommon;

namespace employees {

namespace {

QString RateQuestion(const RateChange& change) {
    const QString crlf = QStringLiteral("\r\n");
    const QString tab = QStringLiteral("\t");
    // The previous rate gets two decimals, so 15.5 reads "15.50", while the new one appears
    // exactly as typed.
    const QString previous = QString::number(double(change.previousRate), 'f', 2);
    if (gblnEnglish == -1)
        return QStringLiteral("You just modified this employee's hourly rate as follows:") + crlf + crlf +
               QStringLiteral(" » Previous rate:") + tab + previous + crlf + QStringLiteral(" » New rate:") + tab +
               tab + change.typedRate + crlf + crlf +
               QStringLiteral("Do you wish to apply this hourly rate retroactively to the attendance records entered "
                              "so far in fiscal year ") +
               gsFiscalYear + QStringLiteral("?") + crlf + crlf +
               QStringLiteral("NOTE: It will be possible for you to specify the date at which the change of rate "
                              "became effective.");
    return QStringLiteral("Vous venez d'effectuer le changement suivant au taux horaire de cet(te) employé(e):") + crlf +
           crlf + QStringLiteral(" » Taux horaire précédent:") + tab + previous + crlf +
           QStringLiteral(" » Nouveau taux horaire:  ") + tab + change.typedRate + crlf + crlf +
           QStringLiteral("Souhaitez-vous appliquer ce nouveau taux horaire rétroactivement aux absences enregistrées "
                          "jusqu'à présent durant l'année fiscale ") +
           gsFiscalYear + QStringLiteral("?") + crlf + crlf +
           QStringLiteral("N.B.: Il vous sera possible de spécifier la date à laquelle le nouveau taux horaire est "
                          "entré en vigueur.");
}

} // namespace

// Only the rate's text is taken from the result, so a total of 0 will do.
QString RateText(double rate) { return costs::CostsOf(float(rate), 0).hourlyRate; }

qint64 ApplyRetroactiveRate(dao::Database db, qint32 employeeId, qint32 fromDay, double rate) {
    struct Row {
        qint32 id;
        double total;
    };
    // The rows are all read before the first update, so that no recordset is walking the table
    // while its rows change.
    std::vector<Row> rows;
    for (auto rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, TotalDuration FROM Attendance WHERE EmployeeID = ? "
                                                   "AND RecordDate >= ? ORDER BY RecordID"),
                                    {employeeId, fromDay});
         !rs.isEOF(); rs.MoveNext())
        rows.push_back({rs.Fields("RecordID").toInt(), rs.Fields("TotalDuration").toDouble()});
    // The costs as a new record of the same rate and total gets them.
    for (const Row& row : rows) {
        // The costs depend on each record's own total, hence one update per row. An error part way
        // leaves the earlier rows rewritten until the caller rolls its transaction back.
        const costs::StoredCosts c = costs::StoredCostsOf(float(rate), float(row.total));
        db.Execute(QStringLiteral("UPDATE Attendance SET HourlyRate = ?, UnitCost = ?, ExtendedCost = ? WHERE RecordID = ?"),
                   {c.hourlyRate, c.unitCost, c.extendedCost, row.id});
    }
    return qint64(rows.size());
}

qint32 AskRateStartDay(const RateChange& change) {
    const int answer = ShowMessage(Tr("New hourly rate specified:", "Un changement de taux horaire a été détecté!"),
                                   RateQuestion(change), gblnEnglish == -1 ? 4 : 9, 2);
    if (answer != 6) return 0;  // anything but Yes leaves the records alone
    // The year's first day is put in place before the picker opens, and the same global is read
    // back afterwards as the chosen day. The flag is -1 only around that call.
    glHourlyRateDate = glFiscalYearStartDate;
    gblnHourlyRateDate = -1;
    frmSelectPeriod::Ask();
    const qint32 fromDay = glHourlyRateDate;
    gblnHourlyRateDate = 0;
    return fromDay;
}

void UpdateHourlyRate(dao::Database db, const RateChange& change) {
    const qint32 fromDay = AskRateStartDay(change);
    if (fromDay == 0) return;
    ApplyRetroactiveRate(db, change.employeeId, fromDay, change.newRate);
}

} // namespace employees
