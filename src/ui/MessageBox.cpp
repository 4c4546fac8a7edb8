/*
 * Shows the program's message box and turns the pressed button into an answer code. The exchange
 * runs through shared registers: ShowMessageBox fills them, then PrepareMessageBox copies them
 * into a request, waits for the prompter and writes the result. A caller must read its answer at
 * once, since the next box overwrites it. Other helpers work out the widths and places of the
 * buttons, choose between the two languages, and add advice to an error's text according to the
 * kind of failure.
 */
#include "ui/MessageBox.h"
#include "db/ErrorKinds.h"
#include "ui/BusyReason.h"

#include "db/DaoError.h"
#include "ui/Prompter.h"
#include "ui/Twips.h"
#include "core/modCommon.h"

#include <cstdint>

namespace modCommon {

namespace {
// The row is the button set. Sets 1 to 5 have their French counterparts at 6 to 10, five rows
// further; "OK" alone serves both languages as set 0. An empty string marks an unused slot. A
// caption changed here must be changed in MessageResultFor too, or its button loses its usual
// code.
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
// The position is the picture number. pictureNumber finds it again by name, so the names must stay
// distinct.
const char* const kPictures[8] = {"Warning", "Presenting", "Informing", "Congratulating",
                                  "Paniquing", "Ashamed", "AlternatePicture", "Sad"};
} // namespace

QStringList ButtonSetCaptions(int buttonSet, const QStringList& callerCaptions) {
    QStringList captions;
    if (buttonSet >= 0 && buttonSet <= 10) {
        for (const char* c : kFixedSets[buttonSet])
            if (*c) captions << QString::fromUtf8(c);
    } else if (buttonSet >= 11 && buttonSet <= 14) {
        // Set 11 has one button and set 14 has four. Missing captions are padded with empty ones,
        // so set 13 given two still yields three; PrepareMessageBox relies on this to count the
        // buttons without passing any captions.
        captions = callerCaptions.mid(0, buttonSet - 10);
        while (captions.size() < buttonSet - 10) captions << QString();
    }
    return captions;
}

int MessageResultFor(const QString& caption, int button) {
    // No button pressed answers as Cancel does.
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
    // Other captions answer by position, 8 for the first button up to 11 for the fourth, clear of
    // the word codes 1 to 7. A caller's caption that matches a word keeps that word's code: "Yes"
    // in set 12 gives 6.
    return 7 + button;
}

QString PictureName(int picture) {
    return (picture >= 0 && picture <= 7) ? QString::fromUtf8(kPictures[picture]) : QString();
}

std::vector<int> MessageButtonWidths(int buttonSet, const QStringList& captions) {
    std::vector<int> widths;
    for (const QString& caption : captions) {
        if (buttonSet <= 10) widths.push_back(kMessageButtonWidth);
        else widths.push_back(int(caption.size()) * (buttonSet <= 12 ? 125 : 120));
    }
    return widths;
}

std::vector<ButtonPlace> PositionMessageBoxButtons(std::vector<int> widths, int windowWidth) {
    static const int designedLefts[4] = {765, 2520, 4275, 6030};
    std::vector<ButtonPlace> places;
    // Here windowWidth plays no part, and widths past the fourth get no place.
    if (widths.size() >= 4) {
        for (size_t i = 0; i < widths.size() && i < 4; ++i) places.push_back({designedLefts[i], widths[i]});
        return places;
    }
    constexpr int gap = 150;
    constexpr int margin = 120;
    const int gaps = gap * (int(widths.size()) - 1);
    int total = 0;
    for (int w : widths) total += w;
    // Long captions would push the outer buttons past the window's edges:
    // the row is narrowed to the window, each button in proportion, and
    // the captions are condensed to fit.
    const int room = windowWidth - 2 * margin - gaps;
    if (total > room && total > 0) {
        int narrowed = 0;
        // The product is taken in 64 bits so that it cannot overflow an int, and rounding down
        // keeps the row within the room. Two buttons of 6000 in a window of 8685 have 8685 - 240 -
        // 150 = 8295 to share, so each becomes 4147.
        for (int& w : widths) narrowed += (w = int(std::int64_t(w) * room / total));
        total = narrowed;
    }
    total += gaps;
    // Three fixed buttons take 3 * 1635 + 2 * 150 = 5205, so they start at (8685 - 5205) / 2 =
    // 1740, then 3525 and 5310.
    int left = int(roundHalfEven((windowWidth - total) / 2.0));
    for (int w : widths) {
        places.push_back({left, w});
        left += w + gap;
    }
    return places;
}

namespace {

// The registers that describe the box being shown.
struct BoxRegisters {
    QString text, title, picture;
    QString captions[4];
    qint16 buttons = 0, buttonCount = 0;
    Flag inputLine = 0;

