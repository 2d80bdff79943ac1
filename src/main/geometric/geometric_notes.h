// Notes of the geometric mode that other handlers of the main window write too.
#pragma once

#include <string_view>

namespace lh {

// The geometric notes shown in the remarks box while the geometric mode is on.
std::string_view geometricNotes();

// The note on the general classes H, K and L for the characteristic group of option Op1..Op5
// (option 1 to 5).
std::string_view generalClassNote(int option);

// Where the grades of the characteristic group of option Op1..Op5 (option 1 to 5) are used.
// Op3 and Op4 share one text.
std::string_view gradeUsageNotes(int option);

}  // namespace lh
