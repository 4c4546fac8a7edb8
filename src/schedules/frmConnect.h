#pragma once
// The connection dialog. In its database settings mode (no schedule being
// prepared) it takes the settings of a SQL Server database and stores them
// in "Config.mdb". In its upload mode (gsScheduleType set) it uploads the
// saved schedule page to an FTP server picked from WebSites or entered
// anew, and stores the server's details (frmConnectUpload.cpp).
#include "schedules/UploadEntries.h"
#include "ui/DataWindow.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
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

    // The upload mode's controls (hidden in the database settings mode).
    QLabel* lblServerName = nullptr;
    QComboBox* cboServerName = nullptr;
    QLineEdit* txtServerName = nullptr;
    QLabel* lblURL = nullptr;
    QLineEdit* txtURL = nullptr;
    QCheckBox* chkSaveInfo = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdUpload = nullptr;
    QPushButton* cmdCancelOperation = nullptr;

    // The page to upload and its folder, written by the schedule window.
    QString msFileName;
    QString msFilePath;
    // Set once the upload has been verified (the schedule window's flag).
    bool* mblnFileWasUploaded = nullptr;

    bool uploadMode() const { return uploadMode_; }
    void LoadServers();
    void cboServerName_Click();
    void cboServerName_Change();
    void cmdAdd_Click();
    void txtURL_LostFocus();
    void AddNewServer();
    void ModifyServerInfo();
    void ResetVariables();
    void cmdUpload_Click();
    bool ValidateUploadInfo();
    // The upload and its read-back; true when verified.
    bool UploadSchedule();
    void cmdCancelOperation_Click();
    qint32 serverId() const { return miServerID; }

protected:
    // In the upload mode Escape is Exit, and only while Exit can be used.
    void reject() override;

private:
    void BuildUploadControls();
    void LoadUploadMode();
    enum class UploadState { Idle, Editing, Uploading, AfterAbort };
    void SetUploadState(UploadState state);
    void UploadExit();
    // The entries of the upload under way: what is stored after it.
    schedules::UploadFields uploadedEntries_;
    // The picked server's details as its row held them at the pick: a save
    // writes only what the user changed since.
    schedules::UploadFields pickedEntries_;
    bool mblnLoading = false;
    bool mblnProceed = false;
    qint32 miServerID = 0;
    bool uploadMode_ = false;

    void LoadCaptions();
    bool ValidateConnectInfo();
    // The address, names and password the server could take; otherwise
    // a message naming the box, and false.
    bool ServerEntriesUsable();
    // Opens the server's database with the entries; raises the engine error
    // when it cannot.
    // Connects with the entries (raising the connection's error) and
    // reads the fiscal years; false when that read fails.
    bool TestServerEntries() const;
};
