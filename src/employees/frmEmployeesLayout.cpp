// The employee window's controls at their places, in twips.
#include "employees/frmEmployees.h"

#include "db/DatabaseSchema.h"
#include "ui/FormDesign.h"
#include "ui/TextLength.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Shared by label and check, so captions and check box texts keep one colour; the edit boxes,
// lists and combos built here are not given it.
const QColor kNavy = designColour(0x800000);

// Makes a caption without text, only a place and a name. The control is created with an empty name
// and named afterwards, because the name may be a QString put together at run time, as for the
// indexed controls of the schedule. Word wrap lets a long caption break inside its fixed
// rectangle; a caption needing more lines than the height holds is cut off.
QLabel* label(QWidget* parent, const QString& name, int left, int top, int width, int height = 240) {
    auto* l = placedControl<QLabel>(parent, "", twipsRect(left, top, width, height));
    l->setObjectName(name);
    l->setWordWrap(true);
    setForeColour(l, kNavy);
    return l;
}
// For names written as literals. The conversion to QString is what selects the overload above:
// handing name on as it stands would call this same function again without end.
QLabel* label(QWidget* parent, const char* name, int left, int top, int width, int height = 240) {
    return label(parent, QString::fromLatin1(name), left, top, width, height);
}

// The limit applies to setText as well as to typing. The loader fills these boxes with setText, so
// a limit lowered below the length of a stored value would shorten that value on showing, and the
// next save would take it from the box.
QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width, int maxLength = 255) {
    auto* b = placedControl<QLineEdit>(parent, name, left, top, width, 315);
    b->setMaxLength(maxLength);
    return b;
}

// A combo that the loader fills through setEditText must be made editable, since Qt ignores that
// call on any other. The default suits the schedule's times, where the user can only pick from the
// list.
QComboBox* combo(QWidget* parent, const QString& name, int left, int top, int width, bool editable = false) {
    auto* c = placedControl<QComboBox>(parent, "", twipsRect(left, top, width, 315));
    c->setObjectName(name);
    c->setEditable(editable);
    return c;
}

QCheckBox* check(QWidget* parent, const char* name, int left, int top, int width, int height = 285) {
    auto* c = placedControl<QCheckBox>(parent, name, left, top, width, height);
    setForeColour(c, kNavy);
    return c;
}

// Builds the object name of one element of a control array: indexed("lblWeekday", 3) gives
// lblWeekday(3).
QString indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

} // namespace

// Builds the pages first, then the row for the fiscal year and the buttons, and connects the
// handlers last. The controls are children of the dialog or of a page, so Qt deletes them with the
// window and the member pointers own nothing.
frmEmployees::frmEmployees(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmEmployees")) {
    setObjectName(QStringLiteral("frmEmployees"));
    // No control box: the window closes through its Close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(9435, 6375));
    sstEmployees = placedControl<QTabWidget>(this, "sstEmployees", 60, 60, 9315, 5295);
    QWidget* tabs[4];
    // The loop variable is a reference to the array element, so each new page is stored in tabs
    // for the Build calls below. A page starts without a parent; addTab hands it to the tab
    // widget, and the order of adding fixes its index.
    for (QWidget*& tab : tabs) {
        tab = new QWidget;
        sstEmployees->addTab(tab, QString());
    }
    BuildGeneralTab(tabs[0]);
    BuildScheduleTab(tabs[1]);
    BuildSecurityTab(tabs[2]);
    BuildModulesTab(tabs[3]);
    // Must follow the four Build calls, because TextBoxes copies the member pointers and they are
    // set only there. The fiscal year box is not in that list and is disabled on its own.
    for (QWidget* w : TextBoxes()) w->setEnabled(false);

    lblFiscalYear = label(this, "lblFiscalYear", 120, 5460, 6600, 285);
    txtFiscalYear = box(this, "txtFiscalYear", 6780, 5430, 2535);
    txtFiscalYear->setEnabled(false);
    // Running left edge of the button row. The lambda captures it by reference and moves it on by
    // the width plus a gap of 60, so the order of the calls is the order on screen: 120, 600,
    // 2100, 3600, 5100, 6600 and 8100. The last button, 420 wide, ends at 8520, inside the
    // window's 9435.
    int left = 120;
    auto button = [this, &left](const char* name, int width) {
        auto* b = placedControl<QPushButton>(this, name, left, 5850, width, 420);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text
        // box would then press one of them.
        b->setAutoDefault(false);
        left += width + 60;
        return b;
    };
    cmdListRecords = button("cmdListRecords", 420);
    cmdListRecords->setText(QStringLiteral("≡"));
    cmdAdd = button("cmdAdd", 1440);
    cmdTransfer = button("cmdTransfer", 1440);
    cmdModify = button("cmdModify", 1440);
    cmdDeactivate = button("cmdDeactivate", 1440);
    cmdQuit = button("cmdQuit", 1440);
    cmdCancelOperation = button("cmdCancelOperation", 420);
    cmdCancelOperation->setText(QStringLiteral("↺"));
    cmdCancelOperation->setEnabled(false);
    // Comes last so that the handlers meet a complete set of controls, and so that values set
    // while building, such as the check on chkIndividual_ReadOnly, happen before anything is
    // connected by this call.
    ConnectHandlers();
}

