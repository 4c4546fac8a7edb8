#include "fiscal/FiscalYearReports.h"

#include "core/modCommon.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <QListWidget>
#include <cmath>

namespace fiscal {

namespace {

constexpr double kTop = 1000, kLeft = 1000, kRight = 11000;
// A table breaks after a row below this distance from the paper's bottom
// (when three rows or more remain); a section starts on a new page below
// the second one.
constexpr double kTableBottom = 1700, kSectionBottom = 2300;

QString reportsPick(bool english, const char* en, const char* fr) {
    return QString::fromUtf8(english ? en : fr);
}

QString reportsYesNo(bool english, bool ticked) {
    return ticked ? reportsPick(english, "YES", "OUI") : reportsPick(english, "NO", "NON");
}

struct Column {
    QString title;
    double centre;
};

struct TableLayout {
    std::vector<Column> columns;
    std::vector<double> dividers;
    bool entitlements = false;  // the entitlements table, else a list of names
};

// The running state of one printout: page number and the top of the table
// body on this page.
class ReportPages {
public:
    ReportPages(ui::PrintSurface& page, bool english) : s_(page), english_(english) { s_.PassOverFailures(true); }

    // Version line, title and blank line in 14 bold; the year line and two
    // blank lines in 12 bold.
    void Heading(const char* en, const char* fr, const QString& year) {
        s_.CurrentY = kTop;
        s_.CurrentX = kLeft;
        s_.SetFont(QStringLiteral("Arial"), 14, true);
        s_.Print(ui::VersionLine(), true);
        s_.CurrentX = kLeft;
        s_.Print(reportsPick(english_, en, fr), true);
        s_.EndLine();
        s_.SetFont(QStringLiteral("Arial"), 12, true);
        s_.CurrentX = kLeft;
        s_.Print(reportsPick(english_, "Fiscal year ", "Année fiscale ") + year, true);
        s_.EndLine();
        s_.EndLine();
        number_ = 1;
    }

    // A section title in 10 bold, then the table's column header.
    void BeginTable(const QString& title, const TableLayout& table) {
        table_ = &table;
        s_.SetFont(QStringLiteral("Arial"), 10, true);
        s_.CurrentX = kLeft;
        s_.Print(title, true);
        Header();
    }

    // After a row: a new page when the row ended below the table's limit
    // and three rows or more remain.
    void AfterRow(std::size_t remaining) {
        if (s_.CurrentY > s_.PageHeight() - kTableBottom && remaining >= 3) {
            CloseBox();
            NextPage();
            Header();
        }
    }

    void CloseBox() {
        const double bottom = std::floor(s_.CurrentY);
        s_.Line(kLeft, tableTop_, kRight, tableTop_);
        Verticals(tableTop_, bottom);
        s_.Line(kLeft, bottom, kRight, bottom);
    }

    // Between two sections: a new page when the last table ended below the
    // sections' limit. True when the page was changed.
    bool BetweenSections() {
        if (s_.CurrentY <= s_.PageHeight() - kSectionBottom) return false;
        NextPage();
        return true;
    }

    int End() {
        s_.PrintPageNumber(number_);
        s_.EndDoc();
        return number_;
    }

    // Prints a text from x, dropping what follows the character that
    // reaches the limit.
    void Cut(const QString& text, double x, double limit) {
        s_.CurrentX = x;
        int length = 0;
        while (length < text.size()) {
            ++length;
            if (x + s_.TextWidth(text.left(length)) >= limit) break;
        }
        s_.Print(text.left(length));
    }

    // Prints a text with its right end at x.
    void RightAligned(const QString& text, double x) {
        s_.CurrentX = x - std::floor(s_.TextWidth(text));
        s_.Print(text);
    }

    ui::PrintSurface& surface() { return s_; }

private:
    void Header() {
        if (table_->entitlements) PrintEntitlementsHeader();
        else PrintListsHeader();
    }
    // The boxed column header of a list of names, and of the entitlements:
    // the two differ by their layout only.
    void PrintListsHeader() { ColumnHeader(); }
    void PrintEntitlementsHeader() { ColumnHeader(); }

