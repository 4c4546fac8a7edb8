/*
 * Runs the dialog in which attendance records are created, submitted or modified for one employee
 * over the selected dates. Open builds it, loads its texts and lists, lets Form_Activate choose
 * the employee and category, and shows it only if no load closed it. The handlers for times, half
 * days and typed hours feed one shared value, span_, and RecalculateTotalTime turns it into the
 * total. The chosen employee, category and mode are globals, so the order in which handlers set
 * and read them matters. While mblnIgnoreEvents is set, most handlers return at once, which lets
 * code fill controls without setting off further choices.
 */
#include "attendance/frmAttendance.h"

#include "attendance/AttendanceWriter.h"
#include "attendance/HoursText.h"
#include "attendance/RequestMail.h"
#include "attendance/WhoList.h"
#include "core/Environment.h"
#include "core/Logs.h"
#include "core/WholeRecord.h"
#include "core/NumberText.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/TextLength.h"
#include "ui/ErrorGuard.h"
#include "ui/MessageBox.h"
#include "ui/NumberLimit.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace modCommon;
using namespace attendance;

namespace {

const QString kAttendanceCrLf = QStringLiteral("\r\n");
const QString kAttendanceWindow = QStringLiteral("frmAttendance");

// The flag counts as set only at -1, like the gbln mode flags tested below; a plain truth test
// would also accept other values.
bool AttendanceInEnglish() { return gblnEnglish == -1; }

// Sets the guard for the length of a scope, so every path clears it.
class Ignoring {
public:
    explicit Ignoring(bool& flag) : flag_(flag) { flag_ = true; }
    // The flag goes to false, not back to its earlier value. When an inner guard ends, an outer
    // one on the same flag stops working too, so whatever must stay silent has to come before a
    // call that sets its own guard.
    ~Ignoring() { flag_ = false; }

private:
    bool& flag_;
};

} // namespace

// One instance serves every dialog of this class and outlives each of them, so the employee's
// name, the first approver and the conflict setting stay as last written until another choice
// overwrites them.
frmAttendance::Members& frmAttendance::members() {
    static Members m;
    return m;
}

