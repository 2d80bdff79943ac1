// The geometric tolerance tables: their shapes, the form of their texts, a sample of cells and
// the step search over them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "main/geometric/geometric_tables_data.h"

namespace lh {
namespace {

struct NamedGradeTable {
  const char* name;
  const GeoGradeTable* table;
  std::span<const double> steps;
  std::size_t stepCount;
  double lastBound;
};

const NamedGradeTable kGradeTables[] = {
    {"straightness", &kStraightnessGrades, kGeoStepsA, 16, 10000},
    {"roundness", &kRoundnessGrades, kGeoStepsB, 13, 500},
    {"coaxiality", &kCoaxialityGrades, kGeoStepsC, 17, 10000},
    {"orientation", &kOrientationGrades, kGeoStepsA, 16, 10000},
};

struct NamedClassTable {
  const char* name;
  const GeoClassTable* table;
  std::size_t stepCounts[3];
  double lastBound;
};

const NamedClassTable kClassTables[] = {
    {"straightness", &kStraightnessClasses, {9, 8, 7}, 10000},
    {"symmetry", &kCoaxialityClasses, {1, 3, 4}, 3000},
    {"perpendicularity", &kOrientationClasses, {4, 4, 4}, 3000},
};

double valueOf(std::string_view text) { return *parsePlainDecimal(text); }

bool isPlainNumberText(std::string_view t) {
  if (t.empty() || t.front() == '.' || t.back() == '.') return false;
  int points = 0;
  for (char c : t) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return points <= 1;
}

// "0.25", "1.5", "1600": no point for whole numbers, no trailing zero after it.
bool isShortestForm(std::string_view t) {
  const auto point = t.find('.');
  if (point == std::string_view::npos) return true;
  return t.back() != '0';
}

std::size_t decimals(std::string_view t) {
  const auto point = t.find('.');
  return point == std::string_view::npos ? 0 : t.size() - point - 1;
}

void expectAscendingFromZero(std::span<const double> bounds, const std::string& what) {
  ASSERT_GE(bounds.size(), 2u) << what;
  EXPECT_EQ(bounds[0], 0.0) << what;
  for (std::size_t i = 1; i < bounds.size(); ++i) EXPECT_LT(bounds[i - 1], bounds[i]) << what << " bound " << i;
  for (double b : bounds) EXPECT_EQ(static_cast<double>(static_cast<float>(b)), b) << what << ": not exact in single";
}

TEST(GeometricTables, GradeTableShapes) {
  for (const auto& t : kGradeTables) {
    SCOPED_TRACE(t.name);
    expectAscendingFromZero(t.table->bounds, t.name);
    EXPECT_EQ(t.table->bounds.data(), t.steps.data());
    EXPECT_EQ(t.table->bounds.size(), t.stepCount + 1);
    EXPECT_EQ(t.table->rows.size(), t.stepCount);
    EXPECT_EQ(t.table->bounds.back(), t.lastBound);
  }
  const std::vector<double> stepsA(kGeoStepsA.begin(), kGeoStepsA.end());
  EXPECT_EQ(stepsA, (std::vector<double>{0, 10, 16, 25, 40, 63, 100, 160, 250, 400, 630, 1000, 1600, 2500, 4000,
                                         6300, 10000}));
  const std::vector<double> stepsB(kGeoStepsB.begin(), kGeoStepsB.end());
  EXPECT_EQ(stepsB, (std::vector<double>{0, 3, 6, 10, 18, 30, 50, 80, 120, 180, 250, 315, 400, 500}));
  const std::vector<double> stepsC(kGeoStepsC.begin(), kGeoStepsC.end());
  EXPECT_EQ(stepsC, (std::vector<double>{0, 1, 3, 6, 10, 18, 30, 50, 120, 250, 500, 800, 1250, 2000, 3150, 5000,
                                         8000, 10000}));
}

TEST(GeometricTables, ClassTableShapes) {
  for (const auto& t : kClassTables) {
    for (std::size_t c = 0; c < 3; ++c) {
      const auto& steps = t.table->classes[c];
      const std::string what = std::string(t.name) + " class " + "HKL"[c];
      expectAscendingFromZero(steps.bounds, what);
      EXPECT_EQ(steps.values.size(), t.stepCounts[c]) << what;
      EXPECT_EQ(steps.bounds.size(), steps.values.size() + 1) << what;
      EXPECT_EQ(steps.bounds.back(), t.lastBound) << what;
    }
  }
}

// The tolerance grows with the grade along a row and never shrinks as the size grows.
TEST(GeometricTables, GradeValuesGrowWithGradeAndSize) {
  for (const auto& t : kGradeTables) {
    SCOPED_TRACE(t.name);
    const auto& rows = t.table->rows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t g = 0; g < 12; ++g) {
        ASSERT_TRUE(isPlainNumberText(rows[r][g])) << "row " << r << " grade " << g + 1 << ": " << rows[r][g];
        if (g > 0) {
          EXPECT_LT(valueOf(rows[r][g - 1]), valueOf(rows[r][g])) << "row " << r << " grade " << g + 1;
        }
        if (r > 0) {
          EXPECT_LE(valueOf(rows[r - 1][g]), valueOf(rows[r][g])) << "row " << r << " grade " << g + 1;
        }
      }
    }
  }
}

