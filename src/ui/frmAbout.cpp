/*
 * Builds the whole About dialog in its constructor: controls are placed in twips on a window of
 * fixed size, the label() helper gives the texts their common look, and SetCaptions supplies the
 * English and French wording at the end. The OK button accepts the dialog.
 */
#include "ui/frmAbout.h"

#include "ui/Captions.h"
#include "ui/MoodPictures.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// The parent owns the label. The palette is changed on a copy and set back, so the dark blue stays
// with this label.
QLabel* label(QWidget* parent, const char* name, const QRect& place) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(place);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette darkBlue = l->palette();
    darkBlue.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(darkBlue);
    return l;
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    // CustomizeWindowHint with only the title hint leaves out the close button, so OK or Escape
    // ends the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(5730, 3555));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(twipsRect(180, 60, 540, 540));
    // The picture is painted at the label's own size, so the geometry must be set first: 540 twips
    // make 36 x 36 pixels.
    picIcon->setPixmap(PaintMood(1, picIcon->size()));

    lblTitle = label(this, "lblTitle", twipsRect(1050, 60, 3885, 360));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSize(12);
    lblTitle->setFont(bold);
    lblTitle->setText(QStringLiteral("TALLYRA"));
    lblVersion = label(this, "lblVersion", twipsRect(1050, 480, 3885, 225));
    // TALLYRA_VERSION must be a string literal, as it is joined to the text at compile time.
    lblVersion->setText(QStringLiteral("Version " TALLYRA_VERSION));
    lblDescription = label(this, "lblDescription", twipsRect(1050, 780, 4575, 1050));

    auto* rule = new QFrame(this);  // one engraved rule
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(twipsRect(120, 1845, 5564, 45));

    lblDisclaimer = label(this, "lblDisclaimer", twipsRect(150, 1935, 4380, 1545));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(4560, 3120, 1080, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Entries refer to their controls by object name, so a name here must match the one set above.
    SetCaptions(this, {
        {"", "About TALLYRA", "À propos de TALLYRA"},
        {"lblDescription",
         "TALLYRA is a Windows application designed to monitor, control and report on employee attendance. "
         "TALLYRA also manages employee time banks.",
         "TALLYRA est un programme Windows conçu spécifiquement pour la gestion des présences, des absences et "
         "des banques de temps."},
        {"lblDisclaimer",
         "This program is provided as is, without warranty of any kind. Keep regular backups of your database.",
         "Ce programme est fourni tel quel, sans aucune garantie. Faites des copies de sauvegarde régulières de "
         "votre base de données."},
    });
}
