// The lookup behind a choice in one of the lifting lists: the row of the list's table whose
// key equals the list's text, exactly (case, blanks and every character counted).
#pragma once

#include <string_view>

#include "bearings/lifting_data.h"

namespace lh::lifting {

// The list of that combo box name ("Combo2" .. "Combo7"), or nullptr.
const LiftingList* liftingList(std::string_view combo);

// The first row whose key equals the text, or nullptr when none does (the labels then keep
// what they show).
const LiftingRow* findLiftingRow(const LiftingList& list, std::string_view text);

}  // namespace lh::lifting
