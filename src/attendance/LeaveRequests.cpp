/*
 * Takes leave requests from the approver's first notice to the requester's answer: it finds and
 * lists them, writes the decisions and words the reports and mails. RequestStatus carries the
 * progress: PollNewRequests moves 0 to 1, ApplyDecisions writes 2 for approved or 3 for denied and
 * clears Submitted, and RequestStatusReport moves 2 and 3 to 4. These updates repeat their
 * conditions in the WHERE clause, and the affected row count shows whether this workstation made
 * the move. Their commits go through lostanswer::Commit, which can settle a commit whose answer
 * was lost.
 */
#include "attendance/LeaveRequests.h"

#include "attendance/AttendanceChecks.h"
#include "attendance/AttendanceWriter.h"
#include "attendance/HoursText.h"
#include "core/Environment.h"
#include "core/Logs.h"
#include "core/RightsNow.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "mail/Mail.h"
#include "ui/Twips.h"

#include <QLocale>
#include <algorithm>
#include <functional>

namespace attendance {

namespace {

const QString kRequestCrLf = QStringLiteral("\r\n");

// A column name cannot be a bound value, so it is spliced into the SQL text; just these two fixed
// names can come out.
QString CategoryColumn(bool english) {
    return english ? QStringLiteral("Categories.CategoryEnglishName") : QStringLiteral("Categories.CategoryFrenchName");
}

// Abbreviated month names can carry a full stop in Canadian locales. Every full stop is removed,
// so a pattern must not use one as its separator.
QString DateText(qint32 day, const QString& pattern, bool english) {
    const QLocale locale(english ? QLocale::English : QLocale::French, QLocale::Canada);
    QString text = locale.toString(dateFromDayNumber(day), pattern);
    return text.remove(QLatin1Char('.'));
}

// ApprovalList selects these columns with DISTINCT, so a column added here can split one entry
// into several lines. The category name is read back as Catg in either language.
const QString kEntryColumns = QStringLiteral(
    "Attendance.EnteredDate, Attendance.EmployeeID, Employees.FamilyName, Employees.FirstName, %1 AS Catg, "
    "Attendance.CategoryID, Attendance.DepartmentID");
const QString kEntryJoins = QStringLiteral(
    "FROM (Attendance INNER JOIN Employees ON Attendance.EmployeeID = Employees.RecordID) INNER JOIN Categories ON "
    "Attendance.CategoryID = Categories.RecordID");

} // namespace

namespace {
// Moves each row of `ids` on by `update` (bound to the row's id, then
// `params`) in one transaction, only while it still waits for it, with
// `alsoWrite`; returns the rows moved here. A row another workstation of the
// same user moved first is that one's to tell. After a lost answer the rows
// count as moved unless the database shows the commit was not made: told
// twice rather than never.
std::vector<qint32> ClaimRows(dao::Database db, const std::vector<qint32>& ids, const QString& update,
                              const QVariantList& params, int status, const std::function<void()>& alsoWrite = {}) {
    std::vector<qint32> claimed;
    dao::Transaction transaction(db);
    for (qint32 id : ids) {
        db.Execute(update, QVariantList{id} + params);
        // A count of 0 means that the row no longer met the conditions of the update, for instance
        // because another workstation had moved it first.
        if (db.RecordsAffected() == 1) claimed.push_back(id);
    }
    // Runs inside the transaction, so it is committed or lost together with the claims. It runs
    // even when `ids` is empty, which RequestStatusReport needs to move denials when there is no
    // approval to claim.
    if (alsoWrite) alsoWrite();
    // Takes copies of the ids and the status and reads through the session it is given, so it
    // depends neither on this function's locals nor on its connection. One row without the new
    // status is enough to answer that the commit was not made.
    const auto moved = [claimed, status](dao::Database session) {
        for (qint32 id : claimed)
            if (session.Scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE RecordID = ? AND RequestStatus = ?"),
                               {id, status})
                    .toInt() == 0)
                return false;
        return true;
    };
    try {
        lostanswer::Commit(transaction, db, moved);
    } catch (const lostanswer::Settled& settled) {
        if (settled.found() == lostanswer::Found::NotSaved) claimed.clear();
    }
    return claimed;
}

bool Holds(const std::vector<qint32>& ids, qint32 id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
} // namespace

// Reads the waiting requests, claims them through ClaimRows and builds the text from the claimed
// rows alone. Requests are looked up by their first approver, and the approver's own are left out.
// With nothing to tell, both the text and the ids come back empty.
NewRequests PollNewRequests(dao::Database db, qint32 approver, bool english) {
    NewRequests found;
    struct Row {
        qint32 id;
        QString entry, line;
    };
    std::vector<Row> read;
    std::vector<qint32> ids;
    // The sort puts the rows of one entry next to each other. The loop that builds the text
    // compares a row with the line before it and nothing else, so another order would repeat
    // entries.
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Attendance.RecordID, ") + kEntryColumns.arg(CategoryColumn(english)) +
            QLatin1Char(' ') + kEntryJoins +
            QStringLiteral(" WHERE Attendance.Submitted = 1 AND Attendance.SubmittedTo_First = ? AND "
                           "Attendance.RequestStatus = 0 AND Attendance.CancelledDate = 0 AND "
                           "Attendance.EmployeeID <> ? ORDER BY Attendance.EnteredDate, Employees.FamilyName, "
                           "Employees.FirstName, Attendance.EmployeeID, Attendance.CategoryID, "
                           "Attendance.DepartmentID, Attendance.RecordID"),
        {approver, approver});
    for (; !rs.isEOF(); rs.MoveNext()) {
        Row r;
        r.id = rs.Fields(QStringLiteral("RecordID")).toInt();
        r.line = DateText(rs.Fields(QStringLiteral("EnteredDate")).toInt(), QStringLiteral("dd-MMM-yyyy"), english) +
                 QLatin1Char('\t') + rs.Fields(QStringLiteral("FamilyName")).toString().trimmed().left(15) +
                 QStringLiteral(", ") + rs.Fields(QStringLiteral("FirstName")).toString().trimmed().left(15) +
                 QLatin1Char('\t') + rs.Fields(QStringLiteral("Catg")).toString().trimmed().left(15) + kRequestCrLf;
        // One line per entry (day entered, employee, category, department).
        r.entry = QStringLiteral("%1|%2|%3|%4")
                      .arg(rs.Fields(QStringLiteral("EnteredDate")).toInt())
                      .arg(rs.Fields(QStringLiteral("EmployeeID")).toInt())
                      .arg(rs.Fields(QStringLiteral("CategoryID")).toInt())
                      .arg(rs.Fields(QStringLiteral("DepartmentID")).toInt());
        ids.push_back(r.id);
        read.push_back(r);
    }
    rs.Close();
    if (read.empty()) return found;
    // Marked before they are told, and told only where they were marked: a
    // user logged in at two workstations is told each request once. Only the
    // rows read are marked, so one arriving meanwhile is told by a later poll.
    found.recordIds = ClaimRows(db, ids,
                                QStringLiteral("UPDATE Attendance SET RequestStatus = 1 WHERE RecordID = ? AND "
                                               "RequestStatus = 0 AND Submitted = 1 AND CancelledDate = 0 AND "
                                               "SubmittedTo_First = ? AND EmployeeID <> ?"),
                                {approver, approver}, 1);
    // Reached with no ids when the rows stopped meeting the conditions between the read and the
    // update, or when the commit was found not saved. The heading is then not written either.
    if (found.recordIds.empty()) return found;
    found.text = (english ? QStringLiteral("Submitted:\tEmployee\tCategory") : QStringLiteral("Soumis le:\tEmployé(e)\tCatégorie")) + kRequestCrLf;
    QString previous;
    for (const Row& r : read) {
        // Three days entered together for one category give three claimed ids but one line. An
        // unclaimed row is passed over before `previous` is set, so if the first of the three went
        // to another workstation, the second still supplies the line.
        if (!Holds(found.recordIds, r.id) || r.entry == previous) continue;
        previous = r.entry;
        found.text += r.line;
    }
    // The ids were gathered in display order; the caller gets them ascending.
    std::sort(found.recordIds.begin(), found.recordIds.end());
    return found;
}

