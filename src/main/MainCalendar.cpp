/*
 * Shows a fiscal year as a grid of twelve months, together with a category filter, a colour
 * legend, a time balance and a panel with one day's records. A change of filter or display mode
 * sets the shared modCommon values and then calls CoveredRebuild, which recomputes the balance,
 * redraws the dates and lays out the window. The balance has to come before the dates, because the
 * year it reads is handed on to the drawing. Two flags owned by the main window, exitSub_ and
 * suspendTimer_, are raised while steps run.
 */
#include "main/MainCalendar.h"
#include "db/ResumeNext.h"

#include "core/Environment.h"
#include "core/Logs.h"
#include "core/WholeRecord.h"
#include "core/modCommon.h"
#include "main/CalendarData.h"
#include "ui/DataWindow.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"
#include "db/ErrorKinds.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <memory>

using namespace modCommon;
using namespace calendar;

namespace {

// A control of the window by name, or a new one at its designed place.
template <class T>
T* control(QWidget* window, QWidget* parent, const char* name, QRect design = {}) {
    // The search covers the whole window and the exact type, so a control that already exists
    // keeps its place and parent. The design rectangle matters only for a new control, and a null
    // one is looked up by name.
    if (T* found = window->findChild<T*>(QString::fromLatin1(name))) return found;
    if (design.isNull()) design = DesignedPlace(QString::fromLatin1(name));
    return placedControl<T>(parent, name, design.left(), design.top(), design.width(), design.height());
}

// Runs a step with the main window's flag set, and clears it on every way out.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag instead of restoring its former value, so an inner scope on the same flag
    // would end the outer one early. FilterFollowsCategory saves the flag by hand for this reason.
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// The connection of a data step: connected for its scope.
class Connected {
public:
    // If connecting throws, the destructor does not run, so no disconnect follows a connection
    // that was not made.
    explicit Connected(DataWindow& w) : w_(w) { w_.ConnectToDatabase(); }
    // An exception must not leave a destructor, least of all while a failed read is already
    // unwinding.
    ~Connected() {
        try {
            w_.DisconnectFromDatabase();
        } catch (const dao::DaoError&) {
            // The step's own result stands; a failed close leaves nothing half done.
        }
    }
    dao::Database db() const { return w_.datAbsence.database(); }
    Connected(const Connected&) = delete;
    Connected& operator=(const Connected&) = delete;

private:
    DataWindow& w_;
};

// The year a balance was just computed from, kept as a child of the
// calendar for the build that follows in the same turn of the event loop,
// so that a rebuild reads the year once.
class KeptYear : public QObject {
public:
    // Notes the fiscal year and its dates at the moment of reading, so that shows() can detect a
    // later change. As a child of the calendar it is deleted with it if nobody takes it first.
    KeptYear(QObject* calendar, const Selection& s, YearReading year)
        : QObject(calendar), selection(s), fiscalYear(giFiscalYear), first(glFiscalYearStartDate),
          last(glFiscalYearEndDate), reading(std::move(year)) {}
    bool shows(const Selection& s) const {
        return selection == s && fiscalYear == giFiscalYear && first == glFiscalYearStartDate &&
               last == glFiscalYearEndDate;
    }
    const Selection selection;
    const qint16 fiscalYear;
    const qint32 first, last;
    YearReading reading;
};

// The class has no Q_OBJECT macro, so it is found by dynamic_cast and not by Qt's own type lookup.
KeptYear* keptYearOf(QObject* calendar) {
    for (QObject* child : calendar->children())
        if (auto* kept = dynamic_cast<KeptYear*>(child)) return kept;
    return nullptr;
}

// The kept year when it shows the shared state's selection (used once).
std::optional<YearReading> keptYear(QObject* calendar) {
    const Selection s = Selection::FromState();
    if (KeptYear* kept = keptYearOf(calendar)) {
        // Taking ownership removes the kept year whether or not it fits, so a stale one cannot be
        // found by a later build.
        std::unique_ptr<KeptYear> once(kept);
        if (kept->shows(s)) return std::move(kept->reading);
    }
    return std::nullopt;
}

}  // namespace

