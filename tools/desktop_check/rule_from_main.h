// Where a window that its opener places by its rule from the main window belongs on the screen, in
// the screen's pixels. Shared by the desktop checks.
#pragma once

#include <QPoint>
#include <QScreen>

#include <cmath>

#include "desktop_check/screen_pixels.h"
#include "shell/feature_windows.h"

namespace lh::tools {

// The pixel nearest to the main window's frame moved by the rule's twips, at the scale of the main
// window's screen.
inline QPoint ruleFromMain(QPoint mainFrame, lh::Placement placement) {
  const lh::PlacementOffset offset = lh::placementOffset(placement);
  const QScreen* screen = screenAtPixel(mainFrame);
  const double s = screen != nullptr ? screen->devicePixelRatio() : scale();
  const auto moved = [s](int pixel, int by) { return static_cast<int>(std::lround(pixel + by * s / 15.0)); };
  return {moved(mainFrame.x(), offset.left), moved(mainFrame.y(), offset.top)};
}

}  // namespace lh::tools
