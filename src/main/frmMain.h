#pragma once
// The main window. Its own disconnection does nothing while it has
// suspended its timer work for a tool, menu command or dialog.
#include "core/DataWindow.h"

#include <QMainWindow>

class frmMain : public QMainWindow, public DataWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The one main window of the run, or nullptr before it is created.
    static frmMain* instance();

    bool mblnSuspendTimer = false;
    QString msEmployee;

    void DisconnectFromDatabase() override;
};
