// The two material density charts of the metric thread window's density mode, as drawings:
// a ruled table of three column pairs (material, density) with the unit line below the third.
#pragma once

#include "forms/drawing.h"

namespace lh::metric_threads {

inline constexpr int kPictureWidth = 636;
inline constexpr int kPictureHeight = 460;

Drawing metalDensityChart();
Drawing nonMetalDensityChart();

}  // namespace lh::metric_threads
