// The two limit tables: shape, every listed cell, the zero-cell rules, the cross-table
// equalities, agreement with the ISO 286 data files, and the staged fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "main/form1.h"
#include "main/standard/limit_tables.h"

namespace lh {
namespace {

// --- the ISO 286 data files ------------------------------------------------------------------

using CsvRow = std::map<std::string, std::string>;

std::vector<CsvRow> readCsv(const std::string& name) {
  std::ifstream in(std::string(LH_REFERENCE_DIR) + "/" + name);
  EXPECT_TRUE(in.good()) << "cannot read " << name;
  std::vector<CsvRow> rows;
  std::string line;
  std::vector<std::string> header;
  auto split = [](const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string field;
    while (std::getline(ss, field, ',')) out.push_back(field);
    return out;
  };
  if (std::getline(in, line)) header = split(line);
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const auto fields = split(line);
    CsvRow row;
    for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
    rows.push_back(row);
  }
  return rows;
}

double csvNumber(const std::string& text) {
  double v = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_TRUE(res.ec == std::errc() && res.ptr == text.data() + text.size()) << "bad number " << text;
  return v;
}

// The size step (1..41) of a CSV row by its bounds; 0 if the bounds name no step.
int csvStep(const CsvRow& row) {
  const double over = csvNumber(row.at("step_over_mm"));
  const double upto = csvNumber(row.at("step_upto_mm"));
  const auto bounds = sizeStepBounds();
  for (int k = 1; k <= LimitTables::kSteps; ++k) {
    if (bounds[k - 1] == over && bounds[k] == upto) return k;
  }
  return 0;
}

LimitTables fullTables() {
  LimitTables t;
  t.fillTolerances();
  for (int stage = 1; stage <= LimitTables::kStages; ++stage) t.fillDeviationStage(stage);
  return t;
}

int letterPosition(std::string_view entry) {
  const auto* it = std::find(std::begin(kDeviationLetters), std::end(kDeviationLetters), entry);
  return it == std::end(kDeviationLetters) ? -1 : static_cast<int>(it - std::begin(kDeviationLetters));
}

// The row of a list entry and grade, with a check that the entry exists.
int rowOf(std::string_view entry, int grade) {
  const int pos = letterPosition(entry);
  EXPECT_GE(pos, 0) << "no entry '" << entry << "'";
  return deviationRow(pos, grade);
}

// --- size steps ------------------------------------------------------------------------------

TEST(SizeSteps, FiftyOneAscendingStepsFromZeroTo10000) {
  const auto bounds = sizeStepBounds();
  ASSERT_EQ(bounds.size(), 52u);
  EXPECT_EQ(bounds.front(), 0);
  EXPECT_EQ(bounds[41], 3150);
  EXPECT_EQ(bounds.back(), 10000);
  EXPECT_TRUE(std::is_sorted(bounds.begin(), bounds.end()));
  EXPECT_EQ(std::adjacent_find(bounds.begin(), bounds.end()), bounds.end());
}

TEST(SizeSteps, StepsUpTo3150AreThoseOfTheDataFiles) {
  std::set<int> steps;
  for (const auto& row : readCsv("iso286-standard-tolerances.csv")) {
    const int step = csvStep(row);
    EXPECT_GE(step, 1) << row.at("step_over_mm") << "-" << row.at("step_upto_mm");
    steps.insert(step);
  }
  EXPECT_EQ(steps.size(), 41u);
  EXPECT_EQ(*steps.rbegin(), 41);
}

TEST(SizeSteps, LowerBoundExclusiveUpperInclusive) {
  struct Case {
    std::optional<float> size;
    int step;
  };
  const Case cases[] = {
      {3.0f, 1},
      {3.5f, 2},
      {std::nextafter(3.0f, 4.0f), 2},
      {0.001f, 1},
      {25.0f, 7},
      {160.0f, 15},
      {std::nextafter(160.0f, 200.0f), 16},
      {700.0f, 28},
      {1000.0f, 31},
      {3150.0f, 41},
      {std::nextafter(3150.0f, 4000.0f), 42},
      {3200.0f, 42},
      {3600.0f, 43},
      {10000.0f, 51},
      {0.0f, kSizeOutOfRange},
      {-0.0f, kSizeOutOfRange},
      {-1.0f, kSizeOutOfRange},
      {std::nextafter(10000.0f, 20000.0f), kSizeOutOfRange},
      {10001.0f, kSizeOutOfRange},
      {std::nullopt, kSizeOutOfRange},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sizeStepOf(c.size), c.step) << (c.size ? std::to_string(*c.size) : "unreadable");
  }
}

