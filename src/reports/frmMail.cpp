/*
 * Asks for the text of the e-mail that goes out with a report, in a small modal dialog. Form_Load
 * sets the captions and may propose a text, the change handler keeps OK in step with the box, and
 * cmdOK_Click stores the result in message_ before accepting. Cancelling stores nothing, so the
 * caller has to look at the dialog's result.
 */
#include "reports/frmMail.h"

#include "core/modCommon.h"
#include "ui/Captions.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace modCommon;

frmMail::frmMail(QString& message, QWidget* parent) : QDialog(parent), message_(message) {
    setObjectName(QStringLiteral("frmMail"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(5370, 5085));
    setBackColour(this, designColour(0x0000C0));
    Shape1 = placedControl<QFrame>(this, "Shape1", 90, 60, 5205, 4545);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    setForeColour(Shape1, designColour(0x800000));
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 150, 90, 5085, 885);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    setForeColour(lblInstructions, Qt::white);
    setDesignFont(lblInstructions, 9.75, true, false, QStringLiteral("MS Sans Serif"));
    txtMessage = placedControl<QPlainTextEdit>(this, "txtMessage", 180, 990, 5025, 3525);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // QPlainTextEdit has no signal for gaining focus, so the dialog watches the box's events and
    // calls txtMessage_GotFocus itself.
    txtMessage->installEventFilter(this);
    cmdOK = placedControl<QPushButton>(this, "cmdOK", 1050, 4680, 1515, 345);
    cmdOK->setText(QStringLiteral("OK"));
    // The box starts empty, and textChanged enables the button once there is text.
    cmdOK->setEnabled(false);
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 2790, 4680, 1515, 345);
    connect(txtMessage, &QPlainTextEdit::textChanged, this, &frmMail::txtMessage_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmMail::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMail::cmdCancel_Click);
}

void frmMail::Form_Load() {
    SetCaptions(this, {
                          {"", "Sending e-mail messages", "Envoi de courriels"},
                          {"cmdCancel", "Cancel", "Annuler"},
                          {"lblInstructions",
                           "Specify the contents of the message which will be sent together with the report.",
                           "Spécifiez le texte du courriel qui sera envoyé avec le rapport dans la case ci-dessous"},
                      });
    // Without a report file name no text is proposed, and OK stays disabled until the user types.
    // Otherwise setPlainText fires textChanged, which enables it.
    if (!gsReportFileName.isEmpty())
        txtMessage->setPlainText(Tr("The attached report has been generated and sent to you by «",
                                    "Le rapport ci-joint a été généré et vous a été acheminé par «") +
                                 gsUserName +
                                 Tr("». Please review its contents and notify the responsible person of any error "
                                    "you may find.",
                                    "». Veuillez en réviser le contenu et aviser la personne responsable de toute "
                                    "erreur que vous y trouveriez."));
    txtMessage->selectAll();
}

// The text is not trimmed, so a single space is enough to enable OK.
void frmMail::txtMessage_Change() { cmdOK->setEnabled(!txtMessage->toPlainText().isEmpty()); }

void frmMail::txtMessage_GotFocus() { txtMessage->selectAll(); }

// The event is passed on after the selection, so the box still handles its own focus change.
bool frmMail::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtMessage && event->type() == QEvent::FocusIn) txtMessage_GotFocus();
    return QDialog::eventFilter(watched, event);
}

// Text typed as "a" and "b" on two lines is three characters in the box and four in message_.
void frmMail::cmdOK_Click() {
    // Lines end in CR LF in the message, as typed in the box.
    message_ = txtMessage->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Comes after the assignment, so message_ is complete by the time the caller sees the dialog
    // accepted.
    accept();
}

void frmMail::cmdCancel_Click() { reject(); }
