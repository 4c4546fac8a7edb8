#include "attendance/RecordRemoval.h"

#include "attendance/AttendanceWriter.h"

#include "core/Environment.h"
#include "core/RightsNow.h"
#include "attendance/HoursText.h"

#include <QLocale>
#include <algorithm>
#include <memory>

namespace attendance {


std::vector<DayRecord> RecordsOfDay(dao::Database db, qint32 date, qint32 employee, qint32 category, bool requests,
                                    bool english) {
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT * FROM Attendance WHERE RecordDate = ? "
                       "AND EmployeeID = ? AND CategoryID = ? AND CancelledDate = 0 AND Submitted = ? "
                       "ORDER BY RecordID"),
        {date, employee, category, requests ? 1 : 0});
    std::vector<DayRecord> out;
    for (; !rs.isEOF(); rs.MoveNext()) {
        DayRecord r;
        r.id = rs.Fields(QStringLiteral("RecordID")).toInt();
        r.stamp = StampOf(rs);
        const double start = rs.Fields(QStringLiteral("StartTime")).toDouble();
        if (start != 0)
            r.line = (english ? QStringLiteral("From: ") : QStringLiteral("De: ")) + HoursText(float(start)) +
                     QStringLiteral("  ") + (english ? QStringLiteral("To: ") : QStringLiteral("À: ")) +
                     HoursText(float(rs.Fields(QStringLiteral("EndTime")).toDouble())) + QStringLiteral("  ");
        r.line += (english ? QStringLiteral("Duration: ") : QStringLiteral("Durée: ")) +
                  HoursText(float(rs.Fields(QStringLiteral("Duration")).toDouble()));
        out.push_back(r);
    }
    rs.Close();
    return out;
}

RemovalResult CancelRecords(dao::Database db, const std::vector<qint32>& recordIds, qint32 employee, bool requests,
                            qint32 requester, const QString& userName, qint32 today,
                            const std::map<qint32, RecordStamp>& marked) {
    RemovalResult result;
    std::map<qint32, std::pair<qint32, qint32>> withdrawn;  // id: main approver, date
    dao::Transaction transaction(db);
    // Withdrawing one's own requests needs no right beyond being active.
    rights::RequireNow(db, [&] {
        return requests || rights::May(rights::Operation::Remove, rights::EmployeeTarget(db, employee));
    });
    for (qint32 id : recordIds) {
        if (id <= 0) continue;
        // The state the row was marked in travels with the update.
        QString condition = QStringLiteral(" WHERE RecordID = ? AND EmployeeID = ? AND CancelledDate = 0 AND Submitted = ?") +
                            OpenYearCondition();
        QVariantList params{userName, today, id, employee, requests ? 1 : 0};
        if (requests) {
            condition += QStringLiteral(" AND SubmittedBy = ?");
            params << requester;
        }
        dao::Recordset before = db.OpenRecordset(
            QStringLiteral("SELECT RecordDate, SubmittedTo_First, CategoryID FROM Attendance") + condition, params.mid(2));
        if (before.isEOF()) {
            before.Close();
            result.changed.push_back(id);
            continue;
        }
        const qint32 date = before.Fields(QStringLiteral("RecordDate")).toInt();
        const qint32 approver = before.Fields(QStringLiteral("SubmittedTo_First")).toInt();
        const qint32 category = before.Fields(QStringLiteral("CategoryID")).toInt();
        before.Close();
        // Changed at another workstation since it was marked: not the
        // record the user chose to remove.
        if (const auto mark = marked.find(id); mark != marked.end() && ChangedSinceLoaded(db, id, mark->second)) {
            result.changed.push_back(id);
            continue;
        }
        // A hidden category's record is not removed once the user may no
        // longer see hidden categories: nothing of the removal is written.
        rights::RequireCategoriesSeenNow(db, {category});
        db.Execute(QStringLiteral("UPDATE Attendance SET Submitted = 0, CancelledBy = ?, CancelledDate = ?") + condition,
                   params);
        if (db.RecordsAffected() != 1) {
            result.changed.push_back(id);
            continue;
        }
        result.cancelled.push_back(id);
        if (requests) withdrawn[id] = {approver, date};
    }
    // The addresses the mails of the withdrawal go to, read with the rows.
    std::map<qint32, QString> addresses;
    for (const auto& [id, withdrawal] : withdrawn)
        if (!addresses.count(withdrawal.first))
            addresses[withdrawal.first] =
                db.Scalar(QStringLiteral("SELECT EMailAddress FROM Employees WHERE RecordID = ?"), {withdrawal.first})
                    .toString()
                    .trimmed();
    // Read back after a lost answer, on an engine that keeps no commit mark:
    // a row cancelled as written carries this user's name and day. The read
    // holds its own copies, for a later read back of a removal not known.
    const auto found = std::make_shared<std::vector<qint32>>();
    const auto readBack = [found, cancelled = result.cancelled, userName, today](dao::Database session) {
        found->clear();
        for (qint32 id : cancelled)
            if (session.Scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE RecordID = ? AND Submitted = 0 AND "
                                              "CancelledBy = ? AND CancelledDate = ?"),
                               {id, userName, today})
                    .toInt() > 0)
                found->push_back(id);
        return !found->empty();
    };
    try {
        lostanswer::Commit(transaction, db, readBack);
    } catch (const lostanswer::Settled& settled) {
        result.lostAnswer.emplace(settled);
        // Found saved by the commit's own mark, every cancellation it wrote is
        // in; by the rows (an engine without marks), those found. Not known,
        // the removal is kept as written, to be read back later.
        if (settled.found() == lostanswer::Found::NotSaved) result.cancelled.clear();
        else if (settled.found() == lostanswer::Found::Saved && !found->empty()) result.cancelled = *found;
    }
    for (qint32 id : result.cancelled)
        if (const auto w = withdrawn.find(id); w != withdrawn.end())
            result.datesByApprover[w->second.first].push_back(w->second.second);
    for (const auto& [approver, dates] : result.datesByApprover) result.approverAddresses[approver] = addresses[approver];
    for (auto& [approver, dates] : result.datesByApprover) std::sort(dates.begin(), dates.end());
    return result;
}

QString CancelledDateText(qint32 date) {
    return environment().systemLocale().toString(dateFromDayNumber(date), QStringLiteral("ddd dd-MM-yyyy"));
}

CancellationMail CancellationMailText(const QString& userFullName, const QString& shownEmployee,
                                      const QString& categoryText, const std::vector<qint32>& dates, bool english) {
    const QString crlf = QStringLiteral("\r\n");
    QString lines;
    for (qint32 d : dates) lines += CancelledDateText(d) + crlf;
    CancellationMail m;
    if (english) {
        m.subject = QStringLiteral("TALLYRA  -  Cancellation of a request for leave");
        m.body = userFullName + QStringLiteral(" has just cancelled the following request for leave which you were required to approve:") +
                 crlf + crlf + QStringLiteral("Category: ") + categoryText + crlf + QStringLiteral("Record date(s):") + crlf +
                 crlf + lines;
    } else {
        m.subject = QStringLiteral("TALLYRA  -  Annulation d'une demande de congé");
        m.body = shownEmployee + QStringLiteral(" vient de supprimer les demandes de congé suivantes que vous deviez approuver:") +
                 crlf + crlf + QStringLiteral("Catégorie: ") + categoryText + crlf + QStringLiteral("Date(s) demandé(e)s:") +
                 crlf + crlf + lines;
    }
    return m;
}

}  // namespace attendance