// Only builds and wires the controls; texts and data come later from Form_Load and Form_Activate.
// The connections to the click handlers stand at the end because those handlers touch controls on
// both tabs, which must exist by then.
frmAttendance::frmAttendance(const AttendanceOpener& opener, QWidget* parent)
    : QDialog(parent), DataWindow(kAttendanceWindow), opener_(opener) {
    setObjectName(kAttendanceWindow);
    // CustomizeWindowHint drops the default title bar buttons, so the bar shows a title but offers
    // no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(7800, 7560));
    sstAttendance = placedControl<QTabWidget>(this, "sstAttendance", 120, 120, 7560, 6720);
    auto* general = new QWidget;
    auto* additional = new QWidget;
    sstAttendance->addTab(general, QString());
    sstAttendance->addTab(additional, QString());

    auto heading = [](QWidget* tab, const char* name, int left, int top, int width) {
        auto* l = placedControl<QLabel>(tab, name, left, top, width, 360);
        setDesignFont(l, 12, true, true);
        return l;
    };
    auto label = [](QWidget* tab, const char* name, int left, int top, int width, int height = 300) {
        auto* l = placedControl<QLabel>(tab, name, left, top, width, height);
        l->setWordWrap(true);
        return l;
    };
    lblWho = heading(general, "lblWho", 120, 60, 3000);
    lstWho = placedControl<QListWidget>(general, "lstWho", 120, 420, 7200, 1500);
    lblWhen = heading(general, "lblWhen", 120, 1980, 2400);
    txtWhen = placedControl<QPlainTextEdit>(general, "txtWhen", 120, 2340, 2700, 1980);
    txtWhen->setReadOnly(true);
    chkWholeDay = placedControl<QCheckBox>(general, "chkWholeDay", 3000, 1980, 4320, 300);
    chkFirstHalf = placedControl<QCheckBox>(general, "chkFirstHalf", 3000, 2310, 4320, 300);
    chkSecondHalf = placedControl<QCheckBox>(general, "chkSecondHalf", 3000, 2640, 4320, 300);
    // The three boxes stay disabled until LoadEmployeeInfo has the employee's schedule and can
    // tell which halves the selected dates allow.
    for (QCheckBox* c : {chkWholeDay, chkFirstHalf, chkSecondHalf}) c->setEnabled(false);
    lblStartTime = label(general, "lblStartTime", 3000, 3000, 2040);
    cboStartTime = placedControl<QComboBox>(general, "cboStartTime", 5100, 2970, 1200, 315);
    lblEndTime = label(general, "lblEndTime", 3000, 3360, 2040);
    cboEndTime = placedControl<QComboBox>(general, "cboEndTime", 5100, 3330, 1200, 315);
    lblDurationInHours = label(general, "lblDurationInHours", 3000, 3720, 3600, 300);
    txtDurationInHours = placedControl<QLineEdit>(general, "txtDurationInHours", 6660, 3690, 600, 315);
    lblDurationInMinutes = label(general, "lblDurationInMinutes", 3000, 4080, 3600, 300);
    txtDurationInMinutes = placedControl<QLineEdit>(general, "txtDurationInMinutes", 6660, 4050, 600, 315);
    lblWhy = heading(general, "lblWhy", 120, 4500, 3000);
    cboCategories = placedControl<QComboBox>(general, "cboCategories", 120, 4920, 7200, 315);

    lblTimeMultiplicator = heading(additional, "lblTimeMultiplicator", 120, 60, 3000);
    lstMultiplicator = placedControl<QListWidget>(additional, "lstMultiplicator", 120, 420, 1500, 2400);
    lblTotalTime = label(additional, "lblTotalTime", 1800, 420, 3900, 300);
    txtTotalTime = placedControl<QLineEdit>(additional, "txtTotalTime", 5760, 390, 1200, 315);
    // The total is a result and is never typed: RecalculateTotalTime writes it.
    txtTotalTime->setEnabled(false);
    lblHourlyRate = label(additional, "lblHourlyRate", 1800, 840, 3900, 300);
    txtHourlyRate = placedControl<QLineEdit>(additional, "txtHourlyRate", 5760, 810, 1200, 315);
    txtHourlyRate->setAlignment(Qt::AlignRight);
    chkJustified = placedControl<QCheckBox>(additional, "chkJustified", 1800, 1260, 5400, 300);
    chkJustified->setChecked(true);
    lblComment = heading(additional, "lblComment", 120, 2940, 3000);
    txtComment = placedControl<QPlainTextEdit>(additional, "txtComment", 120, 3300, 7200, 2400);

    cmdAddOrUpdate = placedControl<QPushButton>(this, "cmdAddOrUpdate", 120, 6960, 4200, 420);
    cmdQuit = placedControl<QPushButton>(this, "cmdQuit", 5880, 6960, 1800, 420);

    for (QComboBox* box : {cboStartTime, cboEndTime, cboCategories}) {
        box->setEditable(true);
        // NoInsert keeps Enter from adding typed text to the list, whose rows must stay those
        // loaded.
        box->setInsertPolicy(QComboBox::NoInsert);
        // The filter sits on the inner line edit, because that is the object eventFilter compares
        // with. When focus enters, the filter keeps the box's text in msComboText, and the handler
        // below writes that text back over anything typed.
        box->lineEdit()->installEventFilter(this);
        // Only a choice from the list counts: typing is put back at once.
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box] {
            if (mblnIgnoreEvents) return;
            Ignoring guard(mblnIgnoreEvents);
            box->setEditText(msComboText);
        });
    }
    for (QLineEdit* box : {txtDurationInHours, txtDurationInMinutes}) {
        // Two digits still allow 99, so the real limits are checked in txtDuration_LostFocus.
        // textEdited is sent for typing only, so the setText calls in ShowSpan do not reach
        // txtDuration_Change.
        box->setMaxLength(2);
        InstallKeyFilter(box, KeyFilter::Digits);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, &frmAttendance::txtDuration_Change);
    }
    InstallKeyFilter(txtHourlyRate, KeyFilter::Decimal);
    ui::InstallNumberLimit(txtHourlyRate, numbertext::kMostHourlyRate, numbertext::kWithDecimalPoint);
    txtHourlyRate->installEventFilter(this);
    InstallKeyFilter(txtComment, KeyFilter::FreeText);
    LimitPlainTextLength(txtComment, 500);
    // Tab moves on, as on every other box of the dialog.
    txtComment->setTabChangesFocus(true);

    // currentRowChanged is also sent when code moves the row, and LoadRecords relies on this to
    // run the whole choice of an employee through setCurrentRow.
    connect(lstWho, &QListWidget::currentRowChanged, this, &frmAttendance::lstWho_Click);
    // A click on the employee already chosen changes no row, yet chooses him again.
    lstWho->viewport()->installEventFilter(this);
    // whoRowAtPress_ is the row that was current before the press took effect. With row 2 current,
    // a click on row 5 has already run lstWho_Click through currentRowChanged, and 5 differs from
    // 2, so it does not run twice; a click on row 2 changes no row and is handled here.
    connect(lstWho, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (lstWho->row(item) == whoRowAtPress_) lstWho_Click();
    });
    // activated comes only from the user, even when he picks the same line again, and clicked is
    // likewise not sent by setChecked. Code that sets these controls must therefore call the
    // handler itself, as LoadCategories does.
    connect(cboCategories, qOverload<int>(&QComboBox::activated), this, &frmAttendance::cboCategories_Click);
    connect(cboStartTime, qOverload<int>(&QComboBox::activated), this, &frmAttendance::cboStartTime_Click);
    connect(cboEndTime, qOverload<int>(&QComboBox::activated), this, &frmAttendance::cboEndTime_Click);
    connect(chkFirstHalf, &QCheckBox::clicked, this, [this] { chkHalf_Click(false); });
    connect(chkSecondHalf, &QCheckBox::clicked, this, [this] { chkHalf_Click(true); });
    connect(chkWholeDay, &QCheckBox::clicked, this, &frmAttendance::chkWholeDay_Click);
    connect(lstMultiplicator, &QListWidget::currentRowChanged, this, &frmAttendance::lstMultiplicator_Click);
    connect(cmdAddOrUpdate, &QPushButton::clicked, this, &frmAttendance::cmdAddOrUpdate_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmAttendance::cmdQuit_Click);
}

