#pragma once
// Captions that never get cut. The windows keep their designed places, and
// this system's fonts are wider than the ones they were drawn with: where a
// caption is wider than its control, the control's font is condensed or,
// failing that, made smaller until it fits.
class QWidget;

namespace ui {

// Whether the caption of a label, button, option or check box fits in the
// room its control gives it (always true for other widgets).
bool CaptionFits(const QWidget* control);
// Fits one control's caption, starting from the font it was given.
void FitCaption(QWidget* control);
// Fits every caption of a window, its hidden parts included.
void FitCaptions(QWidget* window);
// Installed once on the application: a window fits its captions when it is
// shown, and a caption changed later is fitted before it is painted.
void InstallCaptionFitting();

} // namespace ui
