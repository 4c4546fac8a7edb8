#pragma once
// A fresh year with the administrator logged in, the units a test needs,
// and the employee window opened as the menu opens it.
#include "support/EngineTest.h"
#include "support/MainRows.h"

#include "core/modCommon.h"
#include "employees/frmEmployees.h"

class EmployeeWindowTest : public MainSessionTest {
public:
    void SetUp() override {
        MainSessionTest::SetUp();
        if (IsSkipped()) return;
        using namespace modCommon;
        giFiscalYear = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2026-2027"}}));
        gsFiscalYear = "2026-2027";
        gblnEnglish = -1;
        gsUserName = "ADMIN";
        giAccessToEmployeesModule = 1;
        storeSessionUser(db);
    }
    qint64 organization(const QString& name) {
        return insertRow(db, "Organizations", {{"FiscalYear", modCommon::giFiscalYear},
                                               {"OrganizationEnglishName", name},
                                               {"OrganizationFrenchName", name}, {"Active", 1}});
    }
    qint64 department(const QString& name, qint64 org) {
        return insertRow(db, "Departments", {{"FiscalYear", modCommon::giFiscalYear}, {"OrganizationID", org},
                                             {"DepartmentEnglishName", name}, {"DepartmentFrenchName", name},
                                             {"Active", 1}});
    }
    // Opens the window as the menu does, keeping it for the test.
    bool open(frmEmployees& w) {
        if (!w.Open()) return false;
        w.Form_Load();
        return w.Form_Activate();
    }
};
