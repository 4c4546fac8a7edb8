#pragma once
// The windows and printouts name the fonts they were designed with; each
// maps to a metric-compatible font of this system.
void InstallProgramFonts();
