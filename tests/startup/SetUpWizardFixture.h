#pragma once
// A program folder as installed (an empty Config.mdb and an empty main
// database, both keyed) and a wizard driven through its steps.
#include "support/TallyraTest.h"

#include "db/Dao.h"
#include "core/InstallationSettings.h"
#include "db/DatabaseSchema.h"
#include "startup/NewDatabaseSetup.h"
#include "startup/frmSetUpWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

class SetUpWizardFixture : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        writeSettings({{QStringLiteral("Database/MainPassword"), QStringLiteral("main key")},
                       {QStringLiteral("Database/ConfigPassword"), QStringLiteral("config key")}});
        schema::createConfigDatabase(path(QStringLiteral("Config.mdb")), settings().configPassword);
        schema::createMainDatabase(path(QStringLiteral("Tallyra.mdb")), settings().mainPassword);
    }
    void TearDown() override {
        newdatabase::setWriteHook({});
        wizard.reset();
        TallyraTest::TearDown();
    }

    // Rows of a table (or a SELECT) of a keyed file, read in a workspace of
    // their own; each row as column -> value.
    static QList<QVariantMap> rows(const QString& file, const QString& key, const QString& source) {
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = ws.OpenDatabase(file, false, true, QStringLiteral(";PWD=") + key);
        auto rs = db.OpenRecordset(source);
        QList<QVariantMap> out;
        for (; !rs.isEOF(); rs.MoveNext()) {
            QVariantMap row;
            for (const QString& name : rs.FieldNames()) row[name] = rs.Fields(name).Value();
            out << row;
        }
        ws.Close();
        return out;
    }
    QList<QVariantMap> mainRows(const QString& source, const QString& file = {}) const {
        return rows(file.isEmpty() ? path(QStringLiteral("Tallyra.mdb")) : file, settings().mainPassword, source);
    }
    QList<QVariantMap> configRows() const {
        return rows(path(QStringLiteral("Config.mdb")), settings().configPassword, QStringLiteral("Configuration"));
    }
    // Rows the set-up writes into the main database, all tables together.
    int setUpRowCount(const QString& file = {}) const {
        int n = 0;
        for (const char* t : {"FiscalYears", "Employees", "Categories", "Identification"})
            n += int(mainRows(QLatin1String(t), file).size());
        return n;
    }

    frmSetUpWizard& load() {
        wizard = std::make_unique<frmSetUpWizard>();
        wizard->Form_Load();
        return *wizard;
    }
    void next() { wizard->cmdNext->click(); }

    // Language and database choice, then on to the location step.
    void toLocation(bool english, bool existing) {
        load();
        (english ? wizard->optEnglish : wizard->optFrench)->click();
        next();
        (existing ? wizard->optExistingAccessDatabase : wizard->optNewAccessDatabase)->click();
        next();
    }

    // A new database walked to the administrator step with typical inputs.
    void toAdministrator(bool english = true) {
        toLocation(english, false);
        next();
        wizard->optAccept->click();
        next();
        wizard->txtFiscalYearName->setText(QStringLiteral("  Year 2026-2027 "));
        wizard->cboStartYear->setEditText(QStringLiteral("2026"));
        wizard->cboStartMonth->setEditText(QStringLiteral("4"));
        wizard->StartDate_LostFocus(wizard->cboStartMonth);
        next();
        auto& c = wizard->categories;
        c[0].hours->setText(QStringLiteral("7"));
        c[0].minutes->setText(QStringLiteral("30"));
        c[0].carryOver->click();
        c[1].varies->click();
        c[1].carryOver->click();
        c[2].noEntitlement->click();
        c[3].name->setText(QStringLiteral("  Doc  "));
        c[3].minutes->setText(QStringLiteral("20"));
        next();
        wizard->txtAdminFamilyName->setText(QStringLiteral("  Tremblay "));
        wizard->txtAdminFirstName->setText(QStringLiteral("Anne"));
        wizard->txtAdminPhoneNumber->setText(QStringLiteral(" 555-1234 "));
        wizard->txtAdminPassword->setText(QStringLiteral(" s3cret "));
        wizard->txtAdminPassword_LostFocus();
    }

    // FINISH answered Yes; the completion or failure message answered OK.
    void finish() {
        prompter.answerButton(1).answerButton(1);
        next();
    }

    std::unique_ptr<frmSetUpWizard> wizard;
};
