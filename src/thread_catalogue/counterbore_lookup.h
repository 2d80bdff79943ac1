// The counterbore lookups: a size chosen from the list is found by its entry; a typed size by
// one of four accepted forms. Both give the twelve captions of the value labels.
#pragma once

#include <array>
#include <string_view>

#include "thread_catalogue/counterbore_data.h"

namespace lh::thread_catalogue {

// The row whose list entry equals the text exactly, or nullptr.
const CounterboreRow* counterboreByEntry(std::string_view text);

// The first row with an accepted text equal to the typed text, or nullptr. A row with size
// number n accepts " n", "n", "Mn" and its list entry (" M10" or "(M14)").
const CounterboreRow* counterboreByTyped(std::string_view text);

// The captions of the twelve value labels in their order (LabelC .. LabelM): the row's values,
// one blank for a cell without value; twelve single blanks when there is no row.
std::array<std::string_view, kCounterboreValues> counterboreCaptions(const CounterboreRow* row);

}  // namespace lh::thread_catalogue
