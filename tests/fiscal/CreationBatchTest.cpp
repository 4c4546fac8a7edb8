// The creation copies its kept rows a batch to a statement and sets the
// approvers of a batch of copies by one UPDATE (on the server the copies
// write them themselves, unless their ids were not the ones expected). The new year must be the
// one the writes it replaced leave, one INSERT ... SELECT per kept row, one
// INSERT per entitlement and one UPDATE per copy with approvers, kept here
// as the reference: the same rows in the same id order, also where a batch
// ends inside a list, where the lists are not in id order, where units,
// approvers and categories are left behind, where a source is kept twice
// and where an employee approves his own attendance.
#include "CreationFixture.h"

#include "core/modCommon.h"
#include "fiscal/CopyStatements.h"

#include <QRegularExpression>
#include <algorithm>
#include <unordered_map>

namespace {

// The copies, entitlements, links and approvers of a creation as they were
// written before the batches, into `year`.
void copiesRowByRow(dao::Database db, const fiscal::CreationOrder& o, qint16 year, qint32 today) {
    const auto copy = [&](const std::vector<qint32>& ticked, const QString& sql) {
        for (qint32 source : ticked) {
            db.Execute(sql, {source});
            ASSERT_EQ(db.RecordsAffected(), 1) << sql.toStdString();
        }
    };
    copy(o.organizations, fiscal::CopyOrganizationStatement(year, today));
    copy(o.departments, fiscal::CopyDepartmentStatement(year, today));
    copy(o.groups, fiscal::CopyGroupStatement(year, today));
    copy(o.employees, fiscal::CopyEmployeeStatement(year, today));
    copy(o.categories, fiscal::CopyCategoryStatement(year, today));
    std::vector<qint32> system;
    for (auto rs = db.OpenRecordset("SELECT RecordID FROM Categories WHERE CanBeRemoved = 0 AND FiscalYear = ? "
                                    "ORDER BY RecordID",
                                    {modCommon::giFiscalYear});
         !rs.isEOF() && system.size() < 8; rs.MoveNext())
        system.push_back(rs.Fields("RecordID").toInt());
    copy(system, fiscal::CopyCategoryStatement(year, today));

    const auto copiesOf = [&](const char* table) {
        std::unordered_map<qint32, qint32> map;
        for (auto rs = db.OpenRecordset(QString("SELECT RecordID, PreviousID FROM %1 WHERE FiscalYear = ? AND "
                                                "PreviousID > 0 ORDER BY RecordID")
                                            .arg(table),
                                        {year});
             !rs.isEOF(); rs.MoveNext())
            map.emplace(rs.Fields("PreviousID").toInt(), rs.Fields("RecordID").toInt());
        return map;
    };
    const auto employees = copiesOf("Employees");
    const auto categories = copiesOf("Categories");
    for (const fiscal::EntitlementWorkRow& row : o.entitlements) {
        const auto employee = employees.find(row.employeeId);
        const auto category = categories.find(row.categoryId);
        if (employee == employees.end() || category == categories.end()) break;
        db.Execute(QString("INSERT INTO Entitlements (FiscalYear, CategoryID, EmployeeID, CarriedOver, "
                           "AnnualEntitlement, MayBeCarriedOver, EnteredBy, EnteredDate, ModifiedBy, ModifiedDate, "
                           "Active, Comment) VALUES (%1, ?, ?, 0, ?, ?, 'SYSTEM', %2, '', 0, ?, 'SYSTEM GENERATED')")
                       .arg(year)
                       .arg(today),
                   {category->second, employee->second, row.hours(), row.carryOver, row.active});
    }
    db.Execute(fiscal::CopyLinksStatement(year), {modCommon::giFiscalYear});

    std::unordered_map<qint32, qint32> copyOf;
    struct Copy {
        qint32 id, main, backup;
    };
    std::vector<Copy> withApprovers;
    for (auto rs = db.OpenRecordset("SELECT RecordID, PreviousID, AttendanceApprovedBy_Main, "
                                    "AttendanceApprovedBy_Backup FROM Employees WHERE FiscalYear = ? ORDER BY RecordID",
                                    {year});
         !rs.isEOF(); rs.MoveNext()) {
        const qint32 id = rs.Fields("RecordID").toInt();
        copyOf.emplace(rs.Fields("PreviousID").toInt(), id);
        const qint32 main = rs.Fields("AttendanceApprovedBy_Main").toInt();
        const qint32 backup = rs.Fields("AttendanceApprovedBy_Backup").toInt();
        if (main > 0 || backup > 0) withApprovers.push_back({id, main, backup});
    }
    const auto newId = [&copyOf](qint32 source) -> qint32 {
        const auto it = copyOf.find(source);
        return source <= 0 || it == copyOf.end() ? 0 : it->second;
    };
    for (const Copy& c : withApprovers) {
        qint32 main = newId(c.main);
        qint32 backup = newId(c.backup);
        if (main == 0 && c.main > 0) std::swap(main, backup);
        db.Execute("UPDATE Employees SET AttendanceApprovedBy_Main = ?, AttendanceApprovedBy_Backup = ? "
                   "WHERE RecordID = ?",
                   {main, backup, c.id});
    }
}

// Every row of the year's written tables in id order, every column but the
// year and the row's own id; an id of a copy is written as its source's,
// with its rank when the source has more than one copy.
QStringList yearRows(dao::Database db, qint16 year) {
    std::map<QString, std::unordered_map<qint64, QString>> sourceOf;
    for (const char* table : {"Organizations", "Departments", "Groups", "Employees", "Categories"}) {
        std::unordered_map<qint64, int> copies;
        for (auto rs = db.OpenRecordset(
                 QString("SELECT RecordID, PreviousID FROM %1 WHERE FiscalYear = ? ORDER BY RecordID").arg(table), {year});
             !rs.isEOF(); rs.MoveNext()) {
            const qint64 source = rs.Fields("PreviousID").toLongLong();
            const int rank = ++copies[source];
            sourceOf[table][rs.Fields("RecordID").toLongLong()] =
                QString::number(source) + (rank > 1 ? QString(" (copy %1)").arg(rank) : QString());
        }
    }
    const std::map<QString, QString> pointsTo = {
        {"organizationid", "Organizations"},        {"departmentid", "Departments"},
        {"groupid", "Groups"},                      {"categoryid", "Categories"},
        {"employeeid", "Employees"},                {"attendanceapprovedby_main", "Employees"},
        {"attendanceapprovedby_backup", "Employees"},
    };
    QStringList out;
    for (const auto& [table, order] :
         {std::pair{"Organizations", "RecordID"}, std::pair{"Departments", "RecordID"}, std::pair{"Groups", "RecordID"},
          std::pair{"Employees", "RecordID"}, std::pair{"Categories", "RecordID"},
          std::pair{"Entitlements", "RecordID"}, std::pair{"CategoriesDepartments", "CategoryID, DepartmentID"}}) {
        auto rs = db.OpenRecordset(QString("SELECT * FROM %1 WHERE FiscalYear = ? ORDER BY %2").arg(table, order),
                                   {year});
        const QStringList names = rs.FieldNames();
        for (; !rs.isEOF(); rs.MoveNext()) {
            QStringList cells{table};
            for (const QString& name : names) {
                const QString key = name.toLower();
                if (key == "recordid" || key == "fiscalyear") continue;
                const QVariant v = rs.Fields(name).Value();
                // Every value to its last bit.
                QString value = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString();
                const auto target = pointsTo.find(key);
                if (target != pointsTo.end() && v.toLongLong() > 0) {
                    const auto& copies = sourceOf[target->second];
                    const auto source = copies.find(v.toLongLong());
                    value = source == copies.end() ? "not a copy " + value : "copy of " + source->second;
                }
                cells << key + "=" + value;
            }
            out << cells.join(' ');
        }
    }
    return out;
}

} // namespace

