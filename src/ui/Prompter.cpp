/*
 * Sends each modal question to the prompter in force: RealPrompter opens Qt's dialogs, while
 * ScriptedPrompter takes prepared answers from one queue per kind of question. Callers reach
 * either through prompter(), which looks up the replacement on every call. The two share
 * execPrintDialog, so a scripted run can also go through the program's own print dialog. Answers
 * have to be queued before the code that asks is run, because an empty queue gives a default
 * answer at once.
 */
#include "ui/Prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

namespace ui {

namespace {

// A static inside a function exists from its first use, so the shower can be registered however
// early in the program's start. While it is empty, the plain dialog is used.
MessageBoxShower& realShower() {
    static MessageBoxShower shower;
    return shower;
}

// Until the message box window is registered, a plain dialog stands in.
MessageBoxAnswer fallbackMessageBox(const MessageBoxRequest& r) {
    QMessageBox box;
    box.setWindowTitle(r.title);
    box.setText(r.text);
    std::vector<QAbstractButton*> buttons;
    for (const QString& caption : r.captions) buttons.push_back(box.addButton(caption, QMessageBox::ActionRole));
    box.exec();
    MessageBoxAnswer a;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) a.button = int(i) + 1;
    return a;
}

// The print dialog as the program shows it. No selection, no page range and
// one copy: the documents are drawn once, on the printer chosen. Printing
// to a file stays offered, since Qt's PDF printer is the only printer of a
// machine without a print queue; the dialog itself asks before it replaces
// an existing file. `whenShown` runs once the dialog is up.
bool execPrintDialog(QPrinter& printer, const std::function<void(QPrintDialog&)>& whenShown) {
    QPrintDialog dialog(&printer);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setCopyCount(1);
    // Found by the name Qt gives the widget; a dialog without it is simply left as it is.
    if (auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"))) copies->setEnabled(false);
    // The timer fires once exec runs its event loop. The captured references stay valid because
    // exec blocks in this function, and with the dialog as context the call is dropped if the
    // dialog is gone first.
    if (whenShown) QTimer::singleShot(0, &dialog, [&dialog, &whenShown] { whenShown(dialog); });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Set again after the dialog, whatever count it left in the printer.
    printer.setCopyCount(1);
    return accepted;
}

// A user's answer to that dialog: the PDF printer chosen, the file named,
// OK pressed, and Yes or No to the dialog's question about an existing
// file. A dialog without the PDF printer, or a No, ends cancelled.
void answerPrintDialog(QPrintDialog& dialog, const QString& pdf, bool replace, QStringList& offered) {
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    offered.clear();
    // Blank entries are left out of the list, which is filled even when the dialog is then
    // cancelled for want of a PDF printer.
    for (int i = 0; printers && i < printers->count(); ++i)
        if (!printers->itemText(i).isEmpty()) offered << printers->itemText(i);
    // Looked up through QPrintDialog's own tr, so the entry is also found when Qt's texts are
    // translated.
    const int pdfPrinter = printers ? printers->findText(QPrintDialog::tr("Print to File (PDF)")) : -1;
    if (pdfPrinter < 0 || !file || !file->isVisible() || !buttons || !buttons->button(QDialogButtonBox::Ok)) {
        dialog.reject();
        return;
    }
    printers->setCurrentIndex(pdfPrinter);
    file->setText(pdf);
    // The dialog's own question comes up inside the click; any other box
    // it shows (a folder, a file that cannot be written) is closed.
    QTimer::singleShot(0, &dialog, [replace] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No box is up when the file did not exist and the dialog had nothing to ask.
        if (!question) return;
        if (QAbstractButton* answer = question->button(replace ? QMessageBox::Yes : QMessageBox::No)) answer->click();
        else question->done(0);
    });
    // The click does not return while the question is open, so the answer had to be queued before
    // it; queued afterwards, it would never be reached.
    buttons->button(QDialogButtonBox::Ok)->click();
    // Still visible means the dialog did not accept, as after a No; rejecting it lets exec return.
    if (dialog.isVisible()) dialog.reject();
}

class RealPrompter : public Prompter {
public:
    MessageBoxAnswer messageBox(const MessageBoxRequest& request) override {
        // Checked at each call, so a shower registered later takes over from the plain dialog.
        return realShower() ? realShower()(request) : fallbackMessageBox(request);
    }
    std::optional<QString> inputBox(const QString& title, const QString& prompt, const QString& initial) override {
        bool ok = false;
        const QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, initial, &ok);
        // Cancel gives nullopt, while OK on an empty line gives an empty text; callers can tell
        // the two apart.
        if (!ok) return std::nullopt;
        return text;
    }
    QString fileDialog(const FileDialogRequest& r) override {
        const QFileDialog::Options options =
            r.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
        return r.save ? QFileDialog::getSaveFileName(nullptr, r.caption, r.folder, r.filter, nullptr, options)
                      : QFileDialog::getOpenFileName(nullptr, r.caption, r.folder, r.filter);
    }
    bool printDialog(QPrinter& printer) override { return execPrintDialog(printer, {}); }
    int showModal(QDialog& dialog) override { return dialog.exec(); }
};

