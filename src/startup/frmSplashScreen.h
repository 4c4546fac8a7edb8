#pragma once
// The start-up window. Shown, it runs the start-up road: clean-up, the
// configuration, the connection (or the locating of the database), the
// fiscal year, the login and the main window. Its connection asks whether
// to locate the database instead of ending the program.
#include "ui/DataWindow.h"

#include <QDialog>

class QLabel;

class frmSplashScreen : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmSplashScreen(QWidget* parent = nullptr);

    bool mblnLocateDatabase = false;
    bool mblnSkipActivate = false;

    QLabel* lblName;
    QLabel* lblVersion;
    QLabel* imgSplashScreen;

    // The window's activation: runs the road once.
    void Activate();
    // The road itself, from the message-box options to the main window.
    void RunStartupRoad();
    // Asks for the type of database and locates it.
    void LocateDatabase();
    // After a cancelled file dialog: Yes locates again, any other answer ends
    // the program.
    void OfferWayOut();
    void ConnectToNewAccessDatabase();
    // The program has no data access for a SQL Server database, so that
    // back end fails like an unreachable file: the user may locate another.
    void ConnectToDatabase() override;
    // The road's last step: the main window, loaded and shown.
    void LoadMainWindow();

protected:
    void showEvent(QShowEvent* event) override;
    void ConnectionFailed(const dao::DaoError& error) override;
    // Config.mdb has no Configuration row yet: the set-up wizard takes over.
    virtual void HandOverToSetUpWizard();

private:
    bool ReadConfigurationOrHandOver();
    void ChooseFiscalYear();
    void ShowLogin();
    // Connects; false when the connection failed and the user chose to
    // locate the database.
    bool ConnectForRoad();
    // Connects, or locates the database when the user chose to.
    void ConnectOrLocate();

    bool roadStarted_ = false;
    bool connectionFailed_ = false;
    bool retryConnection_ = false;
    QString loggedInCaption_;
};