void frmEmployees::BuildGeneralTab(QWidget* tab) {
    // Three columns with a gap of 120: the first spans 120 to 3060, the next starts at 3180, and
    // the third ends at 9180. The lists, the names and the dates all use them, so a change here
    // moves the three together.
    const int columns[3] = {120, 3180, 6240};
    const int width = 2940;
    lblOrganizations = label(tab, "lblOrganizations", columns[0], 60, width);
    lblDepartments = label(tab, "lblDepartments", columns[1], 60, width);
    lblGroups = label(tab, "lblGroups", columns[2], 60, width);
    for (QLabel* l : {lblOrganizations, lblDepartments, lblGroups}) l->setAlignment(Qt::AlignHCenter);
    lstOrganizations = placedControl<QListWidget>(tab, "lstOrganizations", columns[0], 300, width, 1035);
    lstDepartments = placedControl<QListWidget>(tab, "lstDepartments", columns[1], 300, width, 1035);
    lstGroups = placedControl<QListWidget>(tab, "lstGroups", columns[2], 300, width, 1035);
    for (QListWidget* l : {lstOrganizations, lstDepartments, lstGroups}) {
        setDesignFont(l, 8.25, true, false, QStringLiteral("MS Sans Serif"));
        l->setEnabled(false);
    }

    lblName = label(tab, "lblName", columns[0], 1410, width);
    txtName = box(tab, "txtName", columns[0], 1650, width, 35);
    lblFirstName = label(tab, "lblFirstName", columns[1], 1410, width);
    txtFirstName = box(tab, "txtFirstName", columns[1], 1650, width, 35);
    lblEmployeeID = label(tab, "lblEmployeeID", columns[2], 1410, width);
    txtEmployeeID = box(tab, "txtEmployeeID", columns[2], 1650, width, 35);

    // One date with its caption and its three parts. The double pointers hold the addresses of the
    // window's own members, so the loop below can both create a control and store it in its
    // member.
    struct DateRow {
        const char *title, *year, *month, *day, *yearBox, *monthBox, *dayBox;
        QLabel **titleLabel, **yearLabel, **monthLabel, **dayLabel;
        QComboBox **yearCombo, **monthCombo, **dayCombo;
        // Has to be true for any date that showDate fills: it writes year, month and day with
        // setEditText, which puts in the text without looking it up in the list but works on
        // editable combos only.
        bool editable;
    };
    // The row's position picks its column, so reordering the rows moves the dates on screen.
    // Within a row the names and the addresses must follow the same order, or a member would point
    // to a control bearing another's name.
    const DateRow rows[3] = {
        {"lblDateOfBirth", "lblBirthYear", "lblBirthMonth", "lblBirthDay", "cboBirthYear", "cboBirthMonth",
         "cboBirthDay", &lblDateOfBirth, &lblBirthYear, &lblBirthMonth, &lblBirthDay, &cboBirthYear, &cboBirthMonth,
         &cboBirthDay, true},
        {"lblDateOfHire", "lblYearOfHire", "lblMonthOfHire", "lblDayOfHire", "cboHireYear", "cboHireMonth",
         "cboHireDay", &lblDateOfHire, &lblYearOfHire, &lblMonthOfHire, &lblDayOfHire, &cboHireYear, &cboHireMonth,
         &cboHireDay, true},
        {"lblDeactivatedDate", "lblDeactivatedYear", "lblDeactivatedMonth", "lblDeactivatedDay",
         "cboDeactivatedYear", "cboDeactivatedMonth", "cboDeactivatedDay", &lblDeactivatedDate,
         &lblDeactivatedYear, &lblDeactivatedMonth, &lblDeactivatedDay, &cboDeactivatedYear,
         &cboDeactivatedMonth, &cboDeactivatedDay, true},
    };
    for (int i = 0; i < 3; ++i) {
        const DateRow& r = rows[i];
        const int x = columns[i];
        *r.titleLabel = label(tab, r.title, x, 2070, width);
        // Left edge and width of year, month and day. With gaps of 60 they fill the column
        // exactly: 1080 + 60 + 840 + 60 + 900 = 2940. In the second column they start at 3180,
        // 4320 and 5220.
        const int parts[3][2] = {{x, 1080}, {x + 1140, 840}, {x + 2040, 900}};
        const char* labels[3] = {r.year, r.month, r.day};
        const char* boxes[3] = {r.yearBox, r.monthBox, r.dayBox};
        QLabel** labelPtrs[3] = {r.yearLabel, r.monthLabel, r.dayLabel};
        QComboBox** comboPtrs[3] = {r.yearCombo, r.monthCombo, r.dayCombo};
        for (int p = 0; p < 3; ++p) {
            *labelPtrs[p] = label(tab, labels[p], parts[p][0], 2310, parts[p][1], 210);
            setDesignFont(*labelPtrs[p], 6.75, true, false, QStringLiteral("Small Fonts"));
            *comboPtrs[p] = combo(tab, QLatin1String(boxes[p]), parts[p][0], 2520, parts[p][1], r.editable);
            (*comboPtrs[p])->setEnabled(false);
        }
    }

    // The address rows step by 360, a box of 315 and a gap of 45, and each caption sits 30 below
    // the top of its box. The last box ends at 4710, level with the bottom of the comment box on
    // the right.
    lblAddress = label(tab, "lblAddress", 120, 2985, 1260);
    txtAddressLine1 = box(tab, "txtAddressLine1", 1440, 2955, 4620);
    lblCity = label(tab, "lblCity", 120, 3345, 1260);
    txtCity = box(tab, "txtCity", 1440, 3315, 1800);
    lblStateProvince = label(tab, "lblStateProvince", 3300, 3345, 1260);
    txtStateProvince = box(tab, "txtStateProvince", 4560, 3315, 1500);
    lblCountry = label(tab, "lblCountry", 120, 3705, 1260);
    txtCountry = box(tab, "txtCountry", 1440, 3675, 1800);
    lblPostalCode = label(tab, "lblPostalCode", 3300, 3705, 1260);
    // The loader fills this box from the record's AddressLine2, not from a column named after the
    // postal code.
    txtPostalCode = box(tab, "txtPostalCode", 4560, 3675, 1500);
    lblPhoneHome = label(tab, "lblPhoneHome", 120, 4065, 1260);
    txtPhoneHome = box(tab, "txtPhoneHome", 1440, 4035, 1800, 20);
    lblPhoneWork = label(tab, "lblPhoneWork", 3300, 4065, 1260);
    txtPhoneWork = box(tab, "txtPhoneWork", 4560, 4035, 1500, 20);
    lblEMail = label(tab, "lblEMail", 120, 4425, 1260);
    txtEMail = box(tab, "txtEMail", 1440, 4395, 4620, 75);
    lblHourlyRate = label(tab, "lblHourlyRate", 6240, 2985, 1860, 285);
    // SaveModification compares this text with the stored rate written to two decimals. If the two
    // match, the stored rate is kept, so code that merely reformats the text can make an untouched
    // rate count as a typed one.
    txtHourlyRate = box(tab, "txtHourlyRate", 8160, 2955, 1020);
    lblComment = label(tab, "lblComment", 6240, 3345, 2940);
    txtComment = placedControl<QPlainTextEdit>(tab, "txtComment", 6240, 3585, 2940, 1125);
    txtComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // QPlainTextEdit has no maximum length of its own as QLineEdit has, so the limit is attached
    // separately.
    LimitPlainTextLength(txtComment, schema::kTextSize);
}

