// The data of the preferred-fits window: for each of its thirteen fit hotspots the
// description, the outline it shows and, per basis, the size steps with the four limit
// deviations of each step, kept as the very texts the window shows.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace lh::fits {

// The four texts one size step writes: hole zone upper and lower deviation, then shaft zone
// upper and lower deviation, in millimetres ("+0.025", "0", "---" where a zone has no value).
// Each text keeps its own number of decimals ("+0.01" and "+0.010" both occur).
struct FitRow {
  std::string_view holeUpper;
  std::string_view holeLower;
  std::string_view shaftUpper;
  std::string_view shaftLower;
};

// One fit on one basis: its name, the ascending step bounds (bound(k-1) < x <= bound(k))
// and one row per step.
struct FitTable {
  std::string_view fit;  // hole zone / shaft zone, such as "H7/g6"
  std::span<const double> bounds;
  std::span<const FitRow> rows;
};

// What one hotspot holds.
struct FitEntry {
  std::string_view hotspot;      // "Label1" .. "Label13"
  std::string_view shape;        // the outline shown for the fit, "g6" .. "h11"
  std::string_view description;  // written into the description box on either basis
  FitTable hole;                 // hole basis
  std::optional<FitTable> shaft;  // shaft basis; none for a fit offered on the hole basis only
};

inline constexpr int kFitCount = 13;

// The thirteen outlines in their order; the i-th belongs to the i-th hotspot.
inline constexpr std::array<std::string_view, kFitCount> kShapeNames = {
    "g6", "h6", "k6", "n6", "p6", "s6", "u6", "f7", "h7", "d9", "h9", "c11", "h11"};

// The 26 main size steps, 0 < x <= 3 up to 8000 < x <= 10000 mm.
extern const std::array<double, 27> kFitSizeSteps;
// The finer steps of the two press fits (H7/s6 and H7/u6): 48 on the hole basis, and 49 on
// the shaft basis, which also splits 30-50 at 40.
extern const std::array<double, 49> kPressFitHoleSteps;
extern const std::array<double, 50> kPressFitShaftSteps;

// The thirteen hotspots' data, in the order Label1 .. Label13.
std::span<const FitEntry> fitEntries();

}  // namespace lh::fits
