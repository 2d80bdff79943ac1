#include "charts/unit_chart_layouts.h"

namespace lh::charts {

std::span<const UnitChartLayout> unitChartLayouts() {
  static const std::vector<UnitChartLayout> layouts = {
      {kLengthChart,
       "长度单位换算",
       "各单位折合米(m)",
       {{{lengthUnits, 0}, {lengthUnits, 1}, {lengthUnits, kNotes}}, {{lengthUnits, 2}, {lengthUnits, 3}}}},
      {kAreaChart,
       "面积单位换算",
       "各单位折合平方米(m²)",
       {{{areaUnits, 0}, {areaUnits, 1}}, {{areaUnits, 2}, {areaUnits, kNotes}}}},
      {kVolumeChart,
       "体积单位换算",
       "各单位折合立方米(m³)",
       {{{volumeUnits, 0}, {volumeUnits, 2}}, {{volumeUnits, 1}, {volumeUnits, kNotes}}}},
      {kMassChart,
       "质量单位换算",
       "各单位折合千克(kg)",
       {{{massUnits, 0}, {massUnits, 2}}, {{massUnits, 1}, {massUnits, kNotes}}}},
      {kMechanicsChart,
       "力、压力、功率单位换算",
       "力折合N  压力折合Pa  功率折合W",
       {{{forceUnits, 0}, {powerUnits, 0}}, {{pressureUnits, 0}, {pressureUnits, kNotes}}}},
  };
  return layouts;
}

}  // namespace lh::charts
