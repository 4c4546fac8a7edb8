#include "ui/Prompter.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {

namespace {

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

class RealPrompter : public Prompter {
public:
    MessageBoxAnswer messageBox(const MessageBoxRequest& request) override {
        return realShower() ? realShower()(request) : fallbackMessageBox(request);
    }
    std::optional<QString> inputBox(const QString& title, const QString& prompt, const QString& initial) override {
        bool ok = false;
        const QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, initial, &ok);
        if (!ok) return std::nullopt;
        return text;
    }
    QString fileDialog(const FileDialogRequest& r) override {
        const QFileDialog::Options options =
            r.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
        return r.save ? QFileDialog::getSaveFileName(nullptr, r.caption, r.folder, r.filter, nullptr, options)
                      : QFileDialog::getOpenFileName(nullptr, r.caption, r.folder, r.filter);
    }
    bool printDialog(QPrinter& printer) override {
        // No selection, no page range, no printing to a file, and one copy:
        // the documents are drawn once, on the printer chosen.
        QPrintDialog dialog(&printer);
        dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
        printer.setPrintRange(QPrinter::AllPages);
        printer.setCopyCount(1);
        if (auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"))) copies->setEnabled(false);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        printer.setCopyCount(1);
        return accepted;
    }
    int showModal(QDialog& dialog) override { return dialog.exec(); }
};

Prompter* gPrompter = nullptr;

} // namespace

Prompter& prompter() {
    static RealPrompter real;
    return gPrompter ? *gPrompter : real;
}

void setPrompter(Prompter* replacement) { gPrompter = replacement; }

void setRealMessageBox(MessageBoxShower shower) { realShower() = std::move(shower); }

ScriptedPrompter& ScriptedPrompter::answerButton(int button, const QString& input, bool stopAsking) {
    boxAnswers_.push_back({button, input, stopAsking});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerClose() { return answerButton(0); }

ScriptedPrompter& ScriptedPrompter::answerInput(std::optional<QString> text) {
    inputAnswers_.emplace_back(text.has_value(), text.value_or(QString()));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerFile(const QString& path) {
    fileAnswers_.push_back(path);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerPrintToPdf(const QString& pdfPath, QSizeF paperPoints) {
    printAnswers_.push_back({pdfPath, paperPoints});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerModal(std::function<int(QDialog&)> driver) {
    modalAnswers_.push_back(std::move(driver));
    return *this;
}

MessageBoxAnswer ScriptedPrompter::messageBox(const MessageBoxRequest& request) {
    messages.push_back(request);
    if (boxAnswers_.empty()) return MessageBoxAnswer{1, {}, false};
    MessageBoxAnswer a = boxAnswers_.front();
    boxAnswers_.pop_front();
    return a;
}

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
    const auto [pdf, paper] = printAnswers_.front();
    printAnswers_.pop_front();
    if (pdf.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (!paper.isEmpty()) {
        printer.setPageSize(QPageSize(paper, QPageSize::Point, QString(), QPageSize::ExactMatch));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
    return true;
}

int ScriptedPrompter::showModal(QDialog& dialog) {
    modalForms.push_back(dialog.objectName().isEmpty() ? QString::fromUtf8(dialog.metaObject()->className())
                                                       : dialog.objectName());
    if (modalAnswers_.empty()) return QDialog::Rejected;
    auto driver = std::move(modalAnswers_.front());
    modalAnswers_.pop_front();
    return driver(dialog);
}

bool ScriptedPrompter::allAnswered() const {
    return boxAnswers_.empty() && inputAnswers_.empty() && fileAnswers_.empty() && printAnswers_.empty() &&
           modalAnswers_.empty();
}

} // namespace ui
