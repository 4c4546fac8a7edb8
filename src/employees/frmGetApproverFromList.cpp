/*
 * Lets the user pick, from a sorted list in fixed-width columns, the employee who will approve
 * someone's requests for leave. Ask clears the last choice in the shared approverHandOver(), loads
 * the dialog through Form_Load and runs it modally. ApproverList reads and sorts the rows,
 * ApproverListLine lays each one out in columns, and a click keeps the line's id and name in the
 * dialog. Only cmdSelect_Click copies that choice to the hand-over, so mlApprover at 0 afterwards
 * means nobody was chosen.
 */
#include "employees/frmGetApproverFromList.h"

#include "core/modCommon.h"
#include "ui/FormDesign.h"
#include "ui/ErrorGuard.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"

#include <QCollator>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

using namespace modCommon;

namespace employees {

// One object for the whole program, built on the first call and shared by reference. mlRecordID
// has to be set before Ask, which does not touch it; mlApprover and msApprover are read after it.
ApproverHandOver& approverHandOver() {
    static ApproverHandOver handOver;
    return handOver;
}

QString ApproverListLine(const QString& org, const QString& dept, const QString& grp, const QString& family,
                         const QString& first) {
    const QChar blank(QLatin1Char(' '));
    // Each value is cut one short of its column and padded to the full width: "Finance" becomes 7
    // letters and 11 blanks. The name, as the last column, may use all 22. The widths 18 + 16 + 14
    // + 22 add up to 70, which has to agree with kApproverLineLength and with the 22 that
    // lstApproversList_Click takes from the right.
    return org.left(17).leftJustified(18, blank) + dept.left(15).leftJustified(16, blank) +
           grp.left(13).leftJustified(14, blank) + (family + QStringLiteral(", ") + first).left(22).leftJustified(22, blank);
}

std::vector<ApproverListEntry> ApproverList(dao::Database db, qint16 fiscalYear, bool english, qint32 excluded) {
    const QString lang = english ? QStringLiteral("English") : QStringLiteral("French");
    // The language only picks column names, such as OrgEnglishName; the year and the excluded id
    // are bound to the question marks in that order. The inner join drops an approver without a
    // row in Employees_List.
    const QString sql = QStringLiteral(
                            "SELECT e.RecordID, l.Org%1Name AS Org, l.Dept%1Name AS Dept, l.Group%1Name AS Grp, "
                            "e.FamilyName, e.FirstName FROM Employees e INNER JOIN Employees_List l ON e.RecordID = "
                            "l.EmplID WHERE e.IsAuthorizedToApprove = 1 AND e.FiscalYear = ? AND e.RecordID <> ? "
                            "AND e.DeactivatedDate = 0 "
                            "ORDER BY e.RecordID")
                            .arg(lang);
    struct Row {
        QString org, dept, grp, family, first;
        qint32 id;
    };
    std::vector<Row> rows;
    dao::Recordset rs = db.OpenRecordset(sql, {fiscalYear, excluded});
    for (; !rs.isEOF(); rs.MoveNext())
        rows.push_back({rs.Fields(QStringLiteral("Org")).toString(), rs.Fields(QStringLiteral("Dept")).toString(),
                        rs.Fields(QStringLiteral("Grp")).toString(), rs.Fields(QStringLiteral("FamilyName")).toString(),
                        rs.Fields(QStringLiteral("FirstName")).toString(), rs.Fields(QStringLiteral("RecordID")).toInt()});
    // Sorted here so that both engines give the same order (collation, empty
    // and missing names alike), as a reader expects: case and accents aside.
    QCollator collator(QLocale(english ? QLocale::English : QLocale::French, QLocale::Canada));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort, so rows equal in all five columns stay in the query's RecordID order.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        // The first column that differs decides: within one organisation, Audit comes before
        // Budget whatever the groups and names are. Full values are compared, and cut to column
        // width only after the sort, so names that differ past the cut still sort apart.
        for (auto field : {&Row::org, &Row::dept, &Row::grp, &Row::family, &Row::first})
            if (const int order = collator.compare(a.*field, b.*field); order != 0) return order < 0;
        return false;
    });
    std::vector<ApproverListEntry> lines;
    for (const Row& r : rows) lines.push_back({ApproverListLine(r.org, r.dept, r.grp, r.family, r.first), r.id});
    return lines;
}

} // namespace employees

frmGetApproverFromList::frmGetApproverFromList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGetApproverFromList"));
    // The title bar has no close button, but Esc still rejects the dialog; the hand-over then
    // keeps the empty choice Ask gave it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(8400, 6300));
    setBackColour(this, Qt::white);
    Shape1 = placedControl<QFrame>(this, "Shape1", 90, 60, 8220, 6120);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 150, 120, 8100, 1050);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    setForeColour(lblInstructions, designColour(0x800000));
    lblApproversList = placedControl<QLabel>(this, "lblApproversList", 150, 1230, 8100, 255);
    setDesignFont(lblApproversList, 9.75, true, false, QStringLiteral("Courier New"));
    setBackColour(lblApproversList, designColour(0x800000));
    setForeColour(lblApproversList, Qt::white);
    lstApproversList = placedControl<QListWidget>(this, "lstApproversList", 150, 1485, 8100, 4080);
    setDesignFont(lstApproversList, 9.75, false, false, QStringLiteral("Courier New"));
    FitLineWidth();
    cmdSelect = placedControl<QPushButton>(this, "cmdSelect", 2700, 5670, 1400, 420);
    // Stays off until a line is clicked, so cmdSelect_Click has a choice to hand over.
    cmdSelect->setEnabled(false);
    cmdClose = placedControl<QPushButton>(this, "cmdClose", 4300, 5670, 1400, 420);
    connect(lstApproversList, &QListWidget::itemClicked, this, &frmGetApproverFromList::lstApproversList_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmGetApproverFromList::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmGetApproverFromList::cmdClose_Click);
}

