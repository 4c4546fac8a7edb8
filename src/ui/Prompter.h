#pragma once
// Every modal interaction goes through the prompter: message boxes, input
// boxes, file dialogs, the print dialog and modal forms. The program uses
// the real dialogs; tests install a ScriptedPrompter that answers in order
// and records what was asked, so no test ever blocks on a window.
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QPrinter;
class QWidget;

namespace ui {

struct MessageBoxRequest {
    QString title;
    QString text;
    int buttonSet = 0;
    int picture = 0;
    QStringList captions;  // the visible buttons' captions, in order
    int defaultButton = 0;
    bool inputLine = false;
    bool showStopAsking = false;
    bool outline = false;
};

struct MessageBoxAnswer {
    int button = 0;  // 1..4 the pressed button; 0 the box closed without one
    QString input;
    bool stopAsking = false;
};

struct FileDialogRequest {
    bool save = false;
    bool confirmOverwrite = true;  // a save dialog asks before naming an existing file
    QString caption;
    QString folder;
    QString filter;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual MessageBoxAnswer messageBox(const MessageBoxRequest& request) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> inputBox(const QString& title, const QString& prompt, const QString& initial) = 0;
    // The chosen file, or empty when cancelled.
    virtual QString fileDialog(const FileDialogRequest& request) = 0;
    // True when the user chose to print; the printer is set up as chosen.
    virtual bool printDialog(QPrinter& printer) = 0;
    // Shows a form modally; the dialog's result code.
    virtual int showModal(QDialog& dialog) = 0;
};

Prompter& prompter();
// Installs another prompter; nullptr restores the real one.
void setPrompter(Prompter* replacement);
// The real message box is supplied by the message box window.
using MessageBoxShower = std::function<MessageBoxAnswer(const MessageBoxRequest&)>;
void setRealMessageBox(MessageBoxShower shower);

// A prompter for tests: answers come from queues, in order; every question
// is recorded. An unexpected message box is answered with its first button.
class ScriptedPrompter : public Prompter {
public:
    std::vector<MessageBoxRequest> messages;
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<QString> modalForms;  // objectName or class of each form shown
    int printDialogsShown = 0;

    ScriptedPrompter& answerButton(int button, const QString& input = {}, bool stopAsking = false);
    ScriptedPrompter& answerClose();
    ScriptedPrompter& answerInput(std::optional<QString> text);
    ScriptedPrompter& answerFile(const QString& path);
    // The PDF file the print dialog "prints" to; empty cancels. A paper
    // size (points) other than the default makes page breaks come early.
    ScriptedPrompter& answerPrintToPdf(const QString& pdfPath, QSizeF paperPoints = {});
    // The program's own print dialog, answered as a user would: its PDF
    // printer chosen with this file, then OK; Yes or No to its question
    // when the file exists. A dialog without the PDF printer is cancelled.
    ScriptedPrompter& answerPrintDialogWithPdf(const QString& pdfPath, bool replaceExisting = true);
    // The printers the last print dialog answered that way offered.
    QStringList printersOffered;
    // Drives a modal form; returns its result code.
    ScriptedPrompter& answerModal(std::function<int(QDialog&)> driver);

    MessageBoxAnswer messageBox(const MessageBoxRequest& request) override;
    std::optional<QString> inputBox(const QString& title, const QString& prompt, const QString& initial) override;
    QString fileDialog(const FileDialogRequest& request) override;
    bool printDialog(QPrinter& printer) override;
    int showModal(QDialog& dialog) override;

    bool allAnswered() const;

private:
    std::deque<MessageBoxAnswer> boxAnswers_;
    std::deque<std::pair<bool, QString>> inputAnswers_;  // given?, text
    std::deque<QString> fileAnswers_;
    struct PrintAnswer {
        QString pdf;
        QSizeF paper;
        bool throughDialog = false;
        bool replace = true;
    };
    std::deque<PrintAnswer> printAnswers_;
    std::deque<std::function<int(QDialog&)>> modalAnswers_;
};

} // namespace ui