// Lists what is addressed to the approver in first or second place, one line for each day entered,
// employee, category and department. The ids in an entry are what DaysOf needs to find its days.
// Reading stops at 1000 entries.
std::vector<RequestEntry> ApprovalList(dao::Database db, qint32 approver, bool english) {
    std::vector<RequestEntry> entries;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT DISTINCT ") + kEntryColumns.arg(CategoryColumn(english)) + QLatin1Char(' ') + kEntryJoins +
            QStringLiteral(" WHERE Attendance.Submitted = 1 AND (Attendance.SubmittedTo_First = ? OR "
                           "Attendance.SubmittedTo_Second = ?) AND Attendance.EmployeeID <> ? ORDER BY "
                           "Attendance.EnteredDate, Employees.FamilyName, Employees.FirstName, Attendance.EmployeeID, "
                           "Attendance.CategoryID, Attendance.DepartmentID"),
        {approver, approver, approver});
    for (; !rs.isEOF() && entries.size() < 1000; rs.MoveNext()) {
        // Eight characters of date and two blanks: the names stand under
        // their column title.
        QString line = DateText(rs.Fields(QStringLiteral("EnteredDate")).toInt(), QStringLiteral("yy-MM-dd"), english) +
                       QStringLiteral("  ") +
                       rs.Fields(QStringLiteral("FamilyName")).toString().trimmed().left(22) + QStringLiteral(", ") +
                       rs.Fields(QStringLiteral("FirstName")).toString();
        // The date and its blanks take 10 characters, and a family name with its comma at most 24,
        // which leaves at least 16 for the first name before the cut at 50. Padding to 52 makes
        // the category start at the same column on each line; its 22 characters then end at 74.
        line = line.left(50).leftJustified(52, QLatin1Char(' '));
        line += rs.Fields(QStringLiteral("Catg")).toString().left(22);
        entries.push_back({line.leftJustified(74, QLatin1Char(' ')), rs.Fields(QStringLiteral("EmployeeID")).toInt(),
                           rs.Fields(QStringLiteral("DepartmentID")).toInt(),
                           rs.Fields(QStringLiteral("CategoryID")).toInt()});
    }
    return entries;
}

