// The two charts of the preferred-fits window as drawings: the table of fits on hole basis and
// on shaft basis, each fit a fraction (hole zone over shaft zone), the preferred fits shaded
// under their hotspots and outlines.
#pragma once

#include "forms/drawing.h"

namespace lh::fits {

inline constexpr int kChartWidth = 720;
inline constexpr int kChartHeight = 445;

Drawing holeBasisChart();
Drawing shaftBasisChart();

}  // namespace lh::fits
