// The data of the bearings window in its bearing mode: the nine bearing types behind the type
// buttons (descriptions, column legends and size lists), the bore and outside-diameter
// tolerances of the four precision classes, the class notes and the two explanatory texts.
// Every text is kept exactly as the window shows it.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "common/table_text.h"

namespace lh::bearings {

// The texts of the bearing tables, in one block.
extern const char kBearingTexts[];
using BearingText = BlockText<kBearingTexts>;

// One bearing type button and what it shows.
struct BearingType {
  BearingText button;            // "Option3" .. "Option11"
  BearingText title;             // first line of the description after a click
  BearingText doubleClickTitle;  // first line after a double click
  std::span<const BearingText> lines;  // the description lines after the first
  BearingText legend;                  // names the columns of the size entries (list tooltip)
  std::span<const BearingText> sizes;  // the size list, in list order
};

inline constexpr int kBearingTypeCount = 9;
// Room of the size list: the length of the longest list, the deep groove ball bearings'.
inline constexpr int kSizeListCapacity = 95;

// The nine types in button order, Option3 to Option11.
std::span<const BearingType> bearingTypes();

enum class Surface { Bore, Outside };

// One cell of the tolerance table: class, surface, size step (1..11) and the two deviation
// texts in micrometres ("0" and "-8", or "----" and "----" where the class has no value).
struct ToleranceRow {
  BearingText classKey;  // "G级", "E级", "D级", "C级"
  Surface surface;
  int step;
  BearingText upper;
  BearingText lower;
};

inline constexpr int kToleranceStepCount = 11;
// Bounds of the size steps in mm: step k holds bound(k-1) < x <= bound(k); the first step also
// holds 3 itself.
inline constexpr std::array<double, kToleranceStepCount + 1> kToleranceSizeBounds = {
    3, 18, 30, 50, 80, 120, 150, 180, 250, 315, 400, 500};

// 88 rows: for each class (G, E, D, C), the outside diameter's 11 steps, then the bore's.
std::span<const ToleranceRow> toleranceRows();

// The usage notes of a precision class, written when the class is chosen from its list.
struct ClassNote {
  BearingText classKey;
  std::span<const BearingText> lines;
};

// In comparison order: G, E, D, C (E and D share their one line).
std::span<const ClassNote> classNotes();

// The tolerance-standard note and the explanation of the bearing codes, line by line.
std::span<const BearingText> standardNoteLines();
std::span<const BearingText> codeExplanationLines();

}  // namespace lh::bearings
