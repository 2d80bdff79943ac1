// The charts of the charts window as drawings, kChartWidth x kChartHeight pixels each, built
// from the tables of unit_charts_data.h.
#pragma once

#include "forms/drawing.h"

namespace lh::charts {

// Unit tables (unit_chart_pictures.cpp).
Drawing lengthChart();
Drawing areaChart();
Drawing volumeChart();
Drawing massChart();
Drawing mechanicsChart();
Drawing heatChart();
Drawing prefixChart();
Drawing greekChart();

// Formula sheets, each shape with a small figure (formula_chart_pictures.cpp).
Drawing polygonAreaChart();
Drawing circleAreaChart();
Drawing curveAreaChart();
Drawing prismVolumeChart();
Drawing cylinderVolumeChart();
Drawing curvedVolumeChart();

}  // namespace lh::charts