// --- standard tolerances ---------------------------------------------------------------------

// Steps first..last share one line of standard tolerances IT1..IT16 (micrometres).
struct ToleranceLine {
  int first;
  int last;
  float it[16];
};
constexpr ToleranceLine kToleranceLines[] = {
    {1, 1, {0.8f, 1.2f, 2, 3, 4, 6, 10, 14, 25, 40, 60, 100, 140, 250, 400, 600}},
    {2, 2, {1, 1.5f, 2.5f, 4, 5, 8, 12, 18, 30, 48, 75, 120, 180, 300, 480, 750}},
    {3, 3, {1, 1.5f, 2.5f, 4, 6, 9, 15, 22, 36, 58, 90, 150, 220, 360, 580, 900}},
    {4, 5, {1.2f, 2, 3, 5, 8, 11, 18, 27, 43, 70, 110, 180, 270, 430, 700, 1100}},
    {6, 7, {1.5f, 2.5f, 4, 6, 9, 13, 21, 33, 52, 84, 130, 210, 330, 520, 840, 1300}},
    {8, 9, {1.5f, 2.5f, 4, 7, 11, 16, 25, 39, 62, 100, 160, 250, 390, 620, 1000, 1600}},
    {10, 11, {2, 3, 5, 8, 13, 19, 30, 46, 74, 120, 190, 300, 460, 740, 1200, 1900}},
    {12, 13, {2.5f, 4, 6, 10, 15, 22, 35, 54, 87, 140, 220, 350, 540, 870, 1400, 2200}},
    {14, 16, {3.5f, 5, 8, 12, 18, 25, 40, 63, 100, 160, 250, 400, 630, 1000, 1600, 2500}},
    {17, 19, {4.5f, 7, 10, 14, 20, 29, 46, 72, 115, 185, 290, 460, 720, 1150, 1850, 2900}},
    {20, 21, {6, 8, 12, 16, 23, 32, 52, 81, 130, 210, 320, 520, 810, 1300, 2100, 3200}},
    {22, 23, {7, 9, 13, 18, 25, 36, 57, 89, 140, 230, 360, 570, 890, 1400, 2300, 3600}},
    {24, 25, {8, 10, 15, 20, 27, 40, 63, 97, 155, 250, 400, 630, 970, 1550, 2500, 4000}},
    {26, 27, {9, 11, 16, 22, 32, 44, 70, 110, 175, 280, 440, 700, 1100, 1750, 2800, 4400}},
    {28, 29, {10, 13, 18, 25, 36, 50, 80, 125, 200, 320, 500, 800, 1250, 2000, 3200, 5000}},
    {30, 31, {11, 15, 21, 28, 40, 56, 90, 140, 230, 360, 560, 900, 1400, 2300, 3600, 5600}},
    {32, 33, {13, 18, 24, 33, 47, 66, 105, 165, 260, 420, 660, 1050, 1650, 2600, 4200, 6600}},
    {34, 35, {15, 21, 29, 39, 55, 78, 125, 195, 310, 500, 780, 1250, 1950, 3100, 5000, 7800}},
    {36, 37, {18, 25, 35, 46, 65, 92, 150, 230, 370, 600, 920, 1500, 2300, 3700, 6000, 9200}},
    {38, 39, {22, 30, 41, 55, 78, 110, 175, 280, 440, 700, 1100, 1750, 2800, 4400, 7000, 11000}},
    {40, 41, {26, 36, 50, 68, 96, 135, 210, 330, 540, 860, 1350, 2100, 3300, 5400, 8600, 13500}},
    {42, 43, {0, 0, 0, 0, 0, 165, 260, 410, 660, 1050, 1650, 2600, 4100, 6600, 10500, 16500}},
    {44, 45, {0, 0, 0, 0, 0, 200, 320, 500, 800, 1300, 2000, 3200, 5000, 8000, 13000, 20000}},
    {46, 47, {0, 0, 0, 0, 0, 250, 400, 620, 980, 1550, 2500, 4000, 6200, 9800, 15500, 25000}},
    {48, 49, {0, 0, 0, 0, 0, 310, 490, 760, 1200, 1950, 3100, 4900, 7600, 12000, 19500, 31000}},
    {50, 51, {0, 0, 0, 0, 0, 380, 600, 940, 1500, 2400, 3800, 6000, 9400, 15000, 24000, 38000}},
};

