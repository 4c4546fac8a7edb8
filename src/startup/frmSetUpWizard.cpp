/*
 * Leads the user through a row of frames of which one is in view, with miStep as the position.
 * Next and Previous change miStep first and then call the ShowStep method for the new value, which
 * writes the captions in the chosen language, swaps the frames and, where the step has a
 * condition, sets whether Next may be used. Edits in the boxes reach the rule methods through the
 * connections and the event filter. With an existing Access database the wizard finishes from the
 * location step; otherwise it goes on through the terms to the administrator step. Cancel and a
 * finished run both settle which file keeps the database's identity.
 */
#include "startup/frmSetUpWizard.h"

#include "core/EndProgram.h"
#include "core/Environment.h"
#include "core/InstallationSettings.h"
#include "ui/MessageBox.h"
#include "core/ProgramFolder.h"
#include "ui/Prompter.h"
#include "ui/Twips.h"
#include "startup/SetUpDatabaseLocation.h"
#include "startup/SetUpWizardTexts.h"
#include "startup/frmSplashScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace T = wizardtexts;
using modCommon::ShowMessage;

namespace {
// IsInView compares a frame's y with this very value, so a frame must be brought in through
// bringIn() and not placed by hand.
const int kInViewTop = twipsToPixels(-90);
const int kOutOfViewTop = twipsToPixels(10000);
} // namespace

frmSetUpWizard::frmSetUpWizard(QWidget* parent) : QDialog(parent) {
    // Must come first: connectHandlers() uses the control pointers at once.
    buildWindow();
    connectHandlers();
}

// Tests isHidden() and not isVisible(), so the answer is also right while the wizard window itself
// is not shown, as when Form_Load() prepares the first step.
bool frmSetUpWizard::IsInView(const QFrame* frame) { return frame->y() == kInViewTop && !frame->isHidden(); }

// Touches only the frames it is given. The callers list just the neighbouring steps, since Next
// and Previous move one step at a time; a new jump between steps would have to list the frame it
// leaves.
void frmSetUpWizard::bringIn(QFrame* shown, std::initializer_list<QFrame*> hidden) {
    // Hidden, not only moved away: a step out of view must be out of the
    // Tab order too.
    for (QFrame* f : hidden) {
        f->hide();
        f->move(0, kOutOfViewTop);
    }
    shown->move(0, kInViewTop);
    shown->show();
}

