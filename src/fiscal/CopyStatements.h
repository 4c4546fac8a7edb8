#pragma once
// The statements that carry one row of a unit or category table into the
// new year. Each copies every column of the table as the schema describes
// it, so a column added later is carried over too, except those the copy
// sets itself. A copy finds a parent's copy only among the new year's rows.
#include <QString>

namespace fiscal {

// INSERT ... SELECT of the source row whose RecordID is the one parameter.
// The statement inserts no row when the source row is missing or when a
// parent that must be carried over has no copy in the new year.
QString CopyOrganizationStatement(qint16 newYear, qint32 today);
QString CopyDepartmentStatement(qint16 newYear, qint32 today);
QString CopyGroupStatement(qint16 newYear, qint32 today);
QString CopyEmployeeStatement(qint16 newYear, qint32 today);
QString CopyCategoryStatement(qint16 newYear, qint32 today);

// The new year's links between the copies of linked categories and
// departments; parameter: the displayed year.
QString CopyLinksStatement(qint16 newYear);

} // namespace fiscal
