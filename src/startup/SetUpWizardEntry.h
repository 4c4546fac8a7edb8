#pragma once
// Hands the start-up over to the first-run set-up wizard (Config.mdb has
// no Configuration row). The wizard shows itself, not modally.
void StartSetUpWizard();
