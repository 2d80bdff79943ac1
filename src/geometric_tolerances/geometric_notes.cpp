#include "geometric_tolerances/geometric_notes.h"

namespace lh {

std::string_view geometricNotes() { return {}; }
std::string_view generalClassNote(int) { return {}; }

}  // namespace lh
