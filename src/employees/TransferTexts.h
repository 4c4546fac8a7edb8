#pragma once
// The texts of a transfer: the confirmation question that spells out both
// locations as the lists show them, and the refusals.
#include <QString>

namespace transfer {

// What one unit list shows at the moment of the question.
struct ListShown {
    int count = 0;
    QString first;     // the first entry's text
    QString selected;  // the selected entry's text, empty when none
    bool hasSelection = false;
};

struct LocationShown {
    ListShown organizations, departments, groups;
    qint32 department = 0;  // the window's member for the level
    qint32 group = 0;
};

// The question, line by line, each line ended by CR LF.
QString ConfirmationQuestion(const QString& employeeName, const LocationShown& from, const LocationShown& to,
                             bool english);

// The refusal of a move whose destination `unitName` (an organisation,
// department or group, by `kind`: 0, 1, 2) was deactivated or moved under
// another parent since the lists showed it.
QString DestinationChangedText(int kind, const QString& unitName, bool english);

} // namespace transfer
