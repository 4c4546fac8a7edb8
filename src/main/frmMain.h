#pragma once
// The main window. Its own disconnection does nothing while it has
// suspended its timer work for a tool, menu command or dialog.
#include "ui/DataWindow.h"

#include <QMainWindow>

class QAction;
class QLabel;

class frmMain : public QMainWindow, public DataWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The one main window of the run, or nullptr before it is created.
    static frmMain* instance();

    bool mblnSuspendTimer = false;
    QString msEmployee;

    QAction* mnuSpecialChangePassword;
    QAction* mnuSpecialUpdateAdminInfo;
    QAction* mnuHelpAbout;
    QLabel* lblEmployee;  // the caption of the calendar selection

    // Fills the window, closes the start-up window and shows itself.
    void Load();
    // The administrator's name that refusals quote (gsAdministratorName).
    void LoadAdministratorInfo();
    // The login in its second mode, for a fiscal year the user has no row
    // in; false when it was cancelled.
    bool LogIn(qint16 fiscalYear, const QString& fiscalYearName);

    void mnuSpecialChangePassword_Click();
    void mnuSpecialUpdateAdminInfo_Click();
    void mnuHelpAbout_Click();

    void DisconnectFromDatabase() override;

protected:
    // The mail session of the run is signed off when the window goes.
    void closeEvent(QCloseEvent* event) override;
};
