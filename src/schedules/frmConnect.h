#pragma once
// The connection dialog. In its database settings mode (no schedule being
// prepared) it takes the settings of a SQL Server database and stores them
// in "Config.mdb". The upload mode is not built yet.
#include "ui/DataWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmConnect : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmConnect(QWidget* parent = nullptr);

    QLabel* lblInstructions;
    QLabel* lblIPAddress;
    QLineEdit* txtIPAddress;
    QLabel* lblUsername;
    QLineEdit* txtUsername;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QLabel* lblFolderName;
    QLineEdit* txtFolderName;
    QPushButton* cmdConnect;
    QPushButton* cmdQuit;

    void cmdConnect_Click();
    void cmdQuit_Click();

private:
    void LoadCaptions();
    bool ValidateConnectInfo();
    // Opens the server's database with the entries; raises the engine error
    // when it cannot.
    // Connects with the entries (raising the connection's error) and
    // reads the fiscal years; false when that read fails.
    bool TestServerEntries() const;
};
