#include "ui/NumberLimit.h"

#include "core/modCommon.h"
#include "ui/MessageBox.h"

#include <QLineEdit>
#include <memory>

namespace ui {

QString NumberTooLargeText(double largest) { return NumberTooLargeText(largest, modCommon::gblnEnglish == -1); }

QString NumberTooLargeText(double largest, bool english) {
    const QString most = QString::number(largest, 'f', largest == double(qint64(largest)) ? 0 : 2);
    return english ? QStringLiteral("This number is too large: the largest accepted here is ") + most + QLatin1Char('.')
                   : QStringLiteral("Ce nombre est trop grand: le plus grand accepté ici est ") + most + QLatin1Char('.');
}

void InstallNumberLimit(QLineEdit* box, double largest, numbertext::LeadingNumberRules rules,
                        std::function<void()> showRefusal) {
    auto accepted = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box, largest, rules, accepted, showRefusal = std::move(showRefusal)] {
                         // Read from the box: a change made while this one was
                         // being told (a paste filtered) is already in it. A
                         // text the program set leaves the box unmodified and
                         // is taken as it is.
                         const QString text = box->text();
                         if (!box->isModified() || numbertext::LeadingNumber(text, rules) <= largest) {
                             *accepted = text;
                             return;
                         }
                         box->setText(*accepted);
                         if (showRefusal) showRefusal();
                         else
                             modCommon::ShowMessage(modCommon::Tr("ERROR:", "ERREUR:"), NumberTooLargeText(largest), 0, 0);
                         box->setFocus();
                     });
}

} // namespace ui
