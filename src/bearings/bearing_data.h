// The data of the bearings window in its bearing mode: the nine bearing types behind the type
// buttons (descriptions, column legends and size lists), the bore and outside-diameter
// tolerances of the four precision classes, the class notes and the two explanatory texts.
// Every text is kept exactly as the window shows it.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace lh::bearings {

// One bearing type button and what it shows.
struct BearingType {
  std::string_view button;            // "Option3" .. "Option11"
  std::string_view title;             // first line of the description after a click
  std::string_view doubleClickTitle;  // first line after a double click
  std::span<const std::string_view> lines;  // the description lines after the first
  std::string_view legend;                  // names the columns of the size entries (list tooltip)
  std::span<const std::string_view> sizes;  // the size list, in list order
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
  std::string_view classKey;  // "G级", "E级", "D级", "C级"
  Surface surface;
  int step;
  std::string_view upper;
  std::string_view lower;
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
  std::string_view classKey;
  std::span<const std::string_view> lines;
};

// In comparison order: G, E, D, C (E and D share their one line).
std::span<const ClassNote> classNotes();

// The tolerance-standard note and the explanation of the bearing codes, line by line.
std::span<const std::string_view> standardNoteLines();
std::span<const std::string_view> codeExplanationLines();

}  // namespace lh::bearings