class CreationBatchTest : public CreationTest {
protected:
    // Takes the years after the displayed one away again, so that the next
    // case can be created.
    void forgetNewYears() {
        for (const char* table : {"Organizations", "Departments", "Groups", "Employees", "Categories", "Entitlements",
                                  "CategoriesDepartments"})
            onMain(QString("DELETE FROM %1 WHERE FiscalYear > ?").arg(table), {id.at("year")});
        onMain("DELETE FROM FiscalYears WHERE RecordID > ?", {id.at("year")});
    }
};

TEST_P(CreationBatchTest, TheBatchedCopiesLeaveTheRowsOfOneStatementPerRow) {
    struct Case {
        const char* name;
        int copiesPerStatement;
        std::function<void(fiscal::CreationOrder&)> change;
        int employeeCopies, approvedCopies;  // shows what the case holds
        // Server: another session takes an id of Employees while the
        // copies after the first are written, so that they do not take the
        // ids that follow the first copy's.
        bool idTakenMeanwhile = false;
    };
    const Case cases[] = {
        {"everything, a statement a list", 400, [](fiscal::CreationOrder&) {}, 4, 3},
        // Four employees: a batch of three, then one alone.
        {"everything, lists out of id order, small batches", 3,
         [](fiscal::CreationOrder& o) {
             std::reverse(o.organizations.begin(), o.organizations.end());
             std::reverse(o.departments.begin(), o.departments.end());
             std::reverse(o.employees.begin(), o.employees.end());
             std::reverse(o.categories.begin(), o.categories.end());
         },
         4, 3},
        // The deputy left behind: the clerk's backup and the porter's main
        // approver have no copy. The sales department and its group too: the
        // boss and the gone (deactivated) clerk keep no unit; the hidden
        // category stays behind with its entitlement row.
        {"some left behind, batches of two", 2,
         [this](fiscal::CreationOrder& o) {
             o.departments = {id.at("depot"), id.at("audit")};
             o.groups = {id.at("west")};
             o.employees = {id.at("gone"), id.at("porter"), id.at("clerk"), id.at("boss")};
             o.categories = {id.at("training")};
             o.entitlements = workRowsOf(o.employees);
             std::erase_if(o.entitlements, [this](const fiscal::EntitlementWorkRow& r) {
                 return r.categoryId == id.at("union");
             });
             o.expectedDepartments = 2;
             o.expectedGroups = 1;
             o.expectedCategories = 1;
         },
         4, 1},
        // The boss left behind: the clerk's backup (the deputy) takes the
        // main approver's place, the deputy keeps none.
        {"the main approver left behind", 2,
         [this](fiscal::CreationOrder& o) {
             o.employees = {id.at("porter"), id.at("deputy"), id.at("clerk")};
             o.entitlements = workRowsOf(o.employees);
             o.expectedEmployees = 3;
         },
         3, 2},
        // A source kept twice has two copies, in different batches: what
        // points to it (units, approvers, entitlements) takes the first.
        {"sources kept twice", 3,
         [this](fiscal::CreationOrder& o) {
             o.departments.push_back(id.at("sales"));
             o.employees.push_back(id.at("boss"));
             o.entitlements = workRowsOf(o.employees);
             o.expectedDepartments = 4;
             o.expectedEmployees = 5;
         },
         5, 3},
        // The copies' ids leave a gap: the approvers are set from their
        // sources' all the same.
        {"an id taken meanwhile, batches of two", 2, [](fiscal::CreationOrder&) {}, 4, 3, true},
        // The boss approves his own attendance: his copy approves the copy's.
        // Last: the change stays for the cases after it.
        {"an approver of his own", 2,
         [this](fiscal::CreationOrder&) {
             onMain("UPDATE Employees SET AttendanceApprovedBy_Main = RecordID WHERE RecordID = ?", {id.at("boss")});
         },
         4, 4},
    };
    for (const Case& c : cases) {
        if (c.idTakenMeanwhile && GetParam() != Engine::Server) continue;
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        fiscal::CreationOrder order = keepEverything();
        c.change(order);
        int employeeStatements = 0;
        const auto result = create(order, [&](fiscal::FiscalYearCreation& run) {
            run.copiesPerStatement = c.copiesPerStatement;
            run.entitlementsPerStatement = c.copiesPerStatement;
            if (!c.idTakenMeanwhile) return;
            run.statementProbe = [&](const QString& sql) {
                if (sql.startsWith("INSERT INTO Employees") && ++employeeStatements == 2)
                    structureOnMain("SELECT nextval(pg_get_serial_sequence('employees', 'recordid'))");
            };
        });
        ASSERT_EQ(result.outcome, fiscal::CreationOutcome::Completed) << messageTitles().join(" / ").toStdString();
        const QStringList batched = yearRows(setupDb, result.newFiscalYear);

        const qint16 reference = qint16(insert("FiscalYears", {{"FiscalYearName", "reference"},
                                                              {"CommencingDate", order.startDate},
                                                              {"EndingDate", order.endDate}}));
        copiesRowByRow(setupDb, order, reference, today);
        EXPECT_EQ(batched, yearRows(setupDb, reference));
        EXPECT_EQ(batched.filter(QRegularExpression("^Employees ")).size(), c.employeeCopies);
        EXPECT_EQ(batched.filter(QRegularExpression("attendanceapprovedby_main=copy of ")).size(), c.approvedCopies);
        if (c.idTakenMeanwhile) {
            // The gap is there: the first copy and the last are further apart.
            const qint64 span = onMain("SELECT MAX(RecordID) - MIN(RecordID) FROM Employees WHERE FiscalYear = ?",
                                       {result.newFiscalYear})
                                    .toLongLong();
            EXPECT_EQ(span, qint64(order.employees.size()));
        }
        forgetNewYears();
    }
}

TALLYRA_ON_BOTH_ENGINES(CreationBatchTest);
