#include "main/geometric/geometric_tables_data.h"

#include "common/lookup.h"

namespace lh {
namespace {

constexpr double kStepsA[] = {0, 10, 16, 25, 40, 63, 100, 160, 250, 400, 630, 1000, 1600, 2500, 4000, 6300, 10000};
constexpr double kStepsB[] = {0, 3, 6, 10, 18, 30, 50, 80, 120, 180, 250, 315, 400, 500};
constexpr double kStepsC[] = {0,   1,   3,    6,    10,   18,   30,   50,   120,
                              250, 500, 800, 1250, 2000, 3150, 5000, 8000, 10000};

// Grade tables: one row per size step (the step in the comment), grades 1 to 12.

// Straightness and flatness, steps A.
constexpr GeoGradeRow kStraightnessRows[] = {
    {"0.2", "0.4", "0.8", "1.2", "2", "3", "5", "8", "12", "20", "30", "60"},  // (0, 10]
    {"0.25", "0.5", "1", "1.5", "2.5", "4", "6", "10", "15", "25", "40", "80"},  // (10, 16]
    {"0.3", "0.6", "1.2", "2", "3", "5", "8", "12", "20", "30", "50", "100"},  // (16, 25]
    {"0.4", "0.8", "1.5", "2.5", "4", "6", "10", "15", "25", "40", "60", "120"},  // (25, 40]
    {"0.5", "1", "2", "3", "5", "8", "12", "20", "30", "50", "80", "150"},  // (40, 63]
    {"0.6", "1.2", "2.5", "4", "6", "10", "15", "25", "40", "60", "100", "200"},  // (63, 100]
    {"0.8", "1.5", "3", "5", "8", "12", "20", "30", "50", "80", "120", "250"},  // (100, 160]
    {"1", "2", "4", "6", "10", "15", "25", "40", "60", "100", "150", "300"},  // (160, 250]
    {"1.2", "2.5", "5", "8", "12", "20", "30", "50", "80", "120", "200", "400"},  // (250, 400]
    {"1.5", "3", "6", "10", "15", "25", "40", "60", "100", "150", "250", "500"},  // (400, 630]
    {"2", "4", "8", "12", "20", "30", "50", "80", "120", "200", "300", "600"},  // (630, 1000]
    {"2.5", "5", "10", "15.0", "25", "40", "60", "100", "150", "250", "400", "800"},  // (1000, 1600]
    {"3", "6", "12", "20.0", "30", "50", "80", "120", "200", "300", "500", "1000"},  // (1600, 2500]
    {"4", "8", "15", "25", "40", "60", "100", "150", "250", "400", "600", "1200"},  // (2500, 4000]
    {"5", "10", "20", "30", "50", "80", "120", "200", "300", "500", "800", "1500"},  // (4000, 6300]
    {"6", "12", "25", "40", "60", "100", "150", "250", "400", "600", "1000", "2000"},  // (6300, 10000]
};

// Roundness and cylindricity, steps B.
constexpr GeoGradeRow kRoundnessRows[] = {
    {"0.20", "0.30", "0.50", "0.8", "1.2", "2", "3", "4", "6", "10", "14", "25"},  // (0, 3]
    {"0.20", "0.40", "0.60", "1", "1.5", "2.5", "4", "5", "8", "12", "18", "30"},  // (3, 6]
    {"0.25", "0.40", "0.60", "1", "1.5", "2.5", "4", "6", "9", "15", "22", "36"},  // (6, 10]
    {"0.25", "0.50", "0.80", "1.2", "2", "3", "5", "8", "11", "18", "27", "43"},  // (10, 18]
    {"0.30", "0.60", "1.00", "1.5", "2.5", "4", "6", "9", "13", "21", "33", "52"},  // (18, 30]
    {"0.40", "0.60", "1.00", "1.5", "2.5", "4", "7", "11", "16", "25", "39", "62"},  // (30, 50]
    {"0.50", "0.80", "1.20", "2", "3", "5", "8", "13", "19", "30", "46", "74"},  // (50, 80]
    {"0.60", "1.00", "1.50", "2.5", "4", "6", "10", "15", "22", "35", "54", "87"},  // (80, 120]
    {"1.00", "1.20", "2", "3.5", "5", "8", "12", "18", "25", "40", "63", "100"},  // (120, 180]
    {"1.20", "2.00", "3", "4.5", "7", "10", "14", "20", "29", "46", "72", "115"},  // (180, 250]
    {"1.60", "2.50", "4", "6", "8", "12", "16", "23", "32", "52", "81", "130"},  // (250, 315]
    {"2.00", "3.00", "5", "7", "9", "13", "18", "25", "36", "57", "89", "140"},  // (315, 400]
    {"2.50", "4.00", "6", "8", "10", "15", "20", "27", "40", "63", "97", "155"},  // (400, 500]
};

// Coaxiality, symmetry, circular and total run-out, steps C.
constexpr GeoGradeRow kCoaxialityRows[] = {
    {"0.4", "0.6", "1", "1.5", "2.5", "4", "6", "10", "15", "25", "40", "60"},  // (0, 1]
    {"0.4", "0.6", "1", "1.5", "2.5", "4", "6", "10", "20", "40", "60", "120"},  // (1, 3]
    {"0.5", "0.8", "1.2", "2", "3", "5", "8", "12", "25", "50", "80", "150"},  // (3, 6]
    {"0.6", "1", "1.5", "2.5", "4", "6", "10", "15", "30", "60", "100", "200"},  // (6, 10]
    {"0.8", "1.2", "2", "3", "5", "8", "12", "20", "40", "80", "120", "250"},  // (10, 18]
    {"1", "1.5", "2.5", "4", "6", "10", "15", "25", "50", "100", "150", "300"},  // (18, 30]
    {"1.2", "2", "3", "5", "8", "12", "20", "30", "60", "120", "200", "400"},  // (30, 50]
    {"1.5", "2.5", "4", "6", "10", "15", "25", "40", "80", "150", "250", "500"},  // (50, 120]
    {"2", "3", "5", "8", "12", "20", "30", "50", "100", "200", "300", "600"},  // (120, 250]
    {"2.5", "4", "6", "10", "15", "25", "40", "60", "120", "250", "400", "800"},  // (250, 500]
    {"3", "5", "8", "12", "20", "30", "50", "80", "150", "300", "500", "1000"},  // (500, 800]
    {"4", "6", "10", "15", "25", "40", "60", "100", "200", "400", "600", "1200"},  // (800, 1250]
    {"5", "8", "12", "20", "30", "50", "80", "120", "250", "500", "800", "1500"},  // (1250, 2000]
    {"6", "10", "15", "25", "40", "60", "100", "150", "300", "600", "1000", "2000"},  // (2000, 3150]
    {"8", "12", "20", "30", "50", "80", "120", "200", "400", "800", "1200", "2500"},  // (3150, 5000]
    {"10", "15", "25", "40", "60", "100", "150", "250", "500", "1000", "1500", "3000"},  // (5000, 8000]
    {"12", "20", "30", "50", "80", "120", "200", "300", "600", "1200", "2000", "4000"},  // (8000, 10000]
};

// Parallelism, perpendicularity and angularity, steps A.
constexpr GeoGradeRow kOrientationRows[] = {
    {"0.4", "0.8", "1.5", "3", "5", "8", "12", "20", "30", "50", "80", "120"},  // (0, 10]
    {"0.5", "1", "2", "4", "6", "10", "15", "25", "40", "60", "100", "150"},  // (10, 16]
    {"0.6", "1.2", "2.5", "5", "8", "12", "20", "30", "50", "80", "120", "200"},  // (16, 25]
    {"0.8", "1.5", "3", "6", "10", "15", "25", "40", "60", "100", "150", "250"},  // (25, 40]
    {"1", "2", "4", "8", "12", "20", "30", "50", "80", "120", "200", "300"},  // (40, 63]
    {"1.2", "2.5", "5", "10", "15", "25", "40", "60", "100", "150", "250", "400"},  // (63, 100]
    {"1.5", "3", "6", "12", "20", "30", "50", "80", "120", "200", "300", "500"},  // (100, 160]
    {"2", "4", "8", "15", "25", "40", "60", "100", "150", "250", "400", "600"},  // (160, 250]
    {"2.5", "5", "10", "20", "30", "50", "80", "120", "200", "300", "500", "800"},  // (250, 400]
    {"3", "6", "12", "25", "40", "60", "100", "150", "250", "400", "600", "1000"},  // (400, 630]
    {"4", "8", "15", "30", "50", "80", "120", "200", "300", "500", "800", "1200"},  // (630, 1000]
    {"5", "10", "20", "40", "60", "100", "150", "250", "400", "600", "1000", "1500"},  // (1000, 1600]
    {"6", "12", "25", "50", "80", "120", "200", "300", "500", "800", "1200", "2000"},  // (1600, 2500]
    {"8", "15", "30", "60", "100", "150", "250", "400", "600", "1000", "1500", "2500"},  // (2500, 4000]
    {"10", "20", "40", "80", "120", "200", "300", "500", "800", "1200", "2000", "3000"},  // (4000, 6300]
    {"12", "25", "50", "100", "150", "250", "400", "600", "1000", "1500", "2500", "4000"},  // (6300, 10000]
};

// General classes: each class its own bounds and one value per step. Adjacent steps may
// hold equal values.

// Straightness and flatness, up to 10000 mm.
constexpr double kStraightnessH[] = {0, 10, 30, 100, 300, 1000, 3000, 4000, 6300, 10000};
constexpr std::string_view kStraightnessHValues[] = {"20", "50", "100", "200", "300", "400", "400", "500", "600"};
constexpr double kStraightnessK[] = {0, 10, 30, 100, 300, 1000, 3000, 6300, 10000};
constexpr std::string_view kStraightnessKValues[] = {"50", "100", "200", "400", "600", "800", "800", "1000"};
constexpr double kStraightnessL[] = {0, 10, 30, 100, 300, 1000, 6300, 10000};
constexpr std::string_view kStraightnessLValues[] = {"100", "200", "400", "800", "1200", "1600", "2000"};

// Symmetry, up to 3000 mm.
constexpr double kSymmetryH[] = {0, 3000};
constexpr std::string_view kSymmetryHValues[] = {"500"};
constexpr double kSymmetryK[] = {0, 300, 1000, 3000};
constexpr std::string_view kSymmetryKValues[] = {"600", "800", "1000"};
constexpr double kSymmetryL[] = {0, 100, 300, 1000, 3000};
constexpr std::string_view kSymmetryLValues[] = {"600", "1000", "1500", "2000"};

// Perpendicularity, up to 3000 mm.
constexpr double kPerpendicularityH[] = {0, 100, 300, 1000, 3000};
constexpr std::string_view kPerpendicularityHValues[] = {"200", "300", "400", "500"};
constexpr double kPerpendicularityK[] = {0, 100, 300, 1000, 3000};
constexpr std::string_view kPerpendicularityKValues[] = {"400", "600", "800", "1000"};
constexpr double kPerpendicularityL[] = {0, 100, 300, 1000, 3000};
constexpr std::string_view kPerpendicularityLValues[] = {"600", "1000", "1500", "2000"};

// Typed short forms of the grades and classes, tried in this order.
constexpr GeoGradeForm kGradeForms[] = {
    {"01", 0}, {" 1", 0},  {"1", 0},  {"02", 1}, {" 2", 1},  {"2", 1},  {"03", 2}, {" 3", 2},  {"3", 2},
    {"04", 3}, {" 4", 3},  {"4", 3},  {"05", 4}, {" 5", 4},  {"5", 4},  {"06", 5}, {" 6", 5},  {"6", 5},
    {"07", 6}, {" 7", 6},  {"7", 6},  {"08", 7}, {" 8", 7},  {"8", 7},  {"09", 8}, {" 9", 8},  {"9", 8},
    {" 10", 9}, {"10", 9}, {" 11", 10}, {"11", 10}, {" 12", 11}, {"12", 11},
    {"H", 13}, {"h", 13}, {"K", 14}, {"k", 14}, {"L", 15}, {"l", 15},
};

}  // namespace

const std::span<const double> kGeoStepsA{kStepsA};
const std::span<const double> kGeoStepsB{kStepsB};
const std::span<const double> kGeoStepsC{kStepsC};

const GeoGradeTable kStraightnessGrades{kStepsA, kStraightnessRows};
const GeoGradeTable kRoundnessGrades{kStepsB, kRoundnessRows};
const GeoGradeTable kCoaxialityGrades{kStepsC, kCoaxialityRows};
const GeoGradeTable kOrientationGrades{kStepsA, kOrientationRows};

const GeoClassTable kStraightnessClasses{{{
    {kStraightnessH, kStraightnessHValues},
    {kStraightnessK, kStraightnessKValues},
    {kStraightnessL, kStraightnessLValues},
}}};
const GeoClassTable kCoaxialityClasses{{{
    {kSymmetryH, kSymmetryHValues},
    {kSymmetryK, kSymmetryKValues},
    {kSymmetryL, kSymmetryLValues},
}}};
const GeoClassTable kOrientationClasses{{{
    {kPerpendicularityH, kPerpendicularityHValues},
    {kPerpendicularityK, kPerpendicularityKValues},
    {kPerpendicularityL, kPerpendicularityLValues},
}}};

const std::span<const GeoGradeForm> kGeoGradeForms{kGradeForms};

std::optional<std::string_view> geoGradeValue(const GeoGradeTable& table, int grade, std::optional<float> size) {
  if (grade < 1 || grade > 12) return std::nullopt;
  const int step = findStep(table.bounds, size);
  if (step < 1 || static_cast<std::size_t>(step) > table.rows.size()) return std::nullopt;
  return table.rows[static_cast<std::size_t>(step - 1)][static_cast<std::size_t>(grade - 1)];
}

std::optional<std::string_view> geoClassValue(const GeoClassSteps& steps, std::optional<float> size) {
  const int step = findStep(steps.bounds, size);
  if (step < 1 || static_cast<std::size_t>(step) > steps.values.size()) return std::nullopt;
  return steps.values[static_cast<std::size_t>(step - 1)];
}

int geoGradePositionOfTyped(std::string_view text) {
  const auto* form = lookupByDisplayKey(kGradeForms, text, [](const GeoGradeForm& f) { return f.typed; });
  return form != nullptr ? form->position : -1;
}

}  // namespace lh
