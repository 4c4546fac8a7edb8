#include "startup/SetUpWizardEntry.h"

void StartSetUpWizard() {
    // The wizard window is not written yet.
}