// Class K lies between H and L at every size a group's three classes all cover.
TEST(GeometricTables, ClassValuesOrderHKL) {
  for (const auto& t : kClassTables) {
    SCOPED_TRACE(t.name);
    for (const auto& steps : t.table->classes) {
      for (std::size_t i = 0; i < steps.values.size(); ++i) {
        ASSERT_TRUE(isPlainNumberText(steps.values[i])) << steps.values[i];
        EXPECT_TRUE(isShortestForm(steps.values[i])) << steps.values[i];
        if (i > 0) {
          EXPECT_LE(valueOf(steps.values[i - 1]), valueOf(steps.values[i]));
        }
      }
    }
    for (float size = 0.5f; size <= static_cast<float>(t.lastBound); size += 0.5f) {
      const auto h = geoClassValue(t.table->classes[0], size);
      const auto k = geoClassValue(t.table->classes[1], size);
      const auto l = geoClassValue(t.table->classes[2], size);
      ASSERT_TRUE(h && k && l) << size;
      EXPECT_LE(valueOf(*h), valueOf(*k)) << size;
      EXPECT_LE(valueOf(*k), valueOf(*l)) << size;
    }
  }
}

// The written forms: shortest decimal everywhere, but for two cells of straightness grade 4 and
// the fixed decimals of roundness grades 1 to 3.
TEST(GeometricTables, ValueTextForms) {
  for (const auto* table : {&kStraightnessGrades, &kCoaxialityGrades, &kOrientationGrades}) {
    for (std::size_t r = 0; r < table->rows.size(); ++r) {
      for (std::size_t g = 0; g < 12; ++g) {
        const auto text = table->rows[r][g];
        const bool twoExceptions = table == &kStraightnessGrades && g == 3 && (r == 11 || r == 12);
        EXPECT_EQ(isShortestForm(text), !twoExceptions) << "row " << r << " grade " << g + 1 << ": " << text;
      }
    }
  }
  EXPECT_EQ(kStraightnessGrades.rows[11][3], "15.0");
  EXPECT_EQ(kStraightnessGrades.rows[12][3], "20.0");

  const auto& roundness = kRoundnessGrades;
  for (std::size_t r = 0; r < roundness.rows.size(); ++r) {
    const double upper = roundness.bounds[r + 1];
    EXPECT_EQ(decimals(roundness.rows[r][0]), 2u) << "row " << r;
    EXPECT_EQ(decimals(roundness.rows[r][1]), 2u) << "row " << r;
    EXPECT_EQ(decimals(roundness.rows[r][2]), upper <= 120 ? 2u : 0u) << "row " << r;
    for (std::size_t g = 3; g < 12; ++g) {
      EXPECT_TRUE(isShortestForm(roundness.rows[r][g])) << "row " << r;
    }
  }
}