    // The values fill the fields by position, so their order must follow the declarations. A
    // register added here needs its line in restore as well.
    static BoxRegisters capture() {
        return {gsMessageText,
                gsMessageTitle,
                gsMessagePicture,
                {gsButtonCaption1, gsButtonCaption2, gsButtonCaption3, gsButtonCaption4},
                giMessageButtons,
                giMessageButtonCount,
                gblnMessageInputLine};
    }
    void restore() const {
        gsMessageText = text;
        gsMessageTitle = title;
        gsMessagePicture = picture;
        gsButtonCaption1 = captions[0];
        gsButtonCaption2 = captions[1];
        gsButtonCaption3 = captions[2];
        gsButtonCaption4 = captions[3];
        giMessageButtons = buttons;
        giMessageButtonCount = buttonCount;
        gblnMessageInputLine = inputLine;
    }
};

int pictureNumber(const QString& name) {
    for (int i = 0; i < 8; ++i)
        if (PictureName(i) == name) return i;
    // An unknown name falls back to picture 0, as an out-of-range number does in ShowMessageBox.
    return 0;
}

} // namespace

void PrepareMessageBox() {
    const int set = giMessageButtons;
    // Only the count comes from the set; the captions come from the registers. Those past the
    // count may be left over from an earlier box, and mid cuts them off.
    const int count = int(ButtonSetCaptions(set).size());
    const QStringList captions =
        QStringList{gsButtonCaption1, gsButtonCaption2, gsButtonCaption3, gsButtonCaption4}.mid(0, count);
    giMessageButtonCount = qint16(count);
    // MessageResultFor never returns 0, so 0 means the box has not been answered yet.
    giMessageResult = 0;

    ui::MessageBoxRequest request;
    request.title = gsMessageTitle;
    request.text = gsMessageText;
    request.buttonSet = set;
    request.picture = pictureNumber(gsMessagePicture);
    request.captions = captions;
    request.defaultButton = giMessageDefaultButton;
    // Flags hold -1 for true; another nonzero value counts as false here.
    request.inputLine = gblnMessageInputLine == -1;
    request.showStopAsking = gblnShowStopAsking == -1;
    request.outline = gblnOutlineMessage == -1;

    const BoxRegisters own = BoxRegisters::capture();
    const ui::MessageBoxAnswer answer = ui::prompter().messageBox(request);
    // Another window's timer may have shown a box while this one waited and
    // rewritten the registers: this box answers from its own.
    own.restore();

    // A number outside the visible buttons becomes 0, which answers as a close and keeps the
    // caption index in range.
    const int button = (answer.button >= 1 && answer.button <= count) ? answer.button : 0;
    giMessageResult = qint16(MessageResultFor(button ? captions.at(button - 1) : QString(), button));
    gsMessageInput = request.inputLine ? answer.input : QString();
    // The request is asked, not gblnShowStopAsking, which restore does not put back. When the
    // choice was not offered, the earlier gblnStopAsking stands.
    if (request.showStopAsking) gblnStopAsking = answer.stopAsking ? -1 : 0;
}

void ShowMessageBox(const QString& text, QString& title, int buttonSet, int picture, const QString& caption1,
                    const QString& caption2, const QString& caption3, const QString& caption4, qint16 inputLine) {
    if (picture < 0 || picture > 7) picture = 0;
    gblnMessageInputLine = inputLine == -1 ? -1 : 0;
    const QStringList callerCaptions{caption1, caption2, caption3, caption4};
    // A set the box does not know would leave it without a button to close
    // it (it has no close box): such a box gets the single "OK".
    if (buttonSet < 0 || buttonSet > 14) buttonSet = 0;
    if (buttonSet <= 10) {
        const QStringList fixed = ButtonSetCaptions(buttonSet);
        // value() gives an empty string past the end, so a fixed set clears the registers it does
        // not use.
        gsButtonCaption1 = fixed.value(0);
        gsButtonCaption2 = fixed.value(1);
        gsButtonCaption3 = fixed.value(2);
        gsButtonCaption4 = fixed.value(3);
    } else {
        // Caller sets store only their visible captions.
        QString* registers[4] = {&gsButtonCaption1, &gsButtonCaption2, &gsButtonCaption3, &gsButtonCaption4};
        for (int i = 0; i < buttonSet - 10 && i < 4 && buttonSet <= 14; ++i) *registers[i] = callerCaptions.at(i);
    }
    gsMessagePicture = PictureName(picture);
    gsMessageText = text;
    gsMessageTitle = title;
    giMessageButtons = qint16(buttonSet);
    PrepareMessageBox();
}

int ShowMessage(const QString& title, const QString& text, int buttonSet, int picture) {
    gsMessageTitle = title;
    gsMessageText = text;
    // No captions are passed on, so sets 11 to 14 would show blank buttons through this call.
    ShowMessageBox(gsMessageText, gsMessageTitle, buttonSet, picture);
    return giMessageResult;
}

QString Tr(const char* english, const char* french) {
    return QString::fromUtf8(gblnEnglish == -1 ? english : french);
}

QString TryAgainAfter(long errorNumber) {
    // The write may have gone through, and advice to try again could lead to the same change being
    // made twice.
    if (dao::isOutcomeUnknown(errorNumber)) return {};
    return QStringLiteral("\r\n\r\n") +
           Tr("Please try again and if the problem persists, contact your system administrator.",
              "Veuillez essayer à nouveau et si le problème persiste, contactez votre administrateur du système.");
}

namespace {
// The paragraph that tells a busy database: the administrator's closing or
// year creation says so. A save keeps what was typed; a read had nothing
// typed to keep.
QString BusyParagraph(bool entryKept) {
    if (const QString who = AdministratorAtWorkNow(); !who.isEmpty())
        return who + QLatin1Char(' ') +
               (entryKept
                    ? Tr("What you typed is kept; please try again once it is over.",
                         "Ce que vous avez tapé est conservé; veuillez essayer à nouveau lorsqu'elle sera terminée.")
                    : Tr("Please try again once it is over.", "Veuillez essayer à nouveau lorsqu'elle sera terminée."));
    return entryKept
        ? Tr("The database is busy: another workstation is updating it (an upgrade, for instance). What you typed "
             "is kept; please try again in a moment.",
             "La banque de données est occupée: un autre poste de travail la met à jour (une mise à niveau, par "
             "exemple). Ce que vous avez tapé est conservé; veuillez essayer à nouveau dans un moment.")
        : Tr("The database is busy: another workstation is updating it (an upgrade, for instance). Please try "
             "again in a moment.",
             "La banque de données est occupée: un autre poste de travail la met à jour (une mise à niveau, par "
             "exemple). Veuillez essayer à nouveau dans un moment.");
}
} // namespace

// At most one paragraph is added, by the first kind that matches: unreachable, timed out, then
// busy. Other errors leave the text unchanged.
QString WithBusyNotice(const QString& text, long errorNumber) {
    if (dao::isUnreachable(errorNumber))
        return text + QStringLiteral("\r\n\r\n") +
               Tr("What you typed is kept; please try again once the database can be reached.",
                  "Ce que vous avez tapé est conservé; veuillez essayer à nouveau lorsque la banque de données pourra "
                  "être jointe.");
    if (errorNumber == dao::errTransactionTimedOut)
        return text + QStringLiteral("\r\n\r\n") +
               Tr("What you typed is kept; please save it again.",
                  "Ce que vous avez tapé est conservé; veuillez l'enregistrer à nouveau.");
    if (!dao::isBusy(errorNumber)) return text;
    return text + QStringLiteral("\r\n\r\n") + BusyParagraph(true);
}

// Unlike WithBusyNotice, this has no separate wording for a timed-out transaction, whose advice is
// to save again.
QString WithReadBusyNotice(const QString& text, long errorNumber) {
    if (dao::isUnreachable(errorNumber))
        return text + QStringLiteral("\r\n\r\n") +
               Tr("Nothing could be read; please try again once the database can be reached.",
                  "Rien n'a pu être lu; veuillez essayer à nouveau lorsque la banque de données pourra être jointe.");
    if (!dao::isBusy(errorNumber)) return text;
    return text + QStringLiteral("\r\n\r\n") + BusyParagraph(false);
}

} // namespace modCommon