// Adopts the controls the window already has and creates the others. The two flags are held by
// reference and must outlive the calendar.
MainCalendar::MainCalendar(QWidget* window, QWidget* surface, DataWindow& data, bool& exitSub, bool& suspendTimer)
    : QObject(window), window_(window), surface_(surface), data_(data), exitSub_(exitSub), suspendTimer_(suspendTimer) {
    fraSelection = control<QFrame>(window, surface, "fraSelection");
    lblCurrentSelection_DISPLAY = control<QLabel>(window, fraSelection, "lblCurrentSelection_DISPLAY");
    cboCategories = control<QComboBox>(window, fraSelection, "cboCategories");
    flxCalendar = control<ui::FlexGrid>(window, surface, "flxCalendar");
    // A hidden twin of the calendar grid: the cell at the same row and column holds the day number
    // behind the visible day of the month. CellDate reads it back.
    flxStoreDates = control<ui::FlexGrid>(window, fraSelection, "flxStoreDates", QRect(0, 2000, 600, 300));
    flxStoreDates->setRows(kRows);
    flxStoreDates->setCols(kCols);
    flxStoreDates->hide();
    fraFooter = control<QFrame>(window, surface, "fraFooter");
    fraLegend = control<QFrame>(window, fraFooter, "fraLegend");
    cmdPreviousCategories = control<QPushButton>(window, fraFooter, "cmdPreviousCategories");
    cmdNextCategories = control<QPushButton>(window, fraFooter, "cmdNextCategories");
    cmdPreviousCategories->setText(QStringLiteral("«"));
    cmdNextCategories->setText(QStringLiteral("»"));
    lblTotalForTheYear_DISPLAY = control<QLabel>(window, fraFooter, "lblTotalForTheYear_DISPLAY");
    lblTotalForTheYear_DISPLAY->setAlignment(Qt::AlignCenter);
    lblTotalForTheYear_DISPLAY->setFrameShape(QFrame::Box);
    setDesignFont(lblTotalForTheYear_DISPLAY, 8.25, false, false, QStringLiteral("MS Sans Serif"));
    fraToolBox = control<QFrame>(window, surface, "fraToolBox");
    txtTimeBanked = control<QLineEdit>(window, fraToolBox, "txtTimeBanked");
    txtTimeBanked->setReadOnly(true);
    txtTimeBanked->setAlignment(Qt::AlignCenter);

    fraLegend->setFrameShape(QFrame::NoFrame);
    fraLegend->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The labels form a fixed pool, created hidden and without text; LoadLegend fills as many as
    // there are categories.
    for (int i = 0; i < kLegendLabels; ++i) {
        auto* label = new QLabel(fraLegend);
        label->setObjectName(QStringLiteral("lblLegend_%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->hide();
        // QLabel has no clicked signal, so clicks arrive through eventFilter.
        label->installEventFilter(this);
        lblLegend.push_back(label);
    }
    lblTimeBank = control<QLabel>(window, fraLegend, "lblTimeBank", QRect(0, 15, kFixedLabelWidth, kFixedLabelHeight));
    lblMultiple = control<QLabel>(window, fraLegend, "lblMultiple", QRect(0, 195, kFixedLabelWidth, kFixedLabelHeight));
    for (QLabel* fixed : {lblTimeBank, lblMultiple}) {
        // Qt hides a widget when its parent changes, which is why show() comes at the end of the
        // loop.
        fixed->setParent(fraLegend);
        fixed->resize(twipsSize(kFixedLabelWidth, kFixedLabelHeight));
        fixed->setAlignment(Qt::AlignCenter);
        setDesignFont(fixed, 6.75, true, false, QStringLiteral("Small Fonts"));
        fixed->show();
    }
    setBackColour(lblMultiple, designColour(kSeveralColours));
    // A caption that is already there is kept.
    if (lblTimeBank->text().isEmpty()) lblTimeBank->setText(Tr("Time bank", "Banque de temps"));
    if (lblMultiple->text().isEmpty()) lblMultiple->setText(QStringLiteral("Multiple"));

    fraShowRecords = control<QFrame>(window, surface, "fraShowRecords");
    fraShowRecords->resize(twipsSize(4455, 3375));
    setBackColour(fraShowRecords, designColour(0xC0FFFF));
    fraShowRecords->setFrameShape(QFrame::Box);
    lblRecordsDate = control<QLabel>(window, fraShowRecords, "lblRecordsDate", QRect(90, 90, 4275, 435));
    setForeColour(lblRecordsDate, designColour(0x800000));
    setDesignFont(lblRecordsDate, 12, true, false, QStringLiteral("MS Sans Serif"));
    txtAttendanceRecords = control<QPlainTextEdit>(window, fraShowRecords, "txtAttendanceRecords", QRect(90, 540, 4275, 2445));
    txtAttendanceRecords->setReadOnly(true);
    cmdOK = control<QPushButton>(window, fraShowRecords, "cmdOK", QRect(1860, 3030, 945, 255));
    cmdOK->setText(QStringLiteral("OK"));
    fraShowRecords->hide();
    fraHideCalendar = control<QFrame>(window, surface, "fraHideCalendar", QRect(60, 600, 9555, 5355));
    pgrLoadingCalendar = control<QProgressBar>(window, fraHideCalendar, "pgrLoadingCalendar", QRect(200, 4000, 9000, 255));
    fraHideCalendar->hide();

    // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling
    // or resetting the combo in code does not start a rebuild through this handler.
    connect(cboCategories, qOverload<int>(&QComboBox::activated), this, &MainCalendar::cboCategories_Click);
    connect(cmdNextCategories, &QPushButton::clicked, this, &MainCalendar::cmdNextCategories_Click);
    connect(cmdPreviousCategories, &QPushButton::clicked, this, &MainCalendar::cmdPreviousCategories_Click);
    connect(cmdOK, &QPushButton::clicked, fraShowRecords, &QWidget::hide);
}

// Outside a OneNotice scope every call shows its message. Inside one, the first call shows it and
// sets noticeShown_, and later calls only log until the outermost scope ends.
void MainCalendar::ShowError(const QString& procedure, const dao::DaoError& e) {
    // One rebuild that cannot read tells it once; each failure is logged.
    if (noticeDepth_ == 0 || !noticeShown_)
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), WithReadBusyNotice(e.text(), e.number()),
                    0, 0);
    if (noticeDepth_ > 0) noticeShown_ = true;
    ResumeNext().PassOver([&] {
        LogError(e.number(), e.description(), QStringLiteral("frmMain"), procedure, QString(), CurrentMoment());
    });
}

