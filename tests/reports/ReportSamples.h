#pragma once
// The columns of the attendance-records-by-category list, as its report
// method sets them, for tests that compose such a report.
#include "reports/ReportGrid.h"

inline const QVector<reports::ReportColumn> kCategoryList = {
    {"Date", 10, reports::CellAlign::LeftCentre},
    {"Category", 13, reports::CellAlign::LeftCentre},
    {"Start time", 6.5, reports::CellAlign::CentreBottom},
    {"End time", 6.5, reports::CellAlign::CentreBottom},
    {"Duration", 7, reports::CellAlign::CentreBottom},
    {"Justified?", 9, reports::CellAlign::CentreBottom},
    {"Pending request?", 9, reports::CellAlign::CentreBottom},
    {"Comment", 15, reports::CellAlign::LeftCentre},
    {"Entered date", 9, reports::CellAlign::LeftCentre}};
