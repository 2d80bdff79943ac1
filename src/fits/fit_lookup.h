// The lookup behind the fit hotspots of the preferred-fits window: the row of a size in one
// fit's table. The window's hotspot handlers (Form3::lookUpFit) write what it finds.
#pragma once

#include <optional>

#include "fits/fits_data.h"

namespace lh::fits {

// The row of the step that holds the size (steps tried in ascending order, each
// bound(k-1) < x <= bound(k)), or nullptr when no step holds it: zero, a negative size, a
// size above the last bound, or an unreadable one (nullopt, such as '1E309').
const FitRow* findFitRow(const FitTable& table, std::optional<double> size);

}  // namespace lh::fits