TEST(StandardTolerances, EveryCellAsListed) {
  const LimitTables t = fullTables();
  int cells = 0;
  for (const auto& line : kToleranceLines) {
    for (int step = line.first; step <= line.last; ++step) {
      for (int grade = 1; grade <= 16; ++grade) {
        EXPECT_EQ(t.tolerance(grade, step), line.it[grade - 1]) << "IT" << grade << " step " << step;
        ++cells;
      }
    }
  }
  EXPECT_EQ(cells, LimitTables::kToleranceCells);
}

TEST(StandardTolerances, AgreeWithTheDataFileUpTo3150) {
  const LimitTables t = fullTables();
  int compared = 0;
  for (const auto& row : readCsv("iso286-standard-tolerances.csv")) {
    const int grade = std::stoi(row.at("grade"));
    if (grade > 16) continue;
    const int step = csvStep(row);
    EXPECT_EQ(t.tolerance(grade, step), static_cast<float>(csvNumber(row.at("value_um"))))
        << "IT" << grade << " step " << step;
    ++compared;
  }
  EXPECT_EQ(compared, 16 * 41);
}

TEST(StandardTolerances, ZeroOnlyForGrades1To5Above3150AndNeverShrinking) {
  const LimitTables t = fullTables();
  for (int grade = 1; grade <= 16; ++grade) {
    for (int step = 1; step <= 51; ++step) {
      const float it = t.tolerance(grade, step);
      if (grade <= 5 && step >= 42) {
        EXPECT_EQ(it, 0) << "IT" << grade << " step " << step;
      } else {
        EXPECT_GT(it, 0) << "IT" << grade << " step " << step;
      }
      if (step > 1 && !(grade <= 5 && step == 42)) {
        EXPECT_GE(it, t.tolerance(grade, step - 1)) << "IT" << grade << " step " << step;
      }
    }
  }
}

TEST(StandardTolerances, NamedCells) {
  const LimitTables t = fullTables();
  auto at = [&](int grade, float size) { return t.tolerance(grade, sizeStepOf(size)); };
  EXPECT_EQ(at(7, 25), 21);
  EXPECT_EQ(at(11, 160), 250);
  EXPECT_EQ(at(13, 700), 1250);
  EXPECT_EQ(at(16, 3600), 16500);
  EXPECT_EQ(at(16, 3200), 16500);
  EXPECT_EQ(at(5, 3200), 0);
  EXPECT_EQ(at(6, 3200), 165);
  EXPECT_EQ(at(1, 2), 0.8f);
  EXPECT_EQ(at(2, 12), 2);
  EXPECT_EQ(t.tolerance(0, 1), 0);   // outside the table
  EXPECT_EQ(t.tolerance(17, 1), 0);
  EXPECT_EQ(t.tolerance(1, 52), 0);
}

// --- fundamental deviations ------------------------------------------------------------------

TEST(DeviationRows, EveryRowIsReachedByItsLetterAndGrades) {
  std::set<int> rows;
  for (int letter = 0; letter < letter::kCount; ++letter) {
    for (int grade = 1; grade <= 16; ++grade) {
      const int row = deviationRow(letter, grade);
      if (row != 0) rows.insert(row);
    }
  }
  EXPECT_EQ(rows.size(), 92u);
  EXPECT_EQ(*rows.begin(), 1);
  EXPECT_EQ(*rows.rbegin(), 92);
}

