// The main window's two printed documents: the calendar as it stands, and
// the request-for-leave form of the employee it shows. While they print the
// window is suspended and its calendar hidden behind the progress frame;
// every way out gives the window back.
#include "main/PrintCommands.h"
#include "ui/ErrorGuard.h"

#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "main/MainCalendar.h"
#include "main/frmMain.h"
#include "reports/CategoryChoice.h"
#include "reports/PickerCallers.h"
#include "reports/PrintedCalendar.h"
#include "reports/frmSelectReportCriteria.h"
#include "ui/FlexGrid.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace modCommon;

namespace {

quint32 Bgr(const QColor& c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; }

// Suspends the main window for a document and gives it back on every path.
class Printing {
public:
    explicit Printing(frmMain& main) : main_(main) {
        main_.mblnSuspendTimer = true;
        main_.DeactivateAllControls();
    }
    ~Printing() {
        if (hidden_) {
            main_.calendar->fraHideCalendar->hide();
            main_.calendar->flxCalendar->show();
        }
        main_.mblnSuspendTimer = false;
        main_.ActivateAllowedControls();
    }
    void HideCalendar() {
        MainCalendar& c = *main_.calendar;
        c.fraHideCalendar->setGeometry(c.flxCalendar->geometry());
        c.pgrLoadingCalendar->setMaximum(c.flxCalendar->rows());
        c.pgrLoadingCalendar->setValue(0);
        c.fraHideCalendar->show();
        c.flxCalendar->hide();
        hidden_ = true;
    }

private:
    frmMain& main_;
    bool hidden_ = false;
};

printing::CalendarPage PageOf(frmMain& main) {
    MainCalendar& c = *main.calendar;
    printing::CalendarPage page;
    page.selectionCaption = main.lblCurrentSelection->text();
    page.selection = c.lblCurrentSelection_DISPLAY->text();
    page.category = c.cboCategories->currentText();
    page.totalCaption = main.lblTotalForTheYear->text();
    page.total = c.lblTotalForTheYear_DISPLAY->text();
    page.timeBank = c.txtTimeBanked->text();
    page.timeBankColour = Bgr(c.lblTimeBank->palette().color(c.lblTimeBank->backgroundRole()));
    page.multipleColour = Bgr(c.lblMultiple->palette().color(c.lblMultiple->backgroundRole()));
    page.grid = c.flxCalendar;
    const QFontMetrics metrics(main.font());
    page.measure = [metrics](const QString& text) { return double(metrics.horizontalAdvance(text) * 15); };
    QProgressBar* bar = c.pgrLoadingCalendar;
    page.progress = [bar](int row) {
        bar->setValue(row);
        QCoreApplication::processEvents();
    };
    return page;
}

// The calendar as the page will show it: drawn before the first tick, and
// read again when the grid shows less than the selection read whole (a
// read that another workstation or the network stopped). False, the read
// failing again (told once), when nothing may be printed from it.
bool CalendarReadWhole(frmMain& main) {
    const MainCalendar::OneNotice once(*main.calendar);
    main.DrawCalendarOnce();
    if (main.calendar->ShowsSelectionReadWhole()) return true;
    main.LoadDates();
    main.ResizeScreen();
    return main.calendar->ShowsSelectionReadWhole();
}

} // namespace

void MainPrintCalendar(frmMain& main) {
    if (!main.calendar) return;
    Printing printing(main);
    // Chosen before the first tick: the calendar printed is the one drawn now.
    if (!CalendarReadWhole(main)) return;
    auto surface = ui::PrintSurface::Start();
    if (!surface) return;
    printing.HideCalendar();
    WaitCursor hourglass;
    try {
        printing::PrintCalendar(*surface, PageOf(main), gblnEnglish == -1);
    } catch (const dao::DaoError&) {
        // The unfinished page is discarded with the surface.
    } catch (const ui::GridRangeError&) {
        // A calendar that could not be drawn: the document is cancelled.
    }
}

void MainPrintRequest(frmMain& main) {
    if (!main.calendar) return;
    Printing printing(main);
    if (!CalendarReadWhole(main)) return;
    gsSelectedCategories.clear();
    gsSelectedCategoryNames.clear();
    main.ConnectToDatabase();
    {
        const DataWindow* previous = pickers::callers().mainWindow;
        pickers::callers().mainWindow = &main;
        gblnSelectRequestCategories = -1;
        frmSelectReportCriteria::Ask(&main);
        gblnSelectRequestCategories = 0;
        pickers::callers().mainWindow = const_cast<DataWindow*>(previous);
    }
    if (gsSelectedCategories.isEmpty()) return;
    auto surface = ui::PrintSurface::Start();
    if (!surface) return;
    printing.HideCalendar();
    WaitCursor hourglass;
    const bool english = gblnEnglish == -1;
    std::vector<printing::RequestCategory> categories;
    ResumeNext err;
    auto read = [&] {
        categories = printing::ReadRequestCategories(gdbDatabase, glEmployee, pickers::SelectedCategoryIds(), english);
    };
    if (!err.PassOver(read) && IsReconnectError(err.Number())) {
        err.Clear();
        main.ConnectToDatabase();
        err.PassOver(read);
    }
    if (err.Number() != 0) {
        // No figure is printed from a read that failed.
        ShowMessage(Tr("UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
                    Tr("The following error has occurred:", "L'erreur suivante est survenue:") +
                        QStringLiteral("\r\n\r\n") + FailedReadText(err),
                    0, 0);
        return;
    }
    try {
        printing::PrintRequestForm(*surface, PageOf(main), categories, gsngHoursWorkedDaily, english);
    } catch (const ui::GridRangeError&) {
        // The calendar block could not be drawn: the document is cancelled.
    } catch (const dao::DaoError& e) {
        ShowMessage(Tr("UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
                    Tr("The following error has occurred:", "L'erreur suivante est survenue:") +
                        QStringLiteral("\r\n\r\n") + WithReadBusyNotice(e.text(), e.number()),
                    0, 0);
    }
}
