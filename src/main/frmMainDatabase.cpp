// "Use another database".
#include "main/frmMain.h"

void frmMain::mnuFileNewDatabase_Click() {}
void frmMain::ConnectToNewAccessDatabase() {}
