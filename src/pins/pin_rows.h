// One length row of the pins window: a pin type and a nominal diameter, the value it writes
// into the second result box (where it has one) and the entries of the length list.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "common/table_text.h"

namespace lh::pins {

// The texts of the pins window's tables, in one block, and the entries of their lists.
extern const char kPinTexts[];
using PinText = BlockText<kPinTexts>;
extern const PinText kPinListEntries[];
using PinList = BlockList<PinText, kPinListEntries>;

struct PinLengthRow {
  PinText type;      // the type text exactly as the type list shows it
  PinText diameter;  // the diameter text exactly as the diameter list shows it
  std::optional<PinText> secondary;  // thread size, wall thickness or split-pin hole
  PinList lengths;   // the length list, position 0 first
};

// Capacities of the two lists that the window refills.
inline constexpr int kDiameterListCapacity = 24;
inline constexpr int kLengthListCapacity = 31;

}  // namespace lh::pins