// Collects the open days of an entry, then looks up for each day who else is away. Days are
// matched by employee and category, not by the day entered, so entries that differ just in that
// day give the same list. The department serves the search for colleagues.
EntryDays DaysOf(dao::Database db, const RequestEntry& entry, qint32 approver, bool english) {
    EntryDays result;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Attendance.RecordDate, Attendance.StartTime, Attendance.EndTime, Attendance.TotalDuration, "
                       "%1 AS Catg, Attendance.RecordID, Employees.EMailAddress ")
                .arg(CategoryColumn(english)) +
            kEntryJoins +
            QStringLiteral(" WHERE Attendance.Submitted = 1 AND Attendance.CancelledDate = 0 AND Attendance.EmployeeID = ? "
                           "AND Attendance.CategoryID = ? AND Attendance.EmployeeID <> ? AND "
                           "(Attendance.SubmittedTo_First = ? OR Attendance.SubmittedTo_Second = ?) "
                           "ORDER BY Attendance.RecordDate, Attendance.RecordID"),
        {entry.employee, entry.category, approver, approver, approver});
    // Stops at 367 days, however many rows the query finds.
    for (; !rs.isEOF() && result.days.size() < 367; rs.MoveNext()) {
        RequestDay d;
        d.recordId = rs.Fields(QStringLiteral("RecordID")).toInt();
        d.date = rs.Fields(QStringLiteral("RecordDate")).toInt();
        d.categoryId = entry.category;
        d.start = float(rs.Fields(QStringLiteral("StartTime")).toDouble());
        d.end = float(rs.Fields(QStringLiteral("EndTime")).toDouble());
        d.total = float(rs.Fields(QStringLiteral("TotalDuration")).toDouble());
        d.category = rs.Fields(QStringLiteral("Catg")).toString();
        const QString address = rs.Fields(QStringLiteral("EMailAddress")).toString().trimmed();
        // The rows all belong to one employee, so each carries the same address; a blank one does
        // not overwrite it.
        if (!address.isEmpty()) result.eMailAddress = address;
        result.days.push_back(d);
    }
    // Runs one query for each day. It counts colleagues of the entry's department whose record
    // that day is not cancelled and whose category is an absence, whether or not their request has
    // been decided.
    for (RequestDay& d : result.days) {
        QStringList names;
        dao::Recordset c = db.OpenRecordset(
            QStringLiteral("SELECT DISTINCT Employees.FirstName, Employees.FamilyName FROM (Employees INNER JOIN "
                           "Attendance ON Employees.RecordID = Attendance.EmployeeID) INNER JOIN Categories ON "
                           "Attendance.CategoryID = Categories.RecordID WHERE Attendance.RecordDate = ? AND "
                           "Attendance.DepartmentID = ? AND Attendance.EmployeeID <> ? AND Attendance.CancelledDate = 0 "
                           "AND Categories.ConstitutesAnAbsence = 1 ORDER BY Employees.FirstName, Employees.FamilyName"),
            {d.date, entry.department, entry.employee});
        for (; !c.isEOF(); c.MoveNext())
            names << c.Fields(QStringLiteral("FirstName")).toString().trimmed() + QLatin1Char(' ') +
                         c.Fields(QStringLiteral("FamilyName")).toString().trimmed();
        d.colleagues = names.join(QStringLiteral(", "));
        // Two names count as one line. An odd number of names gives a half, which roundHalfEven
        // settles.
        d.lineCount = int(roundHalfEven(double(names.size()) / 2.0));
    }
    return result;
}