// Not owned: whoever installs a prompter keeps it alive and calls setPrompter(nullptr) before
// destroying it.
Prompter* gPrompter = nullptr;

} // namespace

Prompter& prompter() {
    static RealPrompter real;
    return gPrompter ? *gPrompter : real;
}

void setPrompter(Prompter* replacement) { gPrompter = replacement; }

void setRealMessageBox(MessageBoxShower shower) { realShower() = std::move(shower); }

// Like the other answer functions, returns the prompter itself so that answers can be chained in
// the order they will be used.
ScriptedPrompter& ScriptedPrompter::answerButton(int button, const QString& input, bool stopAsking) {
    boxAnswers_.push_back({button, input, stopAsking});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerClose() { return answerButton(0); }

ScriptedPrompter& ScriptedPrompter::answerInput(std::optional<QString> text) {
    // The flag keeps a cancel apart from an empty answer: nullopt is stored as false with an empty
    // text, an empty string as true with an empty text.
    inputAnswers_.emplace_back(text.has_value(), text.value_or(QString()));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerFile(const QString& path) {
    fileAnswers_.push_back(path);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerPrintToPdf(const QString& pdfPath, QSizeF paperPoints) {
    // The third value is throughDialog: false here sets the printer up directly, and replace is
    // then not looked at.
    printAnswers_.push_back({pdfPath, paperPoints, false, true});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerPrintDialogWithPdf(const QString& pdfPath, bool replaceExisting) {
    printAnswers_.push_back({pdfPath, {}, true, replaceExisting});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerModal(std::function<int(QDialog&)> driver) {
    modalAnswers_.push_back(std::move(driver));
    return *this;
}

// The button is handed back as queued, without being checked against the captions of the request.
MessageBoxAnswer ScriptedPrompter::messageBox(const MessageBoxRequest& request) {
    messages.push_back(request);
    if (boxAnswers_.empty()) return MessageBoxAnswer{1, {}, false};
    MessageBoxAnswer a = boxAnswers_.front();
    boxAnswers_.pop_front();
    return a;
}

// An empty queue counts as a cancel, and the initial text is not offered as an answer.
std::optional<QString> ScriptedPrompter::inputBox(const QString&, const QString&, const QString&) {
    if (inputAnswers_.empty()) return std::nullopt;
    const auto [given, text] = inputAnswers_.front();
    inputAnswers_.pop_front();
    if (!given) return std::nullopt;
    return text;
}

QString ScriptedPrompter::fileDialog(const FileDialogRequest& request) {
    fileDialogs.push_back(request);
    if (fileAnswers_.empty()) return {};
    QString a = fileAnswers_.front();
    fileAnswers_.pop_front();
    return a;
}

bool ScriptedPrompter::printDialog(QPrinter& printer) {
    ++printDialogsShown;
    if (printAnswers_.empty()) return false;
    // Copied before it is popped, since the references below and those in the dialog's callback
    // point into this copy.
    const PrintAnswer answer = printAnswers_.front();
    printAnswers_.pop_front();
    const QString& pdf = answer.pdf;
    const QSizeF& paper = answer.paper;
    if (answer.throughDialog)
        return execPrintDialog(printer, [&](QPrintDialog& dialog) {
            answerPrintDialog(dialog, pdf, answer.replace, printersOffered);
        });
    if (pdf.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // A size left at its default counts as empty and keeps the printer's own paper. A size of 300
    // by 200 points makes PrintSurface report a page of 6000 by 4000 twips.
    if (!paper.isEmpty()) {
        printer.setPageSize(QPageSize(paper, QPageSize::Point, QString(), QPageSize::ExactMatch));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
    return true;
}

// The form is not run here: the driver works on the dialog and its return value stands for the
// result code. With nothing queued the form counts as rejected.
int ScriptedPrompter::showModal(QDialog& dialog) {
    modalForms.push_back(dialog.objectName().isEmpty() ? QString::fromUtf8(dialog.metaObject()->className())
                                                       : dialog.objectName());
    if (modalAnswers_.empty()) return QDialog::Rejected;
    auto driver = std::move(modalAnswers_.front());
    // Taken off the queue before the driver runs, so a form opened from inside it gets the next
    // answer and not the same one.
    modalAnswers_.pop_front();
    return driver(dialog);
}

// Tells that no queued answer was left over; it does not tell whether some question found its
// queue empty and got the default.
bool ScriptedPrompter::allAnswered() const {
    return boxAnswers_.empty() && inputAnswers_.empty() && fileAnswers_.empty() && printAnswers_.empty() &&
           modalAnswers_.empty();
}

} // namespace ui
