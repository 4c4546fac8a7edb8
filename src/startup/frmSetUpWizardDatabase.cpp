// What the wizard writes: the new database, the location of the database
// and the Configuration row of an existing one.
#include "startup/frmSetUpWizard.h"

#include "db/Dao.h"
#include "core/InstallationSettings.h"
#include "ui/LoginCharacters.h"
#include "ui/OneLineText.h"
#include "ui/Prompter.h"
#include "startup/NewDatabaseSetup.h"
#include "startup/SetUpDatabaseLocation.h"
#include "startup/SetUpWizardTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace T = wizardtexts;


void frmSetUpWizard::lockWindow(bool locked) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdCancel, cmdNext, cmdPrevious, fraStep6}) w->setEnabled(!locked);
}

void frmSetUpWizard::Configure_Access() {
    const bool e = english();
    // What was pasted or set past the boxes' own rules is refused here,
    // before anything is asked or written.
    for (const CategoryControls& c : categories)
        if (wizardinputs::LeadingNumber(c.hours->text()) > numbertext::kMostHours) {
            T::ShowWizardMessage(T::HoursTooLarge(e), 0, 0);
            c.hours->setFocus();
            return;
        }
    if (!ui::TypeableAtLogin(txtAdminPassword->text().trimmed())) {
        T::ShowWizardMessage(T::PasswordNotTypeable(e), 0, 0);
        txtAdminPassword->setFocus();
        return;
    }
    // A pasted TAB or line break would show as a gap wherever the year is named.
    ui::MakeOneLine(txtFiscalYearName);
    const auto question =
        T::ConfirmQuestion(e, txtFiscalYearName->text(), wizardinputs::FormatDate(mlStartDate),
                           wizardinputs::FormatDate(mlEndDate), txtAdminFirstName->text(), txtAdminFamilyName->text(),
                           txtAdminPassword->text());
    if (T::ShowWizardMessage(question, e ? 4 : 9, 1) == 7) return;
    lockWindow(true);

    newdatabase::Input input;
    input.english = e;
    input.databaseLocation = msDatabaseLocation;
    input.fiscalYearName = txtFiscalYearName->text();
    input.startDate = mlStartDate;
    input.endDate = mlEndDate;
    input.adminFamilyName = txtAdminFamilyName->text();
    input.adminFirstName = txtAdminFirstName->text();
    input.adminPhoneNumber = txtAdminPhoneNumber->text();
    input.adminPassword = txtAdminPassword->text();
    input.categories = CategoryInputs();
    // A name box left empty or blank gives its category the name the step
    // puts in an empty box: saved empty, the category could not be picked.
    const QStringList defaultNames = T::CategoriesStep(e).heads;
    for (size_t i = 0; i < input.categories.size(); ++i)
        if (input.categories[i].name.trimmed().isEmpty()) input.categories[i].name = defaultNames.at(qsizetype(i));
    try {
        newdatabase::Write(input);
    } catch (const newdatabase::HoldsData& refused) {
        T::ShowWizardMessage(T::DatabaseHoldsData(e, QDir::toNativeSeparators(refused.location())), 0, 4);
        lockWindow(false);
        return;
    } catch (const dao::DaoError& error) {
        T::ShowWizardMessage(T::SetUpFailed(e, error.number(), error.description(), settings().supportAddress), 0, 0);
        lockWindow(false);
        return;
    }
    // Shown only once everything is stored.
    T::ShowWizardMessage(T::CompletionMessage(e), 0, 3);
    handOver();
}

