#pragma once
// The weekly variance report: asks once per opening for a week and up to
// five categories, lays out and fills its two grids, then prints them or
// saves them as text until it is closed. It writes nothing to the database.
#include "reports/FluctuationReport.h"
#include "reports/PickerCallers.h"
#include "ui/DataWindow.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace ui {
class CompactFlexGrid;
}

class frmFluctuationReport : public QDialog, public DataWindow, public pickers::FluctuationMembers {
    Q_OBJECT
public:
    explicit frmFluctuationReport(QWidget* parent = nullptr);
    ~frmFluctuationReport() override;

    QLabel* lblSummary;
    QFrame* shpSummary;
    ui::CompactFlexGrid* flxSummary;
    QLabel* lblDetails;
    QFrame* shpDetails;
    ui::CompactFlexGrid* flxDetails;
    QLabel* txtProgress;
    QPushButton* cmdPrint;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    qint32 mlPreviousWeek1End = 0;
    qint32 mlPreviousWeek2End = 0;
    qint32 mlPreviousWeek3End = 0;
    bool mblnReportStarted = false;
    std::array<qint32, 6> miCategoryIDs{};
    std::array<QString, 6> msCategoryLabels;
    qint32 mlListSize = 0;

    void Form_Load();
    // The whole report, once per opening.
    void Form_Activate();
    void SetGrids();
    // Throws dao::DaoError when a read fails.
    void ReportPreparation();
    void GenerateReport();
    void cmdPrint_Click();
    void cmdSave_Click();
    void cmdClose_Click();

    // The window was unloaded (a picker cancelled, an error, or Close).
    bool unloaded() const { return unloaded_; }

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    fluctuation::Weeks weeks() const;
    void RunReport();
    void SetButtons(bool enabled);
    void Unload();

    bool unloaded_ = false;
    bool activationQueued_ = false;
    pickers::OpenCaller<pickers::FluctuationMembers> caller_;
};

namespace reports {

// Opens the weekly variance report as the main window's Reports item does.
void ShowFluctuationReport(QWidget* parent);

}  // namespace reports