// Writes a heading and one tabbed line for each decision; no decisions give the heading alone. The
// blanks inside the state words even out their widths so that the tabs line up.
QString StatusList(const std::vector<Decision>& decisions, bool english) {
    QString list = english ? QStringLiteral("STATUS      \tDATE:\tCATEGORY") : QStringLiteral("STATU         \tDATE:\tCATÉGORIE");
    list += kRequestCrLf;
    for (const Decision& d : decisions)
        list += (d.approve ? (english ? QStringLiteral("Approved     ") : QStringLiteral("Approuvée     "))
                           : (english ? QStringLiteral("Denied        ") : QStringLiteral("Refusée        "))) +
                QLatin1Char('\t') + d.date + QLatin1Char('\t') + d.category + kRequestCrLf;
    return list;
}

QString LeftAsTheyAreList(const DecisionOutcome& outcome, bool english) {
    QString list;
    for (size_t i = 0; i < outcome.skipped.size(); ++i) {
        const Decision& d = outcome.skipped[i];
        // `why` runs parallel to `skipped`. Should it be shorter, the remaining days get the
        // default reason instead of a read past its end.
        const LeftReason r = i < outcome.why.size() ? outcome.why[i] : LeftReason{};
        QString why;
        // There is no default branch: a value added to LeftBecause without a case here leaves the
        // explanation empty.
        switch (r.because) {
        case LeftBecause::Withdrawn:
            why = english ? QStringLiteral("withdrawn by the requester") : QStringLiteral("retirée par le demandeur");
            break;
        case LeftBecause::Approved:
            why = (english ? QStringLiteral("already approved by ") : QStringLiteral("déjà approuvée par ")) + r.decidedBy;
            break;
        case LeftBecause::Denied:
            why = (english ? QStringLiteral("already denied by ") : QStringLiteral("déjà refusée par ")) + r.decidedBy;
            break;
        case LeftBecause::OwnRequest:
            why = english ? QStringLiteral("your own request") : QStringLiteral("votre propre demande");
            break;
        case LeftBecause::NotAddressed:
            why = english ? QStringLiteral("no longer addressed to you") : QStringLiteral("ne vous est plus adressée");
            break;
        case LeftBecause::YearClosed:
            why = english ? QStringLiteral("the fiscal year is closed") : QStringLiteral("l'année fiscale est fermée");
            break;
        case LeftBecause::Gone:
            why = english ? QStringLiteral("no longer exists") : QStringLiteral("n'existe plus");
            break;
        case LeftBecause::Changed:
            why = english ? QStringLiteral("changed on another workstation since you opened it")
                          : QStringLiteral("modifiée à un autre poste depuis son affichage");
            break;
        case LeftBecause::NotAuthorized:
            why = english ? QStringLiteral("you are no longer authorized to approve requests")
                          : QStringLiteral("vous n'êtes plus autorisé(e) à approuver les demandes");
            break;
        }
        list += d.date + QLatin1Char('\t') + d.category + QLatin1Char('\t') + why + kRequestCrLf;
    }
    return list;
}