void frmSetUpWizard::connectHandlers() {
    connect(cmdNext, &QPushButton::clicked, this, &frmSetUpWizard::cmdNext_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &frmSetUpWizard::cmdPrevious_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetUpWizard::cmdCancel_Click);
    // The clicked signal comes from the user's click and not from setChecked(), so Form_Load() can
    // clear both buttons without choosing a language.
    connect(optEnglish, &QRadioButton::clicked, this, [this] { languageChosen(true); });
    connect(optFrench, &QRadioButton::clicked, this, [this] { languageChosen(false); });
    for (QRadioButton* o : {optNewAccessDatabase, optNewSQLDatabase, optExistingAccessDatabase, optExistingSQLDatabase})
        connect(o, &QRadioButton::clicked, cmdNext, [this] { cmdNext->setEnabled(true); });
    connect(cmdInfo_NewAccess, &QPushButton::clicked, this, [this] { showInfo(T::InfoNewAccess(english())); });
    connect(cmdInfo_NewSQL, &QPushButton::clicked, this, [this] { showInfo(T::InfoNewSql(english())); });
    connect(cmdInfo_ExistingAccess, &QPushButton::clicked, this, [this] { showInfo(T::InfoExistingAccess(english())); });
    connect(cmdInfo_ExistingSQL, &QPushButton::clicked, this, [this] { showInfo(T::InfoExistingSql(english())); });
    connect(optAccept, &QRadioButton::clicked, cmdNext, [this] { cmdNext->setEnabled(true); });
    connect(optRefuse, &QRadioButton::clicked, cmdNext, [this] { cmdNext->setEnabled(false); });
    connect(cmdRelocateDatabase, &QPushButton::clicked, this, &frmSetUpWizard::cmdRelocateDatabase_Click);

    // A pick from either list counts at once, as leaving the box would.
    connect(cboStartMonth, qOverload<int>(&QComboBox::activated), this, [this] { startDateComputed(cboStartMonth); });
    connect(cboStartYear, qOverload<int>(&QComboBox::activated), this, [this] { startDateComputed(cboStartYear); });
    // Unlike activated, editTextChanged also fires when code changes the text, as Form_Load() does
    // when it empties the boxes.
    connect(cboStartYear, &QComboBox::editTextChanged, this, [this] { startDateTyped(cboStartYear); });
    connect(cboStartMonth, &QComboBox::editTextChanged, this, [this] { startDateTyped(cboStartMonth); });
    connect(txtFiscalYearName, &QLineEdit::textChanged, this, [this] { fiscalYearRule(false); });
    for (int i = 0; i < 4; ++i) {
        const CategoryControls& c = categories[size_t(i)];
        // The index is captured by value, because the handlers run long after the loop variable is
        // gone.
        connect(c.hours, &QLineEdit::textChanged, this, [this, i] { timeChanged(i); });
        connect(c.minutes, &QLineEdit::textChanged, this, [this, i] { timeChanged(i); });
        // The last argument tells which of the two boxes was clicked: true for varies, false for
        // noEntitlement. As clicked is used and not toggled, a tick set by code does not call the
        // handler again.
        connect(c.varies, &QCheckBox::clicked, this, [this, i] { checkBoxClicked(i, true); });
        connect(c.noEntitlement, &QCheckBox::clicked, this, [this, i] { checkBoxClicked(i, false); });
        for (QLineEdit* box : {c.name, c.hours, c.minutes}) box->installEventFilter(this);
    }
    // The phone number is left out, being optional: it has no part in the rule, though it does get
    // the select-on-entry filter below.
    for (QLineEdit* box : {txtAdminFamilyName, txtAdminFirstName, txtAdminPassword})
        connect(box, &QLineEdit::textChanged, this, [this] { administratorRule(); });
    for (QObject* box : std::initializer_list<QObject*>{cboStartYear, cboStartMonth, txtFiscalYearName,
                                                        txtAdminFamilyName, txtAdminFirstName, txtAdminPhoneNumber,
                                                        txtAdminPassword})
        box->installEventFilter(this);
}

