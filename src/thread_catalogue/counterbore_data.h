// The counterbore mode's table: for each screw size of its list the twelve values shown over
// the size cells of the counterbore drawing.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "common/table_text.h"

namespace lh::thread_catalogue {

// The texts of the counterbore table, in one block.
extern const char kCounterboreTexts[];
using CounterboreText = BlockText<kCounterboreTexts>;

// The twelve value columns in the order they are written: C, D, D1, D2, D3, D4, d, L, L1, L2,
// L3, L4. A cell without a value has none. Values are the texts shown, whole numbers below 10
// with one leading blank (" 9").
inline constexpr int kCounterboreValues = 12;

struct CounterboreRow {
  CounterboreText entry;  // the list entry, " M10" or "(M14)"
  std::array<std::optional<CounterboreText>, kCounterboreValues> values;
};

extern const std::array<CounterboreRow, 21> kCounterboreRows;

// The 21 entries of Combo2沉孔 in list order (the rows' entries).
extern const std::array<CounterboreText, 21> kCounterboreEntries;

}  // namespace lh::thread_catalogue
