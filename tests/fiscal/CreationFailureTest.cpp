// A creation that cannot be carried through leaves the database as it was
// before FINISH, tells which step failed, and FINISH can be pressed again.
#include "CreationFixture.h"

#include "core/modCommon.h"

#include <QRegularExpression>
#include <algorithm>

using fiscal::CreationOutcome;

class CreationFailureTest : public CreationTest {};

// An engine error injected into one statement of each step in turn.
TEST_P(CreationFailureTest, AFailingStepUndoesEverythingAndNamesItself) {
    struct Case {
        const char* statement;  // the first statement starting so fails
        const char* title;
        const char* textPart;   // what the message says of the step
        const char* procedure;  // the log line's procedure; "" = no line
    };
    const Case cases[] = {
        {"BEGIN", "UNABLE TO PROCEED:", "The following error has occurred:", ""},
        {"INSERT INTO FiscalYears", "AN ERROR HAS OCCURRED:", "as the new fiscal year was being added", "CreateFiscalYear"},
        {"INSERT INTO Organizations", "AN ERROR HAS OCCURRED:", "your list of organizations was being reproduced in fiscal year  2027 :", "CreateOrganizations"},
        {"INSERT INTO Departments", "AN ERROR HAS OCCURRED:", "your list of departments was being", "CreateDepartments"},
        {"INSERT INTO Groups", "AN ERROR HAS OCCURRED:", "your list of groups was being", "CreateGroups"},
        {"INSERT INTO Employees", "AN ERROR HAS OCCURRED:", "your list of employees was being", "CreateEmployees"},
        {"SELECT RecordID FROM Categories", "AN ERROR HAS OCCURRED:", "your list of categories was being", "CreateCategories"},
        // The server takes the entitlements as one stream of rows.
        {GetParam() == Engine::Server ? "COPY Entitlements" : "INSERT INTO Entitlements", "AN ERROR HAS OCCURRED:",
         "The following error has occurred:", "CreateEntitlements"},
        {"INSERT INTO CategoriesDepartments", "AN ERROR HAS OCCURRED:", "The following error has occurred:", "CreateCrossReferencing"},
        {"UPDATE Employees", "AN ERROR HAS OCCURRED:", "The following error has occurred:", "UpdateApproval"},
        {"SELECT COUNT(*) FROM Groups", "AN ERROR HAS OCCURRED:", "The following error has occurred:", "ValidateNewFiscalYear"},
        {"COMMIT", "AN ERROR HAS OCCURRED:", "The following error has occurred:", "GenerateNewFiscalYear"},
    };
    writeSettings({{"Support/Address", "help@example.org"}});
    const QString sacBefore = sacStatus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        prompter.messages.clear();
        const int logBefore = int(errorLogLines().size());
        const auto result = create(keepEverything(), [&c](fiscal::FiscalYearCreation& run) {
            run.statementProbe = [&c](const QString& sql) {
                if (sql.startsWith(QLatin1String(c.statement))) throw dao::DaoError(3146, "injected failure");
            };
        });
        EXPECT_NE(result.outcome, CreationOutcome::Completed);
        ASSERT_EQ(prompter.messages.size(), 2u);  // the confirmation, then the failure
        const auto& m = prompter.messages[1];
        EXPECT_EQ(m.title, c.title);
        EXPECT_TRUE(m.text.contains(c.textPart)) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains("3146: injected failure"));
        EXPECT_TRUE(m.text.endsWith("at the following e-mail address: help@example.org."));
        const QStringList log = errorLogLines();
        if (*c.procedure) {
            ASSERT_EQ(log.size(), logBefore + 1);
            const QStringList fields = log.back().split('\t');
            ASSERT_EQ(fields.size(), 6);
            EXPECT_EQ(fields[0], "3146");
            EXPECT_EQ(fields[2], "frmFiscalYearWizard");
            EXPECT_EQ(fields[3], c.procedure);
            EXPECT_TRUE(fields[5].startsWith(c.statement)) << fields[5].toStdString();
            // With its values: the row that failed, no placeholder.
            EXPECT_FALSE(fields[5].contains('?')) << fields[5].toStdString();
        } else {
            EXPECT_EQ(log.size(), logBefore);
        }
        EXPECT_EQ(rowsBeyondDisplayedYear(), 0);
        EXPECT_EQ(sacStatus(), sacBefore);
        EXPECT_EQ(modCommon::giNextFiscalYear, 0);
    }
    const QStringList log = errorLogLines();
    const QString organizationCopy = *std::find_if(log.begin(), log.end(), [](const QString& line) {
        return line.contains("\tCreateOrganizations\t");
    });
    // The kept organisations are copied by one statement: the line shows
    // each of them with its place in the list (on the server, one array of
    // them in the list's order).
    const std::vector<qint32> organizations = keepEverything().organizations;
    if (GetParam() == Engine::Server) {
        QStringList ids;
        for (qint32 id : organizations) ids << QString::number(id);
        EXPECT_TRUE(organizationCopy.contains(QStringLiteral("CAST('{%1}' AS INTEGER ARRAY)").arg(ids.join(','))))
            << organizationCopy.toStdString();
    } else {
        for (std::size_t place = 0; place < organizations.size(); ++place)
            EXPECT_TRUE(organizationCopy.contains(
                QRegularExpression(QStringLiteral("CAST\\(%1 AS INTEGER\\)( AS place)?, CAST\\(%2 AS INTEGER\\)")
                                       .arg(place)
                                       .arg(organizations[place]))))
                << organizationCopy.toStdString();
    }
    prompter.messages.clear();
    EXPECT_EQ(create(keepEverything()).outcome, CreationOutcome::Completed);
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM FiscalYears").toInt(), 2);
}

