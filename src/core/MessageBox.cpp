/*
 * Shows a message box through the prompter and passes its input and outcome through modCommon's
 * shared variables. ShowMessageBox() derives the captions from the button set, stores the request
 * in those variables, asks the prompter, then translates the chosen button into a result code.
 * Since each call overwrites the shared values, a caller must read the result and typed input
 * before the next box.
 */
#include "core/MessageBox.h"

#include "core/Prompter.h"
#include "core/modCommon.h"

namespace modCommon {

namespace {
// The row is the button set number. Rows 6 to 10 are the French forms of rows 1 to 5 in the same
// order; row 0 serves both languages.
const char* const kFixedSets[11][4] = {
    {"OK", "", "", ""},
    {"OK", "Cancel", "", ""},
    {"Abort", "Retry", "Ignore", ""},
    {"Yes", "No", "Cancel", ""},
    {"Yes", "No", "", ""},
    {"Retry", "Cancel", "", ""},
    {"OK", "Annuler", "", ""},
    {"Interrompre", "Réessayer", "Ignorer", ""},
    {"Oui", "Non", "Annuler", ""},
    {"Oui", "Non", "", ""},
    {"Réessayer", "Annuler", "", ""},
};
const char* const kPictures[8] = {"Warning", "Presenting", "Informing", "Congratulating",
                                  "Paniquing", "Ashamed", "AlternatePicture", "Sad"};
} // namespace

QStringList ButtonSetCaptions(int buttonSet, const QStringList& callerCaptions) {
    QStringList captions;
    if (buttonSet >= 0 && buttonSet <= 10) {
        for (const char* c : kFixedSets[buttonSet])
            if (*c) captions << QString::fromUtf8(c);
    } else if (buttonSet >= 11 && buttonSet <= 14) {
        // Sets 11 to 14 hold one to four caller captions: set 12 takes the first two, padded with
        // empty ones if fewer were given.
        captions = callerCaptions.mid(0, buttonSet - 10);
        while (captions.size() < buttonSet - 10) captions << QString();
    }
    // Any other set number gives no captions, and the result is then 2 whatever button is
    // answered.
    return captions;
}

// The code follows the caption's wording, not the button's place: "Non" gives 7 wherever it
// stands. Other captions give 7 plus the position, so a second button "Print" gives 9. No button
// counts as Cancel, 2.
int MessageResultFor(const QString& caption, int button) {
    if (button <= 0) return 2;
    static const struct {
        const char* english;
        const char* french;
        int code;
    } words[] = {{"OK", "OK", 1},         {"Cancel", "Annuler", 2}, {"Abort", "Interrompre", 3},
                 {"Retry", "Réessayer", 4}, {"Ignore", "Ignorer", 5}, {"Yes", "Oui", 6},
                 {"No", "Non", 7}};
    for (const auto& w : words)
        if (caption == QString::fromUtf8(w.english) || caption == QString::fromUtf8(w.french)) return w.code;
    return 7 + button;
}

QString PictureName(int picture) {
    return (picture >= 0 && picture <= 7) ? QString::fromUtf8(kPictures[picture]) : QString();
}

void ShowMessageBox(const QString& text, QString& title, int buttonSet, int picture, const QString& caption1,
                    const QString& caption2, const QString& caption3, const QString& caption4, qint16 inputLine) {
    gsMessageText = text;
    gsMessageTitle = title;
    giMessageButtons = qint16(buttonSet);
    gsMessagePicture = PictureName(picture);
    // Only -1 turns the input line on; any other value, 1 included, is stored as 0.
    gblnMessageInputLine = inputLine == -1 ? -1 : 0;
    const QStringList captions = ButtonSetCaptions(buttonSet, {caption1, caption2, caption3, caption4});
    gsButtonCaption1 = captions.value(0);
    gsButtonCaption2 = captions.value(1);
    gsButtonCaption3 = captions.value(2);
    gsButtonCaption4 = captions.value(3);
    giMessageButtonCount = qint16(captions.size());
    // MessageResultFor() never returns 0, so 0 here means not yet answered.
    giMessageResult = 0;

    ui::MessageBoxRequest request;
    request.title = gsMessageTitle;
    request.text = gsMessageText;
    request.buttonSet = buttonSet;
    request.picture = picture;
    request.captions = captions;
    request.defaultButton = giMessageDefaultButton;
    request.inputLine = gblnMessageInputLine == -1;
    request.showStopAsking = gblnShowStopAsking == -1;
    request.outline = gblnOutlineMessage == -1;
    const ui::MessageBoxAnswer answer = ui::prompter().messageBox(request);

    // A button number outside the captions becomes 0, which also keeps the at() below within the
    // list.
    const int button = (answer.button >= 1 && answer.button <= captions.size()) ? answer.button : 0;
    giMessageResult = qint16(MessageResultFor(button ? captions.at(button - 1) : QString(), button));
    gsMessageInput = answer.input;
    // When the choice was not offered, the earlier value of gblnStopAsking stays.
    if (request.showStopAsking) gblnStopAsking = answer.stopAsking ? -1 : 0;
}

int ShowMessage(const QString& title, const QString& text, int buttonSet, int picture) {
    // ShowMessageBox() takes its title by non-const reference, which the const parameter here
    // cannot bind to, so the shared variable is passed instead.
    gsMessageTitle = title;
    gsMessageText = text;
    ShowMessageBox(gsMessageText, gsMessageTitle, buttonSet, picture);
    return giMessageResult;
}

QString Tr(const char* english, const char* french) {
    return QString::fromUtf8(gblnEnglish == -1 ? english : french);
}

} // namespace modCommon
