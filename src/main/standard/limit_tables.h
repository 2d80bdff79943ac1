// The main window's two limit tables: the standard tolerances (grade by size step) and the
// fundamental deviations (row by size step), both in micrometres, single precision.
//
// The tolerance table is filled whole at start-up. The deviation table is filled in three
// stages (steps 1-15 at load, 16-41 and 42-51 on the two timer ticks); until a stage has run
// its cells are 0. Each main window owns its tables, so every run starts empty.
#pragma once

#include <array>
#include <optional>
#include <span>

namespace lh {

class LimitTables {
 public:
  static constexpr int kSteps = 51;  // size steps 1..51, from 0 to 10000 mm
  static constexpr int kGrades = 16;  // IT1..IT16
  static constexpr int kRows = 92;    // deviation rows, see deviationRow()
  static constexpr int kStages = 3;
  static constexpr int kToleranceCells = kSteps * kGrades;
  static constexpr int kDeviationCells = kSteps * kRows;

  // Writes all tolerance cells.
  void fillTolerances();
  // Writes the deviation cells of one stage (1: steps 1-15, 2: steps 16-41, 3: steps 42-51),
  // every row. A stage is written once; a second call does nothing.
  void fillDeviationStage(int stage);
  bool stageFilled(int stage) const;

  // Cells by grade 1..16 or row 1..92 and step 1..51; 0 outside those ranges.
  float tolerance(int grade, int step) const;
  float deviation(int row, int step) const;

  // First and last size step of a stage.
  static int firstStepOfStage(int stage);
  static int lastStepOfStage(int stage);

 private:
  std::array<float, kToleranceCells> itTol_{};
  std::array<float, kDeviationCells> limitDev_{};
  std::array<bool, kStages> filled_{};
};

// The constant values the stages copy (limit_tables_data.cpp, generated).
extern const std::array<float, LimitTables::kToleranceCells> kStandardToleranceValues;
extern const std::array<float, LimitTables::kDeviationCells> kFundamentalDeviationValues;

// The 52 bounds of the size steps in mm: step k holds bound(k-1) < x <= bound(k).
std::span<const double> sizeStepBounds();
// The step of a size read in single precision: 1..51, or 52 when it lies in no step
// (0 or below, above 10000 mm, or unreadable).
inline constexpr int kSizeOutOfRange = 52;
int sizeStepOf(std::optional<float> size);

// Positions of the deviation letters in the letter list (kDeviationLetters in form1.h).
namespace letter {
inline constexpr int js = 11, j = 12, k = 13, t = 19, v = 21, y = 23;
inline constexpr int JS = 39, J = 40, K = 41, M = 42, N = 43, P = 44, T = 47, V = 49, Y = 51;
inline constexpr int kCount = 56;
}  // namespace letter

// The deviation row (1..92) of a letter (list position 0..55) and grade (1..16, 0 for none);
// 0 when the letter and grade have no row. js and JS give their placeholder rows 12 and 42.
int deviationRow(int letterIndex, int grade);

// The last size step at which a letter has an answer: 25 (500 mm), 3 (10 mm) or 51.
int lastStepOfLetter(int letterIndex);

}  // namespace lh
