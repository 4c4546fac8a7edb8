// Employees are added, deactivated and moved with the rights of now: a user
// whom the administrator deactivated, stripped of the right or whose login
// name he gave to another on his own workstation, or whose year he closed
// there, is refused at the next such write, and nothing of it is written.
#include "EmployeeYearFixture.h"

#include "core/RightsNow.h"
#include "employees/EmployeeAdd.h"
#include "employees/EmployeeDeactivation.h"
#include "employees/EmployeeTransfer.h"

#include <functional>

namespace {

class EmployeeRightsOfNowTest : public EmployeeYearFixture {
protected:
    // Every row such a write could touch, one line each.
    QStringList employeeWritesState() {
        QStringList lines;
        for (const char* sql :
             {"SELECT RecordID, LoginID, FamilyName, OrganizationID, DepartmentID, GroupID, DeactivatedDate, "
              "ModifiedBy FROM Employees ORDER BY RecordID",
              "SELECT RecordID, Active FROM Entitlements ORDER BY RecordID",
              "SELECT RecordID FROM Employees_Modifications ORDER BY RecordID",
              "SELECT RecordID, ReloadEmployeesList FROM FiscalYears ORDER BY RecordID"}) {
            for (dao::Recordset r = db.OpenRecordset(QString::fromLatin1(sql)); !r.isEOF(); r.MoveNext()) {
                QStringList fields;
                for (const QString& name : r.FieldNames()) fields << r.Fields(name).toString();
                lines << fields.join(QLatin1Char('|'));
            }
        }
        return lines;
    }
};

TEST_P(EmployeeRightsOfNowTest, AWithdrawnUserIsRefusedAtHisNextWriteAndNothingIsWritten) {
    struct Write {
        const char* name;
        const char* right;  // the column the write needs
        std::function<void(qint32 ann)> run;
    };
    const Write writes[] = {
        {"add", "AccessToEmployeesModule",
         [&](qint32) {
             employees::EmployeeRecord r;
             r.FiscalYear = year;
             r.OrganizationID = qint16(acme);
             r.DepartmentID = qint32(sales);
             r.FamilyName = "Doe";
             r.FirstName = "Jane";
             r.LoginID = "JDOE";
             r.EnteredBy = "LOGGED";
             EXPECT_EQ(employees::AddEmployee(db, r, {}).outcome, employees::AddResult::Outcome::Added);
         }},
        {"deactivate", "GlobalLevelModify",
         [&](qint32 ann) {
             EXPECT_EQ(employees::DeactivateEmployee(db, {ann, year, today, "LOGGED", "Left"}),
                       employees::DeactivationOutcome::Deactivated);
         }},
        {"transfer", "GlobalLevelModify",
         [&](qint32 ann) {
             const transfer::Move move{ann, {qint16(acme), qint32(sales), qint32(north)},
                                       {qint16(acme), qint32(payroll), qint32(clerks)}, year, today, "LOGGED"};
             EXPECT_EQ(transfer::TransferEmployee(db, move), transfer::Outcome::Moved);
         }},
    };
    struct Withdrawal {
        const char* name;
        const char* set;  // run by the administrator's workstation; empty: nothing withdrawn
        bool onTheYear = false;  // `set` changes the year's row, not the user's
    };
    const Withdrawal withdrawals[] = {
        {"nothing withdrawn", ""},
        {"deactivated", "DeactivatedDate = 46000"},
        {"right taken away", "%1 = 0"},
        {"login name given to another", "LoginID = 'OTHER'"},
        {"the year closed", "ClosedDate = 46000", true},
    };
    for (const Write& w : writes) {
        for (const Withdrawal& o : withdrawals) {
            SCOPED_TRACE(std::string(w.name) + ", " + o.name);
            logIn(other, field, 0, "G", "G");  // the user's row as at his login
            modCommon::glFiscalYearClosedDate = 0;  // the year as this workstation read it
            const qint32 ann = qint32(employee("Doe", "Ann", acme, sales, north));
            insertRow(db, "Entitlements", {{"FiscalYear", year}, {"EmployeeID", ann}, {"CategoryID", 1}, {"Active", 1}});
            db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0");
            const bool withdrawn = *o.set != '\0';
            if (withdrawn) {
                QString set = QString::fromLatin1(o.set);
                set.replace(QStringLiteral("%1"), QLatin1String(w.right));
                if (o.onTheYear)
                    onMain(QStringLiteral("UPDATE FiscalYears SET ") + set + QStringLiteral(" WHERE RecordID = ?"), {year});
                else
                    onMain(QStringLiteral("UPDATE Employees SET ") + set + QStringLiteral(" WHERE RecordID = ?"), {user});
            }
            const QStringList before = employeeWritesState();
            try {
                w.run(ann);
                EXPECT_FALSE(withdrawn) << "written";
                EXPECT_NE(employeeWritesState(), before);
            } catch (const dao::DaoError& e) {
                EXPECT_TRUE(withdrawn) << e.text().toStdString();
                EXPECT_EQ(e.number(), rights::errNoLongerAllowed);
                EXPECT_EQ(employeeWritesState(), before);
            }
            db.Execute("DELETE FROM Employees WHERE RecordID <> ?", {user});
            db.Execute("DELETE FROM Entitlements");
            db.Execute("DELETE FROM Employees_Modifications");
            db.Execute("UPDATE FiscalYears SET ClosedDate = 0");
        }
    }
}

TALLYRA_ON_BOTH_ENGINES(EmployeeRightsOfNowTest);

} // namespace