// ---- The year grid ----

void MainCalendar::ShowHolidays(const std::vector<Holiday>& holidays) {
    // Slots are indexed by days since the start of the year: with a start of 45000, a holiday on
    // 45010 goes to slot 10. Slot value 0 means no holiday, and dates outside the array are
    // skipped. An empty list therefore clears everything.
    glHolidayDates.fill(0);
    for (QString& name : gsHolidayNames) name.clear();
    for (const Holiday& h : holidays) {
        const int offset = h.date - glFiscalYearStartDate;
        if (offset < 0 || offset >= int(glHolidayDates.size())) continue;
        glHolidayDates[size_t(offset)] = h.date;
        gsHolidayNames[size_t(offset)] = h.name;
    }
}

// Reads everything first, then updates the labels and draws the grid. The key is taken at the
// start, so the drawing is recorded under the selection it was begun for.
void MainCalendar::LoadDates() {
    const OneNotice once(*this);
    // The holidays, the day length and the year (unless a balance just
    // read it) in one read, all read before any of it is drawn. Should it
    // fail for a reason of its own, each is read again on its own (holidays
    // not read are told, the records still drawn). A database held or not
    // reached is told once and nothing more is read: the grid keeps what it
    // showed of this same selection, or shows none of another.
    const DrawnDates key = DrawnDates::Now();
    struct DatesRead {
        std::vector<Holiday> holidays;
        YearReading year;
        float dailyHours = 0;
    };
    // Taken out here once, since keptYear deletes what it finds.
    std::optional<YearReading> kept = keptYear(this);
    const auto readDates = [&] {
        DatesRead r;
        std::optional<BuildReading> build;
        try {
            Connected c(data_);
            // The last argument asks for the year only when none was kept, so build->year is
            // dereferenced below only in that case.
            build = ReadCalendarBuild(c.db(), giFiscalYear, glFiscalYearStartDate, glFiscalYearEndDate,
                                      Selection::FromState(), !kept);
        } catch (const dao::DaoError& e) {
            // A retryable error leaves the reader at once. Any other error leaves build empty, and
            // the separate reads below take over.
            if (dao::isRetryable(e.number())) throw;
        }
        if (build) {
            r.holidays = std::move(build->holidays);
            r.dailyHours = build->dailyHours;
            r.year = kept ? std::move(*kept) : std::move(*build->year);
            return r;
        }
        // The first connection closed with its try block, so the separate reads open their own.
        Connected c(data_);
        try {
            r.holidays = ReadHolidays(c.db(), glFiscalYearStartDate, glFiscalYearEndDate);
        } catch (const dao::DaoError& e) {
            if (dao::isRetryable(e.number())) throw;
            // The list stays empty and the reading goes on, so the year is still drawn without its
            // holidays.
            ShowError(QStringLiteral("LoadHolidays"), e);
        }
        r.year = kept ? std::move(*kept)
                      : ReadCalendarYear(c.db(), giFiscalYear, glFiscalYearStartDate, glFiscalYearEndDate,
                                         Selection::FromState());
        // The day length of the employee on the calendar, never another one.
        r.dailyHours = ReadDailyHours(c.db(), glEmployee);
        return r;
    };
    std::map<qint32, quint32> colours;
    // The total and the holiday arrays change in the second function only, so a read that throws
    // leaves them as they were.
    const bool read = wholerecord::Pick(
        readDates,
        [&](DatesRead r) {
            ShowHolidays(r.holidays);
            mdblYearTotal = r.year.yearTotal;
            lblTotalForTheYear_DISPLAY->setText(HoursText(mdblYearTotal, r.dailyHours, true));
            colours = std::move(r.year.colours);
        },
        [&](const dao::DaoError& e) { ShowError(QStringLiteral("LoadAttendance"), e); });
    if (!read && drawn_ == key) return;  // the grid still shows what it read of this selection
    // Cleared before drawing and set again only after a complete read, so drawn_ cannot vouch for
    // a partial result.
    drawn_.reset();
    // Recorded even after a failed read, because FilterFollowsCategory compares against what the
    // grid was last drawn for.
    drawnCategory_ = glCategory;
    if (!read) {
        // Holidays depend on the year and not on the selection, so those already loaded for this
        // same year remain valid.
        if (!drawnYear_ || *drawnYear_ != key.fiscalYear) ShowHolidays({});
        mdblYearTotal = 0;
        lblTotalForTheYear_DISPLAY->clear();  // a failed read is not a total of 0
    }
    DrawGrid(colours);
    drawnYear_ = key.fiscalYear;
    if (read) drawn_ = key;
}