TEST(DeviationRows, RowByLetterAndGrade) {
  struct Case {
    std::string_view entry;
    int grade;
    int row;
  };
  const Case cases[] = {
      {" a", 11, 1},  {" h", 1, 11},  {"js", 7, 12},  {" j", 4, 0},   {" j", 5, 13},  {" j", 6, 13},
      {" j", 7, 14},  {" j", 8, 0},   {" k", 3, 16},  {" k", 4, 15},  {" k", 7, 15},  {" k", 8, 16},
      {" k", 0, 16},  {" m", 1, 17},  {"zc", 16, 30}, {" A", 1, 31},  {" H", 16, 41}, {"JS", 1, 42},
      {" J", 5, 0},   {" J", 6, 43},  {" J", 8, 45},  {" J", 9, 0},   {" K", 5, 0},   {" K", 6, 46},
      {" K", 8, 48},  {" K", 9, 0},   {" M", 5, 0},   {" M", 6, 49},  {" M", 8, 51},  {" M", 9, 52},
      {" M", 16, 52}, {" N", 6, 53},  {" N", 16, 56}, {" P", 5, 0},   {" P", 6, 57},  {" P", 7, 58},
      {" P", 8, 59},  {" P", 16, 59}, {" R", 6, 60},  {" S", 6, 63},  {" T", 6, 66},  {" U", 8, 71},
      {" V", 6, 72},  {" X", 6, 75},  {" Y", 6, 78},  {" Z", 6, 81},  {"ZA", 6, 84},  {"ZB", 6, 87},
      {"ZC", 6, 90},  {"ZC", 9, 92},  {" J", 0, 0},   {" P", 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rowOf(c.entry, c.grade), c.row) << "'" << c.entry << "' grade " << c.grade;
  EXPECT_EQ(deviationRow(-1, 7), 0);
  EXPECT_EQ(deviationRow(56, 7), 0);
}

// Rows a (1), k 4-7 (15), M6 (49), M7 (50), M8 (51), M 9-16 (52), S6 (63), S7 (64), S 8-16 (65)
// over all 51 steps.
struct TellingLine {
  int step;
  int values[9];
};
constexpr int kTellingRows[9] = {1, 15, 49, 50, 51, 52, 63, 64, 65};
constexpr TellingLine kTellingLines[] = {
    {1, {-270, 0, -2, -2, -2, -2, -14, -14, -14}},
    {2, {-270, 1, -1, 0, 2, -4, -16, -15, -19}},
    {3, {-280, 1, -3, 0, 1, -6, -20, -17, -23}},
    {4, {-290, 1, -4, 0, 2, -7, -25, -21, -28}},
    {5, {-290, 1, -4, 0, 2, -7, -25, -21, -28}},
    {6, {-300, 2, -4, 0, 4, -8, -31, -27, -35}},
    {7, {-300, 2, -4, 0, 4, -8, -31, -27, -35}},
    {8, {-310, 2, -4, 0, 5, -9, -38, -34, -43}},
    {9, {-320, 2, -4, 0, 5, -9, -38, -34, -43}},
    {10, {-340, 2, -5, 0, 5, -11, -47, -42, -53}},
    {11, {-360, 2, -5, 0, 5, -11, -53, -48, -59}},
    {12, {-380, 3, -6, 0, 6, -13, -64, -58, -71}},
    {13, {-410, 3, -6, 0, 6, -13, -72, -66, -79}},
    {14, {-460, 3, -8, 0, 8, -15, -85, -77, -92}},
    {15, {-520, 3, -8, 0, 8, -15, -93, -85, -100}},
    {16, {-580, 3, -8, 0, 8, -15, -101, -93, -108}},
    {17, {-660, 4, -8, 0, 9, -17, -113, -105, -122}},
    {18, {-740, 4, -8, 0, 9, -17, -121, -113, -130}},
    {19, {-820, 4, -8, 0, 9, -17, -131, -123, -140}},
    {20, {-920, 4, -9, 0, 9, -20, -149, -138, -158}},
    {21, {-1050, 4, -9, 0, 9, -20, -161, -150, -170}},
    {22, {-1200, 4, -10, 0, 11, -21, -179, -169, -190}},
    {23, {-1350, 4, -10, 0, 11, -21, -197, -187, -208}},
    {24, {-1500, 5, -10, 0, 11, -23, -219, -209, -232}},
    {25, {-1650, 5, -10, 0, 11, -23, -239, -229, -252}},
    {26, {0, 0, -26, -26, -26, -26, -280, -280, -280}},
    {27, {0, 0, -26, -26, -26, -26, -310, -310, -310}},
    {28, {0, 0, -30, -30, -30, -30, -340, -340, -340}},
    {29, {0, 0, -30, -30, -30, -30, -380, -380, -380}},
    {30, {0, 0, -34, -34, -34, -34, -430, -430, -430}},
    {31, {0, 0, -34, -34, -34, -34, -470, -470, -470}},
    {32, {0, 0, -40, -40, -40, -40, -520, -520, -520}},
    {33, {0, 0, -40, -40, -40, -40, -580, -580, -580}},
    {34, {0, 0, -48, -48, -48, -48, -640, -640, -640}},
    {35, {0, 0, -48, -48, -48, -48, -720, -720, -720}},
    {36, {0, 0, -58, -58, -58, -58, -820, -820, -820}},
    {37, {0, 0, -58, -58, -58, -58, -920, -920, -920}},
    {38, {0, 0, -68, -68, -68, -68, -1000, -1000, -1000}},
    {39, {0, 0, -68, -68, -68, -68, -1100, -1100, -1100}},
    {40, {0, 0, -76, -76, -76, -76, -1250, -1250, -1250}},
    {41, {0, 0, -76, -76, -76, -76, -1400, -1400, -1400}},
    {42, {0, 0, 0, 0, 0, 0, -1600, -1600, -1600}},
    {43, {0, 0, 0, 0, 0, 0, -1750, -1750, -1750}},
    {44, {0, 0, 0, 0, 0, 0, -2000, -2000, -2000}},
    {45, {0, 0, 0, 0, 0, 0, -2200, -2200, -2200}},
    {46, {0, 0, 0, 0, 0, 0, -2500, -2500, -2500}},
    {47, {0, 0, 0, 0, 0, 0, -2800, -2800, -2800}},
    {48, {0, 0, 0, 0, 0, 0, -3200, -3200, -3200}},
    {49, {0, 0, 0, 0, 0, 0, -3500, -3500, -3500}},
    {50, {0, 0, 0, 0, 0, 0, -4000, -4000, -4000}},
    {51, {0, 0, 0, 0, 0, 0, -4400, -4400, -4400}},
};

TEST(FundamentalDeviations, TellingColumnsOverAllSteps) {
  const LimitTables t = fullTables();
  ASSERT_EQ(std::size(kTellingLines), 51u);
  for (const auto& line : kTellingLines) {
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(t.deviation(kTellingRows[i], line.step), line.values[i])
          << "row " << kTellingRows[i] << " step " << line.step;
    }
    for (int row : {11, 16, 41}) EXPECT_EQ(t.deviation(row, line.step), 0) << "row " << row;
  }
}

