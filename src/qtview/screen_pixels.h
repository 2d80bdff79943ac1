// Positions in twips, as the model holds them, and in a screen's own pixels. Qt counts a
// screen in logical pixels of 15 twips and puts a logical position p at
// origin + (p - origin) * scale of the screen's pixels, where the origin, the screen's top-left
// corner, is the same number in both.
#pragma once

#include <algorithm>
#include <cmath>

namespace lh::view {

// The screen's pixel nearest to a position in twips.
inline int pixelOfTwips(int twips, double scale, int origin) {
  const double pixel = origin + (twips / 15.0 - origin) * scale;
  return static_cast<int>(std::lround(std::clamp(pixel, -1e9, 1e9)));
}

// The screen's pixel where Qt puts a whole logical pixel: its offset from the screen's corner
// scaled and rounded half away from zero, as Qt rounds a point, then moved by the corner.
inline int pixelOfLogical(int logical, double scale, int origin) {
  const double offset = (static_cast<double>(logical) - origin) * scale;
  return static_cast<int>(std::clamp(origin + static_cast<double>(std::lround(std::clamp(offset, -1e9, 1e9))), -1e9, 1e9));
}

// The position in twips nearest to a screen pixel. While a twip is finer than the screen's pixel
// (scales below 15), pixelOfTwips gives that pixel back.
inline int twipsOfPixel(int pixel, double scale, int origin) {
  const double twips = ((static_cast<double>(pixel) - origin) / scale + origin) * 15.0;
  return static_cast<int>(std::lround(std::clamp(twips, -2e9, 2e9)));
}

}  // namespace lh::view
