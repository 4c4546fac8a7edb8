#pragma once
// The system's message box: title, text, one of fifteen button sets, one of
// eight pictures, optional input line and "stop asking" box. The answer
// comes back in modCommon::giMessageResult.
#include <QString>
#include <QStringList>
#include <vector>

namespace modCommon {

// Button sets 0..10 have fixed captions; 11..14 take the caller's.
QStringList ButtonSetCaptions(int buttonSet, const QStringList& callerCaptions = {});
// The answer code of a pressed button (1..4) by its caption; 2 for a close.
int MessageResultFor(const QString& caption, int button);
// The picture's name for its number 0..7 ("Warning" .. "Sad").
QString PictureName(int picture);

// The message box window, in twips.
constexpr int kMessageBoxWidth = 8685;
constexpr int kMessageBoxHeight = 2940;
constexpr int kMessageButtonWidth = 1635;
constexpr int kMessageButtonTop = 2610;
constexpr int kMessageButtonHeight = 285;

struct ButtonPlace {
    int left;
    int width;
    bool operator==(const ButtonPlace&) const = default;
};

// Width of each visible button of a set: 1635 for the fixed sets; 125 twips
// per caption character for sets 11 and 12, 120 for sets 13 and 14.
std::vector<int> MessageButtonWidths(int buttonSet, const QStringList& captions);
// Places the visible buttons in a window `windowWidth` twips wide: one to
// three buttons centred 150 twips apart, four at their designed edges. A
// row of one to three that the window cannot hold is narrowed to fit it.
std::vector<ButtonPlace> PositionMessageBoxButtons(std::vector<int> widths,
                                                   int windowWidth = kMessageBoxWidth);

// Shows the box that the registers describe and writes the answer back into
// them. Only ShowMessageBox calls it.
void PrepareMessageBox();

void ShowMessageBox(const QString& text, QString& title, int buttonSet, int picture,
                    const QString& caption1 = {}, const QString& caption2 = {},
                    const QString& caption3 = {}, const QString& caption4 = {},
                    qint16 inputLine = 0);

// Fills gsMessageTitle and gsMessageText, shows the box and returns
// giMessageResult: the calling protocol in one line.
int ShowMessage(const QString& title, const QString& text, int buttonSet, int picture);

// The two-language pair most messages choose from by gblnEnglish.
QString Tr(const char* english, const char* french);

// A failure message followed, when the error says another workstation
// holds the database (see dao::isBusy), by a paragraph telling the user
// that the database is busy and that what he typed is kept.
QString WithBusyNotice(const QString& text, long errorNumber);
// The same for a read, which kept nothing typed: the database is busy, try
// again in a moment (or once the administrator's work is over); or it
// cannot be reached, try again once it can.
QString WithReadBusyNotice(const QString& text, long errorNumber);
// The end of a write's error message: two line breaks and "Please try
// again ...", except after a commit whose answer was lost, whose own
// description asks to look before making the change again (empty then).
QString TryAgainAfter(long errorNumber);

} // namespace modCommon