// es of d, e, f and ei of p, r, s, t, u over 3150 mm.
struct AboveLine {
  int step;
  int values[8];
};
constexpr AboveLine kAbove3150[] = {
    {42, {-580, -320, -160, 290, 680, 1600, 2400, 3600}},
    {43, {-580, -320, -160, 290, 720, 1750, 2600, 4000}},
    {44, {-640, -350, -175, 360, 840, 2000, 3000, 4600}},
    {45, {-640, -350, -175, 360, 900, 2200, 3300, 5000}},
    {46, {-720, -380, -190, 440, 1050, 2500, 3700, 5600}},
    {47, {-720, -380, -190, 440, 1100, 2800, 4100, 6400}},
    {48, {-800, -420, -210, 540, 1300, 3200, 4700, 7200}},
    {49, {-800, -420, -210, 540, 1400, 3500, 5200, 8000}},
    {50, {-880, -460, -230, 680, 1650, 4000, 6000, 9000}},
    {51, {-880, -460, -230, 680, 1750, 4400, 6600, 10000}},
};

TEST(FundamentalDeviations, Above3150OnlyDEFPRSTUAndTheirHoles) {
  const LimitTables t = fullTables();
  const int shaftRows[8] = {5, 6, 8, 19, 20, 21, 22, 23};
  const std::vector<int> holeRows[8] = {{35}, {36}, {38}, {57, 58, 59}, {60, 61, 62},
                                        {63, 64, 65}, {66, 67, 68}, {69, 70, 71}};
  for (const auto& line : kAbove3150) {
    std::set<int> valued;
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(t.deviation(shaftRows[i], line.step), line.values[i]) << "row " << shaftRows[i] << " step " << line.step;
      valued.insert(shaftRows[i]);
      for (int hole : holeRows[i]) {
        EXPECT_EQ(t.deviation(hole, line.step), -line.values[i]) << "row " << hole << " step " << line.step;
        valued.insert(hole);
      }
    }
    for (int row = 1; row <= 92; ++row) {
      if (!valued.contains(row)) {
        EXPECT_EQ(t.deviation(row, line.step), 0) << "row " << row << " step " << line.step;
      }
    }
  }
}

