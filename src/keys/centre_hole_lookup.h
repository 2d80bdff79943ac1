// The lookups of the centre-hole mode: the type of a type button and the dimension row of a
// chosen size.
#pragma once

#include <string_view>

#include "keys/centre_hole_data.h"

namespace lh::keys {

// The placeholder text of the size box.
inline constexpr std::string_view kCentreHoleSizePlaceholder = "型号";

// Capacity of the size list in every refill.
inline constexpr int kCentreHoleListCapacity = 15;

// The type of a type button ("Option1" .. "Option6"), or nullptr.
const CentreHoleType* findCentreHoleType(std::string_view button);

// The first row, in lookup order, whose key equals the text exactly; a row of a key that the
// 75° and 90° lists share matches only while its type button (Option2 or Option3) is on.
const CentreHoleRow* findCentreHoleRow(std::string_view text, bool option2On, bool option3On);

// The caption a value cell takes for a stored text: a cell without a value shows one blank.
std::string_view centreHoleCaption(std::string_view stored);

}  // namespace lh::keys
