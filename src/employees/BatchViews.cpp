/*
 * Turns one Employees row into two texts for reading: the rights it holds, and its week of working
 * hours. ProfileViewText and ScheduleViewText each build a list of column names, fetch them in a
 * single read into a map, and compose lines from that map, where an absent column reads as Null.
 * The Show functions hand the finished text to the message box. Two steps work through modCommon
 * globals rather than arguments: the time conversion in HoursText, and the flag that selects the
 * long-message form, which has to be set just before the call and cleared after it.
 */
#include "employees/BatchViews.h"

#include "core/History.h"
#include "core/TimeConversion.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "employees/BatchTexts.h"
#include "ui/MessageBox.h"

#include <QStringList>
#include <map>

using namespace modCommon;

namespace batch {

namespace {

const QString kViewCrLf = QStringLiteral("\r\n");

// The rights lines of the view, in order: a plain right, or a ladder whose
// first fitting text gives its one line.
struct ViewRight {
    // Empty in the ladder and self-level entries, whose column names ProfileViewText puts together
    // itself.
    const char* column;
    const char* english;
    const char* french;
};

struct ViewLadder {
    // Also the start of the column names: "Group" leads to GroupLevelRead, GroupLevelCreate and
    // GroupLevelModify.
    const char* level;  // "Global", "Organization", ...
    ViewRight modify, create, readOnly;
};

// Levels are independent of each other, so a row with rights at two levels gets two lines, in this
// order.
const ViewLadder kViewLadders[] = {
    {"Global",
     {"", " » Global read/create/modify access", " » Accès total au niveau global"},
     {"", " » Global read/create access", " » Peut consulter et enregistrer des absences au niveau global"},
     {"", " » Global access (read only)", " » Peut consulter les absences au niveau global"}},
    {"Organization",
     {"", " » Read/create/modify access at the organization level", " » Accès total au niveau de l'organisation"},
     {"", " » Read/create access at the organization level",
      " » Peut consulter et enregistrer des absences au niveau de l'organisation"},
     {"", " » Read only access at the organization level",
      " » Peut consulter les absences au niveau de l'organisation"}},
    {"Department",
     {"", " » Read/create/modify access at the department level", " » Accès total au niveau du département"},
     {"", " » Read/create access at the department level",
      " » Peut consulter et enregistrer des absences au niveau du département"},
     {"", " » Read only access at the department level", " » Peut consulter les absences au niveau du département"}},
    {"Group",
     {"", " » Read/create/modify access at the group level", " » Accès total au niveau du groupe"},
     {"", " » Read/create access at the group level",
      " » Peut consulter et enregistrer des absences au niveau du groupe"},
     {"", " » Read only access at the group level", " » Peut consulter les absences au niveau du groupe"}},
};

// This table and kViewModuleRights each serve twice, for the columns of the SELECT and for the
// lines printed, so an entry added here must name a real Employees column or the whole read fails.
const ViewRight kViewLeadRights[] = {
    {"IsAuthorizedToApprove", " » Authorized to approve requests for leave",
     " » Est autorisé à approuver les demandes de congé"},
    {"AccessToRestrictedCategory", " » Authorized to view «hidden» categories of attendance",
     " » A accès aux catégories d'absentéisme «dissimulées»"},
};

// The self level has no read-only text.
const ViewRight kViewSelfModify = {"", " » Can record and modify his/her own attendance",
                                   " » Peut enregistrer et modifier ses propres absences"};
const ViewRight kViewSelfCreate = {"", " » Can record his/her own attendance", " » Peut enregistrer ses propres absences"};

const ViewRight kViewModuleRights[] = {
    {"AccessToOrganizationsModule", " » Is allowed to update the list of organizations",
     " » Peut mettre à jour la liste des organisations"},
    {"AccessToDepartmentsModule", " » Is allowed to update the list of departments",
     " » Peut mettre à jour la liste des départements"},
    {"AccessToGroupsModule", " » Is allowed to update the list of groups",
     " » Peut mettre à jour la liste des groupes"},
    {"AccessToCategoriesModule", " » Is allowed to update the list of categories",
     " » Peut mettre à jour la liste des catégories"},
    {"AccessToEmployeesModule", " » Is allowed to update the list of employees",
     " » Peut mettre à jour la liste des employés"},
    {"AccessToEntitlementsModule", " » Is allowed to update employee entitlements",
     " » Peut mettre à jour le temps alloué annuellement"},
    {"CanGenerateReports", " » Is allowed to generate reports for other employees",
     " » Peut générer les rapports des employés auxquels il a accès"},
    {"CanViewComments", " » Is allowed to view comments entered with attendance records",
     " » Peut voir les commentaires spécifiés avec les absences"},
};

QString batchViewText(const ViewRight& r) { return Tr(r.english, r.french); }

// The template's row, column by column; a failed read leaves it empty.
std::map<QString, QVariant> batchViewRow(dao::Database db, const QStringList& columns, qint64 id) {
    // Declared outside the step, so values copied before a failure are still returned.
    std::map<QString, QVariant> row;
    ResumeNext err;
    err.Step([&] {
        // The names are joined into the statement because a column cannot be a bound parameter;
        // they come from constants in the code, and only the id is bound.
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT %1 FROM Employees WHERE Employees.RecordID = ?").arg(columns.join(QStringLiteral(", "))),
            {id});
        if (rs.isEOF()) return;
        for (const QString& name : columns) row[name] = rs.Fields(name).Value();
    });
    return row;
}

QVariant batchViewValue(const std::map<QString, QVariant>& row, const QString& column) {
    // A find, not operator[], so that a column that was not read gives a Null value instead of an
    // exception or a new entry.
    const auto it = row.find(column);
    return it == row.end() ? QVariant() : it->second;
}

QString batchApproverLine(dao::Database db, const QVariant& id, const QString& prefix, bool& listed) {
    // Null, zero and negative ids all mean that no approver is set, and no query is made for them.
    if (id.isNull() || id.toLongLong() <= 0) return {};
    QString line;
    ResumeNext err;
    err.Step([&] {
        dao::Recordset rs =
            db.OpenRecordset(QStringLiteral("SELECT FamilyName, FirstName FROM Employees WHERE RecordID = ?"), {id});
        if (rs.isEOF()) return;
        line = prefix + rs.Fields(QStringLiteral("FirstName")).toString() + QLatin1Char(' ') +
               rs.Fields(QStringLiteral("FamilyName")).toString() + kViewCrLf;
        // Set only once the line is complete, and never cleared here, so an approver whose row is
        // missing leaves the caller's earlier finding as it was.
        listed = true;
    });
    return line;
}

} // namespace