// Create wins over Submit, and Modify is what remains when neither flag is set. gblnModifyMode is
// not consulted here; Form_Activate tests it separately.
DialogMode frmAttendance::Mode() const {
    if (gblnCreateMode == -1) return DialogMode::Create;
    if (gblnSubmitMode == -1) return DialogMode::Submit;
    return DialogMode::Modify;
}

// Connects again when the handle was never set or has been closed, so callers should ask here for
// each read instead of keeping a handle of their own.
dao::Database frmAttendance::Db() {
    if (!gdbDatabase.isSet() || !gdbDatabase.isOpen()) ConnectToDatabase();
    return gdbDatabase;
}

// The first 0 ends the list even if more entries follow: 45000, 45001, 0, 45003 gives two dates.
// The result can be empty, which callers have to allow for.
std::vector<qint32> frmAttendance::Dates() const {
    std::vector<qint32> dates;
    for (size_t i = 0; i < glSelectedDates.size() && glSelectedDates[i] != 0; ++i) dates.push_back(glSelectedDates[i]);
    return dates;
}

void frmAttendance::Open(const AttendanceOpener& opener, QWidget* parent) {
    frmAttendance dialog(opener, parent);
    // Form_Load has to come first: it sets the multiplicator to 1, and the choice of the employee
    // in Form_Activate carries that value over. In the reverse order it would overwrite what a
    // record being modified had brought in.
    dialog.Form_Load();
    dialog.Form_Activate();
    // A failed load closes the dialog before it is shown.
    if (dialog.closed_) return;
    ui::prompter().showModal(dialog);
}

void frmAttendance::Form_Load() {
    LoadCaptions();
    LoadComboBoxes();
    QStringList lines;
    for (qint32 day : Dates()) {
        QString text = DayText(day, AttendanceInEnglish());
        // replace changes text in place, widening each space to three, and the result becomes one
        // line of the read-only box for each selected date.
        lines << text.replace(QLatin1Char(' '), QStringLiteral("   "));
    }
    txtWhen->setPlainText(lines.join(kAttendanceCrLf));
}

void frmAttendance::LoadCaptions() {
    setWindowTitle(Tr("Attendance records", "Mise à jour des absences"));
    lblWho->setText(Tr("Who?", "Qui?"));
    lblWhen->setText(Tr("When?", "Quand?"));
    lblWhy->setText(Tr("Why?", "Pourquoi?"));
    lblStartTime->setText(Tr("Start time:", "Heure de début:"));
    lblEndTime->setText(Tr("End time:", "Heure de fin:"));
    lblDurationInHours->setText(Tr("Attendance record duration (hours)", "Durée de l'enregistrement (heures)"));
    lblDurationInMinutes->setText(Tr("Attendance record duration (minutes)", "Durée de l'enregistrement (minutes)"));
    lblTimeMultiplicator->setText(Tr("Multiplicator", "Multiplicateur"));
    lblTotalTime->setText(Tr("Total duration of the attendance record:", "Durée totale des enregistrements:"));
    lblComment->setText(Tr("Comment:", "Commentaire:"));
    lblHourlyRate->setText(Tr("Hourly rate:", "Taux horaire:"));
    chkWholeDay->setText(Tr("Whole day", "Toute la journée"));
    chkFirstHalf->setText(Tr("First half of the day", "Première moitié de la journée"));
    chkSecondHalf->setText(Tr("Second half of the day", "Seconde moitié de la journée"));
    chkJustified->setText(Tr("This absence is justified", "Cette absence est justifiée"));
    cmdQuit->setText(Tr("Close", "Sortir"));
    switch (Mode()) {
    case DialogMode::Create:
        cmdAddOrUpdate->setText(Tr("Add new attendance record(s)", "Ajouter nouveaux enregistrements"));
        break;
    case DialogMode::Submit:
        cmdAddOrUpdate->setText(Tr("Submit new attendance record(s)", "Soumettre nouveaux enregistrements"));
        break;
    case DialogMode::Modify:
        cmdAddOrUpdate->setText(Tr("Record modifications", "Enregistrer modifications"));
        // An existing record keeps its employee, so the list cannot be used to choose another one
        // while modifying.
        lstWho->setEnabled(false);
        break;
    }
    sstAttendance->setTabText(0, Tr("General information", "Information générale"));
    sstAttendance->setTabText(1, Tr("Additional information", "Information additionnelle"));
    // The rate is for users who may see the employee register.
    lblHourlyRate->setVisible(giAccessToEmployeesModule == 1);
    txtHourlyRate->setVisible(giAccessToEmployeesModule == 1);
}