void frmEmployees::BuildScheduleTab(QWidget* tab) {
    lblInstructionsSchedule = label(tab, "lblInstructionsSchedule", 120, 60, 9060, 900);
    lblFirstHalf = label(tab, "lblFirstHalf", 120, 1260, 1860, 960);
    lblSecondHalf = label(tab, "lblSecondHalf", 120, 2310, 1860, 960);
    lblDailyTotals = label(tab, "lblDailyTotals", 120, 3360, 1860, 660);
    for (int day = 0; day < 7; ++day) {
        // Seven day columns of 990, 1020 apart: day 0 starts at 2040 and day 6 at 8160, ending at
        // 9150.
        const int x = 2040 + day * 1020;
        lblWeekday[size_t(day)] = label(tab, indexed("lblWeekday", day), x, 1020, 990);
        lblWeekday[size_t(day)]->setAlignment(Qt::AlignHCenter);
        for (int half = 0; half < 2; ++half) {
            const int top = 1260 + half * 1050;
            // The time captions of both halves share one array, two entries to a day: day 3 has 6
            // for the first half and 7 for the second. The combos are kept otherwise, in a
            // separate array for each half, indexed by day alone.
            const int index = 2 * day + half;
            lblStartTime[size_t(index)] = label(tab, indexed("lblStartTime", index), x, top, 990, 210);
            lblEndTime[size_t(index)] = label(tab, indexed("lblEndTime", index), x, top + 510, 990, 210);
            for (QLabel* l : {lblStartTime[size_t(index)], lblEndTime[size_t(index)]})
                setDesignFont(l, 6.75, true, false, QStringLiteral("Small Fonts"));
            // References to the member arrays, so the assignments below fill the window's own
            // combos. A copy would leave the members unset.
            Week& starts = half == 0 ? cboFirstHalfStartTime : cboSecondHalfStartTime;
            Week& ends = half == 0 ? cboFirstHalfEndTime : cboSecondHalfEndTime;
            starts[size_t(day)] = combo(tab, indexed(half == 0 ? "cboFirstHalfStartTime" : "cboSecondHalfStartTime", day),
                                        x, top + 210, 990);
            ends[size_t(day)] = combo(tab, indexed(half == 0 ? "cboFirstHalfEndTime" : "cboSecondHalfEndTime", day), x,
                                      top + 720, 990);
            starts[size_t(day)]->setEnabled(false);
            ends[size_t(day)]->setEnabled(false);
        }
        // Hours, separator and minutes share the day's column: 420 + 150 + 420 = 990.
        txtTotalHours[size_t(day)] = placedControl<QLineEdit>(tab, "", twipsRect(x, 3360, 420, 315));
        txtTotalHours[size_t(day)]->setObjectName(indexed("txtTotalHours", day));
        lblTimeSeparator[size_t(day)] = label(tab, indexed("lblTimeSeparator", day), x + 420, 3330, 150, 345);
        lblTimeSeparator[size_t(day)]->setText(QStringLiteral(":"));
        setDesignFont(lblTimeSeparator[size_t(day)], 12, true);
        txtTotalMinutes[size_t(day)] = placedControl<QLineEdit>(tab, "", twipsRect(x + 570, 3360, 420, 315));
        txtTotalMinutes[size_t(day)]->setObjectName(indexed("txtTotalMinutes", day));
        // TextBoxes does not list the daily totals, so the constructor's loop does not reach them
        // and they are disabled here.
        for (QLineEdit* b : {txtTotalHours[size_t(day)], txtTotalMinutes[size_t(day)]}) b->setEnabled(false);
    }
    chkIrregularHours = check(tab, "chkIrregularHours", 120, 4200, 9060);
    chkIrregularHours->setEnabled(false);
}