void frmGetApproverFromList::FitLineWidth() {
    // This system's fixed-width font is wider than the one the list was
    // drawn for: a whole line must show, beside a vertical scroll bar too,
    // so the font of the list and of its heading is made smaller until it
    // does. Both keep one size, so the columns stay under their titles.
    QStyle* style = lstApproversList->style();
    const int textMargins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstApproversList) + 1);
    // The room for text is the list's width less both frame sides, the item margins and a scroll
    // bar, which is counted even when none shows.
    const int room = lstApproversList->width() - 2 * lstApproversList->frameWidth() - textMargins -
                     style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstApproversList);
    const QString longest(employees::kApproverLineLength, QLatin1Char('W'));
    QFont font = lstApproversList->font();
    // Goes down a quarter point at a time, so 9.75 is followed by 9.5. The limit of 6 points ends
    // the loop even when the line is still too wide.
    while (QFontMetrics(font).horizontalAdvance(longest) > room && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    lstApproversList->setFont(font);
    QFont heading = lblApproversList->font();
    heading.setPointSizeF(font.pointSizeF());
    lblApproversList->setFont(heading);
}

void frmGetApproverFromList::Form_Load() {
    setWindowTitle(Tr("List of employees authorized to approve requests for leave",
                      "Liste des employés autorisés à traiter des demandes de congé"));
    lblInstructions->setText(
        gblnEnglish == -1
            ? QStringLiteral("The list below contains the names of all the employees who are allowed to approve "
                             "requests for leave in your entire organization. Just select the name of the person who "
                             "will appprove ") +
                  msEmployee + QStringLiteral("'s request for leave from this list and click «Select».")
            : QStringLiteral("La liste ci-dessous contient les noms de tous les employés autorisés à traiter des "
                             "demandes de congé dans votre organisation. Veuillez sélectionner le nom de la personne "
                             "qui traitera les demandes de congé de ") +
                  msEmployee + QStringLiteral(" et cliquer sur «Sélectionner»."));
    lblApproversList->setText(Tr("Organization      Department      Group         Name",
                                 "Organisation      Département     Groupe        Nom"));
    cmdSelect->setText(Tr("Select", "Sélectionner"));
    cmdClose->setText(Tr("Close", "Fermer"));
    LoadApproversList();
}

void frmGetApproverFromList::LoadApproversList() {
    lstApproversList->clear();
    try {
        for (const auto& a : employees::ApproverList(gdbDatabase, giFiscalYear, gblnEnglish == -1,
                                                     employees::approverHandOver().mlRecordID)) {
            auto* item = new QListWidgetItem(a.line, lstApproversList);
            item->setData(Qt::UserRole, a.id);
        }
    } catch (const dao::DaoError& e) {
        // A list that could not be read is not an empty one: only Close.
        lstApproversList->clear();
        // A disabled list takes no clicks, so cmdSelect stays off as well.
        lstApproversList->setEnabled(false);
        ShowRecoverableError(e);
    }
}

void frmGetApproverFromList::lstApproversList_Click() {
    QListWidgetItem* item = lstApproversList->currentItem();
    if (!item) return;
    // The name is the last 22 characters of the line without its padding; a name cut to fit the
    // column stays cut in msApprover too.
    msSelectedApprover = item->text().right(22).trimmed();
    mlSelectedApprover = item->data(Qt::UserRole).toInt();
    cmdSelect->setEnabled(true);
}

void frmGetApproverFromList::cmdSelect_Click() {
    employees::approverHandOver().mlApprover = mlSelectedApprover;
    employees::approverHandOver().msApprover = msSelectedApprover;
    mlSelectedApprover = 0;
    msSelectedApprover.clear();
    accept();
}

void frmGetApproverFromList::cmdClose_Click() {
    // Drops the clicked line without touching the hand-over, which still holds the 0 and the empty
    // name set by Ask.
    mlSelectedApprover = 0;
    msSelectedApprover.clear();
    reject();
}

void frmGetApproverFromList::Ask(const QString& employeeName, QWidget* parent) {
    // The old choice goes first, so closing the picker cannot leave the approver of an earlier
    // call behind. mlRecordID is kept, because LoadApproversList needs it to leave out the edited
    // employee.
    employees::approverHandOver().mlApprover = 0;
    employees::approverHandOver().msApprover.clear();
    frmGetApproverFromList picker(parent);
    picker.msEmployee = employeeName;
    picker.Form_Load();
    ui::prompter().showModal(picker);
}
