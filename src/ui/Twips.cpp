/*
 * Converts twips to pixels, each value rounded on its own (5564 give 371), and back.
 */
#include "ui/Twips.h"

#include <cmath>

int twipsToPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

QSize twipsSize(int width, int height) { return {twipsToPixels(width), twipsToPixels(height)}; }

// Taking the floor keeps the rest between 0 and 1 for negatives too: 2.5 gives 2, 3.5 gives 4,
// -2.5 gives -2.
long roundHalfEven(double value) {
    const double whole = std::floor(value);
    const double rest = value - whole;
    if (rest < 0.5) return long(whole);
    if (rest > 0.5) return long(whole) + 1;
    return std::fmod(whole, 2.0) == 0.0 ? long(whole) : long(whole) + 1;
}
