#pragma once
// The message dialog of the report mailing: the text sent with every
// employee's report, offered with a default naming the sender. OK only
// with text; Cancel hands nothing back.
#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmMail : public QDialog {
    Q_OBJECT
public:
    // OK writes the text into `message` (the report window's msMessage).
    explicit frmMail(QString& message, QWidget* parent = nullptr);

    QLabel* lblInstructions;
    QPlainTextEdit* txtMessage;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QFrame* Shape1;

    void Form_Load();
    void txtMessage_Change();
    void txtMessage_GotFocus();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString& message_;
};
