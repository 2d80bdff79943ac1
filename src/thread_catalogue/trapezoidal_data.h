// The trapezoidal (Tr) and buttress (B) threads of the thread catalogue: their sizes, the
// pitch-diameter tolerance tables of internal and external threads, the grade lists and the
// two family notes.
#pragma once

#include <array>
#include <string_view>

#include "common/table_text.h"

namespace lh::thread_catalogue {

// The texts of the trapezoidal and buttress tables, in one block.
extern const char kTrapezoidalTexts[];
using TrapezoidalText = BlockText<kTrapezoidalTexts>;

// One size: its list entry, nominal diameter d and pitch P in mm, and the texts it shows.
struct SizeRow {
  TrapezoidalText key;  // " Tr40X7"
  int diameter;
  double pitch;  // 1.5 for " Tr8X1.5", a whole number for every other size
  TrapezoidalText externalMajor;
  TrapezoidalText externalMinor;
  TrapezoidalText internalMajor;
  TrapezoidalText internalMinor;
  TrapezoidalText pitchDiameter;  // a bare number: the unit stands on the label beside its box
};

extern const std::array<SizeRow, 28> kTrapezoidalRows;
extern const std::array<SizeRow, 27> kButtressRows;

// The list entries of Combo2 for each family, in list order (the keys of the rows above).
extern const std::array<TrapezoidalText, 28> kTrapezoidalEntries;
extern const std::array<TrapezoidalText, 27> kButtressEntries;

// Internal pitch-diameter tolerance TD2 by diameter range (above < d <= upTo) and pitch, as the
// upper-deviation texts of grades 7, 8 and 9 ("+0.224"). The buttress grades use the same
// values except in the row that serves only trapezoidal threads.
struct InternalToleranceRow {
  double above;
  double upTo;
  double pitch;
  std::array<TrapezoidalText, 3> grades;
  bool buttress;
};
extern const std::array<InternalToleranceRow, 19> kInternalToleranceRows;

// A text by pitch.
struct PitchText {
  double pitch;
  TrapezoidalText text;
};
// The lower deviation of an internal buttress thread, by pitch alone.
extern const std::array<PitchText, 16> kButtressLowerDeviations;

// The upper deviation es of an external thread by pitch: column c (buttress, and trapezoidal
// classes 7c..9c) and column e (trapezoidal classes 7e..9e).
struct EsRow {
  double pitch;
  TrapezoidalText c;
  TrapezoidalText e;
};
extern const std::array<EsRow, 17> kEsRows;

// External pitch-diameter tolerance Td2 in mm by diameter range and pitch, grades 7, 8, 9.
struct Td2Row {
  double above;
  double upTo;
  double pitch;
  std::array<double, 3> grades;
};
extern const std::array<Td2Row, 19> kTd2Rows;

// The grade lists of C梯形等级, and the position each family click or check-box click selects.
inline constexpr std::array<std::string_view, 6> kTrapezoidalExternalGrades = {"7c", "8c", "9c", "7e", "8e", "9e"};
inline constexpr std::array<std::string_view, 3> kTrapezoidalInternalGrades = {"7H", "8H", "9H"};
inline constexpr std::array<std::string_view, 3> kButtressExternalGrades = {"7c", "8c", "9c"};
inline constexpr std::array<std::string_view, 3> kButtressInternalGrades = {"7A", "8A", "9A"};
inline constexpr int kGradeListCapacity = 6;

// The descriptions the two family hotspots write into Text1.
extern const std::string_view kTrapezoidalNote;
extern const std::string_view kButtressNote;

}  // namespace lh::thread_catalogue
