// The chart behind the cone window's controls: a ruled table of common tapers and angles with
// where each is used, in the left three quarters, and the line naming the standards at the top
// right. The right part below that line stays white for the window's inputs and results.
#pragma once

#include "forms/drawing.h"

namespace lh::cones {

inline constexpr int kTaperChartWidth = 636;
inline constexpr int kTaperChartHeight = 460;

Drawing taperApplicationChart();

}  // namespace lh::cones
