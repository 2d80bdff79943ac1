// How the plain unit charts are laid out: for each chart its title, the note at the top right
// and, per column, the unit groups and notes from the top down.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "charts/unit_charts_data.h"

namespace lh::charts {

struct ChartBlock {
  const UnitTable& (*table)();
  int group;  // a group of the table, or kNotes for the table's conversion notes
};
inline constexpr int kNotes = -1;

struct UnitChartLayout {
  std::string_view picture;
  std::string_view title;
  std::string_view subtitle;
  std::vector<std::vector<ChartBlock>> columns;
};

// The length, area, volume, mass and force/pressure/power charts.
std::span<const UnitChartLayout> unitChartLayouts();

}  // namespace lh::charts