    void ColumnHeader() {
        s_.SetBold(true);
        const double top = s_.CurrentY;
        const auto& columns = table_->columns;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            s_.CurrentX = columns[i].centre - std::floor(s_.TextWidth(columns[i].title)) / 2;
            s_.Print(columns[i].title, i + 1 == columns.size());
        }
        const double bottom = s_.CurrentY;
        s_.SetBold(false);
        s_.Line(kLeft, top, kRight, top);
        s_.Line(kLeft, bottom, kRight, bottom);
        Verticals(top, bottom);
        tableTop_ = std::floor(s_.CurrentY);
    }

    void Verticals(double top, double bottom) {
        s_.Line(kLeft, top, kLeft, bottom);
        s_.Line(kRight, top, kRight, bottom);
        for (double x : table_->dividers) s_.Line(x, top, x, bottom);
    }

    void NextPage() {
        s_.PrintPageNumber(number_);
        s_.NewPage();
        ++number_;
        s_.CurrentY = kTop;
    }

    ui::PrintSurface& s_;
    bool english_;
    int number_ = 1;
    double tableTop_ = 0;
    const TableLayout* table_ = nullptr;
};

// The rows of a preparation list: the text whole, then YES or NO.
void ListRows(ReportPages& pages, const std::vector<PrintedItem>& items, bool english) {
    ui::PrintSurface& s = pages.surface();
    for (std::size_t i = 0; i < items.size(); ++i) {
        s.CurrentX = 1100;
        s.Print(items[i].text);
        s.CurrentX = 9800;
        s.Print(reportsYesNo(english, items[i].ticked), true);
        pages.AfterRow(items.size() - i - 1);
    }
    pages.CloseBox();
}

void EntitlementRows(ReportPages& pages, const std::vector<PrintedEntitlementRow>& rows) {
    ui::PrintSurface& s = pages.surface();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PrintedEntitlementRow& r = rows[i];
        if (!r.hidden) {
            pages.Cut(r.unit, 1100, 3800);
            pages.Cut(r.employee, 4100, 6800);
            pages.Cut(r.category, 7100, 9800);
            s.CurrentX = 10100;
            s.Print(r.hours);
            s.CurrentX = 10600;
            s.Print(r.minutes, true);
        }
        pages.AfterRow(rows.size() - i - 1);
    }
    pages.CloseBox();
}

// Runs a report between the print dialog and the end of the document,
// with the calling window's controls disabled meanwhile.
template <class Draw>
void PrintFromWizard(const std::vector<QWidget*>& controls, bool runEvents, Draw draw) {
    auto surface = ui::PrintSurface::Start();
    if (!surface) return;
    WaitCursor hourglass;
    struct Disabled {
        const std::vector<QWidget*>& controls;
        ~Disabled() {
            for (QWidget* w : controls) w->setEnabled(true);
        }
    } disabled{controls};
    for (QWidget* w : controls) w->setEnabled(false);
    if (runEvents) QCoreApplication::processEvents();
    try {
        draw(*surface);
    } catch (const dao::DaoError& e) {
        surface->KillDoc();
        ui::ShowPrintFailure(e);
    }
}

} // namespace

std::vector<PrintedItem> PrintedItems(const QListWidget* list) {
    std::vector<PrintedItem> items;
    for (int i = 0; i < list->count(); ++i)
        items.push_back({list->item(i)->text(), list->item(i)->checkState() == Qt::Checked});
    return items;
}