// Becomes false as soon as the shared selection, year or language differs from the last complete
// drawing, even before a redraw.
bool MainCalendar::ShowsSelectionReadWhole() const { return drawn_ && *drawn_ == DrawnDates::Now(); }

// The language belongs to the key because the month titles and weekday names are drawn in it.
MainCalendar::DrawnDates MainCalendar::DrawnDates::Now() {
    return {Selection::FromState(), giFiscalYear, glFiscalYearStartDate, glFiscalYearEndDate, gblnEnglish == -1};
}

// Rebuilds the grid from nothing. Colours maps a day number to the background of that day; a day
// without an entry keeps the default background, which a click later takes to mean that there is
// nothing to show.
void MainCalendar::DrawGrid(const std::map<qint32, quint32>& colours) {
    ui::FlexGrid& g = *flxCalendar;
    g.setRows(1);
    g.setCols(1);
    g.clear();
    g.setCols(kCols);
    // The three weekday lines added below bring 23 rows to 26: bands nine rows apart, with no
    // spacer row after the last.
    g.setRows(23);
    // Every redraw makes today the current date again and so drops a day clicked before.
    glCurrentDate = dayNumber(environment().today());
    const bool english = gblnEnglish == -1;
    const QStringList titles = MonthTitles(glFiscalYearStartDate, english);
    g.setMergeCells(ui::MergeRestrictRows);
    for (int band = 0; band < 3; ++band) {
        const int titleRow = 9 * band;
        for (int col = 0; col < kCols; ++col) {
            // Months are eight columns apart, seven for weekdays and one left blank as a gap.
            if (col % 8 == 7) continue;
            g.setCurrentCell(titleRow, col);
            g.setCellBackColor(kTitleBack);
            g.setCellForeColor(kTitleFore);
            g.setCellFontBold(true);
            g.setCellAlignment(ui::AlignCenterTop);
            // Column 10 of band 1 takes title 4 * 1 + 10 / 8 = 5, the sixth month. The same text
            // goes into all seven cells so that the merged row shows it once.
            g.setText(titles[4 * band + col / 8]);
        }
        g.setMergeRow(titleRow, true);
        // Bands are handled from top to bottom, so an added line pushes down only rows not yet
        // titled.
        g.addItem(WeekdayLine(english), titleRow + 1);
    }
    g.setGridFont(QStringLiteral("Small Fonts"), 7, true);
    for (int row : {1, 10, 19})
        for (int col = 0; col < kCols; ++col) {
            if (col % 8 == 7) continue;
            g.setCellBackColor(row, col, kTitleBack);
            g.setCellForeColor(row, col, kTitleFore);
            g.setCellFontBold(row, col, true);
            g.setCellAlignment(row, col, ui::AlignCenterTop);
        }
    for (int row : {1, 9, 17}) g.setRowHeight(row, 100);
    // Row 0 holds month titles, so 0 can stand for today not being in the displayed year.
    miCurrentDayRow = 0;
    miCurrentDayCol = 0;
    // At least 1, because a progress bar running from 0 to 0 turns into a busy indicator.
    pgrLoadingCalendar->setMaximum(std::max<int>(1, int(colours.size())));

    int coloured = 0;
    for (const DayCell& cell : DayCells(glFiscalYearStartDate)) {
        g.setCurrentCell(cell.row, cell.col);
        g.setText(QString::number(dateFromDayNumber(cell.date).day()));
        const auto it = colours.find(cell.date);
        if (it != colours.end()) {
            g.setCellBackColor(it->second);
            ++coloured;
        }
        // Bold is reserved for holidays among the day cells; MoveCurrentDayMark reads it back to
        // choose the colour to restore.
        g.setCellFontBold(false);
        if (cell.date == glCurrentDate) {
            miCurrentDayRow = cell.row;
            miCurrentDayCol = cell.col;
        }
        flxStoreDates->setTextMatrix(cell.row, cell.col, QString::number(cell.date));
        const int offset = cell.date - glFiscalYearStartDate;
        // The slot must hold this very date, since an unused slot contains 0.
        if (offset >= 0 && offset < int(glHolidayDates.size()) && glHolidayDates[size_t(offset)] == cell.date) {
            g.setCellForeColor(kHolidayFore);
            g.setCellFontBold(true);
        }
    }
    pgrLoadingCalendar->setValue(std::min(coloured, pgrLoadingCalendar->maximum()));
    // Done after the loop so that today's colour wins over a holiday's. The bold face stays, and
    // with it the knowledge that the day is a holiday.
    if (miCurrentDayRow >= 1) {
        g.setCurrentCell(miCurrentDayRow, miCurrentDayCol);
        g.setCellForeColor(kTodayFore);
        g.setCellFontSize(g.cellFontSize() + 4);
    }
}

