#include "ui/NumberLimit.h"

#include "core/modCommon.h"
#include "ui/MessageBox.h"

#include <QLineEdit>
#include <memory>

namespace ui {

QString NumberTooLargeText(double largest) {
    const QString most = QString::number(largest, 'f', largest == double(qint64(largest)) ? 0 : 2);
    return modCommon::gblnEnglish == -1
               ? QStringLiteral("This number is too large: the largest accepted here is ") + most + QLatin1Char('.')
               : QStringLiteral("Ce nombre est trop grand: le plus grand accepté ici est ") + most + QLatin1Char('.');
}

void InstallNumberLimit(QLineEdit* box, double largest, numbertext::LeadingNumberRules rules) {
    auto accepted = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, [box, largest, rules, accepted](const QString& text) {
        if (numbertext::LeadingNumber(text, rules) <= largest) {
            *accepted = text;
            return;
        }
        box->setText(*accepted);
        modCommon::ShowMessage(modCommon::Tr("ERROR:", "ERREUR:"), NumberTooLargeText(largest), 0, 0);
        box->setFocus();
    });
}

} // namespace ui