void frmEmployees::BuildSecurityTab(QWidget* tab) {
    lblInstructionsSecurity = label(tab, "lblInstructionsSecurity", 120, 60, 9060, 660);
    lblUserName = label(tab, "lblUserName", 120, 810, 1200);
    txtUserName = box(tab, "txtUserName", 1320, 780, 1800, 50);
    lblPassword = label(tab, "lblPassword", 3240, 810, 1080);
    // SaveModification treats any text in this box as a newly typed password. It must stay empty
    // unless the user types, so a row of filler characters for an existing password cannot be put
    // here.
    txtPassword = box(tab, "txtPassword", 4320, 780, 1500, 15);
    txtPassword->setEchoMode(QLineEdit::Password);
    chkApprovalAuthority = check(tab, "chkApprovalAuthority", 5940, 780, 3240, 315);
    lblApprovedBy_FirstLevel = label(tab, "lblApprovedBy_FirstLevel", 120, 1170, 4500);
    // Editable because ShowLoadedApprovers may have to write the name of a stored approver who is
    // not among the candidates in the list. The second level needs it for the same reason.
    cboApprovedBy_FirstLevel = combo(tab, QStringLiteral("cboApprovedBy_FirstLevel"), 120, 1410, 4080, true);
    cmdGetApprover1FromList = placedControl<QPushButton>(tab, "cmdGetApprover1FromList", 4230, 1410, 390, 315);
    lblApprovedBy_SecondLevel = label(tab, "lblApprovedBy_SecondLevel", 4740, 1170, 4440);
    cboApprovedBy_SecondLevel = combo(tab, QStringLiteral("cboApprovedBy_SecondLevel"), 4740, 1410, 4050, true);
    cmdGetApprover2FromList = placedControl<QPushButton>(tab, "cmdGetApprover2FromList", 8820, 1410, 390, 315);
    for (QPushButton* b : {cmdGetApprover1FromList, cmdGetApprover2FromList}) {
        b->setText(QStringLiteral("..."));
        b->setAutoDefault(false);
        b->setEnabled(false);
    }
    cboApprovedBy_FirstLevel->setEnabled(false);
    cboApprovedBy_SecondLevel->setEnabled(false);

    // The rights grid: three columns of rights, five rows of levels.
    const int columnLeft[3] = {3480, 5400, 7320};
    lblReadOnly = label(tab, "lblReadOnly", columnLeft[0], 1830, 1860, 720);
    lblCreateOnly = label(tab, "lblCreateOnly", columnLeft[1], 1830, 1860, 720);
    lblCreateModify = label(tab, "lblCreateModify", columnLeft[2], 1830, 1860, 720);
    for (QLabel* l : {lblReadOnly, lblCreateOnly, lblCreateModify}) l->setAlignment(Qt::AlignHCenter);
    // names and boxes run in parallel over the columns: entry c of both belongs under
    // columnLeft[c].
    struct Row {
        const char* title;
        QLabel** titleLabel;
        const char* names[3];
        QCheckBox** boxes[3];
    };
    // Two pairs of names differ: the column headed by lblCreateModify holds the boxes ending in
    // _Absolute, and the row titled by lblLevelEmployee holds those beginning with chkIndividual.
    const Row rows[5] = {
        {"lblLevelGlobal", &lblLevelGlobal, {"chkGlobal_ReadOnly", "chkGlobal_CreateOnly", "chkGlobal_Absolute"},
         {&chkGlobal_ReadOnly, &chkGlobal_CreateOnly, &chkGlobal_Absolute}},
        {"lblLevelOrganization", &lblLevelOrganization,
         {"chkOrganization_ReadOnly", "chkOrganization_CreateOnly", "chkOrganization_Absolute"},
         {&chkOrganization_ReadOnly, &chkOrganization_CreateOnly, &chkOrganization_Absolute}},
        {"lblLevelDepartment", &lblLevelDepartment,
         {"chkDepartment_ReadOnly", "chkDepartment_CreateOnly", "chkDepartment_Absolute"},
         {&chkDepartment_ReadOnly, &chkDepartment_CreateOnly, &chkDepartment_Absolute}},
        {"lblLevelGroup", &lblLevelGroup, {"chkGroup_ReadOnly", "chkGroup_CreateOnly", "chkGroup_Absolute"},
         {&chkGroup_ReadOnly, &chkGroup_CreateOnly, &chkGroup_Absolute}},
        {"lblLevelEmployee", &lblLevelEmployee,
         {"chkIndividual_ReadOnly", "chkIndividual_CreateOnly", "chkIndividual_Absolute"},
         {&chkIndividual_ReadOnly, &chkIndividual_CreateOnly, &chkIndividual_Absolute}},
    };
    // Rows and boxes packed so that the last box stays above the page's
    // bottom, which the tab row leaves 327 pixels high.
    for (int r = 0; r < 5; ++r) {
        // The rows start at 2610, 2925, 3240, 3555 and 3870. The last ends at 4155, just above the
        // first box below the grid at 4170.
        const int top = 2610 + r * 315;
        *rows[r].titleLabel = label(tab, rows[r].title, 120, top, 3300, 285);
        for (int c = 0; c < 3; ++c) {
            *rows[r].boxes[c] = check(tab, rows[r].names[c], columnLeft[c] + 810, top, 285);
            (*rows[r].boxes[c])->setEnabled(false);
        }
    }
    chkIndividual_ReadOnly->setChecked(true);  // everyone reads his own records
    chkViewHiddenCategories = check(tab, "chkViewHiddenCategories", 120, 4170, 9060, 240);
    chkViewComments = check(tab, "chkViewComments", 120, 4410, 9060, 240);
    // Ends at 4890 twips, which is 326 pixels at 15 twips to the pixel, one short of the page's
    // height. Another row below it would need the rows above packed tighter.
    chkGenerateReports = check(tab, "chkGenerateReports", 120, 4650, 9060, 240);
    for (QCheckBox* c : {chkApprovalAuthority, chkViewHiddenCategories, chkViewComments, chkGenerateReports})
        c->setEnabled(false);
}

