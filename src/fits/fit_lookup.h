// The lookup behind the fit hotspots of the preferred-fits window: the deviations of one fit
// for a size, on a basis. The window's hotspot handler (Form3::lookUpFit) writes the answer.
#pragma once

#include <optional>
#include <string_view>

#include "fits/fits_data.h"

namespace lh::fits {

// The row of the step that holds the size (steps tried in ascending order, each
// bound(k-1) < x <= bound(k)), or nullptr when no step holds it: zero, a negative size, a
// size above the last bound, or an unreadable one (nullopt, such as '1E309').
const FitRow* findFitRow(const FitTable& table, std::optional<double> size);

// What a hotspot finds for the size text: the row, no such fit on this basis (H7/n6 on the
// shaft basis), or a size in no step.
struct FitAnswer {
  enum class Kind { Found, NotOnThisBasis, OutOfRange } kind;
  const FitRow* row = nullptr;
};
FitAnswer answerFit(const FitEntry& fit, bool holeBasis, std::string_view sizeText);

}  // namespace lh::fits
