/*
 * Creates the wizard on the heap and has it deleted once it unloads.
 */
#include "startup/SetUpWizardEntry.h"

#include "startup/frmSetUpWizard.h"

void StartSetUpWizard() {
    auto* wizard = new frmSetUpWizard;
    QObject::connect(wizard, &frmSetUpWizard::unloaded, wizard, &QObject::deleteLater);
    wizard->Form_Load();
}
