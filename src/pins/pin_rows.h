// One length row of the pins window: a pin type and a nominal diameter, the value it writes
// into the second result box (where it has one) and the entries of the length list.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace lh::pins {

struct PinLengthRow {
  std::string_view type;      // the type text exactly as the type list shows it
  std::string_view diameter;  // the diameter text exactly as the diameter list shows it
  std::optional<std::string_view> secondary;  // thread size, wall thickness or split-pin hole
  std::span<const std::string_view> lengths;  // the length list, position 0 first
};

// Capacities of the two lists that the window refills.
inline constexpr int kDiameterListCapacity = 24;
inline constexpr int kLengthListCapacity = 31;

}  // namespace lh::pins