void frmSetUpWizard::cmdRelocateDatabase_Click() {
    const bool e = english();
    const bool existing = optExistingAccessDatabase->isChecked();
    ui::FileDialogRequest request;
    // An existing database is opened, a new one named: only the new one
    // takes a save dialog, and even then the wizard itself refuses or
    // attaches an existing file, never replaces it.
    request.save = !existing;
    request.confirmOverwrite = false;
    request.caption = T::RelocateDialogTitle(e, existing);
    request.folder = setupdb::MainFileIn(setupdb::FolderOf(msDatabaseLocation));
    request.filter = e ? QStringLiteral("Database file (*.mdb)") : QStringLiteral("Fichier de banque de données (*.mdb)");
    msChosenFile = QDir::fromNativeSeparators(ui::prompter().fileDialog(request));
    QCoreApplication::processEvents();
    if (msChosenFile.isEmpty()) return;

    if (!setupdb::IsMainFileName(msChosenFile)) {
        T::ShowWizardMessage(existing ? T::InvalidName(e) : T::NameChangeRefused(e), 0, 0);
        msChosenFile.clear();
        return;
    }
    // The program opens the main database file its folder holds, in any
    // case; a folder holding several of them leads to none for certain,
    // and a new database copied there would only add one more.
    if (const QStringList alike = MainFilesIn(setupdb::FolderOf(msChosenFile)); alike.size() > 1) {
        T::ShowWizardMessage({SeveralMainFilesTitle(e), SeveralMainFilesText(e, alike)}, 0, 0);
        msChosenFile.clear();
        return;
    }
    msChosenFile = setupdb::CanonicalMainFile(msChosenFile);
    if (!existing) {
        if (QFileInfo(msChosenFile).absoluteFilePath() == QFileInfo(msDatabaseLocation).absoluteFilePath()) {
            T::ShowWizardMessage(T::SameFolder(e), 0, 0);
            msChosenFile.clear();
            return;
        }
        if (QFileInfo::exists(msChosenFile)) {
            T::ShowWizardMessage(T::FileExists(e, msChosenFile), 0, 0);
            msChosenFile.clear();
            return;
        }
        RelocateDatabase();
        if (!mblnDatabaseReached) return;
    } else {
        ConnectToExistingDatabase();
    }
    lblDatabasePath->setText(msChosenFile);
    msDatabaseLocation = msChosenFile;
}

void frmSetUpWizard::RelocateDatabase() {
    mblnDatabaseReached = false;
    const auto result = setupdb::RelocateDatabase(msDatabaseLocation, msChosenFile);
    if (result.created) createdCopies_.insert(msChosenFile);
    if (!result.reached) {
        T::ShowWizardMessage(T::RelocationFailed(english(), result.number, result.description), 0, 0);
        return;
    }
    mblnDatabaseReached = true;
    // The copy holds the database's identity now (a copy of a copy carries
    // it on).
    if (identityHolder_.isEmpty()) identityOrigin_ = msDatabaseLocation;
    identityHolder_ = msChosenFile;
    T::ShowWizardMessage(T::RelocationSuccessful(english()), 0, 3);
    msDatabaseLocation = msChosenFile;
}

void frmSetUpWizard::ConnectToExistingDatabase() {
    const auto check = setupdb::CheckExistingDatabase(msChosenFile);
    mblnDatabaseReached = check.outcome == setupdb::Outcome::Passed;
    if (check.outcome == setupdb::Outcome::NotOpened)
        T::ShowWizardMessage(T::OpenFailed(english(), check.description, settings().supportAddress), 0, 4);
    else if (check.outcome == setupdb::Outcome::Empty)
        T::ShowWizardMessage(T::DatabaseEmpty(english()), 0, 4);
    else if (check.outcome == setupdb::Outcome::Unread)
        T::ShowWizardMessage(T::FiscalYearsUnread(english(), check.number, check.description), 0, 0);
}

void frmSetUpWizard::NetworkInstallationCompleted() {
    try {
        setupdb::AddConfigurationRow(english(), setupdb::FolderOf(msDatabaseLocation));
        mblnConfigurationSaved = true;
    } catch (const dao::DaoError& error) {
        T::ShowWizardMessage(T::ConfigurationNotSaved(english(), error.number(), error.description(), settings().supportAddress), 0, 0);
    }
    dao::DBEngine::Workspaces(0).Close();
}
