#pragma once
// What the tests and benchmarks read of this process's connections: how
// many were opened anew, rather than handed out again by the workspace that
// kept them for its next window.
#include <QtGlobal>

namespace dao::testing {

qint64 ConnectionsOpened();

} // namespace dao::testing
