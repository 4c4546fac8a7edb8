#pragma once
// Layouts given in twips (1440 per inch) are converted here, at 15 twips
// per pixel (96 dpi), so window arithmetic can stay in twips.
#include <QRect>
#include <QSize>

constexpr int kTwipsPerPixel = 15;

int twipsToPixels(double twips);
int pixelsToTwips(int pixels);
QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int width, int height);
// Rounds to a whole number, halves to the even one.
long roundHalfEven(double value);
