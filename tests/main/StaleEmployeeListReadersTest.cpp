// The windows that list people from the employee list cache rebuild a list
// marked stale before they show it, reached through the real main window:
// the closing notice announced from a new year, and the employee window's
// approver picker in a new office and after another workstation took an
// approver out of service.
#include "main/MainWindowFixture.h"

#include "core/Environment.h"
#include "employees/EmployeeDeactivation.h"
#include "employees/frmEmployees.h"
#include "employees/frmGetApproverFromList.h"
#include "fiscal/frmGetFYClosingDate.h"
#include "mail/TargetedRecipients.h"
#include "mail/frmTargettedEMail.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace {

class StaleEmployeeListReadersTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        mainwin::resetHooks();  // the program's own windows
        today = dayNumber(clock.today());
        ended = addYear("2025-2026", today - 380, today - 16);
        current = addYear("2026-2027", today - 15, today + 349);
        // As a new year is written: its list marked stale and still empty.
        onMain("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {current});
        onMain("INSERT INTO Identification (Company) VALUES ('Acme')");
        org = onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, OrganizationFrenchName, "
                     "Active) VALUES (?, 'Acme', 'Acme', 1)",
                     {current})
                  .toInt();
        onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, DepartmentFrenchName, "
               "Active) VALUES (?, ?, 'Sales', 'Ventes', 1)",
               {current, org});
        QStringList every;
        for (const auto& r : Rights()) every << QLatin1String(r.column);
        logIn(addEmployee(0, "ADMIN", every), "ADMIN");
        giFiscalYear = current;
        glFiscalYearStartDate = today - 15;
        glFiscalYearEndDate = today + 349;
        giPreviousFiscalYear = ended;
        gsAdministratorName = "Ada Admin";
    }
    qint32 person(const QString& login, const QString& address, bool approver = false) {
        const qint32 id = addEmployee(current, login, {}, org);
        onMain("UPDATE Employees SET EMailAddress = ?, IsAuthorizedToApprove = ? WHERE RecordID = ?",
               {address, approver ? 1 : 0, id});
        return id;
    }
    qint32 today = 0;
    qint16 ended = 0, current = 0;
    qint32 org = 0;
};

// Announcing the closing from the new year: the notice window offers the
// year's employees, ticked, beside the address book.
TEST_P(StaleEmployeeListReadersTest, TheClosingNoticeOffersTheNewYearsEmployees) {
    person("ANN", "ann@tallyra.test");
    person("BOB", "bob@tallyra.test");
    frmMain& m = window();
    QStringList ticked;
    prompter.answerButton(1);  // Yes: announce the closing
    prompter.answerModal([](QDialog& d) {
        auto& dates = dynamic_cast<frmGetFYClosingDate&>(d);
        dates.cmdOK->click();
        return dates.result();
    });
    prompter.answerModal([&ticked](QDialog& d) {
        auto& notice = dynamic_cast<frmTargettedEMail&>(d);
        notice.Form_Activate();
        for (int i = 0; i < notice.lstEmailAddresses->count(); ++i)
            if (notice.lstEmailAddresses->item(i)->checkState() == Qt::Checked)
                ticked << mail::RecipientAddress(notice.lstEmailAddresses->item(i)->text());
        return int(QDialog::Rejected);
    });
    m.RunMenuCommand("mnuSpecialFiscalYearClose");
    ASSERT_EQ(prompter.modalForms.size(), 2u);
    EXPECT_EQ(prompter.modalForms.back(), "frmTargettedEMail");
    ticked.sort();
    EXPECT_EQ(ticked, (QStringList{"ann@tallyra.test", "bob@tallyra.test"}));
    EXPECT_EQ(onMain("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {current}).toInt(), 0);
}

// The "..." picker of the employee window: in a new office it offers the
// year's approvers; an approver another workstation then takes out of
// service is no longer offered.
TEST_P(StaleEmployeeListReadersTest, TheApproverPickerOffersTheApproversOfNow) {
    const qint32 ann = person("ANN", "ann@tallyra.test", true);
    const qint32 bob = person("BOB", "bob@tallyra.test", true);
    person("CID", "cid@tallyra.test");
    frmMain& m = window();
    auto offered = [&] {
        std::vector<qint32> ids;
        prompter.answerModal([](QDialog& d) {
            auto* shown = dynamic_cast<frmEmployees*>(&d);
            if (!shown) {
                ADD_FAILURE() << "not the employee window: " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            frmEmployees& w = *shown;
            w.cmdAdd->click();
            w.cmdGetApprover1FromList->click();
            w.cmdCancelOperation->click();
            return int(QDialog::Rejected);
        });
        prompter.answerModal([](QDialog&) { return int(QDialog::Rejected); });  // no template employee
        prompter.answerModal([&ids](QDialog& d) {
            auto* shown = dynamic_cast<frmGetApproverFromList*>(&d);
            if (!shown) {
                ADD_FAILURE() << "not the picker: " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            frmGetApproverFromList& picker = *shown;
            for (int i = 0; i < picker.lstApproversList->count(); ++i)
                ids.push_back(picker.lstApproversList->item(i)->data(Qt::UserRole).toInt());
            return int(QDialog::Rejected);
        });
        m.RunMenuCommand("mnuFileEmployees");
        EXPECT_EQ(prompter.modalForms, (std::vector<QString>{"frmEmployees", "frmCloneEmployee", "frmGetApproverFromList"}));
        for (const auto& message : prompter.messages) ADD_FAILURE() << message.text.toStdString();
        prompter = ui::ScriptedPrompter();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(offered(), (std::vector<qint32>{ann, bob}));

    onHelperSession([&](dao::Database other) {
        employees::Deactivation d;
        d.employee = bob;
        d.fiscalYear = current;
        d.today = today;
        d.user = "CLERK";
        d.reason = "Left";
        ASSERT_EQ(employees::DeactivateEmployee(other, d), employees::DeactivationOutcome::Deactivated);
    });
    EXPECT_EQ(offered(), std::vector<qint32>{ann});
}

TALLYRA_ON_BOTH_ENGINES(StaleEmployeeListReadersTest);

}  // namespace
