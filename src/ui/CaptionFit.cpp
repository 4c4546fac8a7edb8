/*
 * Fits captions to their controls by trying ever narrower, then smaller fonts. A filter on the
 * application reacts when a window is shown or a captioned control is about to be painted, and
 * hands the control to FitCaption. What was given, what was fitted and for which caption and size
 * are kept as dynamic properties on the control itself, so a repeated paint costs only a
 * comparison and a later change starts again from the window's own font.
 */
#include "ui/CaptionFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace ui {

namespace {

// The font the window gave the control, and the one fitting last set.
constexpr const char* kGivenFont = "tallyraGivenFont";
constexpr const char* kFittedFont = "tallyraFittedFont";
// The caption and control size of the last fitting, such as "OK", a line break and "75x25".
constexpr const char* kFittedFor = "tallyraFittedFor";

constexpr double kSmallestPoints = 5.5;

// A caption as drawn: the mnemonic marks removed.
QString shownText(const QString& caption) {
    QString text = caption;
    // Doubled marks stand for a real ampersand and are set aside first, or the removal would take
    // them too: "Save && &Close" becomes "Save & Close".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

bool isPlainLabel(const QLabel* label) {
    if (label->text().isEmpty()) return false;
    if (label->textFormat() == Qt::RichText) return false;
    return label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text());
}

// Whatever passes here is either a QLabel or a QAbstractButton; fitsWith and captionOf rely on
// that when they cast without checking.
bool isCaptioned(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) return isPlainLabel(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return !button->text().isEmpty() && (qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
                                             qobject_cast<const QRadioButton*>(w));
    return false;
}

// The style is asked for the contents area, so frames and the indicator of a check box or option
// are already left out. An icon takes its width and 4 pixels more.
QRect buttonRoom(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button)) element = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(button)) element = QStyle::SE_RadioButtonContents;
    QRect room = button->style()->subElementRect(element, &option, button);
    if (!button->icon().isNull()) room.setWidth(room.width() - button->iconSize().width() - 4);
    return room;
}

QRect labelRoom(const QLabel* label) {
    QRect room = label->contentsRect();
    const int margin = label->margin();
    room.adjust(margin, margin, -margin, -margin);
    // A negative indent means that Qt works one out itself; only an explicit one is taken off.
    if (label->indent() > 0) room.setWidth(room.width() - label->indent());
    return room;
}

// Whether `text` drawn in `font` fits `room`; wrapped labels may use
// several lines of it.
bool fitsIn(const QString& text, const QFont& font, const QRect& room, bool wraps) {
    const QFontMetrics metrics(font);
    const int flags = wraps ? int(Qt::TextWordWrap) : 0;
    // The height of 100000 lets wrapped text run on freely, so that its full height can be
    // compared with the room. A single line is accepted even in a control lower than the font: a
    // 15 pixel line passes in a 12 pixel room, while two wrapped lines of 30 do not.
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), flags, text);
    // A line that ends exactly at the border is drawn whole.
    return needed.width() <= room.width() && needed.height() <= qMax(room.height(), metrics.height());
}

bool fitsWith(const QWidget* control, const QFont& font) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return fitsIn(label->text(), font, labelRoom(label), label->wordWrap());
    const auto* button = static_cast<const QAbstractButton*>(control);
    return fitsIn(shownText(button->text()), font, buttonRoom(button), button->property("wordWrap").toBool());
}

// The narrower forms of a font, from the least changed on.
QList<QFont> condensedForms(const QFont& given) {
    QList<QFont> forms;
    for (int stretch : {QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
        QFont f = given;
        f.setStretch(stretch);
        forms << f;
    }
    const QString narrow = QFontInfo(given).family() + QStringLiteral(" Narrow");
    // Added last and without any stretch, so where this family is installed it is also the form
    // that fittingFont goes on to make smaller.
    if (QFontDatabase::hasFamily(narrow)) {
        QFont f = given;
        f.setFamily(narrow);
        forms << f;
    }
    return forms;
}

QFont fittingFont(const QWidget* control, const QFont& given) {
    if (fitsWith(control, given)) return given;
    const QList<QFont> forms = condensedForms(given);
    for (const QFont& f : forms)
        if (fitsWith(control, f)) return f;
    // Smaller type in the narrowest form.
    QFont f = forms.isEmpty() ? given : forms.last();
    // A font sized in pixels reports no point size and counts as 8.25; the sizes tried are then 8,
    // 7.75 and so on down to 5.5. If even that is too wide, the 5.5 point font is returned all the
    // same.
    const double start = given.pointSizeF() > 0 ? given.pointSizeF() : 8.25;
    for (double points = start - 0.25; points >= kSmallestPoints; points -= 0.25) {
        f.setPointSizeF(points);
        if (fitsWith(control, f)) return f;
    }
    return f;
}

QString captionOf(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    return static_cast<const QAbstractButton*>(control)->text();
}

class CaptionFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sees the events of every object in the application, and returns false
        // throughout so that none is held back.
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget->isWindow()) FitCaptions(widget);
        else if (event->type() == QEvent::Paint && isCaptioned(widget)) FitCaption(widget);
        return false;
    }
};

} // namespace

// The caption test has to come first, since fitsWith treats anything but a label as a button.
bool CaptionFits(const QWidget* control) { return !isCaptioned(control) || fitsWith(control, control->font()); }

void FitCaption(QWidget* control) {
    if (!isCaptioned(control)) return;
    // Unchanged since the last fitting: nothing to do.
    const QString key = captionOf(control) + QLatin1Char('\n') + QString::number(control->width()) + QLatin1Char('x') +
                        QString::number(control->height());
    const QVariant fitted = control->property(kFittedFont);
    const bool fontKept = fitted.isValid() && fitted.value<QFont>() == control->font();
    // Setting a font causes another paint, which comes back here; this return keeps that from
    // going round endlessly.
    if (fontKept && control->property(kFittedFor).toString() == key) return;
    // A font the window set since then is the one to start from.
    if (!fontKept) control->setProperty(kGivenFont, control->font());
    // Starting from the given font, not the fitted one, lets a caption that becomes shorter, or a
    // control that becomes wider, get its original type back.
    const QFont given = control->property(kGivenFont).value<QFont>();
    const QFont font = fittingFont(control, given);
    control->setProperty(kFittedFont, font);
    control->setProperty(kFittedFor, key);
    if (font != control->font()) control->setFont(font);
}

void FitCaptions(QWidget* window) {
    FitCaption(window);
    // No selection is needed here: FitCaption passes over widgets without a caption.
    for (QWidget* child : window->findChildren<QWidget*>()) FitCaption(child);
}

void InstallCaptionFitting() {
    static CaptionFitter* fitter = nullptr;
    // A second call changes nothing. The application object must already exist at the first, as it
    // becomes the filter's parent and owner.
    if (fitter) return;
    fitter = new CaptionFitter(qApp);
    qApp->installEventFilter(fitter);
}

} // namespace ui