// Returns 0 for a cell without a day. The visible text is tested first because the hidden grid is
// not cleared between drawings and may still hold a number from an earlier year.
qint32 MainCalendar::CellDate(int row, int col) const {
    if (!CellShowsDay(flxCalendar->textMatrix(row, col))) return 0;
    return flxStoreDates->textMatrix(row, col).toInt();
}

// Moves the mark without a redraw by undoing the old cell and marking the new one. Clicking the
// marked cell again is harmless, as the size goes down by 4 and up by 4.
void MainCalendar::MoveCurrentDayMark(int row, int col) {
    ui::FlexGrid& g = *flxCalendar;
    if (miCurrentDayRow > 0) {
        // A bold cell was a holiday and gets that colour back; other cells return to 0, the
        // default.
        g.setCellForeColor(miCurrentDayRow, miCurrentDayCol, g.cellFontBold(miCurrentDayRow, miCurrentDayCol) ? kHolidayFore : 0);
        g.setCellFontSize(miCurrentDayRow, miCurrentDayCol, g.cellFontSize(miCurrentDayRow, miCurrentDayCol) - 4);
    }
    miCurrentDayRow = row;
    miCurrentDayCol = col;
    g.setCurrentCell(row, col);
    g.setCellForeColor(kTodayFore);
    g.setCellFontSize(g.cellFontSize() + 4);
}

void MainCalendar::flxCalendar_ClickOutsideTools(int row, int col) {
    if (exitSub_) return;
    const qint32 date = CellDate(row, col);
    if (date == 0) return;
    glCurrentDate = date;
    fraShowRecords->hide();
    // Must come before the panel is filled, because it makes the clicked cell current and the
    // panel is placed beside the current cell.
    MoveCurrentDayMark(row, col);
    // A background other than 0 was set from the colours of the year, so an uncoloured day opens
    // no panel.
    if (flxCalendar->cellBackColor(row, col) != 0) DisplayDailyAttendance();
}

// ---- Covered rebuild and layout ----

MainCalendar::OneNotice::OneNotice(MainCalendar& calendar) : calendar_(calendar) { ++calendar_.noticeDepth_; }
MainCalendar::OneNotice::~OneNotice() {
    // Scopes nest, for example LoadDates within CoveredRebuild. Only the end of the outermost one
    // allows a new message.
    if (--calendar_.noticeDepth_ == 0) calendar_.noticeShown_ = false;
}

