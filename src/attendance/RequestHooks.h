#pragma once
// The main window's steps of the request road, run by its timer and its
// approve tool: the poll for new requests, the approval window, and the
// requester's status report.
#include <QString>

class DataWindow;
class QWidget;

namespace attendance {

// The announcement text of the requests newly addressed to the user ("" when
// none), marked notified by the poll.
QString AreThereRequestsToApprove(DataWindow& main);
void ShowApproval(QWidget* parent);
// Once per run: the user's live requests with their states, the outcomes
// he is told of marked reported. False when they could not
// be read for a while (the database busy or out of reach): nothing was
// shown, and the next tick tries again.
bool WereRequestsApproved(DataWindow& main);

} // namespace attendance