// Where a row may hold a value: steps first..last; 0 elsewhere.
struct ValueRange {
  int firstRow;
  int lastRow;
  int firstStep;  // 0: the row holds 0 throughout
  int lastStep;
};
constexpr ValueRange kValueRanges[] = {
    {1, 3, 1, 25},    // a, b, c: up to 500 mm
    {4, 4, 1, 3},     // cd: up to 10 mm
    {5, 6, 1, 51},    // d, e
    {7, 7, 1, 3},     // ef
    {8, 8, 1, 51},    // f
    {9, 9, 1, 3},     // fg
    {10, 10, 1, 41},  // g: up to 3150 mm
    {11, 12, 0, 0},   // h, js (placeholder)
    {13, 14, 1, 25},  // j
    {15, 15, 2, 25},  // k 4-7: over 3 up to 500 mm
    {16, 16, 0, 0},   // k, other grades
    {17, 18, 1, 41},  // m, n
    {19, 21, 1, 51},  // p, r, s
    {22, 22, 7, 51},  // t: over 24 mm
    {23, 23, 1, 51},  // u
    {24, 24, 5, 25},  // v: over 14 up to 500 mm
    {25, 25, 1, 25},  // x
    {26, 26, 6, 25},  // y: over 18 up to 500 mm
    {27, 30, 1, 25},  // z, za, zb, zc
    {31, 33, 1, 25},  // A, B, C
    {34, 34, 1, 3},   // CD
    {35, 36, 1, 51},  // D, E
    {37, 37, 1, 3},   // EF
    {38, 38, 1, 51},  // F
    {39, 39, 1, 3},   // FG
    {40, 40, 1, 41},  // G
    {41, 42, 0, 0},   // H, JS (placeholder)
    {43, 45, 1, 25},  // J
    {46, 48, 2, 25},  // K: over 3 up to 500 mm
    {49, 56, 1, 41},  // M, N
    {57, 65, 1, 51},  // P, R, S
    {66, 68, 7, 51},  // T
    {69, 71, 1, 51},  // U
    {72, 74, 5, 25},  // V
    {75, 77, 1, 25},  // X
    {78, 80, 6, 25},  // Y
    {81, 92, 1, 25},  // Z, ZA, ZB, ZC
};

TEST(FundamentalDeviations, ZeroOutsideTheSizesWhereARowHasAValue) {
  const LimitTables t = fullTables();
  int row = 1;
  for (const auto& range : kValueRanges) {
    ASSERT_EQ(range.firstRow, row);
    for (; row <= range.lastRow; ++row) {
      for (int step = 1; step <= 51; ++step) {
        const bool inside = range.firstStep != 0 && step >= range.firstStep && step <= range.lastStep;
        if (!inside) {
          EXPECT_EQ(t.deviation(row, step), 0) << "row " << row << " step " << step;
        }
      }
    }
  }
  EXPECT_EQ(row, 93);
}

TEST(FundamentalDeviations, EveryCellIsAWholeNumberOfMicrometres) {
  const LimitTables t = fullTables();
  for (int row = 1; row <= 92; ++row) {
    for (int step = 1; step <= 51; ++step) {
      const float v = t.deviation(row, step);
      EXPECT_EQ(v, std::round(v)) << "row " << row << " step " << step;
    }
  }
}

TEST(FundamentalDeviations, HolesAToHAreMinusTheShaftValue) {
  const LimitTables t = fullTables();
  for (int i = 0; i < 11; ++i) {
    for (int step = 1; step <= 51; ++step) {
      EXPECT_EQ(t.deviation(31 + i, step), -t.deviation(1 + i, step)) << "row " << 31 + i << " step " << step;
    }
  }
}

// P to ZC: the third row is -ei of the shaft; the grade 6 and 7 rows add the delta of IT6 and
// IT7 up to 500 mm and equal the third row above.
TEST(FundamentalDeviations, HolesPToZCFollowTheShaftAndTheDelta) {
  const LimitTables t = fullTables();
  std::map<int, std::pair<double, double>> delta;  // step -> delta IT6, IT7
  for (const auto& row : readCsv("iso286-delta.csv")) {
    delta[csvStep(row)] = {csvNumber(row.at("IT6")), csvNumber(row.at("IT7"))};
  }
  ASSERT_EQ(delta.size(), 25u);
  const int shaftRows[12] = {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};  // p r s t u v x y z za zb zc
  for (int i = 0; i < 12; ++i) {
    const int first = 57 + 3 * i;
    for (int step = 1; step <= 51; ++step) {
      const float third = t.deviation(first + 2, step);
      EXPECT_EQ(third, -t.deviation(shaftRows[i], step)) << "row " << first + 2 << " step " << step;
      if (third == 0) {
        EXPECT_EQ(t.deviation(first, step), 0) << "row " << first << " step " << step;
        EXPECT_EQ(t.deviation(first + 1, step), 0) << "row " << first + 1 << " step " << step;
      } else if (step <= 25) {
        EXPECT_EQ(t.deviation(first, step), third + delta[step].first) << "row " << first << " step " << step;
        EXPECT_EQ(t.deviation(first + 1, step), third + delta[step].second) << "row " << first + 1 << " step " << step;
      } else {
        EXPECT_EQ(t.deviation(first, step), third) << "row " << first << " step " << step;
        EXPECT_EQ(t.deviation(first + 1, step), third) << "row " << first + 1 << " step " << step;
      }
    }
  }
}

