// First-use guidance.
#include "main/frmMain.h"

void frmMain::DoesUserNeedTraining() {}
void frmMain::DoesUserKnowAboutTimeBank() {}
