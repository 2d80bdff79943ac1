#include "main/standard/limit_tables.h"

#include <algorithm>

#include "common/lookup.h"

namespace lh {
namespace {

constexpr double kBounds[] = {0,    3,    6,    10,   14,   18,   24,   30,   40,   50,   65,   80,   100,
                              120,  140,  160,  180,  200,  225,  250,  280,  315,  355,  400,  450,  500,
                              560,  630,  710,  800,  900,  1000, 1120, 1250, 1400, 1600, 1800, 2000, 2240,
                              2500, 2800, 3150, 3550, 4000, 4500, 5000, 5600, 6300, 7100, 8000, 9000, 10000};
static_assert(std::size(kBounds) == LimitTables::kSteps + 1);

constexpr int kStageFirst[] = {1, 16, 42};
constexpr int kStageLast[] = {15, 41, 51};

}  // namespace

std::span<const double> sizeStepBounds() { return kBounds; }

int sizeStepOf(std::optional<float> size) {
  const int step = findStep(kBounds, size);
  return step == 0 ? kSizeOutOfRange : step;
}

int LimitTables::firstStepOfStage(int stage) { return stage >= 1 && stage <= kStages ? kStageFirst[stage - 1] : 0; }
int LimitTables::lastStepOfStage(int stage) { return stage >= 1 && stage <= kStages ? kStageLast[stage - 1] : -1; }

void LimitTables::fillTolerances() { itTol_ = kStandardToleranceValues; }

void LimitTables::fillDeviationStage(int stage) {
  if (stage < 1 || stage > kStages || filled_[stage - 1]) return;
  const int first = firstStepOfStage(stage);
  const int last = lastStepOfStage(stage);
  for (int row = 0; row < kRows; ++row) {
    const auto begin = static_cast<std::size_t>(row * kSteps + first - 1);
    const auto end = static_cast<std::size_t>(row * kSteps + last);
    std::copy(kFundamentalDeviationValues.begin() + begin, kFundamentalDeviationValues.begin() + end,
              limitDev_.begin() + begin);
  }
  filled_[stage - 1] = true;
}

bool LimitTables::stageFilled(int stage) const { return stage >= 1 && stage <= kStages && filled_[stage - 1]; }

float LimitTables::tolerance(int grade, int step) const {
  if (grade < 1 || grade > kGrades || step < 1 || step > kSteps) return 0;
  return itTol_[static_cast<std::size_t>((grade - 1) * kSteps + step - 1)];
}

float LimitTables::deviation(int row, int step) const {
  if (row < 1 || row > kRows || step < 1 || step > kSteps) return 0;
  return limitDev_[static_cast<std::size_t>((row - 1) * kSteps + step - 1)];
}

int deviationRow(int letterIndex, int grade) {
  const int g = grade;
  if (letterIndex < 0 || letterIndex >= letter::kCount) return 0;
  if (letterIndex <= letter::js) return letterIndex + 1;  // a .. js: rows 1-12
  if (letterIndex == letter::j) return g == 5 || g == 6 ? 13 : g == 7 ? 14 : 0;
  if (letterIndex == letter::k) return g >= 4 && g <= 7 ? 15 : 16;
  if (letterIndex <= letter::JS) return letterIndex + 3;  // m .. zc: 17-30; A .. JS: 31-42
  if (letterIndex == letter::J || letterIndex == letter::K) {
    const int base = letterIndex == letter::J ? 43 : 46;
    return g >= 6 && g <= 8 ? base + g - 6 : 0;
  }
  if (letterIndex == letter::M || letterIndex == letter::N) {
    const int base = letterIndex == letter::M ? 49 : 53;
    if (g >= 6 && g <= 8) return base + g - 6;
    return g >= 9 && g <= 16 ? base + 3 : 0;
  }
  // P .. ZC: three rows each, for grade 6, grade 7 and grades 8 to 16.
  const int base = 57 + 3 * (letterIndex - letter::P);
  if (g == 6) return base;
  if (g == 7) return base + 1;
  return g >= 8 && g <= 16 ? base + 2 : 0;
}

int lastStepOfLetter(int letterIndex) {
  constexpr int k500 = 25;
  constexpr int k10 = 3;
  switch (letterIndex) {
    case 0: case 1: case 2:                      // a b c
    case 12:                                     // j
    case 21: case 22: case 23: case 24:          // v x y z
    case 25: case 26: case 27:                   // za zb zc
    case 28: case 29: case 30:                   // A B C
    case 40:                                     // J
    case 49: case 50: case 51: case 52:          // V X Y Z
    case 53: case 54: case 55:                   // ZA ZB ZC
      return k500;
    case 3: case 6: case 8:                      // cd ef fg
    case 31: case 34: case 36:                   // CD EF FG
      return k10;
    default:
      return LimitTables::kSteps;
  }
}

}  // namespace lh
