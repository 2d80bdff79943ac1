// Geometric tolerance values (GB/T 1184) in micrometres, kept as the very texts the main
// window shows: the grade tables by characteristic group and the tables of the general
// classes H, K and L.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace lh {

// One size step of a grade table: the value texts of grades 1 to 12.
using GeoGradeRow = std::array<std::string_view, 12>;

// A grade table: ascending size bounds in mm (the first is 0; step k is bounds[k-1] < size <=
// bounds[k]) and one row per step.
struct GeoGradeTable {
  std::span<const double> bounds;
  std::span<const GeoGradeRow> rows;
};

// One general class of a group: its own size bounds and one value text per step.
struct GeoClassSteps {
  std::span<const double> bounds;
  std::span<const std::string_view> values;
};

// The general classes H, K and L of a group (index 0, 1, 2).
struct GeoClassTable {
  std::array<GeoClassSteps, 3> classes;
};

// Size steps of the grade tables.
extern const std::span<const double> kGeoStepsA;  // 16 steps up to 10000 mm
extern const std::span<const double> kGeoStepsB;  // 13 steps up to 500 mm
extern const std::span<const double> kGeoStepsC;  // 17 steps up to 10000 mm

// Grade tables: straightness and flatness (Op1), roundness and cylindricity (Op2), coaxiality,
// symmetry and run-out (Op3 and Op4), parallelism, perpendicularity and angularity (Op5).
extern const GeoGradeTable kStraightnessGrades;
extern const GeoGradeTable kRoundnessGrades;
extern const GeoGradeTable kCoaxialityGrades;
extern const GeoGradeTable kOrientationGrades;

// General-class tables: straightness and flatness (Op1, up to 10000 mm), symmetry (Op3, up to
// 3000 mm), perpendicularity (Op5, up to 3000 mm).
extern const GeoClassTable kStraightnessClasses;
extern const GeoClassTable kCoaxialityClasses;
extern const GeoClassTable kOrientationClasses;

// The value text of grade 1..12 for the size, or nullopt when the size lies in no step (0 or
// below, above the last bound, or unreadable). The search runs in single precision.
std::optional<std::string_view> geoGradeValue(const GeoGradeTable& table, int grade, std::optional<float> size);

// The value text of a class's step that holds the size, or nullopt.
std::optional<std::string_view> geoClassValue(const GeoClassSteps& steps, std::optional<float> size);

// The grade list of Text3 in the geometric mode: grades 1 to 12 (positions 0 to 11), a
// separator "----" (12) and the general classes H, K, L (13 to 15).
inline constexpr std::string_view kGeometricGrades[] = {" 1级", " 2级", " 3级", " 4级", " 5级", " 6级",
                                                        " 7级", " 8级", " 9级", "10级", "11级", "12级",
                                                        "----", " H级", " K级", " L级"};
inline constexpr int kGeoSeparatorPosition = 12;
inline constexpr int kGeoFirstClassPosition = 13;

// The general-class entries, each compared exactly with Text3's text.
inline constexpr std::string_view kGeoClassEntries[] = {" H级", " K级", " L级"};

// Short forms a user may type for a grade or class, and the list position each selects.
struct GeoGradeForm {
  std::string_view typed;
  int position;
};
extern const std::span<const GeoGradeForm> kGeoGradeForms;

// The list position selected by a typed form, or -1 when the text is none of them.
int geoGradePositionOfTyped(std::string_view text);

}  // namespace lh
