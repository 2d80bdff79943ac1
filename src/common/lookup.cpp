#include "common/lookup.h"

#include "common/numbers.h"
#include "common/text.h"

namespace lh {
namespace {

template <class T>
int findStepIn(std::span<const double> bounds, T x, StepOptions options) {
  const std::size_t n = bounds.size();
  if (n < 2) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const T lo = static_cast<T>(bounds[k - 1]);
    const T hi = static_cast<T>(bounds[k]);
    const bool aboveLow = (k == 1 && options.closedFirst) ? x >= lo : x > lo;
    const bool belowHigh = (k == n - 1 && options.openLast) ? true : x <= hi;
    if (aboveLow && belowHigh) return static_cast<int>(k);
  }
  return 0;
}

}  // namespace

int findStep(std::span<const double> bounds, double x, StepOptions options) { return findStepIn(bounds, x, options); }
int findStep(std::span<const double> bounds, float x, StepOptions options) { return findStepIn(bounds, x, options); }
int findStep(std::span<const double> bounds, std::optional<double> x, StepOptions options) {
  return x ? findStepIn(bounds, *x, options) : 0;
}
int findStep(std::span<const double> bounds, std::optional<float> x, StepOptions options) {
  return x ? findStepIn(bounds, *x, options) : 0;
}

int indexByDisplayKey(std::span<const std::string_view> keys, std::string_view text) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == text) return static_cast<int>(i);
  }
  return -1;
}

bool isBlankInput(std::string_view text, std::span<const std::string_view> blankSet) {
  for (auto member : blankSet) {
    if (member == text) return true;
  }
  return false;
}

bool isBlankInput(std::string_view text, std::initializer_list<std::string_view> blankSet) {
  return isBlankInput(text, std::span<const std::string_view>(blankSet.begin(), blankSet.size()));
}

std::string cutByMagnitude(std::string_view text, std::span<const MagnitudeBand> bands) {
  const auto value = leadingNumber(text);
  if (!value) return std::string(text);
  for (const auto& band : bands) {
    if (*value < band.below) return leftChars(text, band.chars);
  }
  return std::string(text);
}

}  // namespace lh