// Every value of the data file that a row serves, at the sizes where the row has a value.
TEST(FundamentalDeviations, AgreeWithTheDataFileWhereARowHasAValue) {
  const LimitTables t = fullTables();
  // letter and grades of the file -> row
  std::map<std::pair<std::string, std::string>, int> rowOfFileKey;
  const char* shaftsEs[] = {"a", "b", "c", "cd", "d", "e", "ef", "f", "fg", "g", "h"};
  for (int i = 0; i < 11; ++i) {
    rowOfFileKey[{shaftsEs[i], "all"}] = 1 + i;
    std::string hole = shaftsEs[i];
    for (auto& ch : hole) ch = static_cast<char>(ch - 'a' + 'A');
    rowOfFileKey[{hole, "all"}] = 31 + i;
  }
  rowOfFileKey[{"j", "5-6"}] = 13;
  rowOfFileKey[{"j", "7"}] = 14;
  rowOfFileKey[{"k", "4-7"}] = 15;
  rowOfFileKey[{"k", "1-3+8-16"}] = 16;
  const char* shaftsEi[] = {"m", "n", "p", "r", "s", "t", "u", "v", "x", "y", "z", "za", "zb", "zc"};
  for (int i = 0; i < 14; ++i) rowOfFileKey[{shaftsEi[i], "all"}] = 17 + i;
  for (int g = 6; g <= 8; ++g) {
    rowOfFileKey[{"J", std::to_string(g)}] = 43 + g - 6;
    rowOfFileKey[{"K", std::to_string(g)}] = 46 + g - 6;
    rowOfFileKey[{"M", std::to_string(g)}] = 49 + g - 6;
    rowOfFileKey[{"N", std::to_string(g)}] = 53 + g - 6;
  }
  rowOfFileKey[{"M", "9-16"}] = 52;
  rowOfFileKey[{"N", "9-16"}] = 56;
  const char* holesPZC[] = {"P", "R", "S", "T", "U", "V", "X", "Y", "Z", "ZA", "ZB", "ZC"};
  for (int i = 0; i < 12; ++i) {
    rowOfFileKey[{holesPZC[i], "6"}] = 57 + 3 * i;
    rowOfFileKey[{holesPZC[i], "7"}] = 58 + 3 * i;
    rowOfFileKey[{holesPZC[i], "8-16"}] = 59 + 3 * i;
  }

  auto inRange = [](int row, int step) {
    for (const auto& r : kValueRanges) {
      if (row >= r.firstRow && row <= r.lastRow) return r.firstStep != 0 && step >= r.firstStep && step <= r.lastStep;
    }
    return false;
  };

  std::set<int> rowsSeen;
  int compared = 0;
  for (const auto& line : readCsv("iso286-fundamental-deviations.csv")) {
    const auto key = std::make_pair(line.at("letter"), line.at("grades"));
    const auto it = rowOfFileKey.find(key);
    if (it == rowOfFileKey.end()) continue;  // grades that have no row (j8, K/M/N/P..ZC 3 to 5, K 9-16)
    const int row = it->second;
    const int step = csvStep(line);
    ASSERT_GE(step, 1);
    if (!inRange(row, step)) continue;
    rowsSeen.insert(row);
    EXPECT_EQ(t.deviation(row, step), static_cast<float>(csvNumber(line.at("value_um"))))
        << line.at("letter") << " " << line.at("grades") << " step " << step << " (row " << row << ")";
    ++compared;
  }
  // Every row but the zero rows h, js, k (other grades), H and JS is checked somewhere.
  EXPECT_EQ(rowsSeen.size(), 92u - 5u);
  EXPECT_GT(compared, 2500);
}

