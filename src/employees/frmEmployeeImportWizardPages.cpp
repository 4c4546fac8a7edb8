// The work of the wizard's pages: the file (page 1 to 2), the lists of the
// place (page 3), the category match (page 4) and the import (page 5).
#include "employees/frmEmployeeImportWizard.h"

#include "core/Environment.h"
#include "core/NumberText.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "employees/ImportWizardTexts.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/ErrorGuard.h"
#include "ui/Prompter.h"
#include "ui/TextLength.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

using namespace modCommon;
namespace tx = importwizard;

namespace {

// Only -1 counts as English here. Another value, even 1, gives the French texts and, in
// FillListBoxes, the French name columns.
bool PagesInEnglish() { return gblnEnglish == -1; }

// Fills a list from its query, each item the trimmed name with the id as
// its data; `only` (when not 0) keeps that one row. A failing query leaves
// what was added, unless another workstation or the network stopped it:
// that is thrown (see ResumeNext::Step).
void FillUnitList(dao::Database db, QListWidget* list, const QString& sql, const QVariantList& params, qint32 only) {
    // Rows are appended, so the caller must hand in an empty list, as ChooseLocationAgain does by
    // clearing the three lists before it loads them again.
    ResumeNext().Step([&] {
        for (auto rs = db.OpenRecordset(sql, params); !rs.isEOF(); rs.MoveNext()) {
            const qint32 id = rs.Fields(QStringLiteral("RecordID")).toInt();
            // A negative `only` switches the filter off, and FillListBoxes passes -1 for a user
            // who may see the whole list. With `only` at 12, the rows 11 and 13 are skipped and
            // the list ends with one item at most.
            if (only >= 0 && id != only) continue;
            auto* item = new QListWidgetItem(rs.Fields(QStringLiteral("UnitName")).toString().trimmed(), list);
            // The click handlers and HighlightItem read the id back from this role, so the
            // displayed name plays no part in finding the unit.
            item->setData(Qt::UserRole, id);
        }
    });
}

// A header caption broken into lines that fit the column, so no word of it
// is cut (the header does not wrap by itself).
QString WrappedGridCaption(const QString& caption, const QFontMetrics& metrics, int width) {
    // Words are gathered greedily into a line until the next one would make it too wide. With
    // letters and spaces 10 pixels wide and a width of 80, "Annual hours left" breaks into three
    // lines: "Annual hours" needs 120 pixels and "hours left" needs 100.
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The test for an empty line lets a word wider than the column stand whole on its own
        // line; without it, an empty line would be put before such a word.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line is still held in `line` when the words run out. An empty caption, such as the
    // one SetGrid adds for its sixth column, has no words and comes back as an empty string.
    if (!line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The result is left in the members rather than returned: a refusal sets mblnCancel and empties
// msImportFile, while a chosen name that passes goes on to ReadImportFile, which can still refuse
// the content in the same way.
void frmEmployeeImportWizard::GetImportFile() {
    const bool e = PagesInEnglish();
    ui::FileDialogRequest request;
    request.save = false;
    request.confirmOverwrite = false;
    request.caption = tx::FileDialogTitle(e);
    request.folder = QDir::homePath();
    request.filter = QStringLiteral("exp(*.exp)");
    const QString chosen = ui::prompter().fileDialog(request);
    const QString title = QFileInfo(chosen).fileName();
    // Silent refusals: no name, ".exp" alone, another ending (with case).
    if (chosen.isEmpty() || title.size() == 4 || !title.endsWith(QLatin1String(".exp"))) {
        msImportFile.clear();
        mblnCancel = true;
        return;
    }
    ReadImportFile(chosen);
}

// The file is read completely into a local result before a member is touched. After that the old
// import and the review page are emptied, and only a good result fills them again, so values of
// two files cannot mix on page 2.
void frmEmployeeImportWizard::ReadImportFile(const QString& chosen) {
    const bool e = PagesInEnglish();
    exportfile::ExportReadResult read;
    {
        WaitCursor wait;
        read = exportfile::ReadExportFile(chosen);
    }
    // Nothing of a refused file, or of an earlier one, stays.
    mImport.reset();
    ClearReviewPage();
    if (!read.ok()) {
        msImportFile.clear();
        mblnCancel = true;
        const exportfile::ReadMessage m = exportfile::ReadErrorMessage(read.error, e);
        ShowMessage(m.title, m.text, 0, m.picture);
        return;
    }
    // The data is moved out of `read`, so the page has to be filled from mImport, which
    // ImportEmployee later copies into its request.
    mImport = std::move(*read.data);
    msImportFile = chosen;
    FillReviewPage(*mImport);
}

void frmEmployeeImportWizard::ClearReviewPage() {
    for (QLineEdit* box : {txtFamilyName, txtFirstName, txtID, txtAddressLine1, txtCity, txtStateProvince, txtCountry,
                           txtPostalCode, txtHourlyRate, txtPhoneHome, txtPhoneWork, txtDateOfBirth, txtDateOfHire,
                           txtEMail})
        SetTextWhole(box, QString());
    for (auto* row : {&lblFirstHalf_Start, &lblFirstHalf_End, &lblSecondHalf_Start, &lblSecondHalf_End, &lblDailyTotal})
        for (QLabel* cell : *row) cell->clear();
    // The row of daily totals starts hidden; FillReviewPage shows it again when the new schedule
    // calls for it.
    ShowDailyTotalsRow(false);
}

void frmEmployeeImportWizard::FillReviewPage(const exportfile::EmployeeExport& data) {
    const exportfile::ExportedEmployee& e = data.employee;
    // The file's values whole: the boxes' limits are the typing's.
    SetTextWhole(txtFamilyName, e.familyName);
    SetTextWhole(txtFirstName, e.firstName);
    SetTextWhole(txtID, e.staffNumber);
    SetTextWhole(txtAddressLine1, e.addressLine1);
    SetTextWhole(txtCity, e.city);
    SetTextWhole(txtStateProvince, e.provinceState);
    SetTextWhole(txtCountry, e.country);
    SetTextWhole(txtPhoneHome, e.phoneHome);
    SetTextWhole(txtPhoneWork, e.phoneOffice);
    SetTextWhole(txtDateOfBirth, tx::DateText(e.dateOfBirth));
    SetTextWhole(txtDateOfHire, tx::DateText(e.dateOfHire));
    SetTextWhole(txtHourlyRate, tx::RateText(e.hourlyRate));
    SetTextWhole(txtEMail, e.email);
    // Puts the cursor at the start, so that a value longer than its box shows its beginning and
    // not its end.
    for (QLineEdit* box : {txtFamilyName, txtFirstName, txtID, txtAddressLine1, txtCity, txtEMail})
        box->setCursorPosition(0);
    const std::array<std::array<QLabel*, 7>*, 4> rows{&lblFirstHalf_Start, &lblFirstHalf_End, &lblSecondHalf_Start,
                                                      &lblSecondHalf_End};
    // The schedule is one flat array with four times per day, in the order of `rows`: start and
    // end of the first half, then start and end of the second. Day 2 (counted from 0) takes the
    // indexes 8 to 11, and index 11 goes to lblSecondHalf_End[2].
    for (int d = 0; d < 7; ++d)
        for (int h = 0; h < 4; ++h)
            (*rows[size_t(h)])[size_t(d)]->setText(tx::ClockText(e.schedule[size_t(4 * d + h)]));
    for (int d = 0; d < 7; ++d) lblDailyTotal[size_t(d)]->setText(tx::ClockText(e.hoursWorked[size_t(d)]));
    // The total hours are shown for a schedule of daily totals, one with a
    // day of hours but no times: a schedule of times says its hours through them.
    bool dailyTotals = false;
    for (size_t d = 0; d < 7; ++d) {
        const auto times = e.schedule.begin() + std::ptrdiff_t(4 * d);
        // One such day is enough to show the row for the whole week. A day with 7.5 hours and four
        // times of 0 turns it on; a day with 7.5 hours and a start time does not, and neither does
        // a free day with 0 hours.
        if (e.hoursWorked[d] != 0 && std::all_of(times, times + 4, [](float time) { return time == 0; }))
            dailyTotals = true;
    }
    ShowDailyTotalsRow(dailyTotals);
}

void frmEmployeeImportWizard::ShowDailyTotalsRow(bool shown) {
    // The caption has no member of its own and is found by its object name. If that name changes
    // where the label is built, the caption is no longer switched together with its cells.
    if (auto* caption = findChild<QLabel*>(QStringLiteral("lblDailyTotals"))) caption->setVisible(shown);
    for (QLabel* cell : lblDailyTotal) cell->setVisible(shown);
}

employees::ReviewValues frmEmployeeImportWizard::Review() const {
    // The values are given by position, so their order must follow the fields of ReviewValues. The
    // postal code stands before the city here, unlike in the list of boxes in ClearReviewPage. The
    // two dates are not among the values handed on.
    return {txtFamilyName->text(), txtFirstName->text(), txtID->text(), txtAddressLine1->text(),
            txtPostalCode->text(), txtCity->text(), txtStateProvince->text(), txtCountry->text(),
            txtPhoneHome->text(), txtPhoneWork->text(), txtHourlyRate->text(), txtEMail->text()};
}

// Both ends of the range are accepted, so a rate of 0 and one of exactly kMostHourlyRate pass.
// ImportEmployee asks this again before it writes, because the box can be edited after the file
// was read.
bool frmEmployeeImportWizard::RateAccepted() {
    const double rate = employees::RateFromText(txtHourlyRate->text());
    if (rate >= 0 && rate <= numbertext::kMostHourlyRate) return true;
    const tx::Message m = tx::RateOutOfRange(PagesInEnglish());
    ShowMessage(m.title, m.text, 0, 0);
    txtHourlyRate->setFocus();
    txtHourlyRate->selectAll();
    return false;
}

bool frmEmployeeImportWizard::LoadListBoxes() {
    // The flag marks changes made by the program: the list handlers return at once while it is
    // set, so filling or clearing a list is not taken for the user's choice of a place.
    mblnCancel = true;
    // The three lists are read whole or not at all: a place without its
    // departments or groups would let the employee be placed too high.
    const bool read = ReadOrTell([&] { FillListBoxes(); });
    if (!read)
        for (QListWidget* list : {lstOrganization, lstDepartment, lstGroup}) list->clear();
    mblnCancel = false;
    return read;
}

// Each level right widens one list and enables it; without the right the list holds just the
// user's own unit and is disabled. With only the department right, the user sees his own
// organization and department, both fixed, and can choose among the active groups of that
// department.
void frmEmployeeImportWizard::FillListBoxes() {
    dao::Database db = datAbsence.database();
    const bool e = PagesInEnglish();
    const QString lang = e ? QStringLiteral("English") : QStringLiteral("French");
    const bool global = giGlobalLevelRead == 1, organization = giOrganizationLevelRead == 1,
               department = giDepartmentLevelRead == 1;
    // One call of arg() replaces both places of %1, so the name shown and the name sorted by are
    // in the same language. RecordID settles the order of equal names.
    FillUnitList(db, lstOrganization,
                 QStringLiteral("SELECT RecordID, Organization%1Name AS UnitName FROM Organizations WHERE FiscalYear = ? "
                                "AND Active = 1 ORDER BY Organization%1Name COLLATE LOCALE, RecordID")
                     .arg(lang),
                 {giFiscalYear}, global ? -1 : giUserOrganization);
    lstOrganization->setEnabled(global);
    QString departments = QStringLiteral("SELECT RecordID, Department%1Name AS UnitName FROM Departments WHERE "
                                         "FiscalYear = ? AND Active = 1")
                              .arg(lang);
    QVariantList params{giFiscalYear};
    // Parameters are bound by position, so each condition added to the text needs its value
    // appended in the same step, after the fiscal year.
    if (!global) {
        departments += QStringLiteral(" AND OrganizationID = ?");
        params << giUserOrganization;
    }
    departments += QStringLiteral(" ORDER BY Department%1Name COLLATE LOCALE, RecordID").arg(lang);
    FillUnitList(db, lstDepartment, departments, params, organization ? -1 : glUserDepartment);
    lstDepartment->setEnabled(organization);
    QString groups =
        QStringLiteral("SELECT RecordID, Group%1Name AS UnitName FROM \"Groups\" WHERE FiscalYear = ? AND Active = 1")
            .arg(lang);
    params = {giFiscalYear};
    // The groups are limited to the widest unit the user may read: no limit with the global right,
    // his organization with the organization right, otherwise his department.
    if (!global && organization) {
        groups += QStringLiteral(" AND OrganizationID = ?");
        params << giUserOrganization;
    } else if (!global) {
        groups += QStringLiteral(" AND DepartmentID = ?");
        params << glUserDepartment;
    }
    groups += QStringLiteral(" ORDER BY Group%1Name COLLATE LOCALE, RecordID").arg(lang);
    FillUnitList(db, lstGroup, groups, params, department ? -1 : glUserGroup);
    lstGroup->setEnabled(department);
}

// Shows a unit that the program worked out from a lower one. The callers hold mblnCancel
// meanwhile, so the changed row does not count as a click, which would empty the choice just made.
// An id of 0, or a list with fewer than two items, changes nothing.
void frmEmployeeImportWizard::HighlightItem(QListWidget* list, qint32 id) {
    if (id == 0 || list->count() <= 1) return;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == id) {
            list->setCurrentRow(i);
            return;
        }
}

void frmEmployeeImportWizard::lstOrganization_Click(int row) {
    if (mblnCancel || row < 0 || row >= lstOrganization->count()) return;
    miOrganizationID = qint16(lstOrganization->item(row)->data(Qt::UserRole).toInt());
    // Choosing an organization places the employee directly under it, so a department or group
    // chosen earlier is dropped, both in the values and in the lists. A group of another
    // organization could otherwise stay behind and go into the import.
    mlGroupID = 0;
    mlDepartmentID = 0;
    mblnCancel = true;
    lstDepartment->clearSelection();
    lstDepartment->setCurrentRow(-1);
    lstGroup->clearSelection();
    lstGroup->setCurrentRow(-1);
    cmdNext->setEnabled(miOrganizationID > 0);
    mblnCancel = false;
}

void frmEmployeeImportWizard::lstDepartment_Click(int row) {
    if (mblnCancel || row < 0 || row >= lstDepartment->count()) return;
    mlDepartmentID = lstDepartment->item(row)->data(Qt::UserRole).toInt();
    mblnCancel = true;
    // Both values are emptied before the read. If the read fails or finds no row, the organization
    // stays 0 and cmdNext is disabled below.
    mlGroupID = 0;
    miOrganizationID = 0;
    if (!ReadOrTell([&] {
            miOrganizationID = qint16(datAbsence.database()
                                          .Scalar(QStringLiteral("SELECT OrganizationID FROM Departments WHERE RecordID = ?"),
                                                  {mlDepartmentID})
                                          .toInt());
        })) {
        // The place is not known: nothing is chosen.
        mlDepartmentID = 0;
        lstDepartment->clearSelection();
        lstDepartment->setCurrentRow(-1);
    }
    // The organization follows from the department and not the other way round: for department 12
    // of organization 3, the place becomes 3, 12 and no group, whatever organization was
    // highlighted before.
    HighlightItem(lstOrganization, miOrganizationID);
    lstGroup->clearSelection();
    lstGroup->setCurrentRow(-1);
    cmdNext->setEnabled(miOrganizationID > 0);
    mblnCancel = false;
}

// A group fixes the whole place. Its record supplies the organization and the department, so the
// three ids agree with each other: group 40 in department 12 of organization 3 gives 3, 12 and 40.
void frmEmployeeImportWizard::lstGroup_Click(int row) {
    if (mblnCancel || row < 0 || row >= lstGroup->count()) return;
    mlGroupID = lstGroup->item(row)->data(Qt::UserRole).toInt();
    mblnCancel = true;
    mlDepartmentID = 0;
    miOrganizationID = 0;
    if (!ReadOrTell([&] {
            auto rs = datAbsence.database().OpenRecordset(
                QStringLiteral("SELECT OrganizationID, DepartmentID FROM \"Groups\" WHERE RecordID = ?"), {mlGroupID});
            if (!rs.isEOF()) {
                miOrganizationID = qint16(rs.Fields(QStringLiteral("OrganizationID")).toInt());
                mlDepartmentID = rs.Fields(QStringLiteral("DepartmentID")).toInt();
            }
        })) {
        // The read may stop after the organization was already taken over, so the three ids are
        // emptied together and no half-known place remains.
        miOrganizationID = 0;
        mlDepartmentID = 0;
        mlGroupID = 0;
        lstGroup->clearSelection();
        lstGroup->setCurrentRow(-1);
    }
    HighlightItem(lstOrganization, miOrganizationID);
    HighlightItem(lstDepartment, mlDepartmentID);
    cmdNext->setEnabled(miOrganizationID > 0);
    mblnCancel = false;
}

// Prepares the columns and headings and drops the rows that were there; mMatch is not touched, and
// FillGridRows can build the rows from it again.
void frmEmployeeImportWizard::SetGrid() {
    QHeaderView* header = flxCategories->horizontalHeader();
    const int x = flxCategories->fontMetrics().horizontalAdvance(QLatin1Char('X'));
    const double widths[6] = {18.5, 12, 12, 12, 18.5, 10.0001};
    QStringList captions = tx::GridCaptions(PagesInEnglish());
    captions << QString();
    const QFontMetrics headerMetrics(header->font());
    for (int c = 0; c < 6; ++c) {
        // Widths are counted in letters "X" of the grid's font and rounded to whole pixels. With
        // an X of 7 pixels, 18.5 letters give 129.5, which becomes 130. The caption is then
        // wrapped to 8 pixels less than the column's real width.
        flxCategories->setColumnWidth(c, int(widths[c] * x + 0.5));
        captions[c] = WrappedGridCaption(captions[c], headerMetrics, flxCategories->columnWidth(c) - 8);
    }
    flxCategories->setHorizontalHeaderLabels(captions);
    // The matched category's id is the import's, not the user's.
    flxCategories->setColumnHidden(5, true);
    header->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    header->setTextElideMode(Qt::ElideNone);
    // Leaves room for at least three caption lines, and for more when the header itself asks for
    // it.
    header->setMinimumHeight(qMax(header->sizeHint().height(), headerMetrics.lineSpacing() * 3 + 8));
    flxCategories->setWordWrap(true);
    flxCategories->horizontalHeader()->setStretchLastSection(false);
    flxCategories->setRowCount(0);
}

bool frmEmployeeImportWizard::LoadCategories() {
    // Read into a local first, so that a stopped read leaves mLocal and the chooser as they were
    // and still in step with each other.
    employees::ImportCategories local;
    // Categories not read are not "no category": the match is not made
    // against nothing, and what was shown stays.
    if (!ReadOrTell([&] {
            local = employees::LoadImportCategories(datAbsence.database(), giFiscalYear, mlDepartmentID,
                                                    PagesInEnglish(), giAccessToRestrictedCategory == 1);
        }))
        return false;
    // Clearing and filling the combo box changes its current index. The flag makes
    // cboCategories_Click ignore that, so no row of the grid is matched by the filling itself.
    mblnCancel = true;
    mLocal = std::move(local);
    cboCategories->clear();
    for (const employees::ImportCategory& c : mLocal.offered) cboCategories->addItem(c.name, c.id);
    mblnCancel = false;
    return true;
}

void frmEmployeeImportWizard::LoadGrid() {
    // Builds the match anew from the file's entitlements, so categories the user chose by hand are
    // replaced. It works against mLocal, which is why LoadCategories has to have run for the same
    // department before. Without an import the match starts from an empty list.
    mMatch = employees::AutomaticMatch(mImport ? mImport->entitlements : std::vector<exportfile::ExportedEntitlement>{},
                                       PagesInEnglish(), mLocal);
    mblnGridLoaded = true;
    // Kept with the rows because the categories are read for one department; after a change of
    // place the grid may no longer fit.
    mlGridDepartment = mlDepartmentID;
    FillGridRows();
}

void frmEmployeeImportWizard::FillGridRows() {
    mblnCancel = true;
    flxCategories->setRowCount(int(mMatch.size()));
    auto put = [this](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(column == 0 || column == 4 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                          : (Qt::AlignLeft | Qt::AlignBottom));
        flxCategories->setItem(row, column, item);
    };
    for (int r = 0; r < int(mMatch.size()); ++r) {
        const employees::MatchRow& m = mMatch[size_t(r)];
        put(r, 0, m.sourceName);
        put(r, 1, tx::HoursText(m.annual));
        put(r, 2, tx::HoursText(m.carried));
        put(r, 3, tx::HoursText(double(m.annual) + double(m.carried)));
        put(r, 4, m.localName);
        // The hidden column holds the id of a matched category, "0" for a time bank and nothing
        // for a row still unmatched. The import works from mMatch, not from these texts.
        put(r, 5, m.localId > 0 ? QString::number(m.localId) : (m.timeBank ? QStringLiteral("0") : QString()));
    }
    mblnCancel = false;
}

void frmEmployeeImportWizard::flxCategories_Click(int row) {
    if (mblnCancel) return;
    // A chooser still open over another row is put away first, because there is one chooser for
    // the whole grid and miChooserRow can name only one row.
    if (!cboCategories->isHidden()) cboCategories_LostFocus();
    // Time bank rows are not offered the chooser, so their target cannot be changed by hand.
    if (row < 0 || row >= int(mMatch.size()) || mMatch[size_t(row)].timeBank) return;
    miChooserRow = row;
    flxCategories->setCurrentCell(row, 4);
    const QRect cell = flxCategories->visualRect(flxCategories->model()->index(row, 4));
    cboCategories->setGeometry(cell.left(), cell.top(), cell.width(), qMax(cell.height(), cboCategories->sizeHint().height()));
    mblnCancel = true;
    // Shows the row's present category. An id that is not offered is not found, which gives index
    // -1 and an empty choice. The flag is needed here: otherwise this line would count as the
    // user's pick and mark the row as manual.
    cboCategories->setCurrentIndex(cboCategories->findData(mMatch[size_t(row)].localId));
    mblnCancel = false;
    cboCategories->show();
    cboCategories->setFocus();
}

void frmEmployeeImportWizard::cboCategories_Click(int index) {
    if (mblnCancel || index < 0 || miChooserRow < 0 || miChooserRow >= int(mMatch.size())) return;
    // The choice is written to mMatch first, since that is what the import reads, and then copied
    // to the two cells. Changing only the cells would have no effect on the import.
    employees::MatchRow& m = mMatch[size_t(miChooserRow)];
    m.localName = cboCategories->itemText(index);
    m.localId = cboCategories->itemData(index).toInt();
    m.manual = true;
    // A category chosen by hand replaces an earlier decision to send the row to the time bank.
    m.toTimeBank = false;
    mblnCancel = true;
    flxCategories->item(miChooserRow, 4)->setText(m.localName);
    flxCategories->item(miChooserRow, 5)->setText(QString::number(m.localId));
    mblnCancel = false;
    cboCategories->hide();
}

void frmEmployeeImportWizard::cboCategories_LostFocus() {
    cboCategories->hide();
    flxCategories->viewport()->update();
}

// Asks only when there are unmatched names. The answer comes back through mblnCancel: 7 sets it,
// and ImportEmployee then goes back a page; after another answer the import goes on with those
// rows unmatched.
void frmEmployeeImportWizard::AreCategoriesMatched() {
    const QStringList names = employees::UnmatchedNames(mMatch);
    if (names.isEmpty()) return;
    const bool e = PagesInEnglish();
    const tx::Message m = tx::UnmatchedWarning(txtFirstName->text(), txtFamilyName->text(), names, e);
    gblnOutlineMessage = -1;
    const int answer = ShowMessage(m.title, m.text, e ? 4 : 9, 0);
    gblnOutlineMessage = 0;
    if (answer == 7) mblnCancel = true;
}

// The returned value says whether the check could be made, not whether a duplicate exists. With a
// duplicate it still returns true, and the user's decision is found in mblnCloseWizard or
// mblnDuplicateAccepted.
bool frmEmployeeImportWizard::DoesEmployeeAlreadyExist() {
    bool exists = false;
    // A check that could not be made is not "no duplicate": nothing is imported.
    if (!ReadOrTell([&] {
            exists = employees::DoesEmployeeAlreadyExist(datAbsence.database(), giFiscalYear, miOrganizationID,
                                                         txtFamilyName->text(), txtFirstName->text());
        }))
        return false;
    // An earlier consent is forgotten at each check, because the names or the organization may
    // have changed since it was given.
    mblnDuplicateAccepted = false;
    if (!exists) return true;
    AskAboutDuplicate();
    return true;
}

void frmEmployeeImportWizard::AskAboutDuplicate() {
    const bool e = PagesInEnglish();
    const tx::Message m = tx::DuplicateQuestion(txtFirstName->text(), txtFamilyName->text(), e);
    if (ShowMessage(m.title, m.text, e ? 4 : 9, 0) == 7) mblnCloseWizard = true;
    else mblnDuplicateAccepted = true;
}

// The order matters: place and rate are checked first, then an import with a lost answer is
// settled, then come the questions about duplicates, unmatched categories and the final
// confirmation. Nothing new is written before the last of these is answered.
void frmEmployeeImportWizard::ImportEmployee() {
    const bool e = PagesInEnglish();
    if (!mImport) return;
    if (miOrganizationID <= 0) {
        const tx::Message m = tx::NoPlace(e);
        ShowMessage(m.title, m.text, 0, 0);
        return;
    }
    if (!RateAccepted()) return;
    // The last import's answer was lost: it is read back first, so the
    // employee is never written twice (nor asked about as a duplicate of
    // himself).
    employees::ImportSave save = SaveOfWizard();
    // A true result ends this run. Imported is handed in so that an earlier import found to have
    // arrived closes the wizard with the same completion message as a normal one.
    if (ui::SettleEarlierSave<employees::ImportSave>(
            mPending, [this] { return datAbsence.database(); }, save, e,
            [this](const employees::ImportSave& done, const QString& note) { Imported(done, note); }))
        return;
    if (!DoesEmployeeAlreadyExist()) return;
    if (mblnCloseWizard) return;
    AreCategoriesMatched();
    if (mblnCancel) {
        // Cleared before going back, because the handlers of the lists and the grid do nothing
        // while the flag is set.
        mblnCancel = false;
        cmdPrevious_Click();
        return;
    }
    employees::ImportRequest request;
    // A copy, so mImport stays whole and the user can try again after an outcome that keeps the
    // wizard open.
    request.file = *mImport;
    request.review = Review();
    request.organization = miOrganizationID;
    request.department = mlDepartmentID;
    request.group = mlGroupID;
    request.match = mMatch;
    request.fiscalYear = giFiscalYear;
    request.yearStart = glFiscalYearStartDate;
    request.yearEnd = glFiscalYearEndDate;
    request.userId = glUserID;
    request.today = environment().today();
    request.regional = environment().systemLocale();
    request.english = e;
    request.duplicateAccepted = mblnDuplicateAccepted;
    // The question names the lines that will be left out, which are worked out from the request.
    // The request therefore has to be complete before the user is asked.
    const tx::Message question = tx::Confirmation(txtFirstName->text(), txtFamilyName->text(),
                                                  employees::LinesLeftOut(request), e);
    if (ShowMessage(question.title, question.text, e ? 4 : 9, 1) == 7) return;

    // Keeps the user from starting a second import or leaving while this one runs. Each outcome
    // below that keeps the wizard open has to enable the three buttons again, or he would be stuck
    // on the page.
    for (QPushButton* b : {cmdCancel, cmdNext, cmdPrevious}) b->setEnabled(false);
    employees::ImportResult result;
    {
        WaitCursor wait;
        result = employees::RunEmployeeImport(datAbsence.database(), request);
    }
    using Outcome = employees::ImportResult::Outcome;
    if (result.outcome == Outcome::DuplicateFound) {
        // Imported or added at another workstation since the check: asked
        // as the check asks, nothing written yet.
        AskAboutDuplicate();
        if (mblnCloseWizard) return;
        // The request was built before the user agreed, so his consent has to be added by hand.
        // The second run then goes past the duplicate check with otherwise unchanged values.
        request.duplicateAccepted = true;
        WaitCursor wait;
        result = employees::RunEmployeeImport(datAbsence.database(), request);
    }
    switch (result.outcome) {
    case Outcome::Imported:
        // `save` was taken before the run and lacks what only the import can tell, so the new
        // employee's id and the dropped login are added before the completion message uses them.
        save.newEmployee = result.newEmployee;
        save.loginDropped = result.loginDropped;
        Imported(save, QString());
        break;
    case Outcome::Denied:
        if (refused) refused(result.notAdministrator);
        // The wizard is not closed here; the flag is left for the caller to act on.
        mblnCloseWizard = true;
        break;
    case Outcome::NoPlace: {
        const tx::Message m = tx::NoPlace(e);
        ShowMessage(m.title, m.text, 0, 0);
        for (QPushButton* b : {cmdCancel, cmdNext, cmdPrevious}) b->setEnabled(true);
        break;
    }
    case Outcome::PlaceChanged: {
        const tx::Message m = tx::PlaceChanged(e);
        ShowMessage(m.title, m.text, 0, 0);
        for (QPushButton* b : {cmdCancel, cmdNext, cmdPrevious}) b->setEnabled(true);
        ChooseLocationAgain();
        break;
    }
    case Outcome::CategoryUnusable: {
        const tx::Message m = tx::MatchedCategoryGone(result.unusableCategory, e);
        ShowMessage(m.title, m.text, 0, 0);
        for (QPushButton* b : {cmdCancel, cmdNext, cmdPrevious}) b->setEnabled(true);
        break;
    }
    case Outcome::DuplicateFound:  // answered above: the second run goes on past it
        break;
    case Outcome::Failed: {
        const tx::Message m = tx::ImportError(result.number, result.description, e);
        ShowMessage(m.title, m.text, 0, 0);
        mblnCloseWizard = true;
        break;
    }
    case Outcome::Arrived:
    case Outcome::NotArrived:
    case Outcome::ArrivalUnknown: {
        save.newEmployee = result.newEmployee;
        save.loginDropped = result.loginDropped;
        // The answer to the commit was lost, so the outcome decides here whether the import counts
        // as done. If it does, Imported runs with a note; if its arrival remains unknown, mPending
        // keeps the save, and the next ImportEmployee settles it before writing.
        const bool saved = ui::SavedDespite<employees::ImportSave>(
            *result.lostAnswer, mPending, save, e, [&](const QString& note) { Imported(save, note); }, [&] {
                const tx::Message m = tx::LostAnswerUnknown(result.number, result.description, e);
                ShowMessage(m.title, m.text, 0, 0);
            });
        // What was typed stays, to import again.
        if (!saved)
            for (QPushButton* b : {cmdCancel, cmdNext, cmdPrevious}) b->setEnabled(true);
        break;
    }
    }
}

void frmEmployeeImportWizard::ChooseLocationAgain() {
    // Back to the work location page, its lists read anew and nothing chosen.
    mblnCancel = true;
    // The lists are emptied before LoadListBoxes, which appends to them; otherwise the old units
    // would stand there beside the new ones.
    for (QListWidget* list : {lstOrganization, lstDepartment, lstGroup}) list->clear();
    miOrganizationID = 0;
    mlDepartmentID = 0;
    mlGroupID = 0;
    mblnCancel = false;
    miStep = 3;
    cmdNext->setText(tx::NextCaption(PagesInEnglish()));
    LoadListBoxes();
    // The caller has just enabled the buttons, but no place is chosen any more. Next stays off
    // until a click in one of the lists yields an organization.
    cmdNext->setEnabled(false);
    ShowStep_03();
}

// Taken before the import runs, so it describes what was asked for: the file, the values as
// edited, the place and the match. The id of the new employee is not known yet and is filled in by
// ImportEmployee.
employees::ImportSave frmEmployeeImportWizard::SaveOfWizard() const {
    employees::ImportSave save;
    save.file = msImportFile;
    save.review = Review();
    save.organization = miOrganizationID;
    save.department = mlDepartmentID;
    save.group = mlGroupID;
    save.match = mMatch;
    return save;
}

// The common end of an import, whether its answer came normally or was read back later. The
// message is shown before the wizard closes, and `done` is not used after cmdCancel_Click starts
// the closing.
void frmEmployeeImportWizard::Imported(const employees::ImportSave& done, const QString& note) {
    mlNewEmployee = done.newEmployee;
    const tx::Message m = tx::Completed(done.loginDropped, PagesInEnglish());
    ShowMessage(m.title, ui::WithNote(m.text, note), 0, 3);
    cmdCancel_Click();
}