namespace {
// What became of a day whose decision was not written, read in the
// decision's own transaction.
LeftReason ExplainLeft(dao::Database db, qint32 recordId, qint32 approver, bool shown) {
    LeftReason d;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Submitted, RequestStatus, CancelledDate, ApprovedBy, DeniedBy, EmployeeID, "
                       "SubmittedTo_First, SubmittedTo_Second FROM Attendance WHERE RecordID = ?"),
        {recordId});
    // A row that no longer exists keeps the default reason.
    if (rs.isEOF()) return d;
    auto number = [&](const char* column) { return rs.Fields(QString::fromLatin1(column)).toLongLong(); };
    auto text = [&](const char* column) { return rs.Fields(QString::fromLatin1(column)).toString().trimmed(); };
    const qint64 status = number("RequestStatus");
    // Tested before CancelledDate because a denial sets that column too; in the other order a
    // denied day would be reported as withdrawn by the requester.
    if (number("Submitted") == 0 && (status == 2 || status == 3)) {
        d.because = status == 2 ? LeftBecause::Approved : LeftBecause::Denied;
        d.decidedBy = text(status == 2 ? "ApprovedBy" : "DeniedBy");
    } else if (number("CancelledDate") != 0) {
        d.because = LeftBecause::Withdrawn;
    } else if (number("EmployeeID") == approver) {
        d.because = LeftBecause::OwnRequest;
    } else if (number("SubmittedTo_First") != approver && number("SubmittedTo_Second") != approver) {
        d.because = LeftBecause::NotAddressed;
    } else {
        rs.Close();
        // Still awaiting him in an open year: what changed is what he saw.
        const bool yearOpen =
            db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE RecordID = ?") + OpenYearCondition(), {recordId})
                .toInt() > 0;
        // The tests above have ruled out the other causes they know. If the user had seen the
        // day's values and its year is still open, those values must differ now. Without seen
        // values there was no such comparison, so the year is given as the reason.
        d.because = shown && yearOpen ? LeftBecause::Changed : LeftBecause::YearClosed;
    }
    return d;
}

// Whether the days of `written` are decided as the approver `by` wrote
// them at `moment`: each decided day carries his name and that moment.
bool DecidedAsWritten(dao::Database db, const std::vector<Decision>& written, const QString& by, double moment) {
    // One day found is enough, since the transaction wrote all of them or none. An empty list
    // gives false.
    for (const Decision& d : written)
        if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE RecordID = ? AND Submitted = 0 AND "
                                     "RequestStatus = ? AND %1By = ? AND %1DateTime = ?")
                          .arg(QLatin1String(d.approve ? "Approved" : "Denied")),
                      {d.recordId, d.approve ? 2 : 3, by, moment})
                .toInt() > 0)
            return true;
    return false;
}

} // namespace