// Named cells, found by letter, grade and size as the query finds them.
TEST(FundamentalDeviations, NamedCells) {
  const LimitTables t = fullTables();
  struct Case {
    std::string_view entry;
    int grade;
    float size;
    float value;
  };
  const Case cases[] = {
      {" a", 11, 2, -270},   {"cd", 7, 2, -34},     {"CD", 7, 2, 34},     {" f", 7, 8, -13},
      {"zc", 7, 5, 80},      {"ZC", 9, 8, -97},     {" N", 7, 5, -4},     {" N", 8, 5, -2},
      {" P", 7, 5, -8},      {" R", 7, 5, -11},     {" M", 6, 300, -9},   {" M", 6, 260, -9},
      {" M", 7, 50, 0},      {" M", 9, 50, -9},     {" N", 9, 50, 0},     {" N", 9, 600, -44},
      {" P", 10, 190, -50},  {" T", 7, 190, -149},  {" Y", 6, 20, -59},   {" Y", 7, 20, -55},
      {" Y", 8, 20, -63},    {"ZA", 6, 90, -328},   {" K", 7, 2800, 0},   {" K", 7, 9500, 0},
      {" K", 6, 2800, 0},    {" K", 8, 9500, 0},    {" k", 6, 2, 0},      {" k", 8, 50, 0},
      {" k", 6, 600, 0},     {" k", 6, 50, 2},      {" u", 7, 9500, 10000}, {" U", 7, 9500, -10000},
      {" d", 7, 3200, -580}, {" g", 7, 4000, 0},    {" t", 7, 20, 0},     {" T", 7, 20, 0},
      {" G", 7, 5, 4},       {" K", 7, 35, 7},      {" N", 7, 25, -7},    {" X", 7, 5, -24},
      {" M", 7, 2700, -76},  {" N", 9, 2200, -110},
  };
  for (const auto& c : cases) {
    const int row = rowOf(c.entry, c.grade);
    EXPECT_EQ(t.deviation(row, sizeStepOf(c.size)), c.value) << "'" << c.entry << "' grade " << c.grade << " at " << c.size;
  }
}

// --- the staged fill -------------------------------------------------------------------------

TEST(StagedFill, StagesWriteTheirStepsOnceAndTogetherEveryCell) {
  LimitTables t;
  auto filledSteps = [&] {
    std::set<int> steps;
    for (int step = 1; step <= 51; ++step) {
      if (t.deviation(21, step) != 0) steps.insert(step);  // row 21 (s) has a value at every step
    }
    return steps;
  };
  EXPECT_TRUE(filledSteps().empty());
  EXPECT_FALSE(t.stageFilled(1));

  t.fillDeviationStage(1);
  EXPECT_TRUE(t.stageFilled(1));
  EXPECT_EQ(filledSteps().size(), 15u);
  EXPECT_EQ(*filledSteps().rbegin(), 15);
  EXPECT_EQ(t.deviation(1, 15), -520);  // a up to 160 mm
  EXPECT_EQ(t.deviation(1, 16), 0);     // not yet

  t.fillDeviationStage(3);  // out of order is allowed for the table itself
  EXPECT_EQ(filledSteps().size(), 25u);
  EXPECT_FALSE(t.stageFilled(2));
  t.fillDeviationStage(2);
  EXPECT_EQ(filledSteps().size(), 51u);

  const LimitTables full = fullTables();
  for (int row = 1; row <= 92; ++row) {
    for (int step = 1; step <= 51; ++step) ASSERT_EQ(t.deviation(row, step), full.deviation(row, step));
  }
  EXPECT_EQ(LimitTables::firstStepOfStage(1), 1);
  EXPECT_EQ(LimitTables::lastStepOfStage(1), 15);
  EXPECT_EQ(LimitTables::firstStepOfStage(2), 16);
  EXPECT_EQ(LimitTables::lastStepOfStage(2), 41);
  EXPECT_EQ(LimitTables::firstStepOfStage(3), 42);
  EXPECT_EQ(LimitTables::lastStepOfStage(3), 51);
}

TEST(StagedFill, ToleranceTableIsEmptyUntilFilled) {
  LimitTables t;
  EXPECT_EQ(t.tolerance(16, 51), 0);
  t.fillTolerances();
  EXPECT_EQ(t.tolerance(16, 51), 38000);
}

}  // namespace
}  // namespace lh
