#pragma once
// Geometry in twips, the unit the windows are laid out in: 15 twips a pixel at
// 96 dots per inch.
#include <cmath>

namespace forms {

constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace forms