// Hides the grid behind a cover with a progress bar while it is rebuilt. Without a function of the
// caller's own, it runs the standard sequence of balance, dates and layout.
void MainCalendar::CoveredRebuild(const std::function<void()>& rebuild) {
    const OneNotice once(*this);
    fraHideCalendar->setGeometry(flxCalendar->geometry());
    const int barHeight = pgrLoadingCalendar->height();
    // The bar's top lies three and a half bar heights above the lower edge: a cover 400 pixels
    // high with a bar of 20 puts it at 330.
    pgrLoadingCalendar->setGeometry(twipsToPixels(200), int(fraHideCalendar->height() - 3.5 * barHeight),
                                    std::max(0, fraHideCalendar->width() - twipsToPixels(400)), barHeight);
    pgrLoadingCalendar->setValue(0);
    fraHideCalendar->show();
    fraHideCalendar->raise();
    flxCalendar->hide();
    // The destructor brings the grid back even when the rebuild throws.
    struct Uncover {
        MainCalendar& m;
        ~Uncover() {
            m.fraHideCalendar->hide();
            m.flxCalendar->show();
        }
    } uncover{*this};
    WaitCursor wait;
    // Lets the cover be painted before the reads block the window. Other waiting events are
    // handled here too, so shared state may change before the rebuild starts.
    QCoreApplication::processEvents();
    if (rebuild) {
        rebuild();
    } else {
        // Leaves the year it read for LoadDates. No events are processed between the two calls, so
        // the timer that discards the kept year cannot fire first.
        RecalculateTimeBank();
        LoadDates();
        if (onResize) onResize();
        else ResizeScreen();
    }
}

// Works in twips and converts to pixels when placing controls. If the layout does not apply,
// nothing is changed.
void MainCalendar::ResizeScreen() {
    const QSize screen = window_->screen() ? window_->screen()->size() : QSize(1024, 768);
    const WindowLayout l = LayOut(pixelsToTwips(surface_->width()), pixelsToTwips(surface_->height()),
                                  pixelsToTwips(screen.width()), pixelsToTwips(screen.height()),
                                  window_->isMinimized(), timeBankHeight_);
    if (!l.applied) return;
    // The height goes back into the next LayOut call, so it has to survive from one resize to the
    // next.
    timeBankHeight_ = l.timeBankHeight;
    for (auto it = l.places.constBegin(); it != l.places.constEnd(); ++it)
        if (QWidget* w = window_->findChild<QWidget*>(it.key())) {
            // The hidden date store takes no part in the layout.
            if (w == flxStoreDates) continue;
            w->setGeometry(twipsRect(it->left(), it->top(), it->width(), it->height()));
        }
    for (int c = 0; c < kCols && c < flxCalendar->cols(); ++c) flxCalendar->setColWidth(c, l.colWidths[size_t(c)]);
    for (int r = 0; r < kRows && r < flxCalendar->rows(); ++r) flxCalendar->setRowHeight(r, l.rowHeights[size_t(r)]);
    // Comes after the frames are placed, because the legend is arranged by the new size of
    // fraLegend.
    LoadLegend();
    for (QWidget* w : {static_cast<QWidget*>(fraFooter), static_cast<QWidget*>(fraSelection),
                       static_cast<QWidget*>(fraToolBox), static_cast<QWidget*>(flxCalendar)})
        w->show();
}

// ---- Category filter and legend ----

void MainCalendar::LoadCategories() {
    // Refills the filter and falls back to all categories. The year and department are noted so
    // that FilterFollowsCategory can tell when the list no longer fits.
    cboCategories->clear();
    glCategory = 0;
    filledYear_ = giFiscalYear;
    filledDepartment_ = glDepartment;
    {
        FlagScope quiet(exitSub_);
        cboCategories->addItem(Tr("(All categories)", "(Toutes les catégories)"), 0);
        cboCategories->setCurrentIndex(0);
    }
    try {
        Connected c(data_);
        for (const CategoryEntry& e : ReadFilterCategories(c.db(), giFiscalYear, glDepartment,
                                                            giAccessToRestrictedCategory != 0, gblnEnglish == -1))
            cboCategories->addItem(e.name, e.id);
    } catch (const dao::DaoError& e) {
        // The entry for all categories was added before the read, so the combo remains usable
        // after a failure.
        ShowError(QStringLiteral("LoadCategories"), e);
    }
    FlagScope quiet(exitSub_);
    cboCategories->setCurrentIndex(0);
}

// Brings the combo into line with glCategory after another part of the program may have changed it
// or the displayed unit. Returns true when the grid was drawn for a different category and needs a
// rebuild.
bool MainCalendar::FilterFollowsCategory(qint32 categoryBefore) {
    // The caller's own guard (a tool's) outlives this step.
    const bool callerQuiet = exitSub_;
    // Saved now because LoadCategories sets glCategory to 0.
    const qint32 category = glCategory;
    const bool otherUnit = filledYear_ != giFiscalYear || filledDepartment_ != glDepartment;
    // A legend click may filter on a category the combo does not list; a
    // dialog that changed neither keeps that filter.
    if (!otherUnit && category == categoryBefore) return false;
    if (otherUnit) LoadCategories();
    const int entry = category > 0 ? cboCategories->findData(category) : 0;
    glCategory = entry > 0 ? category : 0;
    if (glCategory == 0) giTimeBankRelated = 0;
    exitSub_ = true;
    cboCategories->setCurrentIndex(std::max(entry, 0));
    exitSub_ = callerQuiet;
    return glCategory != drawnCategory_;
}

