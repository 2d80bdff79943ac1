// The rows of the two material density charts of the metric thread window, column pair by
// column pair, top to bottom, as the charts show them (densities in g/cm³ or t/m³).
#pragma once

#include <array>
#include <string_view>

#include "common/table_text.h"

namespace lh::metric_threads {

extern const char kDensityTexts[];
using DensityText = BlockText<kDensityTexts>;

// One entry of a chart: a material and its density (a value or a range with "～"). Two
// entries take a second line, which material2 and density2 hold; they are empty otherwise.
struct DensityEntry {
  DensityText material;
  DensityText density;
  DensityText material2;
  DensityText density2;
};

extern const std::array<DensityEntry, 24> kMetalsFirst;
extern const std::array<DensityEntry, 22> kMetalsSecond;
extern const std::array<DensityEntry, 23> kMetalsThird;
extern const std::array<DensityEntry, 24> kNonMetalsFirst;
extern const std::array<DensityEntry, 24> kNonMetalsSecond;
extern const std::array<DensityEntry, 22> kNonMetalsThird;

}  // namespace lh::metric_threads