void frmEmployees::BuildModulesTab(QWidget* tab) {
    // One module: its check box, its title and the description under the title. Only the
    // description's height differs between blocks.
    struct Block {
        const char *box, *title, *info;
        QCheckBox** check;
        QLabel **titleLabel, **infoLabel;
        int infoHeight;
    };
    const Block blocks[5] = {
        {"chkModuleDepartments", "lblModuleDepartments", "lblModuleDepartments_Info", &chkModuleDepartments,
         &lblModuleDepartments, &lblModuleDepartments_Info, 450},
        {"chkModuleGroups", "lblModuleGroups", "lblModuleGroups_Info", &chkModuleGroups, &lblModuleGroups,
         &lblModuleGroups_Info, 450},
        {"chkModuleEmployees", "lblModuleEmployees", "lblModuleEmployees_Info", &chkModuleEmployees,
         &lblModuleEmployees, &lblModuleEmployees_Info, 1110},
        {"chkModuleCategories", "lblModuleCategories", "lblModuleCategories_Info", &chkModuleCategories,
         &lblModuleCategories, &lblModuleCategories_Info, 450},
        {"chkModuleEntitlements", "lblModuleEntitlements", "lblModuleEntitlements_Info", &chkModuleEntitlements,
         &lblModuleEntitlements, &lblModuleEntitlements_Info, 450},
    };
    // Top of the current block, moved on by the title's 240, the description's height and a gap of
    // 90. The blocks start at 60, 840, 1620, 3060 and 3840; the third takes more room because its
    // description is 1110 high instead of 450.
    int top = 60;
    for (const Block& b : blocks) {
        *b.check = check(tab, b.box, 120, top + 240, 285);
        (*b.check)->setEnabled(false);
        *b.titleLabel = label(tab, b.title, 540, top, 8640);
        (*b.titleLabel)->setAlignment(Qt::AlignHCenter);
        setDesignFont(*b.titleLabel, 8.25, true);
        *b.infoLabel = label(tab, b.info, 540, top + 240, 8640, b.infoHeight);
        top += 240 + b.infoHeight + 90;
    }
}