void MainCalendar::cboCategories_Click(int index) {
    if (index < 0) return;
    glCategory = cboCategories->itemData(index).toInt();
    FlagScope suspended(suspendTimer_);
    bool timeBank = false;
    // Category 0 stands for all categories and needs no query. A failed query leaves timeBank
    // false, and the rebuild still runs.
    if (glCategory != 0) {
        try {
            Connected c(data_);
            timeBank = IsTimeBankCategory(c.db(), glCategory);
        } catch (const dao::DaoError& e) {
            ShowError(QStringLiteral("cboCategories_Click"), e);
        }
    }
    giTimeBankRelated = timeBank ? 1 : 0;
    if (timeBank && onTimeBankCategoryChosen) onTimeBankCategoryChosen();
    CoveredRebuild();
}

void MainCalendar::LoadLegend() {
    // While a legend click is being handled the labels stay as they are. Refilling them would
    // compute a new placement from size and count alone and lose the page the user had reached.
    if (mblnKeepLegend) return;
    for (QLabel* label : lblLegend) {
        label->clear();
        // Tag carries the category id that lblLegend_Click filters on.
        label->setProperty("Tag", QVariant());
        label->hide();
    }
    std::vector<CategoryEntry> entries;
    try {
        Connected c(data_);
        entries = ReadLegendCategories(c.db(), giFiscalYear, giAccessToRestrictedCategory != 0, gblnEnglish == -1);
    } catch (const dao::DaoError& e) {
        ShowError(QStringLiteral("LoadLegend"), e);
    }
    // After a failed read the count is 0, so no category labels appear while the two fixed ones
    // are still placed.
    legendCount_ = int(entries.size());
    legend_ = PlaceLegend(pixelsToTwips(fraLegend->width()), pixelsToTwips(fraLegend->height()), legendCount_);
    for (int i = 0; i < legendCount_; ++i) {
        QLabel* label = lblLegend[size_t(i)];
        label->setText(entries[size_t(i)].caption);
        label->setToolTip(entries[size_t(i)].name);
        label->setProperty("Tag", QString::number(entries[size_t(i)].id));
        setBackColour(label, designColour(entries[size_t(i)].colour));
        setDesignFont(label, 6.75, true, false, QStringLiteral("Small Fonts"));
        label->show();
    }
    PlaceLegendLabels();
}

// Applies the positions held in legend_ without reading anything, so paging just changes legend_
// and calls this again.
void MainCalendar::PlaceLegendLabels() {
    for (int i = 0; i < legendCount_; ++i)
        lblLegend[size_t(i)]->setGeometry(twipsRect(legend_.labels[size_t(i)].x(), legend_.labels[size_t(i)].y(),
                                                    legend_.labelWidth, legend_.labelHeight));
    lblTimeBank->move(twipsToPixels(legend_.fixedLeft), twipsToPixels(legend_.timeBankTop));
    lblMultiple->move(twipsToPixels(legend_.fixedLeft), twipsToPixels(legend_.multipleTop));
    cmdNextCategories->setEnabled(legend_.nextEnabled);
    cmdPreviousCategories->setEnabled(legend_.previousEnabled);
}

void MainCalendar::cmdNextCategories_Click() {
    PageLegendForward(legend_, pixelsToTwips(fraLegend->width()));
    PlaceLegendLabels();
}

void MainCalendar::cmdPreviousCategories_Click() {
    PageLegendBack(legend_);
    PlaceLegendLabels();
}

void MainCalendar::lblLegend_Click(int index) {
    // Out of reach while a tool waits or the window works, as the combo is.
    if (!fraLegend->isEnabled()) return;
    if (index < 0 || index >= legendCount_) return;
    glCategory = lblLegend[size_t(index)]->property("Tag").toString().toInt();
    {
        FlagScope quiet(exitSub_);
        // The legend may show a category that the combo does not list. The filter still applies
        // then, and the combo keeps its former entry.
        const int entry = cboCategories->findData(glCategory);
        if (entry >= 0) cboCategories->setCurrentIndex(entry);
    }
    FlagScope suspended(suspendTimer_);
    mblnKeepLegend = true;
    // Releases the legend on every way out; otherwise later resizes would not refresh it.
    struct Release {
        bool& keep;
        ~Release() { keep = false; }
    } release{mblnKeepLegend};
    CoveredRebuild();
}

