#pragma once
// The statements that carry one row of a unit or category table into the
// new year. Each copies every column of the table as the schema describes
// it, so a column added later is carried over too, except those the copy
// sets itself. A copy finds a parent's copy only among the new year's rows.
#include <QString>

namespace fiscal {

// INSERT ... SELECT of the source row whose RecordID is the one parameter,
// or of `rows` source rows: then the parameters are pairs of a place and a
// RecordID, and the copies are inserted in the order of the places (one
// copy per pair, as one statement per row would insert them). No row is
// inserted for a source row that is missing or whose parent that must be
// carried over has no copy in the new year. `rows` kTickedAsArray (server
// only): the one parameter is an array of the RecordIDs, in their order.
constexpr int kTickedAsArray = 0;
QString CopyOrganizationStatement(qint16 newYear, qint32 today, int rows = 1);
QString CopyDepartmentStatement(qint16 newYear, qint32 today, int rows = 1);
QString CopyGroupStatement(qint16 newYear, qint32 today, int rows = 1);
QString CopyEmployeeStatement(qint16 newYear, qint32 today, int rows = 1);
QString CopyCategoryStatement(qint16 newYear, qint32 today, int rows = 1);

// The copy of employees that writes their approvers too, where the
// approvers' step otherwise sets them, and takes the copies of their units
// as given: each row of the list (`rows` of them, one or more) is a place,
// a RecordID, the copy's main and backup approvers and its organisation,
// department and group, seven parameters a row; kTickedAsArray (server):
// six arrays of as many values, the RecordIDs in their order, then the
// others.
QString CopyEmployeeWithApproversStatement(qint16 newYear, qint32 today, int rows);

// The new year's links between the copies of linked categories and
// departments; parameter: the displayed year.
QString CopyLinksStatement(qint16 newYear);

} // namespace fiscal
