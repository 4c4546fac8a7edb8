#pragma once
// The start-up window. Its connection asks whether to locate the database
// instead of ending the program when the database cannot be reached.
#include "core/DataWindow.h"

#include <QDialog>

class frmSplashScreen : public QDialog, public DataWindow {
    Q_OBJECT
public:
    explicit frmSplashScreen(QWidget* parent = nullptr);

    bool mblnLocateDatabase = false;
    bool mblnSkipActivate = false;

protected:
    void ConnectionFailed(const dao::DaoError& error) override;
};