bool MainCalendar::eventFilter(QObject* watched, QEvent* event) {
    // Acts when a mouse button is released over a label. Returning true ends the event there;
    // everything else goes to the base class.
    if (event->type() == QEvent::MouseButtonRelease)
        for (size_t i = 0; i < lblLegend.size(); ++i)
            if (watched == lblLegend[i]) {
                lblLegend_Click(int(i));
                return true;
            }
    return QObject::eventFilter(watched, event);
}

// ---- Balance, display modes, day panel ----

void MainCalendar::RecalculateTimeBank() {
    delete keptYearOf(this);
    // Without an organization there is nothing to sum, so a zero balance is shown without a read.
    if (giOrganization == 0) {
        balanceShown_.reset();
        txtTimeBanked->setText(QStringLiteral("00:00"));
        return;
    }
    try {
        Connected c(data_);
        const Selection s = Selection::FromState();
        YearReading year = ReadCalendarYear(c.db(), giFiscalYear, glFiscalYearStartDate, glFiscalYearEndDate, s);
        txtTimeBanked->setText(HoursText(year.timeBank, 0, false));
        // Remembers which selection the balance belongs to; the error path relies on it to decide
        // whether the old figure may stay.
        balanceShown_ = DrawnDates::Now();
        // The build that follows at once shows the same read; nothing kept
        // outlives this turn of the event loop.
        new KeptYear(this, s, std::move(year));
        // Runs once control returns to the event loop. With the calendar as context object, the
        // timer does nothing if the calendar is gone, and deleting a year already used is a null
        // delete.
        QTimer::singleShot(0, this, [this] { delete keptYearOf(this); });
    } catch (const dao::DaoError& e) {
        // The balance shown stays when it is this selection's; another's
        // is not shown, nor a balance of 0.
        if (balanceShown_ != DrawnDates::Now()) {
            txtTimeBanked->clear();
            balanceShown_.reset();
        }
        ShowError(QStringLiteral("RecalculateTimeBank"), e);
    }
}

// Switches between records and requests. The flag uses -1 for true and is set before the rebuild
// so that the reads work with the new mode.
void MainCalendar::ShowRecordsOrRequests(bool records) {
    FlagScope suspended(suspendTimer_);
    gblnShowApproved = records ? -1 : 0;
    if (QWidget* banner = window_->findChild<QWidget*>(QStringLiteral("lblRequests"))) banner->setVisible(!records);
    CoveredRebuild();
    const QColor tint = designColour(records ? kRecordsWindow : kRequestsWindow);
    // The window's visible background is its central area.
    for (QWidget* w : {window_, surface_, static_cast<QWidget*>(fraFooter), static_cast<QWidget*>(fraSelection),
                       static_cast<QWidget*>(fraToolBox)})
        setBackColour(w, tint);
}

// Shows the records of glCurrentDate next to the grid's current cell, so the caller must have set
// both, as flxCalendar_ClickOutsideTools does.
void MainCalendar::DisplayDailyAttendance() {
    WaitCursor wait;
    FlagScope suspended(suspendTimer_);
    txtAttendanceRecords->clear();
    try {
        Connected c(data_);
        // Line ends are reduced to a single newline for the text control.
        txtAttendanceRecords->setPlainText(
            DayRecordsText(c.db(), glCurrentDate, Selection::FromState(), gblnEnglish == -1).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } catch (const dao::DaoError& e) {
        ShowError(QStringLiteral("DisplayDailyAttendance"), e);
        return;  // a failed read shows the error, not an empty day
    }
    // The position is worked out in twips throughout, from the cell, grid, panel and surface
    // sizes, and turned into pixels only when the panel is moved.
    const QRect cell = flxCalendar->cellRect();
    const QRect grid(pixelsToTwips(flxCalendar->x()), pixelsToTwips(flxCalendar->y()), pixelsToTwips(flxCalendar->width()),
                     pixelsToTwips(flxCalendar->height()));
    const QPoint place = DayPanelPlace(grid.topLeft(), cell, pixelsToTwips(fraShowRecords->width()),
                                       pixelsToTwips(fraShowRecords->height()), pixelsToTwips(surface_->width()),
                                       pixelsToTwips(surface_->height()));
    const QLocale locale = QLocale::system();
    const QDate date = dateFromDayNumber(glCurrentDate);
    lblRecordsDate->setText(locale.toString(date, QStringLiteral("ddd dd-MMM-yyyy")));
    fraShowRecords->move(twipsToPixels(place.x()), twipsToPixels(place.y()));
    fraShowRecords->show();
    fraShowRecords->raise();
}