// One filter serves both directions of focus: entry selects the text, leaving runs the correction
// belonging to that box. It only observes; the event is passed on to the base class and still
// reaches the box.
bool frmSetUpWizard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Entering a box selects its whole text.
        QLineEdit* box = qobject_cast<QLineEdit*>(watched);
        // An editable combo box is the focus proxy of its line edit, so the event arrives at the
        // combo and the edit must be fetched from it. lineEdit() is null for a combo that is not
        // editable, hence the test below.
        if (auto* combo = qobject_cast<QComboBox*>(watched)) box = combo->lineEdit();
        if (box) QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut) {
        // A message box or another window taking the focus is no leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a combo's own list, for instance, takes the focus with the popup reason; without
        // this test the start date would be worked on in the middle of a pick.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == cboStartYear || watched == cboStartMonth) StartDate_LostFocus(static_cast<QComboBox*>(watched));
            if (watched == txtAdminPassword) txtAdminPassword_LostFocus();
            for (int i = 0; i < 4; ++i)
                if (watched == categories[size_t(i)].minutes) Minutes_LostFocus(i);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Loading, the steps and the three buttons ----

void frmSetUpWizard::Form_Load() {
    const int year = environment().today().year();
    // Six entries, this year and the five after it: 2024 gives 2024 to 2029.
    for (int y = year; y <= year + 5; ++y) cboStartYear->addItem(QString::number(y));
    for (int m = 1; m <= 12; ++m) cboStartMonth->addItem(QString::number(m));
    for (QComboBox* box : {cboStartYear, cboStartMonth}) {
        // Adding the first item to an empty combo box selects it. The selection and the text are
        // cleared so that the date starts out blank.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    setWindowTitle(QStringLiteral("TALLYRA"));
    miStep = 1;
    ShowStep_01();
    msDatabaseLocation = setupdb::MainFileIn(programFolder());
    // Remembers the starting place separately, because msDatabaseLocation follows the database
    // when it is relocated, and the identity may have to go back to this file.
    identityOrigin_ = msDatabaseLocation;
    identityHolder_.clear();
    show();
    for (QRadioButton* o : {optEnglish, optFrench}) {
        // The checked button of an exclusive group cannot be unchecked, so exclusiveness is lifted
        // for the moment of clearing and then restored. The user thus starts with no language
        // chosen.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    cmdCancel->setEnabled(false);
    // Next and Cancel stay off until languageChosen() enables them; Previous waits for the first
    // Next.
    cmdNext->setEnabled(false);
    cmdPrevious->setEnabled(false);
}

// Only the three buttons change at once. The other texts are read through english() when their
// step is shown, so a language changed after going back takes effect on the way forward.
void frmSetUpWizard::languageChosen(bool chosenEnglish) {
    mblnEnglish = chosenEnglish ? -1 : 0;
    cmdPrevious->setText(T::PreviousCaption(chosenEnglish));
    cmdNext->setText(T::NextCaption(chosenEnglish));
    cmdCancel->setText(T::CancelCaption(chosenEnglish));
    cmdNext->setEnabled(true);
    cmdCancel->setEnabled(true);
}

void frmSetUpWizard::showInfo(const QString& text) { ShowMessage(T::InfoTitle(english()), text, 0, 2); }

void frmSetUpWizard::ShowStep_01() {
    lblTitle[0]->setText(T::Step1Title());
    lblStep1_Description->setText(T::Step1Description());
    lblStep1_Details->setText(T::Step1Details());
    optEnglish->setText(T::EnglishOption());
    optFrench->setText(T::FrenchOption());
    // No language is known on the first visit, so the buttons carry both.
    cmdPrevious->setText(T::BothLanguages("Previous", "Précédent"));
    cmdNext->setText(T::BothLanguages("Next", "Suivant"));
    cmdCancel->setText(T::BothLanguages("Cancel", "Annuler"));
    bringIn(fraStep1, {fraStep2});
}

void frmSetUpWizard::ShowStep_02() {
    const bool e = english();
    lblTitle[1]->setText(T::StepTitle(e));
    lblStep2_Description->setText(T::Step2Description(e));
    lblStep2_Details->setText(T::Step2Details(e, settings().supportAddress));
    optNewAccessDatabase->setText(T::NewAccessOption(e));
    optNewSQLDatabase->setText(T::NewSqlOption(e));
    optExistingAccessDatabase->setText(T::ExistingAccessOption(e));
    optExistingSQLDatabase->setText(T::ExistingSqlOption(e));
    for (QPushButton* b : {cmdInfo_NewAccess, cmdInfo_NewSQL, cmdInfo_ExistingAccess, cmdInfo_ExistingSQL})
        b->setText(T::InfoButton(e));
    bringIn(fraStep2, {fraStep1, fraStep3});
    cmdNext->setText(T::NextCaption(e));
    // Worked out from the options and not simply switched off, so that coming back from a later
    // step finds the earlier choice still valid.
    cmdNext->setEnabled(optNewAccessDatabase->isChecked() || optNewSQLDatabase->isChecked() ||
                        optExistingAccessDatabase->isChecked() || optExistingSQLDatabase->isChecked());
}

void frmSetUpWizard::ShowStep_03() {
    const bool e = english();
    const bool existing = optExistingAccessDatabase->isChecked();
    lblTitle[2]->setText(T::StepTitle(e));
    lblStep3_Description->setText(T::Step3Description(e, existing));
    lblStep3_Details->setText(T::Step3Details(e, existing));
    cmdRelocateDatabase->setText(T::RelocateButton(e, existing));
    lblAccessDatabaseLocation->setText(T::LocationCaption(e));
    bringIn(fraStep3, {fraStep2, fraTermsAndConditions});
    fraConfigureAccess->setVisible(true);
    fraConfigureSQL->setVisible(false);
    lblDatabasePath->setText(msDatabaseLocation);
    // More than a label: cmdNext_Click() reads this caption to decide whether the wizard ends here
    // or goes on to the terms. Changing the text without T::IsFinishCaption() following would
    // change the road taken.
    cmdNext->setText(existing ? T::FinishCaption(e) : T::NextCaption(e));
}

void frmSetUpWizard::ShowTemsAndConditions() {
    const bool e = english();
    lblLicenseTitle->setText(T::LicenseTitle(e));
    txtTermsAndConditions->setPlainText(T::Disclaimer(e));
    optAccept->setText(T::AcceptOption(e));
    optRefuse->setText(T::RefuseOption(e));
    bringIn(fraTermsAndConditions, {fraStep3, fraStep4});
    // Overrides the enabling done in cmdPrevious_Click(), so the terms cannot be passed without
    // acceptance from either direction.
    cmdNext->setEnabled(optAccept->isChecked());
}

void frmSetUpWizard::ShowStep_04() {
    const auto c = T::FiscalYearStep(english());
    lblTitle[3]->setText(T::StepTitle(english()));
    lblStep4_Description->setText(c.description);
    lblStep4_Details->setText(c.details);
    lblFiscalYearName->setText(c.name);
    lblFiscalYearStartDate->setText(c.startDate);
    lblEndDate->setText(c.endDate);
    lblStartDay->setText(c.day);
    lblStartMonth->setText(c.month);
    lblStartYear->setText(c.year);
    bringIn(fraStep4, {fraTermsAndConditions, fraStep5});
    fiscalYearRule(true);
}

void frmSetUpWizard::ShowStep_05() {
    const auto c = T::CategoriesStep(english());
    lblTitle[4]->setText(T::StepTitle(english()));
    lblStep5_Description->setText(c.description);
    lblStep5_Details->setText(c.details);
    lblUserAssignedNames->setText(c.userAssignedNames);
    lblStandardEntitlement->setText(c.standardEntitlement);
    lblEntitlementVaries->setText(c.entitlementVaries);
    lblNoAnnualEntitlement->setText(c.noAnnualEntitlement);
    lblCarryOver->setText(c.carryOver);
    for (int i = 0; i < 4; ++i) {
        categories[size_t(i)].head->setText(c.heads.at(i));
        QLineEdit* name = categories[size_t(i)].name;
        // Fills in the standard name only where the box is empty, so a name the user typed
        // survives going back and forth; a box he emptied gets the standard name again.
        if (name->text().isEmpty()) name->setText(c.heads.at(i));
        // A name longer than its box shows its start.
        name->setCursorPosition(0);
    }
    bringIn(fraStep5, {fraStep4, fraStep6});
    // The name boxes have no change signal wired in connectHandlers(), so filling them does not
    // run the rule and it is called here.
    categoriesRule();
    categories[0].name->setFocus();
}

void frmSetUpWizard::ShowStep_06() {
    const auto c = T::AdministratorStep(english());
    lblTitle[5]->setText(T::StepTitle(english()));
    lblStep6_Description->setText(c.description);
    lblStep6_Details->setText(c.details);
    lblAdminFamilyName->setText(c.familyName);
    lblAdminFirstName->setText(c.firstName);
    lblAdminPhoneNumber->setText(c.phoneNumber);
    lblOptional->setText(c.optional);
    lblAdminUsername->setText(c.username);
    lblCannotBeChanged->setText(c.cannotBeChanged);
    lblAdminPassword->setText(c.password);
    bringIn(fraStep6, {fraStep5});
    cmdNext->setText(T::FinishCaption(english()));
    administratorRule();
    txtAdminFamilyName->setFocus();
}

// The step is raised before the switch, so each case is the step being entered, and a case that
// fails must put miStep back itself. From 4 on the numbers run one ahead of the frames, because
// the terms take 4: miStep 5 shows fraStep4 and miStep 7 shows fraStep6.
void frmSetUpWizard::cmdNext_Click() {
    cmdPrevious->setEnabled(true);
    ++miStep;
    switch (miStep) {
    case 2: ShowStep_02(); break;
    case 3: ShowStep_03(); break;
    case 4: {
        if (optExistingAccessDatabase->isChecked()) {
            // The file is checked at the moment of finishing. Any outcome but Passed keeps the
            // user on the location step; only Empty and Unread are told from here.
            const auto check = setupdb::CheckExistingDatabase(msDatabaseLocation);
            if (check.outcome != setupdb::Outcome::Passed) {
                if (check.outcome == setupdb::Outcome::Empty)
                    T::ShowWizardMessage(T::EmptyDatabaseAtFinish(english(), msDatabaseLocation), 0, 0);
                else if (check.outcome == setupdb::Outcome::Unread)
                    T::ShowWizardMessage(T::FiscalYearsUnread(english(), check.number, check.description), 0, 0);
                // Without this miStep would stay at 4, and the next click would enter 5, the
                // fiscal year, instead of checking the file again.
                miStep = 3;
                return;
            }
        }
        if (T::IsFinishCaption(cmdNext->text())) {
            NetworkInstallationCompleted();
            // The saved flag is how the result comes back: unless it is set, the wizard stays on
            // step 3 and Finish can be tried again.
            if (mblnConfigurationSaved) handOver();
            else miStep = 3;
        } else {
            ShowTemsAndConditions();
        }
        break;
    }
    case 5: ShowStep_04(); break;
    case 6: ShowStep_05(); break;
    case 7: ShowStep_06(); break;
    case 8:
        // Set back before configuring, so that if the wizard stays open the administrator step is
        // still the current one and another Finish arrives at this case again.
        miStep = 7;
        Configure_Access();
        break;
    default: break;
    }
}

void frmSetUpWizard::cmdPrevious_Click() {
    --miStep;
    // Enabled first and then left to the step being shown: the terms may switch it off again,
    // while steps 1 and 3 do not set it and rely on this line.
    cmdNext->setEnabled(true);
    if (miStep == 1) cmdPrevious->setEnabled(false);
    switch (miStep) {
    case 1: ShowStep_01(); break;
    case 2: ShowStep_02(); break;
    case 3: ShowStep_03(); break;
    case 4: ShowTemsAndConditions(); break;
    case 5: ShowStep_04(); break;
    case 6:
        ShowStep_05();
        // The administrator step had turned the caption into Finish. ShowStep_05() does not set
        // it, as it already reads Next when the step is reached going forward.
        cmdNext->setText(T::NextCaption(english()));
        break;
    default: break;
    }
}

void frmSetUpWizard::cmdCancel_Click() {
    // Only the answer 6 goes on; any other leaves the wizard and its files as they are.
    if (T::ShowWizardMessage(T::CancelQuestion(english()), english() ? 4 : 9, 2) != 6) return;
    // Has to run before the removal below, since the copy about to be deleted may be the one
    // holding the identity.
    ReturnCarriedIdentity({});  // no copy is the database
    // Only a copy this run made is removed; an existing database never is.
    if (!msChosenFile.isEmpty() && createdCopies_.contains(msChosenFile)) QFile::remove(msChosenFile);
    EndProgram();
}

// Does nothing when no copy holds the identity or when the holder is the configured database. Say
// the run started from A and copy B holds the identity: finishing with B leaves it there, while
// finishing with C, or cancelling with an empty path, returns it from B to A. Clearing the holder
// makes a second call harmless.
void frmSetUpWizard::ReturnCarriedIdentity(const QString& configured) {
    if (identityHolder_.isEmpty() || identityHolder_ == configured) return;
    setupdb::ReturnIdentity(identityHolder_, identityOrigin_);
    identityHolder_.clear();
}

void frmSetUpWizard::handOver() {
    ReturnCarriedIdentity(msDatabaseLocation);
    // Hidden and not closed: closing a visible QDialog calls reject(), which here would ask the
    // Cancel question.
    hide();
    mblnUnloaded = true;
    frmSplashScreen splash;
    ui::prompter().showModal(splash);
    // Sent only after showModal() has returned, so a listener must not take it for the moment the
    // wizard disappears; mblnUnloaded is already true before the start-up window is shown.
    emit unloaded();
}