// Writes the decisions in one transaction and sorts the days into `decided` and `skipped`, with a
// reason in `why` for each skipped one. A day that cannot be decided does not stop the others.
// `now` is a day number whose fraction is the time of day.
DecisionOutcome ApplyDecisions(dao::Database db, const std::vector<Decision>& decisions, qint32 approver,
                               const QString& userName, const QString& reason, double now,
                               const std::map<qint32, RequestDay>& shown) {
    DecisionOutcome outcome;
    // The shortened name is both what gets written and what DecidedAsWritten looks for, so the two
    // must stay the same value.
    const QString by = userName.left(15);
    // Rounded to float precision once, so that the value written and the value looked up later are
    // equal. For day numbers from 32768 to 65535 a float moves in steps of 1/256 day, a little
    // under six minutes.
    const double moment = double(float(now));
    const qint32 today = qint32(now);
    // Only a day still awaiting a decision, addressed to this approver and
    // not his own, in a year still open, is decided.
    const QString still = QStringLiteral(
        " WHERE RecordID = ? AND Submitted = 1 AND CancelledDate = 0 AND EmployeeID <> ? AND "
        "(SubmittedTo_First = ? OR SubmittedTo_Second = ?)") + OpenYearCondition();
    dao::Transaction transaction(db);
    // An approver deactivated or stripped of the right meanwhile decides
    // nothing: every day comes back undecided.
    if (!rights::ReadNow(db) || modCommon::giIsAuthorizedToApprove != 1) {
        outcome.skipped = decisions;
        // One reason for each skipped day, which keeps the two lists parallel for
        // LeftAsTheyAreList. Nothing has been written at this point, so leaving without a commit
        // loses nothing.
        outcome.why.assign(decisions.size(), LeftReason{LeftBecause::NotAuthorized, {}});
        return outcome;
    }
    for (const Decision& d : decisions) {
        QString condition = still;
        // Follows the order of the placeholders in `still`: the row, the approver as the excluded
        // employee, then as first and second addressee. The seen values are appended after these,
        // as their conditions are.
        QVariantList params{d.recordId, approver, approver, approver};
        // The day, the category and the times he decided on, as he saw them.
        const auto seen = shown.find(d.recordId);
        // A day missing from `shown` is decided without this comparison. The times are compared
        // with a margin because they passed through float: 0.0001 hour is about a third of a
        // second, so a change of one minute, about 0.0167, is still noticed.
        if (seen != shown.end()) {
            condition += QStringLiteral(" AND RecordDate = ? AND CategoryID = ? AND ABS(StartTime - ?) < 0.0001 AND "
                                        "ABS(EndTime - ?) < 0.0001 AND ABS(TotalDuration - ?) < 0.0001");
            params << seen->second.date << seen->second.categoryId << double(seen->second.start)
                   << double(seen->second.end) << double(seen->second.total);
        }
        // A denial also fills CancelledDate, which takes the day out of the queries here that ask
        // for CancelledDate = 0, such as the colleagues in DaysOf. In both updates the SET values
        // are bound ahead of `params`, because their placeholders come first in the statement.
        if (d.approve)
            db.Execute(QStringLiteral("UPDATE Attendance SET Submitted = 0, RequestStatus = 2, ApprovedDateTime = ?, "
                                      "ApprovedBy = ?") + condition,
                       QVariantList{moment, by} + params);
        else
            db.Execute(QStringLiteral("UPDATE Attendance SET Submitted = 0, RequestStatus = 3, DeniedDateTime = ?, "
                                      "DeniedBy = ?, CancelledDate = ?, ApprovalRefusalMessage = ?") + condition,
                       QVariantList{moment, by, today, reason.trimmed()} + params);
        if (db.RecordsAffected() == 1) {
            outcome.decided.push_back(d);
        } else {
            outcome.skipped.push_back(d);
            // Asked before the commit, in the same transaction, so the reason fits what the update
            // has just met.
            outcome.why.push_back(ExplainLeft(db, d.recordId, approver, seen != shown.end()));
        }
    }
    // An engine without commit marks reads the days back by the approver's
    // name and moment; the read holds its own copies, for a later try.
    const auto byValues = [written = outcome.decided, by, moment](dao::Database session) {
        return DecidedAsWritten(session, written, by, moment);
    };
    try {
        lostanswer::Commit(transaction, db, byValues);
    } catch (const lostanswer::Settled& settled) {
        // Kept for the caller in each of the outcomes. If it is still not known whether the commit
        // was made, `decided` stays filled, so the caller has to look at lostAnswer before
        // treating those days as written. Found not saved, the days stand in neither list.
        outcome.lostAnswer.emplace(settled);
        // A commit is whole: found saved, every day it wrote is decided.
        if (settled.found() == lostanswer::Found::NotSaved) outcome.decided.clear();
    }
    return outcome;
}

