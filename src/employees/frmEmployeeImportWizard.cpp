/*
 * Brings one employee from an import file into the database over five pages: an introduction, a
 * review of the personal values and work schedule, the choice of place, the matching of
 * categories, and the import itself. BuildPages creates the controls without captions, Form_Load
 * checks the user and shows page 1, and each ShowStep method fills in the texts of its page.
 * miStep holds the current page; Next and Previous change it first, and Next puts it back when a
 * page may not be left. The file, the lists and the grid are kept between pages, so moving back
 * and forth loads again only what a new choice has made stale. The connection opened by Form_Load
 * stays open until cmdCancel_Click closes it, after settling an import whose answer was lost.
 */
#include "employees/frmEmployeeImportWizard.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "employees/ImportWizardTexts.h"
#include "ui/KeyFilters.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/NumberLimit.h"
#include "ui/Prompter.h"
#include "ui/TextLength.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

using namespace modCommon;
namespace tx = importwizard;

namespace {

// The flag holds -1 for true, so a plain truth test would not be the same: a value of 1 does not
// count as English here.
bool ImportInEnglish() { return gblnEnglish == -1; }

QLabel* WizardLabel(QWidget* parent, const char* name, double points, bool bold, bool centred) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #000080;"));
    if (centred) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// A limit of 0 means that typing is not limited. A locked box still shows its value and lets it be
// selected, but takes no typing.
QLineEdit* ReviewBox(QWidget* parent, const char* name, bool locked, int limit) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(locked);
    // The file's values are shown whole (SetTextWhole); the limit is the typing's.
    if (limit > 0) LimitTypedLength(box, limit);
    return box;
}

// The category chooser over the grid takes a category only from its open
// list: a click on an entry or Enter on the highlighted one. On the closed
// chooser typed letters and arrows change nothing, Space, F4 and Alt+Down
// open the list, and the wheel goes to the grid; it closes when the focus
// leaves it.
class CategoryChooser : public QComboBox {
public:
    CategoryChooser(QWidget* parent, std::function<void()> focusLeft)
        : QComboBox(parent), focusLeft_(std::move(focusLeft)) {}

protected:
    // Only keys that reach the closed chooser come here. An accepted key stops at this point,
    // while an ignored one travels up through the grid's viewport to the wizard.
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key == Qt::Key_F4 || key == Qt::Key_Space ||
            (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
            showPopup();
            event->accept();
        } else if (key == Qt::Key_Escape || key == Qt::Key_Enter || key == Qt::Key_Return) {
            event->ignore();  // the wizard's: Escape closes the chooser
        } else {
            event->accept();  // typed letters, arrows and page keys
        }
    }
    // Text composed through an input method does not arrive as key presses, so it is swallowed
    // separately.
    void inputMethodEvent(QInputMethodEvent* event) override { event->accept(); }
    // Tab leaves for the next control, not the grid's next cell.
    bool focusNextPrevChild(bool next) override {
        QWidget* w = this;
        // Walks the focus chain in the wanted direction until it finds a control that is visible,
        // enabled and reachable by Tab. Coming round to the chooser itself means there is none,
        // and false leaves the key unhandled.
        do {
            w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        } while (w != this && !(w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)));
        if (w == this) return false;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // An ignored wheel event goes on to the parent, the grid's viewport, so the grid scrolls and
    // the chosen category stays as it is.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    void focusOutEvent(QFocusEvent* event) override {
        QComboBox::focusOutEvent(event);
        // Its own list opening, or another window coming up, is no leaving.
        if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason && focusLeft_)
            focusLeft_();
    }

private:
    // Called when the focus really leaves; it may be empty, which is checked before the call.
    std::function<void()> focusLeft_;
};

} // namespace

