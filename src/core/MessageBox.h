#pragma once
// The system's message box: title, text, one of fifteen button sets, one of
// eight pictures, optional input line and "stop asking" box. The answer
// comes back in modCommon::giMessageResult.
#include <QString>
#include <QStringList>

namespace modCommon {

// Button sets 0..10 have fixed captions; 11..14 take the caller's.
QStringList ButtonSetCaptions(int buttonSet, const QStringList& callerCaptions = {});
// The answer code of a pressed button (1..4) by its caption; 2 for a close.
int MessageResultFor(const QString& caption, int button);
// The picture's name for its number 0..7 ("Warning" .. "Sad").
QString PictureName(int picture);

void ShowMessageBox(const QString& text, QString& title, int buttonSet, int picture,
                    const QString& caption1 = {}, const QString& caption2 = {},
                    const QString& caption3 = {}, const QString& caption4 = {},
                    qint16 inputLine = 0);

// Fills gsMessageTitle and gsMessageText, shows the box and returns
// giMessageResult: the calling protocol in one line.
int ShowMessage(const QString& title, const QString& text, int buttonSet, int picture);

// The two-language pair most messages choose from by gblnEnglish.
QString Tr(const char* english, const char* french);

} // namespace modCommon
