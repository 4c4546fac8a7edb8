#pragma once
// A look at the statements the program sends, for tests that make another
// workstation or the network act between two steps of the program: runs
// before each statement of Database's Execute, OpenRecordset(s), Scalar
// and ReadForward, with its text. Statements sent from inside the watch
// are not watched. Empty: none.
#include <QString>
#include <functional>

namespace dao {

using StatementWatch = std::function<void(const QString& sql)>;
void SetStatementWatch(StatementWatch watch);

} // namespace dao
