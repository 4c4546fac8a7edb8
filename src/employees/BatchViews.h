#pragma once
// The two views of the batch updates window's template: his security
// profile as plain-language lines and his work schedule as a tab-separated
// table. Both only read; a failed read shows what could be read.
#include "db/Dao.h"

#include <QString>
#include <QVariant>

namespace batch {

// A right counts as held when it is exactly 1 (0, Null, -1, 2 are not).
bool RightHeld(const QVariant& value);

// The profile view's text for the template's row.
QString ProfileViewText(dao::Database db, qint64 templateId);
// The schedule view's text: introduction, empty line, heading and the
// seven day lines, each ended by CR LF.
QString ScheduleViewText(dao::Database db, qint64 templateId);
// A value as hours and minutes through the time conversion (no days).
QString HoursText(float hours);

// Shows them in the message box: the profile in the long-message form, the
// schedule in the ordinary one.
void ShowProfileView(dao::Database db, qint64 templateId);
void ShowScheduleView(dao::Database db, qint64 templateId);

} // namespace batch