// Two saves are equal when they hold the same reason and the same verdicts on the same records, in
// whatever order they were marked. Lists of different length are unequal, and the date and
// category texts do not count.
bool operator==(const DecisionsSave& a, const DecisionsSave& b) {
    const auto sameDay = [](const Decision& x, const Decision& y) {
        return x.recordId == y.recordId && x.approve == y.approve;
    };
    return a.reason == b.reason &&
           std::is_permutation(a.marked.begin(), a.marked.end(), b.marked.begin(), b.marked.end(), sameDay);
}

QString StatusMailSubject(bool english) {
    return english ? QStringLiteral("TALLYRA  -  Your request for leave") : QStringLiteral("TALLYRA  -  Votre demande de congé");
}

// Puts `statusList` in as it stands, so it has to be in the same language as `english` asks for.
// The refusal heading appears when a reason was given, whatever the verdicts in the list are.
QString StatusMailBody(const QString& approverName, const QDateTime& now, const QString& statusList,
                       const QString& reason, bool english) {
    const QLocale locale(english ? QLocale::English : QLocale::French, QLocale::Canada);
    const QString date = locale.toString(now.date(), QStringLiteral("ddd dd-MMMM")).remove(QLatin1Char('.'));
    const QString time = locale.toString(now.time(), QLocale::ShortFormat);
    QString body = (english ? QStringLiteral("The following requests for leave you recently submitted have been processed by ")
                            : QStringLiteral("Les demandes de congé suivantes que vous avez récemment soumises ont été "
                                             "traitées par ")) +
                   approverName + (english ? QStringLiteral(" on ") : QStringLiteral(" le ")) + date +
                   (english ? QStringLiteral(" at ") : QStringLiteral(" à ")) + time + QStringLiteral(":") + kRequestCrLf + kRequestCrLf +
                   statusList;
    if (!reason.isEmpty())
        body += kRequestCrLf + kRequestCrLf + (english ? QStringLiteral("REASON FOR REFUSAL:") : QStringLiteral("RAISON DU REFUS:")) +
                kRequestCrLf + reason.trimmed();
    return body;
}