bool RightHeld(const QVariant& value) {
    bool ok = false;
    return !value.isNull() && value.toDouble(&ok) == 1.0 && ok;
}

QString ProfileViewText(dao::Database db, qint64 templateId) {
    QStringList columns;
    for (const ViewRight& r : kViewLeadRights) columns << QLatin1String(r.column);
    columns << QStringLiteral("AttendanceApprovedBy_Main") << QStringLiteral("AttendanceApprovedBy_Backup");
    // Five levels by three rights give 15 names; with the two lead rights, two approvers and eight
    // module rights the read covers 27 columns.
    for (const char* level : {"Global", "Organization", "Department", "Group", "Self"})
        for (const char* right : {"Read", "Create", "Modify"})
            columns << QLatin1String(level) + QStringLiteral("Level") + QLatin1String(right);
    for (const ViewRight& r : kViewModuleRights) columns << QLatin1String(r.column);
    const auto row = batchViewRow(db, columns, templateId);
    auto held = [&](const QString& column) { return RightHeld(batchViewValue(row, column)); };

    QString lines;
    for (const ViewRight& r : kViewLeadRights)
        if (held(QLatin1String(r.column))) lines += batchViewText(r) + kViewCrLf;
    for (const ViewLadder& l : kViewLadders) {
        const QString level = QLatin1String(l.level) + QStringLiteral("Level");
        // Read is the gate of a ladder: a level with Modify at 1 but Read at 0 prints nothing.
        if (!held(level + QStringLiteral("Read"))) continue;
        // Strongest right first: with Read, Create and Modify all held, only the Modify text
        // appears.
        const ViewRight& r = held(level + QStringLiteral("Modify"))   ? l.modify
                             : held(level + QStringLiteral("Create")) ? l.create
                                                                      : l.readOnly;
        lines += batchViewText(r) + kViewCrLf;
    }
    // Here Create is the gate, and Modify merely picks the fuller wording.
    if (held(QStringLiteral("SelfLevelCreate")))
        lines += batchViewText(held(QStringLiteral("SelfLevelModify")) ? kViewSelfModify : kViewSelfCreate) + kViewCrLf;
    for (const ViewRight& r : kViewModuleRights)
        if (held(QLatin1String(r.column))) lines += batchViewText(r) + kViewCrLf;
    // Approver lines count too: a row with no right but a known approver still gets the heading
    // and his line, not the minimum text.
    bool listed = !lines.isEmpty();
    lines += batchApproverLine(db, batchViewValue(row, QStringLiteral("AttendanceApprovedBy_Main")), MainApproverPrefix(), listed);
    lines += batchApproverLine(db, batchViewValue(row, QStringLiteral("AttendanceApprovedBy_Backup")), BackupApproverPrefix(),
                          listed);
    // Reached as well when the row was missing or could not be read, since the map is then empty.
    if (!listed) return MinimumProfileText();
    return ProfileViewHeading() + kViewCrLf + kViewCrLf + lines;
}