int DrawPreparationReport(ui::PrintSurface& page, const PreparationReport& report, bool english) {
    const auto u = [english](const char* en, const char* fr) { return reportsPick(english, en, fr); };
    const TableLayout list{{{u("Name", "Nom"), 5000}, {u("Re-create?", "Re-créer?"), 10000}}, {9000}};
    const TableLayout entitlements{{{u("Department / Organization", "Département / Organisation"), 2500},
                                    {u("Employee", "Employé(e)"), 5500},
                                    {u("Category", "Catégorie"), 8500},
                                    {QStringLiteral("Hrs"), 10250},
                                    {QStringLiteral("Min"), 10750}},
                                   {4000, 7000, 10000, 10500},
                                   true};
    const std::pair<QString, const std::vector<PrintedItem>*> lists[] = {
        {u("List of organizations defined in fiscal year ", "Liste des organisations actives durant l'année fiscale "),
         &report.organizations},
        {u("List of departments defined in fiscal year ", "Liste des départements actifs durant l'année fiscale "),
         &report.departments},
        {u("List of groups defined in fiscal year ", "Liste des groupes actifs durant l'année fiscale "),
         &report.groups},
        {u("List of categories defined in fiscal year ", "Liste des catégories actives durant l'année fiscale "),
         &report.categories},
        {u("List of employees defined in fiscal year ", "Liste des employés actifs durant l'année fiscale "),
         &report.employees},
    };

    ReportPages pages(page, english);
    pages.Heading("New fiscal year preparation report", "Rapport de préparation d'année fiscale", report.newYear);
    bool first = true;
    for (const auto& [title, items] : lists) {
        if (!first) {
            // A list after another starts with a blank line, on a new page too.
            pages.BetweenSections();
            page.SetBold(true);
            page.EndLine();
        }
        first = false;
        pages.BeginTable(title + report.displayedYear, list);
        ListRows(pages, *items, english);
    }
    // The entitlements start with a blank line unless they start a page.
    if (!pages.BetweenSections()) {
        page.SetBold(true);
        page.EndLine();
    }
    pages.BeginTable(u("Annual entitlements to be reproduced in fiscal year ",
                       "Temps alloué annuellement pour l'année fiscale ") + report.newYear,
                     entitlements);
    EntitlementRows(pages, report.entitlements);
    return pages.End();
}

int DrawClosingReport(ui::PrintSurface& page, const ClosingReport& report, bool english) {
    const auto u = [english](const char* en, const char* fr) { return reportsPick(english, en, fr); };
    const TableLayout table{{{u("Name", "Nom"), 2750},
                             {u("Category", "Catégorie"), 6250},
                             {u("Balance", "Solde"), 9000},
                             {QStringLiteral("Transf.?"), 10500}},
                            {4500, 8000, 10000}};
    const auto rows = [&](ReportPages& pages, const std::vector<PrintedItem>& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const QString& text = items[i].text;
            pages.Cut(text.left(25).trimmed(), 1100, 4250);
            pages.Cut(text.mid(26, 26).trimmed(), 4600, 7750);
            // The balance whole, up to the fields the list keeps after it.
            pages.RightAligned(text.mid(52).section(QStringLiteral("//"), 0, 0).trimmed(), 9900);
            page.CurrentX = 10100;
            page.Print(reportsYesNo(english, items[i].ticked), true);
            pages.AfterRow(items.size() - i - 1);
        }
        pages.CloseBox();
    };

    ReportPages pages(page, english);
    pages.Heading("Yearend closing report", "Rapport de fermeture d'année fiscale", report.fiscalYear);
    pages.BeginTable(u("Entitlement balances from fiscal year ", "Soldes des temps alloués durant l'année fiscale ") +
                         report.fiscalYear,
                     table);
    rows(pages, report.entitlements);
    pages.BetweenSections();
    page.SetBold(false);
    page.EndLine();
    pages.BeginTable(u("Time bank balances from fiscal year ", "Soldes des banques de temps de l'année fiscale ") +
                         report.fiscalYear,
                     table);
    rows(pages, report.timeBanks);
    return pages.End();
}

void PrintPreparationReport(const PreparationReport& report, const std::vector<QWidget*>& controls) {
    const bool english = modCommon::gblnEnglish == -1;
    PrintFromWizard(controls, false, [&](ui::PrintSurface& s) { DrawPreparationReport(s, report, english); });
}

void PrintClosingReport(const ClosingReport& report, const std::vector<QWidget*>& controls) {
    const bool english = modCommon::gblnEnglish == -1;
    PrintFromWizard(controls, true, [&](ui::PrintSurface& s) { DrawClosingReport(s, report, english); });
}

} // namespace fiscal