// Works in three steps: it reads the requester's open and approved requests, moves the approvals
// to status 4 through ClaimRows, and writes the lines. Once moved, an approval no longer meets the
// status condition of the query, while requests at 0 or 1 appear in each report.
StatusReport RequestStatusReport(dao::Database db, qint32 requester, bool english) {
    StatusReport report;
    struct Row {
        qint32 id;
        int status;
        QString line;
    };
    std::vector<Row> read;
    std::vector<qint32> approved;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Attendance.RecordID, Attendance.RecordDate, Attendance.RequestStatus, %1 AS Catg FROM "
                       "Attendance INNER JOIN Categories ON Attendance.CategoryID = Categories.RecordID WHERE "
                       "Attendance.SubmittedBy = ? AND Attendance.RequestStatus < 4 AND Attendance.CancelledDate = 0 "
                       "ORDER BY Attendance.RecordDate, Attendance.RecordID")
            .arg(CategoryColumn(english)),
        {requester});
    for (; !rs.isEOF(); rs.MoveNext()) {
        const int status = rs.Fields(QStringLiteral("RequestStatus")).toInt();
        QString state;
        if (status == 0) state = english ? QStringLiteral("Request is on hold  ") : QStringLiteral("Requête en suspens");
        else if (status == 1) state = english ? QStringLiteral("Responsible notified") : QStringLiteral("Responsable avisé  ");
        else state = english ? QStringLiteral("Request approved    ") : QStringLiteral("Requête approuvée ");
        const qint32 id = rs.Fields(QStringLiteral("RecordID")).toInt();
        if (status == 2) approved.push_back(id);
        read.push_back({id, status,
                        DateText(rs.Fields(QStringLiteral("RecordDate")).toInt(), QStringLiteral("dd-MMM"), english) +
                            QLatin1Char('\t') + state + QLatin1Char('\t') +
                            rs.Fields(QStringLiteral("Catg")).toString().trimmed() + kRequestCrLf});
    }
    rs.Close();
    // Nothing is marked in this case, so any denials keep status 3 here.
    if (read.empty()) return report;
    // The approvals are marked reported before the report is shown, and
    // shown only where they were marked: a requester logged in at two
    // workstations is told each approval once. Marks that cannot be written
    // leave the report as it was read, to be told again at the next login.
    std::vector<qint32> told = approved;
    try {
        told = ClaimRows(db, approved,
                         QStringLiteral("UPDATE Attendance SET RequestStatus = 4 WHERE RecordID = ? AND RequestStatus = 2 "
                                        "AND SubmittedBy = ?"),
                         {requester}, 4, [&] {
                             // A denial reached the requester by mail.
                             db.Execute(QStringLiteral("UPDATE Attendance SET RequestStatus = 4 WHERE SubmittedBy = ? "
                                                       "AND RequestStatus = 3"),
                                        {requester});
                         });
    } catch (const dao::DaoError&) {
        told = approved;
    }
    for (const Row& r : read) {
        // Waiting requests are shown without a claim, as their status is not changed here. An
        // approval is shown if this run claimed it, or if the marks could not be written.
        if (r.status == 2 && !Holds(told, r.id)) continue;
        // The heading is written with the first line shown. If each row read was an approval
        // claimed elsewhere, the text stays empty and `rows` stays 0.
        if (report.rows == 0)
            report.text = (english ? QStringLiteral("DATE: \tSTATUS\t\t\tCATEGORY") : QStringLiteral("DATE: \tSTATU\t\t\tCATÉGORIE")) + kRequestCrLf;
        report.text += r.line;
        ++report.rows;
    }
    return report;
}

QString CancellationSubject(bool english) {
    return english ? QStringLiteral("TALLYRA  -  Cancellation of a request for leave")
                   : QStringLiteral("TALLYRA  -  Annulation d'une demande de congé");
}

// `dates` is set in last and unchanged, so it must already hold its own line breaks.
QString CancellationBody(const QString& name, const QString& category, const QString& dates, bool english) {
    return name +
           (english ? QStringLiteral(" has just cancelled the following request for leave which you were required to approve:")
                    : QStringLiteral(" vient de supprimer les demandes de congé suivantes que vous deviez approuver:")) +
           kRequestCrLf + kRequestCrLf + (english ? QStringLiteral("Category: ") : QStringLiteral("Catégorie: ")) + category + kRequestCrLf +
           (english ? QStringLiteral("Record date(s):") : QStringLiteral("Date(s) demandé(e)s:")) + kRequestCrLf + kRequestCrLf + dates;
}

// Sends each approver one mail that lists the dates addressed to him and nobody else's. Returns
// the number of mails for which Send reported success, which can be lower than the number of
// approvers.
int EMailRequestCancellation(dao::Database db, const std::map<qint32, QString>& datesByApprover,
                             const QString& name, const QString& category, bool english) {
    int sent = 0;
    mail::Sending sending(QStringLiteral("frmMain"));
    for (const auto& [approver, dates] : datesByApprover) {
        QString address;
        // A failed lookup leaves the address empty, and the test below then skips this approver,
        // so the others still get their mail.
        ResumeNext().PassOver([&] {
            address = db.Scalar(QStringLiteral("SELECT EMailAddress FROM Employees WHERE RecordID = ?"), {approver}).toString();
        });
        // Once sending has ended, the remaining approvers are skipped without another attempt, and
        // the mails counted so far still make up the result.
        if (address.trimmed().isEmpty() || sending.Ended()) continue;
        if (sending.Send({address, CancellationSubject(english), CancellationBody(name, category, dates, english), {}})) ++sent;
    }
    return sent;
}

} // namespace attendance
