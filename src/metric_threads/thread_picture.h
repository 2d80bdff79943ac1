// The thread drawing of the metric thread window: eight sketches of hexagon nuts with the
// wrench in its working positions and the clearance dimensions A to R, the letter table whose
// empty cells the wrench clearance labels fill, the standards, the torque caption around the
// torque box and the tap-drill rule. The right column stays blank for the window's controls.
#pragma once

#include <array>
#include <string_view>

#include "forms/drawing.h"

namespace lh::metric_threads {

// The letter table: its column edges and the edges of its four rows (letters, values,
// letters, values), in picture pixels.
inline constexpr std::array<double, 8> kLetterColumnEdge = {2, 26, 49.5, 72.5, 95.5, 119, 142.5, 164};
inline constexpr std::array<double, 5> kLetterRowEdge = {337, 356.5, 378.5, 400.5, 422.5};

// The letters of the table, row by row, and the label that shows each one's value.
inline constexpr std::array<std::string_view, 12> kClearanceLetters = {"A", "A1", "A2", "B",  "C",  "D",
                                                                        "E", "E1", "M",  "L",  "L1", "R"};
inline constexpr std::array<std::string_view, 12> kClearanceLabelNames = {
    "bsA", "bsA1", "bsA2", "bsB", "bsC", "bsD", "bsE", "bsE1", "bsM", "bsL", "bsL1", "bsR"};

// The value cell of the i-th letter (0 = A .. 11 = R).
Box clearanceCell(int index);

Drawing threadDrawing();

}  // namespace lh::metric_threads
