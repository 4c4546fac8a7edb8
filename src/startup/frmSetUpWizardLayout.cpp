// The controls of the set-up wizard and where they lie. Positions are in
// twips as the window was drawn, turned into pixels at 96 dpi.
#include "startup/frmSetUpWizard.h"

#include "startup/AdministratorProfile.h"
#include "startup/SetUpWizardTexts.h"
#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/MoodPictures.h"
#include "ui/NumberLimit.h"
#include "ui/Twips.h"
#include "ui/WrappingOption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Text wraps inside the given rectangle and starts at its top, so a text longer than the height is
// cut off at the bottom rather than widening the label. The caller fills in the text, here or
// later.
QLabel* label(QWidget* parent, const char* name, int left, int top, int width, int height, double points = 9.75,
              bool bold = false, bool centred = false) {
    auto* l = placedControl<QLabel>(parent, name, left, top, width, height);
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    l->setWordWrap(true);
    l->setAlignment(centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QFrame* plainFrame(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* f = placedControl<QFrame>(parent, name, left, top, width, height);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

} // namespace

// Every step page starts at top 10000, below the window's height of 6360, and hidden as well.
// Showing a step therefore takes both a move into the window and setVisible(true).
QFrame* frmSetUpWizard::stepFrame(const char* name) {
    QFrame* f = plainFrame(this, name, 0, 10000, 8145, 5955);
    // A step out of view takes no focus and no input.
    f->setVisible(false);
    return f;
}

void frmSetUpWizard::buildWindow() {
    setObjectName(QStringLiteral("frmSetUpWizard"));
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked for
    // again, so the title bar offers no close, minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(8130, 6360));
    // Without this the white window colour set in the palette below might not be painted for a
    // child widget.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    // The three buttons belong to the window, not to a step, so they stay in place while the step
    // frames change. They are created before the frames, which also puts them first in the default
    // tab order.
    cmdPrevious = placedControl<QPushButton>(this, "cmdPrevious", 3960, 5880, 1275, 375);
    cmdNext = placedControl<QPushButton>(this, "cmdNext", 5310, 5880, 1275, 375);
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 6660, 5880, 1275, 375);
    // In a QDialog, push buttons are auto-default and Enter in a text box could press one of them.
    for (QPushButton* b : {cmdPrevious, cmdNext, cmdCancel}) b->setAutoDefault(false);

    buildStep1();
    buildStep2();
    buildStep3();
    buildTerms();
    buildStep4();
    buildStep5();
    buildStep6();
}

namespace {
// The picture, title, description and details every numbered step carries.
void stepHeading(QFrame* frame, int index, QLabel*& image, QLabel*& title, QLabel*& description, QLabel*& details,
                 const char* descriptionName, const char* detailsName) {
    // The index counts from 0 while the object names count from 1: index 0 gives imgStep1. The
    // temporary string behind qPrintable lives until the end of this statement, so it must not be
    // kept in a pointer first.
    image = placedControl<QLabel>(frame, qPrintable(QStringLiteral("imgStep%1").arg(index + 1)), 120, 120, 1935, 1935);
    image->setFrameShape(QFrame::Box);
    image->setScaledContents(true);
    // The guide presents each step and congratulates at the last one.
    image->setPixmap(PaintMood(index == 5 ? 3 : 1, image->size()));
    // All headings share the object name lblTitle, so the index property, counted from 0, is what
    // tells them apart.
    title = label(frame, "lblTitle", 2160, 120, 5865, 660, 13.5, true, true);
    title->setProperty("index", index);
    description = label(frame, descriptionName, 2160, 810, 5865, 300, 9.75, true, true);
    details = label(frame, detailsName, 2160, 1170, 5865, 2400);
}
} // namespace

void frmSetUpWizard::buildStep1() {
    fraStep1 = stepFrame("fraStep1");
    stepHeading(fraStep1, 0, imgStep[0], lblTitle[0], lblStep1_Description, lblStep1_Details, "lblStep1_Description",
                "lblStep1_Details");
    // Moves the details from beside the picture to below it, across the full width. The picture
    // ends at 120 + 1935 = 2055, the text runs from 2160 to 5040, and the language choice starts
    // at 5160.
    lblStep1_Details->setGeometry(twipsRect(240, 2160, 7665, 2880));
    // Radio buttons exclude each other among those with the same parent, so the two languages get
    // a frame of their own.
    fraLanguage = plainFrame(fraStep1, "fraLanguage", 240, 5160, 7665, 615);
    optEnglish = placedControl<QRadioButton>(fraLanguage, "optEnglish", 0, 120, 3735, 375);
    optFrench = placedControl<QRadioButton>(fraLanguage, "optFrench", 3930, 120, 3735, 375);
}

void frmSetUpWizard::buildStep2() {
    fraStep2 = stepFrame("fraStep2");
    stepHeading(fraStep2, 1, imgStep[1], lblTitle[1], lblStep2_Description, lblStep2_Details, "lblStep2_Description",
                "lblStep2_Details");
    fraDatabase = plainFrame(fraStep2, "fraDatabase", 120, 3480, 7905, 2400);
    // The four arrays run in parallel and their order sets the rows: entry i of each describes the
    // same choice. Rows are 585 apart, and the button sits 90 lower to centre its 375 in the
    // option's 555. For i = 2 the option is at 1170 and its button at 1260.
    const char* options[] = {"optNewAccessDatabase", "optNewSQLDatabase", "optExistingAccessDatabase",
                             "optExistingSQLDatabase"};
    const char* infos[] = {"cmdInfo_NewAccess", "cmdInfo_NewSQL", "cmdInfo_ExistingAccess", "cmdInfo_ExistingSQL"};
    QRadioButton** optionSlots[] = {&optNewAccessDatabase, &optNewSQLDatabase, &optExistingAccessDatabase,
                                    &optExistingSQLDatabase};
    QPushButton** infoSlots[] = {&cmdInfo_NewAccess, &cmdInfo_NewSQL, &cmdInfo_ExistingAccess, &cmdInfo_ExistingSQL};
    for (int i = 0; i < 4; ++i) {
        *optionSlots[i] = placedControl<ui::WrappingOption>(fraDatabase, options[i], 0, i * 585, 6345, 555);
        *infoSlots[i] = placedControl<QPushButton>(fraDatabase, infos[i], 6420, i * 585 + 90, 1440, 375);
        (*infoSlots[i])->setAutoDefault(false);
    }
    // The SQL Server back end stores settings only; it cannot be chosen here.
    optNewSQLDatabase->setEnabled(false);
    optExistingSQLDatabase->setEnabled(false);
}

void frmSetUpWizard::buildStep3() {
    fraStep3 = stepFrame("fraStep3");
    stepHeading(fraStep3, 2, imgStep[2], lblTitle[2], lblStep3_Description, lblStep3_Details, "lblStep3_Description",
                "lblStep3_Details");
    fraConfigureAccess = placedControl<QFrame>(fraStep3, "fraConfigureAccess", 120, 3720, 7905, 2040);
    fraConfigureAccess->setFrameShape(QFrame::Box);
    lblAccessDatabaseLocation = label(fraConfigureAccess, "lblAccessDatabaseLocation", 120, 120, 7665, 300, 9.75, true);
    lblDatabasePath = label(fraConfigureAccess, "lblDatabasePath", 120, 480, 7665, 600);
    lblDatabasePath->setFrameShape(QFrame::Box);
    cmdRelocateDatabase = placedControl<QPushButton>(fraConfigureAccess, "cmdRelocateDatabase", 2160, 1260, 3585, 495);
    cmdRelocateDatabase->setAutoDefault(false);
    // Covers the same rectangle as fraConfigureAccess, so only one of the two may be visible at a
    // time.
    fraConfigureSQL = placedControl<QFrame>(fraStep3, "fraConfigureSQL", 120, 3720, 7905, 2040);
    fraConfigureSQL->setVisible(false);
}

void frmSetUpWizard::buildTerms() {
    fraTermsAndConditions = stepFrame("fraTermsAndConditions");
    lblLicenseTitle = label(fraTermsAndConditions, "lblLicenseTitle", 120, 120, 7905, 375, 12, true, true);
    txtTermsAndConditions = placedControl<QPlainTextEdit>(fraTermsAndConditions, "txtTermsAndConditions", 120, 600, 7905, 4440);
    txtTermsAndConditions->setReadOnly(true);
    txtTermsAndConditions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint asks Qt for another typewriter face, which
    // keeps text aligned by spaces in its columns.
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    txtTermsAndConditions->setFont(courier);
    fraAcceptOrRefuse = plainFrame(fraTermsAndConditions, "fraAcceptOrRefuse", 120, 5160, 7905, 615);
    // Neither answer is ticked here. The frame keeps this pair exclusive among themselves.
    optAccept = placedControl<QRadioButton>(fraAcceptOrRefuse, "optAccept", 0, 120, 3855, 375);
    optRefuse = placedControl<QRadioButton>(fraAcceptOrRefuse, "optRefuse", 4050, 120, 3855, 375);
}

void frmSetUpWizard::buildStep4() {
    fraStep4 = stepFrame("fraStep4");
    stepHeading(fraStep4, 3, imgStep[3], lblTitle[3], lblStep4_Description, lblStep4_Details, "lblStep4_Description",
                "lblStep4_Details");
    lblFiscalYearName = label(fraStep4, "lblFiscalYearName", 240, 3840, 2400, 300);
    txtFiscalYearName = placedControl<QLineEdit>(fraStep4, "txtFiscalYearName", 2760, 3780, 4200, 345);
    lblStartDay = label(fraStep4, "lblStartDay", 2760, 4320, 900, 255, 8, true, true);
    lblStartMonth = label(fraStep4, "lblStartMonth", 3780, 4320, 900, 255, 8, true, true);
    lblStartYear = label(fraStep4, "lblStartYear", 4800, 4320, 1200, 255, 8, true, true);
    lblFiscalYearStartDate = label(fraStep4, "lblFiscalYearStartDate", 240, 4620, 2400, 300);
    cboStartDay = placedControl<QComboBox>(fraStep4, "cboStartDay", 2760, 4560, 900, 345);
    // The day is fixed: a single entry in a disabled box. Only the month and the year are passed
    // on to compute the fiscal year.
    cboStartDay->addItem(QStringLiteral("01"));
    cboStartDay->setEnabled(false);
    cboStartMonth = placedControl<QComboBox>(fraStep4, "cboStartMonth", 3780, 4560, 900, 345);
    cboStartYear = placedControl<QComboBox>(fraStep4, "cboStartYear", 4800, 4560, 1200, 345);
    // Both boxes accept typed text as well as a choice. NoInsert keeps Enter from adding what was
    // typed to the list, and the filter admits digits only. The lists themselves are not filled
    // here.
    for (QComboBox* box : {cboStartMonth, cboStartYear}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        InstallKeyFilter(box, KeyFilter::Digits);
    }
    lblEndDate = label(fraStep4, "lblEndDate", 240, 5160, 2400, 300);
    // A label and not a box, because the end date is computed from the start: startDateComputed
    // writes it, and an emptied or refused start clears it.
    lblEndDate_Display = label(fraStep4, "lblEndDate_Display", 2760, 5100, 1800, 345);
    lblEndDate_Display->setFrameShape(QFrame::Box);
}

void frmSetUpWizard::buildStep5() {
    fraStep5 = stepFrame("fraStep5");
    stepHeading(fraStep5, 4, imgStep[4], lblTitle[4], lblStep5_Description, lblStep5_Details, "lblStep5_Description",
                "lblStep5_Details");
    lblUserAssignedNames = label(fraStep5, "lblUserAssignedNames", 120, 3120, 2760, 420, 8);
    lblStandardEntitlement = label(fraStep5, "lblStandardEntitlement", 120, 3720, 2760, 420, 8);
    lblEntitlementVaries = label(fraStep5, "lblEntitlementVaries", 120, 4320, 2760, 420, 8);
    lblNoAnnualEntitlement = label(fraStep5, "lblNoAnnualEntitlement", 120, 4800, 2760, 420, 8);
    lblCarryOver = label(fraStep5, "lblCarryOver", 120, 5280, 2760, 600, 8);
    // These three arrays run in parallel, and the column number is also the index into categories.
    // CategoryInputs and the default names in Configure_Access rely on the same order, so a
    // reordering must be made everywhere.
    const char* keys[] = {"Vacation", "Sick", "Personal", "Doctor"};
    const char* heads[] = {"lblVacation", "lblSick", "lblPersonalTime", "lblDoctor"};
    const char* names[] = {"txtVacation", "txtSick", "txtPersonalTime", "txtDoctor"};
    for (int i = 0; i < 4; ++i) {
        // Columns are 1230 wide with a gap of 60. The last one, i = 3, starts at 6810 and ends at
        // 8040, just inside the frame's 8145.
        const int left = 2940 + i * 1290;
        const QString key = QLatin1String(keys[i]);
        CategoryControls& c = categories[size_t(i)];
        c.head = label(fraStep5, heads[i], left, 2760, 1230, 300, 8, true, true);
        c.name = placedControl<QLineEdit>(fraStep5, names[i], left, 3120, 1230, 345);
        c.name->setMaxLength(75);
        InstallKeyFilter(c.name, KeyFilter::CategoryName);
        c.hours = placedControl<QLineEdit>(fraStep5, qPrintable(QStringLiteral("txtHours_") + key), left, 3780, 555, 345);
        // Hours, colon and minutes fill exactly the column's width: 555 + 120 + 555 = 1230. In the
        // first column the hours start at 2940, the colon at 3495 and the minutes at 3615.
        label(fraStep5, "lblSeparator", left + 555, 3780, 120, 345)->setText(QStringLiteral(":"));
        c.minutes = placedControl<QLineEdit>(fraStep5, qPrintable(QStringLiteral("txtMinutes_") + key), left + 675, 3780, 555, 345);
        c.minutes->setMaxLength(2);
        InstallKeyFilter(c.hours, KeyFilter::Digits);
        InstallKeyFilter(c.minutes, KeyFilter::Digits);
        // As many hours as the category window takes.
        ui::InstallNumberLimit(c.hours, numbertext::kMostHours, numbertext::kAfterSpacesOnly,
                               [this] { wizardtexts::ShowWizardMessage(wizardtexts::HoursTooLarge(english()), 0, 0); });
        label(fraStep5, "lblHH", left, 3540, 555, 240, 7, false, true)->setText(QStringLiteral("HH"));
        label(fraStep5, "lblMM", left + 675, 3540, 555, 240, 7, false, true)->setText(QStringLiteral("MM"));
        c.varies = placedControl<QCheckBox>(fraStep5, qPrintable(QStringLiteral("chk%1_EntitlementVaries").arg(key)),
                                   left + 480, 4320, 300, 300);
        c.noEntitlement = placedControl<QCheckBox>(fraStep5, qPrintable(QStringLiteral("chk%1_NoEntitlement").arg(key)),
                                          left + 480, 4800, 300, 300);
        c.carryOver = placedControl<QCheckBox>(fraStep5, qPrintable(QStringLiteral("chk%1_CarryOver").arg(key)), left + 480,
                                      5280, 300, 300);
        // A new category has neither a time nor a tick, so nothing can be carried over yet.
        // allowCarryOver enables the box once a time is entered or the "varies" box is ticked.
        c.carryOver->setEnabled(false);
    }
}

void frmSetUpWizard::buildStep6() {
    // lockWindow disables this whole frame, together with the three buttons, while the database is
    // being written.
    fraStep6 = stepFrame("fraStep6");
    stepHeading(fraStep6, 5, imgStep[5], lblTitle[5], lblStep6_Description, lblStep6_Details, "lblStep6_Description",
                "lblStep6_Details");
    // Each row holds the addresses of the member pointers, so the loop below can create the
    // controls and store them in the class's own members.
    struct Row {
        QLabel** caption;
        const char* captionName;
        QLineEdit** box;
        const char* boxName;
    } rows[] = {{&lblAdminFamilyName, "lblAdminFamilyName", &txtAdminFamilyName, "txtAdminFamilyName"},
                {&lblAdminFirstName, "lblAdminFirstName", &txtAdminFirstName, "txtAdminFirstName"},
                {&lblAdminPhoneNumber, "lblAdminPhoneNumber", &txtAdminPhoneNumber, "txtAdminPhoneNumber"},
                {&lblAdminUsername, "lblAdminUsername", &txtAdminUsername, "txtAdminUsername"},
                {&lblAdminPassword, "lblAdminPassword", &txtAdminPassword, "txtAdminPassword"}};
    for (int i = 0; i < 5; ++i) {
        // Rows are 420 apart. The last one, i = 4, starts at 5340 and its box ends at 5685, inside
        // the frame's 5955. The caption sits 45 lower so that its text lines up with the text in
        // the box.
        const int top = 3660 + i * 420;
        *rows[i].caption = label(fraStep6, rows[i].captionName, 240, top + 45, 3300, 300);
        *rows[i].box = placedControl<QLineEdit>(fraStep6, rows[i].boxName, 3600, top, 2640, 345);
    }
    // The factors 2 and 3 repeat the row numbers of the telephone and user name boxes above.
    // Moving a row in the table means changing them too, or the remark appears beside the wrong
    // box.
    lblOptional = label(fraStep6, "lblOptional", 6360, 3660 + 2 * 420 + 45, 1600, 300, 8);
    lblCannotBeChanged = label(fraStep6, "lblCannotBeChanged", 6360, 3660 + 3 * 420 + 45, 1600, 300, 8);
    // The limits come from the administrator's profile. QLineEdit applies them to pasted text as
    // well, cutting off what is too long.
    txtAdminFamilyName->setMaxLength(admin::kNameLength);
    txtAdminFirstName->setMaxLength(admin::kNameLength);
    txtAdminPhoneNumber->setMaxLength(admin::kPhoneLength);
    txtAdminPassword->setMaxLength(admin::kPasswordLength);
    // The first administrator's user name is fixed. The disabled box only displays it, and
    // Configure_Access does not pass it on with the other entries.
    txtAdminUsername->setText(QStringLiteral("ADMIN"));
    txtAdminUsername->setEnabled(false);
    InstallKeyFilter(txtAdminPhoneNumber, KeyFilter::Phone);
    // Pasted whole: FINISH refuses a password the login could not receive.
    InstallKeyFilter(txtAdminPassword, KeyFilter::Login, PastedText::Whole);
    txtAdminPassword->setEchoMode(QLineEdit::Password);
    // The style sheet takes the mask as a character code: 42 is the asterisk, shown instead of the
    // platform's own dot.
    txtAdminPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}
