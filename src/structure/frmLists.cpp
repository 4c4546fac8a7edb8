/*
 * Shows the categories or the employees as a grid in a modal window. ShowList puts the wanted
 * list's name in the global gsListToShow, and Form_Activate reads it to choose a loader, which
 * sets the title and headings and then adds the rows. The loaders read through datAbsence, so they
 * must run between the connecting and disconnecting done in Form_Activate. The window is shown
 * only after a successful read.
 */
#include "structure/frmLists.h"

#include "core/modCommon.h"
#include "structure/CategoryLists.h"
#include "ui/FlexGrid.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"
#include "ui/WaitCursor.h"

#include <QFontMetrics>
#include <QPushButton>
#include <cmath>

using namespace modCommon;

namespace {
// The 128 lands in the third byte, which is blue only where red is the lowest byte; read as Qt's
// own RGB value, the same number would be a dark red.
constexpr quint32 kNavy = 128u << 16;
constexpr quint32 kWhiteText = 16777215;
} // namespace

frmLists::frmLists(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmLists")) {
    setObjectName(QStringLiteral("frmLists"));
    // Only the title bar is asked for, without a close button, in keeping with reject() doing
    // nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(12600, 7200));
    flxRecords = placedControl<ui::FlexGrid>(this, "flxRecords", 120, 120, 12360, 6330);
    cmdOK = placedControl<QPushButton>(this, "cmdOK", 5580, 6630, 1440, 375);
    cmdOK->setText(QStringLiteral("OK"));
    connect(cmdOK, &QPushButton::clicked, this, &frmLists::cmdOK_Click);
}

// Widths are counted in capital X's of the window's font, so columns follow the font: with an X of
// 120 twips, 27.5 gives 3300. widthsInX needs an entry for each heading, as the index is not
// checked.
void frmLists::SetHeadings(const QStringList& headings, const std::vector<double>& widthsInX) {
    flxRecords->setRows(1);
    flxRecords->setCols(int(headings.size()));
    flxRecords->setFixedRows(1);
    const int x = pixelsToTwips(QFontMetrics(font()).horizontalAdvance(QLatin1Char('X')));
    for (int c = 0; c < headings.size(); ++c) {
        flxRecords->setTextMatrix(0, c, headings[c]);
        flxRecords->setCellFontBold(0, c, true);
        flxRecords->setCellAlignment(0, c, ui::AlignCenterBottom);
        flxRecords->setCellBackColor(0, c, kNavy);
        flxRecords->setCellForeColor(0, c, kWhiteText);
        flxRecords->setColWidth(c, int(std::lround(widthsInX[size_t(c)] * x)));
    }
    flxRecords->setRowHeight(0, 600);
}

bool frmLists::Form_Activate() {
    WaitCursor wait;
    ConnectToDatabase();
    try {
        // A name that matches neither list loads nothing and still ends in true, with no headings
        // set.
        if (gsListToShow == QLatin1String("Employees")) LoadEmployees();
        else if (gsListToShow == QLatin1String("Categories")) LoadCategories();
    } catch (const dao::DaoError& e) {
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    Tr("The following error has occurred as the list was being read:",
                       "L'erreur suivante est survenue au moment où la liste était lue:") +
                        QStringLiteral("\r\n\r\n") + WithReadBusyNotice(e.text(), e.number()),
                    0, 0);
        DisconnectPassingOver(*this);
        return false;  // no list stands for the one not read
    }
    DisconnectFromDatabase();
    return true;
}

void frmLists::LoadCategories() {
    setWindowTitle(Tr("Categories list:", "Liste des catégories:"));
    SetHeadings({Tr("Category", "Catégorie"), Tr("Annual entitlement", "Temps alloué annuellement"),
                 Tr("Balance can be carried over at the end of the fiscal year",
                    "Solde reportable à la fin de l'année fiscale")},
                {27.5, 27, 30});
    flxRecords->setColAlignment(0, ui::AlignLeftCenter);
    flxRecords->setColAlignment(1, ui::AlignLeftCenter);
    flxRecords->setColAlignment(2, ui::AlignCenterBottom);
    for (const auto& row : lists::CategoryRows(datAbsence.database()))
        flxRecords->addRow({row[0], row[1], row[2]});
}

void frmLists::LoadEmployees() {
    setWindowTitle(Tr("Employees list:", "Liste des employés:"));
    SetHeadings({Tr("Organization (Division)", "Organisation (Division)"), Tr("Department", "Département"),
                 Tr("Group", "Groupe"), Tr("Name", "Nom"), Tr("Username", "Nom d'usager")},
                {15, 15, 15, 17, 11.25});
    // The row goes in whole, so its fields must come in the order of the five headings.
    for (const auto& row : lists::EmployeeRows(datAbsence.database()))
        flxRecords->addRow(QStringList(row.begin(), row.end()));
}

void ShowList(QWidget* parent, const QString& which) {
    gsListToShow = which;
    frmLists list(parent);
    if (!list.Form_Activate()) return;
    // The window lives on this stack frame, so the call has to last until the user closes it.
    ui::prompter().showModal(list);
    gsListToShow.clear();
}
