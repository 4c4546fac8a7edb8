#pragma once
// The families that run on the list report frame (ListReport.h), each one
// value: its commands, texts, columns, record statement and row builders.
#include "reports/ListReport.h"

namespace reports {

// "SUBMITTED LIST …": the requests for leave of the period with their state.
const ListFamily& SubmittedRequestsList();
// "CANCELLED RECORDS LIST …": the records cancelled other than by a denial.
const ListFamily& CancelledRecordsList();

// "REGULAR CATEGORY LIST …": the live records under the chosen categories,
// never a time-bank one, with each section's total.
const ListFamily& RecordsByCategoryList();
// "TIME BANK RECORDS …": the live records under the time-bank categories,
// durations as magnitudes and each section's signed total.
const ListFamily& TimeBankRecordsList();

// "YTD STATS …": per employee the chosen categories' year-to-date figures
// and his time banked, over the displayed fiscal year.
const ListFamily& YearToDateStatistics();
// "YTD TIME BANK …": per employee the year's time accumulated, claimed,
// paid and borrowed, and the balance.
const ListFamily& YearToDateTimeBank();

// A section's total as the two lists show it: with the whole days of the
// employee's daily hours when he has some (" days " / " jours "), signed.
// A figure that no text can show gives OverflowCellText().
QString SectionTotalText(float total, float dailyHours);
QString OverflowCellText();

// The status column of a submitted request and its decision's day and maker.
struct RequestState {
    QString status, day, by;
};
RequestState RequestStateText(int requestStatus, double approved, const QString& approvedBy, double denied,
                              const QString& deniedBy, bool english);

}  // namespace reports