struct GradeCase {
  const GeoGradeTable* table;
  int grade;
  float size;
  const char* expected;  // nullptr: out of range
};

TEST(GeometricTables, GradeCells) {
  const GradeCase cases[] = {
      {&kStraightnessGrades, 7, 63, "12"},      {&kStraightnessGrades, 7, 63.5f, "15"},
      {&kStraightnessGrades, 7, 10000, "150"},  {&kStraightnessGrades, 7, 10001, nullptr},
      {&kStraightnessGrades, 4, 1000, "12"},    {&kStraightnessGrades, 4, 1001, "15.0"},
      {&kStraightnessGrades, 4, 1600, "15.0"},  {&kStraightnessGrades, 4, 1601, "20.0"},
      {&kStraightnessGrades, 4, 2501, "25"},    {&kStraightnessGrades, 1, 0.001f, "0.2"},
      {&kStraightnessGrades, 12, 6301, "2000"}, {&kStraightnessGrades, 1, 0, nullptr},
      {&kStraightnessGrades, 1, -5, nullptr},   {&kRoundnessGrades, 1, 3, "0.20"},
      {&kRoundnessGrades, 1, 100, "0.60"},      {&kRoundnessGrades, 3, 120, "1.50"},
      {&kRoundnessGrades, 3, 121, "2"},         {&kRoundnessGrades, 12, 500, "155"},
      {&kRoundnessGrades, 12, 500.5f, nullptr}, {&kRoundnessGrades, 4, 180, "3.5"},
      {&kRoundnessGrades, 2, 181, "2.00"},      {&kCoaxialityGrades, 9, 1, "15"},
      {&kCoaxialityGrades, 9, 1.5f, "20"},      {&kCoaxialityGrades, 9, 0.5f, "15"},
      {&kCoaxialityGrades, 12, 10000, "4000"},  {&kCoaxialityGrades, 1, 3150, "6"},
      {&kCoaxialityGrades, 1, 3151, "8"},       {&kCoaxialityGrades, 12, 10000.001f, nullptr},
      {&kOrientationGrades, 1, 10, "0.4"},      {&kOrientationGrades, 4, 11, "4"},
      {&kOrientationGrades, 12, 10000, "4000"}, {&kOrientationGrades, 7, 400, "80"},
  };
  for (const auto& c : cases) {
    const auto value = geoGradeValue(*c.table, c.grade, c.size);
    if (c.expected == nullptr) {
      EXPECT_FALSE(value) << "grade " << c.grade << " size " << c.size << " gave " << value.value_or("");
    } else {
      EXPECT_EQ(value.value_or("(out of range)"), c.expected) << "grade " << c.grade << " size " << c.size;
    }
  }
  // Grades outside 1..12 and unreadable sizes have no value.
  EXPECT_FALSE(geoGradeValue(kStraightnessGrades, 0, 50.0f));
  EXPECT_FALSE(geoGradeValue(kStraightnessGrades, 13, 50.0f));
  EXPECT_FALSE(geoGradeValue(kStraightnessGrades, 7, std::nullopt));
  EXPECT_FALSE(geoGradeValue(kStraightnessGrades, 7, std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(geoGradeValue(kStraightnessGrades, 7, std::numeric_limits<float>::infinity()));
}

struct ClassCase {
  const GeoClassTable* table;
  int cls;  // 0 H, 1 K, 2 L
  float size;
  const char* expected;
};

TEST(GeometricTables, ClassCells) {
  const ClassCase cases[] = {
      {&kStraightnessClasses, 2, 1001, "1600"},   {&kStraightnessClasses, 2, 2000, "1600"},
      {&kStraightnessClasses, 2, 6300, "1600"},   {&kStraightnessClasses, 2, 6301, "2000"},
      {&kStraightnessClasses, 0, 3500, "400"},    {&kStraightnessClasses, 0, 4500, "500"},
      {&kStraightnessClasses, 0, 10, "20"},       {&kStraightnessClasses, 1, 10, "50"},
      {&kStraightnessClasses, 2, 10, "100"},      {&kStraightnessClasses, 0, 10000, "600"},
      {&kStraightnessClasses, 2, 5000, "1600"},   {&kStraightnessClasses, 1, 10001, nullptr},
      {&kCoaxialityClasses, 0, 0.01f, "500"},     {&kCoaxialityClasses, 0, 3000, "500"},
      {&kCoaxialityClasses, 0, 3001, nullptr},    {&kCoaxialityClasses, 1, 100, "600"},
      {&kCoaxialityClasses, 1, 300, "600"},       {&kCoaxialityClasses, 2, 3500, nullptr},
      {&kCoaxialityClasses, 2, 100.5f, "1000"},   {&kOrientationClasses, 1, 250, "600"},
      {&kOrientationClasses, 0, 3001, nullptr},   {&kOrientationClasses, 2, 0, nullptr},
      {&kOrientationClasses, 0, 100, "200"},      {&kOrientationClasses, 2, 3000, "2000"},
  };
  for (const auto& c : cases) {
    const auto value = geoClassValue(c.table->classes[static_cast<std::size_t>(c.cls)], c.size);
    if (c.expected == nullptr) {
      EXPECT_FALSE(value) << "class " << c.cls << " size " << c.size;
    } else {
      EXPECT_EQ(value.value_or("(out of range)"), c.expected) << "class " << c.cls << " size " << c.size;
    }
  }
}

TEST(GeometricTables, GradeList) {
  ASSERT_EQ(std::size(kGeometricGrades), 16u);
  EXPECT_EQ(kGeometricGrades[0], " 1级");
  EXPECT_EQ(kGeometricGrades[8], " 9级");
  EXPECT_EQ(kGeometricGrades[9], "10级");
  EXPECT_EQ(kGeometricGrades[11], "12级");
  EXPECT_EQ(kGeometricGrades[kGeoSeparatorPosition], "----");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kGeometricGrades[kGeoFirstClassPosition + i], kGeoClassEntries[i]);
}

TEST(GeometricTables, TypedGradeForms) {
  struct Case {
    std::string_view typed;
    int position;
  };
  const Case cases[] = {
      {"1", 0},   {"01", 0},  {" 1", 0},  {"5", 4},   {"07", 6},   {" 7", 6},   {"7", 6},  {"09", 8},
      {" 9", 8},  {"10", 9},  {" 10", 9}, {"11", 10}, {" 12", 11}, {"12", 11},  {"H", 13}, {"h", 13},
      {"K", 14},  {"k", 14},  {"L", 15},  {"l", 15},  {" 7级", -1}, {" H级", -1}, {"7级", -1}, {"H级", -1},
      {" H", -1}, {" h", -1}, {"010", -1}, {"0", -1}, {"13", -1},  {"----", -1}, {"", -1},  {" ", -1},
      {"  ", -1}, {"7 ", -1}, {"１", -1}, {"012", -1}, {"+7", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(geoGradePositionOfTyped(c.typed), c.position) << '"' << c.typed << '"';
  // Every form leads to an entry with values: a grade or a class, never the separator.
  for (const auto& form : kGeoGradeForms) {
    EXPECT_NE(form.position, kGeoSeparatorPosition);
    EXPECT_GE(form.position, 0);
    EXPECT_LT(form.position, 16);
  }
  EXPECT_EQ(kGeoGradeForms.size(), 9u * 3 + 3 * 2 + 3 * 2);
}

}  // namespace
}  // namespace lh
