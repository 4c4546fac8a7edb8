#pragma once
// The system's message window: picture, text, up to four buttons and an
// optional input line or "stop asking" box. It answers with the pressed
// button; ShowMessageBox turns that into the answer code.
#include "ui/Prompter.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;

class frmMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit frmMessageBox(QWidget* parent = nullptr);

    // Fills and lays out the window for one box.
    void Prepare(const ui::MessageBoxRequest& request);
    ui::MessageBoxAnswer answer() const;
    // Whether the timer has shown the box's picture yet.
    bool pictureShown() const { return pictureShown_; }

    std::array<QLabel*, 8> pictures{};  // by picture number 0..7
    QTextEdit* txtMsgBxMessage;
    QLineEdit* txtHideScrollBar;
    QFrame* shpOutlineMessage;
    QLineEdit* txtMsgBxInputBox;
    QCheckBox* chkStopAsking;
    std::array<QPushButton*, 4> cmdMsgBxButton{};
    QTimer* timMessageBoxTimer;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void showPicture();

    int picture_ = 0;
    int pressed_ = 0;
    int defaultButton_ = 0;
    bool pictureShown_ = false;
};

// Makes the message window the real prompter's message box (the program's
// start calls it once).
void InstallMessageBoxWindow();