// A work row whose category was not carried over ends the reproduction;
// the check reports it with both numbers, and nothing stays written.
TEST_P(CreationFailureTest, AnUnmappedEntitlementIsReportedByTheCheck) {
    auto order = keepEverything();
    order.categories = {id["training"]};
    order.expectedCategories = 1;  // the porter's union row stays in the work rows
    const int logBefore = int(errorLogLines().size());
    EXPECT_EQ(create(order).outcome, CreationOutcome::Failed);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages[1].text.startsWith(
        "The number of entitlements that were just reproduced (4) is not equal to the number of entitlements "
        "that should have been created in fiscal year  2027  (5)."))
        << prompter.messages[1].text.toStdString();
    EXPECT_EQ(errorLogLines().size(), logBefore);
    EXPECT_EQ(rowsBeyondDisplayedYear(), 0);
}

TEST_P(CreationFailureTest, OnlyTheFirstDifferenceIsReported) {
    modCommon::gblnEnglish = 0;
    auto order = keepEverything();
    order.expectedDepartments = 4;
    order.entitlements.push_back({id["gone"], systemCategories[0], 70, 0, 1});
    EXPECT_EQ(create(order).outcome, CreationOutcome::Failed);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "UNE ERREUR EST SURVENUE:");
    EXPECT_TRUE(prompter.messages[1].text.startsWith(QString::fromUtf8(
        "Le nombre de départements qui viennent d'être reproduits (3) n'est pas égal au nombre de départements "
        "qui auraient dû être créés dans l'année fiscale  2027  (4).")))
        << prompter.messages[1].text.toStdString();
}

// A department whose organisation is left behind cannot be carried over,
// nor a group whose department is (an employee can: see the run's tests).
TEST_P(CreationFailureTest, AUnitWithoutItsParentsCopyFailsItsStep) {
    struct Case {
        const char* name;
        std::function<void(fiscal::CreationOrder&)> change;
        const char* subject;
    };
    const Case cases[] = {
        {"department", [this](fiscal::CreationOrder& o) { o.organizations = {id["north"]}; }, "departments"},
        {"group", [this](fiscal::CreationOrder& o) { o.departments = {id["audit"], id["sales"]}; }, "groups"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        auto order = keepEverything();
        c.change(order);
        EXPECT_EQ(create(order).outcome, CreationOutcome::Failed);
        ASSERT_EQ(prompter.messages.size(), 2u);
        EXPECT_TRUE(prompter.messages[1].text.contains(QStringLiteral("your list of %1 was being").arg(c.subject)));
        EXPECT_TRUE(prompter.messages[1].text.contains("3021: "));
        EXPECT_EQ(rowsBeyondDisplayedYear(), 0);
    }
}

TEST_P(CreationFailureTest, AYearWithoutSystemCategoriesIsNotCreated) {
    onMain("UPDATE Categories SET CanBeRemoved = 1 WHERE CanBeRemoved = 0");
    EXPECT_EQ(create(keepEverything()).outcome, CreationOutcome::Failed);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[1].text.contains("your list of categories was being"));
    EXPECT_EQ(rowsBeyondDisplayedYear(), 0);
}

TALLYRA_ON_BOTH_ENGINES(CreationFailureTest);