QString HoursText(float hours) {
    // ConvertTime takes no arguments: it reads its input from these globals and leaves its result
    // in gsTimeText, so whatever a caller kept there is overwritten.
    gsngHours = 0;
    gsngMinutes = 0;
    // Nine significant digits are enough to tell any two floats apart, and 'g' drops trailing
    // zeros: 7.5 goes in as "7.5".
    gsTimeText = QString::number(double(hours), 'g', 9);
    gblnShowDays = 0;
    ResumeNext err;
    // A failed conversion gives an empty cell rather than the raw number still in gsTimeText.
    if (!err.Step([] { ConvertTime(); })) return {};
    return gsTimeText;
}

QString ScheduleViewText(dao::Database db, qint64 templateId) {
    QStringList columns = history::ScheduleColumns();
    // The table has no place for this value, so it is not fetched.
    columns.removeAll(QStringLiteral("HoursWorkedDaily"));
    const auto row = batchViewRow(db, columns, templateId);
    // Both arrays are indexed by day, 0 being Sunday, and differ because the columns do: day 1
    // uses MONDAY_FirstHalfStart but HoursWorkedMonday.
    static const char* const days[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
    static const char* const hoursColumns[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
    // Null and unread columns become 0, so after a failed read the seven day lines still appear,
    // without start or end times.
    auto number = [&](const QString& column) { return float(batchViewValue(row, column).toDouble()); };
    const QString tab = QStringLiteral("\t");
    QString text = ScheduleViewIntroduction() + kViewCrLf + kViewCrLf + ScheduleViewHeading() + kViewCrLf;
    for (int day = 0; day < 7; ++day) {
        text += DayLabel(day) + tab;
        for (const char* half : {"First", "Second"}) {
            const QString prefix = QLatin1String(days[day]) + QLatin1Char('_') + QLatin1String(half) +
                                   QStringLiteral("Half");
            // A start of 0 stands for a half day not worked, whatever its end holds. Its two tabs
            // are still written, so each line has five tabs and the day's total stays in the sixth
            // column.
            const float start = number(prefix + QStringLiteral("Start"));
            if (start != 0)
                text += HoursText(start) + tab + HoursText(number(prefix + QStringLiteral("End"))) + tab;
            else
                text += tab + tab;
        }
        // The total is the stored one, not a sum of the halves, and a 0 is converted like any
        // other value.
        text += HoursText(number(QStringLiteral("HoursWorked") + QLatin1String(hoursColumns[day]))) + kViewCrLf;
    }
    return text;
}

void ShowProfileView(dao::Database db, qint64 templateId) {
    // Composed before the flag is raised, so that the flag covers the one ShowMessage call and
    // nothing else.
    const QString text = ProfileViewText(db, templateId);
    gblnOutlineMessage = -1;
    ShowMessage(ProfileViewTitle(), text, 0, 1);
    gblnOutlineMessage = 0;
}

void ShowScheduleView(dao::Database db, qint64 templateId) {
    // Leaves gblnOutlineMessage alone and so depends on its being 0, as ShowProfileView leaves it.
    ShowMessage(ScheduleViewTitle(), ScheduleViewText(db, templateId), 0, 1);
}

} // namespace batch