frmEmployeeImportWizard::frmEmployeeImportWizard(QWidget* parent)
    : QDialog(parent), DataWindow(QStringLiteral("frmEmployeeImportWizard")) {
    setObjectName(QStringLiteral("frmEmployeeImportWizard"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The selector names this dialog alone, so the white background does not spread to the boxes,
    // lists and buttons inside it.
    setStyleSheet(QStringLiteral("QDialog#frmEmployeeImportWizard { background: white; }"));
    BuildPages();
}

// Builds every page once, without captions, which the ShowStep methods set later by looking labels
// up by object name. A name changed here must therefore be changed there too. The arrays count
// from 0 while pages and object names count from 1: index 1 is fraStep2.
void frmEmployeeImportWizard::BuildPages() {
    auto* outer = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    outer->addWidget(pages, 1);
    static const char* const kImportDetailNames[5] = {"lblStep1_Details", "lblStep2_Details", "lblStep3_Details",
                                                      "lblStep4_Details", "lblStep5_Details"};
    std::array<QVBoxLayout*, 5> column{};
    std::array<QLabel*, 5> details{};
    std::array<QLabel*, 5> descriptions{};
    for (int i = 0; i < 5; ++i) {
        fraStep[size_t(i)] = new QWidget(pages);
        fraStep[size_t(i)]->setObjectName(QStringLiteral("fraStep%1").arg(i + 1));
        column[size_t(i)] = new QVBoxLayout(fraStep[size_t(i)]);
        lblTitle[size_t(i)] = WizardLabel(fraStep[size_t(i)], "lblTitle", 12, true, true);
        column[size_t(i)]->addWidget(lblTitle[size_t(i)]);
        // Only pages 2 to 4 have a description line; the entries of pages 1 and 5 stay null and
        // are not handed to a member.
        if (i >= 1 && i <= 3) {
            const QByteArray name = QStringLiteral("lblStep%1_Description").arg(i + 1).toLatin1();
            descriptions[size_t(i)] = WizardLabel(fraStep[size_t(i)], name.constData(), 9.75, true, true);
            column[size_t(i)]->addWidget(descriptions[size_t(i)]);
        }
        details[size_t(i)] = WizardLabel(fraStep[size_t(i)], kImportDetailNames[i], 9.75, false, false);
        column[size_t(i)]->addWidget(details[size_t(i)]);
        pages->addWidget(fraStep[size_t(i)]);
    }
    lblStep1_Details = details[0];
    lblStep2_Details = details[1];
    lblStep3_Details = details[2];
    lblStep4_Details = details[3];
    lblStep5_Details = details[4];
    lblStep2_Description = descriptions[1];
    lblStep3_Description = descriptions[2];
    lblStep4_Description = descriptions[3];
    column[0]->addStretch(1);

    // Page 2: five rows of boxes, then the schedule.
    QWidget* page2 = fraStep[1];
    auto* boxes = new QFrame(page2);
    boxes->setFrameShape(QFrame::Box);
    auto* grid = new QGridLayout(boxes);
    // The names and the two dates are locked and can only be read; the other boxes may be
    // corrected before the import. The last argument limits typing, for instance 35 characters for
    // txtID.
    txtFamilyName = ReviewBox(boxes, "txtFamilyName", true, 0);
    txtFirstName = ReviewBox(boxes, "txtFirstName", true, 0);
    txtID = ReviewBox(boxes, "txtID", false, 35);
    txtAddressLine1 = ReviewBox(boxes, "txtAddressLine1", false, 100);
    txtCity = ReviewBox(boxes, "txtCity", false, 100);
    txtStateProvince = ReviewBox(boxes, "txtStateProvince", false, 0);
    txtCountry = ReviewBox(boxes, "txtCountry", false, 0);
    txtPostalCode = ReviewBox(boxes, "txtPostalCode", false, 0);
    txtHourlyRate = ReviewBox(boxes, "txtHourlyRate", false, 0);
    txtPhoneHome = ReviewBox(boxes, "txtPhoneHome", false, 0);
    txtPhoneWork = ReviewBox(boxes, "txtPhoneWork", false, 0);
    txtDateOfBirth = ReviewBox(boxes, "txtDateOfBirth", true, 0);
    txtDateOfHire = ReviewBox(boxes, "txtDateOfHire", true, 0);
    txtEMail = ReviewBox(boxes, "txtEMail", false, 75);
    // The filters act on what is typed; the rate is looked at again by RateAccepted when the user
    // leaves page 2.
    InstallKeyFilter(txtEMail, KeyFilter::EMail);
    InstallKeyFilter(txtPhoneHome, KeyFilter::Phone);
    InstallKeyFilter(txtPhoneWork, KeyFilter::Phone);
    // The rate box of the employee window: what it takes is what a cost can hold.
    InstallKeyFilter(txtHourlyRate, KeyFilter::Decimal);
    ui::InstallNumberLimit(txtHourlyRate, numbertext::kMostHourlyRate, numbertext::kWithDecimalPoint);
    struct Cell {
        const char* label;
        QLineEdit* box;
    };
    const std::vector<std::vector<Cell>> rows = {
        {{"lblFamilyName", txtFamilyName}, {"lblFirstName", txtFirstName}, {"lblID", txtID}},
        {{"lblAddress", txtAddressLine1}, {"lblCity", txtCity}},
        {{"lblStateProvince", txtStateProvince}, {"lblCountry", txtCountry}, {"lblPostalCode", txtPostalCode}},
        {{"lblHourlyRate", txtHourlyRate}, {"lblPhoneHome", txtPhoneHome}, {"lblPhoneWork", txtPhoneWork}},
        {{"lblDateOfBirth", txtDateOfBirth}, {"lblDateOfHire", txtDateOfHire}, {"lblEMail", txtEMail}},
    };
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c) {
            const Cell& cell = rows[size_t(r)][size_t(c)];
            auto* caption = new QLabel(boxes);
            caption->setObjectName(QLatin1String(cell.label));
            // Two-box rows: the second box spans the rest.
            const int span = (rows[size_t(r)].size() == 2 && c == 1) ? 3 : 1;
            // Each row of boxes takes two grid rows, the caption above its box. For r = 3, the
            // rate and phones, the captions are in grid row 6 and the boxes in row 7.
            grid->addWidget(caption, r * 2, c, 1, span);
            grid->addWidget(cell.box, r * 2 + 1, c, 1, span);
        }
    }
    column[1]->addWidget(boxes);
    auto* schedule = new QFrame(page2);
    schedule->setFrameShape(QFrame::Box);
    auto* times = new QGridLayout(schedule);
    lblWorkSchedule = new QLabel(schedule);
    lblWorkSchedule->setObjectName(QStringLiteral("lblWorkSchedule"));
    lblWorkSchedule->setAlignment(Qt::AlignCenter);
    lblWorkSchedule->setWordWrap(true);
    times->addWidget(lblWorkSchedule, 0, 0, 1, 8);
    static const char* const kImportDayNames[7] = {"lblSunday",   "lblMonday", "lblTuesday", "lblWednesday",
                                                   "lblThursday", "lblFriday", "lblSaturday"};
    for (int d = 0; d < 7; ++d) {
        auto* day = new QLabel(schedule);
        day->setObjectName(QLatin1String(kImportDayNames[d]));
        day->setAlignment(Qt::AlignCenter);
        QFont f = day->font();
        f.setBold(true);
        day->setFont(f);
        times->addWidget(day, 1, d + 1);
    }
    static const char* const kImportRowCaptions[5] = {"lblStartTime_FirstHalf", "lblEndTime_FirstHalf",
                                                      "lblStartTime_SecondHalf", "lblEndTime_SecondHalf",
                                                      "lblDailyTotals"};
    // Pointers to the member arrays, so that one loop can fill all five. The order must match
    // kImportRowCaptions and kImportCellNames, or times would appear beside the wrong caption.
    std::array<std::array<QLabel*, 7>*, 5> cells{&lblFirstHalf_Start, &lblFirstHalf_End, &lblSecondHalf_Start,
                                                 &lblSecondHalf_End, &lblDailyTotal};
    static const char* const kImportCellNames[5] = {"lblFirstHalf_Start", "lblFirstHalf_End", "lblSecondHalf_Start",
                                                    "lblSecondHalf_End", "lblDailyTotal"};
    for (int r = 0; r < 5; ++r) {
        auto* caption = new QLabel(schedule);
        caption->setObjectName(QLatin1String(kImportRowCaptions[r]));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        times->addWidget(caption, r + 2, 0);
        for (int d = 0; d < 7; ++d) {
            auto* cell = new QLabel(schedule);
            // The name ends in the day, counted from 0 for Sunday. For r = 4 and d = 6 it is
            // lblDailyTotal_6, placed in row 6 and column 7, since two heading rows and the
            // caption column come first.
            cell->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(kImportCellNames[r])).arg(d));
            cell->setFrameShape(QFrame::Box);
            cell->setAlignment(Qt::AlignCenter);
            cell->setMinimumWidth(48);
            (*cells[size_t(r)])[size_t(d)] = cell;
            times->addWidget(cell, r + 2, d + 1);
        }
    }
    column[1]->addWidget(schedule);
    column[1]->addStretch(1);

    // Page 3: the three lists.
    auto* place = new QFrame(fraStep[2]);
    place->setFrameShape(QFrame::Box);
    auto* placeRow = new QHBoxLayout(place);
    auto list = [&](const char* name) {
        auto* l = new QListWidget(place);
        l->setObjectName(QLatin1String(name));
        // The lists start disabled and empty; the empty organisation list is also what tells
        // cmdNext_Click that they have not been loaded yet.
        l->setEnabled(false);
        placeRow->addWidget(l);
        return l;
    };
    lstOrganization = list("lstOrganization");
    lstDepartment = list("lstDepartment");
    lstGroup = list("lstGroup");
    column[2]->addWidget(place, 1);
    // itemClicked comes from the user's click alone, so filling a list or selecting an entry in
    // code does not set off these handlers.
    connect(lstOrganization, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstOrganization_Click(lstOrganization->row(item)); });
    connect(lstDepartment, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstDepartment_Click(lstDepartment->row(item)); });
    connect(lstGroup, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstGroup_Click(lstGroup->row(item)); });

    // Page 4: the grid and its chooser.
    flxCategories = new QTableWidget(fraStep[3]);
    flxCategories->setObjectName(QStringLiteral("flxCategories"));
    flxCategories->setColumnCount(6);
    // Cells cannot be typed into; a category is changed only through the chooser laid over the
    // grid.
    flxCategories->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flxCategories->setSelectionMode(QAbstractItemView::SingleSelection);
    flxCategories->verticalHeader()->setVisible(false);
    flxCategories->setMinimumHeight(160);
    column[3]->addWidget(flxCategories, 1);
    // As a child of the viewport the chooser shares the coordinates of the cells and is clipped to
    // the visible grid. Hiding it takes the focus away as well, so the test for hidden keeps
    // cboCategories_LostFocus from running a second time for a chooser already put away.
    cboCategories = new CategoryChooser(flxCategories->viewport(), [this] {
        if (!cboCategories->isHidden()) cboCategories_LostFocus();
    });
    cboCategories->setObjectName(QStringLiteral("cboCategories"));
    cboCategories->setEditable(false);
    cboCategories->hide();
    connect(flxCategories, &QTableWidget::cellClicked, this, [this](int row, int) { flxCategories_Click(row); });
    // activated reports only a choice made by the user, also when he picks the same entry again,
    // so setting the index in code does not count as a choice.
    connect(cboCategories, qOverload<int>(&QComboBox::activated), this, [this](int i) { cboCategories_Click(i); });
    // Scrolling moves the rows, so the chooser is put away rather than left over a cell it no
    // longer belongs to.
    connect(flxCategories->verticalScrollBar(), &QScrollBar::valueChanged, cboCategories, &QWidget::hide);
    column[4]->addStretch(1);

    // The three buttons, right-aligned under the pages.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdPrevious = new QPushButton(this);
    cmdPrevious->setObjectName(QStringLiteral("cmdPrevious"));
    cmdNext = new QPushButton(this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdPrevious, cmdNext, cmdCancel}) {
        // With no default button, Enter presses nothing in the dialog. The chooser passes Enter up
        // to the wizard, and a default button would turn that into a change of page or a cancel.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setEnabled(false);
        b->setMinimumWidth(130);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(cmdPrevious, &QPushButton::clicked, this, [this] { cmdPrevious_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    setMinimumWidth(820);
}

// Returns false when the user is refused; the connection is then already let go and the window
// must not be shown. The check comes before any text is set or page shown.
bool frmEmployeeImportWizard::Form_Load() {
    ConnectToDatabase();
    if (const auto refusal = employees::ImportRefused(datAbsence.database(), glUserID, giFiscalYear)) {
        DisconnectPassingOver(*this);
        // Marks the wizard as finished, so a later cmdCancel_Click does nothing and does not
        // disconnect again.
        closed_ = true;
        if (refused) refused(*refusal);
        return false;
    }
    const bool e = ImportInEnglish();
    setWindowTitle(tx::WindowCaption(e));
    cmdCancel->setText(tx::CancelCaption(e));
    cmdNext->setText(tx::NextCaption(e));
    cmdPrevious->setText(tx::PreviousCaption(e));
    miStep = 1;
    ShowStep_01();
    cmdCancel->setEnabled(true);
    cmdNext->setEnabled(true);
    cmdPrevious->setEnabled(false);
    SetGrid();
    return true;
}

// Takes the page number counted from 1, while the stack counts from 0: page 3 is index 2.
void frmEmployeeImportWizard::ShowPage(int page) {
    for (QLabel* title : lblTitle) title->setText(tx::PageTitle(ImportInEnglish()));
    pages->setCurrentIndex(page - 1);
}

// Read from the review boxes, which are locked, so the later pages name the employee just as page
// 2 showed him.
QString frmEmployeeImportWizard::EmployeeNames() const {
    return txtFirstName->text() + QLatin1Char(' ') + txtFamilyName->text();
}

void frmEmployeeImportWizard::ShowStep_01() {
    lblStep1_Details->setText(tx::Step1Details(ImportInEnglish()));
    ShowPage(1);
}

// Sets captions only and leaves the boxes alone, so corrections already typed survive a return
// from page 3.
void frmEmployeeImportWizard::ShowStep_02() {
    const bool e = ImportInEnglish();
    lblStep2_Description->setText(tx::Step2Description(e));
    lblStep2_Details->setText(tx::Step2Details(e));
    for (const char* name : {"lblFamilyName", "lblFirstName", "lblID", "lblAddress", "lblCity", "lblStateProvince",
                             "lblCountry", "lblPostalCode", "lblHourlyRate", "lblPhoneHome", "lblPhoneWork",
                             "lblDateOfBirth", "lblDateOfHire", "lblEMail", "lblStartTime_FirstHalf",
                             "lblEndTime_FirstHalf", "lblStartTime_SecondHalf", "lblEndTime_SecondHalf",
                             "lblDailyTotals"})
        if (auto* label = findChild<QLabel*>(QLatin1String(name))) label->setText(tx::ReviewCaption(name, e));
    const QStringList days = tx::DayCaptions(e);
    // These names must match kImportDayNames in BuildPages, because the label found is used
    // without a test. DayCaptions has to give seven texts, Sunday first.
    static const char* const kImportDayLabels[7] = {"lblSunday",   "lblMonday", "lblTuesday", "lblWednesday",
                                                    "lblThursday", "lblFriday", "lblSaturday"};
    for (int d = 0; d < 7; ++d)
        findChild<QLabel*>(QLatin1String(kImportDayLabels[d]))->setText(days[d]);
    lblWorkSchedule->setText(tx::WorkScheduleHeading(e));
    ShowPage(2);
}

void frmEmployeeImportWizard::ShowStep_03() {
    const bool e = ImportInEnglish();
    lblStep3_Description->setText(tx::Step3Description(e));
    lblStep3_Details->setText(tx::Step3Details(EmployeeNames(), e));
    ShowPage(3);
}

void frmEmployeeImportWizard::ShowStep_04() {
    const bool e = ImportInEnglish();
    lblStep4_Description->setText(tx::Step4Description(e));
    lblStep4_Details->setText(tx::Step4Details(EmployeeNames(), e));
    ShowPage(4);
}

void frmEmployeeImportWizard::ShowStep_05() {
    lblStep5_Details->setText(tx::Step5Details(EmployeeNames(), ImportInEnglish()));
    ShowPage(5);
}

// Moves one page on. The step is raised before the checks, so each way out that keeps the page
// must set it back: a refused rate on page 2 takes miStep from 2 to 3 and back to 2, with the page
// unchanged.
void frmEmployeeImportWizard::cmdNext_Click() {
    // An open chooser is settled first, so that it does not stay over the grid while the page
    // changes.
    if (!cboCategories->isHidden()) cboCategories_LostFocus();
    ++miStep;
    switch (miStep) {
    case 2:
        // The file is asked for only once; after going back to page 1, Next returns to the values
        // already read.
        if (msImportFile.isEmpty()) GetImportFile();
        if (mblnCancel) {
            // The flag is used up here. Left set, it would keep the user on page 1 even after he
            // had chosen a file.
            mblnCancel = false;
            miStep = 1;
            return;
        }
        cmdPrevious->setEnabled(true);
        ShowStep_02();
        break;
    case 3:
        if (!RateAccepted()) {
            miStep = 2;
            return;
        }
        // The lists are loaded on the first arrival only, so a place already chosen is still there
        // after going back. When loading fails, page 2 stays and the next press tries again.
        if (lstOrganization->count() == 0 && !LoadListBoxes()) {
            miStep = 2;
            return;
        }
        // Next waits for an organisation, on every arrival.
        cmdNext->setEnabled(miOrganizationID > 0);
        ShowStep_03();
        break;
    case 4:
        if (!mblnGridLoaded) {
            if (!LoadCategories()) {
                miStep = 3;
                return;
            }
            // The first arrival fills the grid. A later one leaves it as it is unless the
            // department has changed, so matches made by hand are not lost by looking back at an
            // earlier page.
            LoadGrid();
        } else if (mlGridDepartment != mlDepartmentID) {
            // Another place: its categories, keeping the manual matches still offered.
            if (!LoadCategories()) {
                miStep = 3;
                return;
            }
            mMatch = employees::RebuildMatch(mMatch, mImport->entitlements, ImportInEnglish(), mLocal);
            // Noted only after the categories could be read. If the grid was made for department
            // 12 and reading those of 15 fails, it still says 12, and the next press tries again.
            mlGridDepartment = mlDepartmentID;
            FillGridRows();
        }
        ShowStep_04();
        break;
    case 5:
        ShowStep_05();
        cmdNext->setText(tx::ImportCaption(ImportInEnglish()));
        break;
    default:
        // Next on page 5 raises the step to 6, which has no page. It is set back before the import
        // starts, so an import that does not go through leaves the user on page 5 with the button
        // ready for another try.
        miStep = 5;
        ImportEmployee();
        // The import may already have closed the wizard by itself, hence the test of closed_.
        if (mblnCloseWizard && !closed_) cmdCancel_Click();
        break;
    }
}

// Moves one page back and checks nothing, since no page needs to be complete to be left this way.
// Previous is disabled on page 1, so the step does not fall below 1.
void frmEmployeeImportWizard::cmdPrevious_Click() {
    if (!cboCategories->isHidden()) cboCategories_LostFocus();
    --miStep;
    // Page 3 may have switched Next off while no organisation was chosen; the other pages need it
    // on, and case 3 below applies the condition again.
    cmdNext->setEnabled(true);
    if (miStep == 1) cmdPrevious->setEnabled(false);
    switch (miStep) {
    case 1: ShowStep_01(); break;
    case 2: ShowStep_02(); break;
    case 3:
        cmdNext->setEnabled(miOrganizationID > 0);
        ShowStep_03();
        break;
    case 4:
        ShowStep_04();
        // Page 5 had given this button the import caption, so it gets its usual one back.
        cmdNext->setText(tx::NextCaption(ImportInEnglish()));
        break;
    default: break;
    }
}

// Ends the wizard, whether called by the button, after an import or by ShowImportWizard once the
// window is gone; closed_ makes a repeated call harmless. The kept import has to be settled first,
// because that needs both mPending and the open connection, which the steps below clear and close.
void frmEmployeeImportWizard::cmdCancel_Click() {
    if (closed_) return;
    // An import kept after a lost answer ends as an import does before the
    // wizard lets it go (Imported closes the wizard).
    if (ui::SettleBeforeForgetting<employees::ImportSave>(
            mPending, [this] { return datAbsence.database(); }, ImportInEnglish(),
            [this](const employees::ImportSave& done, const QString& note) { Imported(done, note); }))
        return;
    closed_ = true;
    ResetVariables();
    DisconnectPassingOver(*this);
    // The base version is called because the wizard's own reject only puts the chooser away.
    QDialog::reject();
}

// QDialog also sends a close request from the system here. As the window then stays visible, the
// request is refused and the values entered are kept.
void frmEmployeeImportWizard::reject() {
    // Escape closes only the chooser; the window has no close button.
    if (!cboCategories->isHidden()) cboCategories_LostFocus();
}

void frmEmployeeImportWizard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (!cboCategories->isHidden()) cboCategories_LostFocus();
        // Accepted here so that QDialog does not see Escape and take it as a wish to close the
        // dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Empties the working values but leaves the controls and miStep alone. Clearing mPending forgets
// an import whose outcome is still unknown, so this may run only after it has been settled.
void frmEmployeeImportWizard::ResetVariables() {
    msImportFile.clear();
    mblnCancel = false;
    mImport.reset();
    miOrganizationID = 0;
    mlDepartmentID = 0;
    mlGroupID = 0;
    mLocal = {};
    mMatch.clear();
    mblnGridLoaded = false;
    mlGridDepartment = 0;
    // Rows count from 0, so -1 stands for no row.
    miChooserRow = -1;
    mlNewEmployee = 0;
    mPending.Clear();
    mblnCloseWizard = false;
}

namespace employees {

void ShowImportWizard(QWidget* parent, std::function<void(bool notAdministrator)> refused) {
    frmEmployeeImportWizard wizard(parent);
    // Must be set before Form_Load, which is where a refusal is reported.
    wizard.refused = std::move(refused);
    if (!wizard.Form_Load()) return;
    ui::prompter().showModal(wizard);
    // However it closed, its values are emptied and its connection closed.
    wizard.cmdCancel_Click();
}

} // namespace employees