// Gathers the check boxes of the schedule, security and modules pages, chkIrregularHours included.
// The list is written by hand, so a new box has to be added here to be handled with the others.
// The pointers are valid only once the pages are built.
std::vector<QCheckBox*> frmEmployees::ProfileCheckBoxes() const {
    return {chkApprovalAuthority,     chkGlobal_ReadOnly,         chkGlobal_CreateOnly,     chkGlobal_Absolute,
            chkOrganization_ReadOnly, chkOrganization_CreateOnly, chkOrganization_Absolute, chkDepartment_ReadOnly,
            chkDepartment_CreateOnly, chkDepartment_Absolute,     chkGroup_ReadOnly,        chkGroup_CreateOnly,
            chkGroup_Absolute,        chkIndividual_ReadOnly,     chkIndividual_CreateOnly, chkIndividual_Absolute,
            chkIrregularHours,        chkModuleDepartments,       chkModuleGroups,          chkModuleEmployees,
            chkModuleCategories,      chkModuleEntitlements,      chkViewHiddenCategories,  chkViewComments,
            chkGenerateReports};
}

// Returns plain widgets because txtComment is a QPlainTextEdit while the others are QLineEdits; a
// caller can enable or disable them alike but must cast to reach the text.
std::vector<QWidget*> frmEmployees::TextBoxes() const {
    return {txtName,     txtFirstName,  txtEmployeeID, txtAddressLine1, txtPostalCode, txtCity,     txtStateProvince,
            txtCountry,  txtPhoneHome,  txtPhoneWork,  txtEMail,        txtComment,    txtHourlyRate, txtUserName,
            txtPassword};
}