void frmAttendance::LoadComboBoxes() {
    {
        Ignoring guard(mblnIgnoreEvents);
        for (const QString& t : ListTimes()) {
            cboStartTime->addItem(t);
            cboEndTime->addItem(t);
        }
        // Adding items to an empty combo box makes Qt select the first one. The index is put back
        // to -1 so that both boxes start blank and no time appears chosen.
        for (QComboBox* box : {cboStartTime, cboEndTime}) {
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
    }
    // The rows must stand in the order of Multiplicators(), because lstMultiplicator_Click uses
    // the row number as its index.
    for (int i = 0; i < 18; ++i) lstMultiplicator->addItem(MultiplicatorText(i));
    // The guard above has ended, so this also runs lstMultiplicator_Click and computes a first
    // total from the still empty span.
    lstMultiplicator->setCurrentRow(0);
    span_.multiplicator = 1.0f;
}

// Written so that it can run more than once: the lists are read only while the employee list is
// empty, saved records close the dialog, and the first choice of employee and record is made a
// single time.
void frmAttendance::Form_Activate() {
    if (lstWho->count() == 0) {
        LoadRecords();
        LoadCategories();
    }
    if (mblnRecordsSaved) {
        ResetVariables();
        cmdQuit_Click();
        return;
    }
    // A later activation must not read the record again, since that would replace what the user
    // has entered meanwhile. The flag is set only at the end, so an activation that returned early
    // does not count as the first.
    if (!mblnActivated) {
        // The record's employee whatever the Who? list holds: the list
        // follows the create rights, and a user may modify the records of
        // employees he may not create records for. Otherwise the calendar's
        // employee only when the list offers him: the user may lack the
        // right to create his records.
        const bool modifying = gblnModifyMode == -1;
        if (glEmployee > 0 && (modifying || (categoryLoaded_ == false && WhoListOffers(glEmployee))))
            LoadEmployeeInfo();
        // The record not read is not modified: the dialog closes (told).
        if (modifying && !closed_ && !ReloadRecord()) {
            cmdQuit_Click();
            return;
        }
    }
    // Comes after the choice above, which works on a disabled list as well; from here on only the
    // user's own clicks are shut out.
    if (gblnLockEmployee == -1) lstWho->setEnabled(false);
    mblnActivated = true;
}

// Looks for the id that LoadRecords stored with each line, so it gives a useful answer only after
// the list was filled.
bool frmAttendance::WhoListOffers(qint32 employee) const {
    for (int i = 0; i < lstWho->count(); ++i)
        if (lstWho->item(i)->data(Qt::UserRole).toInt() == employee) return true;
    return false;
}

void frmAttendance::LoadRecords() {
    lstWho->clear();
    std::vector<WhoEntry> entries;
    // A list held or not reached is told; like an empty one, it saves nothing.
    ReadOrTell([&] { entries = WhoListFor(Db(), Mode(), AttendanceInEnglish()); });
    if (entries.empty()) {
        cmdAddOrUpdate->setEnabled(false);
        return;
    }
    const bool leftOut = std::none_of(entries.begin(), entries.end(), [](const WhoEntry& e) { return e.id == glEmployee; });
    // Only the user's own id is dropped when the list leaves him out. Another employee's id stays,
    // so that Form_Activate can still load the employee of a record being modified.
    if (leftOut && glEmployee == glUserID) glEmployee = 0;
    int selected = -1;
    {
        Ignoring guard(mblnIgnoreEvents);
        for (size_t i = 0; i < entries.size(); ++i) {
            // The list owns the item and appends it. As the list was cleared above, the row number
            // equals i, which is what lets selected serve as a row later.
            auto* item = new QListWidgetItem(entries[i].text, lstWho);
            item->setData(Qt::UserRole, entries[i].id);
            // The display name is kept beside the id because messages and the calendar need the
            // name alone, while the line shows entries[i].text.
            item->setData(Qt::UserRole + 1, entries[i].displayName);
            if (glEmployee > 0 && entries[i].id == glEmployee && selected < 0) selected = int(i);
        }
    }
    if (selected >= 0) {
        // Must stand outside the guard's scope: with the flag still set, lstWho_Click would return
        // at once and the employee would never be loaded.
        lstWho->setCurrentRow(selected);  // runs the choice of the employee
        lstWho->scrollToItem(lstWho->item(selected), QAbstractItemView::PositionAtTop);
        members().msEmployee = lstWho->item(selected)->data(Qt::UserRole + 1).toString();
    }
}

// Empties the controls only; span_ is left to the caller, who has to reset it too or the next
// total would still use the old times. Its guard clears the flag on return, even for a caller
// holding one.
void frmAttendance::ClearSpanControls() {
    Ignoring guard(mblnIgnoreEvents);
    for (QCheckBox* c : {chkWholeDay, chkFirstHalf, chkSecondHalf}) c->setChecked(false);
    for (QLineEdit* box : {txtTotalTime, txtDurationInHours, txtDurationInMinutes}) box->clear();
    for (QComboBox* box : {cboStartTime, cboEndTime}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

// An entitlement of 0 reads as no limit, so these zeros are right only while no category is in
// force. glCategory and categoryLoaded_ are not touched; the callers set them.
void frmAttendance::ClearCategoryValues() {
    msngEntitlement = 0;
    giTimeBankRelated = 0;
    msngTimeBank = 0;
    category_ = {};
}

// Takes over the chosen employee: tells the opener, empties the times, loads his figures and, if
// he differs from the one before, starts again without a category. It also runs for the same
// employee clicked again.
void frmAttendance::lstWho_Click() {
    if (mblnIgnoreEvents || !lstWho->currentItem()) return;
    const qint32 previous = glEmployee;
    glEmployee = lstWho->currentItem()->data(Qt::UserRole).toInt();
    const bool changed = glEmployee != previous;
    // The setting belongs to the employee it was made for, so it ends when another is chosen but
    // survives a second click on the same one.
    if (changed) members().mblnIgnoreConflictingRecords = 0;
    members().msEmployee = lstWho->currentItem()->data(Qt::UserRole + 1).toString();
    // The opener may leave a callback unset, so each is tested before it is called.
    if (opener_.showSelection) opener_.showSelection(members().msEmployee);
    if (opener_.reloadCalendar) opener_.reloadCalendar();
    ClearSpanControls();
    // The multiplicator is carried across the reset because its list still shows the chosen row;
    // without this the total would be computed with a factor other than the one on screen.
    const float multiplicator = span_.multiplicator;
    span_ = {};
    span_.multiplicator = multiplicator;
    msngEntitlement = 0;
    LoadEmployeeInfo();
    if (changed) {
        glCategory = 0;
        LoadCategories();
    }
    // After a change of employee glCategory is 0 and the method ends here. The read below is
    // reached only when the same employee is chosen again with a monitored category still in
    // force.
    if (glCategory == 0 || category_.requiresMonitoring != 1) {
        if (glCategory != 0) MissingEntitlementRefused();
        return;
    }
    // The new employee's entitlement of the category: not read, it is not
    // a missing one, nor a limit of 0; the category is chosen again.
    wholerecord::Pick([&] { return EntitlementOf(Db(), glEmployee, glCategory); },
                      [&](float entitlement) {
                          msngEntitlement = entitlement;
                          MissingEntitlementRefused();
                      },
                      [&](const dao::DaoError& e) {
                          ShowError(QStringLiteral("lstWho_Click"),
                                    QStringLiteral("SELECT AnnualEntitlement FROM Entitlements"), e, false);
                          UnpickCategory();
                      });
}

// Reads the employee named by glEmployee and spreads the result: the globals, the approvers, the
// rate and the half-day boxes. A failed read is told and closes the dialog, since nothing can be
// entered without these figures; Open then finds closed_ and shows nothing.
void frmAttendance::LoadEmployeeInfo() {
    try {
        context_ = LoadEmployeeContext(Db(), glEmployee);
    } catch (const dao::DaoError& e) {
        ShowError(QStringLiteral("LoadEmployeeInfo_ACCESS"), QStringLiteral("SELECT * FROM Employees WHERE RecordID = ?"),
                  e, false);
        cmdQuit_Click();
        return;
    }
    PublishEmployeeContext(context_, glEmployee);
    members().mlApprovedBy_Level1 = context_.mainApprover;
    mlApprovedBy_Backup = context_.backupApprover;
    // Kept with up to seven significant digits whether or not the user may see the rate, while the
    // box shows two decimals: 23.4567 stays 23.4567 here and appears as 23.46.
    rateTag_ = QString::number(context_.hourlyRate, 'g', 7);
    if (giAccessToEmployeesModule == 1) txtHourlyRate->setText(QString::number(context_.hourlyRate, 'f', 2));
    // Keeps the text as filled in here, apart from anything typed later. It is empty for a user
    // without the right to see the rate, as long as nothing else filled the hidden box.
    shownRate_ = txtHourlyRate->text();
    const HalfDayStates states = HalfDaysFor(context_, Dates());
    // Without dates there is no weekday to judge by, so the two boxes keep the state they had.
    if (!Dates().empty()) {
        chkFirstHalf->setEnabled(states.first);
        chkSecondHalf->setEnabled(states.second);
    }
    // The whole day is offered only when both halves are, so this must follow the two calls above.
    chkWholeDay->setEnabled(chkFirstHalf->isEnabled() && chkSecondHalf->isEnabled());
}

void frmAttendance::LoadCategories() {
    Ignoring guard(mblnIgnoreEvents);
    cboCategories->clear();
    categories_.clear();
    // Carries id 0, which cboCategories_Click treats as no category, and takes index 0, so real
    // categories start at index 1.
    cboCategories->addItem(Tr("(All categories)", "(Toutes les catégories)"), 0);
    // A failed read is shown: an empty list would pass for a department
    // without categories.
    try {
        categories_ = AvailableCategories(Db(), glDepartment, AttendanceInEnglish(), giAccessToRestrictedCategory == 1);
    } catch (const dao::DaoError& e) {
        ShowError(QStringLiteral("LoadCategories"), QString(), e, false);
    }
    for (const CategoryEntry& c : categories_) {
        cboCategories->addItem(c.name, c.id);
        // Matched by systemName, because the name shown is loaded for the user's language.
        if (c.systemName == QLatin1String("Time claimed")) mlTimeClaimedCategory = c.id;
    }
    cboCategories->setCurrentIndex(0);
    if (glCategory > 0) {
        const int index = cboCategories->findData(glCategory);
        // Greater than 0 leaves out both the -1 of a category not on offer and the first line,
        // which stands for all categories.
        if (index > 0) {
            cboCategories->setCurrentIndex(index);
            // Released by hand before the guard ends, because cboCategories_Click would otherwise
            // return at once and the category's figures would never be read.
            mblnIgnoreEvents = false;
            cboCategories_Click();
        }
    }
}

// Warns about a monitored category for which the employee has an entitlement of 0. True means the
// user refused and the category is already unpicked, so the caller must stop; false covers both
// nothing to ask and an answer to go on.
bool frmAttendance::MissingEntitlementRefused() {
    if (msngEntitlement != 0 || category_.requiresMonitoring != 1 || glEmployee <= 0) return false;
    const QString name = members().msEmployee;
    QString text;
    // English needs the possessive: a name ending in s, in either case, gets only an apostrophe,
    // as in James' annual entitlement, and other names get 's. French builds the sentence without
    // it.
    if (AttendanceInEnglish())
        text = QStringLiteral("The category «") + cboCategories->currentText() +
               QStringLiteral("» involves an annual entitlement! You did not scecify ") + name +
               (name.endsWith(QLatin1Char('s'), Qt::CaseInsensitive) ? QStringLiteral("' annual entitlement ")
                                                                      : QStringLiteral("'s annual entitlement ")) +
               QStringLiteral("for this category.") + kAttendanceCrLf + kAttendanceCrLf + QStringLiteral("Proceed anyway?");
    else
        text = QStringLiteral("La catégorie «") + cboCategories->currentText() +
               QStringLiteral("» implique une limite annuelle de temps! Vous n'avez pas spécifié le temps alloué "
                              "annuellement à ") +
               name + QStringLiteral(" pour cette catégorie.") + kAttendanceCrLf + kAttendanceCrLf +
               QStringLiteral("Souhaitez-vous tout-de-même continuer?");
    if (ShowMessage(Tr("WARNING:", "ATTENTION:"), text, AttendanceInEnglish() ? 4 : 9, 0) != 7) return false;
    UnpickCategory();
    return true;
}

// Leaves the box blank at index -1, which differs from the line for all categories at index 0. The
// guard covers only the box; the values are then reset together, so no figure of the dropped
// category remains.
void frmAttendance::UnpickCategory() {
    {
        Ignoring guard(mblnIgnoreEvents);
        cboCategories->setCurrentIndex(-1);
        cboCategories->setEditText(QString());
    }
    glCategory = 0;
    ClearCategoryValues();
    categoryLoaded_ = false;
}

void frmAttendance::cboCategories_Click() {
    if (mblnIgnoreEvents) return;
    if (cboCategories->currentIndex() < 0) {
        Ignoring guard(mblnIgnoreEvents);
        // The box holds text that matches no line, so the text kept when focus entered is put back
        // and the category in force stays.
        cboCategories->setEditText(msComboText);
        return;
    }
    glCategory = cboCategories->currentData().toInt();
    if (glCategory == 0) return;
    // Cleared before the read, so that figures of the previous category cannot be taken for those
    // of the new one if the read fails.
    ClearCategoryValues();
    categoryLoaded_ = false;
    // The category's row and the employee's figures of it, read whole: a
    // category with a figure not read is not chosen (no check would run on
    // an entitlement of 0, taken as "no limit").
    struct PickedCategory {
        CategoryValues values;
        float entitlement = 0;
        float timeBank = 0;
    };
    const qint32 category = glCategory;
    const bool picked = wholerecord::Pick(
        [&] {
            Ignoring guard(mblnIgnoreEvents);
            PickedCategory p;
            p.values = LoadCategoryValues(Db(), category);
            // At most one of the two figures is read: a monitored category takes the entitlement,
            // even if it is related to the time bank too, and the other figure stays 0.
            if (p.values.requiresMonitoring == 1 && glEmployee > 0)
                p.entitlement = EntitlementOf(Db(), glEmployee, category);
            else if (p.values.timeBankRelated == 1 && glEmployee > 0)
                p.timeBank = TimeBankOf(Db(), glEmployee, LeftOutRecord());
            return p;
        },
        [&](const PickedCategory& p) {
            // The members are filled only here, after every read has succeeded, so they never mix
            // a new category with a figure that is lacking.
            category_ = p.values;
            giTimeBankRelated = qint16(category_.timeBankRelated);
            msngEntitlement = p.entitlement;
            msngTimeBank = p.timeBank;
            categoryLoaded_ = true;
        },
        [&](const dao::DaoError& e) {
            ShowError(QStringLiteral("cboCategories_Click"),
                      QStringLiteral("SELECT * FROM Categories WHERE RecordID = ?"), e, false);
            UnpickCategory();
        });
    if (!picked || MissingEntitlementRefused()) return;
    // Needed even though the times did not change, because the category's system name and its time
    // bank setting both enter span_.Recalculate.
    RecalculateTotalTime();
    if (opener_.showCategory) opener_.showCategory(cboCategories->currentText());
}

// Writes span_ back to the controls. The half and whole day handlers pass true, as their times
// come from the schedule; after a choice in a time box false is enough, since the boxes already
// show it.
void frmAttendance::ShowSpan(bool times) {
    Ignoring guard(mblnIgnoreEvents);
    if (times) {
        // 0 stands for no time chosen, so a start or end of exactly 0 is shown as blank.
        cboStartTime->setEditText(span_.start != 0 ? HoursText(span_.start) : QString());
        cboEndTime->setEditText(span_.end != 0 ? HoursText(span_.end) : QString());
    }
    const QString text = HoursText(std::fabs(span_.shownDuration()));
    // Relies on the text ending in a separator and two minute digits: 7:30 gives 7 for the hours
    // and 30 for the minutes. The absolute value above keeps a minus sign out of the hours box.
    txtDurationInHours->setText(text.left(text.size() - 3));
    txtDurationInMinutes->setText(text.right(2));
}

void frmAttendance::cboStartTime_Click() {
    if (mblnIgnoreEvents) return;
    if (cboStartTime->currentText().isEmpty()) return;
    {
        Ignoring guard(mblnIgnoreEvents);
        const QString chosen = cboStartTime->currentText();
        const QString start = chosen;
        for (QCheckBox* c : {chkWholeDay, chkFirstHalf, chkSecondHalf}) c->setChecked(false);
        txtTotalTime->clear();
        // Noted before ChooseStart works on the span, so the test sees the end as it was before
        // this choice.
        const bool noEnd = span_.end == 0;
        span_.ChooseStart(start);
        // Both boxes were filled from the same list, so the same row means the same time. An end
        // already chosen is left alone.
        if (noEnd) cboEndTime->setCurrentIndex(cboStartTime->currentIndex());
    }
    ShowSpan(false);
    RecalculateTotalTime();
}

void frmAttendance::cboEndTime_Click() {
    if (mblnIgnoreEvents) return;
    if (cboEndTime->currentText().isEmpty()) return;
    {
        Ignoring guard(mblnIgnoreEvents);
        for (QCheckBox* c : {chkWholeDay, chkFirstHalf, chkSecondHalf}) c->setChecked(false);
        txtTotalTime->clear();
        // The start box is not touched: only the choice of a start fills in the other side.
        span_.ChooseEnd(cboEndTime->currentText());
    }
    ShowSpan(false);
    RecalculateTotalTime();
}

// One handler serves both halves. Ticking one unticks the other and the whole day; unticking it
// empties the times and the span.
void frmAttendance::chkHalf_Click(bool second) {
    if (mblnIgnoreEvents) return;
    QCheckBox* box = second ? chkSecondHalf : chkFirstHalf;
    QCheckBox* other = second ? chkFirstHalf : chkSecondHalf;
    {
        Ignoring guard(mblnIgnoreEvents);
        chkWholeDay->setChecked(false);
        other->setChecked(false);
        if (!box->isChecked()) {
            ClearSpanControls();
            span_.Clear();
            return;
        }
        const auto dates = Dates();
        // A daily total above 0 decides by hours alone: 7.5 gives 3.75 for either half. Otherwise
        // the times come from the schedule of one weekday, that of the first selected date, and
        // serve for all the dates.
        if (const float total = HalfDaysFor(context_, dates).dailyTotal; total > 0)
            span_.TakeHours(total / 2);
        else
            span_.TakeHalf(context_.halves[size_t(WeekdayOf(dates.empty() ? 0 : dates.front()))], second);
    }
    ShowSpan(true);
    RecalculateTotalTime();
}

void frmAttendance::chkWholeDay_Click() {
    if (mblnIgnoreEvents) return;
    {
        Ignoring guard(mblnIgnoreEvents);
        if (!chkWholeDay->isChecked()) {
            ClearSpanControls();
            span_.Clear();
            return;
        }
        // The halves are ticked along with the whole day as far as they are enabled. setChecked
        // does not send clicked, so chkHalf_Click does not run and untick the whole day again.
        chkFirstHalf->setChecked(chkFirstHalf->isEnabled());
        chkSecondHalf->setChecked(chkSecondHalf->isEnabled());
        const auto dates = Dates();
        // As for a half day, but the whole total counts. Without one, the schedule is taken
        // together with the two enabled states, so the span is told which halves are on offer.
        if (const float total = HalfDaysFor(context_, dates).dailyTotal; total > 0)
            span_.TakeHours(total);
        else
            span_.TakeWholeDay(context_.halves[size_t(WeekdayOf(dates.empty() ? 0 : dates.front()))],
                               chkFirstHalf->isEnabled(), chkSecondHalf->isEnabled());
    }
    ShowSpan(true);
    RecalculateTotalTime();
}

// A typed duration replaces any chosen times, so the ticks, the time boxes and the span are
// emptied at the first keystroke. The digits are not read yet; txtDuration_LostFocus does that
// once the box is left.
void frmAttendance::txtDuration_Change() {
    if (mblnIgnoreEvents) return;
    mblnDurationTyped = true;
    Ignoring guard(mblnIgnoreEvents);
    for (QCheckBox* c : {chkWholeDay, chkFirstHalf, chkSecondHalf}) c->setChecked(false);
    for (QComboBox* box : {cboStartTime, cboEndTime}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    const float multiplicator = span_.multiplicator;
    span_ = {};
    span_.multiplicator = multiplicator;
    msComboText.clear();
    txtTotalTime->clear();
}

void frmAttendance::txtDuration_LostFocus(QLineEdit* box) {
    // Leaving a box in which nothing was typed must change nothing, or a mere Tab through it would
    // replace chosen times with a typed duration.
    if (!mblnDurationTyped) return;
    // 24 hours or 60 minutes is already too much: the box is emptied, focus returns to it, and the
    // span stays empty as txtDuration_Change left it.
    const int limit = box == txtDurationInHours ? 23 : 59;
    if (box->text().toInt() > limit) {
        Ignoring guard(mblnIgnoreEvents);
        box->clear();
        box->setFocus();
        mblnDurationTyped = false;
        return;
    }
    // Both boxes are read together and an empty one counts as 0, so 7 with no minutes is taken as
    // seven hours.
    span_.TypeDuration(txtDurationInHours->text().toInt(), txtDurationInMinutes->text().toInt());
    RecalculateTotalTime();
    mblnDurationTyped = false;
}

void frmAttendance::lstMultiplicator_Click() {
    // The row is -1 when the list has no current line, and at() would throw for it.
    if (mblnIgnoreEvents || lstMultiplicator->currentRow() < 0) return;
    span_.multiplicator = Multiplicators().at(size_t(lstMultiplicator->currentRow()));
    RecalculateTotalTime();
}

void frmAttendance::txtHourlyRate_LostFocus() {
    // An empty box stays empty instead of turning into 0.00; anything else is brought to two
    // decimals, so 12.5 becomes 12.50.
    if (txtHourlyRate->text().isEmpty()) return;
    txtHourlyRate->setText(QString::number(numbertext::LeadingNumber(txtHourlyRate->text(), numbertext::kWithDecimalPoint), 'f', 2));
}

void frmAttendance::RecalculateTotalTime() {
    // The box shows the total before the sign rule turns it, as entered.
    const float before = span_.duration == 0 ? span_.end - span_.start - span_.breakHours : span_.duration;
    // A duration other than 0 wins over the times. From 9 to 17 with a break of 1, one day is 7
    // hours; three dates at a multiplicator of 1.5 show 31.5 hours.
    const float shown = float(Dates().size()) * (span_.multiplicator * before);
    txtTotalTime->setText(HoursText(shown));
    // Comes last, because it may turn the sign of the figures that the text above is built from.
    span_.Recalculate(int(Dates().size()), category_.systemName, giTimeBankRelated);
}

bool frmAttendance::eventFilter(QObject* watched, QEvent* event) {
    // A click on the category box's text opens its list, as on a list box.
    if (event->type() == QEvent::MouseButtonRelease && watched == cboCategories->lineEdit() &&
        cboCategories->isEnabled()) {
        cboCategories->showPopup();
        // The release counts as handled, so the line edit does not see it after the list has
        // opened.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == lstWho->viewport())
        whoRowAtPress_ = lstWho->currentRow();
    if (event->type() == QEvent::FocusIn) {
        // The text is taken as focus enters, before any key can change it; it is what the
        // textEdited handlers put back.
        for (QComboBox* box : {cboStartTime, cboEndTime, cboCategories})
            if (watched == box->lineEdit()) msComboText = box->currentText();
        if (watched == txtDurationInHours || watched == txtDurationInMinutes)
            static_cast<QLineEdit*>(watched)->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == txtDurationInHours || watched == txtDurationInMinutes)
            txtDuration_LostFocus(static_cast<QLineEdit*>(watched));
        if (watched == txtHourlyRate) txtHourlyRate_LostFocus();
    }
    // Apart from the click that opens the category list, events are only observed here and still
    // go on to the controls.
    return QDialog::eventFilter(watched, event);
}
